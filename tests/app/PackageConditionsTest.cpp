// The package list's conditions on the bundled data read every kind of symbol the program knows.
#include <gtest/gtest.h>

#include <string>

#include "BundledDataFixture.h"
#include "foundation/Config.h"
#include "foundation/ExpressionContext.h"
#include "game/GameFlow.h"
#include "game/GamePackageList.h"
#include "game/LogicEpisode.h"

namespace {

class BundledPackageConditionsTest : public BundledProgramTest {
  protected:
    BundledPackageConditionsTest() : BundledProgramTest("package-conditions") {}
};

// Compares the resolver's text for one symbol of each prefix with what the program itself answers.
TEST_F(BundledPackageConditionsTest, TheSymbolsOfEveryKindReadWhatTheProgramAnswers) {
    startOnBundledData();
    SymbolResolver* symbols = app->getGameFlowRef().getResolver();
    ASSERT_NE(symbols, nullptr);
    struct Case {
        const char* symbol;
        std::string value;
    };
    // The two yes-or-no symbols differ in form: $promo reads as 1 or 0, $offers as true or false.
    // The $property one is expected to read as empty.
    const Case cases[] = {
        {"$config.price_unlock_quest", app->getConfig()->getString("price_unlock_quest")},
        {"$promo.getShowCrossPromo", app->getShowCrossPromo() ? "1" : "0"},
        {"$offers.doWeHaveOffers", app->doWeHaveOffers() ? "true" : "false"},
        {"$property.anything", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(symbols->resolve(c.symbol), c.value) << c.symbol;
    // Pins the bundled price, so the first case cannot pass by comparing two empty strings.
    EXPECT_EQ(app->getConfig()->getString("price_unlock_quest"), "40");
}

// The anniversary quest is open from the start when the setting says so.
TEST_F(BundledPackageConditionsTest, TheSettingOpensTheConfigGatedQuestFromTheStart) {
    startOnBundledData();
    GameFlow& flow = app->getGameFlowRef();
    // The closing false shows that an opened quest is shut again and that nothing lingers from the
    // round before.
    for (const bool open : {false, true, false}) {
        SCOPED_TRACE(open);
        app->getConfig()->setBool("quest_20th_open", open);
        // The setting must be in place before the reload, and the quest is looked up afresh
        // afterwards instead of being kept across reloads.
        flow.reload();
        const LogicEpisode* quest = flow.getPackageList().findEpisode("quest_20th");
        ASSERT_NE(quest, nullptr);
        EXPECT_EQ(quest->unlockedAtStart, open);
    }
}

}  // namespace
