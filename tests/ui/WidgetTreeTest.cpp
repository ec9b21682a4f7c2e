/*
 * Puts widget trees through building, removal, updates, drawing, resource loading and activation,
 * and checks the order of the calls and who deletes what. Probes write each step into a shared
 * journal before passing it to the base class, so a parent's entry comes ahead of what the base
 * class then does to its children. A child's fate on removal depends on its owned and marked
 * flags, and an update removes marked children once their siblings have been served. The last
 * tests cover name lookup, inherited properties and alpha rounding, which need no journal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/RecordingGlBackend.h"
#include "kit/ofGraphics.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/Widget.h"

namespace {

using Journal = std::vector<std::string>;

// A widget that writes "name:operation" into a journal for each lifecycle step it goes through.
class Probe : public Widget {
  public:
    Probe(const std::string& name, Journal& journal) : Widget(name), journal_(journal) {}
    // Runs before the base destructor, while the name is still there. It writes to the journal,
    // which must therefore outlive every probe.
    ~Probe() override { note("deleted"); }

    void refresh() override {
        note("refresh");
        Widget::refresh();
    }
    // Looks at the parent before the base call, since it is that call which makes this widget
    // active and goes on to its children. A root has no parent and records false.
    void activate() override {
        parentActiveSeen = getParent() != nullptr && getParent()->isActive();
        note("activate");
        Widget::activate();
    }
    void deactivate() override {
        parentActiveSeen = getParent() != nullptr && getParent()->isActive();
        note("deactivate");
        Widget::deactivate();
    }
    // Only the call is recorded, without the base version, so the journal shows when loading is
    // asked for and not what it does.
    void loadOwnResources(bool) override { note("load"); }
    void unloadOwnResources() override { note("unload"); }
    void drawSelf() override { note("draw"); }
    // The hook runs before the base call, so what it does to this widget or to dt happens before
    // the children are updated. The cast drops the fraction to keep journal entries short, as in
    // "update 16".
    void update(double& dt) override {
        note("update " + std::to_string(static_cast<int>(dt)));
        if (onUpdate) onUpdate(*this, dt);
        Widget::update(dt);
    }

    std::function<void(Probe&, double&)> onUpdate;
    // Overwritten by each activation and deactivation, so it tells only about the latest one.
    bool parentActiveSeen = false;

  private:
    void note(const std::string& what) { journal_.push_back(getName() + ":" + what); }

    Journal& journal_;
};

// Gives the child no rectangle, so these widgets stay empty unless a test sizes them. The parent
// deletes the child, which must come from new.
Widget* ownedChild(Widget& parent, Widget* child, int z = kDefaultZOrder) {
    child->setOwned(true);
    parent.addChild(child, z);
    return child;
}

std::vector<std::string> namesOf(const Widget& w) {
    std::vector<std::string> names;
    for (const Widget* child : w.getChildren()) names.push_back(child->getName());
    return names;
}

// --- building the tree ------------------------------------------------------------------------

TEST(WidgetTree, SortingAddChildOrdersByZAndKeepsEqualOnesInInsertionOrder) {
    Widget root;
    Widget first100("first100"), first50("first50"), second100("second100"), second50("second50");
    // Without the sort flag children are appended in call order, whatever their z; the z is only
    // stored.
    root.addChild(&first100, 100);
    root.addChild(&first50, 50);
    root.addChild(&second100, 100);
    root.addChild(&second50, 50);
    EXPECT_EQ(namesOf(root), (std::vector<std::string>{"first100", "first50", "second100", "second50"}));
    EXPECT_EQ(first50.getZOrder(), 50);
    EXPECT_EQ(first50.getParent(), &root);

    // Adds nothing but sorts, and the sort is stable: the two at 50 move ahead of the two at 100,
    // and each pair keeps its order.
    root.addChild(nullptr, 100, true);
    EXPECT_EQ(namesOf(root), (std::vector<std::string>{"first50", "second50", "first100", "second100"}));

    // Negative z sorts below zero (signed comparison).
    Widget below("below");
    // Here the child is added and sorted in one call. Compared as unsigned, -1 would be the
    // largest value and land at the end.
    root.addChild(&below, -1, true);
    EXPECT_EQ(root.getChildren().front(), &below);
    // Unlinks the stack widgets before they are destroyed. They are not owned, so the root deletes
    // none of them.
    root.removeAllChildren();
}

TEST(WidgetTree, ChildThatAlreadyHasAParentIsNotAdded) {
    Widget a("a"), b("b"), child("child");
    a.addChild(&child, 7);
    // The whole call is ignored: the child stays with its first parent and even its z remains 7
    // instead of 300.
    b.addChild(&child, 300);
    b.addChild(nullptr, 100);
    EXPECT_EQ(child.getParent(), &a);
    EXPECT_EQ(child.getZOrder(), 7);
    EXPECT_EQ(a.getChildren().size(), 1u);
    EXPECT_TRUE(b.getChildren().empty());
    a.removeAllChildren();
}

// --- removing children ------------------------------------------------------------------------

TEST(WidgetTree, RemoveChildDeletesOnlyOwnedOrMarkedChildren) {
    struct Case {
        bool owned;
        bool marked;
        bool deleted;
    };
    // Covers all four combinations of the flags; either one is enough to have the child deleted.
    for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true},
                         Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << "owned " << c.owned << " marked " << c.marked);
        Journal journal;
        Widget root;
        auto* child = new Probe("c", journal);
        child->setOwned(c.owned);
        root.addChild(child);
        root.refresh();  // loads the child's resources, so that removal has something to unload
        root.activate();
        double dt = 0;
        // An update settles the layout request left by the setup, so the request seen after the
        // removal can only come from the removal.
        root.update(dt);
        ASSERT_FALSE(root.needsLayout());
        // Marked only after the update, which would otherwise have removed the child itself.
        if (c.marked) child->markForDelete();
        journal.clear();

        root.removeChild(child);
        EXPECT_TRUE(root.getChildren().empty());
        EXPECT_TRUE(root.needsLayout());
        if (c.deleted) {
            // The child is shut down in order: it goes inactive, gives up its resources and is
            // then deleted, while it can still do the first two.
            EXPECT_EQ(journal, (Journal{"c:deactivate", "c:unload", "c:deleted"}));
        } else {
            // A child that survives is merely unlinked, with neither deactivate nor unload, and
            // the test is left to delete it.
            EXPECT_TRUE(journal.empty());
            EXPECT_EQ(child->getParent(), nullptr);
            delete child;
        }
    }
}

TEST(WidgetTree, RemoveChildIgnoresWidgetsThatAreNotItsChildren) {
    Journal journal;
    Widget root, other;
    auto* foreign = new Probe("foreign", journal);
    // Owned on purpose: had the root acted on it, the widget would be deleted and the journal
    // would show it.
    foreign->setOwned(true);
    other.addChild(foreign);
    root.removeChild(foreign);
    root.removeChild(nullptr);
    EXPECT_EQ(foreign->getParent(), &other);
    EXPECT_TRUE(journal.empty());
}

TEST(WidgetTree, RemoveFromParentUnlinksButNeverDeletes) {
    Journal journal;
    Widget root;
    auto* owned = new Probe("owned", journal);
    auto* marked = new Probe("marked", journal);
    ownedChild(root, owned);
    root.addChild(marked);
    marked->markForDelete();

    // removeChild would delete both of these, but here they are only unlinked. Their flags stay
    // set, and deleting them is up to the caller.
    owned->removeFromParent();
    marked->removeFromParent();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(root.getChildren().empty());
    EXPECT_EQ(owned->getParent(), nullptr);
    EXPECT_TRUE(owned->isOwned());
    EXPECT_TRUE(marked->isMarkedForDelete());
    owned->removeFromParent();  // no parent: nothing
    delete owned;
    delete marked;
}

TEST(WidgetTree, RemoveAllChildrenAndDestructionDeleteOwnedAndMarkedOnly) {
    Journal journal;
    // Lives on the stack outside the inner scope, so it outlasts the root. Deleting it by mistake
    // would leave an entry in the journal.
    Probe kept("kept", journal);
    {
        Probe root("root", journal);
        ownedChild(root, new Probe("owned", journal));
        root.addChild(&kept);
        auto* marked = new Probe("marked", journal);
        root.addChild(marked);
        marked->markForDelete();

        root.removeAllChildren();
        // Deactivate is called although nothing was activated, but there is no unload because
        // nothing was loaded.
        EXPECT_EQ(journal, (Journal{"owned:deactivate", "owned:deleted", "marked:deactivate", "marked:deleted"}));
        EXPECT_EQ(kept.getParent(), nullptr);

        ownedChild(root, new Probe("late", journal));
        root.addChild(&kept);
        journal.clear();
    }
    // The root's own entry comes first because the body of the probe's destructor runs before the
    // base class empties the child list.
    EXPECT_EQ(journal, (Journal{"root:deleted", "late:deactivate", "late:deleted"}));
    EXPECT_EQ(kept.getParent(), nullptr);
}

TEST(WidgetTree, ChildDeletedWhileLinkedUnlinksItself) {
    Widget root;
    Widget before("before"), after("after");
    root.addChild(&before);
    auto* doomed = new Widget("doomed");
    doomed->setOwned(true);
    root.addChild(doomed);
    root.addChild(&after);
    // The destructor has to take the widget out of the parent's list; otherwise the root would
    // keep a dangling pointer and, as the child is owned, delete it a second time.
    delete doomed;
    EXPECT_EQ(namesOf(root), (std::vector<std::string>{"before", "after"}));
    root.removeAllChildren();
}

// An owned child that had put a widget of its own beside itself (as the groups screen's field puts
// its input blocker over the screen) takes it along when it goes; the parent's emptying goes on
// with the children that are left.
TEST(WidgetTree, AChildTakingAMemberWidgetAlongLeavesTheOthersToBeRemoved) {
    struct Lender : Widget {
        explicit Lender(Widget& parent) : Widget("lender"), lent("lent") {
            // The lent widget is a member, so its memory belongs to the lender and the parent must
            // never delete it, though it sits in the parent's list.
            lent.setOwned(false);
            parent.addChild(&lent);
        }
        // Changes the parent's list while the parent may be in the middle of emptying it. The
        // member is still alive here, since members are destroyed after this body.
        ~Lender() override { lent.removeFromParent(); }
        Widget lent;
    };
    for (const bool lentFirst : {false, true}) {
        SCOPED_TRACE(lentFirst);
        Widget after("after");
        {
            Widget root("root");
            auto* lender = new Lender(root);
            lender->setOwned(true);
            if (lentFirst) {
                root.addChild(lender);
            } else {
                // The constructor has already put the lent widget first, so it is taken out and
                // added again to get the order lender, lent, after. The other round has lent,
                // lender, after.
                lender->lent.removeFromParent();
                root.addChild(lender);
                root.addChild(&lender->lent);
            }
            root.addChild(&after);
            // In the round with the lender first, deleting it also removes the next entry. A
            // position kept across that deletion would no longer fit the list and could miss the
            // last child.
            root.removeAllChildren();
            EXPECT_TRUE(root.getChildren().empty());
        }
        // The unowned sibling has to be unlinked even so, or it would point at a root that is
        // gone.
        EXPECT_EQ(after.getParent(), nullptr);
    }
}

// --- per frame --------------------------------------------------------------------------------

TEST(WidgetTree, UpdateServesEveryChildOnceAndRemovesTheMarkedOnesInTheSameFrame) {
    Journal journal;
    Probe root("root", journal);
    auto* marksItself = new Probe("a", journal);
    auto* leaves = new Probe("b", journal);
    auto* hidden = new Probe("c", journal);
    auto* grandchild = new Probe("c1", journal);
    root.addChild(marksItself);
    root.addChild(leaves);
    ownedChild(root, hidden);
    ownedChild(*hidden, grandchild);
    hidden->setVisible(false);
    // Marking inside its own update does not remove the child at once: its deactivate and deleted
    // entries come after c1 has been updated.
    marksItself->onUpdate = [](Probe& self, double& dt) {
        self.markForDelete();
        dt = 1000;  // must not reach the siblings
    };
    // Shortens the list while the root is walking it. The next child, c, must still be updated,
    // and just once.
    leaves->onUpdate = [](Probe& self, double&) { self.removeFromParent(); };

    double dt = 16;
    root.update(dt);
    // The 16 seen by b and c shows that each child gets its own copy of dt. Hidden widgets are
    // updated too, and a is deleted for its mark although it is not owned.
    EXPECT_EQ(journal, (Journal{"root:update 16", "a:update 16", "b:update 16", "c:update 16", "c1:update 16",
                                "a:deactivate", "a:deleted"}));
    EXPECT_EQ(namesOf(root), (std::vector<std::string>{"c"}));
    EXPECT_EQ(leaves->getParent(), nullptr);
    // Leaving the tree by itself deletes nothing, so b has to be freed here.
    delete leaves;
}

TEST(WidgetTree, DrawingGoesParentFirstAndSkipsInvisibleSubtrees) {
    RecordingGlBackend gl;
    ScalerScope scaler(800, 600);
    Journal journal;
    Probe root("root", journal);
    auto* a = new Probe("a", journal);
    auto* hidden = new Probe("h", journal);
    auto* unmet = new Probe("u", journal);
    auto* b = new Probe("b", journal);
    ownedChild(root, a);
    ownedChild(*a, new Probe("a1", journal));
    ownedChild(root, hidden);
    ownedChild(*hidden, new Probe("h1", journal));
    ownedChild(root, unmet);
    ownedChild(root, b);
    hidden->setVisible(false);
    unmet->setConditionVisible(false);

    root.draw();
    EXPECT_EQ(journal, (Journal{"root:draw", "a:draw", "a1:draw", "b:draw"}));
    // One push for each of the four widgets drawn: root, a, a1 and b. The hidden ones return
    // before touching the matrix, and the pops must match or the transform would leak into later
    // drawing.
    EXPECT_EQ(gl.calls("pushMatrix").size(), 4u);
    EXPECT_EQ(gl.calls("popMatrix").size(), 4u);
    EXPECT_EQ(colorModulationDepth(), 0u);

    journal.clear();
    root.setVisible(false);
    root.draw();
    EXPECT_TRUE(journal.empty());
}

// --- showing and hiding -----------------------------------------------------------------------

TEST(WidgetLifecycle, OwnResourcesLoadOnceBetweenUnloads) {
    Journal journal;
    Probe root("r", journal);
    ownedChild(root, new Probe("a", journal));
    ownedChild(root, new Probe("b", journal));

    root.refresh();
    // Depth first: each widget is refreshed and loaded before its children, and one child is
    // finished before the next begins.
    EXPECT_EQ(journal, (Journal{"r:refresh", "r:load", "a:refresh", "a:load", "b:refresh", "b:load"}));
    journal.clear();
    root.refresh();
    EXPECT_EQ(journal, (Journal{"r:refresh", "a:refresh", "b:refresh"}));

    journal.clear();
    root.unloadResources();
    // The second call finds nothing loaded and adds no entries. Children unload before their
    // parent, the reverse of loading.
    root.unloadResources();
    EXPECT_EQ(journal, (Journal{"a:unload", "b:unload", "r:unload"}));

    journal.clear();
    root.refresh();
    EXPECT_EQ(journal, (Journal{"r:refresh", "r:load", "a:refresh", "a:load", "b:refresh", "b:load"}));
    journal.clear();
}

TEST(WidgetLifecycle, ActivateGoesParentFirstAndDeactivateChildrenFirst) {
    Journal journal;
    Probe root("r", journal);
    auto* a = new Probe("a", journal);
    ownedChild(root, a);
    auto* a1 = new Probe("a1", journal);
    ownedChild(*a, a1);

    root.activate();
    EXPECT_EQ(journal, (Journal{"r:activate", "a:activate", "a1:activate"}));
    EXPECT_TRUE(a->parentActiveSeen);
    EXPECT_TRUE(a1->parentActiveSeen);
    EXPECT_TRUE(a1->isActive());

    root.deactivate();
    EXPECT_TRUE(a->parentActiveSeen);  // the parent was still active while its child went down
    EXPECT_TRUE(a1->parentActiveSeen);
    EXPECT_FALSE(root.isActive());
    EXPECT_FALSE(a->isActive());
    EXPECT_FALSE(a1->isActive());

    root.activate();
    // A refresh leaves an active widget inactive, so a caller that wants an active tree has to
    // activate it after refreshing.
    root.refresh();
    EXPECT_FALSE(root.isActive());
    journal.clear();
}

TEST(WidgetLifecycle, RefreshAppliesShowIfEveryTimeAndSizesAnEmptyWidgetToItsContent) {
    FakeUiHost host;
    Widget root;
    root.setShowIf("$config.flag == 1");
    auto* child = new Widget("child");
    child->setRect({10, 10, 20, 30});
    ownedChild(root, child);

    host.config["flag"] = "0";
    root.refresh();
    EXPECT_FALSE(root.isVisible());
    // The child reaches from (10, 10) to (10 + 20, 10 + 30), so the content needs 30 x 40 measured
    // from the root's origin. The size is worked out even while the root is hidden.
    EXPECT_EQ(root.getRect(), ofRectangle(0, 0, 30, 40));

    host.config["flag"] = "1";
    root.refresh();
    EXPECT_TRUE(root.isVisible());

    // Only a widget with neither width nor height is sized to its content.
    Widget flat;
    // A width of 5 alone is enough to switch the sizing off, so the height stays 0 however large
    // the child is.
    flat.setRect({0, 0, 5, 0});
    ownedChild(flat, new Widget("big"))->setRect({0, 0, 100, 100});
    flat.refresh();
    EXPECT_EQ(flat.getRect(), ofRectangle(0, 0, 5, 0));
}

// --- looking things up ------------------------------------------------------------------------

TEST(WidgetTree, FindChildSearchesTheFirstLevelThenEachSubtreeInOrder) {
    // root
    //   p -> x (deepX), p1 -> t (deepT)
    //   x (directX)
    //   q -> t (shallowT)
    Widget root("root");
    Widget* p = ownedChild(root, new Widget("p"));
    Widget* deepX = ownedChild(*p, new Widget("x"));
    Widget* p1 = ownedChild(*p, new Widget("p1"));
    Widget* deepT = ownedChild(*p1, new Widget("t"));
    Widget* directX = ownedChild(root, new Widget("x"));
    Widget* q = ownedChild(root, new Widget("q"));
    Widget* shallowT = ownedChild(*q, new Widget("t"));
    ASSERT_NE(deepX, directX);
    ASSERT_NE(deepT, shallowT);

    struct Case {
        const char* name;
        bool recursive;
        Widget* expected;
    };
    // A direct child wins over a deeper one, so "x" is found beside p and not inside it. For "t"
    // no direct child matches, and all of p's subtree is searched before q, so the deeper one
    // wins. The widget being searched does not match itself, and case counts.
    const Case cases[] = {
        {"x", false, directX}, {"x", true, directX},  {"t", false, nullptr}, {"t", true, deepT},
        {"p1", true, p1},      {"root", true, nullptr}, {"X", true, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(root.findChild(c.name, c.recursive), c.expected) << c.name << " recursive " << c.recursive;
}

TEST(WidgetTree, PathAndPropertiesWalkUpThroughParents) {
    Widget r("r");
    Widget* a = ownedChild(r, new Widget("a"));
    Widget* b = ownedChild(*a, new Widget("b"));
    // Each widget adds its name and a dot, so the path ends in a dot as well.
    EXPECT_EQ(b->getPath(), "r.a.b.");
    EXPECT_EQ(r.getPath(), "r.");

    r.setProperty("colour", "from root");
    r.setProperty("shared", "root");
    a->setProperty("shared", "a");
    // The nearest value wins: b has none of its own, and its parent a hides the one on the root.
    EXPECT_EQ(b->findProperty("shared"), "a");
    EXPECT_EQ(b->findProperty("colour"), "from root");
    EXPECT_EQ(b->findProperty("missing"), "");
    EXPECT_EQ(r.findProperty("shared"), "root");
}

// --- colour -----------------------------------------------------------------------------------

TEST(WidgetTree, SetAlphaClampsAndTruncatesIntoTheAlphaByte) {
    struct Case {
        float alpha;
        uint32_t byte;
    };
    // The value is clamped to 0..1, multiplied by 255 and cut off, not rounded: 0.5 gives 127.5
    // and so 127, and 0.999 gives 254.745 and so 254.
    for (const Case c : {Case{0.5f, 127}, Case{2.0f, 255}, Case{-1.0f, 0}, Case{1.0f, 255}, Case{0.0f, 0},
                         Case{0.999f, 254}}) {
        Widget w;
        w.setColor(0x80123456u);
        w.setAlpha(c.alpha);
        // Only the top byte may change: for 0.5 the colour goes from 0x80123456 to 0x7F123456.
        EXPECT_EQ(w.getColor(), (c.byte << 24) | 0x123456u) << c.alpha;
        // The alpha is read back from the stored byte, so 0.5 returns as 127 / 255, about 0.498.
        EXPECT_FLOAT_EQ(w.getAlpha(), static_cast<float>(c.byte) / 255.0f) << c.alpha;
    }
}

}  // namespace
