// The progress, good, offer timer, goal, artifact header and status message of the status bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "StatusBarTestSupport.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/SharedNames.h"
#include "screens/widgets/StatusBarControl.h"
#include "screens/widgets/StatusBarCounters.h"
#include "screens/widgets/StatusBarWidgets.h"
#include "screens/widgets/ToolbarButton.h"
#include "ui/effects/AnimationController.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

using namespace statusbar_test;
using flowtest::FlowWorld;
using flowtest::PackageSpec;

namespace {

// Searches the whole subtree. A missing child, or one that is not a label, gives the marker text,
// so a wrong layout fails with a readable message.
std::string labelText(Widget& widget, const char* name) {
    auto* label = dynamic_cast<Label*>(widget.findChild(name, true));
    return label != nullptr ? label->getText() : "<no label>";
}

// False means hidden or missing alike, so only a true result proves that the child exists. Tests
// that expect a hidden part usually show it at another point too.
bool shown(Widget& widget, const char* name) {
    Widget* child = widget.findChild(name, true);
    return child != nullptr && child->isVisible();
}

class StatusBarWidgetsTest : public ::testing::Test {
  protected:
    // The game must be loaded, current and known to the host before a widget is made, because
    // widgets read it on their first refresh.
    void SetUp() override {
        PackageSpec package("A");
        package.elements = {"fire", "water", "earth", "air", "steam", "mud", "lava"};
        package.reactions = {"fire+water=steam", "earth+water=mud", "fire+earth=lava"};
        package.start = {"fire", "water"};
        package.properties = properties;
        package.listAttributes = "unlocked=\"1\"";
        world = std::make_unique<FlowWorld>(std::vector<PackageSpec>{package});
        world->flow.load();
        world->flow.switchToGame("A");
        host.flow = &world->flow;
        game().saveVersion = 2;  // a save of the current format counts its progress
    }
    Game& game() { return *world->game("A"); }

