// The menu screens headless: the main menu's offer once a run, the play menus' tiles for exactly the
// open packages, the options written to the configuration, the PIN screen with its debug codes, and
// the cross promotion's rule and statistics text.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "MenusTestSupport.h"
#include "app/CheatCodes.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/ObjectFactory.h"
#include "game/FlowFixtures.h"
#include "menus/CrossPromotion.h"
#include "menus/LayoutMainMenu.h"
#include "menus/LayoutOptions.h"
#include "menus/LayoutPinCode.h"
#include "menus/LayoutTeaser.h"
#include "menus/PlayMenu.h"
#include "menus/TeaserElementImage.h"
#include "platform/desktop/SteamDevice.h"
#include "screens/widgets/EpisodeButton.h"
#include "ui/dialogs/MessageBoxShowInAppBonus.h"
#include "ui/dialogs/WaitScreen.h"
#include "ui/effects/ActionLeaves.h"
#include "ui/effects/Easing.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/JCheckButton.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ScrollView.h"

#include <tinyxml.h>

#include <algorithm>
#include <tuple>

namespace {

// Keeps the events of the names given, with their sender and payload word.
class EventRecorder : public EventListener {
  public:
    // Registers for each name through the member names_, since the parameter has already been
    // moved from. From then on the dispatcher holds a plain pointer to this object.
    explicit EventRecorder(std::vector<const char*> names) : names_(std::move(names)) {
        for (const char* name : names_) EventDispatcher::instance()->addListener(name, this);
    }
    // The dispatcher is a singleton that outlives the recorder, which tests keep as a local
    // variable. Without this it would go on calling a destroyed object in the tests that follow.
    ~EventRecorder() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    // Sender and payload are kept as raw pointers for comparing. Where an event carries strings,
    // they are copied into text here, while the sender's data is known to exist.
    bool onEvent(Event* event) override {
        Entry entry{std::string(event->name), event->sender, event->userData, {}};
        // In this event the sender field is no object but a C string with the statistic's key, and
        // the payload is a C string too. They are joined with a bar, so "STAT_CROSS_PROMO_CLICK"
        // and "zc, ReactionResult" become "STAT_CROSS_PROMO_CLICK|zc, ReactionResult".
        if (event->name == event_names::kEventCommonSendStatCstring) {
            entry.text = std::string(static_cast<const char*>(event->sender)) + "|" +
                         static_cast<const char*>(event->userData);
        }
        // The payload here is a pointer to a std::string, not a C string, so the cast must stay in
        // step with whoever sends the language event.
        if (event->name == event_names::kEventChangeLanguage)
            entry.text = *static_cast<const std::string*>(event->userData);
        entries.push_back(entry);
        return false;
    }
    // One recorded event. The entry owns name and text; sender and payload belong to the code that
    // sent the event, and payload may even be a plain integer stored in the pointer. Dereference
    // it only for an event known to carry an address, and while its target lives.
    struct Entry {
        std::string name;
        const void* sender;
        void* payload;
        std::string text;
    };
    std::vector<Entry> entries;

  private:
    std::vector<const char*> names_;
};

// Builds a pack whose amounts stay empty when mana is 0, instead of holding an entry of zero. That
// empty pack is the tests' case of a bonus not worth showing.
InAppBonusPack bundle(int mana) {
    InAppBonusPack pack{"inapp3", "Bundle", {}};
    if (mana != 0) pack.amounts["mana"] = mana;
    return pack;
}

// --- the main menu ----------------------------------------------------------------------------------

class MainMenuTest : public ::testing::Test {
  protected:
    // Whether the run's offer was made is static state of LayoutMainMenu, not of one menu object.
    // It has to be reset before a test, or an earlier test's showing would suppress the offers
    // here.
    void SetUp() override {
        LayoutMainMenu::startNewRun();
        ui.config["messagebox_inapp_bonus_show"] = "1";
        ui.mainOpened = 20;
    }
    // Resets the static flag again, so that tests outside this fixture do not inherit a run that
    // has already made its offer.
    void TearDown() override { LayoutMainMenu::startNewRun(); }

    MenusUiHost ui;
    TestMenuHost menus;
};

// The first refresh of a run asks the host about the low-mana offer, and only a "no" leads on to
// the bonus box. With the offer due and a bundle of 100 mana no box appears, though the same
// bundle gives one when the offer is not due.
TEST_F(MainMenuTest, TheFirstShowingOffersTheLowManaOfferElseTheBonusBoxAndLaterOnesNothing) {
    const struct {
        const char* what;
        bool lowManaDue;
        int bundleMana;
        bool bonusBox;
    } cases[] = {
        {"the low-mana offer is due: it alone", true, 100, false},
        {"no offer, a bonus worth showing: the bonus box", false, 100, true},
        {"no offer, nothing worth showing: nothing", false, 0, false},
    };
    // The cases share one host, so the run flag, the check counter and the list of boxes are all
    // reset here; a box left from the second case would fail the third.
    for (const auto& c : cases) {
        LayoutMainMenu::startNewRun();
        menus.offerChecks = 0;
        menus.offerDue = c.lowManaDue;
        ui.bonusPacks = {bundle(c.bundleMana)};
        ui.ownedBoxes.clear();
        LayoutMainMenu menu;
        menu.refresh();
        // One check is expected in all the cases, including those where the answer is no: asking
        // is what counts, not the offer being made.
        EXPECT_EQ(menus.offerChecks, 1) << c.what;
        ASSERT_EQ(ui.ownedBoxes.size(), c.bonusBox ? 1u : 0u) << c.what;
        if (c.bonusBox) {
            auto* box = dynamic_cast<MessageBoxShowInAppBonus*>(ui.ownedBoxes.front().get());
            ASSERT_NE(box, nullptr) << c.what;
            EXPECT_EQ(box->getLayoutFile(), "message_box/message_box_inapp_bonus.xml");
        }
        // The run's chance is used up even in the case that showed nothing, so a bonus that
        // becomes worth showing later in the run does not bring up a box.
        EXPECT_TRUE(LayoutMainMenu::hasOffered()) << c.what;

        // Later showings in the run, on this screen or a new one, ask and show nothing.
        menus.offerDue = false;
        menu.refresh();
        LayoutMainMenu another;
        another.refresh();
        // Still one check after three refreshes on two menu objects, which holds only because the
        // flag is shared by all menus of the run.
        EXPECT_EQ(menus.offerChecks, 1) << c.what;
        EXPECT_EQ(ui.ownedBoxes.size(), c.bonusBox ? 1u : 0u) << c.what;
    }
}

// The reward request is not bound to the once-a-run flag: three refreshes, two on the first menu
// and one on another, give three requests.
TEST_F(MainMenuTest, EachRefreshAsksTheServerForTheReward) {
    LayoutMainMenu::startNewRun();
    menus.rewardRequests = 0;
    LayoutMainMenu menu;
    menu.refresh();
    EXPECT_EQ(menus.rewardRequests, 1);
    // Later refreshes, once the offers are done, still ask.
    menu.refresh();
    LayoutMainMenu another;
    another.refresh();
    EXPECT_EQ(menus.rewardRequests, 3);
}

TEST_F(MainMenuTest, TheSocialButtonsAreCountedForTheStatistics) {
    EventRecorder events({event_names::kEventFacebookClick, event_names::kEventTwitterClick,
                          event_names::kEventGoogleplusClick});
    LayoutMainMenu menu;
    EXPECT_TRUE(menu.handleCommand("facebook_click", {}));
    EXPECT_TRUE(menu.handleCommand("twitter_click", {}));
    EXPECT_TRUE(menu.handleCommand("googleplus_click", {}));
    // A command the menu does not know is answered with false, while the three social commands
    // return true.
    EXPECT_FALSE(menu.handleCommand("share", {}));
    ASSERT_EQ(events.entries.size(), 3u);
    EXPECT_EQ(events.entries[0].name, "event_facebook_click");
    EXPECT_EQ(events.entries[1].name, "event_twitter_click");
    EXPECT_EQ(events.entries[2].name, "event_googleplus_click");
    EXPECT_EQ(events.entries[0].payload, nullptr);
}

// --- the play menus -----------------------------------------------------------------------------------

constexpr char kTile[] = R"(<Widget width="300" height="150">
  <Text name="title" x="0" y="0" width="300" height="40"/>
  <Button name="play" x="50" y="60" width="200" height="60"><Click cmd="layout" param="Nowhere"/></Button>
  <Text name="locked" x="0" y="80" width="300" height="40"/>
</Widget>)";

