/*
 * Checks with logging probes how an EffectorGroup runs its children side by side: each child gets
 * the full step, and those that finish leave the list. Ownership decides whether leaving also
 * means deletion, and a tag has to disappear together with its child. The tests read entries() for
 * who remains and the log for what was called or deleted. The last two change the group from a
 * delegate while its update is still running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectorProbe.h"
#include "ui/effects/EffectorGroup.h"

namespace {

class EffectorGroupTest : public ProbeFixture {
  protected:
    // Declared in the derived class, so it is destroyed before the base's log_. Children still
    // owned at the end of a test write "deleted" into that log from their destructors.
    EffectorGroup group_;
};

TEST_F(EffectorGroupTest, EveryChildGetsTheWholeStepAndFinishedOnesLeave) {
    // Lives on the stack and is added without ownership, so the group may drop its entry but must
    // not delete it.
    ProbeEffector unowned("C", 100, &log_);
    group_.add(probe("A", 100), true);
    group_.add(probe("B", 300), true);
    group_.add(&unowned, false);
    group_.add(nullptr, true);
    // Four calls to add give three entries: the null is ignored.
    ASSERT_EQ(group_.entries().size(), 3u);

    step(group_, 150);
    EXPECT_EQ(record("A").elapsedAtApply, std::vector<double>{150});
    EXPECT_EQ(record("B").elapsedAtApply, std::vector<double>{150});
    EXPECT_EQ(record("C").elapsedAtApply, std::vector<double>{150});
    EXPECT_TRUE(log_.saw("A deleted"));
    EXPECT_FALSE(log_.saw("C deleted"));
    // 150 ms ends A and C, which last 100, and leaves B at 150 of 300. The next step brings B to
    // exactly 300, which already counts as finished.
    ASSERT_EQ(group_.entries().size(), 1u);
    EXPECT_EQ(group_.entries().front().effector->getName(), "B");
    EXPECT_FALSE(group_.isFinished());

    step(group_, 150);
    EXPECT_TRUE(log_.saw("B deleted"));
    EXPECT_TRUE(group_.entries().empty());
    EXPECT_TRUE(group_.isFinished());
}

TEST_F(EffectorGroupTest, ChildrenSharingATagAreFoundAndRemovedTogether) {
    ProbeEffector* a = probe("A", 100);
    group_.addTagged(a, "fx", true);
    group_.addTagged(probe("B", 100), "fx", true);
    group_.addTagged(probe("C", 100), "other", true);
    group_.addTagged(probe("D", 100), "", true);
    // Two children carry "fx", and the lookup gives the one added first. An empty tag means
    // untagged, so D is an entry but cannot be found by tag.
    EXPECT_EQ(group_.findTagged("fx"), a);
    EXPECT_EQ(group_.findTagged(""), nullptr);
    EXPECT_EQ(group_.findTagged("nosuch"), nullptr);

    group_.removeTagged("nosuch");
    EXPECT_EQ(group_.entries().size(), 4u);

    group_.removeTagged("fx");
    EXPECT_TRUE(log_.saw("A deleted"));
    EXPECT_TRUE(log_.saw("B deleted"));
    EXPECT_EQ(group_.findTagged("fx"), nullptr);
    ASSERT_EQ(group_.entries().size(), 2u);
    EXPECT_EQ(group_.entries().front().effector->getName(), "C");
    EXPECT_NE(group_.findTagged("other"), nullptr);
}

TEST_F(EffectorGroupTest, AChildEndingInItsFirstUpdateLeavesAndForgetsItsTag) {
    ProbeEffector kept("K", 100, &log_);
    group_.addTagged(probe("A", 0), "flash", true);
    group_.addTagged(&kept, "flash", false);
    step(group_, 16);
    EXPECT_TRUE(log_.saw("A deleted"));
    // The tag now leads to the child that remains.
    EXPECT_EQ(group_.findTagged("flash"), &kept);
    group_.removeTagged("flash");
    EXPECT_TRUE(group_.entries().empty());
    // Removing an unowned child by tag only takes out its entry. This has to be checked before the
    // test ends, when kept's own destructor notes "K deleted".
    EXPECT_FALSE(log_.saw("K deleted"));
    EXPECT_EQ(group_.findTagged("flash"), nullptr);
}

TEST_F(EffectorGroupTest, EraseForgetsTheFirstTagOfItsChild) {
    ProbeEffector* b = probe("B", 100);
    group_.addTagged(probe("A", 100), "x", true);
    group_.addTagged(b, "x", true);
    // Erasing end() is allowed and changes nothing.
    group_.erase(group_.entries().end());
    EXPECT_EQ(group_.entries().size(), 2u);

    group_.erase(group_.entries().begin());
    EXPECT_TRUE(log_.saw("A deleted"));
    // Both children were tagged "x". Erasing A drops A's link alone, so the tag leads to B and not
    // to the freed A.
    EXPECT_EQ(group_.findTagged("x"), b);

    group_.removeAll();
    EXPECT_TRUE(log_.saw("B deleted"));
    EXPECT_EQ(group_.findTagged("x"), nullptr);
    EXPECT_TRUE(group_.isFinished());
}

TEST_F(EffectorGroupTest, DrawsEveryChildInOrder) {
    group_.draw();
    EXPECT_TRUE(log_.events.empty());
    group_.add(probe("A", 100), true);
    group_.add(probe("B", 100), true);
    group_.draw();
    EXPECT_EQ(log_.events, (std::vector<std::string>{"A draw", "B draw"}));
}

TEST_F(EffectorGroupTest, DestructionDeletesOnlyTheOwnedChildren) {
    // Outlives the inner block, so the log can be read after the group is gone but before this
    // probe's own destructor adds "U deleted".
    ProbeEffector unowned("U", 100, &log_);
    {
        EffectorGroup group;
        group.add(probe("A", 100), true);
        group.add(&unowned, false);
    }
    EXPECT_TRUE(log_.saw("A deleted"));
    EXPECT_FALSE(log_.saw("U deleted"));
}

// A child's delegate may end the group's owner, or stop other effects, in the middle of the update.
TEST_F(EffectorGroupTest, AGroupDestroyedByAChildsDelegateStopsAtOnce) {
    auto* group = new EffectorGroup;
    RecordingDelegate deleteGroup(&log_, [&] { delete group; });
    ProbeEffector* a = probe("A", 0);
    a->setDelegate(&deleteGroup);
    group->add(a, true);
    group->add(probe("B", 100), true);
    double dt = 16;
    group->update(dt);
    EXPECT_EQ(log_.events, (std::vector<std::string>{"A apply", "A finished", "delegate A", "A deleted", "B deleted"}));
}

TEST_F(EffectorGroupTest, ChildrenRemovedByADelegateAreNotCalledAgain) {
    ProbeEffector* a = probe("A", 0);
    RecordingDelegate stopOthers(&log_, [&] { group_.removeTagged("later"); });
    a->setDelegate(&stopOthers);
    // This child puts A in second place, so B is removed in the middle of the pass, right after
    // the running child. The pass must skip B, still reach C, and take out A itself.
    group_.add(probe("before", 100), true);
    group_.addTagged(a, "self", true);
    group_.addTagged(probe("B", 100), "later", true);
    group_.add(probe("C", 100), true);
    step(group_, 16);
    EXPECT_TRUE(log_.saw("B deleted"));
    EXPECT_FALSE(log_.saw("B apply"));
    EXPECT_TRUE(log_.saw("A deleted"));
    EXPECT_TRUE(log_.saw("C apply"));
    ASSERT_EQ(group_.entries().size(), 2u);
    EXPECT_EQ(group_.entries().front().effector->getName(), "before");
    EXPECT_EQ(group_.entries().back().effector->getName(), "C");
    EXPECT_EQ(group_.findTagged("self"), nullptr);

    RecordingDelegate stopAll(&log_, [&] { group_.removeAll(); });
    ProbeEffector* d = probe("D", 0);
    d->setDelegate(&stopAll);
    group_.add(d, true);
    // "before" and "C" stand at 16 ms, so this step takes them to 116 of 100 and ends them too. D
    // lasts 0 ms, and its delegate clears the group while D's own update is still running.
    step(group_, 100);
    EXPECT_TRUE(log_.saw("D deleted"));
    EXPECT_TRUE(group_.entries().empty());
}

}  // namespace
