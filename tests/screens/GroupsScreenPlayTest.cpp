// The portrait groups screen played through touches: opening groups by tapping their icons, picking
// elements by tap and by drag, the reaction attempt with its board entry, the refusal of a repeat,
// the failure feedback, and what the screen does while it is not on show.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <iterator>

#include "GroupsScreenSupport.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/SimpleMessageQueue.h"

namespace {

using namespace groupstest;

// Fire in the left pane at (80, 472), water in the right pane at (608, 472), both 80 x 80.
const ofPoint kFire{120, 512};
// Both points are centres of their images: 80 + 40 = 120 and 608 + 40 = 648 across, 472 + 40 = 512
// down.
const ofPoint kWater{648, 512};

// Every test starts with fire open on the left and water on the right. Tests that need other
// elements start a second game over this one, and some call SetUp again for a fresh world.
class GroupsScreenPlayTest : public GroupsScreenTest {
  protected:
    void SetUp() override {
        GameSpec spec;
        spec.groups = {
            {"g_air", {"air"}}, {"g_earth", {"earth"}}, {"g_fire", {"fire"}}, {"g_water", {"water"}}};
        spec.reactions = {"fire+water=steam", "earth+water=mud"};
        // These give the group of an element that is not open at the start. Steam would bring a
        // new group, while mud goes to one that is already there.
        spec.hiddenGroups = {{"steam", "g_steam"}, {"mud", "g_earth"}};
        startEntered(spec);
        // tap the fire icon (349, 512) in the left half, then the water icon at the right edge
        tap({360, 547});
        // The first opening must finish before the next tap, because the icons move and the second
        // tap relies on their settled places.
        settle();
        tap({733, 617});
        settle();
        ASSERT_EQ(screen->getPaneMode(), LayoutGroups::kTwoPanes);
    }
    // Started and entered, the first group opened on the left and the second on the right.
    void startWithTwoPanes(const GameSpec& spec, const std::string& left, const std::string& right) {
        // Opens the groups by name, so the caller does not depend on where the icons of its own
        // game lie.
        startEntered(spec);
        screen->openGroup(left, true);
        settle();
        screen->openGroup(right, false);
        settle();
    }
    void tap(const ofPoint& p) {
        screen->touchDown(p);
        screen->touchUp(p);
    }
    // One press, one move and one release at the target, so a test can expect each drag event
    // exactly once.
    void drag(const ofPoint& from, const ofPoint& to) {
        screen->touchDown(from);
        screen->touchMoved(to);
        screen->touchUp(to);
    }
    // Takes the entries off the board while reading them, so a second call with the same name
    // finds nothing.
    std::vector<std::string> board(const std::string& name) {
        std::vector<std::string> out;
        while (host.board.hasMessage(name)) out.push_back(host.board.popMessage(name));
        return out;
    }
};

TEST_F(GroupsScreenPlayTest, TappingIconsOpenedBothPanes) {
    EXPECT_EQ(screen->getLeftPane().group(), "g_fire");
    EXPECT_EQ(screen->getRightPane().group(), "g_water");
    EXPECT_EQ(screen->getLeftPane().elementImageAt(0)->getRect(), ofRectangle(80, 472, 80, 80));
    EXPECT_EQ(screen->getRightPane().elementImageAt(0)->getRect(), ofRectangle(608, 472, 80, 80));
}

TEST_F(GroupsScreenPlayTest, TapSelectsAndTapAgainDeselects) {
    tap(kFire);
    EXPECT_TRUE(screen->isElementSelected("fire"));
    EXPECT_EQ(screen->getSelectedPane(), 1);
    tap(kFire);
    EXPECT_FALSE(screen->isElementSelected("fire"));
    // The first two sounds come from the groups opened in SetUp; the taps add one click each, for
    // selecting as well as for deselecting.
    EXPECT_EQ(screen->sounds,
              (std::vector<std::string>{"group_open", "group_open", "element_click", "element_click"}));
}

TEST_F(GroupsScreenPlayTest, SecondTapAttemptsTheReactionWithTheTappedElementFirst) {
    flowtest::FlowEvents events({"event_check_achievement"});
    // The event must be marked as carrying text before it is sent, since its text is compared
    // further down.
    events.textPayloads.insert("event_check_achievement");
    tap(kFire);
    tap(kWater);
    EXPECT_TRUE(world->isOpen("main", "steam"));
    EXPECT_EQ(screen->getSelectedPane(), 0);
    EXPECT_EQ(host.switches, std::vector<std::string>{"Reaction"});
    // Water was tapped last and leads the record, followed by the element selected before it and
    // then the result. Each field ends with a comma, the last one included.
    EXPECT_EQ(events.texts, std::vector<std::string>{"water,fire,steam,\n"});
    const std::vector<std::string> entries = board("REACTION_ELEMENTS");
    ASSERT_EQ(entries.size(), 1u);
    JsonDocument document(entries[0]);
    JsonNode root = document.rootNode();
    EXPECT_EQ(root.find("game").asString(), "main");
    EXPECT_EQ(root.find("elements").at(0).find("name").asString(), "water");
    // The rectangle is that of the element on the screen, as x, y, width and height with seven
    // decimals.
    EXPECT_EQ(root.find("elements").at(0).find("rect").asString(),
              "608.0000000,472.0000000,80.0000000,80.0000000");
    EXPECT_EQ(root.find("elements").at(1).find("name").asString(), "fire");
    EXPECT_EQ(root.find("results").at(0).find("name").asString(), "steam");
    EXPECT_TRUE(root.find("results").at(0).find("new").asBool());
    EXPECT_EQ(root.find("sources").size(), 2);
    // The sources keep the order in which the reaction is defined, fire before water, although the
    // elements above are listed with the tapped one first.
    EXPECT_EQ(root.find("sources").at(0).asString(), "fire");
    EXPECT_EQ(root.find("cost").asInt(), 0);
}

TEST_F(GroupsScreenPlayTest, TheBoardHoldsTheReactionBeforeTheAchievementsHearOfIt) {
    // Looks at the board from inside the event, because only there can the order be seen; after
    // the drag both the entry and the event have happened either way.
    struct Peek : EventListener {
        SimpleMessageQueue* board = nullptr;
        std::vector<bool> onBoard;
        bool onEvent(Event*) override {
            onBoard.push_back(board->hasMessage("REACTION_ELEMENTS"));
            return false;
        }
    } peek;
    peek.board = &host.board;
    EventDispatcher::instance()->addListener("event_check_achievement", &peek);
    drag(kFire, kWater);
    // The listener is a local object, so it has to be unregistered before the test returns.
    EventDispatcher::instance()->removeListenerFromAll(&peek);
    EXPECT_EQ(peek.onBoard, std::vector<bool>{true});
    EXPECT_EQ(host.switches, std::vector<std::string>{"Reaction"});
}

TEST_F(GroupsScreenPlayTest, DropsByWhereTheCopyLands) {
    struct DropCase {
        std::string what;
        ofPoint from, to;
        bool reacts;
        bool selected;  // fire still selected afterwards
    };
    const std::vector<DropCase> cases = {
        {"onto the other element", kFire, kWater, true, false},
        {"onto nothing", kFire, {384, 200}, false, true},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh game: the first one opens steam and asks for a switch, which
        // would spoil the second.
        SetUp();
        tap(kFire);  // selected first, so that we see whether the drop keeps it
        // Recording starts after the tap, so the counts below belong to the drag alone.
        flowtest::FlowEvents events({"event_element_down", "event_element_drag", "event_group_layout_changed",
                                     "event_element_up", "event_element_reaction_failed"});
        drag(c.from, c.to);
        EXPECT_EQ(world->isOpen("main", "steam"), c.reacts);
        EXPECT_EQ(screen->isElementSelected("fire"), c.selected);
        EXPECT_EQ(events.count("event_element_down"), 1);
        EXPECT_EQ(events.count("event_element_drag"), 1);
        EXPECT_EQ(events.count("event_group_layout_changed"), 1);
        EXPECT_EQ(events.count("event_element_up"), 1);
        // Letting go over empty space is no attempt at a reaction, so it must not be reported as a
        // failed one.
        EXPECT_EQ(events.count("event_element_reaction_failed"), 0);
        EXPECT_FALSE(screen->isHolding());
    }
}

TEST_F(GroupsScreenPlayTest, HeldCopyFollowsThePointerAtItsGrabOffset) {
    screen->touchDown({100, 490});
    ASSERT_TRUE(screen->isHolding());
    screen->touchMoved({300, 290});
    // The press at (100, 490) is 20 right of and 18 below the image corner at (80, 472). The copy
    // keeps that distance: 300 - 20 = 280 and 290 - 18 = 272. Its enlargement to 1.2 does not
    // enter into the position.
    EXPECT_EQ(screen->getDragCopy()->getPosition(), ofPoint(280, 272));
    EXPECT_FLOAT_EQ(screen->getDragCopy()->getTransform().getScale().x, 1.2f);
    // Cancelling ends the hold without a drop, so no reaction may follow.
    screen->touchCancel({300, 290});
    EXPECT_FALSE(screen->isHolding());
    EXPECT_FALSE(world->isOpen("main", "steam"));
}

TEST_F(GroupsScreenPlayTest, FailingPairShakesAndCountsTheVoice) {
    GameSpec spec;
    spec.groups = {{"g_air", {"air"}}, {"g_fire", {"fire"}}};
    // Replaces the game from SetUp with one that has two groups and no reactions, so any pair
    // fails. With fewer icons they also lie at other heights, which is why the tap points differ.
    startEntered(spec);
    tap({360, 547});  // fire, the lower icon, left half
    settle();
    tap({733, 477});  // air at the right edge
    settle();
    ASSERT_EQ(screen->getPaneMode(), LayoutGroups::kTwoPanes);
    flowtest::FlowEvents events({"event_element_reaction_failed"});
    std::vector<std::string> payloads;
    struct Grab : EventListener {
        std::vector<std::string>* out;
        bool onEvent(Event* e) override {
            // The cast is unchecked and holds only because this event is sent as a JEvent carrying
            // a document; the listener must not be registered for plain events.
            JsonNode root = static_cast<JEvent*>(e)->document()->rootNode();
            out->push_back(root.find("aspect").asString() + "|" + root.find("element1").asString() + "|" +
                           root.find("element2").asString());
            return false;
        }
    } grab;
    grab.out = &payloads;
    EventDispatcher::instance()->addListener("event_element_reaction_failed", &grab);
    // Drops the sounds of the opened groups so that only the failure is left to compare.
    screen->sounds.clear();
    drag(kFire, {648, 512});
    EventDispatcher::instance()->removeListenerFromAll(&grab);
    ASSERT_EQ(payloads.size(), 1u);
    // Fire was dragged onto air, and the element that was hit is named first, as in a successful
    // reaction.
    EXPECT_EQ(payloads[0], "portrait|air|fire");
    EXPECT_EQ(screen->sounds, std::vector<std::string>{"wrong_click"});
    EXPECT_EQ(screen->voices, std::vector<std::string>{"miss"});
    // The voice is heard on the first failure, and a count from 5 to 14 is then stored for the
    // failures that pass without it. The exact number is not fixed, so the test checks the range
    // and keeps the value.
    const uint32_t silent = world->config.getUInt("voice_no_count");
    EXPECT_GE(silent, 5u);
    EXPECT_LE(silent, 14u);
    frames(1, 25);
    const auto offsets = screen->shakeOffsets();
    // Both elements of the failed pair shake, so there are two offsets.
    EXPECT_EQ(offsets.size(), 2u);
    EXPECT_TRUE(host.switches.empty());
    // 25 ms have passed already, and 11 * 50 = 550 more make 575, beyond the end of the shake.
    frames(11, 50);  // past 500 ms
    EXPECT_TRUE(screen->shakeOffsets().empty());
    // the next failure passes silently and counts down
    drag(kFire, {648, 512});
    // Still the one voice from before, while the stored count has gone down by one.
    EXPECT_EQ(screen->voices.size(), 1u);
    EXPECT_EQ(world->config.getUInt("voice_no_count"), silent - 1);
}

TEST_F(GroupsScreenPlayTest, RepeatIsRefusedWhileTheGoodIsActive) {
    world->goods.goods["disable_repetitions"] = flowtest::FakeCommodity(1);
    flowtest::FlowEvents events({"event_statusbar_item_flash", "event_element_reaction_failed"});
    // The good is active, but this pair has not been made yet, so the first attempt goes through
    // without a flash.
    drag(kFire, kWater);
    ASSERT_EQ(host.switches.size(), 1u);
    EXPECT_EQ(events.count("event_statusbar_item_flash"), 0);
    settle();
    // the pair again: flash, then the whole failure feedback
    drag(kFire, kWater);
    EXPECT_EQ(events.count("event_statusbar_item_flash"), 1);
    EXPECT_EQ(events.count("event_element_reaction_failed"), 1);
    // The refused repeat must not ask for the reaction screen again; the count stays at the one
    // switch from the first attempt.
    EXPECT_EQ(host.switches.size(), 1u);
    // inactive good: made again
    world->goods.goods["disable_repetitions"].held = 0;
    drag(kFire, kWater);
    EXPECT_EQ(host.switches.size(), 2u);
}

TEST_F(GroupsScreenPlayTest, ReactionWaitsForTheSwitchAndLeavesOneBoardEntry) {
    // An old entry is left on the board on purpose. Were the new one merely added, the reader
    // would meet the stale one first.
    host.board.addMessage("REACTION_ELEMENTS", "stale");
    host.busy = true;
    drag(kFire, kWater);
    // The element opens at once even though the host is busy; only the change of screen waits.
    EXPECT_TRUE(world->isOpen("main", "steam"));
    EXPECT_TRUE(host.switches.empty());
    EXPECT_TRUE(screen->hasReactionWaiting());
    frames(1);
    EXPECT_TRUE(host.switches.empty());
    host.busy = false;
    // The wait is ended by the next frame after the host is free, so the screen has to be updated
    // for the switch to happen.
    frames(1);
    EXPECT_EQ(host.switches, std::vector<std::string>{"Reaction"});
    const std::vector<std::string> entries = board("REACTION_ELEMENTS");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].find("steam"), std::string::npos);
}

