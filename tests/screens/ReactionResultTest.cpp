/*
 * Drives the portrait and landscape reaction result screens in memory and checks what they show,
 * post and send. A typical test builds a small widget tree, puts a JSON description on the host's
 * message board and calls refresh, which takes the message and fills the screen; commands and time
 * steps then lead on to closing and unloading. The recorders for commands, links, sharing and
 * texts install themselves in global slots when constructed and withdraw when destroyed, so they
 * are declared before the screens that reach them. The host, the game world and the event log
 * belong to the fixture and start fresh in each test.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ScreenWidgetsSupport.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/Localization.h"
#include "foundation/ObjectFactory.h"
#include "foundation/Random.h"
#include "foundation/SimpleMessageQueue.h"
#include "foundation/StringUtils.h"
#include "game/FlowFixtures.h"
#include "platform/Device.h"
#include "platform/desktop/SteamDevice.h"
#include "screens/groups/LayoutGroups.h"
#include "screens/pictures/ElementImagesManager2.h"
#include "screens/pictures/GroupImagesManager.h"
#include "screens/reaction/LayoutReactionResultLandscape.h"
#include "screens/reaction/LayoutReactionResultPortrait.h"
#include "screens/reaction/ReactionSharing.h"
#include "screens/widgets/GroupImage.h"
#include "ui/MemoryUiHost.h"
#include "ui/effects/AnimationController.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

namespace {

using flowtest::FlowWorld;
using flowtest::PackageSpec;

// The test host with picture keepers of fixed sizes.
class ResultHost : public FakeUiHost {
  public:
    // The expected positions in the layout tests follow from these sizes. The portrait shows a
    // group at 80 x 64, which is 0.8 of 100 x 80; the landscape fits it to a strip 100 high,
    // giving 125 x 100, and an element becomes 100 x 100. A change here moves those numbers.
    ResultHost() {
        groups.groupSize = {100.0f, 80.0f, 0.0f};
        elements.elementSize = {60.0f, 60.0f, 0.0f};
    }
    // The accessor is const in the host interface but hands out a mutable keeper, hence the cast.
    // The host keeps ownership, so the pointer is good only while the host lives.
    ElementImagesManager2* getElementPictures() const override {
        return const_cast<ElementImagesManager2*>(&elements);
    }
    GroupImagesManager* getGroupPictures() const override { return const_cast<GroupImagesManager*>(&groups); }
    bool hasPlanetNews() const override { return planetNews; }

    // Read through hasPlanetNews at the moment the screen asks, so a test can switch it before
    // showing a screen.
    bool planetNews = false;
    GroupImagesManager groups;
    ElementImagesManager2 elements;
};

// Keeps what the screen hands to the social side.
class RecordingSharing : public ReactionSharing {
  public:
    // Setting a new receiver returns the one before it, which the destructor puts back. Nested
    // recorders therefore have to be destroyed in the reverse order of their creation, as locals
    // are.
    RecordingSharing() { previous_ = setReactionSharing(this); }
    ~RecordingSharing() override { setReactionSharing(previous_); }
    void showShareBox(const LogicReactionInfo& reaction, const std::string& network) override {
        // Stores the sources as text, for example "fire,water", so no reference to the reaction is
        // kept after the call. The entry at the same index in networks belongs to it.
        shared.push_back(reaction.sources.toString());
        networks.push_back(network);
    }
    void discoverElement(const std::string& name) override { discovered.push_back(name); }
    void postScore(uint32_t opened) override { scores.push_back(opened); }

    std::vector<std::string> shared;
    std::vector<std::string> networks;
    std::vector<std::string> discovered;
    std::vector<uint32_t> scores;

  private:
    ReactionSharing* previous_ = nullptr;
};

// A device whose links are recorded instead of opened.
class LinkDevice : public SteamDevice {
  public:
    // The comma expression saves the current device first and then replaces it. In the other order
    // previous_ would point to this object and the destructor would restore a dead device.
    LinkDevice() { previous_ = gDevice, gDevice = this; }
    ~LinkDevice() override { gDevice = previous_; }
    void openURL(const std::string& link) override { links.push_back(link); }
    std::string getShortGameID() override { return shortId; }
    std::string getZBLink() override { return siblingLink; }

    std::vector<std::string> links;
    std::string shortId = "za";
    // Empty until a test fills it; getZBLink reads it at the time of the call, so it can change
    // after a screen is shown.
    std::string siblingLink;

  private:
    Device* previous_ = nullptr;
};

// Keeps the commands sent to the Application.
class AppCommands : public CommandHandler {
  public:
    // Writes itself straight into the dispatcher's slot. The destructor passes this, so it names
    // the handler that is to go, and no pointer to the dead object stays behind.
    AppCommands() { CommandDispatcher::instance()->handlerSlot("") = this; }
    ~AppCommands() override { CommandDispatcher::instance()->removeHandler("", this); }
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override {
        commands.push_back(cmd);
        parameters.push_back(params);
        // Reports the command as handled, whatever it is.
        return true;
    }
    std::vector<std::string> commands;
    // Entry i holds the parameters of commands[i], as long as a test that clears one list and
    // still reads the other clears both.
    std::vector<std::vector<std::string>> parameters;
};

// English texts and article links written to a scratch folder; current while it lives.
class ScratchTexts {
  public:
    // Writes both files, loads them and only then makes the result current. Each ofstream is a
    // temporary that closes at the end of its statement, so the files are complete before
    // loadLanguage reads them. The process id in the folder name keeps test processes running side
    // by side apart; two objects alive in one process would share the folder. The strings go into
    // the XML as they are, so callers escape special characters themselves.
    ScratchTexts(const std::string& strings, const std::string& links)
        : root_(std::filesystem::temp_directory_path() / ("zentri-result-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root_ / "en");
        std::ofstream(root_ / "en" / "interface.xml") << "<Localization>" << strings << "</Localization>";
        std::ofstream(root_ / "en" / "knowledge.xml") << "<Links>" << links << "</Links>";
        texts_ = std::make_unique<Localization>(root_.string(), "EN");
        CharacterSet glyphs;
        texts_->loadLanguage(glyphs, "EN");
        previous_ = gLocalization;
        gLocalization = texts_.get();
    }
    // Puts the old global back before the texts are destroyed, so gLocalization does not point to
    // freed texts. The error code overload lets a failed removal pass silently instead of throwing
    // out of a destructor.
    ~ScratchTexts() {
        gLocalization = previous_;
        texts_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

  private:
    std::filesystem::path root_;
    std::unique_ptr<Localization> texts_;
    Localization* previous_ = nullptr;
};

// Creates the child on the heap and marks it owned, so callers do not delete it. The returned
// pointer is for further building, such as hanging "groups" below "field".
Widget* addNamed(Widget* parent, const std::string& name, const ofRectangle& rect) {
    auto* child = new Widget(name);
    child->setOwned(true);
    child->setRect(rect);
    parent->addChild(child);
    return child;
}

// Builds the message a reaction leaves for the screen. One result {"steam", true} gives
// {"game":"main","results":[{"name":"steam","new":true}]}. Names are not escaped, so they must not
// contain quotes or backslashes. The extra text lands between the closing bracket and the closing
// brace and has to bring its own leading comma.
std::string description(const std::vector<std::pair<std::string, bool>>& results,
                        const std::string& extra = "") {
    std::string text = "{\"game\":\"main\",\"results\":[";
    for (size_t i = 0; i < results.size(); ++i) {
        if (i != 0) text += ",";
        text +=
            "{\"name\":\"" + results[i].first + "\",\"new\":" + (results[i].second ? "true" : "false") + "}";
    }
    return text + "]" + extra + "}";
}

// The host points into world.flow. Screens are locals of the tests, so they are gone before these
// members are destroyed.
class ReactionResultTest : public ::testing::Test {
  protected:
    // The flow has to be loaded before a game can be chosen from it, and the host gets its pointer
    // before a screen is refreshed. The fixed seed makes random choices repeat from run to run.
    void SetUp() override {
        ObjectFactory::registerWidgets();
        world.flow.load();
        world.flow.switchToGame("main");
        host.gameFlow = &world.flow;
        zentriSeed(7);
    }

    // A screen with the containers and headings, under a field at the origin.
    template <typename Screen>
    std::unique_ptr<Screen> makeScreen() {
        // "groups" and "elements" hang below the field, while the headings and buttons hang
        // directly on the screen. Because the field starts at the origin, a place in the field
        // equals the container's offset plus the place inside the container.
        auto screen = std::make_unique<Screen>();
        Widget* field = addNamed(screen.get(), "field", {0, 0, 768, 1024});
        addNamed(field, "groups", {0, 200, 768, 100});
        addNamed(field, "elements", {0, 400, 768, 100});
        for (const char* name : {"new_element", "new_elements", "wiki", "share_container", "back"})
            addNamed(screen.get(), name, {0, 0, 10, 10});
        return screen;
    }

    template <typename Screen>
    void show(Screen& screen, const std::string& text) {
        // The message has to be on the board before refresh, because refresh is where the screen
        // looks for it. Calling show again on the same screen starts another visit.
        host.board.addMessage(message_names::kReactionResult, text);
        screen.refresh();
    }

    // Searches the whole tree and uses the result unchecked, so the named widget must exist.
    bool shown(Widget& screen, const std::string& name) { return screen.findChild(name, true)->isVisible(); }

    ResultHost host;
    FlowWorld world{{PackageSpec("main")}};
    screens_test::EventLog events{{event_names::kEventElementDiscovered, event_names::kEventInReactionResult,
                                   event_names::kEventReturnToGameFromReaction}};
};

// What one description should lead to. The entries are the results left after names unknown to the
// game are dropped, while newCount counts different new names, so the two can differ.
struct DescriptionCase {
    const char* label;
    std::vector<std::pair<std::string, bool>> results;
    size_t entries;
    unsigned newCount;
    bool oneHeading;
    bool manyHeading;
    std::string first;
};

// Repeated names keep their own entries, but the first mention decides whether a name is new. Mud
// new twice gives 2 entries and a count of 1, hence the singular heading; mud known and then new
// gives 2 entries and a count of 0, hence no heading.
TEST_F(ReactionResultTest, TheDescriptionFromTheBoardIsCountedAndAnnounced) {
    const std::vector<DescriptionCase> cases = {
        {"one new", {{"steam", true}}, 1, 1, true, false, "steam"},
        {"one known", {{"steam", false}}, 1, 0, false, false, "steam"},
        {"two new", {{"steam", true}, {"mud", true}}, 2, 2, false, true, "steam"},
        {"the same new twice counts once", {{"mud", true}, {"mud", true}}, 2, 1, true, false, "mud"},
        {"known first, then new: stays known", {{"mud", false}, {"mud", true}}, 2, 0, false, false, "mud"},
        {"an unknown name is left out", {{"lava", true}, {"steam", false}}, 1, 0, false, false, "steam"},
    };
    for (const DescriptionCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The log lives as long as the test, so it is emptied to make the event counts below
        // belong to this case alone.
        events.entries.clear();
        auto screen = makeScreen<LayoutReactionResultPortrait>();
        show(*screen, description(c.results));
        // The screen takes the message off the board; otherwise a later visit would find the old
        // one.
        EXPECT_FALSE(host.board.hasMessage(message_names::kReactionResult));
        EXPECT_EQ(screen->getGame(), world.flow.getCurrentGame("main"));
        EXPECT_EQ(screen->getResults().size(), c.entries);
        EXPECT_EQ(screen->getPresentedResults().size(), c.entries);
        EXPECT_EQ(screen->getNewCount(), c.newCount);
        EXPECT_EQ(screen->getFirstResultName(), c.first);
        EXPECT_EQ(shown(*screen, "new_element"), c.oneHeading);
        EXPECT_EQ(shown(*screen, "new_elements"), c.manyHeading);
        // The discovery is announced once per visit and not once per element: two new results
        // still give one event, and no new result gives none.
        EXPECT_EQ(events.count(event_names::kEventElementDiscovered), c.newCount > 0 ? 1u : 0u);
        EXPECT_EQ(events.count(event_names::kEventInReactionResult), 1u);
    }
}

// Here "groups" exists but "elements" does not. The screen then leaves the message unread, keeps
// its results empty and does not announce itself.
TEST_F(ReactionResultTest, WithoutTheContainersTheDescriptionStaysOnTheBoard) {
    LayoutReactionResultPortrait screen;
    addNamed(&screen, "groups", {0, 0, 100, 100});
    show(screen, description({{"steam", true}}));
    EXPECT_TRUE(host.board.hasMessage(message_names::kReactionResult));
    EXPECT_TRUE(screen.getResults().empty());
    EXPECT_EQ(events.count(event_names::kEventInReactionResult), 0u);
}

// The game's power is 100 in this world. It replaces %d, and other conversions stay as text: "%s
// %d %n" becomes "%s 100 %n". Handing such a format to printf with one number would read arguments
// that are not there.
TEST_F(ReactionResultTest, ThePowerTextFillsOneNumberAndShowsAStrayFormatLiterally) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Power %d", "Power 100"},
        {"%s %d %n", "%s 100 %n"},
        {"Power", "Power"},
    };
    for (const auto& [format, shownText] : cases) {
        SCOPED_TRACE(format);
        // Made before the screen so that it outlives it, and anew for each format because the
        // texts are read from the files on construction.
        ScratchTexts texts("<String name=\"REACTION_POWER\">" + format + "</String>", "");
        auto screen = makeScreen<LayoutReactionResultPortrait>();
        // makeScreen adds no power label, so this test brings one. It has to be in the tree before
        // show, where the text is filled in.
        auto* power = new Label();
        power->setName("power");
        power->setOwned(true);
        screen->addChild(power);
        show(*screen, description({{"steam", false}}));
        EXPECT_EQ(power->getText(), shownText);
    }
}

TEST_F(ReactionResultTest, LosingTheFocusResumesOnTheGame) {
    auto screen = makeScreen<LayoutReactionResultLandscape>();
    screen->onFocusLost();
    std::string target;
    // The target comes back through the reference. The screen was never shown here, so the answer
    // does not depend on a description.
    screen->takeResumeTarget(target);
    EXPECT_EQ(target, "Groups");
}

// Steam is listed twice as new but is marked and reported once, and mud, being known, is not
// reported at all. The score goes out once for the visit.
TEST_F(ReactionResultTest, NewResultsMarkTheirGroupsAndReachTheSocialSide) {
    RecordingSharing sharing;
    auto screen = makeScreen<LayoutReactionResultPortrait>();
    show(*screen, description({{"steam", true}, {"mud", false}, {"steam", true}}));
    Game* game = world.flow.getCurrentGame("main");
    EXPECT_EQ(game->getNewCount("g_steam"), 1u);
    EXPECT_EQ(game->getNewCount("g_mud"), 0u);
    EXPECT_EQ(sharing.discovered, (std::vector<std::string>{"steam"}));
    EXPECT_EQ(sharing.scores.size(), 1u);
}

// The second "back" is still answered with true, so it counts as handled, but sends nothing more.
// The parameter of the first one travels on with "game_layout".
TEST_F(ReactionResultTest, BackAlwaysLeavesOncePerVisit) {
    AppCommands app;
    auto screen = makeScreen<LayoutReactionResultPortrait>();
    show(*screen, description({{"steam", true}}));
    EXPECT_TRUE(screen->handleCommand("back", {"now"}));
    EXPECT_TRUE(screen->handleCommand("back", {}));
    // An ASSERT, because the next line reads element 0 and needs it to exist.
    ASSERT_EQ(app.commands, (std::vector<std::string>{"game_layout"}));
    EXPECT_EQ(app.parameters[0], (std::vector<std::string>{"now"}));

    // The next visit may leave again.
    show(*screen, description({{"mud", false}}));
    // Showing a new description clears the leaving state. Without that the screen would swallow
    // "back" on its second visit.
    EXPECT_FALSE(screen->isLeaving());
    EXPECT_TRUE(screen->handleCommand("back", {}));
    EXPECT_EQ(app.commands.size(), 2u);

    auto wide = makeScreen<LayoutReactionResultLandscape>();
    show(*wide, description({{"steam", false}}));
    EXPECT_TRUE(wide->handleCommand("back", {}));
    EXPECT_EQ(app.commands.size(), 3u);
    // An unfamiliar command is reported as not handled, even on a screen that is already leaving.
    EXPECT_FALSE(wide->handleCommand("unknown", {}));
}

// With news on the planet, back posts "e_ui_hide" for the screen's animation that goes there, and
// stays until that animation sends "close"; without news, or on a screen that has no such
// animation, it closes.
TEST_F(ReactionResultTest, BackWithPlanetNewsHandsOverToTheScreensWayToThePlanet) {
    // The six cases vary the three conditions for a hand-over: there is news, an animation lists
    // "e_ui_hide" among its comma separated events, and that animation is enabled. If one is
    // missing, "back" closes directly.
    struct Case {
        const char* label;
        bool news;
        const char* animationEvents;  // null: no animation
        bool enabled;
        bool hides;
    } cases[] = {
        {"news and the way to the planet", true, "e_ui_hide", true, true},
        {"news, the event among others", true, "e_other,e_ui_hide", true, true},
        {"no news", false, "e_ui_hide", true, false},
        {"news without an animation", true, nullptr, true, false},
        {"news, the animation answers another event", true, "e_ui_show", true, false},
        {"news, the animation switched off", true, "e_ui_hide", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AppCommands app;
        screens_test::EventLog hides{event_names::kEUiHide};
        host.planetNews = c.news;
        // Both screens are cast to the common base, since a braced list in a range loop needs one
        // element type. They are released as raw pointers because such a list cannot give up
        // unique_ptr elements; the first line of the body takes ownership again.
        for (auto* screen : {static_cast<LayoutReactionResult*>(makeScreen<LayoutReactionResultPortrait>().release()),
                             static_cast<LayoutReactionResult*>(makeScreen<LayoutReactionResultLandscape>().release())}) {
            std::unique_ptr<LayoutReactionResult> owned(screen);
            if (c.animationEvents != nullptr) {
                TiXmlElement element("AnimController");
                element.SetAttribute("name", "to_planet");
                // Keeps the animation from starting on its own, so what the log records comes from
                // the command.
                element.SetAttribute("autoPlay", "0");
                element.SetAttribute("enabled", c.enabled ? "1" : "0");
                element.SetAttribute("events", c.animationEvents);
                auto* animation = new AnimationController();
                animation->load("", &element);
                animation->setOwned(true);
                // Hangs below the field and not on the screen itself, so the screen has to look
                // deeper than its direct children to find it.
                owned->findChild("field", true)->addChild(animation);
            }
            show(*owned, description({{"steam", true}}));
            // Emptied after show, so that what follows counts the effects of the commands only.
            hides.entries.clear();
            app.commands.clear();
            EXPECT_TRUE(owned->handleCommand("back", {}));
            // The second "back" must neither post the event again nor close the screen while it
            // waits for the animation.
            EXPECT_TRUE(owned->handleCommand("back", {}));
            EXPECT_EQ(hides.entries.size(), c.hides ? 1u : 0u);
            if (c.hides) {
                EXPECT_EQ(hides.entries.front().sender, nullptr);
                EXPECT_EQ(hides.entries.front().payload, nullptr);
            }
            EXPECT_EQ(app.commands, c.hides ? std::vector<std::string>{} : std::vector<std::string>{"game_layout"});
            // The animation's "close" leaves once after a hand-over; otherwise it is nobody's.
            app.commands.clear();
            // After a hand-over the first "close" is handled and sends "game_layout"; the second
            // is refused, because the screen has left by then. Without a hand-over both are
            // refused.
            EXPECT_EQ(owned->handleCommand("close", {}), c.hides);
            EXPECT_FALSE(owned->handleCommand("close", {}));
            EXPECT_EQ(app.commands, c.hides ? std::vector<std::string>{"game_layout"} : std::vector<std::string>{});
        }
    }
}

// The first 30 frames, about 500 ms, let the groups arrive before "back"; the next 30 run the
// closing. The places must be posted once, although many frames pass.
TEST_F(ReactionResultTest, ThePortraitPostsThePlacesOfItsGroupsOnceInClose) {
    AppCommands app;
    auto screen = makeScreen<LayoutReactionResultPortrait>();
    show(*screen, description({{"steam", true}, {"mud", true}}));
    double frame = 16.67;
    for (int i = 0; i < 30; ++i) screen->update(frame);
    ASSERT_TRUE(screen->handleCommand("back", {}));
    EXPECT_TRUE(screen->isClosing());
    for (int i = 0; i < 30; ++i) screen->update(frame);

    // Two pictures of 80 x 64 side by side in the middle of the row, settled.
    const std::string expected =
        "g_steam," + rectToString({304, 218, 80, 64}) + "\ng_mud," + rectToString({384, 218, 80, 64});
    // Two pictures of 80 fill 160 of the 768 wide row, so they start at 384 - 80 = 304 and at 384.
    // Vertically 200 + (100 - 64) / 2 = 218, which shows that the places are given in the field
    // and not in the container. Each line is a group name, a comma and its rectangle.
    EXPECT_EQ(host.board.popMessage(message_names::kGroupsInitial), expected);
    EXPECT_FALSE(host.board.hasMessage(message_names::kGroupsInitial));
    for (const auto& record : screen->getPresentedResults()) EXPECT_FALSE(record.rayPicture->isVisible());

    screen->unloadResources();
    // Unloading leaves the name of the first group on the board for the game that follows.
    EXPECT_EQ(host.board.popMessage(message_names::kEndReaction), "g_steam");
    EXPECT_EQ(events.count(event_names::kEventReturnToGameFromReaction), 1u);
    // Just the two containers remain, so nothing the screen added to the field outlives the visit.
    EXPECT_EQ(screen->findChild("field", false)->getChildren().size(), 2u);
}

// Runs the whole way from one screen to the other. The entities in the package become plain quotes
// when it is loaded, so the group names really contain quotes and a comma, the same sign that
// separates a name from its rectangle in the message.
TEST_F(ReactionResultTest, GroupNamesWithCommasAndQuotesReachTheGroupsScreenWhole) {
    PackageSpec package("main");
    package.groups = {{"steam", "Steam, &quot;hot&quot;"}, {"mud", "Mud &quot;wet&quot;"}};
    FlowWorld quoted{{package}};
    quoted.flow.load();
    quoted.flow.switchToGame("main");
    // The host now reads from the local world. The screens are declared after it and are therefore
    // destroyed before it.
    host.gameFlow = &quoted.flow;
    AppCommands app;
    auto screen = makeScreen<LayoutReactionResultPortrait>();
    show(*screen, description({{"steam", true}, {"mud", true}}));
    double frame = 16.67;
    for (int i = 0; i < 30; ++i) screen->update(frame);
    ASSERT_TRUE(screen->handleCommand("back", {}));

    // The groups screen reads the places its icons enter from.
    LayoutGroups groups;
    // Picks up the message the closing left on the board, so this test must not pop it first.
    groups.refresh();
    const std::map<std::string, ofRectangle> expected = {{"Steam, \"hot\"", {304, 218, 80, 64}},
                                                         {"Mud \"wet\"", {384, 218, 80, 64}}};
    EXPECT_EQ(groups.getInitialGroupRects(), expected);
    groups.unloadResources();
}

// Three pictures of 80 take 240 of 768, so the row starts at (768 - 240) / 2 = 264. Steam appears
// twice and gets two pictures.
TEST_F(ReactionResultTest, PortraitGroupsFlyInFromBothSides) {
    auto screen = makeScreen<LayoutReactionResultPortrait>();
    show(*screen, description({{"steam", false}, {"mud", false}, {"steam", false}}));
    const auto& records = screen->getPresentedResults();
    ASSERT_EQ(records.size(), 3u);
    // Final places 264, 344, 424; the first two start left of the row, the last right of it.
    EXPECT_FLOAT_EQ(records[0].groupPicture->getRect().x, 264 - 464);
    // The left offset of 464 is half the row plus one picture, 384 + 80, so this one starts at
    // -120, wholly outside. The last one starts at 424 + 384 = 808, beyond the right edge at 768.
    EXPECT_FLOAT_EQ(records[1].groupPicture->getRect().x, 344 - 464);
    EXPECT_FLOAT_EQ(records[2].groupPicture->getRect().x, 424 + 384);
    double rest = 250.0;
    // One step of 250 ms is enough for the last picture to settle.
    screen->update(rest);
    EXPECT_FLOAT_EQ(records[2].groupPicture->getRect().x, 424);
}

// With no reaction made yet the command is handled but shares nothing. Once there is one, its
// sources are shared, and a missing parameter becomes an empty network name.
TEST_F(ReactionResultTest, ShareReachesTheShareBoxOnlyAfterAReaction) {
    RecordingSharing sharing;
    auto screen = makeScreen<LayoutReactionResultPortrait>();
    show(*screen, description({{"steam", true}}));
    EXPECT_TRUE(screen->handleCommand("share", {"twitter"}));
    EXPECT_TRUE(sharing.shared.empty());

    LogicReactionInfo made(ReactionSource("fire", "water"));
    made.results.insert("steam");
    world.flow.getCurrentGame("main")->lastReactions.push_back(made);
    EXPECT_TRUE(screen->handleCommand("share", {"twitter"}));
    EXPECT_TRUE(screen->handleCommand("share", {}));
    EXPECT_EQ(sharing.shared, (std::vector<std::string>{"fire,water", "fire,water"}));
    EXPECT_EQ(sharing.networks, (std::vector<std::string>{"twitter", ""}));

    auto noGame = makeScreen<LayoutReactionResultPortrait>();
    // The description names a game the flow does not have. With no game to share from, the command
    // is reported as not handled.
    show(*noGame, "{\"game\":\"nowhere\",\"results\":[]}");
    EXPECT_FALSE(noGame->handleCommand("share", {}));
    EXPECT_EQ(sharing.shared.size(), 2u);
}

// Lava is unknown to the game and is passed over, so the link of steam opens. Mud is known but has
// no link: the command still counts as handled, and the list stays at one link.
TEST_F(ReactionResultTest, TheArticleOfTheFirstKnownResultOpensThroughTheDevice) {
    ScratchTexts texts("", "<String name=\"steam\">https://example.org/steam</String>");
    LinkDevice device;

    auto screen = makeScreen<LayoutReactionResultPortrait>();
    show(*screen, description({{"lava", true}, {"steam", true}}));
    EXPECT_TRUE(screen->handleCommand("wiki", {}));
    show(*screen, description({{"mud", true}}));
    EXPECT_TRUE(screen->handleCommand("wiki", {}));
    EXPECT_EQ(device.links, (std::vector<std::string>{"https://example.org/steam"}));
}

// The command reports false both times, even when the page opens. The link is set after show, so
// the screen must ask the device when the command arrives and not keep an earlier answer.
TEST_F(ReactionResultTest, PromotionOpensTheSiblingsPageWhenThereIsOne) {
    LinkDevice device;
    auto screen = makeScreen<LayoutReactionResultPortrait>();
    show(*screen, description({{"steam", false}}));
    EXPECT_FALSE(screen->handleCommand("promo", {}));
    EXPECT_TRUE(device.links.empty());
    device.siblingLink = "https://example.org/sibling";
    EXPECT_FALSE(screen->handleCommand("promo", {}));
    EXPECT_EQ(device.links, (std::vector<std::string>{"https://example.org/sibling"}));
}

// "Read more" shows only where the first result the game knows has an article to open.
TEST_F(ReactionResultTest, TheArticleButtonShowsOnlyWhereTheFirstKnownResultHasALink) {
    ScratchTexts texts("", "<String name=\"steam\">https://example.org/steam</String>");
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, bool>> results;
        bool shown;
    };
    // Unknown names are skipped, but the first known one settles the matter. With mud before steam
    // the button stays hidden, although steam has an article.
    const std::vector<Case> cases = {
        {"a result with an article", {{"steam", true}}, true},
        {"a result without one", {{"mud", true}}, false},
        {"an unknown result before one with an article", {{"lava", true}, {"steam", true}}, true},
        {"one without before one with an article", {{"mud", true}, {"steam", true}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto screen = makeScreen<LayoutReactionResultPortrait>();
        show(*screen, description(c.results));
        EXPECT_EQ(shown(*screen, "wiki"), c.shown);
    }
}

// The whole option text has to be a number other than zero to hide the button. "1a" begins with a
// digit but is not a number, so it counts as off, like "0" and the empty text.
TEST_F(ReactionResultTest, KidsSafeModeHidesTheArticleOnlyForANonZeroNumber) {
    ScratchTexts texts("", "<String name=\"steam\">https://example.org/steam</String>");
    const std::vector<std::pair<std::string, bool>> cases = {
        {"1", false}, {"0", true}, {"", true}, {"1a", true}};
    for (const auto& [value, visible] : cases) {
        SCOPED_TRACE(value);
        // Set before the screen is shown, since showing decides about the button.
        host.config["options_kids_safe"] = value;
        auto screen = makeScreen<LayoutReactionResultPortrait>();
        show(*screen, description({{"steam", false}}));
        EXPECT_EQ(shown(*screen, "wiki"), visible);
    }
}

// Each result adds two pictures, the group at the even index and its element right after it. Two
// slots of 125 take 250 of 768, so the first starts at 259 and the second at 384; the element of
// width 100 sits (125 - 100) / 2 = 12.5 further in.
TEST_F(ReactionResultTest, TheLandscapeDropsEveryGroupTogetherAndCleansUpOnLeaving) {
    auto screen = makeScreen<LayoutReactionResultLandscape>();
    show(*screen, description({{"steam", true}, {"mud", false}}));
    const auto& pictures = screen->getCreatedPictures();
    ASSERT_EQ(pictures.size(), 4u);
    // Group 125 x 100 against element 100 x 100: slots of the group width, centred in the strip.
    EXPECT_FLOAT_EQ(pictures[1]->getRect().x, 259 + 12.5f);
    EXPECT_FLOAT_EQ(pictures[3]->getRect().x, 384 + 12.5f);
    EXPECT_LT(pictures[0]->getRect().y, 0.0f);
    // Equal heights at the start show that the groups fall together and not one after another.
    EXPECT_FLOAT_EQ(pictures[0]->getRect().y, pictures[2]->getRect().y);
    double dt = 700.0;
    screen->update(dt);
    // Zero is the top of the strip here, because the pictures' places are relative to their
    // container.
    EXPECT_FLOAT_EQ(pictures[0]->getRect().y, 0.0f);
    EXPECT_FLOAT_EQ(pictures[0]->getRect().x, 259.0f);

    screen->unloadResources();
    // Asks the screen again after unloading and does not touch the picture pointers read before,
    // which may no longer be valid.
    EXPECT_TRUE(screen->getCreatedPictures().empty());
    EXPECT_TRUE(screen->findChild("groups", true)->getChildren().empty());
    EXPECT_EQ(events.count(event_names::kEventReturnToGameFromReaction), 1u);
}

// Needs no world, so it runs without the fixture. In "x:aa promo:za rest" the colon before the
// word "promo" is ignored and the code ends before the blank. Without "promo" or without a colon
// after it the code is empty, and a code of one letter is returned as it is.
TEST(ReactionResultCrossPromotion, TheCodeFollowsTheFirstColonAfterPromo) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"promo:zb", "zb"}, {"x:aa promo:za rest", "za"}, {"promo", ""}, {"zb", ""}, {"promo:z", "z"}};
    for (const auto& [tags, code] : cases) EXPECT_EQ(crossPromoCode(tags), code) << tags;
}

TEST_F(ReactionResultTest, TheSampleLayoutsLoadAsTheirScreens) {
    prepareInterface(768, 1024);
    // The flag says whether the shape should use the portrait class; 1024x768 counts as landscape.
    for (const auto& [shape, portrait] : std::vector<std::pair<std::string, bool>>{
             {"768x1024", true}, {"1366x768", false}, {"1024x768", false}}) {
        SCOPED_TRACE(shape);
        const std::string folder = std::string(ZENTRI_DATA_DIR) + "/aspect/" + shape + "/";
        TiXmlDocument list;
        ASSERT_TRUE(list.LoadFile((folder + "layouts.xml").c_str()));
        std::string cls, file;
        // Looks up the screen's class and file the way the layout list names them. If there is no
        // such entry, cls stays empty and the check below stops the test before the factory is
        // asked.
        for (const TiXmlElement* e = list.RootElement()->FirstChildElement("Layout"); e;
             e = e->NextSiblingElement("Layout"))
            if (std::string(e->Attribute("name")) == "ReactionResult")
                cls = e->Attribute("class"), file = e->Attribute("xml");
        ASSERT_EQ(cls, portrait ? "LayoutReactionResultPortrait" : "LayoutReactionResultLandscape");
        std::unique_ptr<LayoutReactionResult> made(
            ObjectFactory::instance()->create<LayoutReactionResult>(cls));
        LayoutReactionResult* screen = made.get();
        ASSERT_NE(screen, nullptr);
        TiXmlDocument doc;
        ASSERT_TRUE(doc.LoadFile((folder + file).c_str()));
        screen->load(folder + file, doc.RootElement());
        // Names that all three bundled layouts have to provide. A renamed widget in the data shows
        // up here and not as a silent gap on the screen.
        for (const char* name :
             {"groups", "elements", "quote", "back", "wiki", "new_element", "new_elements", "power"})
            EXPECT_NE(screen->findChild(name, true), nullptr) << name;
        show(*screen, description({{"steam", true}, {"mud", false}}));
        EXPECT_EQ(screen->getResults().size(), 2u);
        EXPECT_EQ(screen->getNewCount(), 1u);
        EXPECT_TRUE(shown(*screen, "new_element"));
        EXPECT_FALSE(shown(*screen, "new_elements"));
        screen->unloadResources();
    }
}

}  // namespace
