/*
 * Checks how a mission target is found and how the manager creates, completes, saves and reloads
 * missions. The search spreads level by level from the opened elements and draws at random among
 * those that pass the depth, layer and exclusion filters. The manager asks for a target at certain
 * counted reactions and writes its list through the host. The fake host keeps files, settings and
 * reward packs, so a second manager built in the same test reads what the first one saved.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MissionFixtures.h"
#include "foundation/JsonDocument.h"
#include "foundation/Random.h"
#include "planet/PlanetMissionMng.h"
#include "planet/PlanetTargetSearchEngine.h"

namespace {

using missiontest::FakeMissionHost;

// Every answer the search gives over many seeds.
std::set<std::string> answers(PlanetTargetSearchEngine& engine, const std::vector<std::string>& excluded) {
    // Fixed seeds make the result the same on each run. The largest candidate group asked for
    // below has six names, and 64 draws bring out all of them. An empty string in the set means
    // that a search found nothing.
    std::set<std::string> found;
    for (unsigned seed = 1; seed <= 64; ++seed) {
        zentriSeed(seed);
        found.insert(engine.chooseTarget(excluded));
    }
    return found;
}

TEST(TargetSearch, ExpandsBreadthFirstFromTheOpenedElements) {
    FakeMissionHost host;
    PlanetTargetSearchEngine engine(host);
    // The host has no depth settings here, so these are the defaults, 2 to 3.
    EXPECT_EQ(engine.getMinDepth(), 2);
    EXPECT_EQ(engine.getMaxDepth(), 3);
    const MissionGraph graph = missiontest::smallGraph();
    // The nodes have to exist before expand(), which marks them as reached and gives them their
    // depth.
    engine.buildNodes(graph);
    engine.expand(graph);
    // An element that is not reached keeps depth 0, the same as an opened one, so only the reached
    // flag tells Plant from Fire.
    struct {
        const char* name;
        bool reached;
        int depth;
    } expected[] = {{"Fire", true, 0},  {"Steam", true, 1}, {"Lava", true, 1},   {"Cloud", true, 2},
                    {"Stone", true, 2}, {"Rain", true, 3},  {"Plant", false, 0}, {"Ghost", false, 0}};
    for (const auto& e : expected) {
        // at() throws for a missing name, so this also checks that unreached elements have nodes.
        const auto& node = engine.nodes().at(e.name);
        EXPECT_EQ(node->reached, e.reached) << e.name;
        EXPECT_EQ(node->depth, e.depth) << e.name;
    }
    engine.reset();
    EXPECT_TRUE(engine.nodes().empty());
}

TEST(TargetSearch, ChoosesAmongReachableElementsWithALayerThatNoMissionAsksFor) {
    const MissionGraph graph = missiontest::smallGraph();
    // Layer names are lower case while the graph's names are capitalized. The layer filter
    // therefore compares in lower case, whereas exclusions must match exactly: "cloud" does not
    // exclude "Cloud".
    const std::set<std::string> all = missiontest::lowerNames(graph);
    struct Case {
        const char* what;
        // Both ends are inclusive: 3 to 3 still finds Rain, and 0 to 1 takes in the opened
        // elements.
        int minDepth, maxDepth;
        std::set<std::string> layers;
        std::vector<std::string> excluded;
        std::set<std::string> expected;
    } cases[] = {
        {"defaults", 2, 3, all, {}, {"Cloud", "Stone", "Rain"}},
        {"layer filter (lower case)", 2, 3, {"cloud", "plant", "steam"}, {}, {"Cloud"}},
        {"exclusion", 2, 3, all, {"Cloud", "Rain"}, {"Stone"}},
        {"exclusion is exact", 2, 3, all, {"cloud", "Stone"}, {"Cloud", "Rain"}},
        {"opened at depth 0", 0, 1, all, {}, {"Air", "Earth", "Fire", "Water", "Steam", "Lava"}},
        {"depth 3 only", 3, 3, all, {}, {"Rain"}},
        {"no layer", 2, 3, {}, {}, {""}},
        {"everything excluded", 2, 3, all, {"Cloud", "Stone", "Rain"}, {""}},
    };
    // In the layer filter row three names have a layer, but Steam lies at depth 1, below the
    // minimum of 2, and Plant is out of reach, so Cloud alone remains.
    for (const Case& c : cases) {
        FakeMissionHost host;
        host.settings.setInt("planet_min_depth", c.minDepth);
        host.settings.setInt("planet_max_depth", c.maxDepth);
        host.graph = graph;
        host.layers = c.layers;
        PlanetTargetSearchEngine engine(host);
        EXPECT_EQ(answers(engine, c.excluded), c.expected) << c.what;
        // A search leaves no nodes behind, so one draw cannot colour the next.
        EXPECT_TRUE(engine.nodes().empty()) << c.what;
    }
}

TEST(TargetSearch, NoCurrentGameChoosesNothing) {
    FakeMissionHost host;
    // Cloud has its layer, so the missing graph is the reason for the empty answer.
    host.layers = {"cloud"};
    PlanetTargetSearchEngine engine(host);
    EXPECT_EQ(engine.chooseTarget({}), "");
}

TEST(TargetSearch, AReactionWithAllResultsReachedIsStillUsedUpAtItsLevel) {
    // Steam is made at level 1 by two reactions; the second must not move it to a later level.
    FakeMissionHost host;
    MissionGraph graph = missiontest::smallGraph();
    // Cloud is reached at depth 2, so this reaction works at level 3. It brings in Plant at depth
    // 3, while Steam keeps the 1 it already had.
    graph.reactions.push_back({{"Cloud", "Fire"}, {"Steam", "Plant"}});
    PlanetTargetSearchEngine engine(host);
    engine.buildNodes(graph);
    engine.expand(graph);
    EXPECT_EQ(engine.nodes().at("Steam")->depth, 1);
    EXPECT_EQ(engine.nodes().at("Plant")->depth, 3);
}

// --- missions --------------------------------------------------------------------------------

class MissionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host.graph = missiontest::wideGraph(8);
        // The graph has to be set first, since the names are read from it. With a layer for each
        // of them, this filter removes nothing.
        host.layers = missiontest::lowerNames(*host.graph);
        // The managers and missions below are built without a host argument and reach this one
        // through the global pointer.
        setMissionHost(&host);
        zentriSeed(7);
    }
    void TearDown() override { setMissionHost(nullptr); }

    FakeMissionHost host;
};

TEST_F(MissionsTest, ReactionsMakeMissionsInBlocksUpToFourOpen) {
    PlanetMissionMng missions;
    // Open missions after each reaction: the first never, the second makes one, then one per block
    // of six counted reactions, at most four.
    struct {
        int reactions;
        size_t open;
    } steps[] = {{1, 0}, {2, 1}, {6, 1}, {7, 2}, {12, 2}, {13, 3}, {18, 3}, {19, 4}, {40, 4}};
    // Carried across the steps, so the reaction numbers are totals: going from 2 to 6 plays four
    // more reactions.
    int done = 0;
    for (const auto& step : steps) {
        // The created number runs one behind the reactions. Reaction 2 makes it 1, reaction 7
        // makes it 6, reaction 13 makes it 12 and reaction 19 makes it 18, and a mission is made
        // at each of these. With four missions in the list the count then stands still through
        // reaction 40.
        for (; done < step.reactions; ++done) missions.onMainGameReaction();
        EXPECT_EQ(missions.missions().size(), step.open) << "after " << step.reactions;
        EXPECT_EQ(missions.countIncomplete(), static_cast<int>(step.open)) << "after " << step.reactions;
    }
    // Four open stop the count as well.
    EXPECT_EQ(missions.getMissionCreatedNumber(), 18);
    // A set, so a repeated target would leave it with fewer than four ids.
    std::set<std::string> targets;
    for (const auto& mission : missions.missions()) {
        EXPECT_EQ(mission->id[0], 'T') << mission->id;
        targets.insert(mission->id);
    }
    EXPECT_EQ(targets.size(), 4u) << "no target twice";
    EXPECT_EQ(missions.countNewMissions(), 4);
    // Saved at each creation.
    PlanetMissionMng reloaded;
    // The test never calls save(), so what the second manager reads was written by the creations
    // themselves.
    std::set<std::string> saved;
    for (const auto& mission : reloaded.missions()) saved.insert(mission->id);
    EXPECT_EQ(saved, targets);
}

TEST_F(MissionsTest, OpeningTheTargetCompletesTheMissionAtTheNextReaction) {
    PlanetMissionMng missions;
    missions.onMainGameReaction();
    missions.onMainGameReaction();
    ASSERT_EQ(missions.missions().size(), 1u);
    PlanetMission* mission = missions.missions().front().get();
    // The active mission is a complete one, so there is none while the single mission is still
    // open.
    EXPECT_EQ(missions.getActiveMission(), nullptr);
    // Plays the part of the main game opening the wanted element.
    host.graph->opened.insert(mission->id);
    const int writes = host.writes;
    missions.checkCompletions();
    EXPECT_TRUE(mission->complete);
    EXPECT_EQ(missions.getActiveMission(), mission);
    EXPECT_EQ(missions.countIncomplete(), 0);
    // The mission was never shown, yet completing it takes it out of the new ones.
    EXPECT_EQ(missions.countNewMissions(), 0);
    EXPECT_GT(host.writes, writes);
    // Already complete: nothing more to save.
    const int after = host.writes;
    missions.checkCompletions();
    EXPECT_EQ(host.writes, after);
}

TEST_F(MissionsTest, ACompleteUnclaimedMissionStillTakesAPlaceInTheList) {
    PlanetMissionMng missions;
    // Missions are made at reactions 2, 7 and 13, so three are open and one place is left.
    for (int i = 0; i < 13; ++i) missions.onMainGameReaction();
    ASSERT_EQ(missions.countIncomplete(), 3);
    ASSERT_NE(missions.createMission("Lone", true), nullptr);
    // New missions go to the end of the list, so back() is "Lone".
    missions.missions().back()->complete = true;
    // Twelve reactions span two blocks, enough to make a mission if there were room. The limit of
    // four goes by the whole list and not by the open missions.
    for (int i = 0; i < 12; ++i) missions.onMainGameReaction();
    EXPECT_EQ(missions.missions().size(), 4u);
    EXPECT_EQ(missions.countIncomplete(), 3);
    // Claimed, the place is free again.
    missions.removeMission("Lone");
    // Six reactions make a full block, so one of them creates a mission wherever the count stood.
    for (int i = 0; i < 6; ++i) missions.onMainGameReaction();
    EXPECT_EQ(missions.missions().size(), 4u);
    EXPECT_EQ(missions.countIncomplete(), 4);
}

TEST_F(MissionsTest, AResetPackageMakesNoMoreMissionsButOldOnesStillComplete) {
    PlanetMissionMng missions;
    missions.onMainGameReaction();
    missions.onMainGameReaction();
    ASSERT_EQ(missions.missions().size(), 1u);
    // The key is built from the package name, so the reset belongs to "main_game_1" alone.
    host.settings.setInt("main_game_1_reset_count", 1);
    const std::string id = missions.missions().front()->id;
    host.graph->opened.insert(id);
    // The list has room and the reactions span several blocks, so the reset is what prevents new
    // missions. Completion is still checked at each reaction.
    for (int i = 0; i < 30; ++i) missions.onMainGameReaction();
    EXPECT_EQ(missions.missions().size(), 1u);
    EXPECT_TRUE(missions.getMission(id)->complete);
    // Another package's reset does not count; with no mission open the block rule does not apply.
    host.package = "main_game_2";
    missions.onMainGameReaction();
    EXPECT_EQ(missions.missions().size(), 2u);
}

TEST_F(MissionsTest, NoTargetMakesNoMissionAndAnEmptyNameChangesNothing) {
    // Without layers the search returns an empty name, which creates no mission.
    host.layers.clear();
    PlanetMissionMng missions;
    for (int i = 0; i < 3; ++i) missions.onMainGameReaction();
    EXPECT_TRUE(missions.missions().empty());
    // The checks below are relative to this number, so they do not depend on how the three
    // fruitless reactions were counted.
    const int created = missions.getMissionCreatedNumber();
    const int writes = host.writes;
    EXPECT_EQ(missions.createMission("", true), nullptr);
    EXPECT_EQ(missions.getMissionCreatedNumber(), created);
    EXPECT_EQ(host.writes, writes);
    // A counted creation counts and names its reward after the new number.
    PlanetMission* counted = missions.createMission("Fern", true);
    ASSERT_NE(counted, nullptr);
    EXPECT_EQ(missions.getMissionCreatedNumber(), created + 1);
    EXPECT_EQ(counted->reactionNumber, static_cast<uint32_t>(created + 1));
    EXPECT_EQ(counted->bonusName, "p_bonus_Fern_" + std::to_string(created + 1));
}

TEST_F(MissionsTest, TheRewardGrowsWithTheReactionNumberAndEveryFifthBlockAddsHints) {
    struct {
        // The mana is 10 plus 2 for each full block of six. 29 / 6 gives 4, so 18; 30 / 6 gives 5,
        // so 20. A block number that is a multiple of five, other than 0, also changes the prefix
        // and adds 2 hints: 30 to 35 and 60 to 65.
        uint32_t n;
        const char* prefix;
        int mana;
        int hints;
    } table[] = {{1, "p_bonus_", 10, 0},        {5, "p_bonus_", 10, 0},  {6, "p_bonus_", 12, 0},
                 {24, "p_bonus_", 18, 0},       {29, "p_bonus_", 18, 0}, {30, "p_extra_bonus_", 20, 2},
                 {35, "p_extra_bonus_", 20, 2}, {36, "p_bonus_", 22, 0}, {60, "p_extra_bonus_", 30, 2},
                 {65, "p_extra_bonus_", 30, 2}};
    for (const auto& row : table) {
        // Constructing the mission is what hands its reward pack to the host.
        PlanetMission mission("Fern", row.n, nullptr);
        const std::string name = std::string(row.prefix) + "Fern_" + std::to_string(row.n);
        EXPECT_EQ(mission.bonusName, name) << row.n;
        // Checked before the lookup by operator[], which would insert an empty pack for a missing
        // name.
        ASSERT_EQ(host.packs.count(name), 1u) << row.n;
        JsonDocument pack(host.packs[name]);
        ASSERT_NE(pack.root(), nullptr) << row.n;
        const JsonNode items = pack.find("items");
        // Stops the test here if the second item is missing, before it is read below.
        ASSERT_EQ(items.size(), row.hints > 0 ? 2 : 1) << row.n;
        EXPECT_EQ(items.at(0).find("name").asString(), "mana");
        EXPECT_EQ(items.at(0).find("amount").asInt(), row.mana) << row.n;
        if (row.hints > 0) {
            EXPECT_EQ(items.at(1).find("name").asString(), "hint1");
            EXPECT_EQ(items.at(1).find("amount").asInt(), row.hints);
        }
    }
    // Number 0: no reward at all.
    host.packs.clear();
    PlanetMission none("Fern", 0, nullptr);
    EXPECT_TRUE(none.bonusName.empty());
    EXPECT_TRUE(host.packs.empty());
}

TEST_F(MissionsTest, AnyIdGivesAValidRewardPack) {
    // Quotes, backslashes and line breaks need escaping inside JSON text, while braces and UTF-8
    // bytes must pass through unchanged. Parsing the pack and comparing its name shows that the id
    // survives.
    for (const std::string id : {"Quote\"d", "back\\slash", "brace}{", "new\nline", "\xC3\xA9t\xC3\xA9"}) {
        // Number 30 lies in a hint block, so the pack holds two items and the list itself is
        // tested too.
        const PlanetBonus bonus = planetBonusFor(30, id);
        JsonDocument pack(bonus.json);
        ASSERT_NE(pack.root(), nullptr) << bonus.json;
        EXPECT_EQ(pack.find("name").asString(), "p_extra_bonus_" + id + "_30");
        EXPECT_EQ(pack.find("items").size(), 2);
    }
}

TEST_F(MissionsTest, TheSaveKeepsEveryMissionAndCounter) {
    {
        PlanetMissionMng missions;
        // Eight reactions make two missions, at the second and the seventh, with numbers 1 and 6,
        // and leave the created number at 7.
        for (int i = 0; i < 8; ++i) missions.onMainGameReaction();
        PlanetMission* first = missions.missions().front().get();
        first->complete = true;
        // Larger than a signed 32-bit integer can hold (2147483647), so the value must stay
        // unsigned on its way through the text.
        first->lastShowTime = 4000000000u;
        // The two fields were set directly on the mission, so nothing has written them yet.
        missions.save();
    }
    const std::string text = host.savedMissions();
    EXPECT_NE(text.find("<Planet>\n\t<Mission reactionCount=\"8\" missionCreatedNumber=\"7\" enabled=\"0\" "
                        "missionCount=\"1\">\n\t\t<Mission id=\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<LastShowTime>4000000000</LastShowTime>"), std::string::npos) << text;
    PlanetMissionMng loaded;
    EXPECT_EQ(loaded.getReactionCount(), 8);
    EXPECT_EQ(loaded.getMissionCreatedNumber(), 7);
    EXPECT_EQ(loaded.getMissionCount(), 1);
    ASSERT_EQ(loaded.missions().size(), 2u);
    const PlanetMission& first = *loaded.missions().front();
    EXPECT_TRUE(first.complete);
    EXPECT_EQ(first.lastShowTime, 4000000000u);
    EXPECT_EQ(first.reactionNumber, 1u);
    // The reward name again matches the id and the mission's number after loading, here ending in
    // "_1".
    EXPECT_EQ(first.bonusName, "p_bonus_" + first.id + "_1");
    EXPECT_EQ(loaded.missions().back()->reactionNumber, 6u);
    // Saving what was loaded must give the same text, so nothing is lost or reordered on the way.
    EXPECT_EQ(loaded.saveText(), text);
}

TEST_F(MissionsTest, LoadingMergesRepeatedIdsAndKeepsAnEmptyOne) {
    // The name of the root does not matter, and only its first Mission block is read, so "Lost" is
    // ignored. Within that block the Other element is skipped.
    host.files["/user/mission_save.xml"] =
        "<Whatever><Mission reactionCount=\"5\" enabled=\"1\">"
        "<Mission id=\"Fern\" reaction_number=\"6\"><LastShowTime>9</LastShowTime></Mission>"
        "<Mission id=\"\" />"
        "<Mission id=\"Fern\" complete=\"1\" reaction_number=\"30\" />"
        "<Other id=\"Moss\" /></Mission><Mission><Mission id=\"Lost\"/></Mission></Whatever>";
    PlanetMissionMng missions;
    EXPECT_EQ(missions.getReactionCount(), 5);
    // The block has no missionCreatedNumber attribute, which counts as 0.
    EXPECT_EQ(missions.getMissionCreatedNumber(), 0);
    EXPECT_TRUE(missions.isEnabled());
    ASSERT_EQ(missions.missions().size(), 2u);
    const PlanetMission& fern = *missions.missions().front();
    EXPECT_EQ(fern.id, "Fern");
    EXPECT_TRUE(fern.complete);
    EXPECT_EQ(fern.reactionNumber, 30u);
    // The later entry replaces the earlier one as a whole. It has no show time, so the 9 is gone
    // rather than merged in, though Fern keeps its first place in the list.
    EXPECT_EQ(fern.lastShowTime, 0u);
    EXPECT_EQ(fern.bonusName, "p_extra_bonus_Fern_30");
    EXPECT_EQ(missions.missions().back()->id, "");
    // A mission with an empty id is kept in the list but cannot be looked up.
    EXPECT_EQ(missions.getMission(""), nullptr);

    // Reset empties everything and writes nothing.
    const int writes = host.writes;
    // The stored save keeps its content until something saves again.
    missions.reset();
    EXPECT_TRUE(missions.missions().empty());
    EXPECT_EQ(missions.getReactionCount(), 0);
    EXPECT_FALSE(missions.isEnabled());
    EXPECT_EQ(host.writes, writes);
}

TEST_F(MissionsTest, AnIdWithAStrayByteReadsBackTheSameOnceSaved) {
    // The byte before the ampersand opens a two-byte UTF-8 sequence that is not completed, and the
    // reference after it names a control character that XML 1.0 does not allow.
    host.files["/user/mission_save.xml"] =
        "<Planet><Mission><Mission id=\"Fe\xd5&#x03;rn\" reaction_number=\"6\"/></Mission></Planet>";
    PlanetMissionMng first;
    ASSERT_EQ(first.missions().size(), 1u);
    // The exact id after cleaning is left open. What counts is that it stays the same: a second
    // load has to give the same id, and a second save the same text.
    const std::string id = first.missions().front()->id;
    EXPECT_EQ(id.find('\xd5'), std::string::npos) << "the stray byte stays";
    const std::string saved = first.saveText();
    host.files["/user/mission_save.xml"] = saved;
    PlanetMissionMng second;
    ASSERT_EQ(second.missions().size(), 1u);
    EXPECT_EQ(second.missions().front()->id, id);
    EXPECT_EQ(second.saveText(), saved);
}

TEST_F(MissionsTest, AnUnreadableSaveOrInfoLeavesAFreshStart) {
    // One text is empty, one is unclosed and one is no XML at all. The last two are well-formed
    // but have no Mission block, which counts as unreadable too.
    for (const char* text : {"", "<Planet>", "not xml", "<Planet/>", "<Planet><Header/></Planet>"}) {
        // Removes the copy set aside in the previous round, so the check below sees the one made
        // in this round.
        host.files.erase("/user/mission_save.xml.damaged");
        host.files["/user/mission_save.xml"] = text;
        host.files["/data/data/planet_mission_info.json"] = "{ broken";
        PlanetMissionMng missions;
        EXPECT_TRUE(missions.missions().empty()) << text;
        EXPECT_EQ(missions.getReactionCount(), 0) << text;
        EXPECT_EQ(missions.getMissionInfo(), nullptr);
        // The save is set aside, never saved over.
        EXPECT_EQ(host.files.count("/user/mission_save.xml"), 0u) << text;
        EXPECT_EQ(host.files["/user/mission_save.xml.damaged"], text);
        // The new save goes to the normal path, so the copy set aside keeps its text.
        missions.save();
        EXPECT_EQ(host.files["/user/mission_save.xml.damaged"], text);
    }
    // The last save of the loop left a readable file, so from here on only the info file matters.
    host.files["/data/data/planet_mission_info.json"] = R"({"Fern": {"msg": "HOG_TUTORIAL1"}})";
    PlanetMissionMng missions;
    ASSERT_NE(missions.getMissionInfo(), nullptr);
    // The mission points to the manager's whole info document, not to a copy and not to the entry
    // under its own id.
    EXPECT_EQ(missions.createMission("Fern", true)->missionInfo, missions.getMissionInfo());
}

TEST_F(MissionsTest, RemovingByTheMissionsOwnIdIsSafe) {
    PlanetMissionMng missions;
    missions.createMission("Fern", true);
    missions.createMission("Moss", true);
    // Creating does not merge repeated ids as loading does, so there are now two Ferns.
    missions.createMission("Fern", true);
    // A reference into the very mission about to be removed. removeMission() must not read the id
    // again once that mission is destroyed.
    const std::string& own = missions.missions().front()->id;
    missions.removeMission(own);
    ASSERT_EQ(missions.missions().size(), 2u);
    EXPECT_EQ(missions.missions().front()->id, "Moss");
    // Only the first match is removed; the second Fern stays.
    EXPECT_NE(missions.getMission("Fern"), nullptr);
    missions.removeMission("");
    missions.removeMission("None");
    EXPECT_EQ(missions.missions().size(), 2u);
}

}  // namespace