TEST_F(GroupsScreenPlayTest, ScreenOffShowAnswersNoOpenGroupEvent) {
    // The payload names the group and the side. The event holds a pointer to this vector, which
    // must therefore outlive both dispatches.
    std::vector<std::string> texts = {"g_air", "left"};
    screen->unloadResources();
    Event open("e_open_group", nullptr);
    open.setPayload(&texts);
    // The result tells whether a listener handled the event. Off show the screen must neither
    // claim it nor start a transition, or it would change while unseen.
    EXPECT_FALSE(EventDispatcher::instance()->dispatch(&open));
    EXPECT_FALSE(screen->isTransitionRunning());
    screen->refresh();
    // The very same event is accepted once the screen is back, so its being on show made the
    // difference.
    EXPECT_TRUE(EventDispatcher::instance()->dispatch(&open));
}

TEST_F(GroupsScreenPlayTest, PendingReactionWithAMissingElementMakesNoAttempt) {
    flowtest::FlowEvents events({"event_element_reaction_failed"});
    screen->pendingReaction1 = "steam";  // in no pane
    screen->pendingReaction2 = "fire";
    // Pending reactions are looked at when a transition ends. Both panes are open already, so the
    // right one is closed and opened again to bring that about.
    screen->closeRightOfTwo();
    settle();
    screen->openGroup("g_water", false);
    settle();
    // One of the two is not on show, so the pair is dropped silently: no failure is reported, and
    // the names are cleared so that they are not tried at a later transition.
    EXPECT_EQ(events.count("event_element_reaction_failed"), 0);
    EXPECT_TRUE(screen->pendingReaction1.empty());
    // both shown: attempted at the transition end
    screen->pendingReaction1 = "water";
    screen->pendingReaction2 = "fire";
    screen->closeRightOfTwo();
    settle();
    screen->openGroup("g_water", false);
    settle();
    EXPECT_TRUE(world->isOpen("main", "steam"));
}

