#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "app/SetupQueue.h"

namespace {

// An owner whose steps log themselves and move a fake clock.
class Owner : public SetupQueue<Owner> {
  public:
    Owner() {
        setClock([this] { return clock; });
    }
    void a() { run("a", 6); }
    void b() { run("b", 6); }
    void c() { run("c", 6); }
    void pushing() {
        run("pushing", 1);
        push(&Owner::c);
    }

    // Runs again until it has run `rounds` times; `agreed` says what runAgain answered last.
    void repeating() {
        run("repeating", 1);
        if (++rounds < 3) agreed = runAgain();
    }

    std::vector<std::string> log;
    uint32_t clock = 1000;
    int rounds = 0;
    bool agreed = false;

  private:
    void run(const char* name, uint32_t ms) {
        log.push_back(name);
        clock += ms;
    }
};

TEST(SetupQueue, BudgetIsTestedBeforeEachStep) {
    Owner owner;
    owner.push(&Owner::a);
    owner.push(&Owner::b);
    owner.push(&Owner::c);
    // 6 ms each against a 10 ms budget: the step that crosses it finishes, the next waits.
    EXPECT_TRUE(owner.step(10));
    EXPECT_EQ(owner.log, (std::vector<std::string>{"a", "b"}));
    // A budget smaller than one step still runs one.
    EXPECT_FALSE(owner.step(1));
    EXPECT_EQ(owner.log.back(), "c");
    EXPECT_TRUE(owner.isEmpty());
    EXPECT_FALSE(owner.step(10));  // nothing to run
}

TEST(SetupQueue, StepsPushedByAStepRunBehindTheWaitingOnes) {
    Owner owner;
    owner.push(&Owner::pushing);
    owner.push(&Owner::a);
    EXPECT_FALSE(owner.step(0));  // no limit: also the step pushed while running
    EXPECT_EQ(owner.log, (std::vector<std::string>{"pushing", "a", "c"}));
}

TEST(SetupQueue, AFinishedQueueRunsAPushAtOnce) {
    Owner owner;
    owner.setFinished(true);
    owner.push(&Owner::a);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(owner.isEmpty());
    owner.setFinished(false);
    owner.push(&Owner::b);
    EXPECT_EQ(owner.log.size(), 1u);
    EXPECT_FALSE(owner.isEmpty());
}

// A step that is not done keeps its place and ends the call, whatever the budget; a finished
// queue's step, run at once, cannot be put off.
TEST(SetupQueue, AStepThatRunsAgainKeepsItsPlaceAndEndsTheCall) {
    Owner owner;
    owner.push(&Owner::repeating);
    owner.push(&Owner::a);
    EXPECT_TRUE(owner.step(0));
    EXPECT_TRUE(owner.agreed);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"repeating"}));
    EXPECT_EQ(owner.pendingSteps(), (std::vector<Owner::Step>{&Owner::repeating, &Owner::a}));
    EXPECT_TRUE(owner.step(100));
    EXPECT_FALSE(owner.step(100));
    EXPECT_EQ(owner.log, (std::vector<std::string>{"repeating", "repeating", "repeating", "a"}));

    Owner now;
    now.setFinished(true);
    now.push(&Owner::repeating);
    EXPECT_FALSE(now.agreed);
    EXPECT_TRUE(now.isEmpty());
}

TEST(SetupQueue, ConcurrencyPushesFromAnotherThreadAllArrive) {
    Owner owner;
    std::thread worker([&owner] {
        for (int i = 0; i < 200; ++i) owner.push(&Owner::a);
    });
    int runs = 0;
    while (runs < 200) {
        owner.step(0);
        runs = static_cast<int>(owner.log.size());
        if (runs < 200) std::this_thread::yield();
    }
    worker.join();
    owner.step(0);
    EXPECT_EQ(owner.log.size(), 200u);
}

// A step that runs again because another thread's work is not in yet (the start's pictures): a
// push that a finished queue runs at once on the other thread meanwhile cannot be put off, and does
// not take the running step's right to run again.
class Waiting : public SetupQueue<Waiting> {
  public:
    void waiting() {
        inside.set_value();
        ASSERT_EQ(pushed.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        agreed = runAgain();
    }
    void probe() { probeAgreed = runAgain(); }

    std::promise<void> inside;
    std::shared_future<void> pushed;
    bool agreed = false;
    bool probeAgreed = true;
};

TEST(SetupQueue, ConcurrencyAPushRunAtOnceElsewhereLeavesTheRunningStepItsRunAgain) {
    Waiting owner;
    std::promise<void> pushed;
    owner.pushed = pushed.get_future().share();
    owner.push(&Waiting::waiting);
    std::thread worker([&owner, &pushed] {
        ASSERT_EQ(owner.inside.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
        owner.setFinished(true);
        owner.push(&Waiting::probe);
        pushed.set_value();
    });
    EXPECT_TRUE(owner.step(0));
    worker.join();
    EXPECT_FALSE(owner.probeAgreed);
    EXPECT_TRUE(owner.agreed);
    EXPECT_EQ(owner.pendingSteps(), (std::vector<Waiting::Step>{&Waiting::waiting}));
}

}  // namespace
