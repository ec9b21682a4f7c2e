/*
 * Reads the notification table from XML and turns its entries into timed messages for the device.
 * load fills the tables, and scheduleAll then runs the episode, hint and title reminders. Episode
 * texts come from composeNotification and hint texts straight from their keys; both pass through
 * scheduleAt, which moves the delay out of the quiet hours. The armed flag links the calls:
 * scheduleAll uses it up, and cancelAll sets it again. Every service is tested before use, so a
 * missing one drops or simplifies a reminder.
 */
#include "online/LocalNotificationScheduler.h"

#include <tinyxml.h>

#include <algorithm>
#include <charconv>

#include "foundation/Config.h"
#include "foundation/Localization.h"
#include "foundation/Random.h"
#include "foundation/XmlValues.h"

namespace {

// Without a config the reminders count as allowed.
constexpr const char* kOptionKey = "options_notifications";

// Accepts digits alone: empty text, a sign, a blank or a fraction gives nothing. 4294967295 is
// read, while 4294967296 overflows, sets ec and is refused.
std::optional<uint32_t> wholeNumber(const std::string& text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The search goes on behind the inserted text, so a replacement that contains the pattern cannot
// loop forever. The pattern must not be empty, since an empty one is found at every position.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

// An absent attribute comes back as a null pointer, from which no string may be built; here it
// reads the same as an empty one.
std::string attribute(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value != nullptr ? value : "";
}

}  // namespace

void LocalNotificationScheduler::load(const std::string& text) {
    // The tables are emptied before parsing, so a second load does not append to the first and a
    // failed one keeps no old entries.
    notifications_.clear();
    reachedEpisodes_.clear();
    intervals_.clear();
    TiXmlDocument document;
    if (!parseXmlDocument(&document, text)) return;
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr || std::string(root->Value()) != "Notifications") return;
    for (const TiXmlElement* e = root->FirstChildElement("Interval"); e != nullptr; e = e->NextSiblingElement("Interval"))
        if (auto value = wholeNumber(attribute(e, "value"))) intervals_.push_back(*value);
    for (const TiXmlElement* e = root->FirstChildElement("Episode"); e != nullptr; e = e->NextSiblingElement("Episode")) {
        const std::string name = attribute(e, "name");
        if (name.empty()) continue;
        const std::string element = attribute(e, "element");
        // Noted even if the episode has no usable notification; scheduleEpisodeReminders filters
        // out targets without entries.
        if (!element.empty()) reachedEpisodes_.emplace_back(name, element);
        for (const TiXmlElement* n = e->FirstChildElement("Notification"); n != nullptr;
             n = n->NextSiblingElement("Notification")) {
            const std::string textKey = attribute(n, "text");
            const std::string actionKey = attribute(n, "action");
            if (textKey.empty() || actionKey.empty()) continue;
            // Episodes that repeat a name share one list, so their entries are drawn from
            // together.
            notifications_[name].push_back(Entry{textKey, actionKey});
        }
    }
}

void LocalNotificationScheduler::scheduleAll() {
    const bool allowed = services_.config == nullptr || services_.config->getBool(kOptionKey);
    if (armed_ && allowed) {
        scheduleEpisodeReminders();
        scheduleHintReminders();
        if (services_.titleReminders) services_.titleReminders();
    }
    // Cleared even when the option forbids reminders, so switching it on later schedules nothing
    // until cancelAll or setArmed arms the scheduler again.
    armed_ = false;
}

void LocalNotificationScheduler::cancelAll() {
    if (services_.cancel) services_.cancel();
    armed_ = true;
}

// Adds the whole hours up to 12:00 and takes off the minutes and seconds already past the hour. A
// delay of 600 due at 23:15:30 gets 13 * 3600 - 900 - 30 = 45870 more, 46470 in all; one due at
// 03:20:00 gets 9 * 3600 - 1200 = 31200 more.
int64_t LocalNotificationScheduler::quietDelay(int64_t delaySeconds, const std::tm& due) {
    const int h = due.tm_hour;
    // 12:00:00 is already allowed and 22:00:00 is already quiet.
    if (h >= kQuietEnd && h < kQuietStart) return delaySeconds;
    const int64_t hours = h < kQuietEnd ? kQuietEnd - h : 24 + kQuietEnd - h;
    return delaySeconds + hours * 3600 - int64_t{due.tm_min} * 60 - due.tm_sec;
}