TEST(GroupsScreenTexts, PlaceholderIsFilledAsTextNeverAsFormat) {
    struct Case {
        std::string text, value, filled;
    };
    // Only the first %s is replaced, and any other percent sequence stays as written. The inserted
    // value is not scanned either, so a value of %n comes out unchanged.
    const std::vector<Case> cases = {
        {"Buy %s now?", "Fire", "Buy Fire now?"},
        {"%d %n %s %s", "Fire", "%d %n Fire %s"},
        {"no slot", "Fire", "no slot"},
        {"%s", "%n", "%n"},
    };
    for (const Case& c : cases) EXPECT_EQ(LayoutGroups::fillPlaceholder(c.text, c.value), c.filled);
}

TEST(GroupsScreenTexts, GhostPriceGrowsWithTheUnlocks) {
    // The factor rises in steps: 1 for up to one unlock, 2 for two or three, 3 for four or five,
    // and 5 from six on, however many follow. From a base of 50 the prices are 50, 100, 150 and
    // 250.
    const std::vector<std::pair<uint32_t, uint32_t>> factors = {{0, 1}, {1, 1}, {2, 2}, {3, 2},
                                                                {4, 3}, {5, 3}, {6, 5}, {40, 5}};
    for (const auto& [unlocks, factor] : factors)
        EXPECT_EQ(LayoutGroups::ghostPrice(50, unlocks), 50 * factor);
}

