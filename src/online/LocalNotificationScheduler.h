#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Config;

// A game as the reminders look at it.
struct ReminderGame {
    bool unlocked = false;
    bool finished = false;
    // Elements the game has opened.
    uint32_t opened = 0;
};

// What the scheduler asks of the running game and of the device.
struct LocalNotificationServices {
    // The device: shows the message with the action text after the delay in seconds.
    std::function<void(const std::string& text, const std::string& action, int delaySeconds)> schedule;
    std::function<void()> cancel;
    // Calendar seconds now, and the local clock time of calendar seconds (localtime when empty).
    std::function<int64_t()> now;
    std::function<std::tm(int64_t)> localTime;
    // The localisation tables: a key's text (none when missing) and a key beginning with the prefix
    // chosen at random (empty when none does). Without them the keys are used as they are.
    std::function<std::optional<std::string>(const std::string&)> text;
    std::function<std::string(const std::string&)> randomKey;
    Config* config = nullptr;
    // The package names that share progress with the current game, in order.
    std::function<std::vector<std::string>()> progressGroup;
    // The game of a package; none when it does not exist.
    std::function<std::optional<ReminderGame>(const std::string&)> game;
    // The sources then the results of the package's hint reaction.
    std::function<std::vector<std::string>(const std::string&)> hintNames;
    // Whether fewer artifacts are assembled than are available.
    std::function<bool()> artifactsLeft;
    // Whether the element is in the record of opened elements.
    std::function<bool(const std::string&)> elementOpened;
    // The recharge time stamp of "hint" + i when that good is a recharging hint.
    std::function<std::optional<int64_t>(int)> hintRechargeStamp;
    // The title's own reminders.
    std::function<void()> titleReminders;
};

// The reminders asked of the device while the player is away: episode hints at the intervals of
// "data/notifications.xml", a call back at a random delay, and recharged hints; none falls into
// the quiet hours from 22:00 to 12:00. Main thread only.
class LocalNotificationScheduler {
  public:
    struct Entry {
        std::string textKey;
        std::string actionKey;
    };
    struct Reminder {
        std::string text;
        std::string action;
    };
    static constexpr int kQuietEnd = 12;
    static constexpr int kQuietStart = 22;

    explicit LocalNotificationScheduler(LocalNotificationServices services) : services_(std::move(services)) {}

    // Empties the tables and reads the text of "data/notifications.xml"; unreadable text leaves
    // them empty.
    void load(const std::string& text);
    // Schedules every reminder once per absence, when armed and the player's option allows it.
    void scheduleAll();
    // Cancels every scheduled reminder and arms the next absence.
    void cancelAll();
    // The device's reminder after the delay, moved out of the quiet hours.
    void scheduleAt(int64_t delaySeconds, const std::string& text, const std::string& action);
    // The delay moved so that a reminder due in the quiet hours fires at 12:00 local time.
    static int64_t quietDelay(int64_t delaySeconds, const std::tm& due);

    Reminder composeNotification(const std::string& target, const std::vector<std::string>& values);
    void scheduleEpisodeReminders();
    void scheduleHintReminders();

    bool isArmed() const { return armed_; }
    void setArmed(bool armed) { armed_ = armed; }
    const std::map<std::string, std::vector<Entry>>& getNotifications() const { return notifications_; }
    const std::vector<std::pair<std::string, std::string>>& getReachedEpisodes() const { return reachedEpisodes_; }
    const std::vector<uint32_t>& getIntervals() const { return intervals_; }

  private:
    bool hasTables() const { return static_cast<bool>(services_.text); }
    std::string randomVariant(const std::string& prefix) const;
    std::string textOrKey(const std::string& key) const;
    std::string fillPlaceholders(std::string text, const std::vector<std::string>& values) const;
    std::vector<std::string> valuesOf(const std::string& package) const;

    LocalNotificationServices services_;
    std::map<std::string, std::vector<Entry>> notifications_;
    std::vector<std::pair<std::string, std::string>> reachedEpisodes_;
    std::vector<uint32_t> intervals_;
    bool armed_ = true;
};