    // Extra package properties as XML. A derived fixture has to fill this before calling the base
    // SetUp(), which copies it into the package.
    std::string properties;
    StatusHost host;
    std::unique_ptr<FlowWorld> world;
};

// The names are given in differing case to show that the lookup ignores it. typeid on the object
// gives its real class, so a base or derived class made by mistake would not pass.
TEST(StatusBarFactoryNames, EveryNameMakesItsClassWhateverTheCase) {
    ObjectFactory::registerWidgets();
    struct Case {
        const char* name;
        // A reference, since type_info objects cannot be copied.
        const std::type_info& expected;
    };
    const Case cases[] = {
        {"StatusBarElements", typeid(StatusBarElements)},
        {"StatusBarGroups", typeid(StatusBarGroups)},
        {"statusbarprogress", typeid(StatusBarProgress)},
        {"StatusBarItem", typeid(StatusBarItem)},
        {"StatusBarActionBox", typeid(StatusBarActionBox)},
        {"StatusBarGoal", typeid(StatusBarGoal)},
        {"StatusBarArtDescHeader", typeid(StatusBarArtDescHeader)},
        {"StatusBarQuestEndMsg", typeid(StatusBarQuestEndMsg)},
        {"STATUSBARCONTROL", typeid(StatusBarControl)},
        {"ToolbarButton", typeid(ToolbarButton)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Widget> made(ObjectFactory::instance()->create<Widget>(c.name));
        // Has to stop the test on null, because the next line dereferences the widget.
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_EQ(typeid(*made), c.expected) << c.name;
    }
}

// --- progress --------------------------------------------------------------------------------------

TEST(StatusBarProgressPercent, TruncatesAndIsZeroForAnEmptyTotal) {
    struct Case {
        uint32_t opened, total, percent;
    };
    // Fractions are cut, not rounded: 3 of 7 is 42.86 and gives 42. A total of 0 gives 0 even with
    // 5 opened, so there is no division by zero.
    const Case cases[] = {{3, 7, 42}, {0, 5, 0}, {7, 7, 100}, {1, 3, 33}, {0, 0, 0}, {5, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(StatusBarProgress::percentOf(c.opened, c.total), c.percent) << c.opened << "/" << c.total;
}

// No event is posted and no frame is run here: opening an element is enough by itself to make the
// label follow. The expected text uses the same truncating division as the widget.
TEST_F(StatusBarWidgetsTest, ProgressFollowsOpenedElementsToCompletion) {
    auto progress = makeWidget<StatusBarProgress>(
        R"(<StatusBarProgress alias="%s%% done"><Text name="value"/></StatusBarProgress>)");
    ASSERT_TRUE(progress);
    const auto [opened, total] = game().getProgress(false, false);
    // Guards the divisions below, which the test does itself.
    ASSERT_GT(total, 0u);
    EXPECT_EQ(labelText(*progress, "value"), std::to_string(opened * 100 / total) + "% done");

    const std::string before = labelText(*progress, "value");
    game().openElement("steam", 0, false);
    // Read again after the opening, as the pair above is a copy of the earlier numbers.
    const auto [openedNow, totalNow] = game().getProgress(false, false);
    EXPECT_GT(openedNow, opened);
    EXPECT_EQ(labelText(*progress, "value"), std::to_string(openedNow * 100 / totalNow) + "% done");
    EXPECT_NE(labelText(*progress, "value"), before);

    // Together with "fire", "water" and "steam" these make up all seven elements of the package,
    // hence exactly 100.
    for (const char* name : {"mud", "lava", "earth", "air"}) game().openElement(name, 0, false);
    EXPECT_EQ(labelText(*progress, "value"), "100% done");
}

// --- goods -----------------------------------------------------------------------------------------

const char kItemXml[] = R"(<StatusBarItem commodity="%s">
  <Image name="icon_on"/><Image name="icon_off"/>
  <AnimController name="flash" autoPlay="0"><EfxWait time="1"/></AnimController>
</StatusBarItem>)";

// Only the first "%s" is replaced. The template must contain one, since replace() throws when
// find() has found nothing.
std::string itemXml(const std::string& good) {
    std::string xml = kItemXml;
    return xml.replace(xml.find("%s"), 2, good);
}

TEST_F(StatusBarWidgetsTest, ItemShowsTheIconOfTheGoodsCount) {
    // Goods are entered before the items are made. A known good with a count of 0 keeps its item
    // visible with the "off" icon, while an unknown good hides the whole item.
    host.goods.emplace("disable_repetitions", flowtest::FakeCommodity(0));
    auto item = makeWidget<StatusBarItem>(itemXml("disable_repetitions"));
    auto unknown = makeWidget<StatusBarItem>(itemXml("no_such_good"));
    ASSERT_TRUE(item && unknown);
    EXPECT_TRUE(item->isVisible());
    EXPECT_FALSE(shown(*item, "icon_on"));
    EXPECT_TRUE(shown(*item, "icon_off"));
    EXPECT_FALSE(unknown->isVisible());

    // Changing the held count does not tell the item anything; the event that follows is what
    // makes it look at the good again.
    host.goods.at("disable_repetitions").held = 2;
    EventDispatcher::instance()->sendEvent(shared_names::kCommodityChanged, nullptr, nullptr);
    EXPECT_TRUE(shown(*item, "icon_on"));
    EXPECT_FALSE(shown(*item, "icon_off"));
}

TEST_F(StatusBarWidgetsTest, FlashPlaysOnlyOnTheItemOfTheNamedGood) {
    host.goods.emplace("disable_repetitions", flowtest::FakeCommodity(1));
    host.goods.emplace("mana", flowtest::FakeCommodity(1));
    auto repeats = makeWidget<StatusBarItem>(itemXml("disable_repetitions"));
    auto mana = makeWidget<StatusBarItem>(itemXml("mana"));
    ASSERT_TRUE(repeats && mana);
    // Gives null when the item has no such controller, so the result is checked once for both
    // items before any state is read.
    auto flashOf = [](Widget& item) {
        return dynamic_cast<AnimationController*>(item.findChild("flash", true));
    };
    ASSERT_TRUE(flashOf(*repeats) && flashOf(*mana));
    // autoPlay is off in the template, so a later playing state can only come from the event.
    ASSERT_EQ(flashOf(*repeats)->getState(), AnimationController::kStopped);

    // The payload is the address of a std::string, which therefore has to be a named variable and
    // not a literal.
    std::string name = "disable_repetitions";
    EventDispatcher::instance()->post(event_names::kEventStatusbarItemFlash, nullptr, &name);
    EXPECT_EQ(flashOf(*repeats)->getState(), AnimationController::kPlaying);
    EXPECT_EQ(flashOf(*mana)->getState(), AnimationController::kStopped);

    // This event has the right name and even mentions "mana", but its payload is JSON and not a
    // plain string, so no flash may start.
    JEvent json(event_names::kEventStatusbarItemFlash, R"({"name":"mana"})");
    EventDispatcher::instance()->dispatch(&json);
    EXPECT_EQ(flashOf(*mana)->getState(), AnimationController::kStopped) << "a JSON payload names no good";
}

// --- offer timer -----------------------------------------------------------------------------------

TEST_F(StatusBarWidgetsTest, ActionBoxShowsTheEarliestOfferAndHidesWithoutOne) {
    host.x2Left = 0;
    host.actionLeft = 0;
    auto box = makeWidget<StatusBarActionBox>(R"(<StatusBarActionBox>
        <Properties><Property key="alias">ends in %s!</Property></Properties><Text name="timer"/></StatusBarActionBox>)");
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isVisible());

    // The box asks the host for the times in each frame, so no event is needed to make it appear.
    host.actionLeft = 59;
    frame(*box, 16);
    EXPECT_TRUE(box->isVisible());
    // The units appear as their text keys because no translation replaces them here.
    EXPECT_EQ(labelText(*box, "timer"), "ends in 59FORMAT_TIME_SECOND!");

    // With 61 seconds against 59 the box still shows this offer, so the choice goes by kind of
    // offer and not by the shorter time. 61 seconds are split into 1 minute and 1 second.
    host.x2Left = 61;  // the doubling offer goes first
    frame(*box, 16);
    EXPECT_EQ(labelText(*box, "timer"), "ends in 1FORMAT_TIME_MINUTE 1FORMAT_TIME_SECOND!");

    host.x2Left = 0;
    host.actionLeft = 0;
    // Hiding leaves the label alone, so the old time is still in it and is replaced only when an
    // offer runs again.
    frame(*box, 16);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(labelText(*box, "timer"), "ends in 1FORMAT_TIME_MINUTE 1FORMAT_TIME_SECOND!")
        << "keeps its last text";
}

// --- goal ------------------------------------------------------------------------------------------

class StatusBarGoalTest : public StatusBarWidgetsTest {
  protected:
    void SetUp() override {
        // Set before the base SetUp() runs, because that is where the package takes over the
        // properties.
        properties = R"(<Property key="targetElement">lava</Property>)";
        StatusBarWidgetsTest::SetUp();
        // The goal reads its target from the running game, which is also where the tests below
        // replace or remove it.
        game().setProperty("targetElement", "lava");
    }
    // Writes a sheet and a description with a single element, "lava", in the given cell size. Any
    // other element has no frame. Has to run before the goal is made, so that its first refresh
    // finds the pictures.
    void usePictures(int cellWidth, int cellHeight) {
        host.addPicture("elements/sheet", 256, 256);
        host.addFile("elements/elements.xml",
                     "<Background><Size width=\"" + std::to_string(cellWidth) + "\" height=\"" +
                         std::to_string(cellHeight) +
                         R"("/><Layer name="lava" x="1" y="0" path="sheet"/></Background>)");
        pictures = std::make_unique<ElementImagesManager2>();
        pictures->load("elements/elements.xml");
        // The host only points to the manager; the fixture owns it.
        host.pictures = pictures.get();
    }

    ScratchDir dir;
    std::unique_ptr<ElementImagesManager2> pictures;
};

// The icon's size here differs from the default icon height of 50, so a resize by the goal is
// visible in the bounds.
const char kGoalXml[] = R"(<StatusBarGoal msg_alias="Make %s now"><Text name="text"/>
    <Image name="icon" x="5" y="5" width="20" height="20"/></StatusBarGoal>)";

TEST_F(StatusBarGoalTest, IconTakesTheTargetsFrameAtTheIconHeight) {
    usePictures(80, 40);
    // Makes sure that the later comparison of images is not one of null with null.
    ASSERT_NE(pictures->getElementFrame("lava").image, nullptr);
    auto goal = makeWidget<StatusBarGoal>(kGoalXml);
    ASSERT_TRUE(goal);
    auto* icon = dynamic_cast<JImage*>(goal->findChild("icon", true));
    ASSERT_NE(icon, nullptr);
    // The height becomes the default 50 and the width keeps the cell's proportions: 80 * 50 / 40 =
    // 100. The 20 by 20 from the XML is replaced.
    EXPECT_EQ(icon->getBounds(), ofRectangle(0, 0, 100, 50));
    EXPECT_EQ(icon->getImage(), pictures->getElementFrame("lava").image);
    EXPECT_EQ(labelText(*goal, "text"), "Make lava now");
}

TEST_F(StatusBarGoalTest, AnUnknownTargetLeavesTheIconAsItWas) {
    usePictures(80, 40);
    // An element without a frame leaves the icon's size and image alone, but the message still
    // names the target.
    game().setProperty("targetElement", "nothing");
    auto goal = makeWidget<StatusBarGoal>(kGoalXml);
    ASSERT_TRUE(goal);
    auto* icon = dynamic_cast<JImage*>(goal->findChild("icon", true));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getBounds(), ofRectangle(0, 0, 20, 20));
    EXPECT_EQ(icon->getImage(), nullptr);
    EXPECT_EQ(labelText(*goal, "text"), "Make nothing now");
}

