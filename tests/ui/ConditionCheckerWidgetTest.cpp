// The condition checker read from layout XML: what each record publishes, when, and which
// elements are dropped.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <map>
#include <memory>
#include <string>

#include "foundation/ObjectFactory.h"
#include "game/LogicCondition.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/ConditionCheckerWidget.h"

namespace {

// A condition kind whose answer the test sets, chosen by the element's "key".
struct Answer {
    bool met = false;
    std::string progress;
};
// The conditions are built by the object factory while the XML is loaded, so the tests steer them
// through this map instead of through pointers. A key nobody has set reads as unmet with an empty
// progress text, because operator[] adds a default entry.
std::map<std::string, Answer> answers;

class SetCondition : public LogicCondition {
  public:
    void load(const TiXmlElement* element) override {
        // The base class reads the common attributes such as id, which the last test checks on the
        // kept record.
        LogicCondition::load(element);
        // Attribute gives null when the element lacks the key, and a std::string must not be built
        // from null.
        const char* k = element->Attribute("key");
        key = k != nullptr ? k : "";
    }
    // The map is read at the call, so a changed answer shows at the next refresh without loading
    // the screen again.
    bool isMet() override { return answers[key].met; }
    std::string progressText() override { return answers[key].progress; }
    std::string key;
};

class ConditionCheckerWidgetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ObjectFactory::registerWidgets();
        ObjectFactory::instance()->registerClass<SetCondition>("test_set_condition");
        answers.clear();
    }

    // Loads a screen holding a checker with the given "Condition" elements and an optional
    // child, and gives the checker; the screen is not refreshed yet.
    ConditionCheckerWidget* load(const std::string& conditions, const std::string& children = "") {
        // Each call uses the same file name, so a cached document from an earlier call could hide
        // the new conditions.
        Widget::clearXmlCache();
        host.addFile("screens/checker.xml", "<Widget><ConditionCheckerWidget name=\"checker\">" + conditions +
                                                children + "</ConditionCheckerWidget></Widget>");
        // Destroys the screen loaded before, so a checker pointer from an earlier call is dangling
        // from here on.
        root = std::make_unique<Widget>();
        Widget::loadXmlFile(root.get(), "screens/checker.xml");
        return dynamic_cast<ConditionCheckerWidget*>(root->findChild("checker", false));
    }

    // The widget's own property, or null; its parents' bags are not asked.
    static const std::string* find(const Widget& w, const std::string& name) {
        return static_cast<const StringProperties&>(w).findProperty(name);
    }

    ScalerScope scaler{1024, 768};
    FakeUiHost host;
    // Declared last and so destroyed first, while the host and the scaler still exist.
    std::unique_ptr<Widget> root;
};

TEST_F(ConditionCheckerWidgetTest, AValueIsPresentOnlyWhileMetSoAChildCanHideOnItsAbsence) {
    ConditionCheckerWidget* checker =
        load(R"(<Condition class="test_set_condition" key="k" name="done" value="1"/>)",
             R"(<Widget name="badge" width="10" height="10" show_if="$property.done == 1"/>)");
    ASSERT_NE(checker, nullptr);
    Widget* badge = checker->findChild("badge", false);
    answers["k"] = {false, "2/5"};
    root->refresh();
    EXPECT_EQ(find(*checker, "done"), nullptr);
    EXPECT_FALSE(badge->isVisible());

    // Published before the children are refreshed, so the badge sees the new value at once.
    answers["k"] = {true, "5/5"};
    root->refresh();
    ASSERT_NE(find(*checker, "done"), nullptr);
    EXPECT_EQ(*find(*checker, "done"), "1");
    EXPECT_TRUE(badge->isVisible());

    // Only a refresh looks again.
    answers["k"] = {false, "4/5"};
    EXPECT_EQ(*find(*checker, "done_str"), "5/5");
    root->refresh();
    EXPECT_EQ(find(*checker, "done"), nullptr);
    // The progress text is published met or not; only the value itself goes away.
    EXPECT_EQ(*find(*checker, "done_str"), "4/5");
    EXPECT_FALSE(badge->isVisible());
}

