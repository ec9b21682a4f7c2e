// Episode actions run by the game flow over packages held in memory: every action, the driver's
// order, waiting actions and the hand-over of the "game_layout" command.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FlowFixtures.h"
#include "foundation/JsonDocument.h"

using namespace flowtest;

namespace {

// A (main, unlocked, actions under test) -> B (main, layout "Landscape") -> C, and a quest Q.
std::vector<PackageSpec> actionWorld(const std::string& actionsOfA) {
    PackageSpec a("A");
    a.listAttributes = "next=\"B\" unlocked=\"1\"";
    a.actions = actionsOfA;
    PackageSpec b("B");
    b.listAttributes = "next=\"C\"";
    // B is the package with a layout of its own. A gets none, and the tests then expect "Groups"
    // for it, so "Landscape" shows that a pending layout was taken from B.
    b.layout = "Landscape";
    // Both texts come back in the unlock notification, message before name, as "MSG_B|EP_B|".
    b.properties =
        "<Property key=\"gameName\">EP_B</Property><Property key=\"unlockNotificationMsg\">MSG_B</Property>";
    PackageSpec c("C");
    PackageSpec q("Q", "quest");
    q.listAttributes = "unlocked=\"1\"";
    // Q carries the same actions as A, so a test can switch to either one and meet the same
    // conditions.
    q.actions = actionsOfA;
    return {a, b, c, q};
}

// One "initial" condition with the given actions ("cmd" or "cmd:param").
std::string initialActions(const std::vector<std::string>& actions, const std::string& id = "c") {
    // The id becomes the key under which actionsOf finds the condition again. Nothing is escaped
    // here, so actions and ids must not hold quotes or other characters special to XML.
    std::string text = "<Condition class=\"initial\" id=\"" + id + "\">";
    for (const std::string& action : actions) {
        // Only the first colon splits: "inherit_progress:A,B" gives cmd "inherit_progress" and
        // param "A,B". Without a colon the param attribute is left out altogether, which the cases
        // with a missing parameter rely on.
        const size_t colon = action.find(':');
        if (colon == std::string::npos) {
            text += "<Action cmd=\"" + action + "\"/>";
        } else {
            text += "<Action cmd=\"" + action.substr(0, colon) + "\" param=\"" + action.substr(colon + 1) +
                    "\"/>";
        }
    }
    return text + "</Condition>";
}

// Gives a reference into the live episode, so a caller can hold it across frames and see
// "completed" change. The package must be loaded, and an id that does not exist makes at() throw.
std::vector<ConditionAction>& actionsOf(FlowWorld& world, const std::string& package,
                                        const std::string& id = "c") {
    return world.game(package)->episode->conditions.at(id)->actions;
}

// Reads the stored text and not the game object, so a check on it proves that a save took place
// and not merely that the state in memory changed.
std::string savedText(FlowWorld& world, const std::string& package) {
    return world.files.files[world.savePath(package)];
}

// prepare runs between load and the switch to A and may be null. check runs after the switch and
// is called without a test, so each case has to supply one.
struct ImmediateCase {
    std::string action;
    std::function<void(FlowWorld&)> prepare;
    std::function<void(FlowWorld&, FlowEvents&)> check;
};

// The switch to A must be enough: no frame is run, yet both the action under test and the one
// after it have to be completed when switchToGame returns.
TEST(EpisodeActionsTest, ActionsThatTakeEffectAtOnceAreCompletedAndLetTheNextOneRun) {
    const std::vector<ImmediateCase> cases = {
        {"teaser_shown", nullptr,
         [](FlowWorld& world, FlowEvents& events) {
             EXPECT_EQ(events.count(event_names::kEventTeaserShown), 1);
             EXPECT_NE(savedText(world, "A").find("completed=\"1\""), std::string::npos) << "saved at once";
         }},
        {"unlock:B", nullptr,
         [](FlowWorld& world, FlowEvents&) {
             EXPECT_TRUE(world.game("B")->unlocked);
             EXPECT_EQ(world.shell.notifications, (std::vector<std::string>{"MSG_B|EP_B|"}));
         }},
        {"unlock:nothing", nullptr,
         [](FlowWorld& world, FlowEvents&) { EXPECT_FALSE(world.game("B")->unlocked); }},
        {"inherit_progress:A,B",
         [](FlowWorld& world) {
             // Steam has to be open in A before the switch, because the switch is what runs the
             // action. The save puts it into A's stored progress as well as into memory.
             world.game("A")->openElement("steam", 0, true);
             world.game("A")->save();
         },
         [](FlowWorld& world, FlowEvents&) {
             EXPECT_TRUE(world.isOpen("B", "steam"));
             EXPECT_NE(savedText(world, "B").find("steam"), std::string::npos);
         }},
        {"inherit_progress:A", nullptr,
         [](FlowWorld& world, FlowEvents&) { EXPECT_FALSE(world.isOpen("B", "steam")); }},
        {"inherit_progress:A,nothing", nullptr, [](FlowWorld&, FlowEvents&) {}},
        {"set_reaction_background:back/sky.png", nullptr,
         [](FlowWorld& world, FlowEvents&) {
             // The file name goes two ways: to the shell as an image to show, and into the game as
             // a property.
             EXPECT_EQ(world.shell.images, (std::vector<std::string>{"back/sky.png"}));
             EXPECT_EQ(getString(*world.game("A"), "REACTION_BACKGROUND_FILENAME", ""), "back/sky.png");
         }},
        {"complete",
         [](FlowWorld& world) {
             // The reward needs both the configured amount and a "mana" commodity. The next
             // "complete" case sets up neither and still expects the episode to be completed.
             world.config.setUInt("initgame_params_new_episode_reward", 30);
             world.goods.goods.emplace("mana", FakeCommodity(5));
         },
         [](FlowWorld& world, FlowEvents& events) {
             // The 30 of the reward are added to the 5 already there, so 35 are held, while the
             // free part counts the reward alone.
             EXPECT_EQ(world.goods.goods.at("mana").held, 35u);
             EXPECT_EQ(world.goods.goods.at("mana").free, 30u);
             EXPECT_TRUE(world.game("A")->completed);
             EXPECT_EQ(events.count(event_names::kEventGameComplete), 1);
         }},
        {"complete", nullptr, [](FlowWorld& world, FlowEvents&) { EXPECT_TRUE(world.game("A")->completed); }},
        {"enable_daily_bonus", nullptr,
         [](FlowWorld& world, FlowEvents&) { EXPECT_TRUE(world.config.getBool("social_net_db_enabled")); }},
        {"set_status:busy", nullptr,
         [](FlowWorld& world, FlowEvents& events) {
             EXPECT_EQ(getString(*world.game("A"), "game_status", "-"), "busy");
             ASSERT_EQ(events.count("game_status_change"), 1);
             // Compares addresses: the event must come from the flow itself and carry the very
             // game object the world holds for A.
             for (const auto& entry : events.entries) {
                 if (entry.name == "game_status_change") {
                     EXPECT_EQ(entry.sender, &world.flow);
                     EXPECT_EQ(entry.payload, world.game("A"));
                 }
             }
         }},
        {"set_status", nullptr,
         [](FlowWorld& world, FlowEvents&) {
             // The fallback "-" tells a status set to empty from one never set. Without a
             // parameter the command stores "" and still completes.
             EXPECT_EQ(getString(*world.game("A"), "game_status", "-"), "");
         }},
        {"promo_dialog:Q", nullptr,
         [](FlowWorld& world, FlowEvents& events) {
             // The name arrives as text because the event is entered in textPayloads before the
             // switch.
             EXPECT_EQ(events.texts, (std::vector<std::string>{"Q"}));
             EXPECT_EQ(events.senders(event_names::kPromoteGame), (std::vector<const void*>{&world.flow}));
         }},
        {"promo_dialog", nullptr,
         [](FlowWorld&, FlowEvents& events) { EXPECT_EQ(events.count(event_names::kPromoteGame), 0); }},
        {"add_element_to_open_list:water", nullptr,
         [](FlowWorld& world, FlowEvents&) {
             // An element is registered together with its package, as "A:water". An unknown one is
             // not registered, but its action completes all the same.
             EXPECT_EQ(world.records.registered, (std::vector<std::string>{"A:water"}));
         }},
        {"add_element_to_open_list:unknown", nullptr,
         [](FlowWorld& world, FlowEvents&) { EXPECT_TRUE(world.records.registered.empty()); }},
    };
    // Each case gets a new world, so saves, notifications and registered elements of one case
    // cannot reach the next.
    for (const ImmediateCase& c : cases) {
        SCOPED_TRACE(c.action);
        // rfind with position 0 is a prefix test and matches both "set_status:busy" and
        // "set_status". Those cases need another follower, since a second set_status would
        // overwrite the status being checked and raise its event twice.
        const bool isStatus = c.action.rfind("set_status", 0) == 0;
        FlowWorld world(actionWorld(
            initialActions({c.action, isStatus ? "set_reaction_background:after.png" : "set_status:after"})));
        world.flow.load();
        if (c.prepare) c.prepare(world);
        // Created after load and prepare, so the counts cover what the switch causes and nothing
        // earlier.
        FlowEvents events({event_names::kEventTeaserShown, event_names::kEventGameComplete,
                           "game_status_change", event_names::kPromoteGame});
        events.textPayloads.insert(event_names::kPromoteGame);
        world.flow.switchToGame("A");
        // actionsOf dereferences the game, so the test has to stop here if it is missing.
        ASSERT_NE(world.game("A"), nullptr);
        std::vector<ConditionAction>& actions = actionsOf(world, "A");
        EXPECT_TRUE(actions[0].completed);
        EXPECT_TRUE(actions[1].completed) << "the action after it did not run";
        if (!isStatus) {
            EXPECT_EQ(getString(*world.game("A"), "game_status", "-"), "after");
        }
        c.check(world, events);
        // With every action done nothing is left waiting, and the pending layout falls back to the
        // one for A.
        EXPECT_EQ(world.flow.getPendingAction(), nullptr);
        EXPECT_EQ(world.flow.getPendingLayout(), "Groups");
    }
}

// Here the switch runs the first action only as far as setting a layout. Completion takes
// confirmPendingAction, and the action after it takes one more frame.
TEST(EpisodeActionsTest, WaitingActionsSetTheirLayoutAndCompleteOnlyWhenConfirmed) {
    const struct {
        const char* action;
        const char* layout;
        // Only show_teaser passes its parameter on. For show_layout the parameter is itself the
        // layout, and for open_element the pending parameter stays empty.
        const char* param;
    } cases[] = {
        {"finish", "MainMenu", ""},
        {"show_teaser:intro", "Teaser", "intro"},
        {"show_layout:Shop", "Shop", ""},
        {"open_element:steam", "ReactionResult", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        FlowWorld world(actionWorld(initialActions({c.action, "set_status:after"})));
        world.flow.load();
        world.flow.switchToGame("A");
        // Further frames come back to the same waiting action. They must neither complete it nor
        // step over it.
        frames(world.flow, 3);
        std::vector<ConditionAction>& actions = actionsOf(world, "A");
        EXPECT_EQ(world.flow.getPendingLayout(), c.layout);
        EXPECT_EQ(world.flow.getPendingParam(), c.param);
        // The pending action is the element inside the condition's own vector, not a copy, so
        // confirming it marks the episode's action.
        EXPECT_EQ(world.flow.getPendingAction(), &actions[0]);
        EXPECT_FALSE(actions[0].completed);
        EXPECT_FALSE(actions[1].completed) << "ran past a waiting action";

        world.flow.confirmPendingAction();
        EXPECT_TRUE(actions[0].completed);
        EXPECT_EQ(world.flow.getPendingAction(), nullptr);
        EXPECT_NE(savedText(world, "A").find("completed=\"1\""), std::string::npos) << "confirmation saves";
        // Confirming does not run the driver. The next action is reached with this frame, and the
        // layout then returns to "Groups".
        frames(world.flow, 1);
        EXPECT_TRUE(actions[1].completed);
        EXPECT_EQ(world.flow.getPendingLayout(), "Groups");
    }
}

TEST(EpisodeActionsTest, UnknownCommandsAndMissingParametersBlockTheirCondition) {
    // Command names are case sensitive: "Finish" is unknown although "finish" works. The others,
    // "jump" apart, are known commands lacking a parameter they need. A parameter naming something
    // that does not exist is another matter: "unlock:nothing" completes.
    for (const char* action : {"Finish", "jump", "show_teaser", "show_layout", "open_element", "next_episode",
                               "unlock", "inherit_progress", "set_reaction_background"}) {
        SCOPED_TRACE(action);
        FlowWorld world(actionWorld(initialActions({action, "set_status:after"})));
        world.flow.load();
        world.flow.switchToGame("A");
        // A blocked condition stays blocked when the driver tries again, and it leaves no pending
        // action behind for anyone to confirm.
        frames(world.flow, 2);
        EXPECT_FALSE(actionsOf(world, "A")[0].completed);
        EXPECT_FALSE(actionsOf(world, "A")[1].completed);
        EXPECT_EQ(world.flow.getPendingAction(), nullptr);
        EXPECT_EQ(world.flow.getPendingLayout(), "Groups");
    }
}

TEST(EpisodeActionsTest, AnUnlockAfterAFinishWaitsForTheConfirmation) {
    // The switch runs unlock:B and stops at finish, so C stays locked through any number of frames
    // until finish is confirmed.
    FlowWorld world(actionWorld(initialActions({"unlock:B", "finish", "unlock:C"})));
    world.flow.load();
    world.flow.switchToGame("A");
    EXPECT_TRUE(world.game("B")->unlocked);
    EXPECT_EQ(world.flow.getPendingLayout(), "MainMenu");
    frames(world.flow, 2);
    EXPECT_FALSE(world.game("C")->unlocked);
    world.flow.confirmPendingAction();
    EXPECT_FALSE(world.game("C")->unlocked) << "the driver has not run again yet";
    frames(world.flow, 1);
    EXPECT_TRUE(world.game("C")->unlocked);
}

TEST(EpisodeActionsTest, ConditionsRunInIdOrderAndOnlyWhileMet) {
    // The ids stand in the text as b, a, 0 but sort as 0, a, b, so running in text order would
    // fail the test. In condition 0 the whole of "set_status:never" is the cmd, as nothing splits
    // it at the colon here, which makes it an unknown command.
    const std::string actions =
        initialActions({"set_status:b", "finish"}, "b") +
        initialActions({"set_status:a", "show_layout:Shop"}, "a") +
        "<Condition class=\"test_flag\" flag=\"later\" id=\"0\"><Action cmd=\"set_status:never\"/>"
        "<Action cmd=\"set_status\" param=\"flagged\"/></Condition>";
    FlowWorld world(actionWorld(actions));
    world.flow.load();
    world.flow.switchToGame("A");
    // Condition 0 is not met yet, so a is first: it sets its status and waits on "Shop", and b is
    // not begun.
    EXPECT_EQ(getString(*world.game("A"), "game_status", ""), "a");
    EXPECT_EQ(world.flow.getPendingLayout(), "Shop");
    EXPECT_FALSE(actionsOf(world, "A", "b")[0].completed) << "b ran before a had finished";
    world.flow.confirmPendingAction();
    // With a finished, this frame gets to b, which sets its status and stops at its own waiting
    // action.
    frames(world.flow, 1);
    EXPECT_EQ(getString(*world.game("A"), "game_status", ""), "b");
    EXPECT_EQ(world.flow.getPendingLayout(), "MainMenu");

    // A condition that becomes met comes first by its id, before the rest of b.
    FlagCondition::raised().insert("later");
    // The driver starts again from the lowest id, meets condition 0 and is blocked there. The
    // finish of b, pending until now, is therefore no longer the pending action.
    frames(world.flow, 1);
    EXPECT_FALSE(actionsOf(world, "A", "0")[0].completed) << "an unknown command blocks its condition";
    EXPECT_EQ(world.flow.getPendingAction(), nullptr);
}

// open_element does its work when first run but completes only when confirmed, so it is run
// repeatedly in between. The element, its event and its message must still come just once.
TEST(EpisodeActionsTest, OpenElementGivesTheElementAndItsMessageOnce) {
    FlowWorld world(actionWorld(initialActions({"open_element:steam", "set_status:after"})));
    world.flow.load();
    FlowEvents events({event_names::kEventElementOpened, event_names::kEventCommonSendStatCstring});
    world.flow.switchToGame("A");
    EXPECT_TRUE(world.isOpen("A", "steam"));
    // Popping removes the message, so finding one on the board later would mean it had been posted
    // a second time.
    const std::string message = world.shell.board.popMessage("REACTION_RESULT");
    JsonDocument document(message);
    EXPECT_EQ(document.find("game").asString(), "A");
    JsonNode results = document.find("results");
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.at(0).find("name").asString(), "steam");
    // The fallback is false, so a missing "new" field fails the check too.
    EXPECT_TRUE(results.at(0).find("new").getBool(false));

    // Frames and the hand-over's own update run the waiting action again: nothing more is posted.
    frames(world.flow, 5);
    EXPECT_FALSE(world.shell.board.hasMessage("REACTION_RESULT"));
    int steamOpened = 0;
    for (const auto& entry : events.entries) {
        // The name is tested before the cast, because only this event's payload is an ElementInfo.
        // Counting by element name keeps openings of other elements out of the sum.
        if (entry.name == event_names::kEventElementOpened)
            steamOpened += static_cast<Game::ElementInfo*>(entry.payload)->name == "steam" ? 1 : 0;
    }
    EXPECT_EQ(steamOpened, 1);
    EXPECT_EQ(events.count(event_names::kEventCommonSendStatCstring), 0);
    // The hand-over shows the layout and confirms the action, so a single frame afterwards is
    // enough for set_status to run.
    EXPECT_TRUE(runGameLayout(world.flow, {}));
    EXPECT_EQ(world.shell.layouts, (std::vector<std::string>{"ReactionResult"}));
    EXPECT_FALSE(world.shell.board.hasMessage("REACTION_RESULT"));
    frames(world.flow, 1);
    EXPECT_TRUE(actionsOf(world, "A")[1].completed);
}

// B has steam saved and mud only in memory. Unfinished, it is read back from its save: steam
// stays, mud goes, and no reset event is sent. Finished, it loses both and sends one reset event.
TEST(EpisodeActionsTest, NextEpisodeReloadsAnUnfinishedEpisodeAndStartsAFinishedOneOver) {
    const struct {
        bool completed;
        bool startedOver;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.completed);
        FlowWorld world(actionWorld(initialActions({"next_episode:B"})));
        world.flow.load();
        // B starts out locked, and next_episode does not move to a locked package, as the next
        // test shows.
        world.flow.sendUnlockNotification("B", true);
        Game* b = world.game("B");
        b->openElement("steam", 0, true);
        b->completed = c.completed;
        b->save();
        b->openElement("mud", 0, true);  // not saved: gone after either reset
        FlowEvents events({event_names::kEventGameReset});
        world.flow.switchToGame("A");
        // A single switch to A ends on B, because the action runs within it.
        EXPECT_EQ(world.flow.getCurrentName(), "B");
        EXPECT_TRUE(actionsOf(world, "A")[0].completed);
        EXPECT_NE(savedText(world, "A").find("completed=\"1\""), std::string::npos);
        EXPECT_FALSE(world.isOpen("B", "mud"));
        EXPECT_EQ(world.isOpen("B", "steam"), !c.startedOver);
        EXPECT_EQ(events.count(event_names::kEventGameReset), c.startedOver ? 1 : 0);
        EXPECT_EQ(world.flow.getPendingLayout(), "Landscape") << "B's own layout";
        // The game being left keeps the name of the episode it led to.
        EXPECT_EQ(getString(*world.game("A"), "initgame_params_episode_name", ""), "B");
    }
}

