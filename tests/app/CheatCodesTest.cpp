/*
 * Checks how key entries pack into 32-bit codes, how the code table matches them, and what the
 * codes do in the running program. A code counts once a second entry, the trigger, confirms it.
 * The table tests count runs of two plain functions through shared counters, so a counter has to
 * be reset before it is read. The program tests enter codes into the table the Application holds,
 * then look at the resulting dialog, config switch or recorded service calls.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RecordingServices.h"
#include "app/Application.h"
#include "app/AutoPlayGame.h"
#include "app/BundledDataFixture.h"
#include "app/CheatCodes.h"
#include "foundation/Config.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/dialogs/MessageBoxDebugCheat.h"
#include "ui/dialogs/MessageBoxRateNew.h"
#include "ui/widgets/Label.h"

namespace {

using Keys = std::vector<int>;

// The four keys whose entry packs to the code.
Keys keysOf(uint32_t code) {
    // Undoes the packing, which stores a key plus one; a zero byte therefore comes back as -1,
    // which is no key.
    auto byte = [code](int shift) { return static_cast<int>((code >> shift) & 0xFFu) - 1; };
    // The first key sits in the top byte and the other three climb from the lowest: 0x01040302
    // yields the bytes 1, 2, 3, 4 and so the keys 0, 1, 2, 3.
    return {byte(24), byte(0), byte(8), byte(16)};
}

// Packs to 0x07070707, which the packing test requires kCheatTrigger to equal.
const Keys kTriggerKeys = {6, 6, 6, 6};

int firstRuns = 0;
int secondRuns = 0;
void firstAction() {
    ++firstRuns;
}
void secondAction() {
    ++secondRuns;
}

TEST(CheatCodePacking, PacksTheFirstFourKeysInTheirByteOrder) {
    struct Row {
        Keys keys;
        uint32_t code;
    };
    // Fewer than four keys pack to 0. Key 255 plus one is 256, whose low byte is 0, so the top
    // byte is 0x00 above three bytes of 0x01.
    const Row rows[] = {
        {{0, 1, 2, 3}, 0x01040302},
        {{3, 2, 1, 0}, 0x04010203},
        {{0, 1, 2, 3, 9}, 0x01040302},  // a fifth key does not count
        {{6, 6, 6, 6}, kCheatTrigger},
        {{0, 1, 2}, 0},
        {{}, 0},
        {{255, 0, 0, 0}, 0x00010101},  // each byte wraps
    };
    for (const Row& row : rows)
        EXPECT_EQ(packCheatCode(row.keys), row.code) << ::testing::PrintToString(row.keys);
}

TEST(CheatCodeTable, RunsTheActionOnlyWhenTheConfirmationIsTheTrigger) {
    CheatCodes table;
    registerCheatCode(table, 0x01040302, &firstAction);
    struct Row {
        const char* what;
        Keys code;
        Keys trigger;
        int runs;
    };
    // The trigger is packed like the code: its fifth key is ignored too, and three keys give 0,
    // which confirms nothing.
    const Row rows[] = {
        {"code and trigger", {0, 1, 2, 3}, kTriggerKeys, 1},
        {"code with a fifth key", {0, 1, 2, 3, 5}, {6, 6, 6, 6, 1}, 1},
        {"other confirmation", {0, 1, 2, 3}, {0, 1, 2, 3}, 0},
        {"trigger twice", kTriggerKeys, kTriggerKeys, 0},
        {"unknown code", {3, 2, 1, 0}, kTriggerKeys, 0},
        {"short code", {0, 1, 2}, kTriggerKeys, 0},
        {"short trigger", {0, 1, 2, 3}, {6, 6, 6}, 0},
    };
    for (const Row& row : rows) {
        // The counter outlives the rows, so without this a run from an earlier row would be
        // counted again.
        firstRuns = 0;
        checkCheatCode(table, row.code, row.trigger);
        EXPECT_EQ(firstRuns, row.runs) << row.what;
    }
}

TEST(CheatCodeTable, KeepsTheFirstRegistrationAndRefusesEmptyOnes) {
    CheatCodes table;
    registerCheatCode(table, 0x01040302, &firstAction);
    registerCheatCode(table, 0x01040302, &secondAction);
    // A short entry packs to 0; were this stored, the keys 0, 1, 2 followed by the trigger would
    // match it.
    registerCheatCode(table, 0, &secondAction);
    registerCheatCode(table, 0x04010203, nullptr);
    ASSERT_EQ(table.size(), 1u);
    firstRuns = secondRuns = 0;
    checkCheatCode(table, {0, 1, 2, 3}, kTriggerKeys);
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 0);
}

TEST(CheatCodeTable, EveryCodeIsMadeOfFourKeysAndDiffersFromTheOthers) {
    const uint32_t codes[] = {kCheatAddMana,        kCheatPromoBox, kCheatRateBox,
                              kCheatToggleAdvanced, kCheatDebugBox, kCheatAutoPlay};
    for (uint32_t code : codes) {
        const Keys keys = keysOf(code);
        // Keys 0 to 9 mean bytes 0x01 to 0x0A; a zero byte fails here as key -1.
        for (int key : keys) EXPECT_TRUE(key >= 0 && key <= 9) << std::hex << code;
        EXPECT_EQ(packCheatCode(keys), code);
        EXPECT_NE(code, kCheatTrigger);
    }
    // The set drops duplicates, so the sizes agree only when no two codes are equal.
    EXPECT_EQ(std::set<uint32_t>(std::begin(codes), std::end(codes)).size(), std::size(codes));
}

// The debug codes of the running program on the bundled data.
class BundledCheatsTest : public BundledProgramTest {
  protected:
    BundledCheatsTest() : BundledProgramTest("cheats") {}

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            double dt = 16.0;
            app->update(dt);
        }
    }
    // The box on screen once it has appeared; null when none comes.
    JMessageBox* shownBox() {
        // Waits at most 60 frames of 16 ms, about one second, for a dialog that is attached to a
        // parent and has stopped animating. After that the current dialog is taken as it is, and
        // the cast gives null for another kind of dialog.
        for (int i = 0; i < 60; ++i) {
            Dialog* current = app->getDialogManager().getCurrentDialog();
            if (current != nullptr && current->getParent() != nullptr && !current->isAnimating()) break;
            frames(1);
        }
        return dynamic_cast<JMessageBox*>(app->getDialogManager().getCurrentDialog());
    }
    void closeBoxes() {
        app->getDialogManager().clear();
        frames(3);
    }
    std::string message(JMessageBox* box) {
        // A missing box or label becomes a text that fails the comparison instead of a null
        // access.
        return box != nullptr && box->getMessage() != nullptr ? box->getMessage()->getText()
                                                              : std::string("<none>");
    }
    void enter(uint32_t code) { checkCheatCode(app->getCheatCodes(), keysOf(code), kTriggerKeys); }

    RecordingServices services;
};

TEST_F(BundledCheatsTest, EveryCodeRunsItsActionThroughTheEntryPacking) {
    startOnBundledData();
    ASSERT_EQ(app->getNavigation().currentName(), "MainMenu");
    app->setServices(services.all());
    Config& config = *app->getConfig();
    const bool advanced = config.getBool("internal_advanced_configuration");
    // Empties the record, so that the next check sees just the calls made by the codes entered
    // from here on.
    services.taken();

    enter(kCheatAddMana);
    EXPECT_EQ(message(shownBox()), "+10000");
    closeBoxes();

    enter(kCheatPromoBox);
    EXPECT_EQ(services.taken(), std::vector<std::string>{"promo.showPromoAfterReaction"});

    enter(kCheatRateBox);
    EXPECT_NE(dynamic_cast<MessageBoxRateNew*>(shownBox()), nullptr);
    closeBoxes();

    enter(kCheatDebugBox);
    EXPECT_NE(dynamic_cast<MessageBoxDebugCheat*>(shownBox()), nullptr);
    closeBoxes();

    // Toggling twice restores the switch; each time the server is asked again.
    enter(kCheatToggleAdvanced);
    EXPECT_EQ(config.getBool("internal_advanced_configuration"), !advanced);
    const std::string first = message(shownBox());
    closeBoxes();
    enter(kCheatToggleAdvanced);
    EXPECT_EQ(config.getBool("internal_advanced_configuration"), advanced);
    const std::string second = message(shownBox());
    closeBoxes();
    EXPECT_NE(first, second);
    // Covers the calls since the promo check: one request per toggle, and none from the rate and
    // debug boxes.
    EXPECT_EQ(services.taken(), (std::vector<std::string>{"server.requestConfig", "server.requestConfig"}));

    // The title controller added automatic play.
    ASSERT_EQ(app->getCheatCodes().count(kCheatAutoPlay), 1u);
    // The six codes listed in the uniqueness test; another registration in the program changes
    // this number.
    EXPECT_EQ(app->getCheatCodes().size(), 6u);
}

}  // namespace
