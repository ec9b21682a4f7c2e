// The landscape elements pane: the order of a group's elements, the buttons in the cells and their
// rebuilding, the drop target under a dragged picture, finding a button by element name, the
// group picture and sketch, and the open, close and reveal animations frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ScreenWidgetsSupport.h"
#include "foundation/Localization.h"
#include "foundation/ObjectFactory.h"
#include "game/FlowFixtures.h"
#include "screens/landscape/GroupLandscapeWidgetElements.h"
#include "screens/landscape/LandscapePaneOwner.h"
#include "screens/pictures/ElementImagesManager2.h"
#include "screens/pictures/GroupImagesManager.h"
#include "screens/widgets/ElementImage.h"
#include "screens/widgets/GroupImage.h"
#include "ui/LanguageTestSupport.h"
#include "ui/WidgetFromXml.h"
#include "ui/widgets/JImage.h"

namespace {

using flowtest::FlowWorld;
using flowtest::PackageSpec;
using screens_test::EventLog;
using screens_test::WidgetsHost;

// The owner as the game field is: told of group-picture clicks, the delegate of the pictures.
class FakeOwner : public LandscapePaneOwner, public ElementImageDelegate {
  public:
    // Run at a release, as the owner's answer may rebuild the pane.
    std::function<void()> onUp;
    // Written down as text, like the other calls, so that one list shows what was asked and in
    // which order.
    void openGroupFromList(GroupLandscapeWidgetGroups*, const std::string& group, bool) override {
        calls.push_back("open " + group);
    }
    // The suffix tells an instant close from an animated one: "close rocks" stands for the
    // animated kind.
    void closeGroup(BaseGroupLandscapeWidgetElements*, const std::string& group, bool instant) override {
        calls.push_back("close " + group + (instant ? " instant" : ""));
    }
    void onElementDown(BaseElementImage*, const ofPoint&) override {}
    void onElementDrag(BaseElementImage*, const ofPoint&) override {}
    void onElementUp(BaseElementImage* picture, const ofPoint&) override {
        calls.push_back("up " + picture->getElementName());
        // Runs last, because it may delete the picture; nothing here touches the picture after it.
        if (onUp) onUp();
    }
    std::vector<std::string> calls;
};

// The group "rocks" holds nine elements; "flames" three whose names contain each other; "other" one.
const std::map<std::string, std::string> kTexts = {
    {"amber", "Amber"},   {"ash", "Ash"},   {"b1", "Bronze"},         {"b2", "Basalt"},
    {"cinder", "Cinder"}, {"clay", "Clay"}, {"ore", "Ore"},           {"zinc", "Zinc"},
    {"seven", "7stone"},  {"fire", "Fire"}, {"firework", "Firework"}, {"campfire", "Campfire"},
    {"quartz", "Quartz"}};

// The package behind every test. Of "rocks" just "b2" is opened at the start, so a pane of that
// group begins with one picture and eight empty cells, while "flames" is opened completely. The
// element names differ from their texts where the order depends on it: "b1" reads Bronze and "b2"
// Basalt.
PackageSpec rocksPackage() {
    PackageSpec spec("main");
    spec.elements = {"amber", "ash",   "b1",   "b2",       "cinder",   "clay",  "ore",
                     "zinc",  "seven", "fire", "firework", "campfire", "quartz"};
    spec.reactions = {"amber+ash=b1"};
    spec.start = {"b2", "fire", "firework", "campfire", "quartz"};
    for (const char* e : {"amber", "ash", "b1", "b2", "cinder", "clay", "ore", "zinc", "seven"})
        spec.groups[e] = "rocks";
    for (const char* e : {"fire", "firework", "campfire"}) spec.groups[e] = "flames";
    spec.groups["quartz"] = "other";
    return spec;
}

// Element frames of 80 x 100; the unopened cells' picture 70 x 90.
class LandscapeElementsPaneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Layouts are cached by widgets across tests, so the cache is emptied before and after
        // each one.
        Widget::clearXmlCache();
        ObjectFactory::registerWidgets();
        // This size becomes the natural size of an opened element's button, and the 70 x 90 below
        // that of an empty cell. The expected rectangles rest on both.
        host.addPicture("elements/solid", 80, 100);
        // The template's picture, named relative to the layout file.
        host.addPicture("screens/interface/empty_cell", 70, 90);
        host.addPicture("groups/sketch/rocks", 200, 100);
        host.addPicture("groups/sketch/flames", 200, 100);
        host.addFile("elements/elements.xml", R"(<Background><Size width="60" height="60"/></Background>
            <Layout><Solid image="elements/solid"/></Layout>)");
        // The pictures named in the file are added before it is loaded.
        elementPictures.load("elements/elements.xml");
        // Deliberately not the size of the pane's "group_placeholder", so a test can tell that the
        // group picture takes the size of its place.
        groupPictures.groupSize = ofPoint(64.9f, 48.2f);
        host.elements = &elementPictures;
        host.groups = &groupPictures;
        host.landscape = true;
        world.flow.load();
        // The pane reads its elements from the current game, so a game has to be switched to
        // before a pane gets its group.
        world.flow.switchToGame("main");
        host.flow = &world.flow;
    }
    void TearDown() override { Widget::clearXmlCache(); }

    Game& game() { return *world.game("main"); }
    // Opens the element in the game alone. A pane that already stands shows it after its next
    // refresh.
    void open(const std::string& element) { game().openElement(element, 0, false); }

    // The pane with these cells ("name x y w h") inside "elements_placeholder" at (50, 150).
    std::unique_ptr<GroupLandscapeWidgetElements> make(const std::vector<std::string>& cells,
                                                       const std::string& group = "rocks") {
        // The fixed parts have the names the pane looks up. The cells are put inside
        // "elements_placeholder", so their positions are relative to (50, 150): the cell at x 100
        // lies at x 150 in the pane.
        std::string xml =
            R"(<GroupLandscapeWidgetElements name="elements" x="0" y="0" width="600" height="500">
            <Widget name="group_placeholder" x="10" y="20" width="100" height="80"/>
            <Image name="group_sketch" x="150" y="20" width="200" height="100"/>
            <Widget name="group_frame" x="5" y="5" width="590" height="490"/>
            <Image name="empty" image="interface/empty_cell"/>
            <Widget name="elements_placeholder" x="50" y="150" width="500" height="300">)";
        for (const std::string& cell : cells) {
            char name[16];
            float x, y, w, h;
            // The width in the format leaves room for the closing zero in the 16 characters. A
            // cell text must give a name and four numbers, as the result is not checked.
            std::sscanf(cell.c_str(), "%15s %f %f %f %f", name, &x, &y, &w, &h);
            xml += "<Widget name=\"" + std::string(name) + "\" x=\"" + std::to_string(x) + "\" y=\"" +
                   std::to_string(y) + "\" width=\"" + std::to_string(w) + "\" height=\"" +
                   std::to_string(h) + "\"/>";
        }
        xml += "</Widget></GroupLandscapeWidgetElements>";
        // The path is the base for relative picture names: "interface/empty_cell" becomes
        // "screens/interface/empty_cell", which SetUp has added.
        auto pane = widgetFromXml<GroupLandscapeWidgetElements>(xml, "screens/landscape.xml");
        // The owner comes before the group, because setting the group creates the buttons and the
        // opened ones take the owner as their delegate.
        pane->setOwner(&owner);
        // Shown, settled, then given the group, as the game field does.
        pane->refresh();
        frame(*pane, 0);
        pane->setGroup(group);
        return pane;
    }
    // Cells "0".."n-1" of 100 x 120 in a row of five.
    static std::vector<std::string> rowCells(int n) {
        std::vector<std::string> cells;
        // Cell 7, for example, goes to x = 7 % 5 * 100 = 200 and y = 7 / 5 * 150 = 150, the third
        // place of the second row.
        for (int i = 0; i < n; ++i)
            cells.push_back(std::to_string(i) + " " + std::to_string(i % 5 * 100) + " " +
                            std::to_string(i / 5 * 150) + " 100 120");
        return cells;
    }
    static std::vector<std::string> names(const std::vector<Game::ElementInfo*>& elements) {
        std::vector<std::string> out;
        for (const Game::ElementInfo* e : elements) out.push_back(e->name);
        return out;
    }
    // Gives each button as "widget@cell". The widget's name is the element's name, or "empty",
    // followed by its index, so "b21@1" is the element "b2" at index 1 in cell "1".
    static std::vector<std::string> buttonNames(const BaseGroupLandscapeWidgetElements& pane) {
        std::vector<std::string> out;
        for (Widget* button : pane.buttons())
            out.push_back(button->getName() + "@" + button->getParent()->getName());
        return out;
    }
    static void frame(Widget& pane, double ms) {
        double dt = ms;
        pane.update(dt);
    }

    // The display texts by which the elements are ordered; the alphabet is the English one.
    AlphabetTexts texts{"en", kTexts};
    ScratchDir dir;
    WidgetsHost host;
    ElementImagesManager2 elementPictures;
    GroupImagesManager groupPictures;
    FlowWorld world{{rocksPackage()}};
    FakeOwner owner;
};

