/*
 * Checks the scene's base graphic, its container and its text graphics through their public state,
 * with recorders in place of the GL backend and the font. A graphic's position is held by its
 * center, and the corner and hit box follow from size and scale. Effectors change a graphic as it
 * is updated, and the container deletes marked graphics once their effectors are done. Box counts
 * updates and deaths through plain integers, so ownership can be checked without touching a
 * deleted object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "fixtures/RecordingTextFont.h"
#include "graphics/RecordingGlBackend.h"
#include "graphics/ScreenScaler.h"
#include "graphics/scene/Graphic.h"
#include "graphics/scene/SceneEffector.h"
#include "kit/ofGraphics.h"

namespace {

using graphic::Graphic;
using graphic::GraphicsContainer;

constexpr float kTwoPi = 6.2831855f;

// A graphic of a fixed size that counts its updates and its destruction.
class Box : public Graphic {
  public:
    Box(int width, int height, int* deaths = nullptr) : width_(width), height_(height), deaths_(deaths) {}
    ~Box() override {
        // The counter belongs to the test and must outlive the box; it stays readable after the
        // box is gone.
        if (deaths_ != nullptr) ++*deaths_;
    }
    int getWidth() override { return width_; }
    int getHeight() override { return height_; }
    void update(float dt) override {
        ++updates;
        // Passing the step on keeps a box behaving like a plain Graphic, so counting is the only
        // difference.
        Graphic::update(dt);
    }
    int updates = 0;

  private:
    int width_;
    int height_;
    int* deaths_;
};

TEST(ScenePropertyContainer, SetReplacesGetInsertsRemoveAndClearErase) {
    Box g(0, 0);
    EXPECT_FALSE(g.hasProperty(4));
    EXPECT_EQ(g.getProperty(4), "");
    EXPECT_TRUE(g.hasProperty(4)) << "reading an absent key inserts it";
    g.setProperty(4, "hud");
    // Keys are plain integers, and negative ones are valid.
    g.setProperty(-7, "x");
    EXPECT_EQ(g.getProperty(4), "hud");
    EXPECT_EQ(g.getProperty(-7), "x");
    g.removeProperty(4);
    EXPECT_FALSE(g.hasProperty(4));
    g.clearProperties();
    EXPECT_FALSE(g.hasProperty(-7));
}

TEST(SceneGraphic, ScaleKeepsTheCenterAndMovesTheCorner) {
    Box g(10, 10);
    g.setCenter({50, 50, 0});
    g.setScale(2);
    // The corner is the center minus half the scaled size: 50 - 10 * 2 / 2 = 40.
    EXPECT_FLOAT_EQ(g.getCorner().x, 40);
    EXPECT_FLOAT_EQ(g.getCorner().y, 40);
    struct Case {
        int x, y;
        bool inside;
    };
    // The hit box is half open: with the corner at 40 and a scaled side of 20, 59 is inside and 60
    // is not.
    for (const Case& c : {Case{40, 40, true}, Case{59, 59, true}, Case{60, 50, false}, Case{39, 50, false},
                          Case{50, 60, false}})
        EXPECT_EQ(g.containsPoint(c.x, c.y), c.inside) << c.x << ", " << c.y;

    // The current scale of 2 counts here as well, so the center lands at 10 and not at 5.
    g.setCorner({0, 0, 0});
    EXPECT_FLOAT_EQ(g.getCenter().x, 10);
    EXPECT_FLOAT_EQ(g.getCenter().y, 10);
    g.setScaleX(1);
    g.setScaleY(3);
    EXPECT_FLOAT_EQ(g.getCenter().x, 10) << "a scale change keeps the center";
    EXPECT_FLOAT_EQ(g.getCenter().y, 10);
    // Half the scaled sides are now 5 and 15, so the corner is at 10 - 5 = 5 and 10 - 15 = -5.
    EXPECT_FLOAT_EQ(g.getCorner().x, 5);
    EXPECT_FLOAT_EQ(g.getCorner().y, -5);
}

TEST(SceneGraphic, OffsetMovesTheDrawingOnlyNotTheHitBox) {
    Box g(10, 10);
    g.setCenter({5, 5, 0});
    g.setOffset({100, 0, 0});
    EXPECT_TRUE(g.containsPoint(0, 0));
    // The box covers 0 to 10 in x; an offset that counted for hits would put this point inside and
    // the one above outside.
    EXPECT_FALSE(g.containsPoint(100, 0));
    EXPECT_FLOAT_EQ(g.getOffset().x, 100);
}

TEST(SceneGraphic, AnglesAreKeptInOneTurn) {
    struct Case {
        float in;
        float out;
    };
    // The range is [0, 2 pi): a full turn becomes 0, and three negative turns minus 1 become one
    // turn minus 1.
    const Case cases[] = {
        {0.0f, 0.0f},   {-1.5707964f, kTwoPi - 1.5707964f},     {7.0f, 7.0f - kTwoPi},
        {kTwoPi, 0.0f}, {-kTwoPi * 3.0f - 1.0f, kTwoPi - 1.0f}, {20.0f, std::fmod(20.0f, kTwoPi)},
    };
    for (const Case& c : cases) {
        Box g(0, 0);
        g.setAngle(c.in);
        EXPECT_NEAR(g.getAngle(), c.out, 1e-5f) << c.in;
    }
}

TEST(SceneGraphic, HugeAndNonFiniteAnglesEndInRange) {
    // Beyond 2^24 * 2pi one float step exceeds a turn: repeated subtraction would never end.
    const float values[] = {1e30f,
                            -1e30f,
                            3e38f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            -1e-30f};
    for (float v : values) {
        Box g(0, 0);
        g.setAngle(v);
        EXPECT_GE(g.getAngle(), 0.0f) << v;
        EXPECT_LT(g.getAngle(), kTwoPi) << v;
    }
    Box g(0, 0);
    // Infinity has no remainder within a turn, so it is expected to give exactly 0.
    g.setAngle(std::numeric_limits<float>::infinity());
    EXPECT_EQ(g.getAngle(), 0.0f);
}

TEST(SceneGraphic, DrawPushesTheTransformInContentUnits) {
    RecordingGlBackend gl;
    ScreenScaler& scaler = ScreenScaler::instance();
    const float savedScale = scaler.contentScale;
    // The scaler is a shared singleton. Its scale is put back right after the draw, before the
    // first ASSERT can leave the test and pass a changed scale on to other tests.
    scaler.contentScale = 2.0f;
    Box g(10, 10);
    g.setCenter({10, 20, 0});
    g.setOffset({1, 2, 0});
    g.setAngle(3.1415927f / 2.0f);
    g.setScaleX(3);
    g.draw();
    scaler.contentScale = savedScale;

    const std::vector<std::string> names = gl.callNames();
    std::vector<std::string> matrix;
    // Other calls of the draw are ignored; the order of these five matters. GL applies the last
    // one to the vertices first, so the picture is scaled, then turned, then moved.
    for (const std::string& n : names)
        if (n == "pushMatrix" || n == "popMatrix" || n == "translatef" || n == "rotatef" || n == "scalef")
            matrix.push_back(n);
    EXPECT_EQ(matrix,
              (std::vector<std::string>{"pushMatrix", "translatef", "rotatef", "scalef", "popMatrix"}));
    const auto translate = gl.calls("translatef");
    ASSERT_EQ(translate.size(), 1u);
    // Center plus offset, times the content scale: (10 + 1) * 2 = 22 and (20 + 2) * 2 = 44.
    EXPECT_FLOAT_EQ(translate[0].args[0], 22.0f);
    EXPECT_FLOAT_EQ(translate[0].args[1], 44.0f);
    const auto rotate = gl.calls("rotatef");
    ASSERT_EQ(rotate.size(), 1u);
    // The stored angle is in radians while glRotatef takes degrees; its fourth argument is the z
    // axis.
    EXPECT_NEAR(rotate[0].args[0], 90.0, 1e-4);
    EXPECT_EQ(rotate[0].args[3], 1.0);
    const auto scale = gl.calls("scalef");
    ASSERT_EQ(scale.size(), 1u);
    // The graphic's own scale goes in unchanged; the content scale of 2 is not multiplied into it.
    EXPECT_FLOAT_EQ(scale[0].args[0], 3.0f);
    EXPECT_FLOAT_EQ(scale[0].args[1], 1.0f);
}

TEST(SceneGraphic, ClearingEffectorsDeletesOnlyThoseDeletedWithTheTarget) {
    Box g(0, 0);
    auto* kept = new graphic::AlphaEffector(0, 1, false, 0, 255);
    // Leaves ownership with the test: clearEffectors only drops this one from the list, so the
    // test has to delete it. Its target pointer is not reset.
    kept->setDeleteWithTarget(false);
    g.addEffector(kept);
    g.addEffector(new graphic::AlphaEffector(0, 1, false, 0, 255));
    g.clearEffectors();
    EXPECT_TRUE(g.getEffectors().empty());
    EXPECT_EQ(kept->getTarget(), &g) << "still alive";
    delete kept;
}

TEST(SceneGraphic, SetEffectorReplacesTheList) {
    Box g(0, 0);
    g.addEffector(new graphic::AlphaEffector(0, 1, false, 0, 255));
    g.addEffector(new graphic::AlphaEffector(0, 1, false, 0, 255));
    auto* only = new graphic::AlphaEffector(0, 1, false, 10, 20);
    g.setEffector(only);
    ASSERT_EQ(g.getEffectors().size(), 1u);
    EXPECT_EQ(g.getEffectors()[0], only);
    EXPECT_FLOAT_EQ(g.getAlpha(), 10) << "the start state shows at once";
}

TEST(SceneGraphic, FinishingEffectorsEndsEvenWithEndlessOnes) {
    Box g(0, 0);
    g.addEffector(new graphic::AlphaEffector(0, 0.5f, false, 0, 200));
    g.addEffector(new graphic::RotateEffector(0, 1, true, 0, 1));
    // Advances the clocks in steps until no finite effector is left. Waiting for the endless one
    // as well would never return. The time check below shows that the steps are small: the finite
    // effector ends at 0.5 and the other clock is still under 0.6.
    g.finishEffectors();
    ASSERT_EQ(g.getEffectors().size(), 1u) << "the finite one is done and gone";
    EXPECT_TRUE(g.getEffectors()[0]->isEndless());
    EXPECT_LT(g.getEffectors()[0]->getTime(), 0.6f) << "finishing stopped once the finite one was done";
    EXPECT_FLOAT_EQ(g.getAlpha(), 200);
    EXPECT_FALSE(g.allEffectorsFinished());
}

TEST(SceneGraphic, FinishingStopsForAnEffectorWhoseClockStands) {
    Box g(0, 0);
    auto* frozen = new graphic::AlphaEffector(0, 1, false, 0, 255);
    // At speed 0 the clock never reaches the end, so a loop that only waited for finite effectors
    // would hang. The call has to return and leave the effector in the list.
    frozen->setSpeed(0);
    g.addEffector(frozen);
    g.finishEffectors();
    EXPECT_EQ(g.getEffectors().size(), 1u);
}

TEST(SceneGraphicsContainer, DeletesDoneGraphicsWithKeyZeroAndStillUpdatesTheNext) {
    int deaths = 0;
    GraphicsContainer container;
    auto* kept = new Box(0, 0, &deaths);
    auto* temporary = new Box(0, 0, &deaths);
    auto* next = new Box(0, 0, &deaths);
    kept->addEffector(new graphic::AlphaEffector(0, 0.1f, false, 0, 255));
    temporary->addEffector(new graphic::AlphaEffector(0, 0.1f, false, 0, 255));
    // Marks only this graphic for deletion. The effector on kept ends at the same time, yet kept
    // stays because it lacks the property.
    temporary->setProperty(graphic::kDeleteWhenDoneProperty, "");
    container.append(kept);
    container.append(temporary);
    container.append(next);

    container.update(0.05f);
    EXPECT_EQ(container.getGraphics().size(), 3u) << "effectors still running";
    // Both clocks pass 0.1 in this update. From here on temporary dangles, so the checks use the
    // death counter and the two remaining pointers.
    container.update(0.1f);
    EXPECT_EQ(deaths, 1);
    ASSERT_EQ(container.getGraphics().size(), 2u);
    EXPECT_EQ(container.getGraphics()[0], kept);
    EXPECT_EQ(container.getGraphics()[1], next);
    // Erasing an entry while walking the list shifts the later ones down; advancing regardless
    // would skip next and leave its count at 1.
    EXPECT_EQ(next->updates, 2) << "the graphic after the deleted one was updated in that frame";
}

TEST(SceneGraphicsContainer, RemoveFindAndClear) {
    int deaths = 0;
    GraphicsContainer container;
    auto* a = new Box(0, 0, &deaths);
    auto* b = new Box(0, 0, &deaths);
    auto* c = new Box(0, 0, &deaths);
    a->setProperty(4, "hud");
    b->setProperty(4, "hudx");
    c->setProperty(4, "hud");
    container.append(a);
    container.append(b);
    container.append(c);

    // Starts with an unrelated entry to show that the search replaces the contents of the vector.
    // Values must match as a whole, so "hudx" is not found, and the results keep the order of
    // appending.
    std::vector<Graphic*> found{b};
    container.findByProperty(found, 4, "hud");
    EXPECT_EQ(found, (std::vector<Graphic*>{a, c}));

    Box stranger(0, 0);
    // The stranger lives on the stack and is not in the container; deleting it here would be
    // undefined behaviour.
    container.remove(&stranger);
    EXPECT_EQ(container.getGraphics().size(), 3u);
    EXPECT_EQ(deaths, 0);
    // The container owns what was appended: remove deletes b, and clear deletes the other two.
    container.remove(b);
    EXPECT_EQ(container.getGraphics(), (std::vector<Graphic*>{a, c}));
    EXPECT_EQ(deaths, 1);
    container.clear();
    EXPECT_TRUE(container.getGraphics().empty());
    EXPECT_EQ(deaths, 3);
}

TEST(SceneText, WithoutAFontHasNoSizeAndMeasuresAgainAfterAChange) {
    graphic::StupidText text(nullptr, "");
    EXPECT_TRUE(text.isDirty());
    // Rendering measures the text and clears the dirty flag even with no font, which gives a size
    // of 0 x 0.
    text.render();
    EXPECT_FALSE(text.isDirty());
    EXPECT_EQ(text.getCachedWidth(), 0.0f);
    EXPECT_EQ(text.getCachedHeight(), 0.0f);
    text.setText("again");
    EXPECT_TRUE(text.isDirty());
    EXPECT_EQ(text.getText(), "again");
}

TEST(SceneText, WrappedTextBoxSizesItselfOnlyWithoutBothSides) {
    struct Case {
        float w, h;
        bool autoSize;
    };
    // Both sides must be positive for a fixed box. A negative width is still stored as given: -5
    // keeps the corner at 10 and puts the center at 7.5.
    for (const Case& c : {Case{100, 40, false}, Case{100, 0, true}, Case{0, 40, true}, Case{-5, 40, true}}) {
        graphic::WrappedText text(nullptr, "words");
        EXPECT_EQ(text.getLineHeight(), -1.0f);
        text.setBox(10, 20, c.w, c.h);
        EXPECT_EQ(text.isAutoSize(), c.autoSize) << c.w << " x " << c.h;
        EXPECT_EQ(text.getWidth(), static_cast<int>(c.w));
        EXPECT_FLOAT_EQ(text.getCorner().x, 10);
        EXPECT_FLOAT_EQ(text.getCenter().x, 10 + static_cast<int>(c.w) / 2.0f);
    }
}

using LineFont = RecordingTextFont;

// Gives the base a null font and supplies the recording one through layoutFont instead, so
// wrapping and drawing run without a real font. The font is held by reference and must be declared
// before the text.
class FakeFontText : public graphic::WrappedText {
  public:
    explicit FakeFontText(LineFont& font, const std::string& text) : WrappedText(nullptr, text), font_(font) {}

  protected:
    TextLayoutFont* layoutFont() const override { return &font_; }

  private:
    LineFont& font_;
};

TEST(SceneText, WrappedTextDrawsInItsColourWithItsLineHeight) {
    struct Case {
        const char* label;
        ofColor colour;
        float lineHeight;  // 0: the font's
        // Packed as alpha, red, green, blue: 48, 38, 25 at alpha 255 is 0xFF302619.
        uint32_t drawnColour;
        float step;
    } cases[] = {
        {"help text", ofColor{48, 38, 25, 255}, 12.0f, 0xFF302619u, 12.0f},
        {"half transparent", ofColor{255, 0, 0, 128}, 30.0f, 0x80FF0000u, 30.0f},
        {"the font's line height", ofColor{255, 255, 255, 255}, 0.0f, 0xFFFFFFFFu, 21.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LineFont font;
        // Differs from the line heights set in the first two cases, so a step of 21 can only come
        // from the font.
        font.lineHeight = 21.0f;
        FakeFontText text(font, "one\ntwo\nthree");
        text.setBox(0, 0, 300, 200);
        text.setLineHeight(c.lineHeight);
        text.setColor(c.colour);
        text.render();
        ASSERT_EQ(font.drawn.size(), 3u);
        for (size_t i = 0; i < font.drawn.size(); ++i) EXPECT_EQ(font.drawn[i].colour, c.drawnColour) << i;
        EXPECT_FLOAT_EQ(font.drawn[1].y - font.drawn[0].y, c.step);
        EXPECT_FLOAT_EQ(font.drawn[2].y - font.drawn[1].y, c.step);
    }
}

// The block of the wrapped lines, centred in the box and scaled as the text is drawn: what a plate
// behind the text is fitted to.
TEST(SceneText, WrappedTextBlockIsItsLinesCentredInTheBoxAtItsScale) {
    struct Case {
        const char* label;
        float scale;
        float lineHeight;
        ofRectangle block;
    } cases[] = {
        {"unscaled", 1.0f, 12.0f, {125.0f, 82.0f, 50.0f, 36.0f}},
        {"laid out at twice the size, drawn at half", 0.5f, 24.0f, {62.5f, 32.0f, 25.0f, 36.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LineFont font;
        FakeFontText text(font, "one\ntwo\nthree");
        // Must come before setBox, which places the corner by the current scale. Scaling
        // afterwards would keep the center and move the corner away from 0.
        text.setScale(c.scale);
        text.setBox(0, 0, 300, 200);
        text.setLineHeight(c.lineHeight);
        // Asked for before any render, so the block has to be laid out on demand.
        const ofRectangle block = text.getTextBlock();
        EXPECT_FLOAT_EQ(block.x, c.block.x);
        EXPECT_FLOAT_EQ(block.y, c.block.y);
        EXPECT_FLOAT_EQ(block.width, c.block.width);
        EXPECT_FLOAT_EQ(block.height, c.block.height);
        text.render();
        EXPECT_EQ(text.getDrawnLines().size(), 3u);
    }
}

}  // namespace
