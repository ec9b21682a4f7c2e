// Thread tests of the bus, the command registry, the scheduler and the reload registry. Run under
// ThreadSanitizer (tsan preset) as well as under AddressSanitizer.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "foundation/IReload.h"
#include "foundation/SchedulerTime.h"

namespace {

using namespace std::chrono_literals;

EventDispatcher& bus() {
    return *EventDispatcher::instance();
}

struct Counter : EventListener {
    explicit Counter(std::atomic<int>& hits) : hits(hits) {}
    bool onEvent(Event*) override {
        // Atomic, because posts on several threads may reach the same counter at once.
        hits.fetch_add(1);
        return false;
    }
    // Refers to a counter of the test, which can therefore still be read after the listener has
    // been deleted.
    std::atomic<int>& hits;
};

// A counter that may be destroyed while other threads post: it leaves the bus in its own
// destructor, before its parts are gone.
struct LeavingCounter : Counter {
    using Counter::Counter;
    // Counter's onEvent is still in force at this point. In the destructor of EventListener it no
    // longer is, and a call from another thread would meet a half-destroyed object.
    ~LeavingCounter() override { bus().removeListenerFromAll(this); }
};

// Calls `body` (owned by the caller) from onEvent; it touches nothing of the listener itself.
struct Hook : EventListener {
    explicit Hook(const std::function<void()>& body) : body(&body) {}
    bool onEvent(Event*) override {
        (*body)();
        return false;
    }
    // Not owned: the std::function must outlive the Hook. A lambda passed straight to the
    // constructor would become a temporary, and this pointer would dangle.
    const std::function<void()>* body;
};

// How the second thread takes the victim away while the dispatch is paused before it.
enum class Removal { Destroy, RemoveByName, RemoveFromAll };

// The three listeners are called in the order they were added. The first blocks inside the
// dispatch until the remover has taken the second away; the dispatch then goes on and must skip
// the second yet still reach the third.
TEST(EventBusConcurrency, ListenerTakenAwayOnAnotherThreadIsNotCalledByARunningDispatch) {
    for (Removal removal : {Removal::Destroy, Removal::RemoveByName, Removal::RemoveFromAll}) {
        std::atomic<int> victimHits{0}, lastHits{0};
        // A latch cannot be reset, so each way of removal gets new ones.
        std::latch entered(1), removed(1);
        const std::function<void()> paused = [&] {
            entered.count_down();
            removed.wait();
        };
        Hook pause(paused);
        auto* victim = new Counter(victimHits);
        Counter last(lastHits);
        bus().addListener("conc_take_away", &pause);
        bus().addListener("conc_take_away", victim);
        bus().addListener("conc_take_away", &last);

        std::thread remover([&] {
            // Waits until the dispatch is under way, so that the victim is taken from a running
            // one and not before it starts. The removal must return although that dispatch is
            // unfinished: the paused listener waits for it, and waiting for each other would hang
            // the test.
            entered.wait();
            if (removal == Removal::RemoveByName) {
                bus().removeListener("conc_take_away", victim);
            } else if (removal == Removal::RemoveFromAll) {
                bus().removeListenerFromAll(victim);
            } else {
                delete victim;
                // Makes the final delete a no-op in this case; after the join the main thread sees
                // the new value.
                victim = nullptr;
            }
            removed.count_down();
        });
        bus().sendEvent("conc_take_away", nullptr, nullptr);
        remover.join();
        EXPECT_EQ(victimHits.load(), 0) << static_cast<int>(removal);
        EXPECT_EQ(lastHits.load(), 1) << static_cast<int>(removal);
        delete victim;
    }
}

// An owner may free what its listener uses as soon as the removal returns.
TEST(EventBusConcurrency, RemovalWaitsForACallInProgressOnAnotherThread) {
    for (Removal removal : {Removal::Destroy, Removal::RemoveByName, Removal::RemoveFromAll}) {
        std::latch entered(1);
        std::atomic<bool> removing{false}, removalReturned{false}, returnedEarly{false};
        // The call announces itself, spins until the removal is about to start, lingers, and then
        // notes whether the removal has already returned. If the removal waits as it must, that
        // flag can only be set after this body has ended.
        const std::function<void()> body = [&] {
            entered.count_down();
            while (!removing.load()) {
                std::this_thread::yield();
            }
            // Gives a removal that does not wait the time to return and be noticed. The length
            // does not affect a correct removal, which passes with any delay.
            std::this_thread::sleep_for(30ms);
            returnedEarly = removalReturned.load();
        };
        auto* listener = new Hook(body);
        bus().addListener("conc_in_progress", listener);
        std::thread poster([] { bus().sendEvent("conc_in_progress", nullptr, nullptr); });
        entered.wait();
        // Must come before the removal: the body spins until it is set, and a removal that waits
        // for the body would never return.
        removing = true;
        if (removal == Removal::RemoveByName) {
            bus().removeListener("conc_in_progress", listener);
        } else if (removal == Removal::RemoveFromAll) {
            bus().removeListenerFromAll(listener);
        } else {
            // Hook does not leave the bus in a destructor of its own. That works here because
            // onEvent has already fetched body when entered opens and reads nothing of the object
            // afterwards.
            delete listener;
            listener = nullptr;
        }
        removalReturned = true;
        poster.join();
        EXPECT_FALSE(returnedEarly.load()) << static_cast<int>(removal);
        delete listener;
    }
}

// Several threads subscribe, post, unsubscribe and destroy listeners on shared names while every
// thread's own listener must get exactly the posts of its own name.
TEST(EventBusConcurrency, ThreadsSubscribePostAndLeaveAtOnce) {
    constexpr int threads = 4;
    constexpr int rounds = 400;
    std::atomic<int> sharedHits{0};
    // Made at its full size at once, since atomics can be neither copied nor moved when a vector
    // grows.
    std::vector<std::atomic<int>> ownHits(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop goes on changing it; the rest may be captured by
        // reference, as the workers are joined before it goes out of scope.
        workers.emplace_back([&, t] {
            const std::string own = "conc_own_" + std::to_string(t);
            // Only this thread posts the name own, and this listener stays for the whole loop, so
            // its count must be exactly rounds.
            LeavingCounter mine(ownHits[t]);
            bus().addListener(own, &mine);
            // Subscribes a passer-by from its handler and posts a nested event.
            std::atomic<int> passed{0};
            const std::function<void()> busyBody = [&] {
                // Joins the bus during a dispatch of the very name it subscribes to, and leaves
                // again when the handler returns.
                LeavingCounter passerBy(passed);
                bus().addListener("conc_shared", &passerBy);
                bus().sendEvent("conc_nested", nullptr, nullptr);
            };
            Hook busy(busyBody);
            for (int i = 0; i < rounds; ++i) {
                auto* temp = new LeavingCounter(sharedHits);
                bus().addListener("conc_shared", temp);
                bus().addListener("conc_nested", temp);
                if (i % 3 == 0) {
                    bus().addListener("conc_shared", &busy);
                }
                bus().sendEvent("conc_shared", nullptr, nullptr);
                bus().sendEvent(own, nullptr, nullptr);
                // In even rounds the listener is removed from one name only and is still
                // subscribed to "conc_nested", so its destructor has the rest to do; in odd rounds
                // it has both names to leave.
                if (i % 2 == 0) {
                    bus().removeListener("conc_shared", temp);
                }
                if (i % 3 == 0) {
                    bus().removeListenerFromAll(&busy);
                }
                delete temp;
            }
            // A Hook does not take itself off the bus in its own destructor, so busy must be gone
            // from it before busyBody and passed go out of scope.
            bus().removeListenerFromAll(&busy);
        });
    }
    for (std::thread& w : workers) {
        w.join();
    }
    for (int t = 0; t < threads; ++t) {
        EXPECT_EQ(ownHits[t].load(), rounds) << t;
    }
    // Each round's own temporary listener was subscribed during its own post.
    EXPECT_GE(sharedHits.load(), threads * rounds);
}

// Runs `body` (owned by the caller) for every command.
struct BlockingHandler : CommandHandler {
    explicit BlockingHandler(const std::function<void()>& body) : body(&body) {}
    bool handleCommand(const std::string&, const std::vector<std::string>&) override {
        (*body)();
        return true;
    }
    // Not owned, as in Hook: the std::function must outlive the handler.
    const std::function<void()>* body;
};

// Runs once with removeHandler and once with plain deletion; both must hold the main thread until
// the command running on the sender thread has finished.
TEST(CommandConcurrency, RemovalWaitsForACommandInProgressAndStopsLaterOnes) {
    for (bool destroy : {false, true}) {
        std::latch entered(1);
        std::atomic<bool> removing{false}, removalReturned{false}, returnedEarly{false};
        const std::function<void()> body = [&] {
            entered.count_down();
            while (!removing.load()) {
                std::this_thread::yield();
            }
            std::this_thread::sleep_for(30ms);
            returnedEarly = removalReturned.load();
        };
        auto* handler = new BlockingHandler(body);
        CommandDispatcher::instance()->handlerSlot("conc_handler") = handler;
        std::atomic<bool> sent{false};
        std::thread sender(
            [&] { sent = CommandDispatcher::instance()->send(Command("go", {}, "conc_handler")); });
        entered.wait();
        // Set before the removal, since the command does not end until it sees this.
        removing = true;
        if (destroy) {
            delete handler;
            handler = nullptr;
        } else {
            CommandDispatcher::instance()->removeHandler("conc_handler", handler);
        }
        removalReturned = true;
        sender.join();
        // The command was already running when its handler was taken away, so it still completes
        // and its answer reaches the sender.
        EXPECT_TRUE(sent.load());
        EXPECT_FALSE(returnedEarly.load()) << destroy;
        EXPECT_FALSE(CommandDispatcher::instance()->send(Command("go", {}, "conc_handler")));
        delete handler;
    }
}

TEST(CommandConcurrency, ThreadsRegisterSendAndRemoveAtOnce) {
    constexpr int threads = 4;
    constexpr int rounds = 500;
    std::atomic<int> handled{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            const std::string own = "conc_cmd_" + std::to_string(t);
            const std::function<void()> count = [&] { handled.fetch_add(1); };
            for (int i = 0; i < rounds; ++i) {
                auto* h = new BlockingHandler(count);
                CommandDispatcher::instance()->handlerSlot(own) = h;
                // All threads overwrite this one slot, so the next send may reach another thread's
                // handler or none, and its answer is not checked. The slot named own belongs to
                // this thread alone, so that send must succeed.
                CommandDispatcher::instance()->handlerSlot("conc_cmd_shared") = h;
                CommandDispatcher::instance()->send(Command("x", {}, "conc_cmd_shared"));
                EXPECT_TRUE(CommandDispatcher::instance()->send(Command("x", {}, own)));
                // Other threads may still send to it: it leaves before it is destroyed.
                CommandDispatcher::instance()->removeHandler("conc_cmd_shared", h);
                CommandDispatcher::instance()->removeHandler(own, h);
                delete h;
            }
        });
    }
    for (std::thread& w : workers) {
        w.join();
    }
    // The sends to the private names alone give 4 * 500 = 2000; those to the shared name come on
    // top.
    EXPECT_GE(handled.load(), threads * rounds);
}

