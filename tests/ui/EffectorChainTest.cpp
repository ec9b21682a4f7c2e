/*
 * Drives an EffectorChain with probes that log their calls, and reads the outcome from the
 * fixture's log because the chain deletes its children. The child at the front runs until it
 * finishes, is deleted, and hands over to the next one inside the same update. The last two tests
 * re-enter the chain from a child's delegate, once deleting it and once emptying it, and compare
 * the full event order to show that no freed child is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectorProbe.h"
#include "ui/effects/EffectorChain.h"

namespace {

class EffectorChainTest : public ProbeFixture {
};

TEST_F(EffectorChainTest, TheNextChildStartsInTheSameFrameWithAZeroStep) {
    EffectorChain chain;
    chain.add(probe("A", 300));
    chain.add(probe("B", 200));

    step(chain, 250);
    EXPECT_EQ(record("A").elapsedAtApply, std::vector<double>{250});
    EXPECT_FALSE(log_.saw("B apply"));
    EXPECT_FALSE(chain.isFinished());

    step(chain, 250);
    EXPECT_TRUE(log_.saw("A deleted"));
    // B starts with nothing of the frame's remaining 200 ms.
    EXPECT_EQ(record("B").elapsedAtApply, std::vector<double>{0});
    EXPECT_EQ(record("B").applied, std::vector<float>{0.0f});
    EXPECT_FALSE(chain.isFinished());

    // B's time only starts counting here: 0 + 250 passes its 200 ms. Had the excess been carried
    // over, B would have ended one step earlier.
    step(chain, 250);
    EXPECT_TRUE(log_.saw("B deleted"));
    EXPECT_TRUE(chain.isFinished());
    EXPECT_EQ(log_.events, (std::vector<std::string>{"A apply", "A apply", "A finished", "A deleted", "B apply",
                                                     "B apply", "B finished", "B deleted"}));
}

TEST_F(EffectorChainTest, InstantChildrenAndNullsPassWithinOneUpdate) {
    EffectorChain chain;
    chain.add(nullptr);
    chain.add(probe("A", 0));
    chain.add(probe("B", 0));
    chain.add(probe("C", 100));
    step(chain, 40);
    EXPECT_TRUE(log_.saw("A deleted"));
    EXPECT_TRUE(log_.saw("B deleted"));
    // A records 0 although the step is 40 ms. A probe ends when its elapsed time reaches its
    // duration, so 0 of 0 ends A and B at once, while C at 0 of 100 stays and keeps the chain
    // unfinished.
    EXPECT_EQ(record("A").elapsedAtApply, std::vector<double>{0});
    EXPECT_EQ(record("C").elapsedAtApply, std::vector<double>{0});
    EXPECT_FALSE(chain.isFinished());
}

TEST_F(EffectorChainTest, DrawsOnlyTheFrontChild) {
    EffectorChain chain;
    chain.draw();
    step(chain, 10);
    EXPECT_TRUE(chain.isFinished());

    chain.add(probe("A", 100));
    chain.add(probe("B", 100));
    chain.draw();
    EXPECT_EQ(log_.events, std::vector<std::string>{"A draw"});
}

TEST_F(EffectorChainTest, RemoveAllAndTheDestructorDeleteTheChildren) {
    {
        EffectorChain chain;
        chain.add(probe("A", 100));
        chain.add(probe("B", 100));
        chain.removeAll();
        EXPECT_TRUE(log_.saw("A deleted"));
        EXPECT_TRUE(log_.saw("B deleted"));
        EXPECT_TRUE(chain.isFinished());
        chain.add(probe("C", 100));
        // Being finished is not final: a child added to an emptied chain makes it unfinished
        // again. C is still inside when the block closes, so its deletion is left to the
        // destructor.
        EXPECT_FALSE(chain.isFinished());
    }
    EXPECT_TRUE(log_.saw("C deleted"));
}

// A child's delegate may end the chain's owner in the middle of the chain's update.
TEST_F(EffectorChainTest, AChainDestroyedByAChildsDelegateStopsAtOnce) {
    // On the heap because the delegate deletes it while its update is still on the call stack. B
    // is freed along with it, hence no "B apply" in the expected events.
    auto* chain = new EffectorChain;
    RecordingDelegate deleteChain(&log_, [&] { delete chain; });
    ProbeEffector* a = probe("A", 0);
    a->setDelegate(&deleteChain);
    chain->add(a);
    chain->add(probe("B", 0));
    double dt = 16;
    chain->update(dt);
    EXPECT_EQ(log_.events, (std::vector<std::string>{"A apply", "A finished", "delegate A", "A deleted", "B deleted"}));
}

TEST_F(EffectorChainTest, AChainEmptiedByAChildsDelegateCallsNoFreedChild) {
    EffectorChain chain;
    RecordingDelegate emptyChain(&log_, [&] { chain.removeAll(); });
    ProbeEffector* a = probe("A", 0);
    a->setDelegate(&emptyChain);
    chain.add(a);
    chain.add(probe("B", 0));
    step(chain, 16);
    EXPECT_EQ(log_.events, (std::vector<std::string>{"A apply", "A finished", "delegate A", "A deleted", "B deleted"}));
    EXPECT_TRUE(chain.isFinished());
    chain.add(probe("C", 0));
    step(chain, 16);
    EXPECT_TRUE(log_.saw("C deleted"));
}

}  // namespace