// The containers fit the tiles exactly: two columns take 300 + 20 + 300 = 620 in width, two rows
// 150 + 20 + 150 = 320 in height. Changing tile size or gap means changing the containers and the
// positions the tests expect.
constexpr char kPortraitMenu[] = R"(<Widget name="PlayMenu" episode_tile="tile.xml" tile_columns="2"
    tile_width="300" tile_height="150" tile_gap="20">
  <Widget name="episodes" x="0" y="100" width="620" height="320"/>
  <Widget name="modes" x="0" y="500" width="620" height="320"/>
</Widget>)";

// One tile a row in a container that shows one row: the rows scroll.
constexpr char kScrollingMenu[] = R"(<Widget name="PlayMenu" episode_tile="tile.xml" tile_columns="1"
    tile_width="300" tile_height="150" tile_gap="20">
  <Widget name="episodes" x="0" y="100" width="620" height="320"/>
  <ScrollView name="modes" x="0" y="500" width="620" height="160" scroll="ver" auto_layout="0"/>
</Widget>)";

// Three columns need 3 * 300 + 2 * 20 = 940, the width of both tile containers. The children of
// "pages" become the menu's pages under their own names, and each tab's "mark" is what shows which
// of them is current.
constexpr char kLandscapeMenu[] = R"(<Widget name="PlayMenu" episode_tile="tile.xml" tile_columns="3"
    tile_width="300" tile_height="150" tile_gap="20">
  <Button name="tab_main" x="400" y="100" width="240" height="64"><Image name="mark" width="40" height="40"/></Button>
  <Button name="tab_more" x="660" y="100" width="240" height="64"><Image name="mark" width="40" height="40"/></Button>
  <Widget name="pages" x="0" y="200" width="1366" height="400">
    <Widget name="main" width="1366" height="400"><Widget name="episodes" x="43" width="940" height="320"/></Widget>
    <Widget name="more" width="1366" height="400"><Widget name="modes" x="43" width="940" height="320"/></Widget>
  </Widget>
</Widget>)";

// A small game world with four packages: ep_1 and quest_a start open, ep_2 and puzzle_a start
// locked. Tests open the locked ones through the flow to see the menus change.
class PlayMenuTest : public ::testing::Test {
  protected:
    // Widget classes are registered before any layout is read, because the factory creates widgets
    // by the names found in the XML. The package specs must be complete before FlowWorld is built
    // from them.
    PlayMenuTest() : scaler(1366, 768) {
        ObjectFactory::registerWidgets();
        flowtest::PackageSpec first("ep_1");
        first.listAttributes = R"(next="ep_2" unlocked="1")";
        flowtest::PackageSpec second("ep_2");
        flowtest::PackageSpec quest("quest_a", "quest");
        quest.listAttributes = R"(unlocked="1")";
        flowtest::PackageSpec puzzle("puzzle_a", "puzzle");
        world = std::make_unique<flowtest::FlowWorld>(
            std::vector<flowtest::PackageSpec>{first, second, quest, puzzle});
        world->flow.load();
        // The menus are constructed without a flow argument, so they depend on the host for it.
        // The pointer is not owning; the world member keeps the flow alive.
        ui.gameFlow = &world->flow;
        ui.addFile("tile.xml", kTile);
        ui.addFile("play_menu.xml", kPortraitMenu);
        ui.addFile("play_menu_landscape.xml", kLandscapeMenu);
        ui.addFile("play_menu_scrolling.xml", kScrollingMenu);
    }

    // The tiles of a container: package names, and the command each one's Play sends.
    static std::vector<std::string> tilesOf(Widget* container) {
        std::vector<std::string> names;
        // A missing container gives an empty list, so the caller's comparison with the expected
        // names fails cleanly instead of crashing on a null pointer.
        if (container == nullptr) return names;
        for (Widget* tile : container->getChildren()) {
            EXPECT_NE(dynamic_cast<EpisodeButton*>(tile), nullptr);
            auto* play = dynamic_cast<JButton*>(tile->findChild("play", true));
            EXPECT_NE(play, nullptr);
            // ASSERT macros cannot be used in a function that returns a value, and EXPECT carries
            // on after a failure, so the null pointer and the empty command list need their own
            // guards.
            if (play != nullptr) {
                // The tile file already gives Play a click command, "layout" to "Nowhere". Exactly
                // one command, play_episode with the tile's name, proves that the menu replaces
                // the one from the file and does not add to it.
                EXPECT_EQ(play->getClickCommands().size(), 1u) << tile->getName();
                if (!play->getClickCommands().empty()) {
                    EXPECT_EQ(play->getClickCommands()[0].cmd, "play_episode");
                    EXPECT_EQ(play->getClickCommands()[0].params, std::vector<std::string>{tile->getName()});
                }
            }
            names.push_back(tile->getName());
        }
        return names;
    }

