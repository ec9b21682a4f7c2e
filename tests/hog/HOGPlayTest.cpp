/*
 * Plays the mode's screens from end to end: a sample game is written and started, a layout is
 * loaded from text, and taps, button presses and simulated time drive it. The tests then read the
 * widgets, the logged events and commands, and the boxes asked of the host. A game has to be
 * started before its screen is shown, because the boards fill from the current hunt. Nothing moves
 * between calls to frames, so the lengths of time passed there mark the stages of flights, fades
 * and hints. The menu and its tutorials are covered at the end, the tutorials with a fixture that
 * adds a current layout and a save file in memory.
 */
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HOGPlayFixtures.h"
#include "fixtures/MemoryFiles.h"
#include "foundation/EventNames.h"
#include "foundation/SimpleMessageQueue.h"
#include "game/GameServices.h"
#include "hog/HOGBlinker.h"
#include "hog/HOGBoardController.h"
#include "hog/HOGFlyController.h"
#include "hog/HOGItemPlacing.h"
#include "hog/HOGLayer.h"
#include "hog/HOGLevel.h"
#include "hog/HOGModeWidgets.h"
#include "hog/HOGObject.h"
#include "hog/HOGRegistration.h"
#include "hog/HOGTaskItem.h"
#include "hog/HOGTaskWidget.h"
#include "hog/HOGTutorials.h"
#include "hog/HOGWidget.h"
#include "screens/widgets/ElementImage.h"
#include "ui/widgets/Label.h"

namespace {

using hogtest::CommandLog;
using hogtest::EventLog;
using hogtest::HOGTest;
using hogtest::PlayHost;

// The scene screen: the host, the task widget with a page per mode, the flights, the progress and
// the tool bar's hint button.
const char* kScreen = R"(<Widget name="hog" width="1000" height="800">
  <HOGWidget name="scene" x="0" y="0" width="1000" height="600"/>
  <HOGTaskWidget name="task" x="0" y="600" width="1000" height="200">
    <PageController name="mode_page" x="0" y="0" width="1000" height="200">
      <Widget name="mode_1" width="1000" height="200"><HOGWorldBoard name="board" width="1000" height="200"/></Widget>
      <Widget name="mode_2" width="1000" height="200">
        <HOGContoursBoard name="board" width="700" height="200">
          <Properties><Property key="color_disable_item">80112233</Property></Properties>
        </HOGContoursBoard>
      </Widget>
      <Widget name="mode_4" width="1000" height="200"><HOGReactionBoard name="board" width="1000" height="200"/></Widget>
    </PageController>
  </HOGTaskWidget>
  <HOGFlyController name="fly" x="0" y="0" width="1000" height="800"/>
  <HOGGameProgress name="progress" alias="%d of %d"><Text name="value"/></HOGGameProgress>
  <Widget name="toolbar" x="900" y="0" width="100" height="100">
    <HOGHintController name="hint"><Button name="btn" x="0" y="0" width="100" height="100"/><Text name="count"/></HOGHintController>
  </Widget>
</Widget>)";

// Shared setup for the tests: the host, its settings and one screen at a time. Tests reach the
// task widget and the board through the widget tree, and the hunt through the game manager, so
// both views of the same targets can be compared.
class HOGPlayTest : public HOGTest {
  protected:
    void SetUp() override {
        HOGTest::SetUp();
        registerHOGClasses(ObjectFactory::Group::kWidgets);
        // The screen and the item templates are served from the host's file table, so a test can
        // replace a layout by writing another text under the same name before it calls show.
        ui.files["hog.xml"] = kScreen;
        ui.files["hog/template_word_item.xml"] = R"(<Widget width="100" height="40"><Text name="txt"/></Widget>)";
        ui.files["hog/template_silhouette_item.xml"] = R"(<Widget width="60" height="60"><Image name="icon"/></Widget>)";
        ui.files["hog/template_reaction_item.xml"] =
            R"(<Widget width="180" height="60"><Widget name="slot_0"/><Widget name="slot_2"/></Widget>)";
        ui.config = &settings;
    }
    void TearDown() override {
        // The screen goes first: its items point to the targets of the game, which clearGames then
        // drops.
        screen.reset();
        HOGGameMng::instance()->clearGames();
        HOGTest::TearDown();
    }

    // A game "park" of n targets out of n objects, in that board mode.
    void startGame(int n, int mode, const std::string& extra = "") {
        // All n objects become targets, so the number passed in is also the length of the hunt.
        // The extra text goes in front of the scenario, for instance to lock the game.
        std::string layers;
        const std::string objects = items(n, n, n, &layers);
        addGame("park", "id=\"park\"",
                extra + "<Scenario id=\"s\" objects=\"" + std::to_string(n) + "\" of=\"" + std::to_string(n) +
                    "\" mode=\"" + std::to_string(mode) + "\"/>",
                layers, objects);
        setList({"park"});
        // Games already loaded are dropped before the list is read, so the definition just written
        // is the one that starts.
        HOGGameMng::instance()->clearGames();
        HOGGameMng::instance()->readGameList();
        HOGGameMng::instance()->startGame("park");
    }
    void show(const std::string& file = "hog.xml") {
        // The new widget replaces the previous screen before the file is loaded, so two screens do
        // not listen to events at once. The tree has to be loaded before refresh and activate,
        // which work on its children.
        screen = std::make_unique<Widget>();
        Widget::loadXmlFile(screen.get(), file);
        screen->refresh();
        screen->activate();
    }
    void frames(double ms) {
        // Time passes in steps of 50 ms, rounded up to a whole step: frames(450) makes nine
        // updates. The step is a fresh variable each time, so nothing an update does to it carries
        // over to the next.
        for (double done = 0; done < ms; done += 50) {
            double dt = 50;
            screen->update(dt);
        }
    }
    // Null when the screen has no such widget; board() relies on it being there.
    HOGTaskWidget* task() { return dynamic_cast<HOGTaskWidget*>(screen->findChild("task", true)); }
    HOGBoardController* board() { return task()->getBoard(); }
    HOGTask* hunt() { return HOGGameMng::instance()->getCurrentGame()->getTask(); }
    std::vector<HOGItemObject*> onBoard() {
        // The result follows the order of the hunt's targets, not of the cells. Found targets are
        // included as long as their item is still on the board.
        std::vector<HOGItemObject*> shown;
        for (HOGItemObject* target : hunt()->getTargets())
            if (board()->findItem(target) != nullptr) shown.push_back(target);
        return shown;
    }
    static void tap(HOGItemObject* object) {
        // The click is sent as the event with the target's front layer as its sender, without a
        // pointer position, so the target needs at least one layer.
        Event clicked(event_names::kEClickedItem, object->getLayers().front());
        EventDispatcher::instance()->dispatch(&clicked);
    }
    // The first target on the board that is not found yet.
    HOGItemObject* nextOnBoard() {
        // Null once each target on the board is found, which ends the loop of the full hunt.
        for (HOGItemObject* target : onBoard())
            if (!target->isFound()) return target;
        return nullptr;
    }

