// The reminders file over any bytes: it loads, and scheduling with tables of its own keys
// finishes with every reminder outside the quiet hours' start.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "online/LocalNotificationScheduler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int scheduled = 0;
    LocalNotificationServices services;
    services.schedule = [&scheduled](const std::string&, const std::string&, int delay) {
        if (delay < 0) std::abort();
        ++scheduled;
    };
    services.now = [] { return int64_t{1'700'000'000}; };
    // The file's own bytes serve as the texts, so placeholders in them are filled.
    services.text = [&text](const std::string& key) -> std::optional<std::string> {
        if (key.empty()) return std::nullopt;
        return text.substr(0, 64) + "{1}{2}{res}";
    };
    services.randomKey = [](const std::string& prefix) { return prefix; };
    services.progressGroup = [] { return std::vector<std::string>{"0", "a"}; };
    services.game = [](const std::string&) -> std::optional<ReminderGame> { return ReminderGame{true, false, 1}; };
    services.hintNames = [](const std::string&) { return std::vector<std::string>{"w|a", "f", "s", "m", "x"}; };
    services.elementOpened = [](const std::string&) { return true; };
    LocalNotificationScheduler scheduler(services);
    scheduler.load(text);
    scheduler.scheduleAll();
    if (scheduler.isArmed()) std::abort();
    if (static_cast<size_t>(scheduled) > scheduler.getIntervals().size() + 1) std::abort();
    return 0;
}
