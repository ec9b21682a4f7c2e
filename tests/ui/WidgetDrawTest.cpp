/*
 * Draws small widget trees against a GL backend that records its calls, then checks the order and
 * arguments of what was recorded. Painter widgets stand at the nodes of interest: as one draws
 * itself it adds a snapshot of tint, colour and scissor state to the global g_seen, reading the
 * recorder through g_gl. The fixture points g_gl at its own backend and empties g_seen, so a
 * Painter can draw only while a fixture lives. A snapshot replays the log from its start, so a
 * test that draws Painters repeatedly resets both the recorder and g_seen in between.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "graphics/RecordingGlBackend.h"
#include "graphics/ScreenScaler.h"
#include "kit/ClipState.h"
#include "kit/ofGraphics.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/Widget.h"

namespace {

using Call = RecordingGlBackend::Call;

// Every recorded call in order, with its arguments.
std::vector<Call> allCalls(const RecordingGlBackend& gl) {
    // The recorder hands out the order of names and, separately, the calls of one name. The two
    // are merged here, with the calls of a name fetched once and a cursor per name telling which
    // comes next.
    std::map<std::string, std::vector<Call>> byName;
    std::map<std::string, size_t> next;
    std::vector<Call> out;
    for (const std::string& name : gl.callNames()) {
        if (!byName.count(name)) byName[name] = gl.calls(name);
        // A cursor starts at 0 on first use, so the names enable, scissor, enable pick enable[0],
        // scissor[0], enable[1].
        out.push_back(byName[name][next[name]++]);
    }
    return out;
}

// Keeps the recorded order, so a test can compare the sequence of the calls it cares about and
// ignore the rest.
std::vector<Call> only(const std::vector<Call>& calls, const std::set<std::string>& names) {
    std::vector<Call> out;
    for (const Call& c : calls)
        if (names.count(c.name)) out.push_back(c);
    return out;
}

std::vector<std::string> namesOf(const std::vector<Call>& calls) {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.name);
    return out;
}

// What the GL state was when a widget drew itself.
struct Seen {
    std::string name;
    // Packed as 0xAARRGGBB.
    uint32_t modulation = 0;
    std::vector<double> colour;  // the colour the fill was drawn with
    bool scissorOn = false;
    std::vector<double> scissorBox;  // x, y from the bottom, width, height in window pixels
};
// Filled in drawing order, which is what seenNames() relies on to show the order of traversal.
std::vector<Seen> g_seen;
const RecordingGlBackend* g_gl = nullptr;

// Fills its bounds in white and notes the drawing state it found.
class Painter : public Widget {
  public:
    // The default colour is opaque white, which leaves the tint inherited from the ancestors as it
    // is.
    Painter(const std::string& name, const ofRectangle& rect, uint32_t colour = 0xFFFFFFFFu) : Widget(name) {
        setRect(rect);
        setColor(colour);
    }
    void drawSelf() override {
        // Has to come before the log is read: it records the color4f that the loop below picks up
        // as the fill's colour.
        ofSetColor(255, 255, 255);
        Seen seen{getName(), currentColorModulation(), {}, false, {}};
        // Later calls overwrite earlier ones, so what remains is the state in force now. With no
        // scissor call in the log the snapshot says the test is off, which holds only if it was
        // off when the log was last reset.
        for (const Call& c : allCalls(*g_gl)) {
            if (c.name == "color4f") seen.colour = c.args;
            if ((c.name == "enable" || c.name == "disable") && c.args[0] == GL_SCISSOR_TEST)
                seen.scissorOn = c.name == "enable";
            if (c.name == "scissor") seen.scissorBox = c.args;
        }
        g_seen.push_back(seen);
        drawScaledRect(0, 0, getRect().width, getRect().height);
    }
};

// Attaches a heap widget that the tests never delete themselves, hence the owned mark. Returning
// the child in its own type lets a caller go on configuring it.
template <class W>
W* add(Widget& parent, W* child) {
    child->setOwned(true);
    parent.addChild(child);
    return child;
}

std::vector<std::string> seenNames() {
    std::vector<std::string> out;
    for (const Seen& s : g_seen) out.push_back(s.name);
    return out;
}

// Finds the first snapshot of that name, so names must be unique within one drawing. The reference
// points into g_seen and goes stale once another Painter draws or the list is cleared.
const Seen& seenOf(const std::string& name) {
    for (const Seen& s : g_seen)
        if (s.name == name) return s;
    // Static, so that a failed lookup still returns a valid reference and the test can carry on.
    static const Seen none{"(not drawn)", 0, {}, false, {}};
    ADD_FAILURE() << name << " was not drawn";
    return none;
}

// The design is 512 x 384 in a 1024 x 768 window: a design unit is two pixels.
class WidgetDrawTest : public ::testing::Test {
  protected:
    WidgetDrawTest() {
        // Clip and colour state are global and outlive a test. Resetting them comes before
        // gl.reset(), so that calls made by the cleanup do not stay in the log.
        resetDrawing();
        gl.reset();
        g_gl = &gl;
        g_seen.clear();
    }
    // The body runs before the members are destroyed, so the backend still exists during the
    // cleanup and g_gl is null before it goes.
    ~WidgetDrawTest() override {
        resetDrawing();
        g_gl = nullptr;
    }
    static void resetDrawing() {
        while (clipStackDepth() > 0) popClipState();
        // Comes after the stack is emptied, because each pop puts a saved clip back in force and
        // would undo an earlier clear.
        clearClipRect();
        ofResetDrawingState();
    }
    // After a whole tree was drawn, every stack is back where it was.
    void expectStateRestored() {
        EXPECT_EQ(colorModulationDepth(), 0u);
        EXPECT_EQ(currentColorModulation(), 0xFFFFFFFFu);
        EXPECT_EQ(clipStackDepth(), 0u);
        ofRectangle clip;
        EXPECT_FALSE(getClipRect(clip));
        const auto matrix = only(allCalls(gl), {"pushMatrix", "popMatrix"});
        // Adds one for a push and takes one off for a pop, so zero means equal numbers of both.
        int depth = 0;
        for (const Call& c : matrix) depth += c.name == "pushMatrix" ? 1 : -1;
        EXPECT_EQ(depth, 0);
    }

    // Whether the last switch of the scissor test turned it on.
    bool scissorEnabledAtEnd() const {
        bool on = false;
        for (const Call& c : allCalls(gl))
            if ((c.name == "enable" || c.name == "disable") && c.args[0] == GL_SCISSOR_TEST) on = c.name == "enable";
        return on;
    }

    RecordingGlBackend gl;
    ScalerScope scaler{512, 384, 1024, 768};
};

TEST_F(WidgetDrawTest, LocalTransformIsAppliedAtContentScale) {
    // Lengths double before they reach GL: position (10, 20) becomes (20, 40) and the automatic
    // centre (50, 25) becomes (100, 50). The first translation is their sum, (120, 90), and the
    // last one takes the centre off again. A step that would change nothing is expected to be left
    // out, but the push and pop stay.
    ScreenScaler::instance().contentScale = 2.0f;
    struct Case {
        const char* what;
        ofRectangle rect;
        float rotation;
        float scale;
        bool explicitOrigin;  // the centre set to (0, 0)
        std::vector<Call> expected;
    };
    const std::vector<Case> cases = {
        {"nothing to do", {0, 0, 0, 0}, 0, 1, false, {}},
        {"position and automatic centre",
         {10, 20, 100, 50},
         0,
         1,
         false,
         {{"translatef", {120, 90, 0}}, {"translatef", {-100, -50, 0}}}},
        {"position about the origin", {10, 20, 100, 50}, 0, 1, true, {{"translatef", {20, 40, 0}}}},
        {"rotation and scale about the origin",
         {0, 0, 100, 50},
         90,
         3,
         true,
         {{"rotatef", {90, 0, 0, 1}}, {"scalef", {3, 3, 1}}}},
        {"everything",
         {10, 20, 100, 50},
         90,
         2,
         false,
         {{"translatef", {120, 90, 0}},
          {"rotatef", {90, 0, 0, 1}},
          {"scalef", {2, 2, 1}},
          {"translatef", {-100, -50, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gl.reset();
        Widget w;
        w.setRect(c.rect);
        w.setRotation(c.rotation);
        w.setScale(c.scale);
        if (c.explicitOrigin) w.setCenter(0, 0);
        w.draw();
        std::vector<Call> expected{{"pushMatrix", {}}};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        expected.push_back({"popMatrix", {}});
        const auto got = only(allCalls(gl), {"pushMatrix", "popMatrix", "translatef", "rotatef", "scalef"});
        // Stops here on a mismatch, which also keeps the index into expected in range below.
        ASSERT_EQ(namesOf(got), namesOf(expected));
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].args, expected[i].args) << got[i].name;
    }
}

TEST_F(WidgetDrawTest, ParentDrawsFirstAndChildrenInListOrderInsideItsMatrix) {
    Painter root("root", {0, 0, 100, 100});
    // Added before "a", so that drawing in name order instead of list order would show.
    Painter* b = add(root, new Painter("b", {0, 0, 10, 10}));
    add(root, new Painter("a", {0, 0, 10, 10}));
    add(*b, new Painter("b1", {0, 0, 5, 5}));
    root.draw();
    EXPECT_EQ(seenNames(), (std::vector<std::string>{"root", "b", "b1", "a"}));
    EXPECT_EQ(namesOf(only(allCalls(gl), {"pushMatrix", "popMatrix", "drawArrays"})),
              (std::vector<std::string>{"pushMatrix", "drawArrays",                             // root
                                        "pushMatrix", "drawArrays",                             // b
                                        "pushMatrix", "drawArrays", "popMatrix", "popMatrix",  // b1, b
                                        "pushMatrix", "drawArrays", "popMatrix",               // a
                                        "popMatrix"}));
    expectStateRestored();
}

TEST_F(WidgetDrawTest, ColourModulationMultipliesDownTheTreeAndIsRestored) {
    // Channels multiply as fractions of 255. For "tinted", green is 0x80 * 0xC0 / 0xFF = 96.4,
    // stored as 0x60; for "inner", alpha is 0x80 * 0x80 / 0xFF = 64.25, stored as 0x40.
    Painter root("root", {0, 0, 100, 100}, 0x80FF8040u);
    Painter* tinted = add(root, new Painter("tinted", {0, 0, 10, 10}, 0xFF80C0FFu));
    add(*tinted, new Painter("inner", {0, 0, 5, 5}, 0x80FFFFFFu));
    add(root, new Painter("after", {0, 0, 10, 10}));
    root.draw();

    EXPECT_EQ(seenOf("root").modulation, 0x80FF8040u);
    EXPECT_EQ(seenOf("tinted").modulation, 0x80806040u);
    EXPECT_EQ(seenOf("inner").modulation, 0x40806040u);
    EXPECT_EQ(seenOf("after").modulation, 0x80FF8040u);  // the sibling's tint is gone again
    // The white fill was drawn modulated.
    const std::vector<double>& colour = seenOf("tinted").colour;
    ASSERT_EQ(colour.size(), 4u);
    EXPECT_NEAR(colour[0], 128.0 / 255.0, 1e-6);
    // The tolerance is tight enough to tell the exact product, 0.37795, from the rounded byte 0x60
    // / 255 = 0.37647, so the colour sent to GL must not pass through the packed value.
    EXPECT_NEAR(colour[1], 128.0 / 255.0 * 192.0 / 255.0, 1e-6);
    EXPECT_NEAR(colour[2], 64.0 / 255.0, 1e-6);
    EXPECT_NEAR(colour[3], 128.0 / 255.0, 1e-6);
    // Popping the root's colour set the draw colour again, unmodulated.
    const auto colours = gl.calls("color4f");
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours.back().args, (std::vector<double>{1, 1, 1, 1}));
    expectStateRestored();
}

TEST_F(WidgetDrawTest, AdditiveBlendingCoversTheSubtreeAndIsSwitchedBack) {
    Painter root("root", {0, 0, 100, 100});
    Painter* glow = add(root, new Painter("glow", {0, 0, 10, 10}));
    glow->setAdditiveBlending(true);
    add(*glow, new Painter("spark", {0, 0, 5, 5}));
    root.draw();

    const auto got = only(allCalls(gl), {"blendFunc", "pushMatrix", "popMatrix", "drawArrays"});
    // The blend switch surrounds the matrix push and pop of "glow", and "spark" adds no switch of
    // its own. Entries 2 and 9 are therefore the switch to additive and the switch back.
    ASSERT_EQ(namesOf(got), (std::vector<std::string>{"pushMatrix", "drawArrays",               // root
                                                      "blendFunc", "pushMatrix", "drawArrays",  // glow
                                                      "pushMatrix", "drawArrays", "popMatrix",  // spark
                                                      "popMatrix", "blendFunc", "popMatrix"}));
    EXPECT_EQ(got[2].args, (std::vector<double>{GL_SRC_ALPHA, GL_ONE}));
    EXPECT_EQ(got[9].args, (std::vector<double>{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    const auto enables = gl.calls("enable");
    ASSERT_EQ(enables.size(), 2u);
    for (const Call& c : enables) EXPECT_EQ(c.args[0], GL_BLEND);
}

TEST_F(WidgetDrawTest, InvisibleSubtreesAreSkipped) {
    Painter root("root", {0, 0, 100, 100});
    Painter* hidden = add(root, new Painter("hidden", {0, 0, 10, 10}));
    hidden->setVisible(false);
    add(*hidden, new Painter("under_hidden", {0, 0, 5, 5}));
    Painter* conditioned = add(root, new Painter("condition_hidden", {0, 0, 10, 10}));
    conditioned->setConditionVisible(false);
    add(*conditioned, new Painter("under_condition", {0, 0, 5, 5}));
    add(root, new Painter("shown", {0, 0, 10, 10}));
    root.draw();
    EXPECT_EQ(seenNames(), (std::vector<std::string>{"root", "shown"}));
    // One push for "root" and one for "shown": a skipped widget does not even touch the matrix.
    EXPECT_EQ(gl.calls("pushMatrix").size(), 2u);

    gl.reset();
    g_seen.clear();
    root.setVisible(false);
    root.draw();
    EXPECT_TRUE(g_seen.empty());
    EXPECT_EQ(gl.callCount(), 0u);
}

// The root sits at (50, 10); the clipped widget at (10, 20) in it, 100 x 50, so at (60, 30) in
// design units and (120, 60) in window pixels. Scissor boxes count y from the window's bottom.
TEST_F(WidgetDrawTest, EachClipModeSetsItsScissorBox) {
    struct Case {
        const char* what;
        ClipMode mode;
        ofRectangle clipRect;
        float rotation;
        bool scissorOn;
        std::vector<double> box;
    };
    // The y values are flipped: bounds start 60 pixels from the top and are 100 high, so 768 - 60
    // - 100 = 608. The explicit rectangle is relative to the widget: (5, 5) lands at (65, 35), or
    // (130, 70) in pixels, giving 768 - 70 - 20 = 678. The rotated box starts at 10 pixels and is
    // 200 high, giving 558.
    const Case cases[] = {
        {"off", ClipMode::Off, {}, 0, false, {}},
        {"bounds", ClipMode::Bounds, {}, 0, true, {120, 608, 200, 100}},
        {"rectangle", ClipMode::Rect, {5, 5, 20, 10}, 0, true, {130, 678, 40, 20}},
        {"screen", ClipMode::Screen, {}, 0, true, {0, 0, 1024, 768}},
        // Turned a quarter about its middle (110, 55): the box around it is (85, 5, 50, 100).
        {"rotated bounds", ClipMode::Bounds, {}, 90, true, {170, 558, 100, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An enclosing clip over the whole window.
        pushClipState();
        ScreenScaler::instance().pushClipRect({0, 0, 512, 384});
        // Drops the calls of the enclosing clip, so that the snapshot shows only what drawing the
        // tree did.
        gl.reset();
        g_seen.clear();
        Widget root;
        root.setRect({50, 10, 400, 300});
        Painter* clipped = add(root, new Painter("clipped", {10, 20, 100, 50}));
        clipped->setClip(c.mode, c.clipRect);
        clipped->setRotation(c.rotation);
        root.draw();

        const Seen& seen = seenOf("clipped");
        EXPECT_EQ(seen.scissorOn, c.scissorOn);
        if (c.scissorOn) {
            ASSERT_EQ(seen.scissorBox.size(), 4u);
            for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(seen.scissorBox[i], c.box[i], 1.0) << i;
        }
        // The enclosing clip is in force again after the widget.
        ofRectangle after;
        EXPECT_TRUE(getClipRect(after));
        // The clip is read back in window pixels, twice the design size that was pushed.
        EXPECT_EQ(after, ofRectangle(0, 0, 1024, 768));
        EXPECT_TRUE(scissorEnabledAtEnd());
        EXPECT_EQ(gl.calls("scissor").back().args, (std::vector<double>{0, 0, 1024, 768}));
        // Takes the enclosing clip away again, leaving the stack empty for the next case.
        popClipState();
        EXPECT_EQ(clipStackDepth(), 0u);
    }
}

TEST_F(WidgetDrawTest, NestedClipsIntersectAndAreRestoredInTurn) {
    Painter root("root", {0, 0, 512, 384});
    Painter* panel = add(root, new Painter("panel", {10, 20, 100, 50}));
    panel->setClip(ClipMode::Bounds);
    // Reaches from (60, 30) to (160, 130) and so sticks out of the panel, which ends at (110, 70).
    Painter* inner = add(*panel, new Painter("inner", {50, 10, 100, 100}));
    inner->setClip(ClipMode::Bounds);
    // Lies partly below the panel's edge. Mode Off lifts the panel's clip for this widget and its
    // child, instead of inheriting it.
    Painter* escape = add(*panel, new Painter("escape", {0, 60, 100, 100}));
    escape->setClip(ClipMode::Off);
    add(*escape, new Painter("under_escape", {0, 0, 10, 10}));
    // Drawn after "escape", so it shows that the panel's clip is put back once the unclipped
    // subtree is done.
    add(*panel, new Painter("plain", {0, 0, 10, 10}));
    add(root, new Painter("outside", {0, 0, 10, 10}));
    root.draw();

    EXPECT_EQ(seenNames(),
              (std::vector<std::string>{"root", "panel", "inner", "escape", "under_escape", "plain", "outside"}));
    const std::vector<double> panelBox{20, 628, 200, 100};  // design (10, 20, 100, 50)
    // The overlap is 50 x 40 units, 100 x 80 pixels, and y is 768 - 60 - 80 = 628. That equals the
    // panel's y because both boxes end at the same bottom edge.
    const std::vector<double> innerBox{120, 628, 100, 80};  // design (60, 30) to (110, 70)
    struct Expected {
        const char* name;
        bool on;
        const std::vector<double>* box;
    };
    const Expected expected[] = {
        {"root", false, nullptr},         {"panel", true, &panelBox}, {"inner", true, &innerBox},
        {"escape", false, nullptr},       {"under_escape", false, nullptr},
        {"plain", true, &panelBox},       {"outside", false, nullptr},
    };
    for (const Expected& e : expected) {
        const Seen& seen = seenOf(e.name);
        EXPECT_EQ(seen.scissorOn, e.on) << e.name;
        // No box is compared where the scissor is off: the snapshot may still carry the last one
        // set.
        if (e.box != nullptr) {
            EXPECT_EQ(seen.scissorBox, *e.box) << e.name;
        }
    }
    EXPECT_FALSE(scissorEnabledAtEnd());
    expectStateRestored();
}

}  // namespace