    PlayHost ui;
    Config settings;
    std::unique_ptr<Widget> screen;
};

TEST_F(HOGPlayTest, BoardsChooseTheirPlacingByShapeAndKind) {
    startGame(10, 2);
    show();
    HOGTask* t = hunt();
    // Ten targets are tried on boards of several sizes. On the 700 x 200 board the cells number 7
    // without max_size, while a max_size of 12 gives 10, no more than there are targets. The tall
    // 200 x 600 boards expect the vertical placing, and there a max_size of 3 gives 3 cells.
    struct Case {
        int32_t kind;
        float width, height;
        const char* maxSize;
        unsigned capacity;
        bool vertical;
    } cases[] = {{2, 700, 200, nullptr, 7, false}, {2, 700, 200, "12", 10, false}, {1, 1000, 200, nullptr, 8, false},
                 {4, 1000, 200, nullptr, 6, false}, {1, 200, 600, nullptr, 7, true},   {4, 200, 600, "3", 3, true}};
    for (const Case& c : cases) {
        HOGWorldBoard b;
        b.setBounds({0, 0, c.width, c.height});
        // Size, limit and task are all set before createPlacing, because the placing is worked out
        // from them at that call.
        if (c.maxSize != nullptr) b.setProperty("max_size", c.maxSize);
        b.setTask(t);
        b.createPlacing(c.kind);
        ASSERT_NE(b.getPlacing(), nullptr);
        EXPECT_EQ(b.getPlacing()->capacity(), c.capacity) << c.kind << " " << c.width;
        EXPECT_EQ(dynamic_cast<HOGVerticalLinePlacing*>(b.getPlacing()) != nullptr, c.vertical);
        EXPECT_EQ(b.getPlacing()->getKind(), c.kind);
    }
    // Without a task there is nothing to place: no placing is made, and asking for a position
    // gives the origin instead of failing.
    HOGWorldBoard none;
    none.createPlacing(1);
    EXPECT_EQ(none.getPlacing(), nullptr);
    EXPECT_EQ(none.getItemPosition(3, {0, 0, 10, 10}), ofPoint(0, 0, 0));
}

TEST_F(HOGPlayTest, ItemsAreCentredInTheirCells) {
    startGame(5, 1);
    show();
    HOGBoardController* b = board();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->getPlacing()->capacity(), 5u);  // rows 3 and 2 on 1000 x 200
    // The item is 100 x 40 and a row is 100 high, so it sits (100 - 40) / 2 = 30 below the top of
    // its row. The first row has three cells of 333.333, the second two of 500: slot 3 starts at
    // (500 - 100) / 2 = 200 and slot 4 at 500 + 200 = 700, both at 100 + 30 = 130.
    struct Case {
        int32_t slot;
        float x, y;
    } cases[] = {{0, (333.333f - 100) / 2, 30}, {2, 666.667f + (333.333f - 100) / 2, 30}, {3, 200, 130}, {4, 700, 130}};
    for (const Case& c : cases) {
        const ofPoint p = b->getItemPosition(c.slot, {0, 0, 100, 40});
        EXPECT_NEAR(p.x, c.x, 0.01) << c.slot;
        EXPECT_NEAR(p.y, c.y, 0.01) << c.slot;
    }
    // Placed items sit there.
    for (HOGItemObject* target : hunt()->getTargets()) {
        HOGTaskItem* item = b->findItem(target);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(target->isOnBoard());
        // Each item is centred by its own bounds, so the expected place is asked for with the
        // item's size and not with that of the table above.
        EXPECT_EQ(item->getPosition(), b->getItemPosition(item->getSlotIndex(), item->getBounds()));
    }
}

TEST_F(HOGPlayTest, TheModeBitsPickTheItemKind) {
    startGame(3, 1);
    show();
    HOGBoardController* b = board();
    HOGItemObject* object = hunt()->getTargets().front();
    // The lowest of the three known bits wins: 6 is 4 + 2 and gives a silhouette, 7 has all three
    // and gives a word. With none of them set, as in 0 or 8, no item is made.
    struct Case {
        int32_t mode;
        const char* kind;
    } cases[] = {{1, "word"}, {2, "silhouette"}, {4, "reaction"}, {6, "silhouette"}, {7, "word"}, {0, "none"}, {8, "none"}};
    for (const Case& c : cases) {
        // The item is handed over to the caller and is not on the board yet, so the test owns and
        // frees it.
        std::unique_ptr<HOGTaskItem> item(b->createTaskItem(object, 3, c.mode));
        const char* kind = item == nullptr                                      ? "none"
                           : dynamic_cast<HOGWordItem*>(item.get()) != nullptr ? "word"
                           : dynamic_cast<HOGSilhouetteItem*>(item.get()) != nullptr ? "silhouette"
                                                                                      : "reaction";
        EXPECT_STREQ(kind, c.kind) << c.mode;
        if (item != nullptr) {
            EXPECT_EQ(item->getObject(), object);
            EXPECT_EQ(item->getSlotIndex(), 3);
        }
    }
    EXPECT_EQ(b->createTaskItem(nullptr, 0, 1), nullptr);
}

