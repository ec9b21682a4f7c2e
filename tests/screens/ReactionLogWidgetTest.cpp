// The reaction log: reactions and notifications by time, the newest at the bottom, the item slots,
// the share offer rule, the seen mark and the icons it holds.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/ObjectFactory.h"
#include "game/FlowFixtures.h"
#include "screens/reaction/ReactionSharing.h"
#include "screens/widgets/ReactionLogWidget.h"
#include "screens/widgets/ScreenPictures.h"
#include "ui/UiTestSupport.h"

namespace {

using flowtest::FlowWorld;
using flowtest::PackageSpec;

class FakeNotifications : public NotificationLog {
  public:
    void addNotification(const NotificationInfo& info) override { entries.push_back(info); }
    std::vector<NotificationInfo> getNotifications() const override { return entries; }
    // Counted, not just flagged, so that a test can tell one call from several.
    void markLogSeen() override { ++seen; }
    std::vector<NotificationInfo> entries;
    int seen = 0;
};

const char kLog[] = R"(<ReactionLogWidget name="log" width="300" height="200"
    reaction_item_xml="items/reaction.xml" notification_item_xml="items/notification.xml"/>)";

class ReactionLogWidgetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ObjectFactory::registerWidgets();
        // The slots are 50 wide and start at 0, 60, 120 and 180. The row widths expected below
        // follow from this: 120 + 50 = 170 for three filled slots, 180 + 50 = 230 for four.
        host.addFile("screens/items/reaction.xml", R"(<Button width="300" height="60">
            <Widget name="1" x="0" width="50" height="50"/><Widget name="2" x="60" width="50" height="50"/>
            <Widget name="3" x="120" width="50" height="50"/><Widget name="4" x="180" width="50" height="50"/>
          </Button>)");
        host.addFile("screens/items/notification.xml", R"(<Widget width="300" height="40">
            <Button name="clicker"/><Image name="1" x="0" width="40" height="40"/>
            <Text name="2" x="50" width="200" height="40"/>
          </Widget>)");
        world.flow.load();
        world.flow.switchToGame("main");
        host.gameFlow = &world.flow;
        setNotificationLog(&notifications);
        // Replaces the element pictures by bare widgets that carry the element's name. No image
        // files are needed, and items() can read from a slot which element it shows.
        screenPictures().makeElementPicture = [](const Game::ElementInfo*, const std::string& name,
                                                 ElementTouchDelegate*) {
            return std::make_unique<Widget>(name);
        };
    }
    void TearDown() override {
        setNotificationLog(nullptr);
        // The factory is shared state, so it goes back to its defaults for the tests that follow.
        screenPictures() = ScreenPictures();
    }

    void react(const std::string& a, const std::string& b, const std::vector<std::string>& results,
               int64_t time) {
        LogicReactionInfo reaction(ReactionSource(a, b));
        for (const std::string& r : results) reaction.results.insert(r);
        reaction.setTime(time);
        // Added straight to the game's list, without playing the reaction, so a test picks the
        // times freely and may add them out of order.
        world.game("main")->lastReactions.push_back(reaction);
    }
    void notify(const std::string& message, int64_t time, const std::string& cmd = "") {
        NotificationInfo info;
        info.message = message;
        info.clickCommand = cmd;
        // The parameter and the handler are set even when there is no command, so the command
        // alone decides whether a notification can be clicked.
        info.clickParam = "p";
        info.clickHandler = "h";
        info.setTime(time);
        notifications.entries.push_back(info);
    }
    // Loads the log and refreshes it at once, so reactions, notifications and host settings have
    // to be in place before the call. Returns null when the factory gives something other than a
    // ReactionLogWidget.
    std::unique_ptr<ReactionLogWidget> make() {
        TiXmlDocument document;
        document.Parse(kLog);
        std::unique_ptr<Widget> made(ObjectFactory::instance()->create<Widget>("ReactionLogWidget"));
        auto* log = dynamic_cast<ReactionLogWidget*>(made.get());
        if (log == nullptr) return nullptr;
        // Until the cast has succeeded, the first pointer owns the widget and frees it on the
        // early return. From here to the return nobody else does.
        made.release();
        log->load("screens/log.xml", document.RootElement());
        log->refresh();
        return std::unique_ptr<ReactionLogWidget>(log);
    }
    // Each item as text: a reaction as its slots' pictures, a notification as its message.
    static std::vector<std::string> items(ReactionLogWidget& log) {
        std::vector<std::string> out;
        for (Widget* item : log.getContent()->getChildren()) {
            if (auto* reaction = dynamic_cast<ReactionLogItem*>(item)) {
                std::string text;
                for (const char* slot : {"1", "2", "3", "4"}) {
                    // A slot without a picture becomes "-", and a space follows each of the four.
                    // Fire and water giving steam therefore read "fire water steam - ", trailing
                    // space included.
                    const auto& held = reaction->findChild(slot, false)->getChildren();
                    text += held.empty() ? "-" : held.front()->getName();
                    text += " ";
                }
                out.push_back(text);
            } else if (auto* note = dynamic_cast<NotificationLogItem*>(item)) {
                out.push_back("note " + note->getInfo().message);
            }
        }
        return out;
    }

    FakeUiHost host;
    ScalerScope scaler{1024, 768};
    FlowWorld world{{PackageSpec("main")}};
    FakeNotifications notifications;
};

