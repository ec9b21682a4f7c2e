// The goods as a player meets them, in the real program with a fresh per-user folder and real X11
// input: the groups screen's status shows the start mana and hints; in the portrait shape, after
// the tutorial's first reaction, a hint used from the bubble lowers its count on screen, and in the
// landscape shape a hint used from the hints page does; on the play menu a locked quest's Unlock opens
// the offer with its price, and Yes lowers the mana by it and opens the quest; after a restart both
// are kept. A player with too little mana (a configuration prepared between two runs) gets the
// no-mana box, and the quest stays locked. The screenshots of the steps stay in program-shots/<test> beside the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/linux/LinuxDevice.h"

// X11 last: its macros clash with names above.
#include <X11/Xlib.h>

#include "ProgramDriver.h"
#include "ShownScreenQueries.h"
#include "ClosingProgram.h"
#include "ProgramSteps.h"
#include "X11TestSupport.h"

namespace fs = std::filesystem;

namespace {

using std::chrono::seconds;

class GoodsProgram : public ProgramFixture<::testing::Test> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(prepare("goods", "", ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }

    // Waits until the test holds, then for the animations to end, and keeps a picture of the step.
    void step(ProgramDriver& driver, const std::string& shot, const std::function<bool(const ShownScreen&)>& test,
              const std::string& what) {
        ASSERT_NO_FATAL_FAILURE(keepStep(driver, shots, shot, test, what));
    }
    ShownWidget await(ProgramDriver& driver, const std::function<std::optional<ShownWidget>(const ShownScreen&)>& find,
                      const std::string& what) {
        return awaitFound(driver, find, what);
    }
    ShownWidget button(ProgramDriver& driver, const std::string& name) { return placedButtons(driver)(name); }
    void enterFirstEpisode(ProgramDriver& driver) {
        ASSERT_NO_FATAL_FAILURE(enterTheMainGame(driver, placedButtons(driver)));
    }
    // From the main menu to the play menu's page of quests and puzzles.
    void openMoreGames(ProgramDriver& driver) {
        ASSERT_TRUE(driver.click(button(driver, "play")));
        ASSERT_TRUE(driver.waitForScreen("PlayMenu"));
        ASSERT_TRUE(driver.click(button(driver, "tab_more")));
        await(driver, [](const ShownScreen& s) { return s.find("*", "quest_2"); }, "the tile of quest_2");
    }
    void closeAndWait(ProgramDriver& driver, std::string* printed = nullptr) {
        closeProgramWindow(display, driver, printed);
    }
};

TEST_F(GoodsProgram, TheStatusShowsTheGoodsAndALockedQuestIsBoughtForManaAndStaysBought) {
    long mana = -1;
    {
        ProgramDriver driver(scratch, "1366x768");
        ASSERT_GT(driver.program().pid, 0);
        ASSERT_TRUE(driver.focus());
        ASSERT_EQ(driver.nameThePlayer("Ada"), "");
        ASSERT_NO_FATAL_FAILURE(enterFirstEpisode(driver));
        // The start stock of the configuration: 1000 mana, 5, 3 and 1 hints.
        ASSERT_NO_FATAL_FAILURE(step(driver, "a_1_status", [](const ShownScreen& s) {
            return statusValue(s, "mana") == 1000 && statusValue(s, "hint1_count") == 5 &&
                   statusValue(s, "hint2_count") == 3 && statusValue(s, "hint3_count") == 1;
        }, "the start stock in the status"));
        mana = statusValue(driver.state(), "mana");

        ASSERT_TRUE(driver.click(button(driver, "pause")));
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return s.screen == "MainMenu" || s.screen == "PlayMenu"; },
                                        seconds(60)));
        if (driver.state().screen == "PlayMenu") ASSERT_TRUE(driver.click(button(driver, "back")));
        ASSERT_TRUE(driver.waitForScreen("MainMenu"));
        ASSERT_NO_FATAL_FAILURE(openMoreGames(driver));
        const ShownWidget unlock =
            await(driver, [](const ShownScreen& s) { return findIn(s, "quest_2", "button", "locked"); }, "quest_2's Unlock");
        ASSERT_TRUE(driver.shot(shots / "a_2_locked_quest.png"));
        ASSERT_TRUE(driver.click(unlock));
        ASSERT_NO_FATAL_FAILURE(step(driver, "a_3_offer", [](const ShownScreen& s) {
            return ProgramDriver::showsDialog(s, "MessageBox") && findIn(s, "MessageBox", "button", "left");
        }, "the offer box"));
        // The price under the message (the configuration's price of a quest, taken below).
        const ShownScreen offer = driver.state();
        const std::optional<ShownWidget> price = findIn(offer, "MessageBox", "widget", "price");
        ASSERT_TRUE(price.has_value());
        EXPECT_GT(price->rect.width, 0.0f);
        ASSERT_TRUE(driver.click(*findIn(offer, "MessageBox", "button", "left")));
        ASSERT_NO_FATAL_FAILURE(step(driver, "a_4_quest_open", [](const ShownScreen& s) {
            return !ProgramDriver::showsDialog(s, "MessageBox") && findIn(s, "quest_2", "button", "play");
        }, "quest_2 open"));
        ASSERT_TRUE(driver.click(*findIn(driver.state(), "quest_2", "button", "play")));
        ASSERT_NO_FATAL_FAILURE(pastTheTeaser(driver, placedButtons(driver)));
        ASSERT_NO_FATAL_FAILURE(step(driver, "a_5_quest_mana", [mana](const ShownScreen& s) {
            return s.screen == "Groups" && statusValue(s, "mana") == mana - 40;
        }, "the mana lowered by the price in the quest"));
        ASSERT_NO_FATAL_FAILURE(closeAndWait(driver));
    }
    {
        ProgramDriver driver(scratch, "1366x768");
        ASSERT_TRUE(driver.focus());
        ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
        ASSERT_NO_FATAL_FAILURE(openMoreGames(driver));
        ASSERT_NO_FATAL_FAILURE(step(driver, "b_1_still_open", [](const ShownScreen& s) {
            return findIn(s, "quest_2", "button", "play").has_value();
        }, "quest_2 still open after the restart"));
        ASSERT_TRUE(driver.click(*findIn(driver.state(), "quest_2", "button", "play")));
        ASSERT_NO_FATAL_FAILURE(step(driver, "b_2_mana_kept", [mana](const ShownScreen& s) {
            return s.screen == "Groups" && statusValue(s, "mana") == mana - 40;
        }, "the mana kept after the restart"));
        ASSERT_NO_FATAL_FAILURE(closeAndWait(driver));
    }
}