    // Declared first, so the 1366 by 768 scaling is in place before the host and the world are
    // built and lasts until both are gone.
    ScalerScope scaler;
    MenusUiHost ui;
    std::unique_ptr<flowtest::FlowWorld> world;
};

TEST_F(PlayMenuTest, TheOpenPackagesInOrderMainGamesFirst) {
    // The locked ep_2 and puzzle_a are left out, although ep_1 names ep_2 as its next package.
    EXPECT_EQ(playMenuPackages(world->flow), (std::vector<std::string>{"ep_1", "quest_a"}));
    world->flow.getCurrentGame("puzzle_a")->unlock();
    world->flow.getCurrentGame("ep_2")->unlock();
    // The order comes neither from unlocking, where puzzle_a came before ep_2, nor from the
    // package list, where quest_a stands before puzzle_a. A newly opened main game moves in ahead
    // of the other kinds.
    EXPECT_EQ(playMenuPackages(world->flow),
              (std::vector<std::string>{"ep_1", "ep_2", "puzzle_a", "quest_a"}));
}

TEST_F(PlayMenuTest, APackageWhoseScreenThisShapeLacksGetsNoTile) {
    ui.missingScreens = {"Groups"};
    // With the "Groups" screen missing even the open packages drop out, so the list may be empty.
    // The answer is worked out on each call: clearing missingScreens brings both packages back
    // with no reload.
    EXPECT_EQ(playMenuPackages(world->flow), std::vector<std::string>{});
    ui.missingScreens.clear();
    EXPECT_EQ(playMenuPackages(world->flow), (std::vector<std::string>{"ep_1", "quest_a"}));
}

TEST_F(PlayMenuTest, ThePortraitMenuHasATileForEachOpenPackageAndFollowsUnlocking) {
    PlayMenu menu;
    menu.setXml("play_menu.xml");
    menu.refresh();
    EXPECT_EQ(tilesOf(menu.findChild("episodes", true)), std::vector<std::string>{"ep_1"});
    EXPECT_EQ(tilesOf(menu.findChild("modes", true)), std::vector<std::string>{"quest_a"});
    // The one tile of a row is centred in its container.
    Widget* tile = menu.findChild("episodes", true)->getChildren().front();
    // Centred means (620 - 300) / 2 = 160 from the container's left edge; with two tiles the row
    // would fill the whole 620.
    EXPECT_FLOAT_EQ(tile->getRect().x, 160.0f);
    auto* title = dynamic_cast<Label*>(tile->findChild("title", true));
    ASSERT_NE(title, nullptr);
    // The title's text is built from the package name: ep_1 in capitals behind the prefix
    // EPISODE_.
    EXPECT_EQ(title->getText(), "EPISODE_EP_1");

    // Unlocking alone is not expected to change a menu already built; the refresh after it
    // rebuilds the tiles. The "modes" container must come out unchanged.
    world->flow.getCurrentGame("ep_2")->unlock();
    menu.refresh();
    EXPECT_EQ(tilesOf(menu.findChild("episodes", true)), (std::vector<std::string>{"ep_1", "ep_2"}));
    EXPECT_EQ(tilesOf(menu.findChild("modes", true)), std::vector<std::string>{"quest_a"});
}

// Rows beyond a scrolling container's height go into its content, which grows to hold them; a
// refresh replaces them rather than adding more.
TEST_F(PlayMenuTest, RowsThatDoNotFitAScrollingContainerScroll) {
    // Opens a second package for "modes". With one column that makes two rows, more than the 160
    // high view can show.
    world->flow.getCurrentGame("puzzle_a")->unlock();
    PlayMenu menu;
    menu.setXml("play_menu_scrolling.xml");
    menu.refresh();
    auto* modes = dynamic_cast<ScrollView*>(menu.findChild("modes", true));
    ASSERT_NE(modes, nullptr);
    // The first pass checks the tiles from the refresh above, the second those after one more
    // refresh. If tiles were added instead of replaced, the second pass would find four children,
    // not two.
    for (int refresh = 0; refresh < 2; ++refresh) {
        EXPECT_EQ(tilesOf(modes), (std::vector<std::string>{"puzzle_a", "quest_a"})) << refresh;
        ASSERT_EQ(modes->getContent()->getChildren().size(), 2u);
        // The second row starts one tile and one gap down: 150 + 20 = 170. Both rows together need
        // 150 + 20 + 150 = 320, which the content must reach while the view itself stays lower.
        EXPECT_FLOAT_EQ(modes->getContent()->getChildren()[1]->getRect().y, 170.0f);
        EXPECT_GE(modes->getContent()->getRect().height, 320.0f);
        EXPECT_LT(modes->getRect().height, modes->getContent()->getRect().height);
        menu.refresh();
    }
}