TEST_F(ReactionLogWidgetTest, EntriesInterleaveByTimeWithTheNewestAtTheBottom) {
    // The times are deliberately out of order, 300 before 100, and the notifications fall between
    // them. Listing in the order of adding, or by kind, would fail.
    react("fire", "water", {"steam"}, 300);
    react("earth", "water", {"mud", "steam"}, 100);
    notify("NOTE_B", 200);
    notify("NOTE_D", 400);
    notify("NOTE_E", 500);
    auto log = make();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(items(*log), (std::vector<std::string>{"earth water mud steam ", "note NOTE_B",
                                                     "fire water steam - ", "note NOTE_D", "note NOTE_E"}));
    const ofRectangle& content = log->getContent()->getRect();
    EXPECT_GT(content.height, 200.0f);
    // The content is higher than the 200 of the view, so its y must be negative for the lower
    // edges to meet: the log opens scrolled to its end, at the newest entry.
    EXPECT_FLOAT_EQ(content.y + content.height, 200.0f);
}

TEST_F(ReactionLogWidgetTest, AReactionItemEndsAtItsLastResultsSlot) {
    react("fire", "water", {"steam"}, 1);
    auto log = make();
    auto* item = dynamic_cast<ReactionLogItem*>(log->getContent()->getChildren().front());
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->getRect().width, 170.0f);
    // A click on the row reaches the log through this delegate; the share offer depends on it.
    EXPECT_EQ(item->getDelegate(), log.get());
    // The slot beyond holds nothing and is not shown (nothing lies past the row's end).
    EXPECT_TRUE(item->findChild("3", false)->isVisible());
    EXPECT_FALSE(item->findChild("4", false)->isVisible());
}

// An item filled again with a longer reaction shows the slots it fills now.
TEST_F(ReactionLogWidgetTest, AReactionItemShowsTheSlotsItFills) {
    react("fire", "water", {"steam"}, 1);
    auto log = make();
    auto* item = dynamic_cast<ReactionLogItem*>(log->getContent()->getChildren().front());
    ASSERT_NE(item, nullptr);
    LogicReactionInfo longer(ReactionSource("earth", "water"));
    longer.results.insert("mud");
    longer.results.insert("steam");
    // The row was built for three slots, so slot 4 is hidden by now. Filling it again has to show
    // that slot and widen the row from 170 to 230; hiding alone would leave the second result
    // unseen.
    item->setReaction(longer);
    for (const char* slot : {"1", "2", "3", "4"}) EXPECT_TRUE(item->findChild(slot, false)->isVisible()) << slot;
    EXPECT_FLOAT_EQ(item->getRect().width, 230.0f);
}

TEST_F(ReactionLogWidgetTest, ANotificationRunsItsCommandOnlyWhenItHasOne) {
    notify("WITH", 1, "layout");
    notify("WITHOUT", 2);
    auto log = make();
    // The rows come by time, so the first count belongs to WITH and the second to WITHOUT.
    std::vector<size_t> counts;
    for (Widget* item : log->getContent()->getChildren())
        counts.push_back(static_cast<JButton*>(item->findChild("clicker", true))->getClickCommands().size());
    EXPECT_EQ(counts, (std::vector<size_t>{1, 0}));
    // No icon could be had: none is held, and the message takes the icon's room.
    EXPECT_TRUE(log->getAcquiredIcons().empty());
    EXPECT_FLOAT_EQ(log->getContent()->getChildren().front()->findChild("2", true)->getRect().x, 0.0f);
}