TEST_F(GroupsScreenPlayTest, UnknownGhostElementOpensNoBox) {
    // A name the game does not know must end quietly, without a box offering it for sale.
    screen->offerGhostElement("nothing");
    EXPECT_TRUE(host.messageBoxes.empty());
    world->config.setUInt("price_ghost_elem", 50);
    world->config.setUInt("ghost_element_unlocks_count", 2);
    screen->offerGhostElement("fire");
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].message, "MESSAGEBOX_GHOST_ELEMENT_BUY");
}

TEST_F(GroupsScreenPlayTest, NamesWithQuotesAndCommasStayWhole) {
    GameSpec spec;
    // One name holds a quote and the other a comma, the two characters that could break up the
    // comma separated record sent to the achievements.
    spec.groups = {{"g_a", {"a\"b"}}, {"g_c", {"c,d"}}};
    spec.hiddenGroups = {{"e", "g_e"}};
    spec.reactionsXml = R"(<Reactions><Reaction e0="a&quot;b" e1="c,d" r0="e"/></Reactions>)";
    startWithTwoPanes(spec, "g_a", "g_c");
    ASSERT_EQ(screen->getPaneMode(), LayoutGroups::kTwoPanes);
    std::vector<std::string> payloads;
    struct Grab : EventListener {
        std::vector<std::string>* out;
        bool onEvent(Event* e) override {
            // This event carries a pointer to a string, so the text is copied out during the call,
            // and a null payload is skipped.
            if (e->userData != nullptr) out->push_back(*static_cast<std::string*>(e->userData));
            return false;
        }
    } grab;
    grab.out = &payloads;
    EventDispatcher::instance()->addListener("event_check_achievement", &grab);
    drag(kFire, kWater);
    EventDispatcher::instance()->removeListenerFromAll(&grab);
    ASSERT_EQ(payloads.size(), 1u);
    // A field with a comma or a quote is wrapped in quotes, and a quote inside it is doubled, so
    // a"b is written as "a""b". The plain name e needs no quotes.
    EXPECT_EQ(payloads[0], "\"c,d\",\"a\"\"b\",e,\n");
    const std::vector<std::string> entries = board("REACTION_ELEMENTS");
    ASSERT_EQ(entries.size(), 1u);
    JsonDocument document(entries[0]);
    // The JSON entry escapes in its own way and must give the name back unchanged. The dragged
    // element is the second one, hence index 1.
    EXPECT_EQ(document.rootNode().find("elements").at(1).find("name").asString(), "a\"b");
}

