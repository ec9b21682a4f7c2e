// The notification log: adding an entry with its save (the whole file replaced on disk, as the
// device writes it) to a log that already holds 20, 200 or 1,000 entries; goal under 2 ms.
// Run: build/release/bench/bench_notifications
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "online/NotificationMng.h"
#include "platform/FileAccess.h"

namespace fs = std::filesystem;

namespace {

void BM_AddNotificationWithSave(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("zentri-bench-notifications-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "notifications_save.xml").string();
    const std::string dictionary = "<Layouts><achievements>Achievements</achievements></Layouts>";
    NotificationMngServices services;
    services.writeSave = [&path](const std::string& text) { return fileaccess::replaceWhole(path, text); };
    services.readDictionary = [&dictionary](std::string& text) {
        text = dictionary;
        return true;
    };
    int64_t clock = 1'700'000'000;
    services.clock = [&clock] { return clock; };
    NotificationMng log(services);
    for (int64_t i = 0; i < state.range(0); ++i) {
        ++clock;
        log.addNotification(NotificationInfo2("UNLOCKED_MAIN_GAME_3", "GAME_NAME_3", "groups/sheet_groups.png"));
    }
    for (auto _ : state) {
        ++clock;
        log.addNotification(NotificationInfo("ACH_FIRST", "/achievements/first.png", "layout", "Achievements"));
    }
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(path));
    fs::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_AddNotificationWithSave)->Arg(20)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(200);

BENCHMARK_MAIN();
