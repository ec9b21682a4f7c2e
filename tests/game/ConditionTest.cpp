/*
 * Builds conditions from small XML texts and checks how they are named, ordered, found ready,
 * reset, saved and restored. SetUp registers the kinds first, because the class attribute is
 * looked up among registered names when loadActions runs. The tests then change completed flags by
 * hand and compare the map as strings through ids and flags. Each test has its own fixture object
 * and so starts with an empty map_. The map is sorted by id as text, so expected lists follow that
 * order and not the document's.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "game/LogicCondition.h"

namespace {

// Met at any time, so whether such a condition is ready depends on its actions alone. The plain
// LogicCondition, registered as test_plain, is the opposite: its isMet gives false.
class MetCondition : public LogicCondition {
  public:
    bool isMet() override { return true; }
};

// The factory knows this class, but it is no LogicCondition, so loading and createCondition have a
// registered name they must turn down.
class NotAConditionObject : public im::FactoryObject {};

void registerKinds() {
    IM_REGISTER_CLASS("test_met", MetCondition);
    IM_REGISTER_CLASS("test_plain", LogicCondition);
    IM_REGISTER_CLASS("test_initial", Conditions::Initial);
    IM_REGISTER_CLASS("test_not_a_condition", NotAConditionObject);
}

class ConditionMapTest : public ::testing::Test {
  protected:
    void SetUp() override { registerKinds(); }

    // Loads the "Actions" element of text into map_.
    void loadActions(const char* text) {
        // document_ stays filled after the load, which lets a test read the same definitions into
        // a second map.
        document_.Parse(text);
        ASSERT_FALSE(document_.Error()) << document_.ErrorDesc();
        loadConditions(document_.RootElement(), map_);
    }

    std::vector<std::string> ids() const {
        std::vector<std::string> out;
        // Puts the map key next to the condition's own id, so a comparison also fails when the two
        // differ.
        for (const auto& [key, condition] : map_) out.push_back(key + "=" + condition->id);
        return out;
    }

    // One entry per action in list order: the command, then + if completed or - if not. An id that
    // is not in the map makes at throw, which fails the test.
    std::vector<std::string> flags(const std::string& id) const {
        std::vector<std::string> out;
        for (const ConditionAction& action : map_.at(id)->actions) {
            out.push_back(action.cmd + (action.completed ? "+" : "-"));
        }
        return out;
    }

    TiXmlDocument document_;
    ConditionMap map_;
};

}  // namespace

TEST_F(ConditionMapTest, MissingIdsAreNamedByPositionCountingSkippedConditions) {
    loadActions(
        "<Actions>"
        "<Condition class='test_met'/>"              // 0
        "<Condition class='unregistered_kind'/>"     // 1: skipped
        "<Condition class='test_met'/>"              // 2
        "<Condition id='x'/>"                        // 3: no class
        "<Condition class='test_not_a_condition'/>"  // 4: not a condition
        "<Condition class='test_met' id='named'/>"   // 5
        "<Condition class='test_met'/><Condition class='test_met'/><Condition class='test_met'/>"
        "<Condition class='test_met'/><Condition class='test_met'/>"  // 6 to 10
        "</Actions>");
    // The number in a name is the position among all Condition elements, including the three that
    // give no condition, so _1, _3 and _4 are absent and the name after position 5 is _6. As text,
    // _10 sorts before _2.
    EXPECT_EQ(ids(), (std::vector<std::string>{"_0=_0", "_10=_10", "_2=_2", "_6=_6", "_7=_7", "_8=_8",
                                               "_9=_9", "named=named"}));
}

TEST_F(ConditionMapTest, RepeatedIdKeepsTheFirstCondition) {
    loadActions(
        "<Actions>"
        "<Condition class='test_met' id='a'><Action cmd='first'/></Condition>"
        "<Condition class='test_plain' id='a'><Action cmd='second'/></Condition>"
        "</Actions>");
    ASSERT_EQ(map_.size(), 1u);
    EXPECT_EQ(flags("a"), (std::vector<std::string>{"first-"}));
}

TEST_F(ConditionMapTest, OwnCommandComesFirstAndSharesTheConditionId) {
    loadActions(
        "<Actions>"
        "<Condition class='test_met' id='go' cmd='unlock' param='quest_1' handler='h' tag='t'>"
        "<Param value='p2'/>"
        "<Action cmd='open_element' id='a1' param='Steam'/>"
        "<Action id='no_cmd'/>"
        "<Action cmd='finish'/>"
        "</Condition>"
        "</Actions>");
    const LogicCondition& condition = *map_.at("go");
    // Three and not four: the condition's own cmd makes the first action, and the Action without a
    // cmd is dropped.
    ASSERT_EQ(condition.actions.size(), 3u);
    EXPECT_EQ(condition.actions[0].cmd, "unlock");
    EXPECT_EQ(condition.actions[0].id, "go");
    // The param attribute comes first, then the Param children.
    EXPECT_EQ(condition.actions[0].params, (std::vector<std::string>{"quest_1", "p2"}));
    EXPECT_EQ(condition.actions[0].handler, "h");
    EXPECT_EQ(condition.actions[1].cmd, "open_element");
    EXPECT_EQ(condition.actions[1].id, "a1");
    EXPECT_EQ(condition.actions[2].cmd, "finish");
    for (const ConditionAction& action : condition.actions) EXPECT_FALSE(action.completed);
    EXPECT_EQ(map_.at("go")->findAction("a1"), &map_.at("go")->actions[1]);
    EXPECT_EQ(map_.at("go")->findAction("missing"), nullptr);
}

TEST_F(ConditionMapTest, ReadyConditionIsTheFirstMetOneWithActionsLeft) {
    loadActions(
        "<Actions>"
        "<Condition class='test_met' id='a'/>"                                // no actions: done
        "<Condition class='test_plain' id='b'><Action cmd='x'/></Condition>"  // never met
        "<Condition class='test_met' id='c'><Action cmd='y'/><Action cmd='z'/></Condition>"
        "<Condition class='test_met' id='d'><Action cmd='w'/></Condition>"
        "</Actions>");
    // An empty action list counts as done, which is why a is passed over although it is met.
    EXPECT_TRUE(map_.at("a")->areActionsDone());
    EXPECT_EQ(findReadyCondition(map_), map_.at("c").get());
    // One finished action of two is not enough to move on: c stays ready until z is completed too.
    map_.at("c")->actions[0].completed = true;
    EXPECT_EQ(findReadyCondition(map_), map_.at("c").get());
    map_.at("c")->markActionsDone();
    EXPECT_EQ(findReadyCondition(map_), map_.at("d").get());
    map_.at("d")->markActionsDone();
    EXPECT_EQ(findReadyCondition(map_), nullptr);
    EXPECT_EQ(findReadyCondition(ConditionMap()), nullptr);
}

TEST_F(ConditionMapTest, ResetTouchesInitialConditionsOnlyWhenAsked) {
    loadActions(
        "<Actions>"
        "<Condition class='test_initial' id='start'><Action cmd='a'/></Condition>"
        "<Condition class='test_met' id='later'><Action cmd='b'/></Condition>"
        "</Actions>");
    // Everything is completed first, so that a reset shows as a change from + to -.
    for (auto& [key, condition] : map_) condition->markActionsDone();
    resetConditions(map_, true);
    EXPECT_EQ(flags("start"), (std::vector<std::string>{"a-"}));
    EXPECT_EQ(flags("later"), (std::vector<std::string>{"b+"}));
    resetConditions(map_, false);
    EXPECT_EQ(flags("later"), (std::vector<std::string>{"b-"}));
    deleteConditions(map_);
    EXPECT_TRUE(map_.empty());
}

TEST_F(ConditionMapTest, CreateConditionGivesOnlyConditions) {
    // The kind was registered in lower case, so the lookup ignores case. The caller owns the new
    // object.
    std::unique_ptr<LogicCondition> made(createCondition("TEST_MET"));
    EXPECT_NE(dynamic_cast<MetCondition*>(made.get()), nullptr);
    EXPECT_EQ(createCondition("test_not_a_condition"), nullptr);
    EXPECT_EQ(createCondition("never_registered"), nullptr);
}

namespace {

// Writes an attribute of its own into the saved state and reads it back.
class StatefulCondition : public LogicCondition {
  public:
    void saveState(TiXmlElement* element) override { element->SetAttribute("state", state); }
    void loadState(const TiXmlElement* element) override {
        // Attribute returns null when the attribute is absent, and state then keeps its value.
        if (const char* value = element->Attribute("state")) state = value;
    }
    std::string state;
};

std::string printed(const TiXmlElement& element) {
    TiXmlPrinter printer;
    // Stream printing drops line breaks and indentation, so the expected text is one unbroken
    // string.
    printer.SetStreamPrinting();
    element.Accept(&printer);
    return printer.CStr();
}

}  // namespace

TEST_F(ConditionMapTest, StatesAreSavedInIdOrderWithTheKindsOwnState) {
    IM_REGISTER_CLASS("test_stateful", StatefulCondition);
    loadActions(
        "<Actions>"
        "<Condition class='test_stateful' id='s'><Action cmd='a' id='one'/><Action cmd='b'/></Condition>"
        "<Condition class='test_met' id='m'/>"
        "</Actions>");
    static_cast<StatefulCondition&>(*map_.at("s")).state = "7";
    map_.at("s")->actions[0].completed = true;
    TiXmlElement parent("Actions");
    saveConditionStates(map_, &parent);
    // m precedes s although the document has them the other way round. An action without an id is
    // saved without that attribute, so only its place among the commands identifies it.
    EXPECT_EQ(printed(parent),
              "<Actions><Condition id=\"m\" /><Condition id=\"s\" state=\"7\"><Command id=\"one\" "
              "completed=\"1\" />"
              "<Command completed=\"0\" /></Condition></Actions>");

    ConditionMap fresh;
    loadConditions(document_.RootElement(), fresh);
    loadConditionStates(fresh, &parent);
    EXPECT_EQ(static_cast<StatefulCondition&>(*fresh.at("s")).state, "7");
    EXPECT_TRUE(fresh.at("s")->actions[0].completed);
    EXPECT_FALSE(fresh.at("s")->actions[1].completed);
}

TEST_F(ConditionMapTest, LoadedStatesMatchActionsByIdOrByPosition) {
    loadActions(
        "<Actions>"
        "<Condition class='test_met' id='byid'><Action cmd='a' id='x'/><Action cmd='b' id='y'/></Condition>"
        "<Condition class='test_met' id='bypos'><Action cmd='a'/><Action cmd='b'/><Action "
        "cmd='c'/></Condition>"
        "<Condition class='test_met'><Action cmd='a'/></Condition>"  // _2
        "</Actions>");
    // Set before loading to show that a saved Command without a completed attribute leaves the
    // flag alone.
    map_.at("bypos")->actions[1].completed = true;

    TiXmlDocument saved;
    saved.Parse(
        "<Actions>"
        "<Condition id='byid'><Command id='y' completed='1'/><Command id='z' completed='1'/>"
        "<Command completed='1'/><Command id='x'/></Condition>"
        "<Condition id='bypos'><Command completed='7'/><Command/><Command completed='yes'/><Command "
        "completed='1'/></Condition>"
        "<Condition/>"                                           // 2: no id, skipped
        "<Condition id='unknown'/>"                              // 3
        "<Condition id=''><Command completed='1'/></Condition>"  // 4: "_4", not present
        "</Actions>");
    loadConditionStates(map_, saved.RootElement());
    // y finds b by id although it stands first, z matches nothing, the Command without an id is at
    // position 2, past both actions, and x carries no completed value.
    EXPECT_EQ(flags("byid"), (std::vector<std::string>{"a-", "b+"}));
    // 7 counts as completed, the text yes does not, and the fourth Command has no action to go to.
    EXPECT_EQ(flags("bypos"), (std::vector<std::string>{"a+", "b+", "c-"}));
    EXPECT_EQ(flags("_2"), (std::vector<std::string>{"a-"}));
}

TEST_F(ConditionMapTest, EmptySavedIdStandsForThePosition) {
    loadActions(
        "<Actions>"
        "<Condition class='test_met'><Action cmd='a'/></Condition>"
        "<Condition class='test_met'><Action cmd='b'/></Condition>"
        "</Actions>");
    TiXmlDocument saved;
    saved.Parse(
        "<Actions><Condition id='z'/><Condition id=''><Command completed='1'/></Condition></Actions>");
    // z matches no condition but still takes up position 0, so the empty id after it stands for
    // _1.
    loadConditionStates(map_, saved.RootElement());
    EXPECT_EQ(flags("_0"), (std::vector<std::string>{"a-"}));
    EXPECT_EQ(flags("_1"), (std::vector<std::string>{"b+"}));
}

TEST(ConditionBase, DefaultsOfTheBaseKind) {
    LogicCondition condition;
    EXPECT_FALSE(condition.isMet());
    EXPECT_EQ(condition.progressText(), "");
    EXPECT_TRUE(condition.areActionsDone());
    Conditions::Initial initial;
    EXPECT_TRUE(initial.isMet());
}