TEST_F(HOGPlayTest, WordItemsShowTheWordOrTheNameAndFoundItemsGreyOut) {
    startGame(2, 1);
    show();
    HOGBoardController* b = board();
    for (HOGItemObject* target : hunt()->getTargets()) {
        auto* item = dynamic_cast<HOGWordItem*>(b->findItem(target));
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->getTextLabel(), nullptr);
        // The sample objects have no "World": the name shows, as a key.
        EXPECT_EQ(item->getTextLabel()->getText(), target->getName());
    }
    // A found object placed again shows found at once, in the board's colour or the default.
    HOGItemObject* first = hunt()->getTargets().front();
    // Marking through the hunt skips the tap and the flight, so the item on the board has to be
    // taken off by hand before the target is placed again.
    hunt()->markFound(first);
    b->removeItem(b->findItem(first));
    EXPECT_FALSE(first->isOnBoard());
    EXPECT_EQ(b->findItem(first), nullptr);
    b->addObject(first, 0);
    HOGTaskItem* again = b->findItem(first);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isDone());
    // The board of this mode sets no colour in the layout, so the default one is expected.
    EXPECT_EQ(again->getColor(), HOGTaskItem::kDefaultItemColor);
    // An item no longer recorded is still taken away.
    HOGWordItem stray;
    stray.setObject(nullptr);
    b->addChild(&stray, 0, false);
    b->removeItem(&stray);
    EXPECT_TRUE(stray.isMarkedForDelete());
    // The item lives on the stack, so it has to leave the board before the board gets to delete
    // what is marked.
    stray.removeFromParent();
}

TEST_F(HOGPlayTest, ReactionItemsBlinkWhereverTheBlinkerStandsInTheLayout) {
    const std::string blinker = R"(<HOGBlinker name="blinker"/>)";
    const std::string screenText = kScreen;
    // The blinker is spliced into the screen's text at two places. The second cut is the end of
    // the closing tag, found by adding the tag's length to its position, so the blinker becomes a
    // sibling of the task widget in both layouts. Items and blinker are thus created in either
    // order and still have to find each other.
    const size_t taskStart = screenText.find("  <HOGTaskWidget");
    const size_t taskEnd = screenText.find("</HOGTaskWidget>") + std::string("</HOGTaskWidget>").size();
    struct Case {
        const char* label;
        const char* file;
        std::string layout;
    } cases[] = {
        {"before the task", "blink_first.xml", screenText.substr(0, taskStart) + blinker + screenText.substr(taskStart)},
        {"after the task", "blink_last.xml", screenText.substr(0, taskEnd) + blinker + screenText.substr(taskEnd)},
    };
    // One hunt serves both layouts. Revealing an item below does not mark its target as found, so
    // the second screen starts with three items again.
    startGame(3, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ui.files[c.file] = c.layout;
        show(c.file);
        frames(2000);
        auto* blinking = dynamic_cast<HOGBlinker*>(screen->findChild("blinker", true));
        ASSERT_NE(blinking, nullptr);
        std::set<Widget*> items;
        for (HOGItemObject* target : onBoard()) items.insert(board()->findItem(target));
        ASSERT_EQ(items.size(), 3u);
        // Compared as sets, because the order of the turns does not matter here, just that each
        // item on the board is waiting for one.
        EXPECT_EQ(std::set<Widget*>(blinking->getQueue().begin(), blinking->getQueue().end()), items);
        EXPECT_TRUE(items.count(blinking->getCurrent()) == 1);
        // A revealed item leaves the turns.
        HOGItemObject* first = onBoard().front();
        // Revealing takes the item out of the queue at once, without a frame: three items become
        // two.
        dynamic_cast<HOGReactionItem*>(board()->findItem(first))->showFound();
        EXPECT_EQ(blinking->getQueue().size(), 2u);
        screen.reset();
    }
}

TEST_F(HOGPlayTest, ReactionItemsFillTheSlotsTheyHave) {
    startGame(1, 4);
    ui.files["hog/template_reaction_item.xml"] =
        R"(<Widget width="180" height="60"><Widget name="slot_0"/><Widget name="slot_2"/></Widget>)";
    show();
    HOGItemObject* object = hunt()->getTargets().front();
    auto* item = dynamic_cast<HOGReactionItem*>(board()->findItem(object));
    ASSERT_NE(item, nullptr);
    // fire; water; ?  on slots 0 and 2: fire in 0, nothing for water, the mark over the answer in 2.
    Widget* first = item->findChild("slot_0", false);
    Widget* third = item->findChild("slot_2", false);
    ASSERT_EQ(first->getChildren().size(), 1u);
    auto* fire = dynamic_cast<ElementImage*>(first->getChildren()[0]);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->getElementName(), "fire");
    EXPECT_EQ(item->findChild("water", true), nullptr);
    Widget* mark = third->findChild("?", false);
    // The answer lies in the same slot as the mark and carries the object's name. Revealing swaps
    // which of the two is visible.
    Widget* answer = third->findChild(object->getName(), false);
    ASSERT_NE(mark, nullptr);
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_FALSE(answer->isVisible());
    // The event names the item as its sender, which is how a blinker can tell whose turns to drop.
    EventLog log({event_names::kEBlinkRemove});
    item->showFound();
    EXPECT_FALSE(mark->isVisible());
    EXPECT_TRUE(answer->isVisible());
    ASSERT_EQ(log.seen.size(), 1u);
    EXPECT_EQ(log.seen[0].second, item);
}

