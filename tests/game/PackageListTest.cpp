/*
 * Loads package lists from XML text held in memory and checks what GamePackageList makes of them:
 * the episodes, their flags, the chains formed by next links and the totals counted over a chain.
 * Helpers write the episode and element files that a list refers to, and a fixed resolver supplies
 * the symbols used in conditions. Most tests replace the list file and load it into the same
 * object again, so they also depend on a load dropping what the previous one left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ExpressionContext.h"
#include "game/GamePackageList.h"
#include "game/GameTestSupport.h"

namespace {

using Chain = GamePackageList::Chain;

// An episode file of its own per package: element table "<name>_el.xml" with the given elements,
// each "element:group".
void addEpisode(gametest::MemoryFiles& files, const std::string& name,
                const std::vector<std::string>& elements) {
    // The table is named relative to the episode file's own folder. That works for plain names,
    // while a name with a folder in it needs its episode file written by hand.
    files.files["data/" + name + ".xml"] = "<Episode><Elements>" + name + "_el.xml</Elements></Episode>";
    std::string table = "<Elements>";
    for (const std::string& entry : elements) {
        const size_t colon = entry.find(':');
        // "fire:hot" becomes an element fire in the group hot. An entry without a colon would
        // serve as both name and group, because npos + 1 wraps to 0.
        table += "<Element group='" + entry.substr(colon + 1) + "'>" + entry.substr(0, colon) + "</Element>";
    }
    files.files["data/" + name + "_el.xml"] = table + "</Elements>";
}

// Answers two symbols, which arrive with their "$config." prefix, and gives an empty text for
// others, so a condition can be made true or false by choosing the symbol.
class FixedResolver : public SymbolResolver {
  public:
    std::string resolve(const std::string& symbol) override {
        if (symbol == "$config.quest_on") return "1";
        if (symbol == "$config.quest_off") return "0";
        return std::string();
    }
};

class PackageListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every package name used by the tests has a readable episode with one element, so tests
        // about links need not care about contents. Tests that count elements overwrite these
        // files.
        for (const char* name : {"a", "b", "c", "d", "e", "f"}) addEpisode(files_, name, {"x:g"});
    }

    // Wraps the entries in the root element that the loader expects. It can be called repeatedly,
    // each call replacing both the file and the loaded list.
    void load(const std::string& packages) {
        files_.files["data/list.xml"] = "<Game>" + packages + "</Game>";
        list_.load("data/list.xml");
    }

    gametest::MemoryFiles files_;
    FixedResolver resolver_;
    // Must stay below files_ and resolver_, since members are initialised in the order of
    // declaration and this one takes both.
    GamePackageList list_{files_.reader(), &resolver_};
};

}  // namespace

TEST_F(PackageListTest, NextLinksFormChainsInTheOrderOfTheirHeads) {
    addEpisode(files_, "a", {"fire:hot", "water:wet"});
    addEpisode(files_, "b", {"water:wet", "steam:wet"});
    addEpisode(files_, "c", {"mud:ground", "fire:hot"});
    addEpisode(files_, "d", {"one:g", "two:g", "three:h"});
    // The entries are deliberately out of order. Chains come out sorted by the name of their head,
    // so a's chain precedes d's, while the first package still follows the file and is d.
    load(
        "<Package name='d' file='d.xml'/>"
        "<Package name='b' file='b.xml' next='c'/>"
        "<Package name='a' file='a.xml' next='b'/>"
        "<Package name='c' file='c.xml'/>");
    EXPECT_EQ(list_.getChains(), (std::vector<Chain>{{"a", "b", "c"}, {"d"}}));
    EXPECT_EQ(list_.getFirstPackage(), "d");
    EXPECT_EQ(list_.getPackageNames(), (std::set<std::string>{"a", "b", "c", "d"}));
    for (const char* name : {"a", "b", "c"}) {
        EXPECT_EQ(list_.findEpisode(name)->chainElementCount, 4u) << name;  // fire, water, steam, mud
        // Every episode of a chain carries the totals of the whole chain, with repeats counted
        // once. The three tables list six elements, of which water and fire occur twice, leaving
        // 4, and their groups are hot, wet and ground.
        EXPECT_EQ(list_.findEpisode(name)->chainGroupCount, 3u) << name;
    }
    EXPECT_EQ(list_.findEpisode("d")->chainElementCount, 3u);
    EXPECT_EQ(list_.findEpisode("d")->chainGroupCount, 2u);
    EXPECT_EQ(list_.findEpisode("b")->name, "b");
    EXPECT_EQ(list_.findEpisode("b")->path, "data/b.xml");
    EXPECT_EQ(list_.findEpisode("z"), nullptr);
}

TEST_F(PackageListTest, NextAndPreviousLookups) {
    load(
        "<Package name='a' file='a.xml' next='b'/>"
        "<Package name='b' file='b.xml' next='nowhere'/>"
        "<Package name='c' file='c.xml'/>"
        "<Package name='d' file='d.xml' next='b'/>");
    EXPECT_EQ(list_.getNext("a"), "b");
    // The link is returned as written, even though no package has that name. The chain below
    // simply ends at b.
    EXPECT_EQ(list_.getNext("b"), "nowhere");
    EXPECT_EQ(list_.getNext("c"), "");
    // An unknown package and one without a link give the same empty answer.
    EXPECT_EQ(list_.getNext("unknown"), "");
    EXPECT_EQ(list_.getPrevious("b"), "a");  // the first one naming it
    EXPECT_EQ(list_.getPrevious("a"), "");
    EXPECT_EQ(list_.getPrevious("nowhere"), "b");
    // b follows both a and d and therefore appears in two chains, although getPrevious names just
    // one of them.
    EXPECT_EQ(list_.getChains(), (std::vector<Chain>{{"a", "b"}, {"c"}, {"d", "b"}}));
}

TEST_F(PackageListTest, ProgressGroups) {
    load(
        "<Package name='a' file='a.xml' next='b'/><Package name='b' file='b.xml' next='c'/>"
        "<Package name='c' file='c.xml'/><Package name='d' file='d.xml'/>");
    struct Case {
        std::string name;
        bool whole;
        Chain group;
    };
    // With whole set, the group is the full chain. Otherwise it runs from the head up to and
    // including the name, so b gives a and b but not c.
    const std::vector<Case> cases = {
        {"a", false, {"a"}},
        {"a", true, {"a", "b", "c"}},
        {"b", false, {"a", "b"}},
        {"c", false, {"a", "b", "c"}},
        {"d", true, {"d"}},
        // A name that no chain holds gets no chain, not the last one.
        {"unknown", true, {}},
        {"unknown", false, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(list_.getProgressGroup(c.name, c.whole), c.group) << c.name;
}

TEST_F(PackageListTest, PackageFlags) {
    struct Case {
        std::string attributes;
        bool unlocked, canOpen, resetToNext;
        std::string inherit;
    };
    // Numbers are read from the leading digits, so "1abc" counts as 1. unlocked needs exactly 1.
    // canopened is true when absent or not numeric, and any number here other than 1 turns it off.
    // reset must be "next" to the letter, so a capital or a trailing space does not count.
    // unlocked_if can add an unlock but cannot take away the one given by unlocked='1'.
    const std::vector<Case> cases = {
        {"", false, true, false, ""},
        {"unlocked='1' canopened='0' reset='next' inherit_progress='main_1'", true, false, true, "main_1"},
        {"unlocked='2' canopened='2' reset='Next'", false, false, false, ""},
        {"unlocked='1abc' canopened='abc' reset='next '", true, true, false, ""},
        {"unlocked='yes' canopened='1'", false, true, false, ""},
        {"unlocked_if='$config.quest_on == 1'", true, true, false, ""},
        {"unlocked_if='$config.quest_off == 1'", false, true, false, ""},
        {"unlocked='1' unlocked_if='$config.quest_off == 1'", true, true, false, ""},
        {"unlocked_if='($config.quest_on == 1'", false, true, false, ""},  // malformed: false
        {"create_if='$config.quest_on == 1' unlocked='1'", true, true, false, ""},
    };
    for (const Case& c : cases) {
        load("<Package name='a' file='a.xml' " + c.attributes + "/>");
        const LogicEpisode* episode = list_.findEpisode("a");
        // Ends the test before the null pointer would be used, should an entry have been skipped.
        ASSERT_NE(episode, nullptr) << c.attributes;
        EXPECT_EQ(episode->unlockedAtStart, c.unlocked) << c.attributes;
        EXPECT_EQ(episode->canOpen, c.canOpen) << c.attributes;
        EXPECT_EQ(episode->resetToNext, c.resetToNext) << c.attributes;
        EXPECT_EQ(episode->inheritProgress, c.inherit) << c.attributes;
    }
}

TEST_F(PackageListTest, SkippedAndIncompleteEntries) {
    struct Case {
        std::string packages;
        std::set<std::string> names;
        std::string first;
    };
    // The first package is settled by the first Package entry alone. It is named even if it has no
    // file and so yields no episode, as in the second case. If its condition fails or its name is
    // missing, the answer stays empty instead of moving on to b. Other tags do not count as
    // entries.
    const std::vector<Case> cases = {
        {"<Package name='a' file='a.xml' create_if='$config.quest_off == 1'/><Package name='b' "
         "file='b.xml'/>",
         {"b"},
         ""},
        {"<Package name='a' create_if='$config.quest_on == 1'/><Package name='b' file='b.xml'/>", {"b"}, "a"},
        {"<Package file='a.xml'/><Package name='b' file='b.xml'/>", {"b"}, ""},
        {"<Package name='a' file='a.xml' create_if='(('/>", {}, ""},
        {"<Other name='x' file='a.xml'/><Package name='b' file='b.xml'/>", {"b"}, "b"},
    };
    for (const Case& c : cases) {
        load(c.packages);
        EXPECT_EQ(list_.getPackageNames(), c.names) << c.packages;
        EXPECT_EQ(list_.getFirstPackage(), c.first) << c.packages;
    }
}

TEST_F(PackageListTest, RepeatedNameKeepsTheFirstEntry) {
    load(
        "<Package name='a' file='a.xml' next='b'/><Package name='b' file='b.xml'/>"
        "<Package name='a' file='c.xml' next='c' unlocked='1'/><Package name='c' file='c.xml'/>");
    // The second entry for a is dropped as a whole: its file, its next link and its unlock have no
    // effect.
    EXPECT_EQ(list_.findEpisode("a")->path, "data/a.xml");
    EXPECT_FALSE(list_.findEpisode("a")->unlockedAtStart);
    EXPECT_EQ(list_.getNext("a"), "b");
    // c heads its own chain because the link pointing at it belonged to the dropped entry.
    EXPECT_EQ(list_.getChains(), (std::vector<Chain>{{"a", "b"}, {"c"}}));
}

TEST_F(PackageListTest, LoopingNextLinksEndAtTheFirstRepeatedName) {
    load(
        "<Package name='a' file='a.xml' next='b'/><Package name='b' file='b.xml' next='c'/>"
        "<Package name='c' file='c.xml' next='b'/>"
        "<Package name='d' file='d.xml' next='e'/><Package name='e' file='e.xml' next='d'/>"
        "<Package name='f' file='f.xml' next='f'/>");
    // Following a, b, c leads back to b, which is already in the chain, so the walk stops there. d
    // and e name each other and f names itself, so none of them is free of a predecessor and able
    // to be a head.
    EXPECT_EQ(list_.getChains(), (std::vector<Chain>{{"a", "b", "c"}}));
    EXPECT_EQ(list_.getProgressGroup("c", false), (Chain{"a", "b", "c"}));
    // A loop without a head forms no chain; its episodes keep zero counts.
    for (const char* name : {"d", "e", "f"}) {
        EXPECT_EQ(list_.findEpisode(name)->chainElementCount, 0u) << name;
        EXPECT_TRUE(list_.getProgressGroup(name, true).empty()) << name;
    }
}

TEST_F(PackageListTest, UnreadableListsAreEmpty) {
    // A good list comes first, so the empty results below prove that a failed load clears the old
    // entries.
    load("<Package name='a' file='a.xml'/>");
    ASSERT_EQ(list_.getPackageNames().size(), 1u);
    // In turn an empty file, an element that is never closed, and a well-formed document with the
    // wrong root.
    for (const std::string text : {"", "<Game><Package name='a' file='a.xml'>",
                                   "<Packages><Package name='a' "
                                   "file='a.xml'/></Packages>"}) {
        files_.files["data/list.xml"] = text;
        list_.load("data/list.xml");
        EXPECT_TRUE(list_.getPackageNames().empty()) << text;
        EXPECT_TRUE(list_.getChains().empty());
        EXPECT_EQ(list_.getFirstPackage(), "");
        // The path is kept even when nothing could be read from it.
        EXPECT_EQ(list_.getPath(), "data/list.xml");
    }
    list_.load("data/missing.xml");
    EXPECT_TRUE(list_.getPackageNames().empty());
}

TEST_F(PackageListTest, EpisodeFilesAreResolvedAgainstTheList) {
    addEpisode(files_, "sub/q", {"a:g", "b:g"});
    // Replaces the text from addEpisode, which would look for sub/sub/q_el.xml, because the table
    // name is resolved against the episode's folder and not the list's.
    files_.files["data/sub/q.xml"] = "<Episode><Elements>q_el.xml</Elements></Episode>";
    // A leading slash means the root of the file tree, so this names data/a_el.xml and not a path
    // below the episode's folder.
    files_.files["root.xml"] = "<Episode><Elements>/data/a_el.xml</Elements></Episode>";
    load(
        "<Package name='q' file='sub/q.xml'/><Package name='up' file='sub/../a.xml'/>"
        "<Package name='r' file='/root.xml'/>");
    EXPECT_EQ(list_.findEpisode("q")->path, "data/sub/q.xml");
    EXPECT_EQ(list_.findEpisode("q")->elements.elements.size(), 2u);
    // The ".." is folded away, so a file has one path however the list spells it.
    EXPECT_EQ(list_.findEpisode("up")->path, "data/a.xml");
    EXPECT_EQ(list_.findEpisode("r")->path, "root.xml");
    EXPECT_EQ(list_.findEpisode("r")->elements.elements.size(), 1u);
}

TEST_F(PackageListTest, WithoutAResolverSymbolsAreEmpty) {
    GamePackageList plain(files_.reader());
    // With the symbol empty, a compares nothing with 1 and is left out. b compares nothing with
    // nothing and is created. c has no symbol at all, and its equal words make the condition true.
    files_.files["data/list.xml"] =
        "<Game><Package name='a' file='a.xml' create_if='$config.quest_on == 1'/>"
        "<Package name='b' file='b.xml' create_if='$config.quest_on == '/>"
        "<Package name='c' file='c.xml' create_if='word == word'/></Game>";
    plain.load("data/list.xml");
    EXPECT_EQ(plain.getPackageNames(), (std::set<std::string>{"b", "c"}));
    plain.clear();
    EXPECT_TRUE(plain.getPackageNames().empty());
    EXPECT_EQ(plain.findEpisode("b"), nullptr);
}