// Opened and unopened elements form two runs, each sorted by the first letter of the text alone.
// With "seven", "ore" and the initial "b2" opened, the first run is Basalt, Ore, 7stone: the digit
// is in no alphabet and goes last. That Bronze stays before Basalt shows the rest of the text is
// not compared and the sort is stable.
TEST_F(LandscapeElementsPaneTest,
       OpenedElementsComeFirstThenAlphabetOrderKeepingTheGamesOrderForEqualLetters) {
    struct Case {
        const char* what;
        std::vector<std::string> opened;
        std::map<std::string, uint32_t> counts;
        std::vector<std::string> order;
    };
    // The game lists equal first letters in name order: b1 (Bronze) before b2 (Basalt).
    const std::vector<Case> cases = {
        {"one opened", {}, {}, {"b2", "amber", "ash", "b1", "cinder", "clay", "ore", "zinc", "seven"}},
        {"two opened with the same letter keep the game's order",
         {"b1", "zinc"},
         {},
         {"b1", "b2", "zinc", "amber", "ash", "cinder", "clay", "ore", "seven"}},
        {"a first letter outside the alphabet goes last in its run",
         {"seven", "ore"},
         {},
         {"b2", "ore", "seven", "amber", "ash", "b1", "cinder", "clay", "zinc"}},
        {"counts above one do not count",
         {"b1", "ore", "zinc"},
         {{"zinc", 5}, {"ore", 1}, {"b2", 5}, {"b1", 1}},
         {"b1", "b2", "ore", "zinc", "amber", "ash", "cinder", "clay", "seven"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened elements and counts stay in a game, so each case gets a world of its own.
        FlowWorld fresh{{rocksPackage()}};
        fresh.flow.load();
        fresh.flow.switchToGame("main");
        host.flow = &fresh.flow;
        Game& g = *fresh.game("main");
        for (const std::string& e : c.opened) g.openElement(e, 0, false);
        for (const auto& [e, count] : c.counts) g.findElement(e)->count = count;
        auto pane = make(rowCells(10));
        EXPECT_EQ(names(pane->groupElements()), c.order);
        // The pane keeps pointers to elements of the fresh game, so it goes first; then the host
        // is turned back before that world ends with the loop body.
        pane.reset();
        host.flow = &world.flow;
    }
}

// With "b2" opened from the start the opened run is Amber, Basalt, Zinc, which fills cells 0 to 2.
TEST_F(LandscapeElementsPaneTest, CellsHoldPicturesOfTheOpenedAndTheEmptyPictureOfTheOthers) {
    open("zinc");
    open("amber");
    auto pane = make(rowCells(6));
    // Nine elements, six cells: the last three get no button.
    EXPECT_EQ(buttonNames(*pane),
              (std::vector<std::string>{"amber0@0", "b21@1", "zinc2@2", "empty3@3", "empty4@4", "empty5@5"}));
    const std::vector<Widget*> buttons = pane->buttons();
    auto* amber = dynamic_cast<ElementImage*>(buttons[0]);
    ASSERT_NE(amber, nullptr);
    EXPECT_EQ(amber->getElement(), game().findElement("amber"));
    EXPECT_EQ(amber->getDelegate(), &owner);
    // 80 x 100 fits the 100 x 120 cell, so the picture keeps its own size and sits at the cell's
    // origin.
    EXPECT_EQ(amber->getRect(), ofRectangle(0, 0, 80, 100));
    auto* empty = dynamic_cast<JImage*>(buttons[3]);
    ASSERT_NE(empty, nullptr);
    // An empty cell is a plain image and not an element picture, and therefore neither a drop
    // target nor found by an element's name.
    EXPECT_EQ(dynamic_cast<ElementImage*>(buttons[3]), nullptr);
    EXPECT_EQ(empty->getImageName(), "screens/interface/empty_cell");
    EXPECT_EQ(empty->getRect(), ofRectangle(0, 0, 70, 90));
    // The record holds all nine elements, not just the six that found a cell.
    EXPECT_EQ(pane->laidOutGroup().elements, pane->groupElements());
}

TEST_F(LandscapeElementsPaneTest, AMissingCellEndsTheButtons) {
    open("amber");
    // The cells are looked up by number from "0" on. "2" is missing, so the search stops there and
    // cell "3" stays empty although elements are left.
    auto pane = make({"0 0 0 100 120", "1 100 0 100 120", "3 300 0 100 120"});
    EXPECT_EQ(buttonNames(*pane), (std::vector<std::string>{"amber0@0", "b21@1"}));
}

TEST_F(LandscapeElementsPaneTest, AButtonLargerThanItsCellTakesTheCellSmallerOnesKeepTheirSize) {
    open("amber");
    // Being too large in one direction is enough to take over the whole cell, without keeping the
    // proportions: 80 x 100 in a 60 x 120 cell becomes 60 x 120, so it even gains height.
    auto pane = make({"0 0 0 60 120", "1 100 0 100 80", "2 200 0 100 120", "3 300 0 50 50"});
    const std::vector<Widget*> buttons = pane->buttons();
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_EQ(buttons[0]->getRect(), ofRectangle(0, 0, 60, 120));  // narrower cell
    EXPECT_EQ(buttons[1]->getRect(), ofRectangle(0, 0, 100, 80));  // lower cell
    EXPECT_EQ(buttons[2]->getRect(), ofRectangle(0, 0, 70, 90));   // the empty picture fits
    EXPECT_EQ(buttons[3]->getRect(), ofRectangle(0, 0, 50, 50));
}

TEST_F(LandscapeElementsPaneTest, TheButtonsAreRebuiltWhenTheGroupOrItsElementsChange) {
    auto pane = make(rowCells(10));
    // A WidgetRef turns false once its widget is deleted, which is how this test tells a rebuilt
    // button from one that was kept.
    const WidgetRef first = pane->buttons()[0];
    EXPECT_EQ(pane->buttons()[1]->getName(), "empty1");

    // A newly opened element shows once the pane is refreshed.
    open("ash");
    pane->refresh();
    EXPECT_FALSE(first);
    EXPECT_EQ(pane->buttons()[0]->getName(), "ash0");
    // "b2" has moved to index 1, as Ash now comes before Basalt among the opened ones.
    EXPECT_EQ(pane->buttons()[1]->getName(), "b21");
    frame(*pane, 16);
    // The frame after the refresh finds the record up to date and leaves the same nine buttons.
    EXPECT_EQ(pane->buttons()[0]->getName(), "ash0");
    EXPECT_EQ(pane->buttons().size(), 9u);

    // Another group replaces every button at once.
    const WidgetRef ash = pane->buttons()[0];
    // The old buttons are gone as soon as the call returns, without waiting for a frame.
    pane->setGroup("flames");
    EXPECT_FALSE(ash);
    EXPECT_EQ(buttonNames(*pane), (std::vector<std::string>{"campfire0@0", "fire1@1", "firework2@2"}));
    EXPECT_EQ(pane->groupImage()->getGroup(), "flames");

    // A laid-out record that differs from the wanted one is laid out again on the next frame.
    const WidgetRef campfire = pane->buttons()[0];
    // The record says "flames" without elements while the pane wants three, and this mismatch
    // alone makes the next update build the buttons anew.
    pane->setLaidOutGroup({"flames", {}});
    frame(*pane, 16);
    EXPECT_FALSE(campfire);
    EXPECT_EQ(pane->buttons().size(), 3u);
    EXPECT_EQ(pane->laidOutGroup().elements, pane->groupElements());

    // Releasing deletes the buttons and forgets the elements, not the group.
    const WidgetRef fire = pane->buttons()[1];
    pane->unloadResources();
    EXPECT_FALSE(fire);
    EXPECT_TRUE(pane->buttons().empty());
    EXPECT_TRUE(pane->groupElements().empty());
    // The name survives the release, while the buttons and the element list do not.
    EXPECT_EQ(pane->groupName(), "flames");
}

TEST_F(LandscapeElementsPaneTest, TheGroupPictureFillsItsPlaceAndAClickAsksTheOwnerToCloseUnlessAnimating) {
    auto pane = make(rowCells(10));
    GroupImage* picture = pane->groupImage();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getName(), "group");
    EXPECT_EQ(picture->getGroup(), "rocks");
    EXPECT_EQ(picture->getParent()->getName(), "group_placeholder");
    // The placeholder's size, not the 64.9 x 48.2 of the group pictures.
    EXPECT_EQ(picture->getRect(), ofRectangle(0, 0, 100, 80));
    EXPECT_EQ(pane->placeholderRect(), ofRectangle(10, 20, 100, 80));

    pane->openGroup("rocks", 200.0);
    // Fetched again after the opening has started, so the click comes from the picture the pane
    // holds now.
    picture = pane->groupImage();
    pane->buttonClicked(picture);
    // The opening still runs, so the click is dropped and not kept for later.
    EXPECT_TRUE(owner.calls.empty());
    frame(*pane, 200);
    ASSERT_FALSE(pane->isAnimating());
    JButton stranger("stranger");
    // A click from any other button is ignored, so the one call recorded below comes from the
    // picture.
    pane->buttonClicked(&stranger);
    pane->buttonClicked(picture);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"close rocks"}));
}

