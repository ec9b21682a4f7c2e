#include <gtest/gtest.h>

#include <set>
#include <string>

#include <vector>

#include "game/Conditions.h"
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

TEST_F(SampleGameTest, EpisodesLoadTheirConditionsOfEveryKind) {
    std::set<std::string> kinds;
    for (const std::string& name : list_.getPackageNames()) {
        for (const auto& [id, condition] : list_.findEpisode(name)->conditions) {
            ASSERT_NE(condition, nullptr);
            const LogicCondition* c = condition.get();
            if (dynamic_cast<const Conditions::Initial*>(c)) kinds.insert("initial");
            if (dynamic_cast<const Conditions::CheckElements*>(c)) kinds.insert("check_elements");
            if (dynamic_cast<const Conditions::CountElements*>(c)) kinds.insert("count_elements");
            if (dynamic_cast<const Conditions::AllElements*>(c)) kinds.insert("all_elements");
            if (dynamic_cast<const Conditions::QuestElements*>(c)) kinds.insert("quest_elements");
            if (dynamic_cast<const Conditions::AnyElement*>(c)) kinds.insert("any_element");
            if (dynamic_cast<const Conditions::AnyElementReaction*>(c)) kinds.insert("any_element_reaction");
            if (dynamic_cast<const Conditions::ProgressPercents*>(c)) kinds.insert("progress_percents");
        }
    }
    EXPECT_EQ(kinds,
              (std::set<std::string>{"all_elements", "any_element", "any_element_reaction", "check_elements",
                                     "count_elements", "initial", "progress_percents", "quest_elements"}));

    const LogicEpisode* first = list_.findEpisode("main_game_1");
    ASSERT_EQ(first->conditions.count("check_finish"), 1u);
    EXPECT_NE(dynamic_cast<const Conditions::AllElements*>(first->conditions.at("check_finish").get()),
              nullptr);
    ASSERT_EQ(first->conditions.count("first_weather"), 1u);
    EXPECT_EQ(dynamic_cast<const Conditions::CheckElements&>(*first->conditions.at("first_weather")).elements,
              (std::vector<std::string>{"Hiss", "Drizzle"}));
    const auto& quest = list_.findEpisode("quest_1")->conditions;
    ASSERT_EQ(quest.count("check_finish"), 1u);
    EXPECT_NE(dynamic_cast<const Conditions::QuestElements*>(quest.at("check_finish").get()), nullptr);
    // Every element a condition names is in its episode.
    for (const std::string& name : list_.getPackageNames()) {
        const LogicEpisode* episode = list_.findEpisode(name);
        for (const auto& [id, condition] : episode->conditions) {
            auto* listed = dynamic_cast<const Conditions::ElementListCondition*>(condition.get());
            if (listed == nullptr) continue;
            for (const std::string& element : listed->elements) {
                EXPECT_EQ(episode->elements.elements.count(element), 1u)
                    << name << " " << id << " " << element;
            }
        }
    }
}