TEST_F(HOGPlayTest, DisableAnimatesOnceAndHideShrinksAway) {
    startGame(2, 2);
    show();
    std::vector<HOGItemObject*> shown = onBoard();
    ASSERT_EQ(shown.size(), 2u);
    HOGTaskItem* greyed = board()->findItem(shown[0]);
    HOGTaskItem* hidden = board()->findItem(shown[1]);
    EventLog log({event_names::kEItemDisabled, event_names::kEItemHide});
    // The second call must not start the animation over or report twice; the log holds one
    // disabled event at the end.
    greyed->disable();
    greyed->disable();
    hidden->hide();
    // After 450 ms neither animation has ended, and the hidden item has grown to about 1.1 before
    // it shrinks. By 650 ms the grey-out is reported, at 850 ms the hidden item is between 0.2 and
    // 0.9 of its size, and by 1150 ms it is gone.
    frames(450);
    EXPECT_TRUE(log.seen.empty());
    EXPECT_NEAR(hidden->getTransform().getScale().x, 1.1f, 0.02f);
    frames(200);
    ASSERT_EQ(log.seen.size(), 1u);
    EXPECT_EQ(log.seen[0].first, "e_item_disabled");
    // The board names its grey.
    EXPECT_EQ(greyed->getColor(), 0x80112233u);
    frames(200);
    EXPECT_GT(hidden->getTransform().getScale().x, 0.2f);
    EXPECT_LT(hidden->getTransform().getScale().x, 0.9f);
    frames(300);
    ASSERT_EQ(log.seen.size(), 2u);
    EXPECT_EQ(log.seen[1].first, "e_item_hide");
    // The task widget answers: the item leaves the board.
    EXPECT_EQ(board()->findItem(shown[1]), nullptr);
    EXPECT_FALSE(shown[1]->isOnBoard());
    EXPECT_NE(board()->findItem(shown[0]), nullptr);
}

// Ten targets on seven cells, found one at a time: the three waiting ones take the cells of items
// that vanish; the last seven grey out; then the win.
TEST_F(HOGPlayTest, AHuntPlaysThroughItsEventsToTheWin) {
    startGame(10, 2);
    show();
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(onBoard().size(), 7u);
    auto* progress = dynamic_cast<Label*>(screen->findChild("value", true));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->getText(), "0 of 10");
    CommandLog commands;
    // The log starts after the screen is shown, so it holds just what the taps cause. The four
    // events let the test follow a target from its flight to the end of its item.
    EventLog log({event_names::kEFlyItemStart, event_names::kEFlyItemFinish, event_names::kEItemHide,
                  event_names::kEItemDisabled});

    // A target still waiting for a cell cannot be found.
    HOGItemObject* waiting = task()->firstWaitingTarget();
    ASSERT_NE(waiting, nullptr);
    tap(waiting);
    EXPECT_TRUE(log.seen.empty());
    EXPECT_FALSE(waiting->isFound());

    HOGItemObject* first = nextOnBoard();
    // Read before the tap, because the item is gone by the time the waiting target should have its
    // cell.
    const int32_t slot = board()->findItem(first)->getSlotIndex();
    tap(first);
    EXPECT_TRUE(first->isFound());
    EXPECT_EQ(task()->getPendingFlights(), 1);
    EXPECT_EQ(progress->getText(), "1 of 10");
    // The layer flies: it left the scene for the flight.
    EXPECT_EQ(first->getLayers().front()->getParent()->getName(), "Slot");
    // After 1900 ms the flight is still on and only its start is logged. At 2200 ms it has
    // finished, and by 3500 ms the item has shrunk away too, which is the third event.
    frames(1900);
    EXPECT_EQ(log.seen.size(), 1u);
    frames(300);
    ASSERT_EQ(log.seen.size(), 2u);
    EXPECT_EQ(task()->getPendingFlights(), 0);
    // The flying widgets are gone; the layer was not deleted with them.
    EXPECT_EQ(screen->findChild("Target", true), nullptr);
    // The layer belongs to the game's object, not to the flight: it is detached from the flying
    // widget before that is deleted, and remains usable without a parent.
    EXPECT_EQ(first->getLayers().front()->getParent(), nullptr);
    frames(1300);
    ASSERT_EQ(log.seen.size(), 3u);
    // The waiting target took the cell.
    HOGTaskItem* replacement = board()->findItem(waiting);
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->getSlotIndex(), slot);
    EXPECT_EQ(board()->findItem(first), nullptr);
    EXPECT_EQ(onBoard().size(), 7u);

    while (HOGItemObject* next = nextOnBoard()) {
        // One target at a time, with 3600 ms for its flight and the end of its item. That is why
        // the events of two targets do not mix and the log can be read in threes below.
        tap(next);
        frames(3600);
    }
    std::vector<std::string> names;
    for (const auto& [name, sender] : log.seen) names.push_back(name);
    // Ten flights in all. While a target waits, a found item hides to free its cell, which happens
    // three times; the remaining seven have no successor and grey out in place.
    EXPECT_EQ(std::count(names.begin(), names.end(), "e_fly_item_start"), 10);
    EXPECT_EQ(std::count(names.begin(), names.end(), "e_fly_item_finish"), 10);
    EXPECT_EQ(std::count(names.begin(), names.end(), "e_item_hide"), 3);
    EXPECT_EQ(std::count(names.begin(), names.end(), "e_item_disabled"), 7);
    // Each flight finishes before its item ends.
    for (size_t i = 0; i + 2 < names.size(); i += 3) {
        EXPECT_EQ(names[i], "e_fly_item_start") << i;
        EXPECT_EQ(names[i + 1], "e_fly_item_finish") << i;
        EXPECT_NE(names[i + 2].find("e_item_"), std::string::npos) << i;
    }
    // Greyed items keep their cells, so the board is still full when the hunt is over.
    EXPECT_EQ(board()->getItems().size(), 7u);

    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].layout, "/message_box/message_box_hog_win.xml");
    EXPECT_EQ(ui.boxes[0].message, "HOG_WIN_MSG");
    EXPECT_EQ(ui.boxes[0].first, "MESSAGEBOX_CONTINUE");
    EXPECT_EQ(ui.boxes[0].tag, HOGTaskWidget::kWinTag);
    // Ten found targets bring 100, so without a configured factor each one is worth 10. The reward
    // is already paid as free mana while the box is open, and the hunt is closed before any
    // answer.
    EXPECT_EQ(ui.boxes[0].box->getPriceText(), "100");
    EXPECT_EQ(ui.mana.free, 100u);
    EXPECT_EQ(ui.mana.bought, 0u);
    EXPECT_FALSE(hunt()->isActive());
    // Any button leads back.
    ui.answer(JMessageBox::kMiddle);
    ASSERT_EQ(commands.seen.size(), 1u);
    EXPECT_EQ(commands.seen[0], "layout back");
}