// The current game stays A, and the condition is not held up: the action after it runs in the same
// switch.
TEST(EpisodeActionsTest, NextEpisodeToALockedPackageOnlyCompletes) {
    FlowWorld world(actionWorld(initialActions({"next_episode:B", "set_status:after"})));
    world.flow.load();
    world.flow.switchToGame("A");
    EXPECT_EQ(world.flow.getCurrentName(), "A");
    EXPECT_TRUE(actionsOf(world, "A")[1].completed);
}

TEST(EpisodeActionsTest, WithoutADueConditionThePendingLayoutIsTheEpisodesAndConfirmingDoesNothing) {
    FlowWorld world(actionWorld(""));
    world.flow.load();
    world.flow.sendUnlockNotification("B", true);
    world.flow.switchToGame("A");
    EXPECT_EQ(world.flow.getPendingLayout(), "Groups");
    world.flow.switchToGame("B");
    EXPECT_EQ(world.flow.getPendingLayout(), "Landscape");
    // The count is taken after the switches, so only a save made by the confirmation could change
    // it.
    const int saves = world.files.saves;
    world.flow.confirmPendingAction();
    EXPECT_EQ(world.files.saves, saves);
}

// No game is made current here. unlock finds its target by name and works, and set_status
// completes with no game to store into. open_element needs a current game, so it stays incomplete
// and posts nothing.
TEST(EpisodeActionsTest, TheExecutorRunsASingleCommandWithoutAGame) {
    FlowWorld world(actionWorld(""));
    world.flow.load();
    ConditionAction unlock(Command("unlock", {"B"}, ""));
    world.flow.runAction(&unlock);
    EXPECT_TRUE(unlock.completed);
    EXPECT_TRUE(world.game("B")->unlocked);
    ConditionAction status(Command("set_status", {"x"}, ""));
    world.flow.runAction(&status);
    EXPECT_TRUE(status.completed);
    ConditionAction open(Command("open_element", {"steam"}, ""));
    world.flow.runAction(&open);
    EXPECT_FALSE(open.completed);
    EXPECT_FALSE(world.shell.board.hasMessage("REACTION_RESULT"));
    // A null action has to be accepted and do nothing; returning from the call is the whole check.
    world.flow.runAction(nullptr);
}

