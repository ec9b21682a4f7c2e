/*
 * Checks each kind of LogicCondition from its XML text to its answers. loadOne parses a single
 * Condition element through loadConditions, which picks the class by its key and lets it read its
 * attributes. startGame then sets up a game and makes it current in the fake flow, and isMet and
 * progressText judge that game at the moment they are called. Progress by percents is the
 * exception, as it looks at a named game or at the totals of the whole storyline.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "GameFixtures.h"
#include "ProgressFixtures.h"
#include "game/Conditions.h"
#include "game/GameServices.h"

using namespace gametest;

namespace {

// The one condition of an "Actions" element holding text.
std::unique_ptr<LogicCondition> loadOne(const std::string& text) {
    TiXmlDocument document;
    document.Parse(("<Actions>" + text + "</Actions>").c_str());
    ConditionMap map;
    loadConditions(document.RootElement(), map);
    // Anything but exactly one condition gives null, which callers catch with ASSERT_NE before
    // using the result.
    if (map.size() != 1) return nullptr;
    // The condition is moved out because the map and the parsed document end with this function;
    // it is used later without either.
    return std::move(map.begin()->second);
}

class ConditionKindsTest : public GameTest {
  protected:
    // A game of the nature episode (start: air, earth, fire, water) with quest marks on quests,
    // current in the game flow.
    Game& startGame(const std::vector<std::string>& quests = {}, bool hideAdult = false) {
        // The episode is shared by all cases of a test, so quest marks left by the previous one
        // are cleared first.
        for (auto& [name, info] : episode.elements.elements) info.Quest = false;
        for (const std::string& name : quests) episode.elements.elements[name].Quest = true;
        // Removes what an earlier game stored, so each case begins with just the four start
        // elements opened.
        files.files.clear();
        game = makeGame();
        game->saveVersion = 2;
        game->setHideAdult(hideAdult);
        // The flow holds a plain pointer, and the assignment to game above has just destroyed the
        // previous game, so the entry must be renewed before anything asks the flow.
        flow.games["nature"] = game.get();
        flow.current = "nature";
        return *game;
    }

    FakeGameFlow flow;
    ScopedGameFlow scoped{&flow};
    std::unique_ptr<Game> game;
};

}  // namespace

TEST_F(ConditionKindsTest, EachKeyMakesItsKind) {
    // Needed before createCondition, which finds the kinds by their registered keys.
    Conditions::registerFactories();
    const std::vector<std::pair<const char*, const std::type_info*>> kinds = {
        {"initial", &typeid(Conditions::Initial)},
        {"check_elements", &typeid(Conditions::CheckElements)},
        {"count_elements", &typeid(Conditions::CountElements)},
        {"all_elements", &typeid(Conditions::AllElements)},
        {"quest_elements", &typeid(Conditions::QuestElements)},
        {"any_element", &typeid(Conditions::AnyElement)},
        {"any_element_reaction", &typeid(Conditions::AnyElementReaction)},
        {"progress_percents", &typeid(Conditions::ProgressPercents)},
    };
    for (const auto& [key, type] : kinds) {
        std::unique_ptr<LogicCondition> made(createCondition(key));
        ASSERT_NE(made, nullptr) << key;
        // Applied to the object and not the pointer, typeid gives the class actually made.
        EXPECT_EQ(typeid(*made), *type) << key;
    }
}

TEST_F(ConditionKindsTest, KindsReadTheirAttributesThenIdAndActions) {
    auto check = loadOne(
        "<Condition class='check_elements' id='c' elements='fire, water,\"a,b\"'>"
        "<Action cmd='x'/></Condition>");
    ASSERT_NE(check, nullptr);
    // The blank after a comma is dropped, and quotes keep "a,b" together as one name. A condition
    // of another kind would make the reference cast throw and fail the test.
    EXPECT_EQ(dynamic_cast<Conditions::CheckElements&>(*check).elements,
              (std::vector<std::string>{"fire", "water", "a,b"}));
    EXPECT_EQ(check->id, "c");
    ASSERT_EQ(check->actions.size(), 1u);

    auto percents = loadOne("<Condition class='progress_percents' id='p' percents='40' game='nature'/>");
    ASSERT_NE(percents, nullptr);
    auto& progress = dynamic_cast<Conditions::ProgressPercents&>(*percents);
    EXPECT_EQ(progress.percents, 40);
    EXPECT_EQ(progress.game, "nature");

    auto count = loadOne("<Condition class='count_elements' count='7'/>");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(dynamic_cast<Conditions::CountElements&>(*count).count, 7);
    // An element without an id gets a generated one, here "_0".
    EXPECT_EQ(count->id, "_0");
}

// Opens names in the current game; "~name" opens it as a ghost.
struct KindCase {
    const char* label;
    const char* xml;
    // Opened on top of the start elements air, earth, fire and water.
    std::vector<std::string> open;
    bool met;
    // The expected progressText, empty for kinds that show no progress.
    const char* text;
    // This and the next field have defaults, so most rows can stop after the text.
    std::vector<std::string> quests = {};
    bool hideAdult = false;
};

TEST_F(ConditionKindsTest, KindsTestTheCurrentGame) {
    // The four start elements count as opened for count_elements: steam, mud and sea bring 4 up to
    // 7. Percents leave them out and use the other eight, so three opened give 3 * 100 / 8 = 37
    // and one gives 12. Unknown names and hidden adult elements drop out of both sides of a
    // fraction, which is why wine alone becomes "0/0" and counts as met. A ghost does not count as
    // opened, except for any_element_reaction. A missing count or percents attribute leaves the
    // condition unmet.
    const std::vector<KindCase> cases = {
        {"initial", "<Condition class='initial'/>", {}, true, ""},
        {"check blank after comma",
         "<Condition class='check_elements' elements='fire, water'/>",
         {},
         true,
         "2/2"},
        {"check one missing", "<Condition class='check_elements' elements='fire,steam'/>", {}, false, "1/2"},
        {"check all made",
         "<Condition class='check_elements' elements='fire,steam'/>",
         {"steam"},
         true,
         "2/2"},
        {"check ghost", "<Condition class='check_elements' elements='steam'/>", {"~steam"}, false, "0/1"},
        {"check unknown ignored",
         "<Condition class='check_elements' elements='nothing,fire'/>",
         {},
         true,
         "1/1"},
        {"check only adult, hidden",
         "<Condition class='check_elements' elements='wine'/>",
         {},
         true,
         "0/0",
         {},
         true},
        {"check adult shown", "<Condition class='check_elements' elements='wine'/>", {}, false, "0/1"},
        {"count missing", "<Condition class='count_elements'/>", {"steam", "mud", "sea"}, false, "7"},
        {"count below", "<Condition class='count_elements' count='5'/>", {}, false, "4"},
        {"count reached", "<Condition class='count_elements' count='5'/>", {"steam"}, true, "5"},
        {"count hidden adult",
         "<Condition class='count_elements' count='5'/>",
         {"wine"},
         false,
         "4",
         {},
         true},
        {"all: not yet", "<Condition class='all_elements'/>", {"steam"}, false, ""},
        {"all: every one",
         "<Condition class='all_elements'/>",
         {"steam", "mud", "lava", "sea", "life", "fish", "wine", "stone"},
         true,
         ""},
        {"all: adult hidden",
         "<Condition class='all_elements'/>",
         {"steam", "mud", "lava", "sea", "life", "fish", "stone"},
         true,
         "",
         {},
         true},
        {"quest none", "<Condition class='quest_elements'/>", {}, true, "0/0"},
        {"quest half", "<Condition class='quest_elements'/>", {"steam"}, false, "1/2", {"steam", "lava"}},
        {"quest ghost",
         "<Condition class='quest_elements'/>",
         {"steam", "~lava"},
         false,
         "1/2",
         {"steam", "lava"}},
        {"quest all",
         "<Condition class='quest_elements'/>",
         {"steam", "lava"},
         true,
         "2/2",
         {"steam", "lava"}},
        {"quest adult hidden",
         "<Condition class='quest_elements'/>",
         {"steam"},
         true,
         "1/1",
         {"steam", "wine"},
         true},
        {"any none", "<Condition class='any_element' elements='steam,mud'/>", {}, false, ""},
        {"any one", "<Condition class='any_element' elements='steam,mud'/>", {"mud"}, true, ""},
        {"any ghost", "<Condition class='any_element' elements='steam,mud'/>", {"~mud"}, false, ""},
        {"reaction none",
         "<Condition class='any_element_reaction' elements='steam,nothing'/>",
         {},
         false,
         ""},
        {"reaction ghost counts",
         "<Condition class='any_element_reaction' elements='steam'/>",
         {"~steam"},
         true,
         ""},
        {"percents of the game",
         "<Condition class='progress_percents' percents='50' game='nature'/>",
         {"steam", "mud", "sea", "lava"},
         true,
         "50"},
        {"percents rounded down",
         "<Condition class='progress_percents' percents='50' game='nature'/>",
         {"steam", "mud", "sea"},
         false,
         "37"},
        {"percents missing", "<Condition class='progress_percents' game='nature'/>", {"steam"}, false, "12"},
        {"percents unknown game",
         "<Condition class='progress_percents' percents='1' game='other'/>",
         {},
         false,
         "00"},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new game for each row, so elements opened by one case cannot help the next.
        Game& current = startGame(c.quests, c.hideAdult);
        for (const std::string& name : c.open) {
            // The mark is cut off the name, and the time passed lies 100 ahead of the host's
            // clock, which makes the element a ghost; a plain opening passes 0.
            if (name[0] == '~')
                current.openElement(name.substr(1), host.clock + 100, true);
            else
                current.openElement(name, 0, true);
        }
        auto condition = loadOne(c.xml);
        ASSERT_NE(condition, nullptr);
        EXPECT_EQ(condition->isMet(), c.met);
        EXPECT_EQ(condition->progressText(), c.text);
    }
}

TEST_F(ConditionKindsTest, AnyElementReactionNeedsACount) {
    Game& current = startGame();
    auto condition = loadOne("<Condition class='any_element_reaction' elements='fire'/>");
    ASSERT_NE(condition, nullptr);
    EXPECT_TRUE(condition->isMet());
    // The element stays opened and only its count goes to zero, so this kind looks at the count
    // and not at the opened state.
    current.findElement("fire")->count = 0;
    EXPECT_FALSE(condition->isMet());
}

TEST_F(ConditionKindsTest, WithoutACurrentGameNothingThatNeedsOneIsMet) {
    startGame();
    // Only the current name is cleared; the game stays registered, which the named condition at
    // the end depends on.
    flow.current.clear();
    for (const char* xml :
         {"<Condition class='check_elements' elements='fire'/>",
          "<Condition class='count_elements' count='1'/>", "<Condition class='all_elements'/>",
          "<Condition class='quest_elements'/>", "<Condition class='any_element' elements='fire'/>",
          "<Condition class='any_element_reaction' elements='fire'/>"}) {
        SCOPED_TRACE(xml);
        auto condition = loadOne(xml);
        ASSERT_NE(condition, nullptr);
        EXPECT_FALSE(condition->isMet());
        // Without a game the text is empty, not "0/0", which would mean a game with nothing to
        // collect.
        EXPECT_EQ(condition->progressText(), "");
    }
    // The named game needs no current game.
    auto named = loadOne("<Condition class='progress_percents' percents='1' game='nature'/>");
    // One of eight elements gives 12 percent, above the 1 required. The condition was loaded
    // before this opening and still sees it.
    flow.games["nature"]->openElement("steam", 0, true);
    EXPECT_TRUE(named->isMet());
}

TEST_F(ConditionKindsTest, PercentsWithoutAGameCountTheWholeMainStoryline) {
    auto condition = loadOne("<Condition class='progress_percents' percents='50'/>");
    ASSERT_NE(condition, nullptr);
    const struct {
        uint32_t opened, total;
        bool met;
        // Percents are rounded down, so 3 of 7 shows 42. A total of 0 is not met and shows "00"
        // instead of dividing by zero.
        const char* text;
    } cases[] = {{7, 14, true, "50"}, {3, 7, false, "42"}, {0, 0, false, "00"}, {14, 14, true, "100"}};
    for (const auto& c : cases) {
        // The same condition is asked again after each change, so it must not keep an earlier
        // result.
        flow.counted = {c.opened, c.total};
        EXPECT_EQ(condition->isMet(), c.met) << c.opened << "/" << c.total;
        EXPECT_EQ(condition->progressText(), c.text);
    }
    EXPECT_EQ(flow.countedWith, ":start");

    // With no flow at all the answers are the same as for an empty storyline: not met and "00".
    setGameFlowView(nullptr);
    EXPECT_FALSE(condition->isMet());
    EXPECT_EQ(condition->progressText(), "00");
}
