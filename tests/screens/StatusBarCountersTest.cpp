// The element and group counters of the status bar: their numbers from the current game, the
// alias as a template, and the shared red flash driven by frame times.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StatusBarTestSupport.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "screens/widgets/StatusBarCounters.h"
#include "ui/widgets/Label.h"

using namespace statusbar_test;
using flowtest::FlowWorld;
using flowtest::PackageSpec;

namespace {

// Must stay equal to the label colour written in counterXml(), because the counter colours its
// number with the label's own colour when no flash is showing red.
constexpr uint32_t kBase = 0xff336699u;
constexpr uint32_t kRed = 0xffff0000u;

// The label lies inside a box, so the counter has to find it below its direct children. The alias
// goes into the attribute unescaped and must not contain quotes or markup characters.
std::string counterXml(const std::string& tag, const std::string& alias) {
    return "<" + tag + " alias=\"" + alias +
           "\"><Widget name=\"box\"><Text name=\"value\" color=\"ff336699\"/>" + "</Widget></" + tag + ">";
}

// Only the opened count is wrapped in colour markup. For kBase, "4" and " / 9" the result is
// "{{color=ff336699}}4{{/color}} / 9".
std::string counted(uint32_t colour, const std::string& count, const std::string& rest) {
    char open[32];
    std::snprintf(open, sizeof open, "{{color=%08x}}", colour);
    return open + count + "{{/color}}" + rest;
}

class StatusBarCountersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The flash records belong to the counter classes and outlive each widget. Without the
        // reset, a flash left running by one test would colour the counts of the next.
        BaseStatusBarElements::sharedFlash() = CounterFlash{};
        BaseStatusBarGroups::sharedFlash() = CounterFlash{};
        PackageSpec second("B");
        // "fire" is in both packages and counts once: six elements of A plus four of B minus one
        // gives the total of 9.
        second.elements = {"fire", "stone", "sand", "glass"};
        second.reactions = {"fire+sand=glass"};
        second.start = {"fire", "stone", "sand"};
        PackageSpec first("A");
        // The link to B is what brings B's elements into the total while A is the current game.
        first.listAttributes = "next=\"B\" unlocked=\"1\"";
        world = std::make_unique<FlowWorld>(std::vector<PackageSpec>{first, second});
        world->flow.load();
        world->flow.switchToGame("A");
        // Counters reach the game through the host, and makeWidget() refreshes them at once, so
        // this has to be set before a test makes one.
        host.flow = &world->flow;
    }
    void TearDown() override {
        BaseStatusBarElements::sharedFlash() = CounterFlash{};
        BaseStatusBarGroups::sharedFlash() = CounterFlash{};
    }

    // A missing label gives a marker text, so that it cannot be mistaken for a label with empty
    // text.
    static std::string text(Widget& counter) {
        auto* label = dynamic_cast<Label*>(counter.findChild("value", true));
        return label != nullptr ? label->getText() : "<no label>";
    }
    static void postUpdate() {
        EventDispatcher::instance()->sendEvent(event_names::kEventUpdateStatusbar, nullptr, nullptr);
    }

    StatusHost host;
    std::unique_ptr<FlowWorld> world;
};

TEST_F(StatusBarCountersTest, CountersShowOpenedOfTotalInTheAliasTemplate) {
    auto elements = makeWidget<StatusBarElements>(counterXml("StatusBarElements", "%s / %s"));
    auto groups = makeWidget<StatusBarGroups>(counterXml("StatusBarGroups", "[%s of %s]"));
    ASSERT_TRUE(elements && groups);
    // A has fire, water, earth and air open of its six; B adds stone, sand and glass. Every
    // element has a group of its own, so the groups count alike.
    EXPECT_EQ(text(*elements), counted(kBase, "4", " / 9"));
    EXPECT_EQ(text(*groups), "[" + counted(kBase, "4", " of 9]"));

    // "steam" is one of A's own elements, so the opened count rises from 4 to 5 while the total
    // stays at 9.
    world->game("A")->openElement("steam", 0, false);
    postUpdate();
    EXPECT_EQ(elements->getCount(), 5u);
    EXPECT_EQ(groups->getCount(), 5u);
    EXPECT_EQ(groups->getTotal(), 9u);
}

// The alias is not treated as a printf format. The first two %s take the count and the total, %%
// becomes a single percent sign, and %d, %n, %x or a third %s stay as written. With one place the
// total is dropped, and with none the text shows no number.
TEST_F(StatusBarCountersTest, AliasTextsBeyondTheTwoPlacesStayLiteral) {
    struct Case {
        const char* alias;
        std::string expected;
    };
    const Case cases[] = {
        {"%s/%s", counted(kBase, "4", "/9")},
        {"%d %s %s", "%d " + counted(kBase, "4", " 9")},
        {"%n%x%s", "%n%x" + counted(kBase, "4", "")},
        {"100%% %s of %s", "100% " + counted(kBase, "4", " of 9")},
        {"%s %s %s", counted(kBase, "4", " 9 %s")},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        auto elements = makeWidget<StatusBarElements>(counterXml("StatusBarElements", c.alias));
        ASSERT_TRUE(elements);
        EXPECT_EQ(text(*elements), c.expected) << c.alias;
    }
}