TEST_F(LandscapeElementsPaneTest, TheSketchShowsTheGroupsPictureAndGivesTheLastOneBack) {
    auto pane = make(rowCells(10));
    auto* sketch = dynamic_cast<JImage*>(pane->findChild("group_sketch", true));
    ASSERT_NE(sketch, nullptr);
    EXPECT_EQ(pane->sketchImageName(), "groups/sketch/rocks.png");
    EXPECT_NE(sketch->getImage(), nullptr);
    // The number of references while the sketch is shown. After the change of group it must be
    // lower, and the new sketch must have at least one.
    const std::optional<uint32_t> rocksHeld = host.references("groups/sketch/rocks.png");
    ASSERT_TRUE(rocksHeld.has_value());

    pane->setGroup("flames");
    EXPECT_EQ(pane->sketchImageName(), "groups/sketch/flames.png");
    EXPECT_LT(host.references("groups/sketch/rocks.png").value_or(0), *rocksHeld);
    EXPECT_GE(host.references("groups/sketch/flames.png").value_or(0), 1u);

    // No group: the sketch given back is no longer shown, from the next layout on.
    pane->setGroup("");
    // The picture is cleared from the widget by the layout of the next frame, so the test runs one
    // before looking.
    frame(*pane, 16);
    EXPECT_EQ(pane->sketchImageName(), "");
    EXPECT_EQ(sketch->getImage(), nullptr);

    EventLog events({"GROUP_HIDE_AD"});
    pane->unloadResources();
    ASSERT_EQ(events.entries.size(), 1u);
    // The event names the sketch widget as its sender, and it is sent once.
    EXPECT_EQ(events.entries[0].sender, sketch);
}