TEST_F(GoodsProgram, InThePortraitShapeAHintUsedFromTheBubbleLowersItsCountOnScreen) {
    ProgramDriver driver(scratch, "576x768");
    driver.setDesign(768, 1024);
    ASSERT_GT(driver.program().pid, 0);
    ASSERT_TRUE(driver.focus());
    ASSERT_EQ(driver.nameThePlayer("Pia"), "");
    ASSERT_NO_FATAL_FAILURE(enterFirstEpisode(driver));
    ASSERT_NO_FATAL_FAILURE(step(driver, "a_1_status", [](const ShownScreen& s) {
        return statusValue(s, "hint1_count") == 5 && statusValue(s, "mana") == 1000;
    }, "the start stock in the status"));
    // The tutorial's first steps lead through a reaction: tap the group, two elements, back, which
    // leads through the planet with the new element's news.
    const auto group = [](const std::string& name) {
        return [name](const ShownScreen& s) { return s.find("group", name, true); };
    };
    const auto element = [](const std::string& name) {
        return [name](const ShownScreen& s) { return s.find("element", name, true); };
    };
    ASSERT_NO_FATAL_FAILURE(tapTheFirstReaction(driver));
    await(driver, element("Hiss"), "the new element");
    bool back = false;
    ASSERT_NO_FATAL_FAILURE(backToTheGroups(driver, placedButtons(driver), back));
    ASSERT_TRUE(back) << "not back on the groups but on \"" << driver.state().screen << "\"";
    await(driver, group("Weather"), "the new group");
    ASSERT_TRUE(driver.click(button(driver, "hints")));
    const ShownWidget use = button(driver, "use_enable");
    ASSERT_TRUE(driver.shot(shots / "a_2_bubble.png"));
    ASSERT_TRUE(driver.click(use));
    // The first hint names an element on a screen of its own; back from it, the count is one less.
    ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return s.screen == "Hint1"; }, seconds(60)));
    ASSERT_NO_FATAL_FAILURE(step(driver, "a_3_hint_shown", [](const ShownScreen& s) {
        return s.find("button", "back").has_value();
    }, "the hint's screen"));
    ASSERT_TRUE(driver.click(button(driver, "back")));
    ASSERT_NO_FATAL_FAILURE(step(driver, "a_4_hint_used", [](const ShownScreen& s) {
        return s.screen == "Groups" && statusValue(s, "hint1_count") == 4;
    }, "one hint fewer on screen"));
    ASSERT_NO_FATAL_FAILURE(closeAndWait(driver));
}