class GameLayoutTest : public ::testing::Test {
  protected:
    // The world is built but not loaded. Each test calls load itself, which lets one of them
    // replace package data first.
    FlowWorld world_{actionWorld(initialActions({"show_teaser:intro", "set_status:after"}))};
};

TEST_F(GameLayoutTest, WithoutACurrentGameItGoesToTheMainMenuAndReportsFalse) {
    world_.flow.load();
    EXPECT_FALSE(runGameLayout(world_.flow, {"x"}));
    EXPECT_EQ(world_.shell.layouts, (std::vector<std::string>{"MainMenu"}));
    // An unknown name leaves no current game either, so the result is false again.
    world_.flow.switchToGame("nothing");
    EXPECT_FALSE(runGameLayout(world_.flow, {}));
}

TEST_F(GameLayoutTest, ALockedGameGoesToTheMainGameMenuWithItsName) {
    // Must be set before load, which reads the list. A is unlocked here but has canopened="0", and
    // that alone sends it to the menu.
    world_.data.files["data/zentri_alto.xml"] =
        "<Game><Package name=\"A\" file=\"A.xml\" canopened=\"0\" unlocked=\"1\"/></Game>";
    world_.flow.load();
    world_.flow.switchToGame("A");
    // True although the episode is not shown: false is kept for having no current game at all.
    EXPECT_TRUE(runGameLayout(world_.flow, {}));
    EXPECT_EQ(world_.shell.board.popMessage("show_a_msg"), "A");
    EXPECT_EQ(world_.shell.layouts, (std::vector<std::string>{"MainGameMenu"}));
    EXPECT_FALSE(actionsOf(world_, "A")[0].completed) << "nothing is confirmed";
}