void LocalNotificationScheduler::scheduleAt(int64_t delaySeconds, const std::string& text, const std::string& action) {
    const int64_t now = services_.now ? services_.now() : static_cast<int64_t>(std::time(nullptr));
    std::tm due{};
    if (services_.localTime) {
        // The clock time is taken at the moment the reminder is due, not now, because that is what
        // the quiet hours are tested against.
        due = services_.localTime(now + delaySeconds);
    } else {
        const std::time_t t = static_cast<std::time_t>(now + delaySeconds);
        localtime_r(&t, &due);
    }
    const int64_t delay = quietDelay(delaySeconds, due);
    // The device takes an int: a negative delay becomes 0 and one beyond the int range becomes the
    // largest int.
    if (services_.schedule) services_.schedule(text, action, static_cast<int>(std::clamp<int64_t>(delay, 0, INT32_MAX)));
}

std::string LocalNotificationScheduler::randomVariant(const std::string& prefix) const {
    return services_.randomKey ? services_.randomKey(prefix) : std::string();
}

// A missing key shows as itself, so the result is empty only if the key or its table text is.
std::string LocalNotificationScheduler::textOrKey(const std::string& key) const {
    if (!hasTables()) return key;
    std::optional<std::string> text = services_.text(key);
    return text ? *text : key;
}

// {1} to {5} stand for values 0 to 4, each looked up as a key first; a number without a value
// becomes empty text. {res} joins values 2 to 4. With a, b, c, d that have no table text, "{1} +
// {2} = {res}" becomes "a + b = c, d".
std::string LocalNotificationScheduler::fillPlaceholders(std::string text, const std::vector<std::string>& values) const {
    auto value = [&](size_t n) { return n < values.size() ? stripBars(textOrKey(values[n])) : std::string(); };
    for (size_t n = 1; n <= 5; ++n) replaceAll(text, "{" + std::to_string(n) + "}", value(n - 1));
    if (text.find("{res}") != std::string::npos) {
        std::string results;
        for (size_t n = 2; n < 5 && n < values.size(); ++n) {
            if (!results.empty()) results += ", ";
            results += value(n);
        }
        replaceAll(text, "{res}", results);
    }
    return text;
}

LocalNotificationScheduler::Reminder LocalNotificationScheduler::composeNotification(
    const std::string& target, const std::vector<std::string>& values) {
    auto found = notifications_.find(target);
    // Also keeps the modulo below from dividing by zero. Callers skip the empty reminder returned
    // here.
    if (found == notifications_.end() || found->second.empty()) return {};
    const std::vector<Entry>& entries = found->second;
    const Entry& entry = entries[static_cast<size_t>(zentriRand()) % entries.size()];
    std::string messageKey = entry.textKey;
    std::string actionKey = entry.actionKey;
    std::string actionText;
    if (hasTables()) {
        const std::string variant = randomVariant(entry.textKey);
        if (!variant.empty()) {
            messageKey = variant;
            // Message and action variants are paired by suffix: if "NOTIFY_A" drew "NOTIFY_A_2",
            // the action "CONFIRM_A" becomes "CONFIRM_A_2". This relies on the variant beginning
            // with textKey.
            actionKey = entry.actionKey + variant.substr(entry.textKey.size());
        } else {
            const std::string action = randomVariant(entry.actionKey);
            if (!action.empty()) actionKey = action;
        }
        actionText = services_.text(actionKey).value_or(std::string());
        // The paired action may have no text of its own, so any variant of the entry's action is
        // tried next, then the default key.
        if (actionText.empty()) {
            const std::string action = randomVariant(entry.actionKey);
            actionKey = action.empty() ? std::string("CONFIRM_NOTIFY_DEFAULT") : action;
            actionText = textOrKey(actionKey);
        }
    } else {
        actionText = actionKey;
    }
    Reminder reminder;
    reminder.text = fillPlaceholders(textOrKey(messageKey), values);
    reminder.action = actionText;
    return reminder;
}

