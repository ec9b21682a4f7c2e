/*
 * Loads episodes through LogicEpisode and compares the fields, sets and maps they leave behind
 * with expected values. The EpisodeFileTest cases share one fixture document, loaded anew before
 * each test. Most of the others put small documents into a MemoryFiles and hand its reader to the
 * episode, so the files must be written before load() runs. Several load twice on the same object,
 * because what a second load keeps, replaces or empties is part of the contract. The static table
 * readers are also called directly, without an episode around them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "game/LogicEpisode.h"

namespace {

// Holds in every state, so a test that uses it never depends on game progress. SetUp() registers
// it under "test_met", the name by which an episode document can ask for it.
class MetCondition : public LogicCondition {
  public:
    bool isMet() override { return true; }
};

// The copy keeps the set's sorted order, so expected lists have to be written alphabetically and
// not in document order.
std::vector<std::string> namesOf(const std::set<std::string>& names) {
    return {names.begin(), names.end()};
}

// Turns each reaction into "sources = results" text in the order of the set. One comparison then
// checks the contents, the number of reactions and their sorting together.
std::vector<std::string> reactionTexts(const LogicReactionSet& set) {
    std::vector<std::string> out;
    for (const LogicReactionInfo& reaction : set) out.push_back(reaction.toString());
    return out;
}

class EpisodeFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Registration comes before load(), since a condition kind has to be known by name when
        // the document is read.
        IM_REGISTER_CLASS("test_met", MetCondition);
        episode_.load("episodes/basic.xml");
    }
    LogicEpisode episode_{"basic", gametest::fixtureReader()};
};

}  // namespace

TEST_F(EpisodeFileTest, ReadsTheEpisodeTexts) {
    EXPECT_EQ(episode_.name, "basic");
    EXPECT_EQ(episode_.path, "episodes/basic.xml");
    EXPECT_EQ(episode_.version, 3);
    EXPECT_EQ(episode_.specTotal, 12);
    EXPECT_EQ(episode_.layout, "Groups");
    EXPECT_EQ(episode_.gameType, "quest");
    EXPECT_EQ(episode_.saveName, "basic_save.xml");
    EXPECT_FALSE(episode_.reactionsAreCsv);
    EXPECT_EQ(getString(episode_, "title", ""), "Basic");
    EXPECT_TRUE(episode_.canOpen);
    ASSERT_EQ(episode_.conditions.size(), 1u);
    // at() throws when the key or index is absent, so a lost condition or action fails the test
    // here instead of reading past the end.
    EXPECT_EQ(episode_.conditions.at("hello")->actions.at(0).cmd, "set_status");
}

// The names come back sorted because startNames is a set. Only fire gets a count, 5; the other
// three start names stay at 0, so a count of 0 does not mean that an element is absent from the
// start list.
TEST_F(EpisodeFileTest, StartListDropsUnknownNamesAndSetsCountsAboveOne) {
    EXPECT_EQ(namesOf(episode_.startNames), (std::vector<std::string>{"air", "earth", "fire", "water"}));
    const auto& elements = episode_.elements.elements;
    EXPECT_EQ(elements.at("fire").count, 5u);
    EXPECT_EQ(elements.at("water").count, 0u);
    EXPECT_EQ(elements.at("air").count, 0u);
    EXPECT_EQ(elements.at("earth").count, 0u);
    // The reset list keeps any name and sets no count.
    EXPECT_EQ(namesOf(episode_.resetNames), (std::vector<std::string>{"ghost", "steam"}));
    EXPECT_EQ(elements.at("steam").count, 0u);
}

TEST_F(EpisodeFileTest, ArtifactsKeepOrderAndRepeatsAndParametersOverwrite) {
    // neededArtifacts is a vector, so "lens" may stand in it twice and the order counts.
    // parameters is a map, where a name has one value and the later one replaces the earlier.
    EXPECT_EQ(episode_.neededArtifacts, (std::vector<std::string>{"lens", "lens", "map"}));
    EXPECT_EQ(episode_.parameters, (StringMap{{"a", "3"}, {"b", "2"}}));
}

TEST_F(EpisodeFileTest, ElementTableFlagsAndGroups) {
    struct Case {
        std::string name;
        std::string group;
        bool adult, quest, asLast;
    };
    const std::vector<Case> cases = {
        // The first definition of a name wins; its repeat still adds its group.
        {"fire", "Hot", false, false, false},   {"steam", "Wet", false, false, true},
        {"sea", "Wet", false, false, false},    {"ember", "Hidden", true, false, false},
        {"ash", "Hidden", true, true, false},   {"smoke", "Mixed", true, false, false},
        {"soot", "Mixed", false, false, false},
    };
    const auto& elements = episode_.elements.elements;
    for (const Case& c : cases) {
        // The assertion guards the at() below: an absent name ends the test with that name in the
        // message instead of an exception.
        ASSERT_EQ(elements.count(c.name), 1u) << c.name;
        const LogicElementInfo& info = elements.at(c.name);
        EXPECT_EQ(info.name, c.name);
        EXPECT_EQ(info.group, c.group) << c.name;
        EXPECT_EQ(info.Adult, c.adult) << c.name;
        EXPECT_EQ(info.Quest, c.quest) << c.name;
        EXPECT_EQ(info.AsLast, c.asLast) << c.name;
    }
    EXPECT_EQ(elements.at("steam").tags, "cloud,soft");
    EXPECT_EQ(elements.at("steam").jsondata, "{\"n\":1}");
    EXPECT_EQ(elements.count("nogroup"), 0u);
    EXPECT_EQ(elements.count("emptygroup"), 0u);
    // Ten is the seven names in the cases plus air, earth and water, which the start list test
    // looks up. An entry with no group or an empty one is not stored at all.
    EXPECT_EQ(elements.size(), 10u);
    EXPECT_TRUE(episode_.elements.hasQuestElements);

    // A star marks an adult-only group. Hidden gets one because ember and ash are both adult,
    // while Mixed has none: smoke is adult but soot is plain, and one plain element is enough to
    // clear the mark.
    std::vector<std::string> groups;
    for (const auto& [key, group] : episode_.elements.groups) {
        EXPECT_EQ(group.name, key);
        groups.push_back(key + (group.adultOnly ? "*" : ""));
    }
    EXPECT_EQ(groups, (std::vector<std::string>{"Ground", "Hidden*", "Hot", "Mixed", "Other", "Sky", "Wet"}));
}

TEST_F(EpisodeFileTest, XmlReactionsNeedTwoSourcesAndAResult) {
    EXPECT_EQ(reactionTexts(episode_.reactions),
              (std::vector<std::string>{"air,earth = smoke,soot", "air,earth,fire = ash",
                                        "fire,water = steam", "water,water = sea"}));
    // The search key has sources but no results, and it still finds the entry whose result is
    // "sea". Reactions are therefore told apart by their sources alone. Both "water" names count,
    // so the pair differs from a single water.
    auto self = episode_.reactions.find(LogicReactionInfo(ReactionSource("water", "water")));
    ASSERT_NE(self, episode_.reactions.end());
    EXPECT_EQ(self->results.toString(), "sea");
    EXPECT_EQ(self->getTime(), 0);
}

// An absent GameType gives "main", but an empty one is kept as an empty string. The type attribute
// is matched exactly: 'csv' switches the flag on, while 'CSV' and 'xml' leave it off. The flag is
// set even though r.csv is not among the files.
TEST(EpisodeLoad, DefaultsAndTypeAttribute) {
    struct Case {
        std::string episode;
        std::string gameType;
        bool csv;
    };
    const std::vector<Case> cases = {
        {"<Episode/>", "main", false},
        {"<Episode><GameType>puzzle</GameType><Reactions type='csv'>r.csv</Reactions></Episode>", "puzzle",
         true},
        {"<Episode><Reactions type='CSV'>r.csv</Reactions></Episode>", "main", false},
        {"<Episode><Reactions type='xml'>r.csv</Reactions></Episode>", "main", false},
        {"<Episode><GameType></GameType></Episode>", "", false},
    };
    for (const Case& c : cases) {
        gametest::MemoryFiles files;
        files.files["ep.xml"] = c.episode;
        LogicEpisode episode("e", files.reader());
        episode.load("ep.xml");
        EXPECT_EQ(episode.gameType, c.gameType) << c.episode;
        EXPECT_EQ(episode.reactionsAreCsv, c.csv) << c.episode;
        EXPECT_EQ(episode.version, 0);
        EXPECT_EQ(episode.specTotal, 0);
    }
}

// A reference is taken from the folder of the episode file: with data/eps/one.xml,
// "../shared/e.xml" climbs out of eps and becomes data/shared/e.xml. A leading slash starts at the
// reader's root instead and is dropped, so "/common/e.xml" is read as common/e.xml.
TEST(EpisodeLoad, TableFileNamesAreResolvedAgainstTheEpisodeFile) {
    struct Case {
        std::string episodePath;
        std::string reference;
        std::string tablePath;
    };
    const std::vector<Case> cases = {
        {"data/eps/one.xml", "tables/e.xml", "data/eps/tables/e.xml"},
        {"data/eps/one.xml", "../shared/e.xml", "data/shared/e.xml"},
        {"data/eps/one.xml", "/common/e.xml", "common/e.xml"},
        {"one.xml", "e.xml", "e.xml"},
    };
    for (const Case& c : cases) {
        gametest::MemoryFiles files;
        files.files[c.episodePath] = "<Episode><Elements>" + c.reference + "</Elements><Reactions>" +
                                     c.reference + "</Reactions></Episode>";
        // Apart from the episode itself this is the one file the reader holds, so finding two
        // elements proves that the path was resolved to exactly this name.
        files.files[c.tablePath] =
            "<Elements><Element group='g'>a</Element><Element group='g'>b</Element></Elements>";
        LogicEpisode episode("e", files.reader());
        episode.load(c.episodePath);
        EXPECT_EQ(episode.elements.elements.size(), 2u) << c.reference;
    }
}

// When the episode file can't be read or parsed, load() has already taken the new path and emptied
// the start, reset and parameter lists. Tables, layout and properties still come from the last
// good load, so after a failure the object is a mix of both.
TEST(EpisodeLoad, FailedReadKeepsTablesButEmptiesTheLists) {
    gametest::MemoryFiles files;
    files.files["ep.xml"] =
        "<Episode><Elements>el.xml</Elements><Reactions>re.xml</Reactions><Layout>L</Layout>"
        "<Start><Element>a</Element></Start><Reset><Element>a</Element></Reset>"
        "<Parameters><Param name='p'>1</Param></Parameters><Properties><Property "
        "key='k'>v</Property></Properties>"
        "</Episode>";
    files.files["el.xml"] =
        "<Elements><Element group='g'>a</Element><Element group='g'>b</Element></Elements>";
    files.files["re.xml"] = "<Reactions><Reaction e0='a' e1='b' r0='a'/></Reactions>";
    // The Layout element is never closed, so the text exists but does not parse. "missing.xml"
    // covers the other case, where there is no text at all.
    files.files["broken.xml"] = "<Episode><Layout>X</Episode>";
    LogicEpisode episode("e", files.reader());
    episode.load("ep.xml");
    ASSERT_EQ(episode.startNames.size(), 1u);

    // The second pass runs on the state the first one left, so the tables have to survive two
    // failures in a row.
    for (const std::string path : {"broken.xml", "missing.xml"}) {
        episode.load(path);
        EXPECT_EQ(episode.path, path);
        EXPECT_TRUE(episode.startNames.empty());
        EXPECT_TRUE(episode.resetNames.empty());
        EXPECT_TRUE(episode.parameters.empty());
        EXPECT_EQ(episode.elements.elements.size(), 2u);
        EXPECT_EQ(episode.reactions.size(), 1u);
        EXPECT_EQ(episode.layout, "L");
        EXPECT_EQ(getString(episode, "k", ""), "v");
    }
}

// A document that parses but has another root still gets its Properties read. They replace the old
// ones instead of joining them: "k" is gone and "n" is there. Fields such as layout are left as
// they were.
TEST(EpisodeLoad, DocumentWithoutEpisodeReadsOnlyTheProperties) {
    gametest::MemoryFiles files;
    files.files["ep.xml"] =
        "<Episode><Layout>L</Layout><Properties><Property key='k'>v</Property></Properties></Episode>";
    files.files["other.xml"] = "<Package><Properties><Property key='n'>w</Property></Properties></Package>";
    LogicEpisode episode("e", files.reader());
    episode.load("ep.xml");
    episode.load("other.xml");
    EXPECT_EQ(episode.layout, "L");
    EXPECT_FALSE(episode.hasProperty("k"));
    EXPECT_EQ(getString(episode, "n", ""), "w");
}

// Unlike an unreadable episode file, a readable one always starts its tables afresh. If a table
// file is absent, or its root has another name, that table ends up empty rather than keeping the
// rows of the earlier load.
TEST(EpisodeLoad, MissingTableFilesLeaveTablesEmpty) {
    gametest::MemoryFiles files;
    files.files["ep.xml"] = "<Episode><Elements>el.xml</Elements><Reactions>re.xml</Reactions></Episode>";
    files.files["el.xml"] =
        "<Elements><Element group='g'>a</Element><Element group='g'>b</Element></Elements>";
    files.files["re.xml"] = "<Reactions><Reaction e0='a' e1='b' r0='a'/></Reactions>";
    LogicEpisode episode("e", files.reader());
    episode.load("ep.xml");
    ASSERT_EQ(episode.reactions.size(), 1u);
    files.files.erase("el.xml");
    files.files["re.xml"] = "<NotReactions><Reaction e0='a' e1='b' r0='a'/></NotReactions>";
    episode.load("ep.xml");
    EXPECT_TRUE(episode.elements.elements.empty());
    EXPECT_TRUE(episode.elements.groups.empty());
    EXPECT_TRUE(episode.reactions.empty());
}

// The first case shows that both 'true' and 'yes' count as adult. The order of plain and adult
// elements makes no difference: one plain element anywhere in the group clears adultOnly.
TEST(EpisodeLoad, GroupIsAdultOnlyWhenNoPlainElementIsInIt) {
    struct Case {
        std::string elements;
        bool adultOnly;
    };
    const std::vector<Case> cases = {
        {"<Element group='g' adult='true'>a</Element><Element group='g' adult='yes'>b</Element>", true},
        {"<Element group='g' adult='true'>a</Element><Element group='g'>b</Element>", false},
        {"<Element group='g'>a</Element><Element group='g' adult='1'>b</Element>", false},
        // A repeated name is ignored, but its plainness still counts for its group.
        {"<Element group='g' adult='true'>a</Element><Element group='g'>a</Element>", false},
    };
    for (const Case& c : cases) {
        gametest::MemoryFiles files;
        files.files["el.xml"] = "<Elements>" + c.elements + "</Elements>";
        ElementTable table;
        LogicEpisode::readElements(table, "el.xml", files.reader());
        ASSERT_EQ(table.groups.count("g"), 1u);
        EXPECT_EQ(table.groups.at("g").adultOnly, c.adultOnly) << c.elements;
    }
}

TEST(EpisodeLoad, CsvReactionsTakeTwoSourcesAndTheRestAsResults) {
    LogicEpisode episode("csv", gametest::fixtureReader());
    episode.load("episodes/csv.xml");
    EXPECT_TRUE(episode.reactionsAreCsv);
    // Blanks before a field are skipped, quotes are removed, an empty field is an empty name,
    // the first of equal sources wins and rows of two fields or fewer are ignored.
    EXPECT_EQ(reactionTexts(episode.reactions),
              (std::vector<std::string>{",x = y", "air,earth  = dust", "fire,water = smoke,steam",
                                        "sea,wa\"ter = salt, fine", "water,water = sea"}));
    auto self = episode.reactions.find(LogicReactionInfo(ReactionSource("water", "water")));
    ASSERT_NE(self, episode.reactions.end());
    EXPECT_EQ(self->getTime(), 0);
}

TEST(EpisodeLoad, MissingCsvFileLeavesNoReactions) {
    gametest::MemoryFiles files;
    // The smallest row that counts: a and b are the sources and c is the result. Reading the
    // absent file afterwards must clear this entry, since the reader replaces the set's contents
    // and does not add to them.
    files.files["r.csv"] = "a,b,c\n";
    LogicReactionSet set;
    LogicEpisode::readReactionsCsv("r.csv", set, files.reader());
    ASSERT_EQ(set.size(), 1u);
    LogicEpisode::readReactionsCsv("missing.csv", set, files.reader());
    EXPECT_TRUE(set.empty());
}