TEST_F(HOGPlayTest, NoWinWhileAFlightIsUnderWay) {
    // Replaces the default reward per target, so two targets bring 2 * 7 = 14.
    settings.setUInt("hog_win_reward_factor", 7);
    startGame(2, 1);
    show();
    std::vector<HOGItemObject*> shown = onBoard();
    tap(shown[0]);
    frames(1000);
    // Tapped 1000 ms after the first one, so both flights overlap and each later stage of the
    // second target lags by that much.
    tap(shown[1]);
    EXPECT_EQ(task()->getPendingFlights(), 2);
    // The first flight ends and its item greys out while the second still flies.
    frames(1800);
    EXPECT_TRUE(board()->findItem(shown[0])->isDone());
    EXPECT_EQ(task()->getPendingFlights(), 1);
    EXPECT_TRUE(ui.boxes.empty());
    // The second flight is over, but its item is still greying out, and the win waits for that as
    // well.
    frames(300);
    EXPECT_EQ(task()->getPendingFlights(), 0);
    EXPECT_TRUE(ui.boxes.empty());
    // The last item has ended and nothing is in the air, so the box comes now, and once.
    frames(600);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.mana.free, 14u);
    EXPECT_EQ(ui.boxes[0].box->getPriceText(), "14");
}

TEST_F(HOGPlayTest, TheEndedHuntIsSavedBeforeTheBoxIsAnswered) {
    startGame(1, 1);
    show();
    tap(onBoard()[0]);
    // Long enough for the flight to finish but not for the grey-out, so the save falls between the
    // last find and the win.
    frames(2200);
    // Saved with every target found, as a pause of the program would, just before the win.
    HOGGameMng::instance()->getCurrentGame()->save();
    frames(700);
    ASSERT_EQ(ui.boxes.size(), 1u);
    // One target at the default 10. The later check against the same amount shows that the reward
    // is not paid a second time.
    ASSERT_EQ(ui.mana.free, 10u);
    // The process ends here, the box still open: what is on disk now is all the next run finds.
    const std::string path = HOGGameMng::instance()->getCurrentGame()->getSavePath();
    // The copy is taken while the box is unanswered and put back after the screen is destroyed, so
    // anything saved on the way out does not count.
    const std::string onDisk = host.saves.at(path);
    screen.reset();
    host.saves[path] = onDisk;
    HOGGameMng::instance()->clearGames();
    HOGGameMng::instance()->readGameList();
    HOGGameMng::instance()->startGame("park");
    // Drops the record of the first run's box, so a box found afterwards can only come from the
    // new screen.
    ui.boxes.clear();
    show();
    // The save already held the hunt as ended, not as complete but unpaid, so the next run begins
    // a new hunt with nothing found.
    EXPECT_TRUE(hunt()->isActive());
    EXPECT_EQ(hunt()->getFound(), 0);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(ui.mana.free, 10u);
}

TEST_F(HOGPlayTest, ShowingTheScreenAgainEndsAHuntFoundEarlier) {
    startGame(2, 1);
    show();
    // Marked directly in the hunt, with no flight and no item ending, so nothing prompts the win
    // while this screen is up.
    for (HOGItemObject* target : onBoard()) hunt()->markFound(target);
    EXPECT_TRUE(ui.boxes.empty());
    screen->deactivate();
    // A new screen on the same hunt has to notice by itself that no target is left, and pays 2 *
    // 10 = 20.
    show();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.mana.free, 20u);
}