std::vector<std::string> LocalNotificationScheduler::valuesOf(const std::string& package) const {
    return services_.hintNames ? services_.hintNames(package) : std::vector<std::string>();
}

// Makes one reminder for each interval from a pool of targets, then one more at a random delay if
// a game is still open.
void LocalNotificationScheduler::scheduleEpisodeReminders() {
    const std::vector<std::string> group = services_.progressGroup ? services_.progressGroup() : std::vector<std::string>();
    std::optional<std::string> candidate;
    std::optional<ReminderGame> candidateGame;
    for (const std::string& name : group) {
        std::optional<ReminderGame> game = services_.game ? services_.game(name) : std::nullopt;
        // The first unlocked and unfinished game in group order wins, so the order of
        // progressGroup matters.
        if (game && game->unlocked && !game->finished) {
            candidate = name;
            candidateGame = game;
            break;
        }
    }
    std::vector<std::string> targets;
    if (!candidate) {
        // With no game left to play, the artifacts are the remaining goal.
        if (services_.artifactsLeft && services_.artifactsLeft()) targets.push_back("artifacts");
    } else if (*candidate == group.front() && candidateGame->opened < 6) {
        // "0" is the target for a player at the very start: the group's first game with fewer than
        // 6 elements opened.
        targets.push_back("0");
    } else {
        targets.push_back(*candidate);
    }
    // An episode already chosen as candidate may be added again, which raises its chance in the
    // draw.
    for (const auto& [episode, element] : reachedEpisodes_)
        if (services_.elementOpened && services_.elementOpened(element)) targets.push_back(episode);
    std::vector<std::string> choices;
    for (const std::string& target : targets) {
        auto found = notifications_.find(target);
        if (found != notifications_.end() && !found->second.empty()) choices.push_back(target);
    }
    if (!choices.empty()) {
        for (uint32_t interval : intervals_) {
            // Drawn anew for each interval, so targets may repeat.
            const std::string& target = choices[static_cast<size_t>(zentriRand()) % choices.size()];
            // "0" is no package name, so its placeholder values come from the group's first
            // package.
            const std::string package = target == "0" ? (group.empty() ? std::string() : group.front()) : target;
            const Reminder reminder = composeNotification(target, valuesOf(package));
            if (!reminder.text.empty() && !reminder.action.empty()) scheduleAt(interval, reminder.text, reminder.action);
        }
    }
    if (candidate) {
        const Reminder reminder = composeNotification("0", valuesOf(*candidate));
        const int r = zentriRand();
        // For r from 0 to 32767 this lies between 1 hour and just under 23 hours; r = 16384 gives
        // 3600 + 39600 = 43200 seconds, 12 hours. The quiet hours may still push it later.
        const auto delay = static_cast<int64_t>(3600.0f + 79200.0f * static_cast<float>(r) / 32768.0f);
        // An empty reminder would reach the player as a blank message.
        if (!reminder.text.empty() && !reminder.action.empty()) scheduleAt(delay, reminder.text, reminder.action);
    }
}

void LocalNotificationScheduler::scheduleHintReminders() {
    if (!services_.hintRechargeStamp) return;
    const int64_t now = services_.now ? services_.now() : static_cast<int64_t>(std::time(nullptr));
    for (int i = 1; i <= 3; ++i) {
        std::optional<int64_t> stamp = services_.hintRechargeStamp(i);
        // A stamp that has passed means there is no recharge left to announce.
        if (!stamp || *stamp <= now) continue;
        const std::string key = "NOTIFY_HINT_" + std::to_string(i);
        const std::string variant = randomVariant(key);
        // Unlike episode texts, a hint without a variant in the tables is skipped instead of
        // showing its bare key.
        if (variant.empty()) continue;
        // The suffix carries over to the action: "NOTIFY_HINT_2_1" goes with
        // "CONFIRM_NOTIFY_HINT_2_1".
        const std::string actionKey = "CONFIRM_NOTIFY_HINT_" + std::to_string(i) + variant.substr(key.size());
        scheduleAt(*stamp - now, textOrKey(variant), textOrKey(actionKey));
    }
}