struct TimerProbe : TimerListener {
    explicit TimerProbe(std::function<void()> body) : body(std::move(body)) {}
    void onTimer(double*) override { body(); }
    // Owned by the probe, unlike in Hook, so a probe must not be destroyed while its body runs.
    std::function<void()> body;
};

TEST(SchedulerConcurrency, UnscheduleWaitsForATimerInProgress) {
    SchedulerTime scheduler;
    std::latch entered(1);
    std::atomic<bool> removing{false}, removalReturned{false}, returnedEarly{false};
    auto probe = std::make_unique<TimerProbe>([&] {
        entered.count_down();
        while (!removing.load()) {
            std::this_thread::yield();
        }
        std::this_thread::sleep_for(30ms);
        returnedEarly = removalReturned.load();
    });
    scheduler.schedule(probe.get(), 0.0f, -1);
    std::thread mainLoop([&] {
        double dt = 16.0;
        scheduler.update(&dt);
    });
    entered.wait();
    removing = true;
    // Must block until the body on the main loop thread has ended. The probe is destroyed right
    // below, and with it the std::function that would otherwise still be running.
    scheduler.unschedule(probe.get());
    removalReturned = true;
    probe.reset();
    mainLoop.join();
    EXPECT_FALSE(returnedEarly.load());
    EXPECT_FALSE(scheduler.find(probe.get()));
}

