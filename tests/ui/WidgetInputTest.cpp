/*
 * Builds small widget trees with recording leaves, feeds input in at the root, and checks which
 * widgets were asked, in what order and with which coordinates. The leaves of a tree share one
 * journal, so its order is the order of the calls. A touch or touch set that is taken leaves a
 * captured child at each level on the way down, and later moves and releases follow those links
 * instead of a new hit test. Hover and wheel search the children in the same order but capture
 * nothing, while keys ignore position and visibility.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/UiTestSupport.h"
#include "ui/widgets/Widget.h"

namespace {

using Journal = std::vector<std::string>;

// A leaf that takes every touch offered to it (unless told not to) and writes "name:operation"
// into a journal, keeping the last point or touch map it was handed.
class Pad : public Widget {
  public:
    // The journal is held by reference, so it must outlive the pad. The tests declare it before
    // the root, which makes the tree go first.
    Pad(const std::string& name, Journal& journal) : Widget(name), journal_(journal) {}

    bool touchDown(const ofPoint& p) override { return take("down", p); }
    void touchMoved(const ofPoint& p) override { take("moved", p); }
    void touchUp(const ofPoint& p) override { take("up", p); }
    void touchCancel(const ofPoint& p) override { take("cancel", p); }
    bool hover(const ofPoint& p) override { return take("hover", p); }
    bool mouseWheel(const ofPoint& p) override { return take("wheel", p); }
    bool touchesBegan(const TouchMap& t) override { return take("began", t); }
    void touchesMoved(const TouchMap& t) override { take("touchesMoved", t); }
    void touchesEnded(const TouchMap& t) override { take("ended", t); }
    void touchesCancelled(const TouchMap& t) override { take("cancelled", t); }
    // The base version still runs after the note, so recording does not change what a reset does.
    void resetInputState() override {
        note("reset");
        Widget::resetInputState();
    }
    // The base call is what hands the key on to the children, so noting first puts a parent's
    // entry ahead of theirs.
    void keyPressed(int key) override {
        note("press " + std::to_string(key));
        Widget::keyPressed(key);
    }
    void keyReleased(int key) override {
        note("release " + std::to_string(key));
        Widget::keyReleased(key);
    }

    // Answers the offers that return bool. A refusing pad still records the call and its point, so
    // the journal shows who was asked, not who took the touch.
    bool accepts = true;
    // Starts at a point no test expects, so a pad that was never called cannot pass a coordinate
    // check by accident.
    ofPoint lastPoint{-1234, -1234};
    TouchMap lastTouches;

  private:
    void note(const std::string& what) { journal_.push_back(getName() + ":" + what); }
    bool take(const std::string& what, const ofPoint& p) {
        note(what);
        lastPoint = p;
        return accepts;
    }
    // Copies the map, because the tests pass temporaries that are gone by the time they look at
    // it.
    bool take(const std::string& what, const TouchMap& t) {
        note(what);
        lastTouches = t;
        return accepts;
    }

    Journal& journal_;
};

// Hands the child to the parent, which deletes it, so the returned pointer is only good while the
// tree stands. Being a template, it gives back the concrete type and the tests can reach the
// members of Pad.
template <typename T>
T* ownedChild(Widget& parent, T* child, const ofRectangle& rect, int z = kDefaultZOrder) {
    child->setOwned(true);
    child->setRect(rect);
    parent.addChild(child, z);
    return child;
}

// The tolerance absorbs the float rounding of turned and scaled transforms. Only x and y are
// compared.
void expectNear(const ofPoint& actual, const ofPoint& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// --- routing ----------------------------------------------------------------------------------

// The ways a pointer is offered to the tree; each goes to the topmost visible child first.
enum class Offer { TouchDown, TouchesBegan, Hover, Wheel };

// Runs each case with each way of offering, on a fresh tree every time so that no capture or
// journal entry carries over. Both pads cover the same rectangle, which leaves z and visibility to
// decide who is asked first.
TEST(WidgetInput, TopmostVisibleChildIsAskedFirst) {
    struct Case {
        const char* what;
        bool topAccepts;
        bool topVisible;
        bool bottomAccepts;
        std::vector<std::string> asked;  // in the order asked
        const char* taker;               // null: nobody
    };
    const Case cases[] = {
        {"the top one takes it", true, true, true, {"top"}, "top"},
        {"the top one refuses", false, true, true, {"top", "bottom"}, "bottom"},
        {"a hidden one is never asked", true, false, true, {"bottom"}, "bottom"},
        {"nobody takes it", false, true, false, {"top", "bottom"}, nullptr},
    };
    const struct {
        Offer offer;
        const char* op;
        // Whether taking the offer leaves a captured child behind; hover and wheel must leave
        // none.
        bool captures;
    } offers[] = {{Offer::TouchDown, "down", true},
                  {Offer::TouchesBegan, "began", true},
                  {Offer::Hover, "hover", false},
                  {Offer::Wheel, "wheel", false}};

    FakeUiHost host;
    // The wheel call below passes {0, 1}, which is no position, so this recorded pointer is what
    // puts the wheel over the pads.
    host.pointer = {50, 50};
    for (const Case& c : cases) {
        for (const auto& offer : offers) {
            SCOPED_TRACE(std::string(c.what) + ", " + offer.op);
            Journal journal;
            Widget root;
            root.setRect({0, 0, 200, 200});
            // Added first, but its z puts it last in the list.
            Pad* top = ownedChild(root, new Pad("top", journal), {10, 10, 100, 100}, 150);
            Pad* bottom = ownedChild(root, new Pad("bottom", journal), {10, 10, 100, 100}, 100);
            // A null child with the sort flag adds nothing and only sorts the list by z: top
            // (150), bottom (100) becomes bottom, top. The last entry is the topmost one.
            root.addChild(nullptr, kDefaultZOrder, true);
            ASSERT_EQ(root.getChildren().back(), top);
            top->accepts = c.topAccepts;
            top->setVisible(c.topVisible);
            bottom->accepts = c.bottomAccepts;

            bool taken = false;
            switch (offer.offer) {
                case Offer::TouchDown: taken = root.touchDown({50, 50}); break;
                case Offer::TouchesBegan: taken = root.touchesBegan({{7, {50, 50}}}); break;
                case Offer::Hover: taken = root.hover({50, 50}); break;
                case Offer::Wheel: taken = root.mouseWheel({0, 1}); break;
            }
            // Before a touch set the root resets every child in list order, hidden or not.
            Journal expected;
            if (offer.offer == Offer::TouchesBegan) expected = {"bottom:reset", "top:reset"};
            // For a touch set that the top pad refuses, this gives bottom:reset, top:reset,
            // top:began, bottom:began: resets run up the list, offers run down it.
            for (const std::string& name : c.asked) expected.push_back(name + ":" + offer.op);
            EXPECT_EQ(journal, expected);
            EXPECT_EQ(taken, c.taker != nullptr);
            // When nobody takes the offer this stays null, so the capture check below also proves
            // that a refused touch leaves no capture.
            Widget* taker = c.taker == nullptr ? nullptr : root.findChild(c.taker, false);
            EXPECT_EQ(root.getCapturedChild(), offer.captures ? taker : nullptr);
        }
    }
}

TEST(WidgetInput, BorderAndOutsidePointsAreRefusedWithoutAskingChildren) {
    // The root sits at (10, 20) and is 100 x 50; its only child would take anything.
    struct Case {
        ofPoint p;
        bool taken;
    };
    // The root covers x 10..110 and y 20..70. The first four points lie exactly on one border each
    // and count as outside; 10.01 and 69.9 are just inside.
    const Case cases[] = {{{10, 40}, false},  {{50, 20}, false},     {{110, 40}, false}, {{50, 70}, false},
                          {{9, 40}, false},   {{10.01f, 40}, true},  {{50, 69.9f}, true}};
    FakeUiHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
        Journal journal;
        Widget root;
        root.setRect({10, 20, 100, 50});
        // On screen the pad covers x -90..910 and y -80..920, so it contains all the points tried
        // and a refusal can only come from the root.
        ownedChild(root, new Pad("pad", journal), {-100, -100, 1000, 1000});
        host.pointer = c.p;
        EXPECT_EQ(root.touchDown(c.p), c.taken);
        EXPECT_EQ(root.hover(c.p), c.taken);
        EXPECT_EQ(root.touchesBegan({{1, c.p}}), c.taken);
        EXPECT_EQ(root.mouseWheel({0, 0}), c.taken);
        // Four refused calls leave a single entry: the touch set resets the children before its
        // hit test, and nothing else gets as far as the pad.
        if (!c.taken) {
            EXPECT_EQ(journal, Journal{"pad:reset"});
        }
    }
}

// --- capture ----------------------------------------------------------------------------------

// root (200 x 200) > [other pad under everything, container at (100, 100) 50 x 50 > pad]
class WidgetCapture : public ::testing::Test {
  protected:
    // The container is added after the other pad with the same z, so it is asked first where the
    // two overlap. Screen (120, 130) is (20, 30) in the pad, because the container starts at (100,
    // 100) and the pad at its origin.
    WidgetCapture() {
        root.setRect({0, 0, 200, 200});
        other = ownedChild(root, new Pad("other", journal), {0, 0, 200, 200});
        container = ownedChild(root, new Widget("container"), {100, 100, 50, 50});
        pad = ownedChild(*container, new Pad("pad", journal), {0, 0, 50, 50});
    }

    // Declared before the root because members are destroyed in reverse order: the pads must go
    // before the journal they refer to.
    Journal journal;
    Widget root;
    Pad* other = nullptr;
    Widget* container = nullptr;
    Pad* pad = nullptr;
};

TEST_F(WidgetCapture, MovesAndReleaseFollowTheCaptureOutside) {
    ASSERT_TRUE(root.touchDown({120, 130}));
    // Each level stores only its own direct child, so the path to the pad is a chain of two links.
    EXPECT_EQ(root.getCapturedChild(), container);
    EXPECT_EQ(container->getCapturedChild(), pad);
    expectNear(pad->lastPoint, {20, 30});

    // The point is far outside every widget, yet it arrives, since a move is only translated and
    // not hit-tested: 5000 - 100 = 4900 and -3000 - 100 = -3100.
    root.touchMoved({5000, -3000});
    expectNear(pad->lastPoint, {4900, -3100});
    root.touchUp({-7, -7});
    expectNear(pad->lastPoint, {-107, -107});
    EXPECT_TRUE(root.wasReleasedToChild());
    EXPECT_TRUE(container->wasReleasedToChild());
    EXPECT_EQ(root.getCapturedChild(), nullptr);
    EXPECT_EQ(container->getCapturedChild(), nullptr);
    EXPECT_EQ(journal, (Journal{"pad:down", "pad:moved", "pad:up"}));

    // Without a capture, moves and releases go nowhere.
    journal.clear();
    // This point lies over the pad, so the silence comes from the missing capture and not from the
    // position.
    root.touchMoved({120, 130});
    root.touchUp({120, 130});
    EXPECT_FALSE(root.wasReleasedToChild());
    EXPECT_TRUE(journal.empty());
}

TEST_F(WidgetCapture, TouchSetsFollowTheCaptureLikeSingleTouches) {
    // Each point is translated on its own and keeps its id: (140, 110) becomes (40, 10) under id
    // 2.
    ASSERT_TRUE(root.touchesBegan({{1, {120, 130}}, {2, {140, 110}}}));
    EXPECT_EQ(pad->lastTouches, (Widget::TouchMap{{1, {20, 30}}, {2, {40, 10}}}));
    // A later set may hold fewer points than the one that began; the pad gets just the ones
    // passed.
    root.touchesMoved({{1, {0, 0}}});
    EXPECT_EQ(pad->lastTouches, (Widget::TouchMap{{1, {-100, -100}}}));
    root.touchesEnded({{1, {1, 1}}});
    EXPECT_EQ(pad->lastTouches, (Widget::TouchMap{{1, {-99, -99}}}));
    EXPECT_TRUE(root.wasReleasedToChild());
    EXPECT_EQ(root.getCapturedChild(), nullptr);
    // Only the root resets before a set; the container below it does not.
    EXPECT_EQ(journal, (Journal{"other:reset", "pad:reset", "pad:began", "pad:touchesMoved", "pad:ended"}));

    journal.clear();
    ASSERT_TRUE(root.touchesBegan({{3, {120, 130}}}));
    // A cancel reaches the pad and ends the capture without counting as a release, so the
    // touchesEnded that follows finds no one to go to.
    root.touchesCancelled({{3, {121, 131}}});
    EXPECT_EQ(pad->lastTouches, (Widget::TouchMap{{3, {21, 31}}}));
    EXPECT_EQ(root.getCapturedChild(), nullptr);
    root.touchesEnded({{3, {0, 0}}});
    EXPECT_FALSE(root.wasReleasedToChild());
    EXPECT_EQ(journal, (Journal{"other:reset", "pad:reset", "pad:began", "pad:cancelled"}));
}

TEST_F(WidgetCapture, TouchSetWithOnePointOutsideIsRefusedAsAWhole) {
    // Outside the root: nobody is asked.
    EXPECT_FALSE(root.touchesBegan({{1, {120, 130}}, {2, {300, 300}}}));
    EXPECT_EQ(journal, (Journal{"other:reset", "pad:reset"}));
    // Inside the root but one point outside the container: the container refuses without asking
    // its pad, and the child below it is asked next.
    journal.clear();
    // The other pad covers the whole root, so both points are inside it and it does get asked. Its
    // refusal is what makes the whole set fail.
    other->accepts = false;
    EXPECT_FALSE(root.touchesBegan({{1, {120, 130}}, {2, {50, 50}}}));
    EXPECT_EQ(journal, (Journal{"other:reset", "pad:reset", "other:began"}));
}

TEST_F(WidgetCapture, CaptureEndsWithCancelNewTouchRefreshAndRemoval) {
    ASSERT_TRUE(root.touchDown({120, 130}));
    // The cancel travels along the capture like a move, so (0, 0) arrives as (-100, -100), and
    // then both links are cleared.
    root.touchCancel({0, 0});
    expectNear(pad->lastPoint, {-100, -100});
    EXPECT_EQ(root.getCapturedChild(), nullptr);
    EXPECT_EQ(container->getCapturedChild(), nullptr);

    // A new touch clears the old capture before testing; a miss leaves none.
    ASSERT_TRUE(root.touchDown({120, 130}));
    EXPECT_FALSE(root.touchDown({500, 500}));
    EXPECT_EQ(root.getCapturedChild(), nullptr);

    ASSERT_TRUE(root.touchDown({120, 130}));
    root.refresh();
    EXPECT_EQ(root.getCapturedChild(), nullptr);
    EXPECT_EQ(container->getCapturedChild(), nullptr);

    ASSERT_TRUE(root.touchDown({120, 130}));
    // Taking the container out must also drop the root's link to it, or the next move would go to
    // a widget that is no longer in the tree.
    container->removeFromParent();
    EXPECT_EQ(root.getCapturedChild(), nullptr);
    journal.clear();
    root.touchMoved({0, 0});
    EXPECT_TRUE(journal.empty());
    // Removing it from its parent left it alive although it is owned, so the test has to delete
    // it. The pad, still its owned child, goes with it.
    delete container;
}

// --- the wheel --------------------------------------------------------------------------------

TEST(WidgetInput, WheelHitTestUsesTheRecordedPointerThroughTheGlobalTransform) {
    // root (400 x 400) > holder at (40, 0) > box at (60, 100), 30 x 30, doubled about its origin:
    // box point (u, v) is (100 + 2u, 100 + 2v) on the screen, so the box covers 100..160.
    struct Case {
        ofPoint pointer;
        bool taken;
    };
    // (101, 159) is (0.5, 29.5) in the box, just inside its 30 x 30. (160, 130) is (30, 15), where
    // x equals the width and so counts as outside.
    const Case cases[] = {
        {{150, 150}, true},   // (25, 25) in the box; the box's local matrix alone would give (45, 25)
        {{90, 150}, false},   // (-5, 25); the local matrix alone would give (15, 25)
        {{101, 159}, true},
        {{160, 130}, false},  // on the right border
    };
    FakeUiHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pointer.x << ", " << c.pointer.y);
        Journal journal;
        Widget root;
        root.setRect({0, 0, 400, 400});
        Widget* holder = ownedChild(root, new Widget("holder"), {40, 0, 300, 300});
        Widget* box = ownedChild(*holder, new Widget("box"), {60, 100, 30, 30});
        // Puts the scaling centre at the box's top left corner, which keeps that corner at (100,
        // 100). Doubled about its middle, the box would cover 85..145 instead.
        box->setCenter(0, 0);
        box->setScale(2);
        Pad* pad = ownedChild(*box, new Pad("pad", journal), {0, 0, 30, 30});

        host.pointer = c.pointer;
        // The wheel point is not a position: it is passed down unchanged.
        const ofPoint notch{150, 150, 0};
        EXPECT_EQ(root.mouseWheel(notch), c.taken);
        if (c.taken) {
            EXPECT_EQ(pad->lastPoint, notch);
        } else {
            EXPECT_TRUE(journal.empty());
        }
    }
}

// --- keys -------------------------------------------------------------------------------------

TEST(WidgetInput, KeysReachEveryChildInListOrderHiddenOrNot) {
    Journal journal;
    Widget root;
    // Even a hidden root passes keys on. The children below are hidden in two different ways and
    // have empty rectangles, so neither visibility nor area plays a part.
    root.setVisible(false);
    Pad* hidden = ownedChild(root, new Pad("a", journal), {});
    hidden->setVisible(false);
    ownedChild(*hidden, new Pad("a1", journal), {})->setConditionVisible(false);
    ownedChild(root, new Pad("b", journal), {});

    root.keyPressed(27);
    root.keyReleased(27);
    EXPECT_EQ(journal, (Journal{"a:press 27", "a1:press 27", "b:press 27", "a:release 27", "a1:release 27",
                                "b:release 27"}));
}

// --- transformed children ---------------------------------------------------------------------

TEST(WidgetInput, TurnedAndScaledChildrenGetPointsInTheirOwnCoordinates) {
    struct Case {
        const char* what;
        ofRectangle rect;
        float rotation;
        float scale;
        // When false the box turns and scales about its middle, as in the turned cases; when true,
        // about its top left corner.
        bool centreAtOrigin;
        ofPoint touch;
        bool taken;
        ofPoint local;
    };
    // Turned: 100 x 50 at (100, 100) a quarter turn about (150, 125): it covers x 125..175 and
    // y 75..175 on screen, and screen (x, y) is local (y - 75, 175 - x).
    const ofRectangle turned{100, 100, 100, 50};
    // Turned: (165, 155) gives (155 - 75, 175 - 165) = (80, 10), while (190, 110) gives a local y
    // of -15 and misses. Doubled about (10, 10): (60, 30) gives (50 / 2, 20 / 2) = (25, 10), and
    // (100, 100) gives (45, 45), which is inside although the unscaled box ends at 60.
    const Case cases[] = {
        {"turned", turned, 90, 1, false, {165, 155}, true, {80, 10}},
        {"turned, inside only the turned shape", turned, 90, 1, false, {160, 170}, true, {95, 15}},
        {"turned, inside only the unturned rectangle", turned, 90, 1, false, {190, 110}, false, {}},
        {"doubled", {10, 10, 50, 50}, 0, 2, true, {60, 30}, true, {25, 10}},
        {"doubled, beyond the unscaled size", {10, 10, 50, 50}, 0, 2, true, {100, 100}, true, {45, 45}},
        {"flattened to nothing", {10, 10, 50, 50}, 0, 0, false, {35, 35}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Journal journal;
        Widget root;
        root.setRect({0, 0, 400, 400});
        Widget* box = ownedChild(root, new Widget("box"), c.rect);
        if (c.centreAtOrigin) box->setCenter(0, 0);
        box->setRotation(c.rotation);
        // A scale of zero cannot be undone, so no screen point has a local one. That case touches
        // (35, 35), the very middle the box shrinks into, and still expects a refusal.
        box->setScale(c.scale);
        // As large as the box, so the pad takes whatever the box lets through and the result
        // depends on the box's transform alone.
        Pad* pad = ownedChild(*box, new Pad("pad", journal), {0, 0, c.rect.width, c.rect.height});

        EXPECT_EQ(root.touchDown(c.touch), c.taken);
        if (c.taken) {
            expectNear(pad->lastPoint, c.local);
            ASSERT_TRUE(root.touchesBegan({{1, c.touch}}));
            expectNear(pad->lastTouches.at(1), c.local);
        } else {
            // Only the single touch is tried for a miss, because a touch set would write a reset
            // entry even when refused.
            EXPECT_TRUE(journal.empty());
        }
    }
}

}  // namespace