TEST_F(LandscapeElementsPaneTest, TheDropTargetIsThePictureWithTheLargestOverlap) {
    for (const char* e : {"amber", "ash", "cinder"}) open(e);
    // Opened: amber0, ash1, b22, cinder3 at cells x 0, 100, 200, 300 of the row at (50, 150).
    Widget root("root");
    // The pane and the dragged picture hang under one root but in different parents, so the
    // overlap has to be worked out across two coordinate systems.
    auto pane = make(rowCells(10));
    root.addChild(pane.get(), 0, false);
    Widget layer("layer");
    layer.setRect(ofRectangle(20, 30, 900, 700));
    root.addChild(&layer, 0, false);
    Widget dragged("dragged");
    layer.addChild(&dragged, 0, false);
    auto place = [&](float x, float y, float w, float h) {
        // Given in the pane's coordinates, placed in the layer's.
        dragged.setRect(ofRectangle(x - 20, y - 30, w, h));
    };
    const std::vector<Widget*> buttons = pane->buttons();

    struct Case {
        const char* what;
        ofRectangle at;  // in the pane's coordinates
        const char* expected;
        float share;
    };
    // Pictures are 80 x 100 at x 50, 150, 250, 350 and y 150.
    const std::vector<Case> cases = {
        {"over amber and ash, more of ash", {110, 150, 80, 100}, "ash1", 40.0f * 100 / 8000},
        {"over amber and ash, more of amber", {80, 150, 80, 100}, "amber0", 50.0f * 100 / 8000},
        {"an equal overlap keeps the earlier", {100, 150, 80, 100}, "amber0", 30.0f * 100 / 8000},
        {"partly below", {150, 200, 80, 100}, "ash1", 80.0f * 50 / 8000},
        {"beside every picture", {50, 400, 80, 40}, nullptr, 0.0f},
        {"over the unopened cells only", {450, 150, 80, 100}, nullptr, 0.0f},
    };
    // For the first case the dragged picture spans x 110 to 190. Amber, from 50 to 130, shares 20
    // of it and ash, from 150 to 230, shares 40, so ash wins with 40 * 100 / 8000 = 0.5. At x 100
    // both share 30 and the earlier button stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(c.at.x, c.at.y, c.at.width, c.at.height);
        // Starts at a value no overlap can have, so a share of 0 proves it was written even when
        // nothing is found.
        float share = -1.0f;
        ElementImage* found = pane->findElementUnder(&dragged, &share);
        EXPECT_EQ(found != nullptr ? found->getName() : "none", c.expected != nullptr ? c.expected : "none");
        EXPECT_FLOAT_EQ(share, c.share);
        EXPECT_EQ(pane->findElementUnder(&dragged), found);
    }

    // A hidden picture is never the target: the next one with some overlap is.
    place(110, 150, 80, 100);
    // With ash hidden the same place falls to amber, whose 20 * 100 / 8000 = 0.25 was the smaller
    // share before.
    buttons[1]->setVisible(false);
    float share = 0.0f;
    ElementImage* found = pane->findElementUnder(&dragged, &share);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getName(), "amber0");
    EXPECT_FLOAT_EQ(share, 20.0f * 100 / 8000);

    // The test owns these widgets, so they are taken apart from the innermost outwards before they
    // are destroyed.
    dragged.removeFromParent();
    layer.removeFromParent();
    pane->removeFromParent();
}