TEST_F(HOGPlayTest, HintsFlyFromTheButtonAndLightTheTarget) {
    startGame(1, 1);
    show();
    EventLog log({event_names::kEHogOnHintUsed});
    auto* count = dynamic_cast<Label*>(screen->findChild("count", true));
    ASSERT_NE(count, nullptr);
    // The host starts with three free hints.
    EXPECT_EQ(count->getText(), "3");
    auto* button = dynamic_cast<JButton*>(screen->findChild("btn", true));
    dynamic_cast<HOGHintController*>(screen->findChild("hint", true))->buttonClicked(button);
    ASSERT_EQ(log.seen.size(), 1u);
    // The hint is paid for when it sets off, not when it arrives: no frame has passed yet and both
    // the good and the label say 2.
    EXPECT_EQ(ui.hints.count(), 2u);
    EXPECT_EQ(count->getText(), "2");
    EfxHint* hint = nullptr;
    // The flying hint is a direct child of the screen, so it can cross from the tool bar to the
    // scene.
    for (Widget* child : screen->getChildren())
        if (auto* h = dynamic_cast<EfxHint*>(child)) hint = h;
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getZOrder(), HOGTaskWidget::kHintZOrder);
    HOGLayer* layer = hunt()->getTargets().front()->getLayers().front();
    EXPECT_EQ(hint->getTarget(), layer);
    // The layer lights up on arrival, so it must still be dark here.
    EXPECT_FALSE(hasHintEffect(layer));
    // From the button's centre (950, 50) to the layer's: under two seconds at 600 a second.
    frames(2100);
    EXPECT_TRUE(hasHintEffect(layer));
    EXPECT_NE(layer->findChild("particle", true), nullptr);
    for (Widget* child : screen->getChildren()) EXPECT_EQ(dynamic_cast<EfxHint*>(child), nullptr);
    // A lit target is no candidate: no second hint, none used.
    EXPECT_EQ(task()->pickHintTarget(), nullptr);
    task()->showHint();
    // The hunt has one target and it is lit, so the request finds no candidate and the log still
    // holds the single event from before.
    EXPECT_EQ(log.seen.size(), 1u);
}

TEST_F(HOGPlayTest, OneArrivalEndsEveryHint) {
    startGame(3, 1);
    show();
    task()->showHint();
    // A frame between the requests, so the second hint starts while the first is under way.
    frames(50);
    task()->showHint();
    // Hints marked for deletion are left out of the count, because a marked widget can stay in the
    // list of children until a later update removes it.
    auto hints = [&] {
        int n = 0;
        for (Widget* child : screen->getChildren())
            if (dynamic_cast<EfxHint*>(child) != nullptr && !child->isMarkedForDelete()) ++n;
        return n;
    };
    EXPECT_EQ(hints(), 2);
    // Sent by hand in place of a real arrival. It names no sender, so it cannot pick out one hint
    // and has to end both.
    EventDispatcher::instance()->sendEvent(event_names::kEEfxHintNextStep, nullptr, nullptr);
    EXPECT_EQ(hints(), 0);
}

TEST_F(HOGPlayTest, HintCandidatesAreUnfoundTargetsOnTheBoard) {
    startGame(3, 1);
    show();
    std::vector<HOGItemObject*> shown = onBoard();
    // Marked in the hunt alone, so the items stay on the board: it is being found that rules these
    // two out, not being absent.
    hunt()->markFound(shown[0]);
    hunt()->markFound(shown[1]);
    // Repeated ten times so that a pick among several candidates could hardly hit the right one by
    // luck each time.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(task()->pickHintTarget(), shown[2]->getLayers().front());
    hunt()->markFound(shown[2]);
    EventLog log({event_names::kEHogOnHintUsed});
    // With no candidate left the request must cost nothing, so no event about a used hint may
    // follow.
    task()->showHint();
    EXPECT_TRUE(log.seen.empty());
}

TEST_F(HOGPlayTest, TargetsOfTwoLayersGetNoHint) {
    std::string layers;
    std::string objects;
    // The game is written out by hand here because each object needs two layers, while the rest of
    // the steps match startGame.
    for (const char* name : {"a", "b"}) {
        layers += std::string("<Layer name=\"") + name + "\" path=\"./" + name + "\"/>";
        objects += std::string("<Object class=\"hog_item\" name=\"") + name + "\"><Clicker/><Layer/><Layer/></Object>";
    }
    addGame("park", "id=\"park\"", "<Scenario id=\"s\" objects=\"2\" of=\"2\" mode=\"1\"/>", layers, objects);
    setList({"park"});
    HOGGameMng::instance()->clearGames();
    HOGGameMng::instance()->readGameList();
    HOGGameMng::instance()->startGame("park");
    show();
    ASSERT_EQ(onBoard().size(), 2u);
    EXPECT_EQ(onBoard()[0]->getLayers().size(), 2u);
    // Both targets are on the board and unfound, so it is their second layer alone that excludes
    // them.
    EXPECT_EQ(task()->pickHintTarget(), nullptr);
    EventLog log({event_names::kEHogOnHintUsed});
    task()->showHint();
    EXPECT_TRUE(log.seen.empty());
}

TEST_F(HOGPlayTest, WithoutTheButtonNoHintIsUsed) {
    // The same screen without the tool bar. A hint sets off from the button, so without one it has
    // no starting point.
    ui.files["bare.xml"] = R"(<Widget name="hog" width="1000" height="800">
  <HOGWidget name="scene" width="1000" height="600"/>
  <HOGTaskWidget name="task" y="600" width="1000" height="200">
    <PageController name="mode_page" width="1000" height="200">
      <Widget name="mode_1"><HOGWorldBoard name="board" width="1000" height="200"/></Widget>
    </PageController>
  </HOGTaskWidget>
</Widget>)";
    startGame(2, 1);
    show("bare.xml");
    EventLog log({event_names::kEHogOnHintUsed});
    // The request comes as the event the button would send, and it must end with neither a hint in
    // flight nor one counted as used.
    EventDispatcher::instance()->sendEvent(event_names::kEHogShowHint, nullptr, nullptr);
    EXPECT_TRUE(log.seen.empty());
    for (Widget* child : screen->getChildren()) EXPECT_EQ(dynamic_cast<EfxHint*>(child), nullptr);
}

