// What the scroll view draws: children cut by its edges squeezed and faded, or drawn whole under
// the view's clip, children out of sight skipped, and the slider and the arrow.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "graphics/ScreenScaler.h"
#include "kit/ClipState.h"
#include "kit/QuadBatch.h"
#include "kit/ofGraphics.h"
#include "ui/ImageWidgetSupport.h"
#include "ui/widgets/ScrollView.h"

namespace {

// Where a child of the list was drawn and in what state.
struct Seen {
    // The key for seenOf(), so the names within one view have to differ.
    std::string name;
    ofRectangle window;  // its own rectangle as the matrix placed it, in pixels
    uint32_t alpha = 0;  // of the colour modulation
    bool clipped = false;
    ofRectangle clip;  // the clip in force, in window pixels
};

// A child that draws nothing and instead notes how the view had set up the matrix, colour and clip
// at that moment. Because it adds no quads, the draws the tests find belong to the view itself.
class Probe : public Widget {
  public:
    Probe(const std::string& name, float width, float height, std::vector<Seen>* log)
        : Widget(name), log_(log) {
        setRect(ofRectangle(0, 0, width, height));
        // The tests create probes with new and keep no pointer to delete, so the view has to take
        // them over.
        setOwned(true);
    }
    void drawSelf() override {
        // The matrix is stored column by column: elements 12 and 13 are the translation, 0 and 1
        // the x axis, 4 and 5 the y axis.
        const float* m = shadowMatrix();
        // Drawing calls scale their sizes by the content scale themselves.
        const float k = ScreenScaler::instance().contentScale;
        const float w = getRect().width * k;
        const float h = getRect().height * k;
        // The top byte of the packed colour is the alpha, 255 meaning not faded.
        Seen seen{getName(), {}, currentColorModulation() >> 24, false, {}};
        // Transforms the size as a vector, without the translation. With no rotation m[1] and m[4]
        // are 0, and this is simply the scaled width and height.
        seen.window = ofRectangle(m[12], m[13], m[0] * w + m[4] * h, m[1] * w + m[5] * h);
        // The result tells whether a clip is in force; the rectangle is compared only in the test
        // that expects one.
        seen.clipped = ::getClipRect(seen.clip);
        log_->push_back(seen);
    }

  private:
    // Not owned. It points at the fixture's list, which has to live as long as the probe can be
    // drawn.
    std::vector<Seen>* log_;
};

class ScrollViewDrawTest : public ImageWidgetTest {
  protected:
    void SetUp() override {
        // The base fixture goes first, since the scaler values and pictures below build on what it
        // prepares.
        ImageWidgetTest::SetUp();
        // A design of 512 x 384 in a window twice its size.
        ScreenScaler& s = ScreenScaler::instance();
        // The window is twice the design in both directions (1024 / 512 and 768 / 384), which is
        // why clip rectangles come out doubled. update() has to follow the fields it works from.
        s.designWidth = 512;
        s.designHeight = 384;
        s.screenWidth = 1024;
        s.screenHeight = 768;
        s.contentScale = 1.0f;
        s.update();
        // The two sizes also serve as identification: the tests find the slider with quads(8, 40)
        // and the arrow with quads(32, 16), so they must stay different.
        picture("interface/scroller.png", 8, 40);
        picture("interface/arrow_shop_down.png", 32, 16);
    }

    // A view 100 x 200 with children 100 high of the given widths, stacked and sized.
    std::unique_ptr<ScrollView> list(const std::string& attributes, const std::vector<float>& widths) {
        auto view =
            make<ScrollView>("<ScrollView name=\"list\" width=\"100\" height=\"200\" " + attributes + "/>");
        // An ASSERT cannot be used in a function that returns a value, so failure is passed on as
        // null and the caller asserts.
        if (view == nullptr) return nullptr;
        for (size_t i = 0; i < widths.size(); ++i)
            view->addChild(new Probe("item" + std::to_string(i + 1), widths[i], 100, &seen));
        // Children are added before the refresh so that it includes them. The single frame of 16
        // ms settles the layout and leaves the arrow's timer at 16, on which the blink test
        // counts.
        view->refresh();
        frame(*view);
        return view;
    }
    static void frame(Widget& widget, double ms = 16.0) {
        double dt = ms;
        widget.update(dt);
    }
    // Null means the child was not drawn. The pointer leads into the list and is invalid after the
    // next draw().
    const Seen* seenOf(const std::string& name) const {
        for (const Seen& s : seen)
            if (s.name == name) return &s;
        return nullptr;
    }
    void draw(ScrollView& view) {
        // Clears both records, so what a test finds comes from this one draw and not from earlier
        // frames.
        seen.clear();
        gl.reset();
        view.draw();
    }

