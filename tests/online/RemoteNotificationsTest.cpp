#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/JsonDocument.h"
#include "online/RemoteNotifications.h"
#include "shop/BonusPack.h"
#include "shop/Commodities.h"
#include "ui/dialogs/JMessageBox.h"

namespace {

struct Box {
    DialogDelegate* delegate;
    DialogTag tag;
    std::string message;
    std::string first;
    std::string second;
};

// The manager with recorded boxes, commands and reward boxes.
struct Push {
    Config config;
    Commodities goods;
    bool deviceFlag = false;
    std::vector<Box> boxes;
    std::vector<std::pair<std::string, std::vector<std::string>>> commands;
    std::vector<std::pair<BonusPack, std::string>> rewards;
    DialogDelegate* rewardListener = nullptr;
    int tokensSent = 0;

    RemoteNotificationServices services() {
        RemoteNotificationServices s;
        s.config = &config;
        s.deviceEnabled = [this] { return deviceFlag; };
        s.setDeviceEnabled = [this](bool on) { deviceFlag = on; };
        s.showBox = [this](DialogDelegate* d, DialogTag tag, const std::string& m, const std::string& a,
                           const std::string& b) { boxes.push_back({d, tag, m, a, b}); };
        s.text = [](const std::string& key) { return key == "NEWS_GO" ? std::string("Go there") : std::string(); };
        s.runCommand = [this](const std::string& c, const std::vector<std::string>& p) { commands.emplace_back(c, p); };
        s.goods = &goods;
        s.showBonus = [this](const BonusPack& pack, const std::string& message, DialogDelegate* listener) {
            rewards.emplace_back(pack, message);
            rewardListener = listener;
        };
        s.sendPushToken = [this] { ++tokensSent; };
        return s;
    }
};

void screenChange() {
    Event event("event_layout_did_change");
    EventDispatcher::instance()->dispatch(&event);
}

TEST(RemoteNotifications, ParsesLongAndShortMembers) {
    struct Case {
        const char* text;
        bool parsed;
        const char* kind;
        uint32_t number;
        bool hasNumber;
        // The member "m" of the kept parameters.
        const char* params;
    };
    const Case cases[] = {
        {R"({"zentri":{"id":"bonus","number":17,"params":{"m":"x"}}})", true, "bonus", 17, true, "x"},
        {R"({"zentri":{"id":"b","n":"42","p":{"m":"y"},"params":{"m":"z"}}})", true, "b", 42, true, "z"},
        {R"({"zentri":{"id":"n","number":5,"n":6}})", true, "n", 5, true, ""},
        {R"({"zentri":{"id":"r","number":"4x"}})", true, "r", 0, false, ""},
        {R"({"zentri":{"id":"r","number":-3}})", true, "r", 0, false, ""},
        {R"({"zentri":{"id":"r","number":"99999999999"}})", true, "r", 0, false, ""},
        {R"({"zentri":{"number":1}})", false, "", 0, false, ""},
        {R"({"other":{"id":"r"}})", false, "", 0, false, ""},
        {"not json", false, "", 0, false, ""},
        {"", false, "", 0, false, ""},
    };
    for (const Case& c : cases) {
        auto parsed = parseRemoteNotification(c.text);
        ASSERT_EQ(parsed.has_value(), c.parsed) << c.text;
        if (!parsed) continue;
        EXPECT_EQ(parsed->kind, c.kind) << c.text;
        EXPECT_EQ(parsed->number, c.number) << c.text;
        EXPECT_EQ(parsed->hasNumber, c.hasNumber) << c.text;
        if (*c.params == '\0') {
            EXPECT_EQ(parsed->params, "") << c.text;
        } else {
            JsonDocument params(parsed->params);
            EXPECT_EQ(jsonValueToText(params.find("m"), ""), c.params) << c.text << " kept " << parsed->params;
        }
    }
}

TEST(RemoteNotifications, BonusShowsOncePerIdAlsoAfterARestart) {
    Push push;
    const std::string text = R"({"zentri":{"id":"b","n":17,"p":{"stat":"srv","m":"GIFT_MSG","message":"OTHER"}}})";
    {
        RemoteNotificationManager manager(push.services());
        EXPECT_TRUE(manager.handleRemoteText(text));
        EXPECT_TRUE(push.rewards.empty()) << "nothing shows before the next screen change";
        screenChange();
        ASSERT_EQ(push.rewards.size(), 1u);
        EXPECT_EQ(push.rewards[0].first.stat, "remote_notification_bonus");
        EXPECT_EQ(push.rewards[0].second, "GIFT_MSG") << "the short name first";
        EXPECT_EQ(push.config.getString("processed_remote_notifications"), "17");
        push.rewardListener->onDialogResult(nullptr, 0);
        EXPECT_TRUE(manager.getCurrent()->done);
    }
    RemoteNotificationManager restarted(push.services());
    EXPECT_TRUE(restarted.handleRemoteText(text));
    screenChange();
    EXPECT_EQ(push.rewards.size(), 1u) << "dropped: handed out in an earlier run";
    EXPECT_EQ(restarted.queued(), 0u);
}

TEST(RemoteNotifications, OnePerScreenChangeAndOnlyAfterTheCurrentIsDone) {
    Push push;
    RemoteNotificationManager manager(push.services());
    manager.handleRemoteNotification("news", 3, R"({"m":"FIRST"})");
    manager.handleRemoteNotification("n", 1, R"({"m":"SECOND"})");
    screenChange();
    ASSERT_EQ(push.boxes.size(), 1u);
    EXPECT_EQ(push.boxes[0].message, "FIRST");
    screenChange();
    EXPECT_EQ(push.boxes.size(), 1u) << "the first is still on screen";
    static_cast<RemoteNotificationNews*>(push.boxes[0].delegate)->onBoxResult(JMessageBox::kMiddle);
    screenChange();
    ASSERT_EQ(push.boxes.size(), 2u);
    EXPECT_EQ(push.boxes[1].message, "SECOND");
    EXPECT_EQ(push.config.getString("processed_remote_notifications"), "1,3") << "ascending";
}

TEST(RemoteNotifications, NewsRunsOnlyAllowedCommandsFromItsFirstButton) {
    struct Case {
        const char* params;
        const char* first;
        const char* second;
        int press;
        std::vector<std::pair<std::string, std::vector<std::string>>> commands;
    };
    const Case cases[] = {
        {R"({"message":"NEWS","button":"NEWS_GO","action":"layout","params":["Shop"]})", "Go there",
         "MESSAGEBOX_CANCEL", JMessageBox::kLeft, {{"layout", {"Shop"}}}},
        {R"({"m":"NEWS","b":"NEWS_GO","a":"play_episode","p":"winter"})", "Go there", "MESSAGEBOX_CANCEL",
         JMessageBox::kLeft, {{"play_episode", {"winter"}}}},
        {R"({"message":"NEWS","button":"NEWS_GO","action":"layout","params":["Shop"]})", "Go there",
         "MESSAGEBOX_CANCEL", JMessageBox::kRight, {}},
        {R"({"message":"NEWS","button":"NEWS_GO"})", "DISMISS", "", JMessageBox::kLeft, {}},
        {R"({"message":"NEWS","button":"NEWS_GO","action":"quit","params":["now"]})", "DISMISS", "",
         JMessageBox::kLeft, {}},
        {R"({"message":"NEWS","button":"NEWS_GO","action":"setup_remote_notifications","p":["on"]})", "DISMISS",
         "", JMessageBox::kLeft, {}},
    };
    for (const Case& c : cases) {
        Push push;
        RemoteNotificationManager manager(push.services());
        ASSERT_TRUE(manager.handleRemoteNotification("news", 0, c.params, false));
        screenChange();
        ASSERT_EQ(push.boxes.size(), 1u) << c.params;
        EXPECT_EQ(push.boxes[0].message, "NEWS");
        EXPECT_EQ(push.boxes[0].first, c.first) << c.params;
        EXPECT_EQ(push.boxes[0].second, c.second) << c.params;
        auto* news = static_cast<RemoteNotificationNews*>(push.boxes[0].delegate);
        news->onBoxResult(c.press);
        EXPECT_EQ(push.commands, c.commands) << c.params;
        EXPECT_TRUE(news->done);
    }
}

TEST(RemoteNotifications, UnknownKindIsRejected) {
    Push push;
    RemoteNotificationManager manager(push.services());
    EXPECT_FALSE(manager.handleRemoteNotification("survey", 1, "{}"));
    EXPECT_FALSE(manager.handleRemoteText(R"({"zentri":{"id":"x","n":2}})"));
    EXPECT_EQ(manager.queued(), 0u);
    screenChange();
    EXPECT_TRUE(push.boxes.empty());
    EXPECT_EQ(push.config.getString("processed_remote_notifications"), "");
}

TEST(RemoteNotifications, MessagesWithoutIdDoNotBlockLaterOnes) {
    Push push;
    RemoteNotificationManager manager(push.services());
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(manager.handleRemoteText(R"({"zentri":{"id":"r"}})"));
        screenChange();
        EXPECT_TRUE(manager.getCurrent() != nullptr && manager.getCurrent()->done) << "shown " << i;
    }
    EXPECT_EQ(push.config.getString("processed_remote_notifications"), "") << "no id is recorded";
    EXPECT_EQ(manager.queued(), 0u);
}

