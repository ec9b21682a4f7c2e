/*
 * Runs the mission panel and its badge against a fake host that records message boxes, reward
 * packs and writes. Missions go into a manager, refresh() prepares the widget, and the
 * "e_appear_anim_finish" event then fills the slots and marks the congratulations as pending.
 * Hints and the first congratulation box follow in update(), which the tests step by hand. Each
 * slot carries the id of its mission, so adding or removing missions shows at the next event.
 * Events and tutorials pass through process-wide singletons, which outlive a single test.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "MissionFixtures.h"
#include "foundation/EventDispatcher.h"
#include "foundation/Random.h"
#include "minigames/common/ElementWidget.h"
#include "planet/PlanetMissionMng.h"
#include "planet/PlanetMissionWidget.h"
#include "screens/tutorials/TurorialMng.h"
#include "screens/tutorials/TutorialPopup.h"
#include "ui/dialogs/Dialog.h"
#include "ui/effects/AnimationController.h"
#include "ui/widgets/Label.h"

namespace {

using missiontest::FakeMissionHost;

// Adds the child as one the parent deletes.
template <class W>
W* own(Widget& parent, W* child) {
    // The returned pointer is usable for as long as the parent lives, and the caller must not
    // delete it.
    child->setOwned(true);
    parent.addChild(child);
    return child;
}

class MissionWidgetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The same fake is installed globally and handed to the manager, so both routes to a host
        // lead to one set of records.
        setMissionHost(&host);
        missions = std::make_unique<PlanetMissionMng>(&host);
        widget.setManager(missions.get());
        // "Fern" has a translation and the other ids have none. That lets a test tell a translated
        // name ("Farn") from a raw id ("Fern").
        host.texts = {{"MISSION_ELEMENT_DESC", "Make %s."},
                      {"MISSION_ELEMENT_NAME", "Mission: %s"},
                      {"MISSION_ELEMENT_CONGRATULATION", "You made %s %d%%!"},
                      {"Fern", "Farn"}};
    }
    void TearDown() override {
        // The tutorial manager outlives the fixture. A tutorial left behind by a test that stopped
        // early would hold back the hints of the next one.
        TurorialMng::instance()->clear();
        // Taken back while the host member still exists, so the global pointer does not dangle
        // between tests.
        setMissionHost(nullptr);
    }

    // Builds the tree the widget looks up by name: "slot_0", "slot_1" and so on, each with a child
    // "element" for the picture and "ani" for the entry animation. The tests call it before
    // refresh().
    void addSlots(int count) {
        for (int i = 0; i < count; ++i) {
            auto* slot = own(widget, new JButton("slot_" + std::to_string(i)));
            own(*slot, new ElementWidget())->setName("element");
            own(*slot, new AnimationController("ani"));
        }
    }
    JButton* slot(int i) { return dynamic_cast<JButton*>(widget.findChild("slot_" + std::to_string(i), true)); }
    static AnimationController* ani(JButton* slot) {
        return dynamic_cast<AnimationController*>(slot->findChild("ani", true));
    }
    // The cast result is used unchecked, so the parent must hold an ElementWidget named "element".
    static std::string shownElement(Widget* parent) {
        return dynamic_cast<ElementWidget*>(parent->findChild("element", true))->getElementName();
    }
    // Stands in for the end of the planet's entry animation. The slots get their content here and
    // not in refresh().
    void appeared() { EventDispatcher::instance()->sendEvent("e_appear_anim_finish", nullptr, nullptr); }
    // One step of the widget's clock. A waiting hint or congratulation gets its chance to show
    // here.
    void frame() {
        double dt = 16.0;
        widget.update(dt);
    }
    // The flag true asks for a counted creation, which gives the mission a number and a reward
    // name. Completion is set directly on the mission, without any element being opened.
    PlanetMission* add(const std::string& id, bool complete = false) {
        PlanetMission* mission = missions->createMission(id, true);
        mission->complete = complete;
        return mission;
    }

    // Members are destroyed in reverse order: the widget goes first, then the manager it points
    // to, then the host that the manager uses.
    FakeMissionHost host;
    std::unique_ptr<PlanetMissionMng> missions;
    PlanetMissionWidget widget;
};

TEST_F(MissionWidgetTest, SlotsShowTheFirstOpenMissionsInListOrder) {
    addSlots(3);
    // "Done" is complete and takes no slot, so the three slots go to Fern, Moss and Reed while
    // Kelp and Vine are left over.
    for (const char* id : {"Fern", "Done", "Moss", "Reed", "Kelp", "Vine"}) add(id, std::string(id) == "Done");
    widget.refresh();
    // refresh() hides the slots and arms no congratulation. Both wait for the event.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(slot(i)->isVisible()) << i;
    EXPECT_FALSE(widget.isCongratulationPending());
    // Taken after refresh(), so a higher count later means that showing the slots saved the new
    // show times.
    const int writes = host.writes;
    host.clock = 5555;
    appeared();
    EXPECT_TRUE(widget.isCongratulationPending());
    const char* shown[] = {"Fern", "Moss", "Reed"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shownElement(slot(i)), shown[i]);
        EXPECT_EQ(getString(*slot(i), "mission", ""), shown[i]);
        // Hidden until its animation brings it in.
        EXPECT_FALSE(slot(i)->isVisible());
        EXPECT_EQ(ani(slot(i))->getState(), AnimationController::kPlaying);
        EXPECT_EQ(missions->getMission(shown[i])->lastShowTime, 5555u);
    }
    // The two left over stay new.
    EXPECT_EQ(missions->getMission("Kelp")->lastShowTime, 0u);
    EXPECT_EQ(missions->getMission("Vine")->lastShowTime, 0u);
    // Six missions, less the complete "Done", less the three just stamped with a show time, leaves
    // 2.
    EXPECT_EQ(missions->countNewMissions(), 2);
    EXPECT_EQ(widget.hintCount(), 3u);
    EXPECT_GT(host.writes, writes);

    // Shown before: no new hint on the next build; a slot without a mission is hidden.
    missions->removeMission("Fern");
    missions->removeMission("Kelp");
    missions->removeMission("Vine");
    // The old hints are dropped first. A count of 0 after the next build then proves that Moss and
    // Reed got no second hint.
    widget.clearHints();
    appeared();
    EXPECT_EQ(shownElement(slot(0)), "Moss");
    EXPECT_EQ(shownElement(slot(1)), "Reed");
    EXPECT_FALSE(slot(2)->isVisible());
    EXPECT_EQ(widget.hintCount(), 0u);
}

// A rebuild that moves the missions between slots moves their hints along and takes off those of
// missions no longer shown, so a slot never holds two hints.
TEST_F(MissionWidgetTest, ARebuildLeavesOneHintPerSlotForTheMissionItShows) {
    addSlots(2);
    add("Fern");
    add("Moss");
    widget.refresh();
    appeared();
    ASSERT_EQ(widget.hintCount(), 2u);
    // Moss moves from slot 1 to slot 0 and Reed takes slot 1. Fern's hint has to go, or the count
    // would be 3.
    missions->removeMission("Fern");
    add("Reed");
    appeared();
    ASSERT_EQ(widget.hintCount(), 2u);
    for (size_t i = 0; i < widget.hintCount(); ++i)
        EXPECT_EQ(getString(*widget.hintSlot(i), "mission", ""), i == 0 ? "Moss" : "Reed") << i;
    EXPECT_NE(widget.hintSlot(0), widget.hintSlot(1));
}

TEST_F(MissionWidgetTest, AHintWaitsForItsSlotAndForTutorialsAndShowsOnce) {
    addSlots(2);
    add("Fern");
    add("Moss");
    widget.refresh();
    appeared();
    ASSERT_EQ(widget.hintCount(), 2u);
    frame();
    EXPECT_TRUE(widget.hintPopup(0)->getArrows().empty()) << "the slot's animation still plays";
    // A tutorial on screen holds the hints back.
    TurorialMng::instance()->addTutorial(new ATutorial("tut_x", "Planet"));
    TurorialMng::instance()->onLayoutChanged("Planet");
    // With both animations stopped, the tutorial is the one thing left that can hold the hints
    // back.
    ani(slot(0))->stop();
    ani(slot(1))->stop();
    frame();
    EXPECT_TRUE(widget.hintPopup(0)->getArrows().empty());
    TurorialMng::instance()->clear();
    // Pressing a slot whose hint has not shown drops it for good.
    widget.onButtonPressed(slot(1));
    ASSERT_EQ(widget.hintCount(), 1u);
    EXPECT_EQ(widget.hintSlot(0), slot(0));
    frame();
    ASSERT_EQ(widget.hintPopup(0)->getArrows().size(), 1u);
    EXPECT_EQ(widget.hintPopup(0)->getArrows().front()->getName(), "slot_0_popup");
    // Shown once: the record stays but shows no second arrow.
    widget.hintPopup(0)->removeAll();
    frame();
    EXPECT_EQ(widget.hintCount(), 1u);
    EXPECT_TRUE(widget.hintPopup(0)->getArrows().empty());
    // The hide event drops even the record that outlived its arrow.
    EventDispatcher::instance()->sendEvent("e_ui_hide", nullptr, nullptr);
    EXPECT_EQ(widget.hintCount(), 0u);
}

TEST_F(MissionWidgetTest, PressingASlotOpensTheMissionBoxWithTheElementAndItsReward) {
    addSlots(1);
    add("Fern");
    widget.refresh();
    appeared();
    // A click on the slot itself reaches the widget.
    slot(0)->press();
    ASSERT_EQ(host.boxes.size(), 1u);
    const missiontest::ShownBox& box = host.boxes.back();
    EXPECT_EQ(box.layout, PlanetMissionWidget::kMissionBox);
    EXPECT_EQ(box.tag, PlanetMissionWidget::kMissionBoxTag);
    EXPECT_EQ(box.delegate, &widget);
    EXPECT_EQ(box.text, "Make Farn.");
    EXPECT_EQ(box.first, "MESSAGEBOX_CONTINUE");
    EXPECT_EQ(box.second, "");

    // The test supplies the dialog itself, with the named children that the widget's open callback
    // works on.
    Dialog dialog;
    auto* title = own(dialog, new Label("title"));
    auto* element = own(dialog, new ElementWidget());
    element->setName("element");
    own(dialog, new Widget("box"));
    widget.onDialogShow(&dialog, PlanetMissionWidget::kMissionBoxTag);
    // The title takes the translated name, while the element widget gets the raw id, "Fern", which
    // identifies the picture.
    EXPECT_EQ(title->getText(), "Mission: Farn");
    EXPECT_EQ(element->getElementName(), "Fern");
    EXPECT_EQ(host.shownPacks, std::vector<std::string>{missions->getMission("Fern")->bonusName});
    // The mission box's answer grants nothing.
    widget.onDialogResult(&dialog, PlanetMissionWidget::kMissionBoxTag);
    EXPECT_TRUE(host.granted.empty());
    EXPECT_NE(missions->getMission("Fern"), nullptr);
}

TEST_F(MissionWidgetTest, CompletedMissionsAreCongratulatedOneAfterAnotherOnceThePlanetIsIdle) {
    add("Fern", true);
    add("Moss");
    add("Reed", true);
    // No slots are added: the congratulations do not depend on them.
    widget.refresh();
    appeared();
    // A busy shower only delays the box. The congratulation stays pending and opens in the first
    // idle frame.
    host.showerBusy = true;
    frame();
    EXPECT_TRUE(host.boxes.empty());
    host.showerBusy = false;
    frame();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].tag, PlanetMissionWidget::kCongratulationTag);
    EXPECT_EQ(host.boxes[0].layout, PlanetMissionWidget::kCongratulationBox);
    // Only "%s" takes the name; the unmatched "%d" stays as written.
    EXPECT_EQ(host.boxes[0].text, "You made Farn %d%!");
    frame();
    EXPECT_EQ(host.boxes.size(), 1u) << "once per presentation";

    Dialog dialog;
    own(dialog, new Widget("box"));
    widget.onDialogShow(&dialog, PlanetMissionWidget::kCongratulationTag);
    // A copy, because answering the box removes the mission together with its string.
    const std::string fernBonus = missions->getMission("Fern")->bonusName;
    EXPECT_EQ(host.shownPacks, std::vector<std::string>{fernBonus});
    // The answer grants the pack, removes the mission and opens the next box within the same call;
    // no frame is stepped in between.
    widget.onDialogResult(&dialog, PlanetMissionWidget::kCongratulationTag);
    EXPECT_EQ(host.granted, std::vector<std::string>{fernBonus});
    EXPECT_EQ(missions->getMission("Fern"), nullptr);
    // The next one follows at once.
    ASSERT_EQ(host.boxes.size(), 2u);
    // Reed has no translation and appears under its id. The doubled percent sign of the template
    // comes out as a single one.
    EXPECT_EQ(host.boxes[1].text, "You made Reed %d%!");
    widget.onDialogShow(&dialog, PlanetMissionWidget::kCongratulationTag);
    widget.onDialogResult(&dialog, PlanetMissionWidget::kCongratulationTag);
    EXPECT_EQ(host.granted.size(), 2u);
    // Moss is still open, so no third box follows.
    EXPECT_EQ(host.boxes.size(), 2u);
    ASSERT_EQ(missions->missions().size(), 1u);
    EXPECT_EQ(missions->missions().front()->id, "Moss");
    // Saved without the claimed ones.
    EXPECT_EQ(PlanetMissionMng(&host).missions().size(), 1u);
    // A second answer finds no mission and grants nothing more.
    widget.onDialogResult(&dialog, PlanetMissionWidget::kCongratulationTag);
    EXPECT_EQ(host.granted.size(), 2u);
}

// The fog lifts on while the screen switches away; a box then would stand over the next screen.
TEST_F(MissionWidgetTest, APlanetLeftBeforeItsFogLiftsCongratulatesOnTheNextVisit) {
    addSlots(1);
    add("Fern", true);
    add("Moss");
    widget.refresh();
    // Leaving comes before the event here. The event then neither fills the slot nor arms a
    // congratulation.
    widget.deactivate();
    appeared();
    frame();
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_FALSE(widget.isCongratulationPending());
    EXPECT_EQ(missions->getMission("Moss")->lastShowTime, 0u) << "no slot was shown";

    // Left while the planet still presents: what waited is dropped.
    widget.refresh();
    appeared();
    host.showerBusy = true;
    frame();
    // Leaving drops the pending congratulation, so the idle frame that follows opens nothing.
    widget.deactivate();
    host.showerBusy = false;
    frame();
    EXPECT_TRUE(host.boxes.empty());

    // Fern is still complete and unclaimed, which is what lets a full visit congratulate it after
    // the two that were cut short.
    widget.refresh();
    widget.activate();
    appeared();
    frame();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].tag, PlanetMissionWidget::kCongratulationTag);
}

TEST_F(MissionWidgetTest, AMissionsOwnHandlerTakesTheCongratulationAndMayRemoveIt) {
    PlanetMission* fern = add("Fern", true);
    std::vector<std::string> calls;
    fern->congratulationHandler = [&](PlanetMission& done) {
        // The id is recorded first, because removeMission() destroys the mission that the
        // reference names. The widget must not touch the mission after the handler returns either.
        calls.push_back(done.id);
        missions->removeMission(done.id);
    };
    widget.refresh();
    appeared();
    frame();
    EXPECT_EQ(calls, std::vector<std::string>{"Fern"});
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_TRUE(missions->missions().empty());

    // Its boxes (tag 3) go to its open and result handlers.
    PlanetMission* moss = add("Moss", true);
    moss->openHandler = [&](Dialog*, DialogTag tag, PlanetMission& m) { calls.push_back("open " + m.id + std::to_string(tag)); };
    moss->resultHandler = [&](Dialog*, DialogTag tag, PlanetMission& m) { calls.push_back("result " + m.id + std::to_string(tag)); };
    // The mission is found through the host's "mission_id" message and not through the dialog,
    // which is null here.
    host.setMessage("mission_id", "Moss");
    widget.onDialogShow(nullptr, PlanetMissionWidget::kHandlerTag);
    widget.onDialogResult(nullptr, PlanetMissionWidget::kHandlerTag);
    EXPECT_EQ(calls, (std::vector<std::string>{"Fern", "open Moss3", "result Moss3"}));
}

TEST(MissionWidgetDirection, TheFirstLetterPicksTheArrow) {
    // The match is on an upper-case first letter: "Up" counts as "U" and gives 4, while "u",
    // "left" and an empty text give 0.
    struct {
        const char* value;
        int code;
    } cases[] = {{"U", 4}, {"Up", 4}, {"L", 5}, {"R", 6}, {"D", 7}, {"u", 0}, {"left", 0}, {"", 0}, {"X", 0}};
    for (const auto& c : cases) EXPECT_EQ(PlanetMissionWidget::directionCode(c.value), c.code) << c.value;
    PlanetMissionWidget plain;
    // Without a loaded direction the widget has 5, the code of "L".
    EXPECT_EQ(plain.getDirection(), 5);
    TiXmlDocument document;
    document.Parse(R"(<PlanetMissionWidget name="m" direction="Down"/>)");
    PlanetMissionWidget loaded;
    loaded.load("", document.RootElement());
    EXPECT_EQ(loaded.getDirection(), 7);
}

TEST_F(MissionWidgetTest, TheBadgeCountsMissionsNeverShown) {
    TiXmlDocument document;
    document.Parse(R"(<PlanetNewMissionBadge name="b"><File>one.png</File><File>two.png</File></PlanetNewMissionBadge>)");
    PlanetNewMissionBadge badge;
    badge.setManager(missions.get());
    badge.load("", document.RootElement());
    badge.refresh();
    // The picture index is the number of new missions less one, so no new mission gives -1 and two
    // give the second file. A complete mission such as Reed does not count.
    EXPECT_EQ(badge.getCurrent(), -1);
    add("Fern");
    badge.refresh();
    EXPECT_EQ(badge.getCurrent(), 0);
    add("Moss");
    add("Reed", true);
    badge.refresh();
    EXPECT_EQ(badge.getCurrent(), 1);
    // A show time other than 0 is enough to make a mission no longer new, and the index falls from
    // 1 to 0.
    missions->getMission("Fern")->lastShowTime = 1;
    badge.refresh();
    EXPECT_EQ(badge.getCurrent(), 0);
}

}  // namespace
