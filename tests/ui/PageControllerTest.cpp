// Pages read from layout XML: the start page, the reset flag, the page event with its list of
// texts, and the end of listening on deactivation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/JEvent.h"
#include "foundation/ObjectFactory.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/PageController.h"

namespace {

// Counts the page events that reach it after the controller.
class LaterListener : public EventListener {
  public:
    bool onEvent(Event*) override {
        ++seen;
        return false;
    }
    int seen = 0;
};

// An unnamed child first, then pages "a", "b" and "c"; "deep" is a grandchild.
const char kPages[] = R"(
    <Widget x="0" y="0" width="10" height="10"/>
    <Widget name="a" x="0" y="0" width="10" height="10"/>
    <Widget name="b" x="0" y="0" width="10" height="10">
      <Widget name="deep" x="0" y="0" width="10" height="10"/>
    </Widget>
    <Widget name="c" x="0" y="0" width="10" height="10"/>)";

class PageControllerTest : public ::testing::Test {
  protected:
    void SetUp() override { ObjectFactory::registerWidgets(); }

    // Loads a screen holding the controller with those attributes and refreshes it.
    PageController* load(const std::string& attributes) {
        host.addFile("screens/pages.xml", "<Widget><PageController name=\"pages\" " + attributes + ">" +
                                              kPages + "</PageController></Widget>");
        Widget::clearXmlCache();
        root = std::make_unique<Widget>();
        Widget::loadXmlFile(root.get(), "screens/pages.xml");
        auto* pages = dynamic_cast<PageController*>(root->findChild("pages", false));
        if (pages != nullptr) pages->refresh();
        return pages;
    }

    // Posts the page event with a list of texts, as a send-event action does.
    static bool post(const std::string& name, std::vector<std::string> params) {
        return EventDispatcher::instance()->post(name, nullptr, &params);
    }

    // The names of the visible children, "-" for an unnamed one.
    static std::vector<std::string> shown(const PageController* pages) {
        std::vector<std::string> names;
        for (const Widget* child : pages->getChildren())
            if (child->isVisible()) names.push_back(child->getName().empty() ? "-" : child->getName());
        return names;
    }

    using Names = std::vector<std::string>;

    ScalerScope scaler{1024, 768};
    FakeUiHost host;
    std::unique_ptr<Widget> root;
};

TEST_F(PageControllerTest, WithoutStartTheFirstNamedChildIsShownAndTheRestHidden) {
    PageController* pages = load(R"(event="pc_page")");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->getStartPage(), "a");
    EXPECT_EQ(shown(pages), Names{"a"});
}

TEST_F(PageControllerTest, WithStartNothingShowsUntilTheEventNamesAPage) {
    PageController* pages = load(R"(start="b" event="pc_page")");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(shown(pages), Names{});
    post("pc_page", {"c", "ignored"});
    EXPECT_EQ(shown(pages), Names{"c"});
    EXPECT_EQ(pages->getCurrentPage(), "c");
}

TEST_F(PageControllerTest, RefreshGoesBackToTheStartPageOnlyWithReset) {
    struct Case {
        const char* attributes;
        Names afterSecondRefresh;
    };
    const Case cases[] = {
        {R"(start="b" event="pc_page" reset="0")", {"c"}},
        {R"(start="b" event="pc_page" reset="1")", {"b"}},
        {R"(start="b" event="pc_page" reset="7")", {"b"}},
        {R"(event="pc_page" reset="1")", {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        PageController* pages = load(c.attributes);
        ASSERT_NE(pages, nullptr);
        post("pc_page", {"c"});
        ASSERT_EQ(shown(pages), Names{"c"});
        pages->refresh();
        EXPECT_EQ(shown(pages), c.afterSecondRefresh);
    }
}

TEST_F(PageControllerTest, EventsThatNameNoOtherDirectPageChangeNothing) {
    PageController* pages = load(R"(event="pc_page")");
    ASSERT_NE(pages, nullptr);
    // Hidden by hand: showing the pages again would make it visible.
    pages->findChild("a", false)->setVisible(false);

    post("pc_page", {"a"});        // the current page
    post("pc_page", {"missing"});  // no such child
    post("pc_page", {"deep"});     // a grandchild only
    post("pc_page", {""});
    post("pc_page", {});
    EventDispatcher::instance()->sendEvent("pc_page", nullptr, nullptr);
    JEvent json("pc_page", R"({"0":"b"})");
    EventDispatcher::instance()->dispatch(&json);
    post("pc_other", {"b"});  // another event

    EXPECT_EQ(pages->getCurrentPage(), "a");
    EXPECT_EQ(shown(pages), Names{});
}

TEST_F(PageControllerTest, ThePageEventIsNotConsumed) {
    PageController* pages = load(R"(event="pc_page")");
    ASSERT_NE(pages, nullptr);
    LaterListener later;
    EventDispatcher::instance()->addListener("pc_page", &later);
    EXPECT_FALSE(post("pc_page", {"b"}));
    EXPECT_EQ(later.seen, 1);
    EXPECT_EQ(shown(pages), Names{"b"});
}

TEST_F(PageControllerTest, DeactivationStopsListeningUntilTheNextRefresh) {
    PageController* pages = load(R"(event="pc_page")");
    ASSERT_NE(pages, nullptr);
    pages->activate();
    pages->deactivate();
    EXPECT_FALSE(pages->isActive());
    post("pc_page", {"b"});
    EXPECT_EQ(shown(pages), Names{"a"});

    pages->refresh();
    post("pc_page", {"b"});
    EXPECT_EQ(shown(pages), Names{"b"});
}

}  // namespace