TEST(RemoteNotifications, ConfirmingTheBonusChoice) {
    struct Case {
        bool on;
        int result;
        bool stored;
        bool device;
        int state;
        int events;
    };
    const Case cases[] = {
        {true, JMessageBox::kLeft, true, true, 1, 1},
        {true, RemoteNotificationManager::kResultNo, false, false, 0, 0},
        {false, JMessageBox::kLeft, false, false, 0, 1},
    };
    for (const Case& c : cases) {
        Push push;
        push.config.setBool("config_remote_notification_state", false);
        RemoteNotificationManager manager(push.services());
        struct Counter : EventListener {
            int n = 0;
            bool onEvent(Event*) override { return ++n, false; }
        } counter;
        EventDispatcher::instance()->addListener("ev_bonus_choice", &counter);
        manager.confirmSetBonuses(c.on, "ev_bonus_choice");
        ASSERT_EQ(push.boxes.size(), 1u);
        EXPECT_EQ(push.boxes[0].message, c.on ? "MESSAGEBOX_SET_BONUSES_ON" : "MESSAGEBOX_SET_BONUSES_OFF");
        EXPECT_EQ(push.boxes[0].first, "MESSAGEBOX_YES");
        EXPECT_EQ(push.boxes[0].second, "MESSAGEBOX_NO");
        manager.onBoxResult(static_cast<int>(push.boxes[0].tag), c.result);
        EXPECT_EQ(push.config.getBool("config_remote_notification_state"), c.stored);
        EXPECT_EQ(push.deviceFlag, c.device);
        EXPECT_EQ(manager.getState(), c.state);
        EXPECT_EQ(counter.n, c.events);
        EventDispatcher::instance()->removeListenerFromAll(&counter);
    }
}