TEST_F(PlayMenuTest, TheLandscapeMenuKeepsItsPagesOnItsOwnController) {
    PlayMenuLandscape menu;
    menu.setXml("play_menu_landscape.xml");
    menu.refresh();
    // The menu acts as the delegate of a page controller it holds itself, so changing a page here
    // does not go through the controller that changes whole screens.
    EXPECT_EQ(menu.getPageController().getDelegate(), &menu);
    EXPECT_EQ(menu.getPageNames(), (std::vector<std::string>{"main", "more"}));
    // Runs five updates of 16 ms. The test lets these frames pass after each change of page before
    // it looks at the result, since the change is carried forward by update.
    auto frames = [&menu] {
        for (int i = 0; i < 5; ++i) {
            double dt = 16.0;
            menu.update(dt);
        }
    };
    frames();
    EXPECT_EQ(menu.getCurrentPage(), "main");
    EXPECT_EQ(menu.getPageController().currentName(), "main");
    // The tab of the page shown is marked, the other not.
    auto shownMarks = [&menu] {
        return std::make_pair(menu.findChild("tab_main", true)->findChild("mark", false)->isVisible(),
                              menu.findChild("tab_more", true)->findChild("mark", false)->isVisible());
    };
    EXPECT_EQ(shownMarks(), (std::pair<bool, bool>(true, false)));
    // Only the current page is in the tree.
    EXPECT_NE(menu.findChild("episodes", true), nullptr);
    EXPECT_EQ(menu.findChild("modes", true), nullptr);
    EXPECT_EQ(tilesOf(menu.getPage("main")->findChild("episodes", true)), std::vector<std::string>{"ep_1"});
    // The page "more" is not in the tree at this point, yet its tiles are already there when it is
    // fetched with getPage. A refresh must therefore fill all pages, not just the one shown.
    EXPECT_EQ(tilesOf(menu.getPage("more")->findChild("modes", true)), std::vector<std::string>{"quest_a"});

    EXPECT_TRUE(menu.handleCommand("change", {"more"}));
    frames();
    EXPECT_EQ(menu.getCurrentPage(), "more");
    EXPECT_EQ(menu.findChild("episodes", true), nullptr);
    EXPECT_NE(menu.findChild("modes", true), nullptr);
    EXPECT_EQ(shownMarks(), (std::pair<bool, bool>(false, true)));
    // An unknown page name is ignored. It must not enter the history either, since the "back" that
    // follows still leads from "more" to "main".
    menu.changePage("nowhere", "");
    frames();
    EXPECT_EQ(menu.getCurrentPage(), "more");
    menu.changePage("back", "");
    frames();
    EXPECT_EQ(menu.getCurrentPage(), "main");
    EXPECT_EQ(shownMarks(), (std::pair<bool, bool>(true, false)));
}

// --- the options ------------------------------------------------------------------------------------

constexpr char kOptions[] = R"(<Widget name="Options">
  <CheckButton name="sound" x="100" y="100" width="96" height="48"><Image name="on"/><Image name="off"/></CheckButton>
  <CheckButton name="music" x="100" y="200" width="96" height="48"><Image name="on"/><Image name="off"/></CheckButton>
  <CheckButton name="voice" x="100" y="300" width="96" height="48"><Image name="on"/><Image name="off"/></CheckButton>
  <CheckButton name="kids_safe" x="100" y="400" width="96" height="48"><Image name="on"/><Image name="off"/></CheckButton>
</Widget>)";

class OptionsTest : public ::testing::Test {
  protected:
    // The settings are written before the screen's first refresh, because that is when the
    // switches take their state from the configuration. All tests here start with sound, music and
    // voice on, kids safe off and no PIN.
    OptionsTest() : scaler(1366, 768) {
        ObjectFactory::registerWidgets();
        ui.store = &config;
        ui.addFile("options.xml", kOptions);
        config.setInt("options_pin_code", -1);
        for (const char* key : {"options_sound", "options_music", "options_voice"}) config.setBool(key, true);
        config.setBool("options_kids_safe", false);
        options.setXml("options.xml");
        options.refresh();
    }
    // Gives null when the button is missing or is of another type, which tap checks before using
    // it.
    JCheckButton* button(const std::string& name) {
        return dynamic_cast<JCheckButton*>(options.findChild(name, true));
    }
    // Presses and releases at a point 10 units inside the button's corner, sent to the screen
    // rather than to the button, so hit testing takes part. The rectangle can be used as it is
    // because the buttons lie directly in the screen's root at the origin.
    void tap(const std::string& name) {
        JCheckButton* b = button(name);
        ASSERT_NE(b, nullptr);
        const ofPoint p(b->getRect().x + 10, b->getRect().y + 10);
        options.touchDown(p);
        options.touchUp(p);
    }

    ScalerScope scaler;
    MenusUiHost ui;
    TestMenuHost menus;
    Config config;
    LayoutOptionsLandscape options;
};

// Two taps on each switch check both directions, and the setting and the visible state are
// compared after the first, so neither can change without the other.
TEST_F(OptionsTest, EachSwitchShowsAndWritesItsSetting) {
    for (const auto& [name, key] : std::map<std::string, std::string>{
             {"sound", "options_sound"}, {"music", "options_music"}, {"voice", "options_voice"}}) {
        ASSERT_TRUE(config.getBool(key)) << key;
        EXPECT_EQ(button(name)->getCheckState(), JCheckButton::kOn) << name;
        tap(name);
        EXPECT_FALSE(config.getBool(key)) << key;
        EXPECT_EQ(button(name)->getCheckState(), JCheckButton::kOff) << name;
        tap(name);
        EXPECT_TRUE(config.getBool(key)) << key;
    }
    // The screen shows what the configuration holds when it is shown again.
    config.setBool("options_music", false);
    // A value written straight to the configuration reaches the button only through this refresh.
    // The sound switch, which was not touched, must keep its state.
    options.refresh();
    EXPECT_EQ(button("music")->getCheckState(), JCheckButton::kOff);
    EXPECT_EQ(button("sound")->getCheckState(), JCheckButton::kOn);
}

TEST_F(OptionsTest, TheConnectButtonsPostTheEventsTheSocialNetworksHear) {
    EventRecorder events({event_names::kEventFacebookClick, event_names::kEventTwitterClick});
    EXPECT_TRUE(options.handleCommand("facebook_click", {}));
    EXPECT_TRUE(options.handleCommand("twitter_click", {}));
    ASSERT_EQ(events.entries.size(), 2u);
    EXPECT_EQ(events.entries[0].name, "event_facebook_click");
    EXPECT_EQ(events.entries[1].name, "event_twitter_click");
}