TEST_F(ConditionCheckerWidgetTest, EachRecordPublishesItsValueOrTheProgress) {
    struct Case {
        const char* attributes;
        bool met;
        const char* expected;  // null: no property
    };
    // A non-empty value is published while met; unmet, value_false takes its place, and without
    // one the property is removed. With no value or an empty one the plain name carries the
    // progress text, so value_false="no" has no effect in the fourth row.
    const Case cases[] = {
        {R"(value="yes" value_false="no")", true, "yes"},
        {R"(value="yes" value_false="no")", false, "no"},
        {R"(value="yes")", false, nullptr},
        {R"(value="" value_false="no")", false, "3/7"},  // no value: the progress, met or not
        {"", true, "3/7"},
        {"", false, "3/7"},
    };
    for (const Case& c : cases) {
        ConditionCheckerWidget* checker =
            load(std::string(R"(<Condition class="test_set_condition" key="k" name="level" )") +
                 c.attributes + "/>");
        ASSERT_NE(checker, nullptr);
        // An old value is planted so that the third row proves the refresh removes the property
        // and does not merely leave it unset.
        checker->setProperty("level", "stale");
        answers["k"] = {c.met, "3/7"};
        checker->refresh();
        const std::string* value = find(*checker, "level");
        if (c.expected == nullptr) {
            EXPECT_EQ(value, nullptr) << c.attributes;
        } else {
            ASSERT_NE(value, nullptr) << c.attributes;
            EXPECT_EQ(*value, c.expected) << c.attributes;
        }
        ASSERT_NE(find(*checker, "level_str"), nullptr);
        EXPECT_EQ(*find(*checker, "level_str"), "3/7") << c.attributes;
    }
}

TEST_F(ConditionCheckerWidgetTest, TheLaterOfTwoRecordsWithOneNameWins) {
    // The records take effect in document order. The first is met and gives "first" and "1/3"; the
    // second has no value, so its progress "2/5" replaces both goal and goal_str, although it is
    // unmet.
    ConditionCheckerWidget* checker = load(R"(
      <Condition class="test_set_condition" key="a" name="goal" value="first"/>
      <Condition class="test_set_condition" key="b" name="goal"/>)");
    ASSERT_NE(checker, nullptr);
    answers["a"] = {true, "1/3"};
    answers["b"] = {false, "2/5"};
    checker->refresh();
    EXPECT_EQ(*find(*checker, "goal"), "2/5");
    EXPECT_EQ(*find(*checker, "goal_str"), "2/5");
}

TEST_F(ConditionCheckerWidgetTest, AnUnknownClassOrAMissingNameDropsTheElement) {
    // Four of the five are dropped: a class the factory does not know, a missing name, an empty
    // name, and a registered class that is no condition.
    ConditionCheckerWidget* checker = load(R"(
      <Condition class="no_such_condition" name="a" value="1"/>
      <Condition class="test_set_condition" key="k" value="1"/>
      <Condition class="test_set_condition" key="k" name="" value="1"/>
      <Condition class="Widget" name="w" value="1"/>
      <Condition class="test_set_condition" id="kept" key="k" name="ok" value="1"/>)");
    ASSERT_NE(checker, nullptr);
    // Stops the test on an empty list, since front() needs at least one element.
    ASSERT_EQ(checker->getChecks().size(), 1u);
    const ConditionCheckerWidget::Check& check = checker->getChecks().front();
    EXPECT_EQ(check.name, "ok");
    // The condition read its own attributes from the same element.
    EXPECT_EQ(check.condition->id, "kept");
    EXPECT_EQ(dynamic_cast<SetCondition&>(*check.condition).key, "k");
    answers["k"] = {true, ""};
    checker->refresh();
    EXPECT_EQ(find(*checker, "a"), nullptr);
    EXPECT_EQ(find(*checker, "w"), nullptr);
}

}  // namespace