TEST_F(GroupsScreenPlayTest, FailurePayloadKeepsQuotesAndBackslashes) {
    GameSpec spec;
    // In the source the second name has an escaped backslash; the element itself is called x\y,
    // with a single one.
    spec.groups = {{"g_a", {"a\"b"}}, {"g_c", {"x\\y"}}};
    startWithTwoPanes(spec, "g_a", "g_c");
    ASSERT_EQ(screen->getPaneMode(), LayoutGroups::kTwoPanes);
    std::vector<std::string> names;
    struct Grab : EventListener {
        std::vector<std::string>* out;
        bool onEvent(Event* e) override {
            JsonNode root = static_cast<JEvent*>(e)->document()->rootNode();
            out->push_back(root.find("element1").asString());
            out->push_back(root.find("element2").asString());
            return false;
        }
    } grab;
    grab.out = &names;
    EventDispatcher::instance()->addListener("event_element_reaction_failed", &grab);
    drag(kFire, kWater);
    EventDispatcher::instance()->removeListenerFromAll(&grab);
    // The element dropped on comes first again, and both names survive being written to JSON and
    // parsed back.
    EXPECT_EQ(names, (std::vector<std::string>{"x\\y", "a\"b"}));
}

}  // namespace

namespace {

using namespace groupstest;

class SampleGroupsLayoutTest : public GroupsScreenTest {};

// The sample "Groups" screen as the factory makes it from its layout file.
TEST_F(SampleGroupsLayoutTest, ToolbarFollowsTheArrangement) {
    GameSpec spec;
    spec.groups = {{"g_a", {"a"}}, {"g_b", {"b"}}};
    start(spec);
    // Reads the real layout file from the data folder given at build time, so a change to that
    // layout can fail this test.
    std::ifstream file(std::string(ZENTRI_DATA_DIR) + "/aspect/768x1024/groups.xml");
    ASSERT_TRUE(file.good());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    host.addFile("groups.xml", text);
    // The layout class must be registered before the factory can create it by name.
    ObjectFactory::registerLayouts();
    auto* made = ObjectFactory::instance()->create<LayoutGroups>("LayoutGroups");
    ASSERT_NE(made, nullptr);
    std::unique_ptr<LayoutGroups> layout(made);
    TiXmlDocument document;
    document.Parse(text.c_str());
    layout->load("groups.xml", document.RootElement());
    layout->refresh();
    double dt = 0;
    // A step of no time lets the screen settle its widgets while the icons are still at the start
    // of their flight.
    layout->update(dt);
    // Icons beyond the edges are cut at the screen's edges, not drawn in a wider window's margins.
    Widget* drawer = layout->findChild("groupsdrawer", true);
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->getClipMode(), ClipMode::Screen);
    // While the icons fly in there is no group to close: the menu button shows.
    EXPECT_TRUE(layout->isTransitionRunning());
    EXPECT_EQ(layout->getPaneMode(), LayoutGroups::kOffscreen);
    EXPECT_TRUE(layout->findChild("pause", true)->isVisible());
    EXPECT_FALSE(layout->findChild("back", true)->isVisible());
    // Five steps of 50 ms, 250 ms in all, are enough for a transition to end, here and after the
    // group is opened.
    for (int i = 0; i < 5; ++i) {
        dt = 50;
        layout->update(dt);
    }
    EXPECT_EQ(layout->getPaneMode(), LayoutGroups::kGrid);
    EXPECT_TRUE(layout->findChild("pause", true)->isVisible());
    EXPECT_FALSE(layout->findChild("back", true)->isVisible());
    // In the grid the command is not accepted because no group is open; with one in the left pane
    // the same command succeeds below.
    EXPECT_TRUE(layout->handleCommand("2groups", {}) == false);
    layout->openGroup("g_a", true);
    for (int i = 0; i < 5; ++i) {
        dt = 50;
        layout->update(dt);
    }
    EXPECT_EQ(layout->getPaneMode(), LayoutGroups::kLeftPane);
    EXPECT_FALSE(layout->findChild("pause", true)->isVisible());
    EXPECT_TRUE(layout->findChild("back", true)->isVisible());
    EXPECT_TRUE(layout->handleCommand("2groups", {}));
    // This layout is separate from the fixture's own screen, so the test takes it off show itself
    // before it is destroyed.
    layout->unloadResources();
}

}  // namespace
