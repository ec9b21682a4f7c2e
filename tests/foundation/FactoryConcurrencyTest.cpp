/*
 * Runs the singleton and the object factory from eight threads at once and counts wrong outcomes
 * in atomics, which the main thread checks after joining. runTogether holds its threads at a latch
 * until the last one has arrived, so that their first calls overlap. The factory object is shared
 * by the tests and registered names stay in it, so each test uses names of its own.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "foundation/ObjectFactory.h"
#include "foundation/Singleton.h"

namespace {

constexpr int kThreads = 8;

std::atomic<int> slowConstructions{0};

// Slow to make, so that every thread asks for it while the first one is still constructing it.
class SlowManager : public Singleton<SlowManager> {
  public:
    int ready = 0;

  private:
    // The constructor is private, so the base template needs friendship to make the object.
    friend class Singleton<SlowManager>;
    SlowManager() {
        // Counted before the sleep, so a second thread that enters the constructor during the 50
        // ms raises the total to 2.
        slowConstructions.fetch_add(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Set last: a thread handed the object before the constructor is through would still read
        // 0.
        ready = 1;
    }
};

class ConcWidget : public im::FactoryObject {
  public:
    int mark = 1;
};
class ConcButton : public ConcWidget {};
class ConcLayout : public im::FactoryObject {};

// Runs body(i) on kThreads threads that all start together.
template <class Body>
void runTogether(Body body) {
    // The count must equal the number of threads started, or those waiting would never be
    // released.
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // i is captured by value because the loop goes on changing it; the references stay valid
        // because the joins below come before this function returns.
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            body(i);
        });
    }
    for (std::thread& t : threads) t.join();
}

}  // namespace

TEST(SingletonConcurrency, FirstUseFromManyThreadsMakesOneObject) {
    SlowManager* seen[kThreads] = {};
    int readySeen[kThreads] = {};
    runTogether([&](int i) {
        // Each thread writes just its own slot, so the arrays need no lock, and the join makes the
        // writes visible to the checks.
        seen[i] = SlowManager::instance();
        readySeen[i] = seen[i]->ready;
    });
    EXPECT_EQ(slowConstructions.load(), 1);
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(seen[i], seen[0]);
        EXPECT_EQ(readySeen[i], 1) << "thread " << i << " got a half-made object";
    }
}

TEST(ObjectFactoryConcurrency, CreateFromManyThreads) {
    ObjectFactory& factory = *ObjectFactory::instance();
    factory.registerClass<ConcButton>("conc_button");
    factory.registerClass<ConcLayout>("conc_layout");

    std::atomic<int> wrong{0};
    runTogether([&](int i) {
        for (int n = 0; n < 2000; ++n) {
            // Lookup ignores case: thread 0 starts with the lower-case name, thread 1 with the
            // upper-case one, and both must get a ConcButton.
            std::unique_ptr<ConcWidget> w(
                factory.create<ConcWidget>((n + i) % 2 ? "CONC_BUTTON" : "conc_button"));
            if (!w || typeid(*w) != typeid(ConcButton) || w->mark != 1) wrong.fetch_add(1);
            // The name is registered, but its class is no ConcWidget, so the result has to be
            // null.
            if (factory.create<ConcWidget>("conc_layout") != nullptr) wrong.fetch_add(1);
            // An unregistered name falls back to the requested type itself, hence the exact check
            // for ConcWidget.
            std::unique_ptr<ConcWidget> d(factory.createOrDefault<ConcWidget>("conc_missing"));
            if (!d || typeid(*d) != typeid(ConcWidget)) wrong.fetch_add(1);
        }
    });
    EXPECT_EQ(wrong.load(), 0);
}

TEST(ObjectFactoryConcurrency, RegistrationOnAWorkerWhileOthersCreate) {
    ObjectFactory& factory = *ObjectFactory::instance();
    factory.registerClass<ConcButton>("conc_reader_button");
    constexpr int kNames = 500;

    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::thread worker([&] {
        for (int n = 0; n < kNames; ++n)
            factory.registerClass<ConcButton>("conc_worker_" + std::to_string(n));
        // Stored after the last registration, so the readers keep creating for as long as names
        // are being added.
        done.store(true);
    });
    runTogether([&](int i) {
        // Each thread starts at a different name; the modulo wraps from 499 back to 0.
        int n = i;
        while (!done.load()) {
            std::unique_ptr<ConcWidget> w(factory.create<ConcWidget>("conc_reader_button"));
            if (!w) wrong.fetch_add(1);
            // A worker name is either not there yet or makes its class.
            std::unique_ptr<ConcWidget> v(
                factory.create<ConcWidget>("conc_worker_" + std::to_string(n++ % kNames)));
            if (v && typeid(*v) != typeid(ConcButton)) wrong.fetch_add(1);
        }
    });
    worker.join();
    EXPECT_EQ(wrong.load(), 0);
    for (int n = 0; n < kNames; ++n) {
        std::unique_ptr<ConcWidget> w(factory.create<ConcWidget>("conc_worker_" + std::to_string(n)));
        EXPECT_NE(w, nullptr) << n;
    }
}

TEST(ObjectFactoryConcurrency, GuardedRegistrationRunsOnceAcrossThreads) {
    std::atomic<int> ranBody{0};
    auto routine = [&] {
        // The language runs a local static's initializer once while other threads wait; the comma
        // expression counts that run and yields true.
        [[maybe_unused]] static const bool once = (ranBody.fetch_add(1), true);
        IM_REGISTER_CLASS("conc_guarded", ConcButton);
    };
    runTogether([&](int) { routine(); });
    EXPECT_EQ(ranBody.load(), 1);
    std::unique_ptr<ConcWidget> w(ObjectFactory::instance()->create<ConcWidget>("conc_guarded"));
    EXPECT_NE(w, nullptr);
}