TEST_F(GoodsProgram, InTheLandscapeShapeAHintUsedFromTheHintsPageLowersItsCountOnScreen) {
    ProgramDriver driver(scratch, "1366x768");
    ASSERT_GT(driver.program().pid, 0);
    ASSERT_TRUE(driver.focus());
    ASSERT_EQ(driver.nameThePlayer("Lea"), "");
    ASSERT_NO_FATAL_FAILURE(enterFirstEpisode(driver));
    ASSERT_NO_FATAL_FAILURE(step(driver, "a_1_status", [](const ShownScreen& s) {
        return statusValue(s, "hint1_count") == 5 && statusValue(s, "hint2_count") == 3 &&
               statusValue(s, "mana") == 1000;
    }, "the start stock in the status"));
    // The hint button turns the right pane to the hints, each with the count held.
    ASSERT_TRUE(driver.click(button(driver, "hint")));
    const ShownWidget use = button(driver, "use_hint1");
    ASSERT_NO_FATAL_FAILURE(step(driver, "a_2_hints", [](const ShownScreen& s) {
        return findIn(s, "use_hint1", "label", "count").has_value() &&
               shownNumber(findIn(s, "use_hint1", "label", "count")->what) == 5;
    }, "the hints page with the count of the first hint"));
    ASSERT_TRUE(driver.click(use));
    // The first hint names an element on the right pane; the status shows one fewer, the others kept.
    ASSERT_NO_FATAL_FAILURE(step(driver, "a_3_hint_used", [](const ShownScreen& s) {
        return s.screen == "Groups" && statusValue(s, "hint1_count") == 4 && statusValue(s, "hint2_count") == 3 &&
               statusValue(s, "mana") == 1000;
    }, "one hint fewer on screen"));
    ASSERT_NO_FATAL_FAILURE(closeAndWait(driver));
}

TEST_F(GoodsProgram, WithTooLittleManaTheNoManaBoxShowsAndTheQuestStaysLocked) {
    {
        ProgramDriver first(scratch, "1366x768");
        ASSERT_TRUE(first.focus());
        ASSERT_EQ(first.nameThePlayer("Max"), "");
        ASSERT_NO_FATAL_FAILURE(closeAndWait(first));
    }
    // The player's configuration prepared with 10 mana, as the device keeps it.
    LinuxDevice device;
    const std::string path = (scratch / "home" / "Hollin" / "ZentriAltoHOG" / "Max" / "config.txt").string();
    std::string settings;
    ASSERT_TRUE(device.loadFile(path, settings));
    ASSERT_TRUE(device.saveFile(path, settings + "\ninitgame_params_mana 10\ninitgame_params_mana_buy 0\n"));
    ProgramDriver driver(scratch, "1366x768");
    ASSERT_TRUE(driver.focus());
    ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
    ASSERT_NO_FATAL_FAILURE(openMoreGames(driver));
    ASSERT_TRUE(driver.click(await(driver, [](const ShownScreen& s) { return findIn(s, "quest_3", "button", "locked"); },
                                   "quest_3's Unlock")));
    ASSERT_NO_FATAL_FAILURE(step(driver, "a_1_offer", [](const ShownScreen& s) {
        return ProgramDriver::showsDialog(s, "MessageBox") && findIn(s, "MessageBox", "button", "left");
    }, "the offer box"));
    ASSERT_TRUE(driver.click(*findIn(driver.state(), "MessageBox", "button", "left")));
    // The second box: not enough mana. This desktop offers no purchases yet, so it has one button
    // and no way to the bank.
    ASSERT_NO_FATAL_FAILURE(step(driver, "a_2_no_mana", [](const ShownScreen& s) {
        if (!ProgramDriver::showsDialog(s, "MessageBox") || !findIn(s, "MessageBox", "button", "middle")) return false;
        for (const ShownWidget& w : s.widgets)
            if (w.kind == "label" && w.what.find("enough mana") != std::string::npos) return true;
        return false;
    }, "the no-mana box"));
    ASSERT_TRUE(driver.click(*findIn(driver.state(), "MessageBox", "button", "middle")));
    ASSERT_NO_FATAL_FAILURE(step(driver, "a_3_still_locked", [](const ShownScreen& s) {
        return !ProgramDriver::showsDialog(s, "MessageBox") && findIn(s, "quest_3", "button", "locked").has_value();
    }, "the box closed and the quest still locked"));
    ASSERT_NO_FATAL_FAILURE(closeAndWait(driver));
}

}  // namespace
