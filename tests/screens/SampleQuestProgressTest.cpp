// The bundled quest's progress screen, loaded from its layout file of each window shape, over the
// bundled quest played by the game flow.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "ProgressTestSupport.h"
#include "game/Conditions.h"
#include "platform/FileAccess.h"
#include "screens/widgets/LayoutQuestProgress.h"

using namespace progress_test;

namespace {

// Unlike the screen's layout files, which come from the data folder, the flow's files are read
// relative to the source folder.
FileTextReader sourceReader() {
    return [](const std::string& path, std::string& text) {
        return fileaccess::readWhole(std::string(ZENTRI_SOURCE_DIR) + "/" + path, text);
    };
}

// Checks first that the shape's layouts.xml ties the QuestProgress screen to this class and file,
// then builds the screen from that file. Returns null when the XML has no root element.
std::unique_ptr<LayoutSurvivorProgress> loadScreen(const std::string& shape) {
    std::string text;
    EXPECT_TRUE(
        fileaccess::readWhole(std::string(ZENTRI_DATA_DIR) + "/aspect/" + shape + "/layouts.xml", text));
    // A plain text search, so the order and spacing of the attributes in layouts.xml matter too.
    EXPECT_NE(text.find(R"(name="QuestProgress" class="LayoutSurvivorProgress" xml="quest_progress.xml")"),
              std::string::npos);
    EXPECT_TRUE(fileaccess::readWhole(
        std::string(ZENTRI_DATA_DIR) + "/aspect/" + shape + "/quest_progress.xml", text));
    TiXmlDocument document;
    document.Parse(text.c_str());
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr) return nullptr;
    ObjectFactory::registerWidgets();
    auto screen = std::make_unique<LayoutSurvivorProgress>();
    screen->load("quest_progress.xml", root);
    return screen;
}

// Gives the index of the visible marker, or -1 when none is visible; with several visible, the
// highest index wins.
int shownMarker(const LayoutSurvivorProgress& screen) {
    int shown = -1;
    for (size_t i = 0; i < screen.getMarkers().size(); ++i)
        if (screen.getMarkers()[i]->isVisible()) shown = static_cast<int>(i);
    return shown;
}

class SampleQuestProgressTest : public ::testing::TestWithParam<std::string> {
  protected:
    // The order matters: the condition and game classes are registered and the services handed
    // over before the flow loads, and the quest can be switched to only after that.
    void SetUp() override {
        Conditions::registerFactories();
        registerGameClasses();
        GameFlowServices services;
        services.shell = &world.shell;
        services.goods = &world.goods;
        services.config = &world.config;
        services.dataReader = sourceReader();
        services.games = world.gameServices;
        world.flow.setServices(services);
        world.flow.load();
        world.flow.switchToGame("quest_1");
        host.gameFlow = &world.flow;
    }
    // Plays one step as if the two elements had been combined: the reaction is looked up in the
    // current game and then run through the flow. A game must be current, as the pointer is used
    // unchecked.
    void react(const char* a, const char* b) {
        Game* game = world.flow.currentGame();
        ReactionSource sources;
        sources.insert(a);
        sources.insert(b);
        world.flow.react(sources, game->findReaction(sources));
    }

    QuoteHost host;
    flowtest::FlowWorld world{{}};
};

TEST_P(SampleQuestProgressTest, LightsThePlaceOfTheQuestsProgressAndItsEnding) {
    auto screen = loadScreen(GetParam());
    ASSERT_NE(screen, nullptr);
    Game* quest = world.flow.currentGame();
    ASSERT_NE(quest, nullptr);
    // Counted as a game of the current save format, as after its first save.
    quest->saveVersion = 2;
    // The screen is refreshed after each change in the game and before its widgets are checked.
    screen->refresh();
    const auto [none, total] = quest->getProgress(false, false);
    EXPECT_EQ(none, 0u);
    ASSERT_EQ(total, 6u);
    // Six steps need seven markers, because the state before the first step has a place of its
    // own: 0 steps light marker 0, 2 steps light marker 2.
    EXPECT_EQ(screen->getMarkers().size(), 7u);
    EXPECT_EQ(shownMarker(*screen), 0);

    react("Earth", "Air");
    react("Water", "Earth");
    screen->refresh();
    EXPECT_EQ(quest->getProgress(false, false).first, 2u);
    EXPECT_EQ(shownMarker(*screen), 2) << "six steps over seven places: one place a step";
    EXPECT_TRUE(screen->findChild("objectives", true)->isVisible());

    react("Fire", "Wick");
    react("Fire", "Earth");
    react("Flicker", "Glasscase");
    react("Lostlantern", "Oilpot");
    // The four reactions above complete the six steps. After these frames the progress reads 1 of
    // 1 instead of a count out of 6, and the screen swaps its progress part for the success
    // ending.
    flowtest::frames(world.flow, 3);
    screen->refresh();
    EXPECT_EQ(quest->getProgress(false, false), (std::pair<uint32_t, uint32_t>{1, 1}));
    EXPECT_FALSE(screen->findChild("progress", false)->isVisible());
    EXPECT_TRUE(screen->findChild("complete_success", false)->isVisible());
    EXPECT_FALSE(screen->findChild("complete_killed", false)->isVisible());
}

// Each value names a folder under "aspect" that must hold both layouts.xml and quest_progress.xml.
INSTANTIATE_TEST_SUITE_P(Shapes, SampleQuestProgressTest,
                         ::testing::Values("1366x768", "1024x768", "768x1024"));

}  // namespace
