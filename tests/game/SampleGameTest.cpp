/*
 * Checks the shipped sample data as parsed, without playing it: the package list is loaded from
 * the data folder, and the tests look episodes up by name and compare their elements, reactions
 * and conditions with what the game needs. Two tests work out what a player can reach by applying
 * the reactions again and again, beginning with the start elements, until a pass adds nothing.
 * Many limits are lower bounds, so content can grow freely, while exact sets and counts must be
 * changed together with the data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include <vector>

#include "game/Conditions.h"
#include "game/GamePackageList.h"
#include "platform/FileAccess.h"
#include "screens/widgets/LayoutQuestProgress.h"

namespace {

// googletest builds a new fixture for each test, so the list is parsed anew every time and no test
// depends on another.
class SampleGameTest : public ::testing::Test {
  protected:
    void SetUp() override { list_.load("zentri_alto.xml"); }

    // The list asks for files by relative path and this reader puts the data folder in front, so
    // "zentri_alto.xml" is read from ZENTRI_DATA_DIR/zentri_alto.xml.
    GamePackageList list_{[](const std::string& path, std::string& text) {
        return fileaccess::readWhole(std::string(ZENTRI_DATA_DIR) + "/" + path, text);
    }};
};

}  // namespace

TEST_F(SampleGameTest, MainGameIsAChainOfFourEpisodes) {
    EXPECT_EQ(list_.getFirstPackage(), "main_game_1");
    EXPECT_EQ(list_.getProgressGroup("main_game_1", true),
              (GamePackageList::Chain{"main_game_1", "main_game_2", "main_game_3", "main_game_4"}));
    const LogicEpisode* first = list_.findEpisode("main_game_1");
    const LogicEpisode* second = list_.findEpisode("main_game_2");
    const LogicEpisode* third = list_.findEpisode("main_game_3");
    const LogicEpisode* fourth = list_.findEpisode("main_game_4");
    // Must stay fatal: the lines below dereference all four pointers.
    ASSERT_TRUE(first && second && third && fourth);
    EXPECT_TRUE(first->unlockedAtStart && first->resetToNext && second->resetToNext && third->resetToNext);
    // The OR is false only if all three flags are false. The fourth episode ends the chain, so it
    // has no next one to reset to.
    EXPECT_FALSE(fourth->resetToNext || second->unlockedAtStart || fourth->unlockedAtStart);
    EXPECT_EQ(second->inheritProgress, "main_game_1");
    EXPECT_EQ(third->inheritProgress, "main_game_2");
    EXPECT_EQ(fourth->inheritProgress, "main_game_3");
    // The two episodes differ in this flag on purpose of coverage: one load goes through both
    // settings.
    EXPECT_FALSE(first->reactionsAreCsv);
    EXPECT_TRUE(second->reactionsAreCsv);
    EXPECT_EQ(first->startNames, (std::set<std::string>{"Air", "Earth", "Fire", "Water"}));

    EXPECT_GE(first->chainElementCount, 250u);
    EXPECT_GE(first->chainGroupCount, 20u);
    // The first and the last episode report the same number, because the count belongs to the
    // whole chain and not to one episode.
    EXPECT_EQ(fourth->chainElementCount, first->chainElementCount);
    EXPECT_GE(first->reactions.size() + second->reactions.size() + third->reactions.size() +
                  fourth->reactions.size(),
              280u);
    EXPECT_EQ(first->elements.elements.count("Void"), 1u);

    size_t adultOnly = 0;
    for (const auto& [name, group] : first->elements.groups) adultOnly += group.adultOnly ? 1 : 0;
    EXPECT_EQ(adultOnly, 1u);
}

// Each main episode opens at least 40 elements beyond its start, and some of them only after six
// reactions in a row.
TEST_F(SampleGameTest, EachMainEpisodeOpensFortyNewElementsSixReactionsDeep) {
    for (const char* name : {"main_game_1", "main_game_2", "main_game_3", "main_game_4"}) {
        const LogicEpisode* episode = list_.findEpisode(name);
        ASSERT_NE(episode, nullptr) << name;
        // Maps each element reached so far to the fewest reactions in a row that make it. An
        // element without an entry has not been reached yet.
        std::map<std::string, int> depth;
        for (const std::string& start : episode->startNames) depth[start] = 0;
        // One pass is not enough, since a reaction may be listed before the one that makes its
        // source. The loop ends because there are finitely many names and a stored level only ever
        // goes down, never below zero.
        for (bool grew = true; grew;) {
            grew = false;
            for (const LogicReactionInfo& reaction : episode->reactions) {
                int level = 0;
                bool ready = true;
                for (const std::string& source : reaction.sources.names) {
                    auto found = depth.find(source);
                    ready = ready && found != depth.end();
                    // A result lies one step beyond its deepest source: sources at levels 0 and 2
                    // give level 3. If a source is still unreached, the level is incomplete and
                    // the reaction is left for a later pass.
                    if (found != depth.end()) level = std::max(level, found->second + 1);
                }
                if (!ready) continue;
                for (const std::string& result : reaction.results.names) {
                    // The fewest reactions one after another that make the result.
                    auto [at, added] = depth.emplace(result, level);
                    // emplace leaves an existing entry alone, so a shorter way has to be written
                    // by hand. With 5 stored and 3 found, the entry becomes 3 and another pass
                    // runs, so that elements built on this one are lowered too.
                    const bool lowered = !added && at->second > level;
                    if (lowered) at->second = level;
                    grew = grew || added || lowered;
                }
            }
        }
        // An element that no reaction chain reaches leaves the map smaller than the episode's
        // element list.
        EXPECT_EQ(depth.size(), episode->elements.elements.size()) << name << ": every element can be made";
        EXPECT_GE(episode->elements.elements.size() - episode->startNames.size(), 40u) << name;
        int deepest = 0;
        for (const auto& [element, level] : depth) deepest = std::max(deepest, level);
        EXPECT_GE(deepest, 6) << name;
    }
}

// The match game's package: everything reachable from its start, lines and crosses to clear, every
// start element with a start partner, no adult element, and names the saved board can hold.
TEST_F(SampleGameTest, MatchGamePackageIsPlayableToTheLastLevel) {
    const LogicEpisode* episode = list_.findEpisode("bejoined");
    ASSERT_NE(episode, nullptr);
    EXPECT_EQ(episode->startNames, (std::set<std::string>{"Air", "Earth", "Fire", "Water"}));
    std::set<std::string> reached = episode->startNames;
    for (bool grew = true; grew;) {
        grew = false;
        for (const LogicReactionInfo& reaction : episode->reactions) {
            bool ready = true;
            for (const std::string& source : reaction.sources.names) ready = ready && reached.count(source) > 0;
            if (!ready) continue;
            // The insert stands before "|| grew" so that it always runs. The other way round, the
            // first new result would short-circuit the inserts for the rest of the pass, and more
            // passes would be needed.
            for (const std::string& result : reaction.results.names) grew = reached.insert(result).second || grew;
        }
    }
    EXPECT_EQ(reached.size(), episode->elements.elements.size());
    EXPECT_GE(reached.size(), 110u);
    EXPECT_EQ(reached.count("Void"), 1u);
    size_t doubles = 0, triples = 0;
    std::set<std::string> startPartnered;
    for (const LogicReactionInfo& reaction : episode->reactions) {
        doubles += reaction.results.names.size() == 2 ? 1 : 0;
        triples += reaction.results.names.size() == 3 ? 1 : 0;
        const auto& sources = reaction.sources.names;
        const bool fromStart = std::all_of(sources.begin(), sources.end(),
                                           [&](const std::string& s) { return episode->startNames.count(s) > 0; });
        // Going through a set drops repeats, so an element paired with itself does not count as
        // having a partner. The size check also rules out an empty source list, for which all_of
        // is true.
        if (fromStart && std::set<std::string>(sources.begin(), sources.end()).size() == 2)
            startPartnered.insert(sources.begin(), sources.end());
    }
    EXPECT_GE(doubles, 3u);
    EXPECT_GE(triples, 2u);
    // Equality means that each of the four has a partner among the other three; Air with Fire and
    // Earth with Water would be enough.
    EXPECT_EQ(startPartnered, episode->startNames);
    for (const auto& [name, info] : episode->elements.elements) {
        EXPECT_EQ(name.find_first_of(",;=`"), std::string::npos) << name;
        // at() throws for a group the episode does not define, so an element with an unknown group
        // fails the test here as well.
        EXPECT_FALSE(episode->elements.groups.at(info.group).adultOnly) << name;
    }
}

// The groups and elements that the quest progress screens look for are in the sample game: the
// decades in one quest, every present in another, the endings of the survivor screen somewhere.
TEST_F(SampleGameTest, TheQuestProgressScreensFindTheirGroupsAndElements) {
    // Groups are gathered from the elements, not from the episode's group table, so a group
    // without elements does not count as present. The lambda dereferences the episode unchecked,
    // so callers must first make sure that it exists.
    auto groupsOf = [this](const char* name) {
        std::set<std::string> groups;
        for (const auto& [element, info] : list_.findEpisode(name)->elements.elements)
            groups.insert(info.group);
        return groups;
    };
    ASSERT_NE(list_.findEpisode("quest_20th"), nullptr);
    for (const char* decade : Layout20thProgress::kDecades)
        EXPECT_EQ(groupsOf("quest_20th").count(decade), 1u) << decade;
    const LogicEpisode* gifts = list_.findEpisode("quest_3");
    ASSERT_NE(gifts, nullptr);
    for (const auto& character : LayoutSantaProgress::kCharacters) {
        for (size_t i = 0; i < character.count; ++i)
            EXPECT_EQ(gifts->elements.elements.count(character.presents[i]), 1u) << character.presents[i];
    }
    // The endings may sit in any package, so the elements of all packages are pooled before the
    // lookup.
    std::set<std::string> everywhere;
    for (const std::string& name : list_.getPackageNames()) {
        for (const auto& [element, info] : list_.findEpisode(name)->elements.elements)
            everywhere.insert(element);
    }
    for (const char* ending :
         {LayoutSurvivorProgress::kKilledElement, LayoutSurvivorProgress::kTortureElement})
        EXPECT_EQ(everywhere.count(ending), 1u) << ending;
}

TEST_F(SampleGameTest, EveryGameTypeIsPresent) {
    std::set<std::string> types;
    for (const std::string& name : list_.getPackageNames()) types.insert(list_.findEpisode(name)->gameType);
    // Several packages may share a type, as the set keeps one of each. A type missing from the
    // data fails the comparison, and so does a new one.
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
    // The labels are this test's own names for the condition classes. They are told apart by
    // dynamic_cast because the episodes hold them through their base class.
    std::set<std::string> kinds;
    for (const std::string& name : list_.getPackageNames()) {
        for (const auto& [id, condition] : list_.findEpisode(name)->conditions) {
            // A null entry would match none of the casts below and pass unnoticed without this
            // check.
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
    // Each kind has to occur at least once over all packages together, not in every episode.
    EXPECT_EQ(kinds,
              (std::set<std::string>{"all_elements", "any_element", "any_element_reaction", "check_elements",
                                     "count_elements", "initial", "progress_percents", "quest_elements"}));

    const LogicEpisode* first = list_.findEpisode("main_game_1");
    // Checked with ASSERT because at() below throws when the key is absent.
    ASSERT_EQ(first->conditions.count("check_finish"), 1u);
    EXPECT_NE(dynamic_cast<const Conditions::AllElements*>(first->conditions.at("check_finish").get()),
              nullptr);
    ASSERT_EQ(first->conditions.count("first_weather"), 1u);
    // Casting to a reference throws if the condition is of another class, where a pointer cast
    // would give null. The vector comparison also fixes the order, Hiss before Drizzle.
    EXPECT_EQ(dynamic_cast<const Conditions::CheckElements&>(*first->conditions.at("first_weather")).elements,
              (std::vector<std::string>{"Hiss", "Drizzle"}));
    const auto& quest = list_.findEpisode("quest_1")->conditions;
    ASSERT_EQ(quest.count("check_finish"), 1u);
    EXPECT_NE(dynamic_cast<const Conditions::QuestElements*>(quest.at("check_finish").get()), nullptr);
    // Every element a condition names is in its episode.
    for (const std::string& name : list_.getPackageNames()) {
        const LogicEpisode* episode = list_.findEpisode(name);
        for (const auto& [id, condition] : episode->conditions) {
            // The cast to the shared base picks out every condition that carries an element list,
            // whatever its kind; the others are skipped.
            auto* listed = dynamic_cast<const Conditions::ElementListCondition*>(condition.get());
            if (listed == nullptr) continue;
            for (const std::string& element : listed->elements) {
                EXPECT_EQ(episode->elements.elements.count(element), 1u)
                    << name << " " << id << " " << element;
            }
        }
    }
}
