/*
 * Checks how a widget tree is built from XML text and kept up to date: attributes, child order,
 * includes, properties, conditions, error logging and preloading. The tests feed XML to a widget
 * in two ways, either as one element parsed on the spot or as a named file served by a fake host
 * that also counts reads. They then compare the resulting tree, the captured standard output or
 * the read counts with expected values. Loading needs the widget classes registered in the object
 * factory, which is done once before the first test. Several tests separate what happens at load
 * from what waits for refresh(), so the order of those calls matters.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ObjectFactory.h"
#include "foundation/XmlValues.h"
#include "ui/UiTestSupport.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/Widget.h"

namespace {

// Records the steps of the preloading walk and the own-resource loads it triggers.
struct ProbeLog {
    std::vector<std::string> resourceLoads;  // name, then "+deferred" when deferred
};
// Global because the probes are created by the object factory from their XML tag, which leaves no
// place to hand them a log. SetUp() empties it before each test, and the preloading test empties
// it again between its phases.
ProbeLog g_probeLog;

// Stands in for a widget with resources: it records the call instead of loading anything, so the
// log shows both the order of the calls and the flag passed. It is registered as "XmlTestProbe",
// the tag used in the preloading test.
class ProbeWidget : public Widget {
  public:
    void loadOwnResources(bool deferred) override {
        g_probeLog.resourceLoads.push_back(getName() + (deferred ? "+deferred" : ""));
    }
};

// Counts matches that do not overlap, since the search resumes after the whole match: "aa" occurs
// once in "aaa". The part must not be empty, because an empty one would be found at the same
// position without end.
int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The number of widget levels from w down to its deepest descendant, w included.
int treeDepth(const Widget* w) {
    // A widget without children keeps 0 here and so returns 1. A parent with one child that has
    // one child returns 3.
    int deepest = 0;
    for (const Widget* child : w->getChildren()) deepest = std::max(deepest, treeDepth(child));
    return deepest + 1;
}

// Keeps the order of getChildren(), so comparing the result with a list checks the order of the
// children as well as their presence.
std::vector<std::string> childNames(const Widget& w) {
    std::vector<std::string> names;
    for (const Widget* child : w.getChildren()) names.push_back(child->getName());
    return names;
}

class WidgetXmlTest : public ::testing::Test {
  protected:
    // Registration must come before any load, because child elements become objects through the
    // factory. The factory is reached through a shared instance, so once per suite is enough.
    static void SetUpTestSuite() {
        ObjectFactory::registerWidgets();
        ObjectFactory::registerGames();
        ObjectFactory::registerLayouts();
        ObjectFactory::instance()->registerClass<ProbeWidget>("XmlTestProbe");
    }
    void SetUp() override { g_probeLog = {}; }

    // A widget read from one element, as a layout file named file would give it.
    static std::unique_ptr<Widget> loadElement(const std::string& xml, const std::string& file = "case.xml") {
        // The document is destroyed on return, while the widget lives on in the test. Whatever a
        // test later reads or refreshes, such as a show_if condition, must therefore not depend on
        // the parsed nodes.
        TiXmlDocument document;
        // EXPECT instead of ASSERT, because a fatal gtest assertion can only be used in a function
        // that returns void.
        EXPECT_TRUE(parseXmlDocument(&document, xml)) << xml;
        auto widget = std::make_unique<Widget>();
        widget->load(file, document.RootElement());
        return widget;
    }
    // The file's root element is read into an existing plain Widget instead of creating a new
    // object, so the root stays a Widget whatever its tag says. Only its descendants get their
    // class from their tags.
    static std::unique_ptr<Widget> loadFile(const std::string& name) {
        auto widget = std::make_unique<Widget>();
        Widget::loadXmlFile(widget.get(), name);
        return widget;
    }

    // Declared before the host, so it is set up first and torn down last.
    ScalerScope scaler{1366, 768};
    // Serves the files added with addFile() and the device, config, promo and offers values that
    // conditions and symbols ask for. gtest builds a new fixture for each test, and several tests
    // give menu/main.xml and menu/panel.xml different contents, so no parsed file may carry over
    // from one test to the next.
    FakeUiHost host;
};

// The first case pins the defaults, and the others change a few attributes each. A change to a
// default therefore shows up in the first case, and often also in the cases where unreadable text
// must leave the default in place.
TEST_F(WidgetXmlTest, AttributesSetTheirProperties) {
    struct Case {
        const char* xml;
        std::function<void(const Widget&)> check;
    };
    const ofPoint one{1.0f, 1.0f, 0.0f};
    // Some results need working out. Rotation is brought into one turn: -90 + 360 = 270 and 725 -
    // 720 = 5. A colour is hexadecimal with or without 0x, and "102030" gets no opaque alpha
    // added; text that is only partly a number, such as "80zz", is rejected whole and leaves
    // white. Anchor letters are case-sensitive at the start, so "ne" gives the same value as no
    // anchor, while "Cs" is accepted. debug="1" hides a widget even when visible="1" is set, and
    // clip_rect has no effect without clip.
    const Case cases[] = {
        {"<Widget/>",
         [&](const Widget& w) {
             EXPECT_EQ(w.getName(), "");
             EXPECT_EQ(w.getRect(), ofRectangle());
             EXPECT_EQ(w.getLoadedScale(), one);
             EXPECT_TRUE(w.isVisible());
             EXPECT_FALSE(w.isIntermediate());
             EXPECT_FALSE(w.isReplaceable());
             EXPECT_FALSE(w.isAdditiveBlending());
             EXPECT_EQ(w.getColor(), 0xFFFFFFFFu);
             EXPECT_EQ(w.getTransform().getRotation(), 0.0f);
             EXPECT_EQ(w.getAnchor(), 0x200u);
             EXPECT_TRUE(w.isHorizontalFlow());
             EXPECT_TRUE(w.getPreloadList().empty());
             EXPECT_EQ(w.getShowIf(), "");
             EXPECT_EQ(w.getClipMode(), ClipMode::None);
             // The centre is automatic as long as the element does not give both center_x and
             // center_y.
             EXPECT_TRUE(w.getTransform().hasAutomaticCenter());
         }},
        {R"(<Widget name="panel"/>)", [](const Widget& w) { EXPECT_EQ(w.getName(), "panel"); }},
        {R"(<Widget x="10" y="20" width="30" height="40"/>)",
         [](const Widget& w) {
             EXPECT_EQ(w.getRect(), ofRectangle(10, 20, 30, 40));
             EXPECT_EQ(w.getLoadedRect(), ofRectangle(10, 20, 30, 40));
             // Bounds are in the widget's own coordinates: the position is dropped and the size
             // kept.
             EXPECT_EQ(w.getBounds(), ofRectangle(0, 0, 30, 40));
             EXPECT_EQ(w.getTransform().getPosition(), ofPoint(10, 20, 0));
             // The automatic centre is half the size, 30 / 2 and 40 / 2, and does not include the
             // position. Its z is -1, while a centre given by the attributes has z 0.
             EXPECT_EQ(w.getTransform().getCenter(), ofPoint(15, 20, -1));
         }},
        {R"(<Widget width="10" height="10" scale="2.5"/>)",
         [](const Widget& w) {
             EXPECT_EQ(w.getTransform().getScale().x, 2.5f);
             EXPECT_EQ(w.getTransform().getScale().y, 2.5f);
             EXPECT_EQ(w.getLoadedScale().x, 2.5f);
             EXPECT_EQ(w.getLoadedScale().y, 2.5f);
             EXPECT_EQ(w.getRect(), ofRectangle(0, 0, 10, 10));  // the scale leaves the size alone
         }},
        {R"(<Widget width="100" height="50" center_x="10" center_y="20"/>)",
         [](const Widget& w) { EXPECT_EQ(w.getTransform().getCenter(), ofPoint(10, 20, 0)); }},
        {R"(<Widget width="100" height="50" center_x="10"/>)",  // both are needed
         [](const Widget& w) { EXPECT_EQ(w.getTransform().getCenter(), ofPoint(50, 25, -1)); }},
        {R"(<Widget visible="0"/>)", [](const Widget& w) { EXPECT_FALSE(w.isVisible()); }},
        {R"(<Widget visible="2"/>)", [](const Widget& w) { EXPECT_TRUE(w.isVisible()); }},
        {R"(<Widget intermediate="1"/>)",
         [](const Widget& w) {
             // The two flags are independent: intermediate alone does not make a widget
             // replaceable.
             EXPECT_TRUE(w.isIntermediate());
             EXPECT_FALSE(w.isReplaceable());
         }},
        {R"(<Widget intermediate="true" replaceable="1"/>)",
         [](const Widget& w) {
             EXPECT_TRUE(w.isIntermediate());
             EXPECT_TRUE(w.isReplaceable());
         }},
        {R"(<Widget intermediate="yes" replaceable="TRUE"/>)",
         [](const Widget& w) {
             // Only "1" and "true" in lower case switch these flags on. The visible attribute is
             // read differently, as "2" counts as visible there.
             EXPECT_FALSE(w.isIntermediate());
             EXPECT_FALSE(w.isReplaceable());
         }},
        {R"(<Widget additive_blending="1"/>)", [](const Widget& w) { EXPECT_TRUE(w.isAdditiveBlending()); }},
        {R"(<Widget additive_blending="true"/>)", [](const Widget& w) { EXPECT_TRUE(w.isAdditiveBlending()); }},
        {R"(<Widget additive_blending="on"/>)", [](const Widget& w) { EXPECT_FALSE(w.isAdditiveBlending()); }},
        {R"(<Widget color="FF102030"/>)", [](const Widget& w) { EXPECT_EQ(w.getColor(), 0xFF102030u); }},
        {R"(<Widget color="0x80102030"/>)", [](const Widget& w) { EXPECT_EQ(w.getColor(), 0x80102030u); }},
        {R"(<Widget color="102030"/>)", [](const Widget& w) { EXPECT_EQ(w.getColor(), 0x00102030u); }},
        {R"(<Widget color="blue"/>)", [](const Widget& w) { EXPECT_EQ(w.getColor(), 0xFFFFFFFFu); }},
        {R"(<Widget color="80zz"/>)", [](const Widget& w) { EXPECT_EQ(w.getColor(), 0xFFFFFFFFu); }},
        {R"(<Widget rotation="-90"/>)", [](const Widget& w) { EXPECT_EQ(w.getTransform().getRotation(), 270.0f); }},
        {R"(<Widget rotation="725"/>)", [](const Widget& w) { EXPECT_EQ(w.getTransform().getRotation(), 5.0f); }},
        {R"(<Widget debug="0"/>)", [](const Widget& w) { EXPECT_TRUE(w.isVisible()); }},
        {R"(<Widget visible="1" debug="1"/>)", [](const Widget& w) { EXPECT_FALSE(w.isVisible()); }},
        {R"(<Widget anchor="NE"/>)", [](const Widget& w) { EXPECT_EQ(w.getAnchor(), 0x213u); }},
        {R"(<Widget anchor="Cs"/>)", [](const Widget& w) { EXPECT_EQ(w.getAnchor(), 0x122u); }},
        {R"(<Widget anchor="CV"/>)", [](const Widget& w) { EXPECT_EQ(w.getAnchor(), 0x220u); }},
        {R"(<Widget anchor="ne"/>)", [](const Widget& w) { EXPECT_EQ(w.getAnchor(), 0x200u); }},
        {R"(<Widget anchor="middle"/>)", [](const Widget& w) { EXPECT_EQ(w.getAnchor(), 0x200u); }},
        {R"(<Widget align_direction="v"/>)", [](const Widget& w) { EXPECT_FALSE(w.isHorizontalFlow()); }},
        {R"(<Widget align_direction="h"/>)", [](const Widget& w) { EXPECT_TRUE(w.isHorizontalFlow()); }},
        {R"(<Widget align_direction="vertical"/>)", [](const Widget& w) { EXPECT_TRUE(w.isHorizontalFlow()); }},
        {R"(<Widget preload="Groups,Shop"/>)",
         [](const Widget& w) { EXPECT_EQ(w.getPreloadList(), (std::vector<std::string>{"Groups", "Shop"})); }},
        {R"(<Widget show_if="$config.x == 1"/>)",
         [](const Widget& w) { EXPECT_EQ(w.getShowIf(), "$config.x == 1"); }},
        {R"(<Widget clip="0"/>)", [](const Widget& w) { EXPECT_EQ(w.getClipMode(), ClipMode::Off); }},
        {R"(<Widget clip="1"/>)", [](const Widget& w) { EXPECT_EQ(w.getClipMode(), ClipMode::Bounds); }},
        {R"(<Widget clip="1" clip_rect="screen"/>)",
         [](const Widget& w) { EXPECT_EQ(w.getClipMode(), ClipMode::Screen); }},
        {R"(<Widget clip="2" clip_rect="1, 2.5, 30,40"/>)",
         [](const Widget& w) {
             EXPECT_EQ(w.getClipMode(), ClipMode::Rect);
             // Blanks after the commas and fractions are accepted. A rectangle takes effect here
             // with clip="2"; with clip="1" the word "screen" selects the screen instead.
             EXPECT_EQ(w.getClipRect(), ofRectangle(1, 2.5f, 30, 40));
         }},
        {R"(<Widget clip_rect="1,2,3,4"/>)", [](const Widget& w) { EXPECT_EQ(w.getClipMode(), ClipMode::None); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        // A new widget for each case, so that no attribute of an earlier case can leak into the
        // next.
        const auto widget = loadElement(c.xml);
        c.check(*widget);
    }
}

TEST_F(WidgetXmlTest, ChildrenAreOwnedAndOrderedByZKeepingDocumentOrderAmongEquals) {
    const auto root = loadElement(R"(<Widget>
        <Widget name="a"/>
        <Widget name="b" z="50"/>
        <Widget name="c" z="150"/>
        <Widget name="d"/>
        <Widget name="e" z="50"/>
        <Widget name="f" z="-3"/>
      </Widget>)");
    // Sorted by z: f at -3, b and e at 50, a and d at the default 100, c at 150. Within each pair
    // the one written first stays first, so the insertion must be stable.
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"f", "b", "e", "a", "d", "c"}));
    for (const Widget* child : root->getChildren()) {
        // Children made from XML belong to their parent, which is why the tests hold only the root
        // in a unique_ptr and use plain pointers for the rest.
        EXPECT_TRUE(child->isOwned()) << child->getName();
        EXPECT_EQ(child->getParent(), root.get());
    }
    // An element without z gets 100, so a smaller z puts a sibling before the ordinary ones and a
    // larger one after them. Negative values are kept as they are.
    EXPECT_EQ(root->findChild("a", false)->getZOrder(), 100);
    EXPECT_EQ(root->findChild("f", false)->getZOrder(), -3);
}

TEST_F(WidgetXmlTest, UnknownTagsAndClassesThatAreNoWidgetsAreSkipped) {
    const auto root = loadElement(R"(<Widget>
        <NoSuchWidget name="unknown"/>
        <initial name="condition"/>
        <Game name="game"/>
        <Properties><Property key="k">v</Property></Properties>
        <clipwidget name="any_case"/>
        <Layout name="screen"/>
      </Widget>)");
    // Four elements leave no child: two unknown tags, a Game, which is a registered class but no
    // Widget, and Properties, which is data of the parent. "clipwidget" is kept because tags are
    // matched without regard to case.
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"any_case", "screen"}));
    // The tag decides the class of the object, so the Layout element must give a real Layout and
    // not a plain Widget.
    EXPECT_NE(dynamic_cast<Layout*>(root->findChild("screen", false)), nullptr);
}

TEST_F(WidgetXmlTest, IncludesResolveAgainstTheFolderOfTheirFile) {
    // From the folder menu, "panel.xml" means menu/panel.xml, a leading slash starts at the root,
    // and "sub/../../common/bar.xml" goes up twice and ends at common/bar.xml. Inside
    // menu/sub/deep.xml the base becomes menu/sub, so its "leaf.xml" is menu/sub/leaf.xml.
    host.addFile("menu/main.xml", R"(<Widget>
        <Widget xml="panel.xml"/>
        <Widget xml="/common/bar.xml"/>
        <Widget xml="sub/../../common/bar.xml" name="bar_again"/>
        <Widget name="group"><Widget xml="panel.xml" name="nested_panel"/></Widget>
        <Widget xml="sub/deep.xml"/>
      </Widget>)");
    host.addFile("menu/panel.xml", R"(<Widget name="panel"/>)");
    host.addFile("common/bar.xml", R"(<Widget name="bar"/>)");
    host.addFile("menu/sub/deep.xml", R"(<Widget name="deep"><Widget xml="leaf.xml"/></Widget>)");
    host.addFile("menu/sub/leaf.xml", R"(<Widget name="leaf"/>)");

    const auto root = loadFile("menu/main.xml");
    EXPECT_TRUE(root->isXmlLoaded());
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"panel", "bar", "bar_again", "group", "deep"}));
    // An include inside an inline element still resolves against the file that holds the text,
    // here menu/main.xml.
    EXPECT_NE(root->findChild("nested_panel", true), nullptr);
    EXPECT_NE(root->findChild("leaf", true), nullptr);
    // Parsed once, however often included.
    EXPECT_EQ(host.readCount("menu/panel.xml"), 1);
    // This file is included under two spellings. One read means that the path is normalised before
    // it is looked up among the files already parsed.
    EXPECT_EQ(host.readCount("common/bar.xml"), 1);
    EXPECT_EQ(host.readCount("menu/sub/leaf.xml"), 1);
}

// The included file is read first and the including element second. The attributes fall into two
// groups: some keep the file's value when the element leaves them out, others go back to their
// default.
TEST_F(WidgetXmlTest, ElementAttributesApplyOnTopOfItsFile) {
    host.addFile("menu/panel.xml", R"(<Widget name="a" x="1" y="2" width="300" height="100" color="FF00FF00"
                                         clip="1" anchor="E" intermediate="1" preload="One,Two">
        <Widget name="file_first"/>
        <Widget name="file_top" z="150"/>
      </Widget>)");
    host.addFile("menu/main.xml", R"(<Widget>
        <Widget xml="panel.xml" name="b" y="20" preload="Three">
          <Widget name="own_first"/>
          <Widget name="own_back" z="50"/>
        </Widget>
      </Widget>)");
    const auto root = loadFile("menu/main.xml");
    ASSERT_EQ(root->getChildren().size(), 1u);
    const Widget& panel = *root->getChildren()[0];
    EXPECT_EQ(panel.getName(), "b");
    // Each coordinate is overridden on its own: y comes from the element, while x, width and
    // height stay as the file set them.
    EXPECT_EQ(panel.getRect(), ofRectangle(1, 20, 300, 100));
    EXPECT_EQ(panel.getColor(), 0xFF00FF00u);           // absent: kept
    // The element's list replaces the file's list; the two are not joined.
    EXPECT_EQ(panel.getPreloadList(), (std::vector<std::string>{"Three"}));
    EXPECT_EQ(panel.getClipMode(), ClipMode::None);  // absent: reset
    EXPECT_EQ(panel.getAnchor(), 0x200u);             // absent: no anchoring
    EXPECT_FALSE(panel.isIntermediate());             // absent: false
    // The file's children are added before the element's own, so file_first precedes own_first at
    // the same z of 100. Across both sources z still decides: own_back at 50 comes first and
    // file_top at 150 last.
    EXPECT_EQ(childNames(panel), (std::vector<std::string>{"own_back", "file_first", "own_first", "file_top"}));
}

TEST_F(WidgetXmlTest, OwnPropertiesReplaceThoseOfTheFileAndAbsentOnesKeepThem) {
    host.addFile("menu/panel.xml", R"(<Widget>
        <Properties><Property key="from_file">file</Property></Properties>
      </Widget>)");
    host.addFile("menu/main.xml", R"(<Widget>
        <Widget xml="panel.xml" name="keeps"/>
        <Widget xml="panel.xml" name="replaces">
          <Properties><Property key="own">mine</Property></Properties>
        </Widget>
      </Widget>)");
    const auto root = loadFile("menu/main.xml");
    const Widget* keeps = root->findChild("keeps", false);
    const Widget* replaces = root->findChild("replaces", false);
    ASSERT_NE(keeps, nullptr);
    ASSERT_NE(replaces, nullptr);
    EXPECT_EQ(keeps->findProperty("from_file"), "file");
    EXPECT_EQ(replaces->findProperty("own"), "mine");
    // Properties are replaced as a whole, not merged key by key: one own key is enough to lose
    // those from the file.
    EXPECT_FALSE(replaces->hasProperty("from_file"));
}

TEST_F(WidgetXmlTest, SymbolsResolveByTheirPrefix) {
    // The grandchild has no properties of its own. Looking up "level" stops at its parent with 5
    // and never reaches the 3 of the root, while "shade" is found only at the root.
    const auto root = loadElement(R"(<Widget>
        <Properties><Property key="shade">dark</Property><Property key="level">3</Property></Properties>
        <Widget name="child">
          <Properties><Property key="level">5</Property></Properties>
          <Widget name="grandchild"/>
        </Widget>
      </Widget>)");
    const Widget* grandchild = root->findChild("grandchild", true);
    ASSERT_NE(grandchild, nullptr);
    // Set after the tree is loaded, since symbols are looked up when they are resolved and not
    // during the load.
    host.device["os_name"] = "linux";
    host.config["music_volume"] = "70";

    struct Case {
        std::string symbol;
        std::function<void()> setUp;
        std::string expected;
    };
    // Text without a leading $ is returned unchanged. An unknown prefix, an unknown name or a
    // prefix without a name gives an empty string and no error. The two yes/no sources differ in
    // spelling: promo answers "1" or "0", offers "true" or "false", and a condition has to compare
    // with the right one.
    const std::vector<Case> cases = {
        {"$device.os_name", nullptr, "linux"},
        {"$device.no_such_query", nullptr, ""},
        {"$config.music_volume", nullptr, "70"},
        {"$config.no_such_key", nullptr, ""},
        {"$promo.getShowCrossPromo", [&] { host.crossPromo = true; }, "1"},
        {"$promo.getShowCrossPromo", [&] { host.crossPromo = false; }, "0"},
        {"$promo.other", [&] { host.crossPromo = true; }, ""},
        {"$offers.doWeHaveOffers", [&] { host.offers = true; }, "true"},
        {"$offers.doWeHaveOffers", [&] { host.offers = false; }, "false"},
        {"$property.level", nullptr, "5"},     // the nearest bag that has it
        {"$property.shade", nullptr, "dark"},  // found two levels up
        {"$property.none", nullptr, ""},
        {"$shop.anything", nullptr, ""},
        {"$device", nullptr, ""},
        {"plain_word", nullptr, "plain_word"},
        {"42", nullptr, "42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        // Cases without a preparation step hold an empty function, and calling that would throw.
        // What a step sets on the host stays set for the cases after it.
        if (c.setUp) c.setUp();
        WidgetXmlSymbolResolver resolver(grandchild);
        EXPECT_EQ(resolver.resolve(c.symbol), c.expected);
    }
    // Without a widget there is no chain of properties to search, so the result is empty.
    WidgetXmlSymbolResolver unbound;
    EXPECT_EQ(unbound.resolve("$property.shade"), "");
}

TEST_F(WidgetXmlTest, CreateIfIsAskedOfTheParentAndShowIfAtEveryRefresh) {
    host.config["flag"] = "0";
    const auto root = loadElement(R"(<Widget>
        <Properties><Property key="mode">full</Property></Properties>
        <Widget name="full" create_if="$property.mode == full"/>
        <Widget name="lite" create_if="$property.mode == lite">
          <Properties><Property key="mode">lite</Property></Properties>
        </Widget>
        <Widget name="flagged" width="5" height="5" show_if="$config.flag == 1"/>
      </Widget>)");
    // "lite" has mode=lite in its own properties, yet it is not created: create_if is evaluated
    // against the parent, where mode is "full".
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"full", "flagged"}));
    Widget* flagged = root->findChild("flagged", false);
    EXPECT_TRUE(flagged->isVisible());  // not evaluated before the first refresh

    root->refresh();
    EXPECT_FALSE(flagged->isVisible());
    host.config["flag"] = "1";
    root->refresh();
    EXPECT_TRUE(flagged->isVisible());
    // A widget shows only if both setVisible() and its condition allow it. The flag is still "1"
    // here, so the hidden state can only come from this call.
    flagged->setVisible(false);
    root->refresh();
    EXPECT_FALSE(flagged->isVisible());  // the condition does not override setVisible
}

TEST_F(WidgetXmlTest, CreateIfIsDecidedOncePerLoadOfTheParent) {
    host.addFile("shop.xml", R"(<Widget>
        <Widget name="offer" create_if="$offers.doWeHaveOffers == true"/>
        <Widget name="always"/>
      </Widget>)");
    host.offers = true;
    const auto during = loadFile("shop.xml");
    host.offers = false;
    // A refresh does not ask create_if again: the child created while there were offers stays
    // after they end.
    during->refresh();
    EXPECT_NE(during->findChild("offer", false), nullptr);

    // The same file loaded again is decided anew, so the earlier answer must not be kept together
    // with the parsed file. Offers that appear after this load do not add the child either.
    const auto after = loadFile("shop.xml");
    host.offers = true;
    after->refresh();
    EXPECT_EQ(after->findChild("offer", false), nullptr);
    EXPECT_NE(after->findChild("always", false), nullptr);
}

TEST_F(WidgetXmlTest, MalformedConditionIsLoggedWithItsFileAndCountsAsFalse) {
    host.addFile("menu/panel.xml", R"(<Widget show_if="(1 == 1"/>)");
    host.addFile("menu/bad.xml", R"(<Widget>
        <Widget name="never" create_if="($config.a == 1"/>
        <Widget name="hidden" width="5" height="5" show_if="(($config.a == 1) | 1 == 1"/>
        <Widget name="fine" width="5" height="5"/>
        <Widget xml="panel.xml" name="included" width="5" height="5"/>
        <Widget xml="panel.xml" name="included_own" width="5" height="5" show_if="!(1 == 1"/>
      </Widget>)");
    // The log goes to standard output. gtest allows one capture at a time, so each one must be
    // fetched before the next begins.
    testing::internal::CaptureStdout();
    std::unique_ptr<Widget> root;
    EXPECT_NO_THROW(root = loadFile("menu/bad.xml"));
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(root->findChild("never", false), nullptr);
    // Only the create_if is evaluated during the load, so there is one message now. The show_if
    // conditions follow at the refresh below.
    EXPECT_EQ(countOf(log, "menu/bad.xml"), 1) << log;
    EXPECT_NE(log.find("($config.a == 1"), std::string::npos) << log;

    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(root->refresh());
    log = testing::internal::GetCapturedStdout();
    // A malformed condition is false as a whole, although "1 == 1" in it would be true by itself.
    // The same holds for the leading "!" in included_own: it does not turn the failure into true.
    EXPECT_FALSE(root->findChild("hidden", false)->isVisible());
    EXPECT_TRUE(root->findChild("fine", false)->isVisible());
    EXPECT_FALSE(root->findChild("included", false)->isVisible());
    EXPECT_FALSE(root->findChild("included_own", false)->isVisible());
    // Each condition is reported with the file it was written in.
    EXPECT_EQ(countOf(log, "menu/bad.xml"), 2) << log;
    EXPECT_EQ(countOf(log, "menu/panel.xml"), 1) << log;
}

TEST_F(WidgetXmlTest, MissingFileIsLoggedAtEveryLoadButReadOnceUntilTheCacheIsCleared) {
    const std::string message = "file: menu/missing.xml is empty or there is no such file";
    // The name shows whether a failed load touched the widget: it must still be "kept" after each
    // failure.
    Widget widget("kept");
    testing::internal::CaptureStdout();
    Widget::loadXmlFile(&widget, "menu/missing.xml");
    Widget::loadXmlFile(&widget, "menu/missing.xml");
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(countOf(log, message), 2) << log;
    EXPECT_NE(log.find("OF_ERROR"), std::string::npos) << log;
    // The absence of a file is remembered too: the second load logs again without asking the host
    // again.
    EXPECT_EQ(host.readCount("menu/missing.xml"), 1);
    EXPECT_FALSE(widget.isXmlLoaded());
    EXPECT_EQ(widget.getName(), "kept");

    // Forgets the remembered absence as well, so the next load goes back to the host and the read
    // count rises to 2.
    Widget::clearXmlCache();
    testing::internal::CaptureStdout();
    Widget::loadXmlFile(&widget, "menu/missing.xml");
    log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(countOf(log, message), 1) << log;
    EXPECT_EQ(host.readCount("menu/missing.xml"), 2);

    // A broken or empty file counts as missing; an empty name does nothing at all.
    host.addFile("broken.xml", "<Widget name=\"x\"");
    host.addFile("empty.xml", "");
    testing::internal::CaptureStdout();
    Widget::loadXmlFile(&widget, "broken.xml");
    Widget::loadXmlFile(&widget, "empty.xml");
    Widget::loadXmlFile(&widget, "");
    log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(countOf(log, "file: broken.xml is empty or there is no such file"), 1) << log;
    EXPECT_EQ(countOf(log, "file: empty.xml is empty or there is no such file"), 1) << log;
    // One message for the broken file and one for the empty file, which leaves none for the empty
    // name.
    EXPECT_EQ(countOf(log, "is empty or there is no such file"), 2) << log;
    EXPECT_EQ(widget.getName(), "kept");

    host.addFile("found.xml", R"(<Widget name="found"/>)");
    // Earlier failures leave nothing behind that would stop the same widget from loading a good
    // file.
    Widget::loadXmlFile(&widget, "found.xml");
    EXPECT_TRUE(widget.isXmlLoaded());
    EXPECT_EQ(widget.getName(), "found");
}

TEST_F(WidgetXmlTest, IncludeLoopsStopWithALogLine) {
    host.addFile("loop/self.xml", R"(<Widget name="self"><Widget xml="self.xml" name="again"/></Widget>)");
    host.addFile("loop/root.xml", R"(<Widget xml="root.xml" name="root"/>)");
    host.addFile("loop/b.xml", R"(<Widget name="b"><Widget xml="sub/c.xml"/></Widget>)");
    host.addFile("loop/sub/c.xml", R"(<Widget name="c"><Widget xml="../b.xml"/></Widget>)");
    host.addFile("loop/twice.xml", R"(<Widget><Widget xml="sub/c2.xml"/><Widget xml="sub/c2.xml"/></Widget>)");
    host.addFile("loop/sub/c2.xml", R"(<Widget name="c2"><Widget name="inner"/></Widget>)");

    struct Case {
        const char* file;
        const char* logged;  // the file whose inclusion is stopped
        int depth;           // levels of widgets loaded before the loop closes
    };
    // An include is stopped when its file is already being read further up the chain, but the
    // widget holding that include remains. self.xml gives its root and "again", so 2. In root.xml
    // the root element includes its own file, so only that widget is left. b.xml gives b, c and
    // the widget that would have read b.xml again, so 3.
    const Case cases[] = {
        {"loop/self.xml", "loop/self.xml", 2},
        {"loop/root.xml", "loop/root.xml", 1},
        {"loop/b.xml", "loop/b.xml", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The file is read into the screen itself, so the screen counts as the first level. Going
        // through setXml() and refresh() also covers loops met on the pending path, not just in a
        // direct load.
        Layout screen;
        screen.setXml(c.file);
        testing::internal::CaptureStdout();
        screen.refresh();
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_NE(log.find("OF_ERROR"), std::string::npos) << log;
        EXPECT_EQ(treeDepth(&screen), c.depth);
    }

    // Including one file twice side by side is no loop.
    testing::internal::CaptureStdout();
    const auto twice = loadFile("loop/twice.xml");
    const std::string log = testing::internal::GetCapturedStdout();
    // Nothing may be logged at all: a file counts as a loop only while it is still open above, not
    // because it was read before.
    EXPECT_EQ(log, "");
    ASSERT_EQ(twice->getChildren().size(), 2u);
    for (const Widget* child : twice->getChildren()) EXPECT_EQ(childNames(*child), (std::vector<std::string>{"inner"}));
}

TEST_F(WidgetXmlTest, VeryDeepNestingAndIncludeChainsAreBounded) {
    constexpr int kLevels = 400;
    std::string nested;
    for (int i = 0; i < kLevels; ++i) nested += "<Widget>";
    for (int i = 0; i < kLevels; ++i) nested += "</Widget>";
    host.addFile("deep/nested.xml", nested);
    // Each file adds one level, so the unbounded chain would be 201 deep. The last file names
    // f200.xml, which does not exist and would log an error by itself, so the depth check below is
    // what proves the limit.
    constexpr int kFiles = 200;
    for (int i = 0; i < kFiles; ++i)
        host.addFile("deep/f" + std::to_string(i) + ".xml",
                     "<Widget><Widget xml=\"f" + std::to_string(i + 1) + ".xml\"/></Widget>");

    for (const char* file : {"deep/nested.xml", "deep/f0.xml"}) {
        SCOPED_TRACE(file);
        testing::internal::CaptureStdout();
        const auto root = loadFile(file);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find("OF_ERROR"), std::string::npos) << log;
        const int depth = treeDepth(root.get());
        // The bound is 200, which both the 400 nested levels and the 201 levels of the file chain
        // would exceed if loaded whole.
        EXPECT_LT(depth, kLevels / 2);
        EXPECT_GE(depth, 8);  // ordinary layouts nest far less and load whole
    }
}

TEST_F(WidgetXmlTest, SetXmlOnlyMarksTheFilePending) {
    host.addFile("a.xml", R"(<Widget name="a"/>)");
    Widget widget;
    // Clears the pending state of a new widget first, so that the pending resources seen below can
    // only come from setXml().
    widget.refresh();
    EXPECT_FALSE(widget.areResourcesPending());

    widget.setXml("a.xml");
    EXPECT_EQ(widget.getPendingXmlFile(), "a.xml");
    EXPECT_TRUE(widget.isXmlPending());
    EXPECT_TRUE(widget.areResourcesPending());
    // Naming a file must not read it; the read waits for refresh() or for the preloading walk.
    EXPECT_EQ(host.readCount("a.xml"), 0);

    widget.refresh();
    EXPECT_EQ(widget.getName(), "a");
    EXPECT_FALSE(widget.isXmlPending());
    EXPECT_FALSE(widget.areResourcesPending());

    widget.setXml("a.xml");  // the same file again: nothing new to load
    EXPECT_FALSE(widget.isXmlPending());
    EXPECT_FALSE(widget.areResourcesPending());
}

TEST_F(WidgetXmlTest, PreloadingWalksTheTreeDepthFirstInChildOrder) {
    host.addFile("walk.xml", R"(<XmlTestProbe name="root">
        <XmlTestProbe name="b" z="200"><XmlTestProbe name="b1"/></XmlTestProbe>
        <XmlTestProbe name="a">
          <XmlTestProbe name="a1"><XmlTestProbe name="a11"/></XmlTestProbe>
          <XmlTestProbe name="a2"/>
        </XmlTestProbe>
      </XmlTestProbe>)");
    // "a" comes before "b" although it is written later, because its default z of 100 is below
    // 200. Each subtree is finished before the next sibling starts.
    const std::vector<std::string> order{"root", "a", "a1", "a11", "a2", "b", "b1"};

    for (const bool deferred : {false, true}) {
        SCOPED_TRACE(deferred ? "deferred" : "at once");
        g_probeLog = {};
        ProbeWidget holder;  // the file's root element is read into it
        holder.setXml("walk.xml");
        Widget::WidgetQueue queue{WidgetRef(&holder)};
        std::vector<std::string> visited;
        while (!queue.empty()) {
            // The queue is used as a stack. The entry must be removed before loadPendingXml(),
            // which gets the queue to add further widgets; removing it afterwards could drop one
            // of those instead. For this order the first child has to end up at the back.
            Widget* next = queue.back().get();
            queue.pop_back();
            next->loadPendingXml(queue, deferred);
            // The name is taken after the load, since the holder is called "root" only once its
            // file has been read.
            visited.push_back(next->getName());
        }
        EXPECT_FALSE(holder.isXmlPending());
        EXPECT_EQ(visited, order);
        std::vector<std::string> loads;
        for (const std::string& name : order) loads.push_back(deferred ? name + "+deferred" : name);
        EXPECT_EQ(g_probeLog.resourceLoads, loads);
        const Widget* a11 = holder.findChild("a11", true);
        // In a deferred walk the call to loadOwnResources() does not settle the resources: they
        // count as pending until a refresh.
        EXPECT_EQ(a11->areResourcesPending(), deferred);

        // The next refresh loads what a deferred walk left pending, and only that.
        g_probeLog = {};
        holder.refresh();
        // After a deferred walk the refresh visits the widgets in the same order, and the names
        // carry no suffix because it now loads at once. After an immediate walk there is nothing
        // left to load.
        EXPECT_EQ(g_probeLog.resourceLoads, deferred ? order : std::vector<std::string>{});
        EXPECT_FALSE(a11->areResourcesPending());
    }
}

}  // namespace
