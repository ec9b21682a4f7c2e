/*
 * Checks the reminders for an absent player, from the XML text that describes them to the calls
 * that reach the device. One fixture holds the state behind the scheduler's services, so a test
 * can change a field and a scheduler already built sees it on its next call. A test fills the
 * fixture, builds a scheduler and, unless it needs nothing but hint reminders, loads a text before
 * it composes or schedules. The clock stands still and the variants are drawn from the game's own
 * generator, which some tests seed.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/Config.h"
#include "foundation/Random.h"
#include "online/LocalNotificationScheduler.h"

namespace {

struct Scheduled {
    std::string text;
    std::string action;
    int delay;
};

// A recording device, localisation tables in a map and a clock at local noon of a fixed day.
struct Away {
    Config config;
    std::vector<Scheduled> scheduled;
    int cancels = 0;
    std::map<std::string, std::string> strings;
    // Read when services() runs, not later: with false the text and randomKey services stay unset,
    // and a scheduler built before the change keeps its tables.
    bool tables = true;
    std::vector<std::string> group{"first", "second"};
    std::map<std::string, ReminderGame> games;
    std::map<std::string, std::vector<std::string>> hints;
    bool artifactsLeft = false;
    std::set<std::string> opened;
    std::map<int, int64_t> stamps;
    int64_t now = 1'000'000;
    // The local hour of now; each second after now moves the clock on.
    int startHour = 14;

    Away() { config.setBool("options_notifications", true); }

    // The lambdas keep this fixture's address and config goes out as a pointer, so the fixture
    // must outlive the schedulers built from it and stay where it is.
    LocalNotificationServices services() {
        LocalNotificationServices s;
        s.schedule = [this](const std::string& t, const std::string& a, int d) { scheduled.push_back({t, a, d}); };
        s.cancel = [this] { ++cancels; };
        s.now = [this] { return now; };
        s.localTime = [this](int64_t t) {
            // Seconds since local midnight. With now at 14:00, a moment 3600 seconds later gives
            // 54000, or 15:00; one 36000 seconds later gives 86400, which wraps to 00:00.
            const int64_t seconds = startHour * 3600 + (t - now);
            std::tm tm{};
            tm.tm_hour = static_cast<int>((seconds / 3600) % 24);
            tm.tm_min = static_cast<int>((seconds / 60) % 60);
            tm.tm_sec = static_cast<int>(seconds % 60);
            return tm;
        };
        if (tables) {
            s.text = [this](const std::string& key) -> std::optional<std::string> {
                auto it = strings.find(key);
                if (it == strings.end()) return std::nullopt;
                return it->second;
            };
            // rfind from position 0 can match nowhere but at the start, which makes it a prefix
            // test. Without a match the result is empty, and that check also prevents a modulo by
            // zero.
            s.randomKey = [this](const std::string& prefix) {
                std::vector<std::string> keys;
                for (const auto& [key, text] : strings)
                    if (key.rfind(prefix, 0) == 0) keys.push_back(key);
                return keys.empty() ? std::string() : keys[static_cast<size_t>(zentriRand()) % keys.size()];
            };
        }
        s.config = &config;
        s.progressGroup = [this] { return group; };
        s.game = [this](const std::string& name) -> std::optional<ReminderGame> {
            auto it = games.find(name);
            if (it == games.end()) return std::nullopt;
            return it->second;
        };
        s.hintNames = [this](const std::string& name) { return hints[name]; };
        s.artifactsLeft = [this] { return artifactsLeft; };
        s.elementOpened = [this](const std::string& e) { return opened.count(e) != 0; };
        s.hintRechargeStamp = [this](int i) -> std::optional<int64_t> {
            auto it = stamps.find(i);
            if (it == stamps.end()) return std::nullopt;
            return it->second;
        };
        return s;
    }
};

// Mixes complete and incomplete entries. The interval "x" drops out, NOTIFY_HALF has no action,
// and winter has an element but no notifications, so it counts as a reached episode. No episode is
// named "first", which one case of the episode reminders relies on.
constexpr const char* kFile = R"(<Notifications>
  <Interval value="3600"/><Interval value="7200"/><Interval value="x"/><Interval value="10800"/>
  <Episode name="0"><Notification text="NOTIFY_START" action="GO_START"/></Episode>
  <Episode name="artifacts"><Notification text="NOTIFY_ART" action="GO_ART"/>
    <Notification text="NOTIFY_HALF"/></Episode>
  <Episode name="second"><Notification text="NOTIFY_SECOND" action="GO_SECOND"/></Episode>
  <Episode name="winter" element="snow"/>
  <Episode element="nameless"><Notification text="X" action="Y"/></Episode>
</Notifications>)";

TEST(LocalNotificationScheduler, ReadsTheFile) {
    Away away;
    LocalNotificationScheduler scheduler(away.services());
    scheduler.load(kFile);
    EXPECT_EQ(scheduler.getIntervals(), (std::vector<uint32_t>{3600, 7200, 10800}));
    ASSERT_EQ(scheduler.getNotifications().count("artifacts"), 1u);
    EXPECT_EQ(scheduler.getNotifications().at("artifacts").size(), 1u) << "an entry without action is skipped";
    EXPECT_EQ(scheduler.getNotifications().count("winter"), 0u);
    EXPECT_EQ(scheduler.getReachedEpisodes(), (std::vector<std::pair<std::string, std::string>>{{"winter", "snow"}}));
    // A second load replaces the first result, even when its root is refused.
    scheduler.load("<Other><Interval value=\"5\"/></Other>");
    EXPECT_TRUE(scheduler.getIntervals().empty()) << "another root: nothing";
}

// Quiet hours run from 22:00 up to but not including 12:00, and a reminder due in them waits for
// the next noon. Due at 23:30 with a delay of 100, it gets 12 h 30 min more: 100 + 45000 = 45100
// seconds. The cases one second apart fix both limits.
TEST(LocalNotificationScheduler, QuietHoursMoveRemindersToNoon) {
    struct Case {
        int hour, minute, second;
        int64_t added;
    };
    const Case cases[] = {
        {23, 30, 0, 12 * 3600 + 30 * 60},  // to noon the next day
        {7, 15, 0, 4 * 3600 + 45 * 60},    // to noon the same day
        {13, 0, 0, 0},
        {12, 0, 0, 0},
        {21, 59, 59, 0},
        {22, 0, 0, 14 * 3600},
        {0, 0, 1, 12 * 3600 - 1},
        {11, 59, 59, 1},
    };
    for (const Case& c : cases) {
        std::tm due{};
        due.tm_hour = c.hour;
        due.tm_min = c.minute;
        due.tm_sec = c.second;
        EXPECT_EQ(LocalNotificationScheduler::quietDelay(100, due), 100 + c.added)
            << c.hour << ":" << c.minute << ":" << c.second;
    }
}

// The first two names fill {1} and {2}; those after them are joined with a comma into {res}. A
// name is looked up before its bars are removed, so water becomes "Wa|ter" and then "Water".
TEST(LocalNotificationScheduler, PlaceholdersTakeLocalisedNamesWithoutBars) {
    Away away;
    away.strings = {{"NOTIFY_MIX", "{1} + {2} = {res}"}, {"GO_MIX", "Mix"},
                    {"water", "Wa|ter"}, {"fire", "Fire"}, {"steam", "Steam"}, {"mist", "Mist"}};
    LocalNotificationScheduler scheduler(away.services());
    scheduler.load(R"(<Notifications><Episode name="t"><Notification text="NOTIFY_MIX" action="GO_MIX"/></Episode></Notifications>)");
    const auto reminder = scheduler.composeNotification("t", {"water", "fire", "steam", "mist"});
    EXPECT_EQ(reminder.text, "Water + Fire = Steam, Mist");
    EXPECT_EQ(reminder.action, "Mix");
    EXPECT_EQ(scheduler.composeNotification("t", {"water"}).text, "Water +  = ") << "missing values are empty";
    EXPECT_EQ(scheduler.composeNotification("none", {"water"}).text, "");

    away.tables = false;
    // Built anew to go without the tables. The template's own bar survives and the one inside the
    // value does not, so the values are stripped before they are put in.
    LocalNotificationScheduler bare(away.services());
    bare.load(R"(<Notifications><Episode name="t"><Notification text="{1}|{2}" action="GO"/></Episode></Notifications>)");
    const auto raw = bare.composeNotification("t", {"wa|ter", "fire"});
    EXPECT_EQ(raw.text, "water|fire") << "without tables the key is the text; the values go in as they are, without bars";
    EXPECT_EQ(raw.action, "GO");
}

// A text key is drawn by prefix, and whatever follows the prefix is appended to the action key:
// NOTIFY_A_2 leads to NOTIFY_A_GO_2. The draw can also hit NOTIFY_A_GO and NOTIFY_A_GO_2
// themselves; the loop over the pairs does not compare those.
TEST(LocalNotificationScheduler, VariantsPairTextAndActionBySuffix) {
    Away away;
    away.strings = {{"NOTIFY_A", "a"}, {"NOTIFY_A_2", "a2"}, {"NOTIFY_A_GO", "go"}, {"NOTIFY_A_GO_2", "go2"},
                    {"NOTIFY_B", "b"}, {"CONFIRM_NOTIFY_DEFAULT", "Play"}};
    LocalNotificationScheduler scheduler(away.services());
    scheduler.load(R"(<Notifications>
        <Episode name="a"><Notification text="NOTIFY_A" action="NOTIFY_A_GO"/></Episode>
        <Episode name="b"><Notification text="NOTIFY_B" action="NOTIFY_B_GO"/></Episode></Notifications>)");
    std::set<std::pair<std::string, std::string>> seen;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        zentriSeed(seed);
        const auto r = scheduler.composeNotification("a", {});
        seen.insert({r.text, r.action});
    }
    // "NOTIFY_A_GO" is itself a key beginning with "NOTIFY_A": its suffix pairs with no action text.
    for (const auto& [text, action] : seen) {
        if (text == "a") {
            EXPECT_EQ(action, "go");
        } else if (text == "a2") {
            EXPECT_EQ(action, "go2");
        }
    }
    EXPECT_TRUE(seen.count({"a", "go"}) && seen.count({"a2", "go2"})) << "both variants come up";
    // NOTIFY_B is the one key with its prefix, so the seed does not matter. NOTIFY_B_GO has no
    // text, and CONFIRM_NOTIFY_DEFAULT steps in.
    const auto b = scheduler.composeNotification("b", {});
    EXPECT_EQ(b.text, "b");
    EXPECT_EQ(b.action, "Play") << "no action text: the default";
}

// The delay is the stamp minus now, 600 seconds for hint 1. That ends at 14:10, outside the quiet
// hours, and stays unchanged. The action key is the drawn text key with CONFIRM_ in front, which
// pairs "hb" with "cb".
TEST(LocalNotificationScheduler, HintRemindersFollowTheRechargeStamps) {
    Away away;
    away.strings = {{"NOTIFY_HINT_1", "h"}, {"NOTIFY_HINT_1_b", "hb"}, {"CONFIRM_NOTIFY_HINT_1", "c"},
                    {"CONFIRM_NOTIFY_HINT_1_b", "cb"}, {"NOTIFY_HINT_2", "h2"}};
    away.stamps = {{1, away.now + 600}, {2, away.now - 5}, {3, away.now + 60}};
    std::set<std::pair<std::string, std::string>> seen;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        zentriSeed(seed);
        away.scheduled.clear();
        LocalNotificationScheduler scheduler(away.services());
        scheduler.scheduleHintReminders();
        ASSERT_EQ(away.scheduled.size(), 1u) << "hint2 is due already, hint3 has no text";
        EXPECT_EQ(away.scheduled[0].delay, 600);
        seen.insert({away.scheduled[0].text, away.scheduled[0].action});
    }
    EXPECT_EQ(seen, (std::set<std::pair<std::string, std::string>>{{"h", "c"}, {"hb", "cb"}}));
}

// Two kinds of reminders are expected: one per interval with the text of the current episode, then
// one at a random delay with the opening text, from the episode named "0". With the first game at
// 2 both kinds use the opening; at 9 the interval reminders find no entries for "first" and fall
// away. Once the group is finished, leftover artifacts supply the interval reminders and no random
// one follows.
TEST(LocalNotificationScheduler, EpisodeRemindersChooseTheirTargets) {
    struct Case {
        const char* name;
        std::map<std::string, ReminderGame> games;
        bool artifactsLeft;
        std::set<std::string> opened;
        size_t intervalReminders;
        std::set<std::string> texts;
        bool randomDelay;
    };
    const Case cases[] = {
        {"first game early: the opening", {{"first", {true, false, 2}}}, false, {}, 3, {"start"}, true},
        {"first game further on: no entries of its own", {{"first", {true, false, 9}}}, false, {}, 0, {}, true},
        {"second game", {{"first", {true, true, 50}}, {"second", {true, false, 3}}}, false, {}, 3, {"second"}, true},
        {"all finished, artifacts left", {{"first", {true, true, 50}}}, true, {"snow"}, 3, {"art"}, false},
        {"all finished, nothing left", {{"first", {true, true, 50}}}, false, {}, 0, {}, false},
    };
    for (const Case& c : cases) {
        Away away;
        away.strings = {{"NOTIFY_START", "start"}, {"GO_START", "go"}, {"NOTIFY_ART", "art"},
                        {"GO_ART", "go"}, {"NOTIFY_SECOND", "second"}, {"GO_SECOND", "go"}};
        away.games = c.games;
        away.artifactsLeft = c.artifactsLeft;
        away.opened = c.opened;
        LocalNotificationScheduler scheduler(away.services());
        scheduler.load(kFile);
        scheduler.scheduleEpisodeReminders();
        const size_t expected = c.intervalReminders + (c.randomDelay ? 1 : 0);
        ASSERT_EQ(away.scheduled.size(), expected) << c.name;
        std::set<std::string> texts;
        // From 14:00 the longest interval, 10800 seconds, ends at 17:00, so quiet hours lengthen
        // none of these delays.
        for (size_t i = 0; i < c.intervalReminders; ++i) {
            texts.insert(away.scheduled[i].text);
            EXPECT_EQ(away.scheduled[i].delay, static_cast<int>(scheduler.getIntervals()[i])) << c.name;
        }
        EXPECT_EQ(texts, c.texts) << c.name;
        // The generator is not seeded here, so the delay is compared with limits. The upper one
        // adds the longest shift to noon, 14 hours or 50400 seconds, to 82797 and gives 133197.
        if (c.randomDelay) {
            const Scheduled& last = away.scheduled.back();
            EXPECT_EQ(last.text, "start") << c.name;
            EXPECT_GE(last.delay, 3600) << c.name;
            EXPECT_LE(last.delay, 82797 + 14 * 3600) << c.name;
        }
    }
}

// The text has entries for "second" and no intervals, while the current game is "first". The
// random reminder is the one left to consider, and an empty text must not reach the device.
TEST(LocalNotificationScheduler, EmptyRandomDelayReminderIsNotScheduled) {
    Away away;
    away.games = {{"first", {true, false, 2}}};
    LocalNotificationScheduler scheduler(away.services());
    scheduler.load(R"(<Notifications><Episode name="second"><Notification text="A" action="B"/></Episode></Notifications>)");
    scheduler.scheduleEpisodeReminders();
    EXPECT_TRUE(away.scheduled.empty()) << "the opening has no entries: its text is empty";
}

// scheduleAll disarms the scheduler; cancelAll clears the device and arms it again, so repeated
// losses of focus do not pile up duplicates. With the option off scheduleAll adds nothing but
// still disarms, so switching the option on is not enough without a cancelAll.
TEST(LocalNotificationScheduler, SchedulesOncePerAbsenceAndHonoursTheOption) {
    Away away;
    away.strings = {{"NOTIFY_HINT_1", "h"}, {"CONFIRM_NOTIFY_HINT_1", "c"}};
    away.stamps = {{1, away.now + 100}};
    LocalNotificationScheduler scheduler(away.services());
    scheduler.scheduleAll();
    scheduler.scheduleAll();
    EXPECT_EQ(away.scheduled.size(), 1u) << "the second loss of focus without a return schedules nothing";
    scheduler.cancelAll();
    EXPECT_EQ(away.cancels, 1);
    EXPECT_TRUE(scheduler.isArmed());
    away.config.setBool("options_notifications", false);
    scheduler.scheduleAll();
    EXPECT_EQ(away.scheduled.size(), 1u);
    EXPECT_FALSE(scheduler.isArmed());
    scheduler.cancelAll();
    away.config.setBool("options_notifications", true);
    scheduler.scheduleAll();
    EXPECT_EQ(away.scheduled.size(), 2u) << "armed again after the return";
}

}  // namespace