    // Filled by the probes through the address given to them, in drawing order.
    std::vector<Seen> seen;
};

TEST_F(ScrollViewDrawTest, ChildrenCutByAnEdgeAreSqueezedIntoTheirVisiblePartAndFaded) {
    struct Expected {
        const char* name;
        ofRectangle window;  // empty: not drawn
        // 255 times the visible share, rounded down: 70 of 100 units gives 178, and 30 of 100
        // gives 76.
        uint32_t alpha;
    };
    struct Case {
        const char* what;
        const char* attributes;
        std::vector<float> widths;
        // The content's y, negative once scrolled: at -50, item1 spans -50 to 50 and shows its
        // lower half.
        float position;
        float contentScale;
        std::vector<Expected> expected;
    };
    // In the last case the width is cut to 100 of 150, about 0.67, and the height to 80 of 100.
    // The smaller share sets the fade: 255 * 2 / 3 = 170. At a content scale of 2 the positions
    // double: item3 shows its first 30 units from 170, which is 60 pixels from 340.
    const Case cases[] = {
        {"at the start: whole children only; one touching the bottom edge is not drawn",
         "",
         {100, 100, 100},
         0,
         1,
         {{"item1", {0, 0, 100, 100}, 255}, {"item2", {0, 100, 100, 100}, 255}, {"item3", {}, 0}}},
        {"half a child cut at each edge",
         "",
         {100, 100, 100, 100},
         -50,
         1,
         {{"item1", {0, 0, 100, 50}, 127},
          {"item2", {0, 50, 100, 100}, 255},
          {"item3", {0, 150, 100, 50}, 127},
          {"item4", {}, 0}}},
        {"at twice the content scale",
         "",
         {100, 100, 100},
         -30,
         2,
         {{"item1", {0, 0, 200, 140}, 178},
          {"item2", {0, 140, 200, 200}, 255},
          {"item3", {0, 340, 200, 60}, 76}}},
        {"a wide child is not cut sideways in a vertical view",
         "",
         {150, 100},
         -50,
         1,
         {{"item1", {0, 0, 150, 50}, 127}, {"item2", {0, 50, 100, 100}, 255}}},
        {"on both axes it is cut sideways too; the next one stands beside it, out of sight",
         "scroll=\"both\"",
         {150, 100},
         -50,
         1,
         {{"item1", {0, 0, 100, 50}, 127}, {"item2", {}, 0}}},
        {"cut sideways and fading by the smaller factor",
         "scroll=\"both\"",
         {150, 100},
         -20,
         1,
         {{"item1", {0, 0, 100, 80}, 170}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = list(c.attributes, c.widths);
        ASSERT_NE(view, nullptr);
        // Changed only around the draw, after list() has laid the children out at a scale of 1,
        // and put back before the checks so that the next case starts from 1.
        ScreenScaler::instance().contentScale = c.contentScale;
        view->getContent()->setPositionXY(0, c.position);
        draw(*view);
        ScreenScaler::instance().contentScale = 1.0f;
        for (const Expected& e : c.expected) {
            const Seen* s = seenOf(e.name);
            // A zero width marks a child that must not have been drawn, so there is nothing else
            // to compare.
            if (e.window.width == 0.0f) {
                EXPECT_EQ(s, nullptr) << e.name << " is out of sight";
                continue;
            }
            ASSERT_NE(s, nullptr) << e.name;
            EXPECT_RECT(s->window, e.window);
            EXPECT_EQ(s->alpha, e.alpha) << e.name;
            // Without the clip attribute the edge is handled by squeezing, so no clip may be in
            // force.
            EXPECT_FALSE(s->clipped) << e.name;
        }
    }
}

TEST_F(ScrollViewDrawTest, WithClipTheChildrenAreDrawnWholeInsideTheViewsClip) {
    auto view = list("clip=\"1\"", {100, 100, 100, 100});
    ASSERT_NE(view, nullptr);
    // Moving the view off the origin shows that both the clip and the children follow it: item1
    // lands at 20 - 50 = -30.
    view->setPositionXY(10, 20);
    view->getContent()->setPositionXY(0, -50);
    draw(*view);
    // In pixels: the view's bounds at (10, 20), twice their size.
    const ofRectangle clip(20, 40, 200, 400);
    // These rectangles keep the full height of 100 although item1 and item3 cross an edge. They
    // are not doubled like the clip, which is given in window pixels.
    const struct {
        const char* name;
        ofRectangle window;
    } expected[] = {
        {"item1", {10, -30, 100, 100}}, {"item2", {10, 70, 100, 100}}, {"item3", {10, 170, 100, 100}}};
    for (const auto& e : expected) {
        const Seen* s = seenOf(e.name);
        ASSERT_NE(s, nullptr) << e.name;
        EXPECT_RECT(s->window, e.window);
        EXPECT_EQ(s->alpha, 255u) << e.name;
        EXPECT_TRUE(s->clipped) << e.name;
        EXPECT_RECT(s->clip, clip);
    }
    // It would start at 20 - 50 + 300 = 270, below the view's bottom edge at 220, so it is skipped
    // even with clipping.
    EXPECT_EQ(seenOf("item4"), nullptr);
    ofRectangle after;
    EXPECT_FALSE(getClipRect(after)) << "the clip ends with the view";
}

TEST_F(ScrollViewDrawTest, HiddenChildrenAreNotDrawn) {
    auto view = list("auto_layout=\"0\"", {100, 100});
    ASSERT_NE(view, nullptr);
    // Hidden after the layout is done, so the draw itself has to skip it; both children would fit
    // into the view.
    view->findChild("item2", false)->setVisible(false);
    draw(*view);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, "item1");
}

TEST_F(ScrollViewDrawTest, TheSliderShowsAfterADragAndFadesUnlessAlwaysShown) {
    struct Case {
        const char* what;
        const char* attributes;
        int children;
        bool drag;
        double wait;     // after the drag
        // On the scale of 0 to 255. The fade is linear over 500 ms: after 250 ms half of 255 is
        // left, rounded down to 127.
        double alpha;    // 0: no slider drawn
        ofRectangle at;  // where, in design units
    };
    // The slider is 8 x 40: its track is 200 - 40 = 160 for a content range of 400 (six children).
    const Case cases[] = {
        {"after a drag to the middle", "", 6, true, 0, 255, {100, 80, 8, 40}},
        {"half faded", "", 6, true, 250, 127, {100, 80, 8, 40}},
        {"faded out", "", 6, true, 500, 0, {}},
        {"auto, at rest", "", 6, false, 0, 0, {}},
        {"always, at rest", "slider_mode=\"always\" sliderx=\"90\"", 6, false, 0, 255, {90, 0, 8, 40}},
        {"none", "slider_mode=\"none\"", 6, true, 0, 0, {}},
        {"content no taller than the view", "slider_mode=\"always\"", 2, false, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The arrow is switched off so that the first draw, whose colour is read below, is the
        // slider's.
        auto view = list(std::string("arrow_vertical_show=\"0\" ") + c.attributes,
                         std::vector<float>(c.children, 100));
        ASSERT_NE(view, nullptr);
        if (c.drag) {
            // A drag of 200 units upwards. It ends above the view, at -10, and the whole distance
            // still counts.
            view->touchDown(ofPoint(50, 190));
            view->touchMoved(ofPoint(50, -10));
            view->touchUp(ofPoint(50, -10));
            // A frame of 0 ms lets the view process the drag without using up fade time, so c.wait
            // alone decides how far it has faded.
            frame(*view, 0);
            ASSERT_FLOAT_EQ(view->getContent()->getRect().y, -200.0f);
            if (c.wait > 0) frame(*view, c.wait);
        }
        draw(*view);
        const std::vector<QuadDraw> drawn = quads(8, 40);
        if (c.alpha == 0) {
            EXPECT_TRUE(drawn.empty());
            continue;
        }
        ASSERT_EQ(drawn.size(), 1u);
        // The quad is in pixels of a content scale of 1.
        EXPECT_RECT(drawn[0].target, c.at);
        const std::vector<double> colour = colourAtFirstDraw();
        ASSERT_EQ(colour.size(), 4u);
        EXPECT_NEAR(colour[3] * 255.0, c.alpha, 0.5);
    }
}

TEST_F(ScrollViewDrawTest, TheArrowBlinksNearTheStartUntilThePlayerScrolls) {
    struct Case {
        const char* what;
        // Total time on the timer, including the 16 ms that list() has already run.
        double time;     // updates after the refresh
        float position;  // of the content when drawn
        bool scrolled;
        double alpha;  // 0: no arrow
    };
    // The alpha is 255 * cos(time / 200), rounded down. At 400 ms the cosine of 2 is negative and
    // no arrow is drawn; 1257 ms is just past a full turn, so the value falls slightly short of
    // 255 and becomes 254.
    const Case cases[] = {
        {"at rest", 16, 0, false, std::floor(255 * std::cos(16.0 / 200))},
        {"a little later", 100, 0, false, std::floor(255 * std::cos(0.5))},
        {"in the dark half of the blink", 400, 0, false, 0},
        {"bright again", 1257, 0, false, 254},
        {"at the end", 16, -400, false, 0},
        {"after the player scrolled", 16, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = list("slider_mode=\"none\"", std::vector<float>(6, 100));
        ASSERT_NE(view, nullptr);
        // One unit up and back again. The content ends where it began, so it is the touch and not
        // the position that hides the arrow.
        if (c.scrolled) {
            view->touchDown(ofPoint(50, 100));
            view->touchMoved(ofPoint(50, 99));
            view->touchMoved(ofPoint(50, 100));
            view->touchUp(ofPoint(50, 100));
        }
        ASSERT_DOUBLE_EQ(view->getArrowTimer(), 16.0);
        // Subtracts what has already run; for a time of 16 this is a frame of 0 ms.
        frame(*view, c.time - 16.0);
        EXPECT_DOUBLE_EQ(view->getArrowTimer(), c.time) << "the timer runs while the list is near its start";
        // Moved after the last update, so the timer has run near the start and only the draw sees
        // the new position.
        view->getContent()->setPositionXY(0, c.position);
        draw(*view);
        // Said to show, in its dark half too, while the list goes on past its bottom unscrolled.
        EXPECT_EQ(view->showsMoreCue(), c.position == 0 && !c.scrolled);
        const std::vector<QuadDraw> drawn = quads(32, 16);
        if (c.alpha == 0) {
            EXPECT_TRUE(drawn.empty());
            continue;
        }
        // The picture is centred at (100 - 32) / 2 = 34, and its top is at 200 - 5 - 16 = 179.
        ASSERT_EQ(drawn.size(), 1u);
        // Centred, its bottom 5 units above the view's bottom edge.
        EXPECT_RECT(drawn[0].target, ofRectangle(34, 179, 32, 16));
        // The rectangle reported to callers has to be the one really drawn.
        EXPECT_RECT(view->moreCueRect(), drawn[0].target);
        const std::vector<double> colour = colourAtFirstDraw();
        ASSERT_EQ(colour.size(), 4u);
        EXPECT_NEAR(colour[3] * 255.0, c.alpha, 0.5);
    }
}

// A row that scrolls sideways shows its arrow, steady and pointing right, while more lies beyond its
// right edge, also after the player scrolled; at its end and with nothing beyond, none.
TEST_F(ScrollViewDrawTest, ARowThatScrollsSidewaysShowsItsArrowUntilItsEnd) {
    struct Case {
        const char* what;
        std::vector<float> widths;
        // The content's x. Three children of 60 make 180 in a view of 100, so 80 can be scrolled
        // and -80 is the end; 40 and 50 make 90 and fit.
        float position;
        bool scrolled;
        bool arrow;
    };
    const std::vector<Case> cases = {
        {"more beyond the edge", {60, 60, 60}, 0, false, true},
        {"after the player scrolled", {60, 60, 60}, -20, true, true},
        {"at the end", {60, 60, 60}, -80, false, false},
        {"nothing beyond", {40, 50}, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = make<ScrollView>("<ScrollView name=\"row\" width=\"100\" height=\"200\" scroll=\"hor\" "
                                     "slider_mode=\"none\"/>");
        ASSERT_NE(view, nullptr);
        for (size_t i = 0; i < c.widths.size(); ++i)
            view->addChild(new Probe("item" + std::to_string(i + 1), c.widths[i], 100, &seen));
        view->refresh();
        frame(*view);
        // A short drag to the left marks the row as scrolled, which would hide the arrow in a
        // vertical list.
        if (c.scrolled) {
            view->touchDown(ofPoint(50, 100));
            view->touchMoved(ofPoint(40, 100));
            view->touchUp(ofPoint(40, 100));
        }
        // Set directly, so the drawn position does not depend on where the drag left the content.
        view->getContent()->setPositionXY(c.position, 0);
        draw(*view);
        EXPECT_EQ(view->showsMoreCue(), c.arrow);
        const std::vector<QuadDraw> drawn = quads(32, 16);
        ASSERT_EQ(drawn.size(), c.arrow ? 1u : 0u);
        if (!c.arrow) continue;
        const std::vector<double> colour = colourAtFirstDraw();
        ASSERT_EQ(colour.size(), 4u);
        // Full alpha, though the timer is past 0: this arrow does not follow the cosine of the
        // vertical one.
        EXPECT_NEAR(colour[3] * 255.0, 255.0, 0.5);
    }
}

TEST_F(ScrollViewDrawTest, PicturesAreHeldWhileLoadedAndMissingOnesDrawNothing) {
    {
        auto view = list("", std::vector<float>(6, 100));
        ASSERT_NE(view, nullptr);
        EXPECT_NE(view->getSliderImage(), nullptr);
        EXPECT_NE(view->getArrowImage(), nullptr);
        // The view holds one reference to each picture, so after the unload below the count must
        // return to zero.
        EXPECT_EQ(refs("interface/scroller.png"), 1u);
        EXPECT_EQ(refs("interface/arrow_shop_down.png"), 1u);
        view->unloadResources();
        EXPECT_EQ(view->getSliderImage(), nullptr);
        EXPECT_EQ(view->getArrowImage(), nullptr);
        EXPECT_EQ(refs("interface/scroller.png"), 0u);
        EXPECT_EQ(refs("interface/arrow_shop_down.png"), 0u);
        // A refresh after an unload fetches the pictures again, which shows that a view can be
        // reused.
        view->refresh();
        EXPECT_EQ(refs("interface/scroller.png"), 1u);
        // Gives the references back before the next view, whose checks expect the arrow's count to
        // be zero.
        view->unloadResources();
    }
    // A hidden arrow is not fetched; pictures that do not exist leave nothing to draw.
    auto view = list("slider=\"/nowhere/bar.png\" arrow_vertical_show=\"0\" slider_mode=\"always\"",
                     std::vector<float>(6, 100));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getSliderImage(), nullptr);
    EXPECT_EQ(view->getArrowImage(), nullptr);
    EXPECT_EQ(refs("interface/arrow_shop_down.png"), 0u);
    draw(*view);
    // The probes draw nothing themselves, so no draws at all means neither slider nor arrow was
    // attempted, even with the mode "always".
    EXPECT_TRUE(gl.draws().empty());
}

}  // namespace