TEST_F(ReactionLogWidgetTest, AReactionIsOfferedForSharingUnlessSharingIsHidden) {
    react("fire", "water", {"steam"}, 1);
    notify("NOTE", 2);
    for (const bool hidden : {true, false}) {
        // One host serves both rounds, so boxes left from the round before would spoil the count.
        host.filledBoxes.clear();
        host.config["social_net_config_hidden"] = hidden ? "1" : "0";
        auto log = make();
        auto* item = dynamic_cast<JButton*>(log->getContent()->getChildren().front());
        ASSERT_NE(item, nullptr);
        item->click();
        // A button that is no reaction row goes through the same handler and must offer nothing.
        // If it did, there would be two boxes in the round with sharing shown.
        JButton other("other");
        log->buttonClicked(&other);
        ASSERT_EQ(host.filledBoxes.size(), hidden ? 0u : 1u);
        if (!hidden) {
            EXPECT_EQ(host.filledBoxes[0].first, "MESSAGEBOX_NO");
            EXPECT_EQ(host.filledBoxes[0].second, "MESSAGEBOX_YES");
            // The log keeps the clicked reaction, written as its sources, an equals sign and its
            // results.
            EXPECT_EQ(log->getSharedReaction().toString(), "fire,water = steam");
        }
    }
}

TEST_F(ReactionLogWidgetTest, WithTheSocialSharingInstalledAReactionOpensItsShareBox) {
    // Installs itself when made and puts the previous sharing back when destroyed, so it holds for
    // one round of the loop.
    struct Sharing : ReactionSharing {
        Sharing() : before(setReactionSharing(this)) {}
        ~Sharing() override { setReactionSharing(before); }
        void showShareBox(const LogicReactionInfo& reaction, const std::string& network) override {
            shown.push_back(reaction.toString() + "|" + network);
        }
        void discoverElement(const std::string&) override {}
        void postScore(uint32_t) override {}
        ReactionSharing* before;
        std::vector<std::string> shown;
    };
    react("fire", "water", {"steam"}, 1);
    for (const bool hidden : {true, false}) {
        Sharing sharing;
        host.filledBoxes.clear();
        host.config["social_net_config_hidden"] = hidden ? "1" : "0";
        // Declared after the sharing, so the log is destroyed first and never outlives the sharing
        // it may call.
        auto log = make();
        auto* item = dynamic_cast<JButton*>(log->getContent()->getChildren().front());
        ASSERT_NE(item, nullptr);
        item->click();
        // The text ends at the bar because the click names no network.
        EXPECT_EQ(sharing.shown, hidden ? std::vector<std::string>{}
                                        : std::vector<std::string>{"fire,water = steam|"});
        // The box is the sharing's: the widget posts none of its own.
        EXPECT_TRUE(host.filledBoxes.empty());
        EXPECT_EQ(log->getShareBox(), nullptr);
    }
}

TEST_F(ReactionLogWidgetTest, OpeningTheLogMarksTheNotificationsSeen) {
    auto log = make();
    log->activate();
    // Exactly one call, and it comes from activate(): building and refreshing the log in make()
    // must not mark anything.
    EXPECT_EQ(notifications.seen, 1);
}

TEST_F(ReactionLogWidgetTest, ALogOfAVisitListsOnlyTheReactionsSinceItBegan) {
    react("fire", "water", {"steam"}, 100);
    react("earth", "water", {"mud"}, 300);
    react("air", "fire", {"smoke"}, 400);
    notify("NOTE_B", 350);
    // The limit counts as inside: since 300 keeps the reaction at 300 and drops the one at 100.
    // The notification at 350 is left out although it is later, because a visit's log lists
    // reactions alone. 401 lies past the last reaction and leaves the log empty, and -1 stands for
    // the whole log, notifications included.
    struct Case {
        int64_t since;
        std::vector<std::string> shown;
    } cases[] = {
        {300, {"earth water mud - ", "air fire smoke - "}},
        {401, {}},
        {-1, {"fire water steam - ", "earth water mud - ", "note NOTE_B", "air fire smoke - "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.since);
        auto log = make();
        log->showSince(c.since);
        // make() has already filled the log without a limit, so the rows must be built again for
        // the new start time to show.
        log->refresh();
        log->activate();
        EXPECT_EQ(items(*log), c.shown);
    }
    // Only the whole log marks the notifications seen.
    EXPECT_EQ(notifications.seen, 1);
}

TEST_F(ReactionLogWidgetTest, WithoutAGameOnlyNotificationsAreListed) {
    react("fire", "water", {"steam"}, 1);
    notify("NOTE", 2);
    // Cleared before the log is made. The reactions come from the current game and disappear with
    // it, while the notifications have their own source and stay.
    host.gameFlow = nullptr;
    auto log = make();
    EXPECT_EQ(items(*log), (std::vector<std::string>{"note NOTE"}));
}

}  // namespace
