// Speed of the event bus, the command registry and the scheduler, with heap allocations per
// operation counted by a replaced global operator new. Poco's BasicEvent (an event template of the
// same stack) is timed beside the bus as a peer; ratios are printed at the end.

#include <Poco/BasicEvent.h>
#include <Poco/Delegate.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/SchedulerTime.h"

#include "../support/AllocationCounter.h"

namespace {

// Each benchmark registers its receivers first and creates the AllocationMeter just before the
// loop, so that setup stays out of the timing. The receivers do almost nothing, which leaves the
// cost of dispatch itself. RatioReporter keeps the time of each run by name, and main has it
// divide the bus times by the Poco times with the same listener count after the last run.
struct Listener : EventListener {
    bool onEvent(Event* event) override {
        benchmark::DoNotOptimize(event);
        ++calls;
        return false;
    }
    long calls = 0;
};

void BM_PostEvent(benchmark::State& state) {
    std::vector<std::unique_ptr<Listener>> listeners;
    for (int i = 0; i < state.range(0); ++i) {
        listeners.push_back(std::make_unique<Listener>());
        EventDispatcher::instance()->addListener(event_names::kEventScreenResized, listeners.back().get());
    }
    // Other names on the bus, as in the game.
    Listener other;
    // One listener serves all seven names. None of them is posted here, so they add names to the
    // bus but no calls to the measured event.
    for (const char* name : {"event_application_launch", "event_layout_did_change", "event_element_opened",
                             "event_shop_open", "event_update_statusbar", "e_ui_show", "e_planet_init"}) {
        EventDispatcher::instance()->addListener(name, &other);
    }
    // The pointer is fetched once, so the loop does not time instance().
    EventDispatcher* bus = EventDispatcher::instance();
    AllocationMeter meter;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bus->sendEvent(event_names::kEventScreenResized, nullptr, nullptr));
    }
    meter.report(state);
    // An item is one post, however many listeners it reaches: with 100 listeners a post still
    // counts as one.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostEvent)->Arg(1)->Arg(10)->Arg(100);

struct PocoReceiver {
    void onEvent(const void* sender, int& arg) {
        benchmark::DoNotOptimize(sender);
        // The argument travels by reference, so all receivers increment the same int: one notify
        // with 10 receivers raises it by 10.
        ++arg;
    }
};

void BM_PeerPocoBasicEvent(benchmark::State& state) {
    Poco::BasicEvent<int> event;
    // The vector gets its full size at once because the delegates below keep the addresses of its
    // elements; growing it later would leave them dangling.
    std::vector<PocoReceiver> receivers(static_cast<std::size_t>(state.range(0)));
    for (PocoReceiver& r : receivers) {
        event += Poco::delegate(&r, &PocoReceiver::onEvent);
    }
    int arg = 0;
    AllocationMeter meter;
    for (auto _ : state) {
        event.notify(nullptr, arg);
    }
    meter.report(state);
    benchmark::DoNotOptimize(arg);
}
BENCHMARK(BM_PeerPocoBasicEvent)->Arg(1)->Arg(10)->Arg(100);

struct Handler : CommandHandler {
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override {
        benchmark::DoNotOptimize(cmd.data());
        benchmark::DoNotOptimize(params.data());
        return true;
    }
};

void BM_SendCommand(benchmark::State& state) {
    Handler handler;
    Handler others[8];
    CommandDispatcher* registry = CommandDispatcher::instance();
    registry->handlerSlot("") = &handler;
    const char* names[] = {"cur_layout", "shop",         "hog",    "planet",
                           "tutorials",  "achievements", "offers", "sound"};
    // The bound must match both the names and the others array, which hold eight entries each.
    for (int i = 0; i < 8; ++i) {
        registry->handlerSlot(names[i]) = &others[i];
    }
    // The command is built before the loop, so creating its strings and parameter vector is not
    // timed with the sends.
    const Command command("layout", {"Shop"}, "");
    AllocationMeter meter;
    for (auto _ : state) {
        benchmark::DoNotOptimize(registry->send(command));
    }
    meter.report(state);
}
BENCHMARK(BM_SendCommand);

struct Timer : TimerListener {
    // The time is read through the pointer, so a caller has to pass a valid one.
    void onTimer(double* firedAt) override { benchmark::DoNotOptimize(*firedAt); }
};

// One update over 100 timers; range 1 selects whether every timer fires in each update.
void BM_SchedulerUpdate(benchmark::State& state) {
    SchedulerTime scheduler;
    // Sized in full before scheduling, since schedule receives the address of each element.
    std::vector<Timer> timers(static_cast<std::size_t>(state.range(0)));
    const bool allDue = state.range(1) != 0;
    for (Timer& t : timers) {
        // The 3600 interval of the {100, 0} case leaves mainly the cost of passing over waiting
        // timers; the 0 interval of {100, 1} adds the onTimer calls.
        scheduler.schedule(&t, allDue ? 0.0f : 3600.0f, -1);
    }
    const double dt = 16.0;
    AllocationMeter meter;
    for (auto _ : state) {
        scheduler.update(&dt);
    }
    meter.report(state);
}
BENCHMARK(BM_SchedulerUpdate)->Args({100, 0})->Args({100, 1});

// Collects the mean time per iteration of every run for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // The value is in the benchmark's own time unit. Neither side of the ratio sets one,
            // so the units cancel; setting it on one side only would distort the result.
            // Aggregates carry a suffix in their name and so do not replace the plain entries.
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const {
        std::printf("\nbus post / Poco BasicEvent notify (lower is better):\n");
        // These counts must repeat the Arg values of both benchmarks. For 10 the lookups are
        // BM_PostEvent/10 and BM_PeerPocoBasicEvent/10, and a name that is not found drops its row
        // without a message.
        for (const char* n : {"1", "10", "100"}) {
            auto ours = times_.find(std::string("BM_PostEvent/") + n);
            auto peer = times_.find(std::string("BM_PeerPocoBasicEvent/") + n);
            // A peer time of zero, as a run that failed may leave, would otherwise be the divisor.
            if (ours != times_.end() && peer != times_.end() && peer->second > 0) {
                // With 150 ns for the bus and 100 ns for Poco this prints 1.50, meaning the bus
                // takes half as long again.
                std::printf("  %3s listeners: %.2f\n", n, ours->second / peer->second);
            }
        }
    }

  private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The times are filled in during the run, so the table can only be printed afterwards.
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