TEST_F(OptionsTest, KidsSafeAsksForAPinToGoOnWithoutOneAndToGoOffWithOne) {
    EventRecorder events({event_names::kEventKidsSafeToggle});
    // Without a PIN (-1, or the first start's 1) switching on leads to the PIN screen first.
    for (int32_t none : {-1, 1}) {
        config.setInt("options_pin_code", none);
        ui.changes.clear();
        // The tap must leave no trace on this screen: the setting stays false and the button shows
        // off, since the PIN screen is what switches kids safe on once a PIN has been entered
        // twice.
        tap("kids_safe");
        EXPECT_FALSE(config.getBool("options_kids_safe")) << none;
        EXPECT_EQ(button("kids_safe")->getCheckState(), JCheckButton::kOff) << none;
        EXPECT_EQ(ui.changes, std::vector<std::string>{"PinCode"}) << none;
    }
    EXPECT_TRUE(events.entries.empty());

    // With a PIN it goes on at once, and off only through the PIN screen.
    config.setInt("options_pin_code", static_cast<int32_t>(packCheatCode({1, 2, 3, 4})));
    ui.changes.clear();
    tap("kids_safe");
    EXPECT_TRUE(config.getBool("options_kids_safe"));
    EXPECT_TRUE(ui.changes.empty());
    ASSERT_EQ(events.entries.size(), 1u);
    // The new state travels as an integer inside the payload pointer, 1 for on, so it is converted
    // back and must not be dereferenced.
    EXPECT_EQ(reinterpret_cast<intptr_t>(events.entries[0].payload), 1);
    tap("kids_safe");
    // Asking to switch off changes nothing yet. The setting stays on until the right PIN is
    // entered, so leaving the PIN screen keeps the protection.
    EXPECT_TRUE(config.getBool("options_kids_safe"));
    EXPECT_EQ(ui.changes, std::vector<std::string>{"PinCode"});
}

TEST_F(OptionsTest, WithoutAPinNothingKeepsKidsSafeOn) {
    // Switched on by an older release or a cleared PIN: it goes off at once.
    config.setBool("options_kids_safe", true);
    // The fixture's constructor refreshed the screen with kids safe off, so the button has to be
    // brought up to date before the tap; otherwise the tap would be one to switch on.
    options.refresh();
    ASSERT_EQ(button("kids_safe")->getCheckState(), JCheckButton::kOn);
    tap("kids_safe");
    EXPECT_FALSE(config.getBool("options_kids_safe"));
    EXPECT_EQ(button("kids_safe")->getCheckState(), JCheckButton::kOff);
    // No PIN screen is opened: with no PIN stored there is no entry that could ever be right, and
    // asking for one would lock the setting on.
    EXPECT_TRUE(ui.changes.empty());
}

TEST_F(OptionsTest, TheLanguageScreenMarksTheChosenLanguageAndReturnsAfterAChoice) {
    ui.addFile("language.xml", R"(<Widget name="Language">
  <Button name="lang_en"><Image name="mark"/></Button>
  <Button name="lang_de"><Image name="mark"/></Button>
</Widget>)");
    config.setString("options_language", "EN");
    LayoutLanguage language;
    language.setXml("language.xml");
    language.refresh();
    EXPECT_TRUE(language.findChild("lang_en", false)->findChild("mark", false)->isVisible());
    EXPECT_FALSE(language.findChild("lang_de", false)->findChild("mark", false)->isVisible());
    EXPECT_TRUE(language.handleCommand("set_language", {"DE"}));
    EXPECT_EQ(config.getString("options_language"), "DE");
    EXPECT_EQ(menus.reloads, 1);
    // Choosing a language also closes this screen. The landscape options, which carry their own
    // language buttons, take the same command.
    EXPECT_EQ(ui.changes, std::vector<std::string>{"back"});
    language.refresh();
    EXPECT_TRUE(language.findChild("lang_de", false)->findChild("mark", false)->isVisible());
}

// The landscape options mark the chosen language on their own buttons, and a change of player
// shows the new player's switches and language at once, without the screen shown again.
TEST_F(OptionsTest, TheOptionsFollowAChangeOfPlayerAndMarkTheChosenLanguage) {
    // This layout has no voice and no kids safe switch, so refresh and the change of player also
    // have to cope with buttons that are absent.
    ui.addFile("options_languages.xml", R"(<Widget name="Options">
  <CheckButton name="sound" x="100" y="100" width="96" height="48"><Image name="on"/><Image name="off"/></CheckButton>
  <CheckButton name="music" x="100" y="200" width="96" height="48"><Image name="on"/><Image name="off"/></CheckButton>
  <Button name="lang_en" x="100" y="500" width="190" height="72"><Image name="mark"/></Button>
  <Button name="lang_de" x="300" y="500" width="190" height="72"><Image name="mark"/></Button>
</Widget>)");
    config.setString("options_language", "EN");
    LayoutOptionsLandscape screen;
    screen.setXml("options_languages.xml");
    screen.refresh();
    auto marked = [&screen](const char* button) {
        return screen.findChild(button, false)->findChild("mark", false)->isVisible();
    };
    EXPECT_TRUE(marked("lang_en"));
    EXPECT_FALSE(marked("lang_de"));
    // The pointer is held across the change of player, so the screen has to update the existing
    // button and not build a new one.
    auto* music = dynamic_cast<JCheckButton*>(screen.findChild("music", true));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->getCheckState(), JCheckButton::kOn);

    // Another player's settings come in, then the change is announced.
    config.setBool("options_music", false);
    config.setString("options_language", "DE");
    // Nothing runs between this call and the checks, neither an update nor a refresh. The screen
    // must therefore hear the event and reread its settings before sendEvent returns.
    EventDispatcher::instance()->sendEvent(event_names::kEChangeActiveUser, nullptr, nullptr);
    EXPECT_EQ(music->getCheckState(), JCheckButton::kOff);
    EXPECT_FALSE(marked("lang_en"));
    EXPECT_TRUE(marked("lang_de"));
}

TEST_F(OptionsTest, ALanguageIsStoredAnnouncedAndLoadedUnderItsWaitScreen) {
    EventRecorder events({event_names::kEventChangeLanguage});
    config.setString("options_language", "EN");
    // The code is given in small letters but stored and announced as "DE". Without one common
    // form, the later "DE" would count as a different language and load again.
    EXPECT_TRUE(options.handleCommand("set_language", {"de"}));
    EXPECT_EQ(config.getString("options_language"), "DE");
    EXPECT_EQ(menus.reloads, 1);
    EXPECT_NE(dynamic_cast<ChangeLangWaitScreen*>(WaitScreen::current()), nullptr);
    ASSERT_EQ(events.entries.size(), 1u);
    EXPECT_EQ(events.entries[0].text, "DE");
    // The language already chosen is not loaded again.
    options.handleCommand("set_language", {"DE"});
    EXPECT_EQ(menus.reloads, 1);
    EXPECT_EQ(events.entries.size(), 1u);
}

// --- the PIN screen -----------------------------------------------------------------------------------

