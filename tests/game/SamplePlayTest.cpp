// Plays every episode of the bundled sample game through Game alone: from the start elements,
// each reaction whose sources are open is made until nothing new opens; every element must open.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "GameFixtures.h"
#include "game/GamePackageList.h"
#include "platform/FileAccess.h"

using namespace gametest;

namespace {

// Holds what the games of one test share. services_ keeps plain pointers to the fakes beside it,
// so these members must outlive each Game; the test's games are locals of its loop and end first.
class SamplePlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        list_.load("zentri_alto.xml");
        // A fatal failure here leaves SetUp at once and keeps the test body from running, so an
        // unread package list can't pass as a loop over nothing.
        ASSERT_FALSE(list_.getPackageNames().empty());
        services_.files = &files_;
        services_.host = &host_;
        services_.settings = &settings_;
        services_.stories = &stories_;
    }

    // Opens what the episode's reactions can reach; returns the number of reactions made.
    static int playOut(Game& game, const LogicEpisode& episode) {
        int made = 0;
        // Passes repeat until one makes no reaction, so the order of the list doesn't matter. With
        // C+A=D listed before A+B=C and A and B open, the first pass makes C, the second D, the
        // third nothing, and 2 is returned. Ending relies on react() entering the results in
        // openedMap.
        for (bool progress = true; progress;) {
            progress = false;
            for (const LogicReactionInfo& reaction : episode.reactions) {
                bool ready = true;
                for (const std::string& name : reaction.sources.names)
                    ready &= game.openedMap.count(name) != 0;
                // Stays false when all results are open already or the reaction has none, so such
                // a reaction is not made.
                bool fresh = false;
                for (const std::string& name : reaction.results.names)
                    fresh |= game.openedMap.count(name) == 0;
                if (!ready || !fresh) continue;
                game.react(reaction.sources);
                ++made;
                progress = true;
            }
        }
        return made;
    }

    GamePackageList list_{[](const std::string& path, std::string& text) {
        return fileaccess::readWhole(std::string(ZENTRI_DATA_DIR) + "/" + path, text);
    }};
    FakeFiles files_;
    FakeHost host_;
    MemoryGameSettings settings_;
    RecordingStories stories_;
    MapLookup lookup_;
    GameServices services_;
};

}  // namespace

TEST_F(SamplePlayTest, EveryEpisodeOpensEveryElementFromItsStartElements) {
    int episodes = 0;
    for (const std::string& name : list_.getPackageNames()) {
        LogicEpisode* episode = list_.findEpisode(name);
        ASSERT_NE(episode, nullptr) << name;
        // Episodes without reactions are left out of the count; the minimum of five at the end
        // keeps the test from passing by skipping nearly all.
        if (episode->reactions.empty()) continue;
        ++episodes;
        Game game;
        game.setServices(services_);
        game.setGameLookup(&lookup_);
        game.init(episode);
        // The name must be set before play, and it differs per episode because files_ is shared:
        // one episode's save can't satisfy the check for another.
        game.saveFileName = "/saves/" + name + ".xml";
        game.reset(0);
        ASSERT_FALSE(game.openedMap.empty()) << name << ": no start elements";

        const int made = playOut(game, *episode);
        EXPECT_GT(made, 0) << name;
        // An ordered set, so the example in the message is the alphabetically first missing name
        // on each run.
        std::set<std::string> missing;
        for (const auto& [element, info] : episode->elements.elements) {
            if (game.openedMap.count(element) == 0) missing.insert(element);
        }
        EXPECT_TRUE(missing.empty()) << name << ": " << missing.size() << " elements never open, e.g. "
                                     << (missing.empty() ? "" : *missing.begin());
        EXPECT_GT(files_.files.count(game.saveFileName), 0u) << name << ": the game was never saved";
    }
    EXPECT_GE(episodes, 5);
}