TEST(RemoteNotifications, StartStateAndPushToken) {
    struct Case {
        const char* stored;
        bool device;
        int state;
        bool deviceAfter;
    };
    const Case cases[] = {
        {"", true, 2, true},     // first start: the device's flag is taken
        {"", false, 0, false},
        {"1", false, 1, true},   // the choice wins over the device
        {"0", true, 0, false},
        {"1", true, 2, true},
    };
    for (const Case& c : cases) {
        Push push;
        push.deviceFlag = c.device;
        if (*c.stored != '\0') push.config.setString("config_remote_notification_state", c.stored);
        RemoteNotificationManager manager(push.services());
        EXPECT_EQ(manager.getState(), c.state) << c.stored << c.device;
        EXPECT_EQ(push.deviceFlag, c.deviceAfter) << c.stored << c.device;
    }
    Push push;
    RemoteNotificationManager manager(push.services());
    push.config.setString("social_net_PushToken", "tok");
    Event changed("event_remote_notification_token_changed");
    EventDispatcher::instance()->dispatch(&changed);
    EXPECT_EQ(manager.getState(), 2);
    EXPECT_EQ(push.tokensSent, 1);
    push.config.setString("social_net_PushToken", "");
    EventDispatcher::instance()->dispatch(&changed);
    EXPECT_EQ(manager.getState(), 0);
    EXPECT_EQ(push.tokensSent, 2);
}

}  // namespace