int gCheatRuns = 0;
// Handed over by address and called without arguments, so the tally has to be a global; the
// fixture sets it to zero for each test.
void countCheat() {
    ++gCheatRuns;
}

class PinCodeTest : public ::testing::Test {
  protected:
    // With -1 stored the first refresh puts the screen at choosing a new PIN. No layout file is
    // set, so the tests drive the PIN logic alone, with no widgets behind it.
    PinCodeTest() {
        ui.store = &config;
        config.setInt("options_pin_code", -1);
        gCheatRuns = 0;
        registerCheatCode(menus.codes, packCheatCode({2, 5, 1, 3}), &countCheat);
        pin.refresh();
    }
    // Sends digits as text, as a layout's buttons would, and expects each one to be handled. There
    // is no confirming key: the fourth digit completes the entry, so the lists passed here hold
    // four digits each.
    void enter(const std::vector<int>& keys) {
        for (int key : keys) EXPECT_TRUE(pin.handleCommand("pin_key", {std::to_string(key)}));
    }

    MenusUiHost ui;
    TestMenuHost menus;
    Config config;
    LayoutPinCode pin;
};

// The registered code 2513 goes in as the new PIN and 6666 as its repetition. That pair runs the
// action, and since the two entries differ no PIN can be stored by accident.
TEST_F(PinCodeTest, ACodeConfirmedWithTheTriggerEntryRunsItsDebugAction) {
    ASSERT_EQ(pin.getStep(), LayoutPinCode::Step::NewPin);
    enter({2, 5, 1, 3});
    EXPECT_EQ(pin.getStep(), LayoutPinCode::Step::RepeatPin);
    enter({6, 6, 6, 6});
    EXPECT_EQ(gCheatRuns, 1);
    // It counts as a mismatch: no PIN, the entry starts over.
    EXPECT_EQ(pin.getPromptKey(), "PIN_CODE_MISMATCH");
    EXPECT_EQ(pin.getStep(), LayoutPinCode::Step::NewPin);
    EXPECT_EQ(config.getInt("options_pin_code"), -1);
    EXPECT_TRUE(ui.changes.empty());

    // An unknown code, or another confirmation, runs nothing.
    enter({2, 5, 1, 4});
    // Each pair ends in a mismatch and returns to the first step, which is why the next four
    // digits count as a new first entry. Here 2514 is not registered; in the next pair 2513 is,
    // but 6665 is not the trigger.
    enter({6, 6, 6, 6});
    enter({2, 5, 1, 3});
    enter({6, 6, 6, 5});
    EXPECT_EQ(gCheatRuns, 1);
}

TEST_F(PinCodeTest, ARepeatedEntrySetsThePinAndTheRightOneLaterLiftsKidsSafe) {
    enter({0, 9, 4, 4});
    enter({0, 9, 4, 4});
    // The PIN is stored in the same packed form as the debug codes. The leading 0 of 0944 makes
    // sure that a zero digit survives the packing.
    EXPECT_EQ(config.getInt("options_pin_code"), static_cast<int32_t>(packCheatCode({0, 9, 4, 4})));
    // Setting a PIN switches kids safe on in the same step, which completes what the options
    // screen left undone when it sent the player here.
    EXPECT_TRUE(config.getBool("options_kids_safe"));
    EXPECT_EQ(ui.changes, std::vector<std::string>{"back"});
    EXPECT_EQ(gCheatRuns, 0);

    // A new screen object knows of the PIN only through the configuration, and its refresh picks
    // the step for entering an existing one.
    LayoutPinCode again;
    again.refresh();
    ASSERT_EQ(again.getStep(), LayoutPinCode::Step::EnterPin);
    for (int key : {0, 9, 4, 3}) again.pressKey(key);
    EXPECT_EQ(again.getPromptKey(), "PIN_CODE_WRONG");
    EXPECT_TRUE(config.getBool("options_kids_safe"));
    // A wrong entry is thrown away whole, so the next try starts from the first digit. The right
    // PIN further down would fail if digits of 0943 were still there.
    EXPECT_TRUE(again.getEntry().empty());
    // Keys outside the ten do not count.
    again.pressKey(10);
    again.pressKey(-1);
    EXPECT_TRUE(again.getEntry().empty());
    for (int key : {0, 9, 4, 4}) again.pressKey(key);
    EXPECT_FALSE(config.getBool("options_kids_safe"));
    EXPECT_EQ(ui.changes, (std::vector<std::string>{"back", "back"}));
}

// --- the cross promotion ---------------------------------------------------------------------------

// A device with store pages for some of the maker's titles and a region.
class PromoDevice : public SteamDevice {
  public:
    std::string getRegion() override { return region; }
    std::string getZALink() override { return "https://store.test/za"; }
    std::string getZBLink() override { return "https://store.test/zb"; }
    std::string getZCLink() override { return "https://store.test/zc"; }
    // Records the link instead of opening a browser, so a test run has no effect outside the
    // process.
    void openURL(const std::string& link) override { opened.push_back(link); }
    // Compared with the region keys in the configuration's JSON tables, which is why the tests'
    // tables use "DE" for a match and "FR" for a miss.
    std::string region = "DE";
    std::vector<std::string> opened;
};

class CrossPromotionTest : public ::testing::Test {
  protected:
    // The device is a global pointer that the promotion code reads, so the old one is remembered
    // before it is replaced. It is not owned here.
    CrossPromotionTest() {
        previous = gDevice;
        gDevice = &device;
        ui.store = &config;
        config.setUInt("count_element_to_show_promo_after_reaction", 10);
    }
    // Runs before the members are destroyed, so gDevice never points to a device that is already
    // gone.
    ~CrossPromotionTest() override { gDevice = previous; }

    MenusUiHost ui;
    Config config;
    PromoDevice device;
    Device* previous = nullptr;
    CrossPromotion promotion;
};