// Worker threads schedule and unschedule while the main loop advances the scheduler.
TEST(SchedulerConcurrency, WorkersScheduleWhileTheMainLoopUpdates) {
    SchedulerTime scheduler;
    std::atomic<bool> done{false};
    std::atomic<int> fired{0};
    std::thread mainLoop([&] {
        double dt = 16.0;
        while (!done.load()) {
            // Runs without a pause, so that updates overlap with the workers' calls as often as
            // possible.
            scheduler.update(&dt);
        }
    });
    std::vector<std::thread> workers;
    for (int t = 0; t < 3; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                auto probe = std::make_unique<TimerProbe>([&] { fired.fetch_add(1); });
                scheduler.schedule(probe.get(), 0.0f, -1);
                // Holds whether or not the timer has fired yet: scheduled with -1 it stays until
                // it is unscheduled.
                EXPECT_TRUE(scheduler.find(probe.get()));
                std::this_thread::yield();
                scheduler.unschedule(probe.get());
            }
        });
    }
    // A timer scheduled from a worker fires on the main loop.
    std::atomic<bool> seen{false};
    TimerProbe once([&] { seen = true; });
    // With 0 as the last argument the timer is gone after firing: the find at the end returns
    // false without any unschedule.
    scheduler.schedule(&once, 0.0f, 0);
    while (!seen.load()) {
        std::this_thread::yield();
    }
    for (std::thread& w : workers) {
        w.join();
    }
    // Set only after the timer has been seen and the workers have been joined; with the loop
    // stopped earlier, the wait for seen could go on forever.
    done = true;
    mainLoop.join();
    // Checked after the join, because seen turns true while update is still in the middle of that
    // timer.
    EXPECT_FALSE(scheduler.find(&once));
}

