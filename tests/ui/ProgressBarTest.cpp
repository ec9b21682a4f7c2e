/*
 * Checks how a clamped value range behaves and how three widgets turn values and colours into
 * drawing: a bar cut from two pictures, a radial dial made of triangles and a filled rectangle.
 * The widget tests build their subject from XML, then change the value directly or through a
 * dispatched JSON event, and read back child rectangles or recorded drawing. The bar and the dial
 * are refreshed first, which is when the bar takes up its parts and its event. The dial's fixture
 * also swaps the global gDevice for one whose graphics service records triangles, and puts the old
 * one back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/JEvent.h"
#include "graphics/GraphicsServices.h"
#include "graphics/OGLVertexBuffer.h"
#include "platform/Device.h"
#include "platform/desktop/SteamDevice.h"
#include "ui/ImageWidgetSupport.h"
#include "ui/widgets/ProgressBar.h"

namespace {

// --- ProgressBar --------------------------------------------------------------------------------

class CountingBar : public ProgressBar {
  public:
    int changes = 0;

  protected:
    // Counts reports rather than distinct values, so a test can tell one combined adjustment from
    // several separate ones.
    void onValueChanged() override { ++changes; }
};

TEST(ProgressBar, SettersKeepTheRangeOrderedAndTheValueInsideIt) {
    struct Case {
        const char* what;
        std::function<void(CountingBar&)> change;
        double minimum, maximum, value;
        int changes;
    };
    // A fresh bar has the range 0 to 1 and the value 0, so setting 0.0 reports nothing. Setting
    // 2.0 twice reports twice although the value stays at 1 after the first call: the request, not
    // the clamped result, is compared with the stored value. Moving one limit past the other drags
    // that limit and the value along in a single report, so setMinimum(3.0) gives 3, 3, 3 and one
    // change.
    const Case cases[] = {
        {"value inside", [](CountingBar& b) { b.setValue(0.5); }, 0, 1, 0.5, 1},
        {"same value", [](CountingBar& b) { b.setValue(0.0); }, 0, 1, 0, 0},
        {"value above", [](CountingBar& b) { b.setValue(2.0); }, 0, 1, 1, 1},
        {"value above twice", [](CountingBar& b) { b.setValue(2.0), b.setValue(2.0); }, 0, 1, 1, 2},
        {"value below", [](CountingBar& b) { b.setValue(-3.0); }, 0, 1, 0, 1},
        {"maximum below value", [](CountingBar& b) { b.setValue(0.5), b.setMaximum(0.25); }, 0, 0.25, 0.25,
         2},
        {"maximum below minimum", [](CountingBar& b) { b.setMaximum(-1.0); }, -1, -1, -1, 1},
        {"same maximum", [](CountingBar& b) { b.setMaximum(1.0); }, 0, 1, 0, 0},
        {"minimum above maximum", [](CountingBar& b) { b.setMinimum(3.0); }, 3, 3, 3, 1},
        {"minimum raises value", [](CountingBar& b) { b.setMaximum(10), b.setMinimum(4); }, 4, 10, 4, 2},
    };
    for (const Case& c : cases) {
        CountingBar bar;
        c.change(bar);
        EXPECT_DOUBLE_EQ(bar.getMinimum(), c.minimum) << c.what;
        EXPECT_DOUBLE_EQ(bar.getMaximum(), c.maximum) << c.what;
        EXPECT_DOUBLE_EQ(bar.getValue(), c.value) << c.what;
        EXPECT_EQ(bar.changes, c.changes) << c.what;
    }
}

TEST(ProgressBar, FractionIsZeroForAnEmptyRange) {
    struct Case {
        double minimum, maximum, value, fraction;
    };
    // The fraction is the distance from the minimum divided by the length of the range: 3 in 2 to
    // 4 gives 1 / 2 = 0.5. In the last row that would be zero divided by zero, and 0 is expected
    // instead.
    const Case cases[] = {{0, 1, 0.25, 0.25}, {2, 4, 3, 0.5}, {0, 10, 10, 1}, {-4, 0, -4, 0}, {1, 1, 1, 0}};
    for (const Case& c : cases) {
        ProgressBar bar;
        bar.setMaximum(c.maximum);
        bar.setMinimum(c.minimum);
        // The value goes last because it is clamped to the range in force: 3 set while the range
        // is still 0 to 1 would be kept as 1.
        bar.setValue(c.value);
        EXPECT_NEAR(bar.getFraction(), c.fraction, 1e-12) << c.minimum << ".." << c.maximum << " " << c.value;
    }
}

// --- ProgressBarWidget --------------------------------------------------------------------------

class ProgressBarWidgetTest : public ImageWidgetTest {
  protected:
    void SetUp() override {
        ImageWidgetTest::SetUp();
        // Expected rectangles in the tests below are worked out from this size, so changing it
        // means recalculating them.
        picture("bar.png", 200, 40);
        picture("bkg.png", 200, 40);
    }

    // A bar whose "bar" child sits one level down and whose "bkg" child is direct, both 200 x 40
    // at (10, 20).
    std::unique_ptr<ProgressBarWidget> bar(const std::string& properties) {
        auto made = make<ProgressBarWidget>(
            R"(<ProgressBarWidget event="bar_value"><Properties>)" + properties +
            R"(</Properties><Widget name="frame">)"
            R"(<Image name="bar" x="10" y="20" image="/bar.png"/></Widget>)"
            R"(<Image name="bkg" x="10" y="20" image="/bkg.png"/></ProgressBarWidget>)");
        // The first refresh captures the children's full sizes and makes the first cut, so tests
        // receive a bar that is already cut to its value.
        if (made != nullptr) made->refresh();
        return made;
    }
    // Key and value go into the XML unescaped, so they must not contain quotes, angle brackets or
    // ampersands.
    static std::string property(const std::string& key, const std::string& value) {
        return R"(<Property key=")" + key + "\">" + value + "</Property>";
    }
    // The search has to go below the direct children, because "bar" sits inside "frame". The
    // result is null both for a name that is not found and for a widget that is no JImage.
    static JImage* child(Widget& w, const char* name) {
        return dynamic_cast<JImage*>(w.findChild(name, true));
    }

    // The event lives on the stack, so it exists only while dispatch runs. The result is whatever
    // dispatch returns.
    static bool post(const std::string& name, const std::string& json) {
        JEvent event(name, json);
        return EventDispatcher::instance()->dispatch(&event);
    }
};

TEST_F(ProgressBarWidgetTest, CutsTheBarAndTheBackgroundFromOppositeSides) {
    struct Case {
        const char* dir;
        // Texture rectangles count in picture pixels from the picture's corner; the others include
        // the child's own offset of (10, 20).
        ofRectangle barTex, barRect, bkgTex, bkgRect;
    };
    // A value of 0.25: the bar keeps a quarter, the background the other three quarters.
    const Case cases[] = {
        {"E", {0, 0, 50, 40}, {10, 20, 50, 40}, {50, 0, 150, 40}, {60, 20, 150, 40}},
        {"east", {0, 0, 50, 40}, {10, 20, 50, 40}, {50, 0, 150, 40}, {60, 20, 150, 40}},
        {"W", {150, 0, 50, 40}, {160, 20, 50, 40}, {0, 0, 150, 40}, {10, 20, 150, 40}},
        {"n", {0, 30, 200, 10}, {10, 50, 200, 10}, {0, 0, 200, 30}, {10, 20, 200, 30}},
        {"South", {0, 0, 200, 10}, {10, 20, 200, 10}, {0, 10, 200, 30}, {10, 30, 200, 30}},
        {"x", {0, 0, 50, 40}, {10, 20, 50, 40}, {50, 0, 150, 40}, {60, 20, 150, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        auto w = bar(property("dir", c.dir) + property("val", "0.25"));
        ASSERT_NE(w, nullptr);
        JImage* barImage = child(*w, "bar");
        JImage* bkgImage = child(*w, "bkg");
        EXPECT_RECT(barImage->getTexRect(), c.barTex);
        EXPECT_RECT(barImage->getRect(), c.barRect);
        EXPECT_RECT(bkgImage->getTexRect(), c.bkgTex);
        EXPECT_RECT(bkgImage->getRect(), c.bkgRect);
        // Cropped, not squeezed: the picture part drawn has the size of the rectangle.
        gl.reset();
        w->draw();
        const std::vector<QuadDraw> drawn = quads(200, 40);
        // The frame holding the bar comes before the background in the XML, and drawing follows
        // that order: index 0 is the bar, index 1 the background.
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_RECT(drawn[0].source, c.barTex);
        EXPECT_RECT(drawn[1].source, c.bkgTex);
    }
}

TEST_F(ProgressBarWidgetTest, ValueDefaultsToFullAndALaterRefreshKeepsTheCapturedSizes) {
    auto w = bar("");
    // Unlike a plain ProgressBar, which starts at 0, the widget starts full when no "val" property
    // is given.
    EXPECT_DOUBLE_EQ(w->getValue(), 1.0);
    EXPECT_RECT(child(*w, "bar")->getRect(), ofRectangle(10, 20, 200, 40));
    // A full bar leaves the background no width; it sits at the bar's right end, 10 + 200 = 210.
    EXPECT_RECT(child(*w, "bkg")->getRect(), ofRectangle(210, 20, 0, 40));

    w->setValue(0.25);
    // The first refresh leaves "0" here, and with that value later refreshes skip the capture.
    // Otherwise the 50-wide cut bar would become the new full size, and a value of 0.5 would give
    // 25 instead of 100.
    EXPECT_EQ(w->getProperty("needInit"), "0");
    w->refresh();
    w->refresh();
    EXPECT_RECT(child(*w, "bar")->getRect(), ofRectangle(10, 20, 50, 40));
    // Cut from the first sizes, not from the cut ones.
    w->setValue(0.5);
    EXPECT_RECT(child(*w, "bar")->getRect(), ofRectangle(10, 20, 100, 40));
    EXPECT_RECT(child(*w, "bar")->getTexRect(), ofRectangle(0, 0, 100, 40));
    EXPECT_RECT(child(*w, "bkg")->getRect(), ofRectangle(110, 20, 100, 40));
}

TEST_F(ProgressBarWidgetTest, RestorePartsGivesTheChildrenTheirWholeSizes) {
    auto w = bar(property("dir", "N") + property("val", "0.5"));
    // Going north the bar keeps its lower half: 40 * 0.5 = 20 high, moved down to 20 + 20 = 40.
    EXPECT_RECT(child(*w, "bar")->getRect(), ofRectangle(10, 40, 200, 20));
    w->restoreParts();
    for (const char* name : {"bar", "bkg"}) {
        EXPECT_RECT(child(*w, name)->getRect(), ofRectangle(10, 20, 200, 40)) << name;
        EXPECT_RECT(child(*w, name)->getTexRect(), ofRectangle(0, 0, 200, 40)) << name;
    }
}

TEST_F(ProgressBarWidgetTest, SetUpIsSkippedOrPartialWhenTheDataSaysSo) {
    auto skipped = bar(property("needInit", "0") + property("val", "0.25"));
    // With needInit at "0" from the start no part is ever captured, so the value of 0.25 has
    // nothing to cut and the picture keeps its full width.
    EXPECT_EQ(skipped->getBarPart().widget, nullptr);
    EXPECT_RECT(child(*skipped, "bar")->getRect(), ofRectangle(10, 20, 200, 40));

    // Parts named elsewhere; a part that is no picture stays empty.
    auto renamed = bar(property("bar", "bkg") + property("bkg", "frame") + property("val", "0.25"));
    // "frame" is found but is a plain Widget and no JImage, so the background part stays empty
    // while the bar part still works.
    EXPECT_EQ(renamed->getBkgPart().widget, nullptr);
    EXPECT_EQ(renamed->getBarPart().widget, child(*renamed, "bkg"));
    EXPECT_RECT(child(*renamed, "bkg")->getRect(), ofRectangle(10, 20, 50, 40));
    // The picture called "bar" is not a part here, because the property points the bar part at
    // "bkg"; it must stay uncut.
    EXPECT_RECT(child(*renamed, "bar")->getRect(), ofRectangle(10, 20, 200, 40));
}

TEST_F(ProgressBarWidgetTest, FollowsItsValueEventUntilDeactivated) {
    auto w = bar(property("val", "0.25"));
    struct Step {
        const char* json;
        double minimum, maximum, value;
        float barWidth;
    };
    // The steps share one widget, so each starts from the range and value the previous one left.
    // At 3.25 in 2.5 to 4 the fraction is 0.75 / 1.5 = 0.5, hence 100 wide. Text for "val" is
    // ignored. In the last step the maximum has to be applied before the minimum: 3 first, then 5
    // pushes the maximum up to 5. The other way round, the range would end at 3.
    const Step steps[] = {
        {R"({"val":2})", 0, 1, 1, 200},         {R"({"max":4,"val":1})", 0, 4, 1, 50},
        {R"({"val":"high"})", 0, 4, 1, 50},     {R"({"min":2.5})", 2.5, 4, 2.5, 0},
        {R"({"val":3.25})", 2.5, 4, 3.25, 100}, {R"({"min":5,"max":3})", 5, 5, 5, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.json);
        // The bar acts on the event, yet dispatch is still expected to return false.
        EXPECT_FALSE(post("bar_value", s.json));
        EXPECT_DOUBLE_EQ(w->getMinimum(), s.minimum);
        EXPECT_DOUBLE_EQ(w->getMaximum(), s.maximum);
        EXPECT_DOUBLE_EQ(w->getValue(), s.value);
        EXPECT_FLOAT_EQ(child(*w, "bar")->getRect().width, s.barWidth);
    }

    // Other names and payloads that are no JSON leave it alone.
    post("other_value", R"({"val":4.5})");
    // This event has the right name but is not a JEvent, so it carries no JSON to read.
    Event plain("bar_value");
    EventDispatcher::instance()->dispatch(&plain);
    EXPECT_DOUBLE_EQ(w->getValue(), 5);

    // The range is 5 to 5 at this point and would clamp 7 back to 5. Widening it makes sure that
    // an unchanged value means the event was not heard.
    w->setMaximum(10);
    w->deactivate();
    post("bar_value", R"({"val":7})");
    EXPECT_DOUBLE_EQ(w->getValue(), 5);
    // A refresh after deactivate subscribes to the event again, so the same message now takes
    // effect.
    w->refresh();
    post("bar_value", R"({"val":7})");
    EXPECT_DOUBLE_EQ(w->getValue(), 7);
}

// --- RadialProgressBarWidget --------------------------------------------------------------------

// Keeps the triangles it is given; flushing only counts.
class RecordingVertexBuffer : public OGLVertexBuffer {
  public:
    explicit RecordingVertexBuffer(size_t capacity) : OGLVertexBuffer(capacity) {}
    void addTriangle(const VertexTriangle& triangle) override { triangles.push_back(triangle); }
    void flush() override { ++flushes; }

    std::vector<VertexTriangle> triangles;
    int flushes = 0;
};

class RecordingGraphics : public GraphicsServices {
  public:
    OGLVertexBuffer* newVertexBuffer(int capacity) override {
        capacities.push_back(capacity);
        // The buffer is handed out as a bare pointer and never deleted here; "last" merely
        // observes it and must not be used once the buffer is gone.
        last = new RecordingVertexBuffer(static_cast<size_t>(capacity));
        return last;
    }
    std::vector<int> capacities;
    RecordingVertexBuffer* last = nullptr;
};

class RadialProgressBarTest : public ImageWidgetTest {
  protected:
    void SetUp() override {
        ImageWidgetTest::SetUp();
        picture("dial.png", 64, 64);
        // The recording graphics must be in place before the device is built from these services.
        services.graphics = &graphics;
        device = std::make_unique<SteamDevice>(services);
        previous = gDevice;
        gDevice = device.get();
    }
    void TearDown() override {
        // The global goes back before the fixture's members are destroyed, so it never points at a
        // dead device.
        gDevice = previous;
        ImageWidgetTest::TearDown();
    }

    // A 100 x 80 dial over the 64 x 64 picture, refreshed and drawn at the value.
    std::unique_ptr<RadialProgressBarWidget> drawnAt(double value) {
        auto dial = make<RadialProgressBarWidget>(
            R"(<RadialProgressBarWidget x="7" y="9" width="100" height="80" image="/dial.png"/>)");
        if (dial == nullptr) return nullptr;
        dial->refresh();
        dial->setValue(value);
        // Forgets triangles recorded before this point, leaving exactly those of the one draw
        // below. A buffer must have been requested by now, as "last" is null until then.
        graphics.last->triangles.clear();
        dial->draw();
        return dial;
    }
    // The point at the angle on the circle of radius r about (cx, cy).
    static void expectAt(const Vertex& v, float cx, float cy, float r, double degrees, float scale = 1.0f) {
        // Angles start at three o'clock and, with y growing downwards, run clockwise. At -90
        // degrees the point about (50, 40) with radius 40 is (50, 0), which is twelve o'clock.
        const double a = degrees * 3.141592653589793 / 180.0;
        EXPECT_NEAR(v.x, (cx + std::cos(a) * r) * scale, 1e-3) << degrees;
        EXPECT_NEAR(v.y, (cy + std::sin(a) * r) * scale, 1e-3) << degrees;
    }

    RecordingGraphics graphics;
    DeviceServices services;
    // Declared after the graphics and services it is built from, so it is destroyed before them.
    std::unique_ptr<SteamDevice> device;
    Device* previous = nullptr;
};

TEST_F(RadialProgressBarTest, DrawsOneTriangleForEachWholeDegreeOfTheFraction) {
    struct Case {
        double value;
        size_t triangles;
    };
    // The fraction times 360 is cut down to whole degrees: 1 / 720 is half a degree and draws
    // nothing, 1.5 / 360 is one and a half and draws one triangle.
    const Case cases[] = {{0.0, 0}, {1.0 / 720.0, 0}, {1.5 / 360.0, 1}, {0.25, 90}, {0.5, 180}, {1.0, 360}};
    for (const Case& c : cases) {
        auto dial = drawnAt(c.value);
        ASSERT_NE(dial, nullptr);
        EXPECT_EQ(graphics.last->triangles.size(), c.triangles) << c.value;
        // One flush is expected for each draw, even when there are no triangles.
        EXPECT_EQ(graphics.last->flushes, 1) << c.value;
        graphics.last->flushes = 0;
    }
    EXPECT_EQ(graphics.capacities.front(), 361);
}

TEST_F(RadialProgressBarTest, HalfASliceCoversTheRightHalfFromTwelveToSixOClock) {
    auto dial = drawnAt(0.5);
    const std::vector<VertexTriangle>& t = graphics.last->triangles;
    ASSERT_EQ(t.size(), 180u);
    // Centre (50, 40), radius 40: half of the smaller side; the texture's centre (32, 32), radius 32.
    for (size_t i = 0; i < t.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(t[i].vertices[0].x, 50, 1e-4);
        EXPECT_NEAR(t[i].vertices[0].y, 40, 1e-4);
        // Triangle i spans the degree from -90 + i to -89 + i, so the last one, 179, ends at 90
        // degrees, which is six o'clock.
        expectAt(t[i].vertices[1], 50, 40, 40, -90.0 + static_cast<double>(i));
        expectAt(t[i].vertices[2], 50, 40, 40, -89.0 + static_cast<double>(i));
        EXPECT_GE(t[i].vertices[2].x, 50 - 1e-3);
        EXPECT_EQ(t[i].image, dial->getImage());
        // With channels of at most 255, the sum reaches 1020 only if all four are full, which is
        // opaque white.
        for (const Vertex& v : t[i].vertices) EXPECT_EQ(v.r + v.g + v.b + v.a, 4 * 255);
    }
    // The texture circle has its own radius of 32: the slice starts at the top middle (32, 0) and
    // ends at the bottom middle (32, 64).
    EXPECT_NEAR(t.front().vertices[1].u, 32, 1e-4);
    EXPECT_NEAR(t.front().vertices[1].v, 0, 1e-4);
    EXPECT_NEAR(t.back().vertices[2].u, 32, 1e-4);
    EXPECT_NEAR(t.back().vertices[2].v, 64, 1e-4);
}

TEST_F(RadialProgressBarTest, PositionsAndTexturePointsFollowTheContentScale) {
    // Design units twice the pixels: the 64-pixel picture is 32 units wide.
    ScreenScaler::instance().contentScale = 2.0f;
    auto dial = drawnAt(0.25);
    const std::vector<VertexTriangle>& t = graphics.last->triangles;
    ASSERT_EQ(t.size(), 90u);
    // Centre and radius are both scaled: twelve o'clock moves from (50, 0) to (100, 0), and three
    // o'clock from (90, 40) to (180, 80).
    expectAt(t.front().vertices[1], 50, 40, 40, -90.0, 2.0f);
    expectAt(t.back().vertices[2], 50, 40, 40, 0.0, 2.0f);
    // Texture points in picture pixels: the middle of the right edge.
    EXPECT_NEAR(t.back().vertices[2].u, 64, 1e-3);
    EXPECT_NEAR(t.back().vertices[2].v, 32, 1e-3);
}

// --- RectWidget ---------------------------------------------------------------------------------

using RectWidgetTest = ImageWidgetTest;

TEST_F(RectWidgetTest, FillsItsBoundsInItsColour) {
    struct Case {
        const char* colour;
        double r, g, b, a;
    };
    // The colour is read as alpha, red, green, blue: 80FF8000 gives alpha 128 / 255, full red,
    // green 128 / 255 and no blue.
    const Case cases[] = {
        {"80FF8000", 1.0, 128.0 / 255.0, 0.0, 128.0 / 255.0},
        {"FF0000FF", 0.0, 0.0, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        auto rect = make<RectWidget>(
            std::string(R"(<RectWidget x="5" y="6" width="40" height="30" color=")") + c.colour + "\"/>");
        ASSERT_NE(rect, nullptr);
        gl.reset();
        rect->draw();
        const std::vector<RecordingGlBackend::Draw> draws = gl.draws();
        ASSERT_EQ(draws.size(), 1u);
        ASSERT_EQ(draws[0].vertexSize, 3);
        // Four corners of three floats each; indexes 9 and 10 are x and y of the last corner.
        ASSERT_EQ(draws[0].positions.size(), 12u);
        // The corners start at 0, not at the widget's (5, 6), so its position is not part of the
        // vertices.
        EXPECT_FLOAT_EQ(draws[0].positions[0], 0);
        EXPECT_FLOAT_EQ(draws[0].positions[1], 0);
        EXPECT_FLOAT_EQ(draws[0].positions[9], 40);
        EXPECT_FLOAT_EQ(draws[0].positions[10], 30);
        const std::vector<double> colour = colourAtFirstDraw();
        ASSERT_EQ(colour.size(), 4u);
        EXPECT_NEAR(colour[0], c.r, 1e-6);
        EXPECT_NEAR(colour[1], c.g, 1e-6);
        EXPECT_NEAR(colour[2], c.b, 1e-6);
        EXPECT_NEAR(colour[3], c.a, 1e-6);
    }
}

}  // namespace