// Due means that opened minus last has reached the step: 15 - 5 = 10 is enough, 14 - 5 = 9 is not.
// With last at 50 and opened at 12 the unsigned difference would wrap to a huge number, so the
// count starts from nothing and 12 passes on its own. A step of 0 switches the box off.
TEST_F(CrossPromotionTest, TheBoxIsDueEveryStepOfOpenedElementsWhilePromotionMayShow) {
    const struct {
        const char* what;
        uint32_t step;
        uint32_t last;
        uint32_t opened;
        const char* hidden;
        bool due;
    } cases[] = {
        {"a whole step since the last showing", 10, 5, 15, "{}", true},
        {"short of a step", 10, 5, 14, "{}", false},
        {"switched off", 0, 0, 100, "{}", false},
        {"fewer than at the last showing: counted from nothing", 10, 50, 12, "{}", true},
        {"hidden for the region", 10, 0, 40, R"({"DE":1})", false},
        {"hidden for another region", 10, 0, 40, R"({"FR":1})", true},
    };
    for (const auto& c : cases) {
        config.setUInt("count_element_to_show_promo_after_reaction", c.step);
        config.setUInt("count_el_last_show_promo_after_reaction", c.last);
        config.setString("cross_promo_hide_for_regions", c.hidden);
        ui.mainOpened = c.opened;
        EXPECT_EQ(promotion.isPromoAfterReactionDue(), c.due) << c.what;
    }
    // The setting to show anyway beats the region's ban, which was just written again because the
    // last case had left the table with another region.
    config.setString("cross_promo_hide_for_regions", R"({"DE":1})");
    config.setBool("cross_promo_show_anyway", true);
    EXPECT_TRUE(getShowCrossPromo());
}

TEST_F(CrossPromotionTest, ShowingTakesTheNextTitleWithAStorePageAndIsDueAgainAStepLater) {
    ui.mainOpened = 12;
    ASSERT_TRUE(promotion.isPromoAfterReactionDue());
    // This game is "za": the others with a store page take turns, zb then zc.
    std::vector<int> titles;
    // Showing does not ask whether a box is due: three boxes come up at the same count of 12. The
    // turn depends on the name stored by the showing before.
    for (int i = 0; i < 3; ++i) {
        promotion.showPromoAfterReaction();
        ASSERT_EQ(ui.ownedBoxes.size(), static_cast<size_t>(i + 1));
        auto* box = dynamic_cast<PromoMessageBox*>(ui.ownedBoxes.back().get());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getLayoutFile(), "message_box/message_box_promo_after_reactions.xml");
        titles.push_back(box->getTitleIndex());
    }
    // After zc the turn wraps round to zb. The stored name and the count of 12 belong to the last
    // showing, so the next box is due at 12 + 10 = 22.
    EXPECT_EQ(titles, (std::vector<int>{TITLE_ZB, TITLE_ZC, TITLE_ZB}));
    EXPECT_EQ(config.getString("name_last_show_promo_after_reaction"), "zb");
    EXPECT_EQ(config.getUInt("count_el_last_show_promo_after_reaction"), 12u);
    EXPECT_FALSE(promotion.isPromoAfterReactionDue());
    ui.mainOpened = 22;
    EXPECT_TRUE(promotion.isPromoAfterReactionDue());
    // While it waits to be shown the box covers the screen with its wait screen.
    EXPECT_EQ(ui.ownedBoxes.back().get() != nullptr &&
                  dynamic_cast<PromoMessageBox*>(ui.ownedBoxes.back().get())->getWaitScreen() != nullptr,
              true);
}

// An empty table restricts nothing, but once a table has entries, a title that is missing from it
// or has 0 is out. A table for the device's region takes the general one's place, so zb with 10
// there wins over its 0 in general.
TEST_F(CrossPromotionTest, OnlyTitlesThatMayBePromotedInTheRegionTakePart) {
    const struct {
        const char* what;
        const char* general;
        const char* byRegion;
        int title;
    } cases[] = {
        {"no tables: the first other title", "{}", "{}", TITLE_ZB},
        {"the general table leaves zb out", R"({"zb":0, "zc":20})", "{}", TITLE_ZC},
        {"the general table names only zc", R"({"zc":5})", "{}", TITLE_ZC},
        {"the region's table holds over the general one", R"({"zb":0, "zc":20})", R"({"DE":{"zb":10}})",
         TITLE_ZB},
        {"another region's table does not count", R"({"zc":20})", R"({"FR":{"zb":10}})", TITLE_ZC},
        {"nothing may be promoted", R"({"zm":20})", "{}", 0},
    };
    // Asking for the next title stores nothing, so all cases start from the same turn and their
    // order does not matter. In the last one zb and zc are not named and zm has no store page,
    // which leaves 0 for no title.
    for (const auto& c : cases) {
        config.setString("cross_promo_game_probabilities", c.general);
        config.setString("cross_promo_game_probabilities_by_regions", c.byRegion);
        EXPECT_EQ(promotion.nextTitle(), c.title) << c.what;
    }
    // The tables of the last case are still in force. 40 opened elements are well past the step of
    // 10, so the missing title alone keeps the box from being due.
    ui.mainOpened = 40;
    EXPECT_FALSE(promotion.isPromoAfterReactionDue()) << "no title to show";
}

// The payload is made of the title's id, a comma with a space, and the name of the current screen.
// The free function and the member of the same name must give the same form.
TEST_F(CrossPromotionTest, TheStatisticNamesTheTitleAndTheCurrentScreen) {
    EventRecorder events({event_names::kEventCommonSendStatCstring});
    Layout screen;
    screen.setRegistryName("ReactionResult");
    ui.currentLayout = &screen;
    reportCrossPromoStat("STAT_CROSS_PROMO_CLICK", TITLE_ZC);
    // Covers the case without a current screen, where the name is empty and the text ends after
    // the comma and space. It also lets go of the local layout before that is destroyed.
    ui.currentLayout = nullptr;
    promotion.reportCrossPromoStat("STAT_CROSS_PROMO_SHOW", TITLE_ZB);
    ASSERT_EQ(events.entries.size(), 2u);
    EXPECT_EQ(events.entries[0].text, "STAT_CROSS_PROMO_CLICK|zc, ReactionResult");
    EXPECT_EQ(events.entries[1].text, "STAT_CROSS_PROMO_SHOW|zb, ");
}