struct Reloadable : IReload {
    // Registers last, when body is already in place: a reload on another thread may call this
    // object as soon as it is registered.
    explicit Reloadable(std::function<void()> body) : body(std::move(body)) { registerInstance(this); }
    // Destroyed on another thread than the reloading one: leaves before its parts are gone.
    ~Reloadable() override { unregisterInstance(this); }
    void reload() override { body(); }
    std::function<void()> body;
};

TEST(ReloadConcurrency, UnregisterWaitsForAReloadInProgress) {
    std::latch entered(1);
    std::atomic<bool> removing{false}, removalReturned{false}, returnedEarly{false};
    auto* object = new Reloadable([&] {
        entered.count_down();
        while (!removing.load()) {
            std::this_thread::yield();
        }
        std::this_thread::sleep_for(30ms);
        returnedEarly = removalReturned.load();
    });
    std::thread mainLoop([] { IReload::reloadAll(); });
    entered.wait();
    removing = true;
    // The destructor's unregisterInstance must wait for the running reload, as body is a member
    // and is destroyed right after it.
    delete object;
    removalReturned = true;
    mainLoop.join();
    EXPECT_FALSE(returnedEarly.load());
}

// Managers made and destroyed on the game-start thread while the main thread reloads.
TEST(ReloadConcurrency, WorkersRegisterWhileTheMainThreadReloads) {
    std::atomic<bool> done{false};
    std::atomic<int> reloads{0};
    // Registered before the loop starts and kept to the end, so each reloadAll adds exactly one to
    // the count.
    Reloadable resident([&] { reloads.fetch_add(1); });
    std::thread mainLoop([&] {
        while (!done.load()) {
            IReload::reloadAll();
        }
    });
    std::vector<std::thread> workers;
    for (int t = 0; t < 3; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                auto object = std::make_unique<Reloadable>([] {});
                // The constructor has already registered the object, so this is a second
                // registration of it. The single unregisterInstance in the destructor must undo
                // both, or a later reload would call a destroyed object.
                IReload::registerInstance(object.get());
                std::this_thread::yield();
            }
        });
    }
    for (std::thread& w : workers) {
        w.join();
    }
    done = true;
    mainLoop.join();
    // Read once the loop has stopped, when nothing else can change the count; one more reloadAll
    // must then raise it by exactly one.
    const int before = reloads.load();
    IReload::reloadAll();
    EXPECT_EQ(reloads.load(), before + 1);
}

}  // namespace