TEST_F(HOGPlayTest, WithoutHintsTheButtonOffersTheShop) {
    startGame(2, 1);
    show();
    // Emptied after the screen is shown, so the button has to look at the stock at the moment of
    // the press.
    ui.hints.free = 0;
    CommandLog commands;
    EventLog log({event_names::kEHogShowHint});
    auto* hint = dynamic_cast<HOGHintController*>(screen->findChild("hint", true));
    auto* button = dynamic_cast<JButton*>(screen->findChild("btn", true));
    struct Case {
        int answer;
        bool shop;
    } cases[] = {{JMessageBox::kRight, false}, {JMessageBox::kLeft, true}};
    for (const Case& c : cases) {
        ui.boxes.clear();
        commands.seen.clear();
        hint->buttonClicked(button);
        // With no hints in stock the button asks its question instead of requesting a hint.
        EXPECT_TRUE(log.seen.empty());
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].message, "HOG_NO_TIPS");
        EXPECT_EQ(ui.boxes[0].first, "MESSAGEBOX_YES");
        EXPECT_EQ(ui.boxes[0].second, "MESSAGEBOX_NO");
        ui.answer(c.answer);
        EXPECT_EQ(commands.seen.size(), c.shop ? 1u : 0u);
        // Accepting does two things: it opens the shop and leaves a message that tells it what to
        // show. Refusing must do neither.
        EXPECT_EQ(ui.getMessageBoard().hasMessage("shop_item_hog_hint"), c.shop);
    }
    EXPECT_EQ(commands.seen[0], "layout Shop crossfade");
    // The message waits under the name of the item until it is popped, and carries its instruction
    // as JSON text.
    EXPECT_EQ(ui.getMessageBoard().popMessage("shop_item_hog_hint"), "{\"cmd\":\"show_icon\"}");
}

TEST_F(HOGPlayTest, EachShowingBuildsANewLevel) {
    startGame(2, 1);
    show();
    auto* host = dynamic_cast<hogWidget*>(screen->findChild("scene", true));
    HOGLevel* first = host->getLevel();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->getChildren().empty());
    // Leaving drops the level and its widgets, so a hidden host holds nothing of the old scene.
    host->deactivate();
    EXPECT_EQ(host->getLevel(), nullptr);
    EXPECT_TRUE(host->getChildren().empty());
    host->refresh();
    ASSERT_NE(host->getLevel(), nullptr);
    EXPECT_EQ(host->getChildren().size(), 1u);
    // A second refresh in a row must not stack another level on the first, so the host still has
    // one child.
    host->refresh();
    EXPECT_EQ(host->getChildren().size(), 1u);
}

// --- the menu ----------------------------------------------------------------------------------------

const char* kMenu = R"(<Widget name="HOGMenu" width="1000" height="800">
  <Widget name="games"><ScrollView name="scrollview" width="800" height="600">
    <HOGEpisodeControl name="park" x="0" y="0" width="200" height="200">
      <Button name="game" width="200" height="200"/><Image name="icon_buy" width="40" height="40"/>
    </HOGEpisodeControl>
    <HOGEpisodeControl name="hog_game_1" x="300" y="0" width="200" height="200"><Button name="game"/></HOGEpisodeControl>
  </ScrollView></Widget>
  <HOGGameBadge name="badge"/>
  <Widget name="toolbar"><Widget name="bar">
    <Button name="back_main" width="80" height="80"/>
    <Button name="tut_hog_back_to_game" width="80" height="80" visible="0"/>
  </Widget></Widget>
</Widget>)";

TEST_F(HOGPlayTest, TheMenuShowsLockedGamesAndCountsNewOnes) {
    // Started as locked; the badge and the control below both react to the change of that state.
    startGame(2, 1, "<Unlocked>0</Unlocked>");
    ui.files["menu.xml"] = kMenu;
    HOGGame* park = HOGGameMng::instance()->getGame("park");
    ASSERT_FALSE(park->isUnlocked());
    // A badge shown without the control counts the game once it is new.
    ui.files["badge.xml"] = R"(<Widget width="10" height="10"><HOGGameBadge name="badge"><File>b1.png</File></HOGGameBadge></Widget>)";
    show("badge.xml");
    auto* lone = dynamic_cast<HOGGameBadge*>(screen->findChild("badge", true));
    // No picture is chosen while no game counts as new. One new game selects the first, index 0,
    // as soon as it is unlocked and without a refresh.
    EXPECT_EQ(lone->getCurrent(), -1);
    park->setUnlocked(true);
    EXPECT_EQ(lone->getCurrent(), 0);
    // Undoes the badge's part: the game is locked again, saved like that and no longer marked as
    // new, so the menu starts from a locked game.
    park->setUnlocked(false);
    park->save();
    host.settings.setInt("park_new", 0);

    show("menu.xml");
    auto* control = dynamic_cast<HOGEpisodeControl*>(screen->findChild("park", true));
    Widget* icon = control->findChild("icon_buy", true);
    auto* button = dynamic_cast<JButton*>(control->findChild("game", true));
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(button->getState(), "disabled");
    // A tap on a locked game asks to buy it.
    EventLog buy({event_names::kEBuyHogGame});
    // The locked button looks disabled, yet its press still reaches the control, called directly
    // here, and becomes one request to buy.
    control->buttonClicked(button);
    EXPECT_EQ(buy.seen.size(), 1u);
    // Unlocking while shown: the icon goes, the button works and the game counts as seen.
    park->setUnlocked(true);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(button->getState(), "");
    EXPECT_FALSE(park->isNew());
    host.screens.clear();
    // The same press on the same button now opens the game's screen, so the control checks the
    // lock at each press.
    control->buttonClicked(button);
    ASSERT_EQ(host.screens.size(), 1u);
    EXPECT_EQ(host.screens[0], "HOG|crossfade");
    // A control named after no game does nothing.
    auto* stray = dynamic_cast<HOGEpisodeControl*>(screen->findChild("hog_game_1", true));
    host.screens.clear();
    stray->buttonClicked(dynamic_cast<JButton*>(stray->findChild("game", true)));
    EXPECT_TRUE(host.screens.empty());
}