// Covers two titles with a store page, one known title without (zm gives its index but an empty
// link) and an unknown id, which gives index 0 and an empty link.
TEST_F(CrossPromotionTest, ThePromoWidgetNamesItsTitleAndItsStorePage) {
    ObjectFactory::registerWidgets();
    for (const auto& [id, index, link] :
         std::vector<std::tuple<std::string, int, std::string>>{{"zb", TITLE_ZB, "https://store.test/zb"},
                                                                {"zc", TITLE_ZC, "https://store.test/zc"},
                                                                {"zm", TITLE_ZM, ""},
                                                                {"nope", 0, ""}}) {
        TiXmlDocument document;
        document.Parse(("<PromoWidget name=\"promo_widget\" title=\"" + id + "\"/>").c_str());
        // The widget is made by its registered name, as it would be from a layout file, and the
        // caller owns it.
        std::unique_ptr<Widget> made(ObjectFactory::instance()->create<Widget>("PromoWidget"));
        auto* widget = dynamic_cast<PromoWidget*>(made.get());
        ASSERT_NE(widget, nullptr);
        widget->load("test.xml", document.RootElement());
        EXPECT_EQ(widget->getSiblingTitleIndex(), index) << id;
        EXPECT_EQ(widget->getStoreLink(), link) << id;
    }
}

// --- the teaser -------------------------------------------------------------------------------------

namespace teaser_test {

TEST(TeaserTest, TheEpisodesTeaserNameIsItsFileAndTheWatchedTimeIsReportedOnLeaving) {
    ScalerScope scaler(1366, 768);
    MenusUiHost ui;
    ObjectFactory::registerWidgets();
    ui.addFile("teaser/intro.xml",
               R"(<Widget name="Teaser"><Text name="line" text="TEASER_INTRO_1"/></Widget>)");
    EventRecorder events({event_names::kEventTeaserWatchTime});
    LayoutTeaser teaser;
    // The bare name stands for "teaser/intro.xml"; folder and ending are added by the teaser, as
    // the count of reads below confirms.
    teaser.setXml("intro");
    teaser.refresh();
    EXPECT_NE(teaser.findChild("line", true), nullptr) << "the teaser's file was read";
    EXPECT_EQ(ui.readCount("teaser/intro.xml"), 1);
    // Three updates of 500 ms add up to 1500 ms, which is reported in seconds as 1.5.
    for (int i = 0; i < 3; ++i) {
        double dt = 500.0;
        teaser.update(dt);
    }
    // The second call stands for a teaser that is left twice. It must not report again, or the
    // watched time would be counted double.
    teaser.deactivate();
    teaser.deactivate();
    ASSERT_EQ(events.entries.size(), 1u) << "reported once a showing";
    EXPECT_EQ(events.entries[0].sender, &teaser);
    // The payload is the address of a double, so it is read here while the teaser that sent it
    // still exists.
    EXPECT_DOUBLE_EQ(*static_cast<double*>(events.entries[0].payload), 1.5);
}

// The next teaser replaces the last one: the widgets of the first file go, so nothing of it stays
// hidden under the second, whether it is read at a refresh or by the preloading walk.
TEST(TeaserTest, ANewTeaserTakesThePlaceOfTheLast) {
    MenusUiHost ui;
    ObjectFactory::registerWidgets();
    ui.addFile("teaser/intro.xml",
               R"(<Widget name="Teaser"><Text name="line" text="TEASER_INTRO_1"/><Button name="continue"/></Widget>)");
    ui.addFile("teaser/quest_1.xml",
               R"(<Widget name="Teaser"><Text name="line" text="TEASER_LINE_1"/><Button name="continue"/></Widget>)");
    LayoutTeaser teaser;
    // Counts the direct children of a given name. A plain findChild would return a single match
    // and could not tell one "continue" button from two.
    const auto count = [&teaser](const std::string& name) {
        return std::count_if(teaser.getChildren().begin(), teaser.getChildren().end(),
                             [&name](const Widget* w) { return w->getName() == name; });
    };
    teaser.setXml("intro");
    teaser.refresh();
    teaser.setXml("quest_1");
    teaser.refresh();
    EXPECT_EQ(count("continue"), 1);
    ASSERT_EQ(count("line"), 1);
    EXPECT_EQ(dynamic_cast<Label*>(teaser.findChild("line", false))->getText(), "TEASER_LINE_1");
    teaser.setXml("intro");
    Widget::WidgetQueue queue;
    // Reads the new file ahead of a refresh, as preloading does. The checks that follow come
    // before the next refresh, so this path has to clear out the old widgets by itself.
    teaser.loadPendingXml(queue, false);
    EXPECT_EQ(count("continue"), 1);
    EXPECT_EQ(dynamic_cast<Label*>(teaser.findChild("line", false))->getText(), "TEASER_INTRO_1");
    // The file has already been read by the preloading, so this refresh must not add its widgets a
    // second time.
    teaser.refresh();
    EXPECT_EQ(count("line"), 1);
}

TEST(TeaserTest, LayoutFilesNamingElementImageGetTheTeasersElementPicture) {
    ObjectFactory::registerWidgets();
    TiXmlDocument document;
    document.Parse(R"(<ElementImage name="first" element="Fire" x="10" y="20" width="100" height="130"/>)");
    std::unique_ptr<Widget> made(ObjectFactory::instance()->create<Widget>("ElementImage"));
    // The tag name ElementImage has to lead to the teaser's class, and the cast fails if the
    // factory makes any other widget for it.
    auto* image = dynamic_cast<TeaserElementImage*>(made.get());
    ASSERT_NE(image, nullptr);
    image->load("teaser/intro.xml", document.RootElement());
    EXPECT_EQ(image->getElementName(), "Fire");
}

TEST(ActionScaleTest, TheUniformScaleScalesAllThreeAxesThroughItsEasing) {
    Widget target;
    ActionScale scale(&target, 0.5f, 1.5f, 1000.0, lookupEasing("fullarc"));
    double step = 250.0;
    scale.update(step);
    // A quarter of the 1000 ms has passed, so the easing is taken at 0.25. The scale runs from 0.5
    // to 1.5, a span of 1, so the eased value is added to 0.5 without a factor.
    const float expected = 0.5f + easingFullArc(0.25f);
    EXPECT_NEAR(target.getTransform().getScale().x, expected, 1e-4);
    EXPECT_NEAR(target.getTransform().getScale().y, expected, 1e-4);
    EXPECT_NEAR(target.getTransform().getScale().z, expected, 1e-4);
    // 250 + 750 reaches the full duration exactly. The action must then be finished and stand on
    // its end value, which is compared without a tolerance.
    step = 750.0;
    scale.update(step);
    EXPECT_TRUE(scale.isFinished());
    EXPECT_EQ(target.getTransform().getScale(), ofPoint(1.5f, 1.5f, 1.5f));
}

}  // namespace teaser_test

}  // namespace
