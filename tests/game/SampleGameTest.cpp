#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/GamePackageList.h"
#include "platform/FileAccess.h"

namespace {

class SampleGameTest : public ::testing::Test {
  protected:
    void SetUp() override { list_.load("zentri_alto.xml"); }

    GamePackageList list_{[](const std::string& path, std::string& text) {
        return fileaccess::readWhole(std::string(ZENTRI_DATA_DIR) + "/" + path, text);
    }};
};

}  // namespace

TEST_F(SampleGameTest, MainGameIsAChainOfThreeEpisodes) {
    EXPECT_EQ(list_.getFirstPackage(), "main_game_1");
    EXPECT_EQ(list_.getProgressGroup("main_game_1", true),
              (GamePackageList::Chain{"main_game_1", "main_game_2", "main_game_3"}));
    const LogicEpisode* first = list_.findEpisode("main_game_1");
    const LogicEpisode* second = list_.findEpisode("main_game_2");
    const LogicEpisode* third = list_.findEpisode("main_game_3");
    ASSERT_TRUE(first && second && third);
    EXPECT_TRUE(first->unlockedAtStart && first->resetToNext && second->resetToNext);
    EXPECT_FALSE(third->resetToNext || second->unlockedAtStart);
    EXPECT_EQ(second->inheritProgress, "main_game_1");
    EXPECT_EQ(third->inheritProgress, "main_game_2");
    EXPECT_FALSE(first->reactionsAreCsv);
    EXPECT_TRUE(second->reactionsAreCsv);
    EXPECT_EQ(first->startNames, (std::set<std::string>{"Air", "Earth", "Fire", "Water"}));

    EXPECT_GE(first->chainElementCount, 120u);
    EXPECT_GE(first->chainGroupCount, 12u);
    EXPECT_EQ(third->chainElementCount, first->chainElementCount);
    EXPECT_GE(first->reactions.size() + second->reactions.size() + third->reactions.size(), 150u);
    EXPECT_EQ(first->elements.elements.count("Void"), 1u);

    size_t adultOnly = 0;
    for (const auto& [name, group] : first->elements.groups) adultOnly += group.adultOnly ? 1 : 0;
    EXPECT_EQ(adultOnly, 1u);
}

TEST_F(SampleGameTest, EveryGameTypeIsPresent) {
    std::set<std::string> types;
    for (const std::string& name : list_.getPackageNames()) types.insert(list_.findEpisode(name)->gameType);
    EXPECT_EQ(types, (std::set<std::string>{"bejoined", "main", "matchtrix", "puzzle", "quest"}));
    for (const char* name : {"bejoined", "matchtrix"}) {
        const LogicEpisode* episode = list_.findEpisode(name);
        ASSERT_NE(episode, nullptr);
        for (const char* element : {"Fire", "Water", "Earth", "Air", "Void"}) {
            EXPECT_EQ(episode->elements.elements.count(element), 1u) << name << " " << element;
        }
    }
    EXPECT_TRUE(list_.findEpisode("quest_1")->elements.hasQuestElements);
}