TEST_F(StatusBarCountersTest, UpdateFlashesTheCountRedAndBackOverOneAndAHalfSeconds) {
    auto elements = makeWidget<StatusBarElements>(counterXml("StatusBarElements", "%s/%s"));
    ASSERT_TRUE(elements);
    frame(*elements, 100);
    EXPECT_EQ(text(*elements), counted(kBase, "4", "/9")) << "no flash before the event";

    postUpdate();
    // Elapsed time of the flash after each frame, and the colour the count has then: red at the
    // start of steps 0 and 2, the label's own colour at the start of step 1 and after the end.
    struct Step {
        double frameMs;
        uint32_t colour;
        bool running;
    };
    // The frames add up to 0, 500, 1000 and 1500 ms. The opening frame of 0 ms shows the red start
    // without using up any time, and the last one reaches the end of the third step and stops the
    // flash.
    const Step steps[] = {{0, kRed, true}, {500, kBase, true}, {500, kRed, true}, {500, kBase, false}};
    for (const Step& s : steps) {
        frame(*elements, s.frameMs);
        EXPECT_EQ(text(*elements), counted(s.colour, "4", "/9")) << "after a frame of " << s.frameMs;
        EXPECT_EQ(BaseStatusBarElements::sharedFlash().running, s.running);
    }
    // A frame after the end must neither restart the flash nor change the colour.
    frame(*elements, 16);
    EXPECT_EQ(text(*elements), counted(kBase, "4", "/9"));
}

TEST_F(StatusBarCountersTest, CountersOfOneClassShareTheirFlashAndAdvanceItTogether) {
    auto first = makeWidget<StatusBarElements>(counterXml("StatusBarElements", "%s/%s"));
    auto second = makeWidget<StatusBarElements>(counterXml("StatusBarElements", "%s/%s"));
    auto groups = makeWidget<StatusBarGroups>(counterXml("StatusBarGroups", "%s/%s"));
    ASSERT_TRUE(first && second && groups);
    postUpdate();
    // Each elements counter adds its own 250 ms: the second frame ends the shared record's first
    // step, so the second counter already shows the label's colour.
    frame(*first, 250);
    // Half of the 500 ms step has passed. The other counter's 250 ms completes it, so two counters
    // updated in every frame get through the flash in half the time.
    EXPECT_EQ(BaseStatusBarElements::sharedFlash().step, 0);
    frame(*second, 250);
    EXPECT_EQ(BaseStatusBarElements::sharedFlash().step, 1);
    EXPECT_EQ(BaseStatusBarElements::sharedFlash().elapsed, 0.0);
    EXPECT_EQ(text(*second), counted(kBase, "4", "/9"));
    EXPECT_EQ(BaseStatusBarGroups::sharedFlash().step, 0) << "the groups' flash runs on its own";
    // A frame of 0 ms redraws the text without advancing the flash, so the groups still show their
    // red start.
    frame(*groups, 0);
    EXPECT_EQ(text(*groups), counted(kRed, "4", "/9"));
}

TEST_F(StatusBarCountersTest, UnloadedCountersNoLongerListen) {
    auto elements = makeWidget<StatusBarElements>(counterXml("StatusBarElements", "%s/%s"));
    ASSERT_TRUE(elements);
    elements->unloadResources();
    world->game("A")->openElement("steam", 0, false);
    postUpdate();
    // The count stays at its old value because the event no longer arrives; the refresh below
    // reads the game again and finds the fifth element.
    EXPECT_EQ(elements->getCount(), 4u);
    elements->refresh();
    EXPECT_EQ(elements->getCount(), 5u);
}

TEST_F(StatusBarCountersTest, WithoutACurrentGameOrLabelNothingBreaks) {
    // Cleared before the counter is made, so that its very first count already runs without a game
    // and gives 0 of 0.
    host.flow = nullptr;
    auto elements = makeWidget<StatusBarElements>(counterXml("StatusBarElements", "%s/%s"));
    ASSERT_TRUE(elements);
    EXPECT_EQ(text(*elements), counted(kBase, "0", "/0"));
    // With no children there is no label to write to, and both the event and the frame have to
    // cope with that.
    auto bare = makeWidget<StatusBarGroups>("<StatusBarGroups alias=\"%s/%s\"/>");
    ASSERT_TRUE(bare);
    postUpdate();
    frame(*bare, 100);
    EXPECT_EQ(bare->getValueLabel(), nullptr);
}

}  // namespace