TEST_F(LandscapeElementsPaneTest, AnElementsButtonIsFoundByItsExactNameOnly) {
    auto pane = make(rowCells(10), "flames");
    ASSERT_EQ(buttonNames(*pane), (std::vector<std::string>{"campfire0@0", "fire1@1", "firework2@2"}));
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"fire", "fire1"},          // not "campfire0", which comes first and contains it
        {"firework", "firework2"},  // not "fire1", whose element name begins it
        {"campfire", "campfire0"},
        {"camp", nullptr},
        {"work", nullptr},
        {"fire1", nullptr},  // a widget name is no element name
        {"", nullptr},
    };
    // The search compares the element's name and not the widget's, and compares it whole: parts of
    // a name, a name with its index and an empty name all find nothing.
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        BaseElementImage* found = pane->findElementButton(name);
        EXPECT_EQ(found != nullptr ? found->getName() : "none", expected != nullptr ? expected : "none");
    }
    // Unopened cells hold no element.
    auto rocks = make(rowCells(10));
    // "amber" belongs to the group but is unopened, so its cell cannot be found by name.
    EXPECT_EQ(rocks->findElementButton("amber"), nullptr);
    ASSERT_NE(rocks->findElementButton("b2"), nullptr);
}

TEST_F(LandscapeElementsPaneTest, OpeningGrowsAndFadesInFrameByFrame) {
    auto pane = make(rowCells(10));
    Widget* button = pane->buttons()[0];
    Widget* sketch = pane->findChild("group_sketch", true);
    Widget* groupFrame = pane->findChild("group_frame", false);
    // Hidden beforehand, so that the visibility checked in each step comes from the opening
    // itself.
    pane->setVisible(false);
    EventLog events({"SHOW_FRAMED_BANNER", "HIDE_FRAMED_BANNER"});
    pane->openGroup("rocks", 200.0);

    struct Step {
        double at;
        ofRectangle button;
        float alpha;
        bool groupPicture;
        size_t banners;
    };
    // The button's cell rectangle is (0, 0, 80, 100): it grows from its centre (40, 50).
    const std::vector<Step> steps = {
        {0, {40, 50, 0, 0}, 0.0f, false, 0},     {50, {30, 37.5f, 20, 25}, 0.25f, false, 0},
        {100, {20, 25, 40, 50}, 0.5f, false, 0}, {150, {10, 12.5f, 60, 75}, 0.75f, false, 0},
        {200, {0, 0, 80, 100}, 1.0f, true, 1},   {250, {0, 0, 80, 100}, 1.0f, true, 1},
    };
    double now = 0;
    for (const Step& s : steps) {
        // No frame runs for the step at 0, so that row checks the state openGroup leaves behind by
        // itself.
        if (s.at > now) frame(*pane, s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_TRUE(pane->isVisible());
        // At 50 of 200 ms a quarter of the size is reached: 20 x 25 around the centre (40, 50)
        // starts at 40 - 10 = 30 and 50 - 12.5 = 37.5.
        EXPECT_EQ(button->getRect(), s.button);
        EXPECT_NEAR(button->getAlpha(), s.alpha, 1.0f / 255);
        EXPECT_NEAR(sketch->getAlpha(), s.alpha, 1.0f / 255);
        EXPECT_NEAR(groupFrame->getAlpha(), s.alpha, 1.0f / 255);
        // The group picture stays hidden during the growth and appears with the last frame.
        EXPECT_EQ(pane->groupImage()->isVisible(), s.groupPicture);
        // Sent once, when the opening ends; the extra step at 250 shows that later frames do not
        // repeat it.
        EXPECT_EQ(events.count("SHOW_FRAMED_BANNER"), s.banners);
        EXPECT_EQ(pane->isAnimating(), s.at < 200);
    }
    // The sketch fades with the buttons but does not grow.
    EXPECT_EQ(sketch->getRect(), ofRectangle(150, 20, 200, 100));
    EXPECT_EQ(events.count("HIDE_FRAMED_BANNER"), 0u);
}

TEST_F(LandscapeElementsPaneTest, OpeningWithNoDurationShowsTheEndAtOnce) {
    auto pane = make(rowCells(10));
    EventLog events({"SHOW_FRAMED_BANNER"});
    // With a duration of 0 the end state, the event included, is there when the call returns, and
    // no frame is needed.
    pane->openGroup("rocks", 0.0);
    EXPECT_EQ(pane->buttons()[0]->getRect(), ofRectangle(0, 0, 80, 100));
    EXPECT_FLOAT_EQ(pane->buttons()[0]->getAlpha(), 1.0f);
    EXPECT_TRUE(pane->groupImage()->isVisible());
    EXPECT_EQ(events.count("SHOW_FRAMED_BANNER"), 1u);
    EXPECT_FALSE(pane->isAnimating());
}

TEST_F(LandscapeElementsPaneTest, ClosingShrinksFadesAndHidesThePaneFrameByFrame) {
    auto pane = make(rowCells(10));
    Widget* button = pane->buttons()[0];
    EventLog events({"HIDE_FRAMED_BANNER"});
    pane->closeGroup("rocks", 200.0);
    // Unlike the event of the opening, this one is sent at the start, and the last check shows the
    // end does not send it again.
    EXPECT_EQ(events.count("HIDE_FRAMED_BANNER"), 1u);
    EXPECT_FALSE(pane->groupImage()->isVisible());
    frame(*pane, 100);
    // Half of the way leaves half of the size, 40 x 50, around the same centre the opening grew
    // from.
    EXPECT_EQ(button->getRect(), ofRectangle(20, 25, 40, 50));
    EXPECT_NEAR(button->getAlpha(), 0.5f, 1.0f / 255);
    EXPECT_TRUE(pane->isVisible());
    frame(*pane, 100);
    EXPECT_EQ(button->getRect(), ofRectangle(40, 50, 0, 0));
    EXPECT_FLOAT_EQ(button->getAlpha(), 0.0f);
    EXPECT_FALSE(pane->isVisible());
    // The picture's own visibility is restored at the end although the pane is now hidden, so it
    // is not left switched off.
    EXPECT_TRUE(pane->groupImage()->isVisible());
    EXPECT_FALSE(pane->isAnimating());
    EXPECT_EQ(events.count("HIDE_FRAMED_BANNER"), 1u);
}

TEST_F(LandscapeElementsPaneTest, RevealFadesTheGroupInThenKeepsOnlyTheNamedElement) {
    open("amber");
    auto pane = make(rowCells(10));
    // Held through all the phases: index 1 is the named element, 0 another opened one and 2 an
    // empty cell, so both kinds of button are seen fading.
    const std::vector<Widget*> buttons = pane->buttons();
    ASSERT_EQ(buttons[1]->getName(), "b21");
    Widget* sketch = pane->findChild("group_sketch", true);
    pane->setVisible(false);
    EventLog events({"SHOW_FRAMED_BANNER"});
    // Three phases of 700 ms follow each other: the delay, the fade of the whole group to full,
    // and the fade of all but "b2" back to nothing. The frames of 350 ms look at the middle and
    // the end of each.
    pane->revealElement("b2", 700.0, 700.0);

    // The delay: nothing changes yet.
    frame(*pane, 350);
    EXPECT_FALSE(pane->isVisible());
    frame(*pane, 350);
    // At 700 the delay is over: the pane is visible but its buttons still have an alpha of 0.
    EXPECT_TRUE(pane->isVisible());
    EXPECT_TRUE(pane->groupImage()->isVisible());
    EXPECT_FLOAT_EQ(buttons[0]->getAlpha(), 0.0f);
    frame(*pane, 350);
    for (Widget* b : {buttons[0], buttons[1], buttons[2], sketch})
        EXPECT_NEAR(b->getAlpha(), 0.5f, 1.0f / 255);
    EXPECT_EQ(events.count("SHOW_FRAMED_BANNER"), 0u);
    frame(*pane, 350);
    // The group has fully faded in at 1400. A second event follows at 2100, when the others are
    // gone.
    EXPECT_EQ(events.count("SHOW_FRAMED_BANNER"), 1u);
    frame(*pane, 350);
    EXPECT_NEAR(buttons[0]->getAlpha(), 0.5f, 1.0f / 255);
    // At 1750 the named button stays at full while the rest is at half.
    EXPECT_FLOAT_EQ(buttons[1]->getAlpha(), 1.0f);
    frame(*pane, 350);
    EXPECT_FLOAT_EQ(buttons[0]->getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(buttons[2]->getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(sketch->getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(buttons[1]->getAlpha(), 1.0f);
    EXPECT_EQ(buttons[1]->getRect(), ofRectangle(0, 0, 80, 100));
    // The group picture goes at the end as well, so the revealed element is left alone.
    EXPECT_FALSE(pane->groupImage()->isVisible());
    EXPECT_EQ(events.count("SHOW_FRAMED_BANNER"), 2u);
    EXPECT_FALSE(pane->isAnimating());
}

TEST_F(LandscapeElementsPaneTest, RevealingANameNoButtonShowsFadesEveryButtonOut) {
    auto pane = make(rowCells(10));
    // Here 100 is the length of each fade and the delay is 0, so one frame brings the group in and
    // the next takes it out. No button matches the name, so none is spared.
    pane->revealElement("nothing", 100.0, 0.0);
    frame(*pane, 100);
    frame(*pane, 100);
    for (Widget* b : pane->buttons()) EXPECT_FLOAT_EQ(b->getAlpha(), 0.0f) << b->getName();
}

TEST_F(LandscapeElementsPaneTest, APictureReleasedIntoARebuildOfItsPaneIsNotTouchedAfterwards) {
    auto pane = make(rowCells(10), "flames");
    BaseElementImage* fire = pane->findElementButton("fire");
    ASSERT_NE(fire, nullptr);
    const WidgetRef alive(fire);
    // The owner's answer replaces the group, which deletes the released picture while its own
    // touchUp is still running.
    owner.onUp = [&] { pane->setGroup("rocks"); };
    EventLog events({"e_user_interaction"});
    // In the parent's coordinates: the cell's origin.
    fire->touchUp(ofPoint(10, 10, 0));
    EXPECT_FALSE(alive);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"up fire"}));
    // After the owner's answer touchUp has to notice that its widget is gone and stop, so the
    // interaction event that would follow is not sent.
    EXPECT_EQ(events.count("e_user_interaction"), 0u);
    EXPECT_EQ(pane->groupName(), "rocks");
}

TEST_F(LandscapeElementsPaneTest, APaneWithoutItsChildrenOrGameDoesOnlyWhatItCan) {
    // A pane without any of the children it looks up: no cells, no place for the group picture, no
    // sketch and no frame.
    auto pane = widgetFromXml<GroupLandscapeWidgetElements>(
        R"(<GroupLandscapeWidgetElements name="elements" x="30" y="40" width="600" height="500"/>)",
        "screens/landscape.xml");
    Widget root("root");
    root.setRect(ofRectangle(5, 6, 1000, 800));
    // The missing placeholder counts as an empty rectangle at the root's origin. Seen from the
    // pane at (30, 40) that is (-30, -40); the root's own position (5, 6) does not enter.
    root.addChild(pane.get(), 0, false);
    pane->setOwner(&owner);
    pane->refresh();
    pane->setGroup("rocks");
    frame(*pane, 16);
    // The elements come from the game and are there without cells; the record is kept as well,
    // although no button was made.
    EXPECT_EQ(pane->groupElements().size(), 9u);
    EXPECT_TRUE(pane->buttons().empty());
    EXPECT_EQ(pane->groupImage(), nullptr);
    EXPECT_EQ(pane->laidOutGroup().name, "rocks");
    EXPECT_EQ(pane->sketchImageName(), "");
    // The root's origin in the pane's coordinates.
    EXPECT_EQ(pane->placeholderRect(), ofRectangle(-30, -40, 0, 0));
    float share = -1.0f;
    // Nothing dragged finds nothing, and the share is still set to 0.
    EXPECT_EQ(pane->findElementUnder(nullptr, &share), nullptr);
    EXPECT_EQ(share, 0.0f);
    EventLog events({"SHOW_FRAMED_BANNER", "HIDE_FRAMED_BANNER", "GROUP_HIDE_AD"});
    pane->openGroup("rocks", 100.0);
    pane->closeGroup("rocks", 100.0);
    pane->revealElement("b2", 100.0, 0.0);
    // 500 ms are enough for the animations started above to run out, with no widget to work on.
    for (int i = 0; i < 5; ++i) frame(*pane, 100);
    EXPECT_FALSE(pane->isAnimating());
    pane->unloadResources();
    // Without the sketch and the frame no event is sent, neither by the animations nor by the
    // unloading.
    EXPECT_TRUE(events.entries.empty());

    // No current game: the group has no elements.
    host.flow = nullptr;
    pane->setGroup("flames");
    EXPECT_TRUE(pane->groupElements().empty());
    pane->removeFromParent();
}

TEST_F(LandscapeElementsPaneTest, ThePaneIsMadeByItsLayoutName) {
    // The layout files create the pane by this text, so the name must stay registered with the
    // factory; SetUp does the registering. The caller owns what create returns.
    std::unique_ptr<Widget> made(ObjectFactory::instance()->create<Widget>("GroupLandscapeWidgetElements"));
    EXPECT_NE(dynamic_cast<GroupLandscapeWidgetElements*>(made.get()), nullptr);
}

}  // namespace