TEST_F(StatusBarGoalTest, WithoutATargetNothingChanges) {
    // Removed before the goal is made, so even the first refresh finds no target and the label
    // keeps the text from its XML.
    game().removeProperty("targetElement");
    auto goal =
        makeWidget<StatusBarGoal>(R"(<StatusBarGoal><Text name="text" text="KEEP"/></StatusBarGoal>)");
    ASSERT_TRUE(goal);
    // The element gives neither attribute, so these are the defaults that the other goal tests
    // rely on for the icon height.
    EXPECT_EQ(goal->getMsgAlias(), "PUZ_TARGET_MSG");
    EXPECT_EQ(goal->getIconHeight(), 50.0f);
    EXPECT_EQ(labelText(*goal, "text"), "KEEP");
}

// --- artifact header and status message ------------------------------------------------------------

TEST_F(StatusBarWidgetsTest, ArtifactHeaderShowsTheNameOnceOneIsPosted) {
    // The name fills the %s, while the %d stays literal, so this alias is not a printf format
    // either.
    auto header = makeWidget<StatusBarArtDescHeader>(R"(<StatusBarArtDescHeader>
        <Properties><Property key="alias">About %s (%d)</Property></Properties><Text name="text"/></StatusBarArtDescHeader>)");
    ASSERT_TRUE(header);
    EXPECT_FALSE(shown(*header, "text"));

    ArtDescHeaderEvent event("Old Compass");
    EventDispatcher::instance()->dispatch(&event);
    EXPECT_TRUE(shown(*header, "text"));
    EXPECT_EQ(labelText(*header, "text"), "About Old Compass (%d)");

    // The same event name with a different payload: the header has to check the kind of event
    // before reading a name from it.
    std::vector<std::string> texts = {"Other"};
    EventDispatcher::instance()->post(ArtDescHeaderEvent::kName, nullptr, &texts);
    EXPECT_EQ(header->getHeader(), "Old Compass") << "a payload that is no artifact record is ignored";
}