TEST_F(GameLayoutTest, ItHandsThePendingParameterToThePendingLayoutAndConfirms) {
    world_.flow.load();
    world_.flow.switchToGame("A");
    // The second argument is the animation, giving "Teaser(fade)". The first is left empty, and
    // the teaser's "intro" comes from the pending action, not from the arguments.
    EXPECT_TRUE(runGameLayout(world_.flow, {"", "fade"}));
    EXPECT_EQ(world_.shell.layoutFiles.at("Teaser"), "intro");
    EXPECT_EQ(world_.shell.layouts, (std::vector<std::string>{"Teaser(fade)"}));
    EXPECT_TRUE(actionsOf(world_, "A")[0].completed);
    frames(world_.flow, 1);
    EXPECT_TRUE(actionsOf(world_, "A")[1].completed);
}

TEST_F(GameLayoutTest, TheFirstShowOfGroupsGoesByWayOfThePlanet) {
    world_.flow.load();
    world_.flow.switchToGame("A");
    world_.flow.confirmPendingAction();  // the teaser was seen
    world_.shell.board.addMessage("firstShowPlanet", "1");
    // A leftover message that must be replaced. If it were kept beside the new one, a message
    // would still be on the board after the single pop below.
    world_.shell.board.addMessage("planetGoTo", "old");
    EXPECT_TRUE(runGameLayout(world_.flow, {}));
    EXPECT_EQ(world_.shell.layouts, (std::vector<std::string>{"Planet(crossfade)"}));
    JsonDocument message(world_.shell.board.popMessage("planetGoTo"));
    // The layout actually shown is "Planet"; the real target, "Groups", travels in the message
    // with an animation of its own.
    EXPECT_EQ(message.find("layout").asString(), "Groups");
    EXPECT_EQ(message.find("anim").asString(), "crossfade_planet");
    EXPECT_FALSE(world_.shell.board.hasMessage("planetGoTo"));
    EXPECT_FALSE(world_.shell.board.hasMessage("firstShowPlanet"));
}

TEST_F(GameLayoutTest, AQuestWithANameTellsThatItOpened) {
    world_.flow.load();
    FlowEvents events({event_names::kEventQuestOpen});
    events.textPayloads.insert(event_names::kEventQuestOpen);
    world_.flow.switchToGame("Q");
    // Without a name no event is sent, so the one text expected below can only come from the
    // second call.
    EXPECT_TRUE(runGameLayout(world_.flow, {}));
    EXPECT_TRUE(runGameLayout(world_.flow, {"lamps"}));
    EXPECT_EQ(events.texts, (std::vector<std::string>{"lamps"}));
    world_.flow.switchToGame("A");
    // The same name given for A, a main episode, must not add a second text.
    EXPECT_TRUE(runGameLayout(world_.flow, {"lamps"}));
    EXPECT_EQ(events.texts.size(), 1u) << "only quests";
}

}  // namespace