TEST_F(HOGPlayTest, TheProgressFormatsFoundAndTotal) {
    startGame(7, 1);
    show();
    auto* label = dynamic_cast<Label*>(screen->findChild("value", true));
    std::vector<HOGItemObject*> shown = onBoard();
    // All seven targets fit on the board. The label follows each tap at once, since no frame
    // passes before it is read.
    for (int i = 0; i < 3; ++i) tap(shown[static_cast<size_t>(i)]);
    EXPECT_EQ(label->getText(), "3 of 7");
}

// Memory for the tutorials' save file.
using MemoryTutorialFiles = testfixtures::MemorySaveFiles;

// Adds what the tutorials look for: the menu as the host's current layout, and a place to save
// their state. The menu is not shown through the screen, so tests update it themselves.
class HOGTutorialTest : public HOGPlayTest {
  protected:
    void SetUp() override {
        HOGPlayTest::SetUp();
        // The tutorial manager is shared by the whole program, so it is pointed at memory before a
        // test makes a tutorial, and the names it saves under get the prefix "user/".
        TurorialMng::instance()->setStorage(&tutorialFiles, [](const std::string& name) { return "user/" + name; });
        ui.files["menu.xml"] = kMenu;
        menu = std::make_unique<Layout>();
        Widget::loadXmlFile(menu.get(), "menu.xml");
        menu->refresh();
        ui.current = menu.get();
    }
    void TearDown() override {
        // The host forgets the menu before it is destroyed, and the shared manager lets go of the
        // files before they vanish with the fixture.
        ui.current = nullptr;
        menu.reset();
        TurorialMng::instance()->setStorage(nullptr, {});
        HOGPlayTest::TearDown();
    }
    MemoryTutorialFiles tutorialFiles;
    std::unique_ptr<Layout> menu;
};

TEST_F(HOGTutorialTest, TheFirstPointsAtTheFirstGameUntilALockedGameIsTapped) {
    HOGTutorial01 tutorial;
    EXPECT_EQ(tutorial.id, "tut_hog_1");
    EXPECT_TRUE(tutorial.belongsTo("HOGMenu"));
    // The registry's tick shows nothing; the one-second timer does.
    tutorial.onTimer(nullptr);
    EXPECT_FALSE(tutorial.complete);
    EXPECT_TRUE(tutorial.getPopup().getArrows().empty());
    // Called directly instead of letting a second pass.
    tutorial.onDelay();
    EXPECT_TRUE(tutorial.complete);
    std::vector<TutorialArrow*> arrows = tutorial.getPopup().getArrows();
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_TRUE(arrows[0]->isVisible());
    // The tutorials were saved.
    EXPECT_EQ(tutorialFiles.files.count("user/tutorials_save.xml"), 1u);
    // Tapping a locked game ends the hint to it. The arrow is looked for after one update of the
    // menu, which is when removed widgets are cleared away.
    EventDispatcher::instance()->sendEvent(event_names::kEBuyHogGame, nullptr, nullptr);
    double dt = 16.0;
    menu->update(dt);
    EXPECT_TRUE(tutorial.getPopup().getArrows().empty());
}

TEST_F(HOGTutorialTest, TheSecondSwapsTheBackButtonForTheWayToTheMainGame) {
    HOGTutorial02 tutorial;
    // Activating makes the tutorial listen for events; nothing is swapped until a box closes.
    tutorial.activate();
    Widget* back = menu->findChild("back_main", true);
    auto* way = dynamic_cast<JButton*>(menu->findChild("tut_hog_back_to_game", true));
    EXPECT_FALSE(way->isVisible());
    EventDispatcher::instance()->sendEvent(event_names::kEDialogHide, nullptr, nullptr);
    EXPECT_TRUE(tutorial.complete);
    EXPECT_FALSE(back->isVisible());
    EXPECT_TRUE(way->isVisible());
    // The tutorial makes itself the button's listener, so it gets the press that leads back.
    EXPECT_EQ(way->getDelegate(), &tutorial);
    EXPECT_EQ(tutorial.getPopup().getArrows().size(), 1u);
    CommandLog commands;
    // The press undoes the swap first of all: both buttons return to their former state and the
    // button drops its listener, so it does not point to the tutorial once that is gone.
    tutorial.buttonClicked(way);
    EXPECT_TRUE(back->isVisible());
    EXPECT_FALSE(way->isVisible());
    EXPECT_EQ(way->getDelegate(), nullptr);
    // The history is rebuilt as if the player had walked through the menus, so going back from the
    // main game leads through them.
    EXPECT_EQ(host.history, (std::vector<std::string>{"MainMenu", "PlayMenu", "MainGameMenu"}));
    ASSERT_EQ(commands.seen.size(), 1u);
    EXPECT_EQ(commands.seen[0], "play_episode main_game");
    // Complete: a later box changes nothing.
    back->setVisible(true);
    EventDispatcher::instance()->sendEvent(event_names::kEDialogHide, nullptr, nullptr);
    EXPECT_TRUE(back->isVisible());
}

TEST_F(HOGTutorialTest, MissingWidgetsShowNothingButComplete) {
    // No current layout means no buttons to point at. The tutorials still complete, so they are
    // not left waiting for widgets that do not come.
    ui.current = nullptr;
    HOGTutorial01 first;
    first.show();
    HOGTutorial02 second;
    second.show();
    EXPECT_TRUE(first.complete);
    EXPECT_TRUE(second.complete);
    EXPECT_TRUE(first.getPopup().getArrows().empty());
    EXPECT_TRUE(second.getPopup().getArrows().empty());
}

}  // namespace