// The two parts are never shown together: a quest status shows the text and hides the progress,
// and the change is made when the event arrives.
TEST_F(StatusBarWidgetsTest, QuestEndMessageSwapsWithTheProgressPart) {
    auto message = makeWidget<StatusBarQuestEndMsg>(R"(<StatusBarQuestEndMsg><Text name="text"/>
        <Widget name="progress"/></StatusBarQuestEndMsg>)");
    ASSERT_TRUE(message);
    EXPECT_FALSE(shown(*message, "text"));
    EXPECT_TRUE(shown(*message, "progress"));

    auto post = [] { EventDispatcher::instance()->sendEvent("game_status_change", nullptr, nullptr); };
    game().setProperty("game_status", "QUEST_DONE");
    post();
    EXPECT_TRUE(shown(*message, "text"));
    EXPECT_FALSE(shown(*message, "progress"));
    auto* label = dynamic_cast<Label*>(message->findChild("text", true));
    ASSERT_NE(label, nullptr);
    // The status string itself becomes the label's text key, so a new status needs a text under
    // that same name.
    EXPECT_TRUE(label->isTextKey());
    EXPECT_EQ(label->getText(), "QUEST_DONE");

    game().setProperty("game_status", "");
    // The switch works in both directions on the same widget, so the message does not stay once
    // the status is gone.
    post();
    EXPECT_FALSE(shown(*message, "text"));
    EXPECT_TRUE(shown(*message, "progress"));
}

}  // namespace
