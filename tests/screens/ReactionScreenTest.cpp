// The reaction screen over a game flow in memory, driven frame by frame with chosen time steps.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "foundation/ObjectFactory.h"
#include "foundation/SimpleMessageQueue.h"
#include "game/FlowFixtures.h"
#include "platform/FileAccess.h"
#include "screens/reaction/LayoutReaction.h"
#include "screens/widgets/PaneSwitcher.h"
#include "screens/widgets/ScreenPictures.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ParticleWidget.h"

using flowtest::FlowWorld;
using flowtest::PackageSpec;

namespace {

// The size the fixture reports for element pictures. The flight targets, the row of results and
// the range of the random points are computed from it.
constexpr float kCellW = 80.0f;
constexpr float kCellH = 100.0f;
// Length of the flight in milliseconds on the screen's own clock. The way points lie at thirds of
// it.
constexpr double kFlight = 1000.0;

// The smallest tree these tests need. "elements" covers the screen from the origin, so a place
// inside it equals a place on the screen. "center" marks the flight's target with its position,
// (512, 384). The burst "ps_center" is missing on purpose from this list of widgets, because the
// screen adds it itself.
const char* const kScreen = R"(<Widget name="Reaction" width="1024" height="768">
  <Widget name="elements" x="0" y="0" width="1024" height="768"/>
  <Widget name="center" x="512" y="384" width="2" height="2"/>
  <Widget name="reaction" x="0" y="0" width="10" height="10"/>
  <Text name="power" text="%d" x="0" y="0" width="100" height="30" color="FF00FF00"/>
  <Particles name="ps_left_element"/>
  <Particles name="ps_right_element"/>
</Widget>)";

// Records what reaches the Application's command handler.
class ApplicationCommands : public CommandHandler {
  public:
    ApplicationCommands() { CommandDispatcher::instance()->handlerSlot("") = this; }
    ~ApplicationCommands() override { CommandDispatcher::instance()->removeHandler("", this); }
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override {
        // Joins the command with its first parameter, so "layout" with {"ReactionResult"} is kept
        // as "layout ReactionResult". Further parameters are dropped.
        lines.push_back(cmd + (params.empty() ? "" : " " + params[0]));
        return true;
    }
    std::vector<std::string> lines;
};

// Counts one event.
class EventCounter : public EventListener {
  public:
    explicit EventCounter(const char* name) { EventDispatcher::instance()->addListener(name, this); }
    // Leaves every event it listens to, so the dispatcher keeps no pointer to a dead listener.
    ~EventCounter() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    bool onEvent(Event* event) override {
        // Copies the number out of the event, because the pointer belongs to the sender. It suits
        // only events whose payload is an unsigned number.
        values.push_back(*static_cast<const unsigned*>(event->userData));
        return false;
    }
    std::vector<unsigned> values;
};

// One entry of the "elements" array: source("fire", "1,2,3,4") gives
// {"name":"fire","rect":"1,2,3,4"}. The rectangle is passed on as text, so tests can also send
// malformed ones.
std::string source(const std::string& name, const std::string& rect) {
    return R"({"name":")" + name + R"(","rect":")" + rect + R"("})";
}

// The screen is the last member and so the first to be destroyed, while the host, the flow and the
// command handler it uses still exist.
class ReactionScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ObjectFactory::registerWidgets();
        world.flow.load();
        world.flow.switchToGame("main");
        host.gameFlow = &world.flow;
        screenPictures().elementSize = [] { return ofPoint(kCellW, kCellH); };
        // Stands in for real element pictures with plain widgets of a known size. The element's
        // name is kept as a property, and a null element, meaning a name the game does not know,
        // leaves it empty.
        screenPictures().makeElementPicture = [](const Game::ElementInfo* element, const std::string& name,
                                                 ElementTouchDelegate*) {
            auto picture = std::make_unique<Widget>(name);
            picture->setRect(ofRectangle(0, 0, kCellW, kCellH));
            picture->setProperty("element", element != nullptr ? element->name : "");
            return picture;
        };
        TiXmlDocument document;
        document.Parse(kScreen);
        screen.load("screens/reaction.xml", document.RootElement());
    }
    // The hooks are shared by the whole program, so they are cleared for the next test. The screen
    // is unloaded first, while they are still set.
    void TearDown() override {
        screen.unloadResources();
        screenPictures().elementSize = nullptr;
        screenPictures().makeElementPicture = nullptr;
    }

    // Puts the reaction on the board and shows the screen.
    void show(const std::string& text) {
        host.board.addMessage(message_names::kReactionElements, text);
        screen.refresh();
    }
    // Runs frames until the screen's time reaches ms (the last step cut to land on it).
    void runTo(double ms, double step = 16.0) {
        // Going to 1000 in steps of 16 takes 62 full steps to 992 and a last one of 8. A time
        // already passed does nothing, so calls within a visit go forward. The loop ends only
        // because update moves the screen's clock.
        while (screen.getElapsed() < ms) {
            double dt = std::min(step, ms - screen.getElapsed());
            screen.update(dt);
        }
    }
    Widget& elements() { return *screen.findChild("elements", true); }
    // Looks at direct children only. Sources are named by their index in the description, "0" and
    // "1", while result pictures are all named "3", which is why this returns a list.
    std::vector<Widget*> named(const std::string& name) {
        std::vector<Widget*> out;
        for (Widget* child : elements().getChildren())
            if (child->getName() == name) out.push_back(child);
        return out;
    }

    FakeUiHost host;
    ScalerScope scaler{1024, 768};
    FlowWorld world{{PackageSpec("main")}};
    ApplicationCommands application;
    LayoutReaction screen;
};

// The two rectangles are written differently on purpose: one with commas, the other with
// semicolons and an empty field. Both must be read as four numbers, the second as 700, 500, 80,
// 100.
const std::string kTwoSources = R"({"game":"main","elements":[)" + source("fire", "100,200,80,100") + "," +
                                source("water", "700;500;;80;100") +
                                R"(],"results":[{"name":"steam","new":true}],"cost":0})";

TEST_F(ReactionScreenTest, SourcesFlyThroughTwoRandomPointsIntoTheCentre) {
    // The random points as the screen draws them: per point the vertical number first.
    const int w = 1024 - static_cast<int>(kCellW), h = 768 - static_cast<int>(kCellH);
    // Draws the same numbers the screen will draw. Restoring the seed just before show makes the
    // sequence start again, so nothing else may call rand between that and the screen's own draws.
    std::srand(7);
    std::vector<ofPoint> drawn;
    // Two points for each source: 0 and 1 belong to the first picture, 2 and 3 to the second. The
    // ranges are 1024 - 80 = 944 across and 768 - 100 = 668 down, which keeps a whole picture on
    // the screen.
    for (int i = 0; i < 4; ++i) {
        const int y = std::rand() % h;
        const int x = std::rand() % w;
        drawn.emplace_back(static_cast<float>(x), static_cast<float>(y), 0.0f);
    }
    std::srand(7);
    show(kTwoSources);
    ASSERT_EQ(named("0").size(), 1u);
    ASSERT_EQ(named("1").size(), 1u);
    EXPECT_EQ(named("0")[0]->findProperty("element"), "fire");
    EXPECT_EQ(named("1")[0]->findProperty("element"), "water");
    // The upper left corner that puts the middle of a picture on the centre: (472, 334).
    const ofPoint end(512 - kCellW / 2, 384 - kCellH / 2, 0);
    const struct {
        double time;
        ofPoint first, second;
    } cases[] = {
        {0, {100, 200, 0}, {700, 500, 0}},
        {kFlight / 3, drawn[0], drawn[2]},
        {2 * kFlight / 3, drawn[1], drawn[3]},
        {kFlight, end, end},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // The times rise from case to case because the clock cannot be turned back. The shortened
        // last step matters here: it lands exactly on a way point, where the position is known.
        runTo(c.time);
        for (const auto& [picture, at] :
             {std::pair{named("0")[0], c.first}, std::pair{named("1")[0], c.second}}) {
            EXPECT_NEAR(picture->getPosition().x, at.x, 0.5);
            EXPECT_NEAR(picture->getPosition().y, at.y, 0.5);
        }
        // The two ends are left out, as the trails are checked only while the pictures are moving.
        if (c.time > 0 && c.time < kFlight) {
            // The trails ride on the middles of their pictures while they fly.
            const ofPoint middle(kCellW / 2, kCellH / 2, 0);
            EXPECT_EQ(screen.findChild("ps_left_element", true)->getPosition(),
                      named("0")[0]->getPosition() + middle);
            EXPECT_EQ(screen.findChild("ps_right_element", true)->getPosition(),
                      named("1")[0]->getPosition() + middle);
            EXPECT_TRUE(named("0")[0]->isVisible());
        }
    }
    // At the flight's end the sources go and the result shows centred.
    EXPECT_FALSE(named("0")[0]->isVisible());
    EXPECT_FALSE(screen.findChild("ps_left_element", true)->isVisible());
    // The result picture is made when the screen is shown and becomes the visible one when the
    // sources go.
    ASSERT_EQ(named("3").size(), 1u);
    EXPECT_TRUE(named("3")[0]->isVisible());
    EXPECT_EQ(named("3")[0]->getPosition(), end);
}

// Uses a screen of its own, since the fixture's one is unloaded in TearDown and this one must be
// destroyed without that.
TEST_F(ReactionScreenTest, AScreenDestroyedWhileThePicturesFlyTakesThemWithIt) {
    auto flying = std::make_unique<LayoutReaction>();
    TiXmlDocument document;
    document.Parse(kScreen);
    flying->load("screens/reaction.xml", document.RootElement());
    host.board.addMessage(message_names::kReactionElements, kTwoSources);
    flying->refresh();
    double dt = 16.0;
    flying->update(dt);
    // These references turn null when their widget is deleted, so they can tell whether a picture
    // was freed without touching freed memory.
    std::vector<WidgetRef> made;
    for (Widget* child : flying->findChild("elements", true)->getChildren())
        if (child->getName() == "0" || child->getName() == "1" || child->getName() == "3") made.emplace_back(child);
    // Two sources and one result. Without this check an empty list would let the loop at the end
    // pass without testing anything.
    ASSERT_EQ(made.size(), 3u);
    // The program's end takes the screen down as it is, with no unload first.
    flying.reset();
    for (const WidgetRef& picture : made) EXPECT_EQ(picture.get(), nullptr);
}

// The screen is reused for all four cases, so the test also counts on refresh making a finished
// screen ready for a new reaction.
TEST_F(ReactionScreenTest, EachWayOutHandsTheReactionOnOnce) {
    const struct {
        const char* trigger;
        double at;
    } cases[] = {{"end", 0}, {"tap", 300}, {"back", 300}, {"skip", 300}};
    // Touch, back key and command in this order; the code below picks them by index.
    const std::function<void()> ways[] = {[&] { screen.touchUp(ofPoint(5, 5)); }, [&] { screen.onBackKey(); },
                                          [&] { screen.handleCommand("skip", {}); }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger);
        application.lines.clear();
        show(kTwoSources);
        runTo(c.at);
        const std::string trigger = c.trigger;
        if (trigger == "tap") ways[0]();
        if (trigger == "back") ways[1]();
        if (trigger == "skip") ways[2]();
        if (trigger == "end") {
            runTo(kFlight - 16);
            EXPECT_TRUE(application.lines.empty()) << "handed over before the effects ended";
        }
        // Every other way, and the end of the effects, afterwards change nothing.
        for (const auto& way : ways) way();
        // Runs well past the flight's end, where a second hand-over by the effects would show up
        // as a second line.
        runTo(kFlight + 200);
        EXPECT_TRUE(screen.isFinished());
        EXPECT_EQ(application.lines, std::vector<std::string>{"layout ReactionResult"});
        // The result screen gets the very text this screen received. The second pop returns an
        // empty text, which proves that it was posted once.
        EXPECT_EQ(host.board.popMessage(message_names::kReactionResult), kTwoSources);
        EXPECT_EQ(host.board.popMessage(message_names::kReactionResult), "");
        screen.unloadResources();
        EXPECT_TRUE(elements().getChildren().empty());
    }
}

TEST_F(ReactionScreenTest, TheEndHandsOverOneFrameAfterTheBurstIsRemoved) {
    show(kTwoSources);
    // The last step is cut to end exactly at 1000, so the effects finish in this frame and the
    // state between the two frames can be seen.
    runTo(kFlight);
    // The frame that ends the last effect marks the burst; the next one drops it and hands over.
    ASSERT_TRUE(screen.getEffects().entries().empty());
    Widget* burst = screen.findChild("ps_center", true);
    ASSERT_NE(burst, nullptr);
    // Marked but still in the tree, and the reaction is not handed over yet. Removal and hand-over
    // belong to the next frame.
    EXPECT_TRUE(burst->isMarkedForDelete());
    EXPECT_FALSE(screen.isFinished());
    double dt = 16;
    screen.update(dt);
    EXPECT_EQ(screen.findChild("ps_center", true), nullptr);
    EXPECT_TRUE(screen.isFinished());
}

// The command sends the program to the groups but is still reported as not handled. It does not
// count as finishing, so no result is left on the board.
TEST_F(ReactionScreenTest, InitializeLeavesForTheGroupsWithoutHandingOver) {
    show(kTwoSources);
    EXPECT_FALSE(screen.handleCommand("initialize", {}));
    EXPECT_EQ(application.lines, std::vector<std::string>{"layout Groups"});
    EXPECT_FALSE(screen.isFinished());
    EXPECT_EQ(host.board.popMessage(message_names::kReactionResult), "");
}

TEST_F(ReactionScreenTest, SeveralResultsSpreadIntoACentredRow) {
    show(R"({"game":"main","elements":[],"results":[{"name":"steam"},{"name":""},{"name":"mud","new":1},)"
         R"({"name":"nowhere","new":true}],"cost":0})");
    // Four results come in and three stay: the one with an empty name is dropped, while the
    // unknown "nowhere" is kept.
    ASSERT_EQ(screen.getResults().size(), 3u);
    // Mud has "new":1 and is not new, because only a true boolean counts. "nowhere" has true and
    // is.
    const bool isNew[] = {false, false, true};
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(screen.getResults()[k].isNew, isNew[k]) << k;
    const std::vector<Widget*> row = named("3");
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[2]->findProperty("element"), "");  // unknown to the game, still shown
    runTo(kFlight + 500);
    // With several results the spreading runs on after the flight, so halfway through it the
    // screen must still be open.
    EXPECT_FALSE(screen.isFinished());
    runTo(kFlight + 1000);
    // total = 3w + 8; entry k moves by (total/2 - k(w + 4) - w/2, -h/2) from the centre.
    const float total = 3 * kCellW + 8;
    // In numbers: total is 248, left 472 and top 284. The entries end at 556, 472 and 388, so the
    // first result stands rightmost and the row fills towards the left.
    const float left = 512 - kCellW / 2, top = 384 - kCellH / 2 - kCellH / 2;
    const float expected[] = {left + total / 2 - kCellW / 2, left + total / 2 - 3 * kCellW / 2 - 4,
                              left + total / 2 - 5 * kCellW / 2 - 8};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(row[k]->getPosition().x, expected[k], 0.01) << k;
        EXPECT_NEAR(row[k]->getPosition().y, top, 0.01) << k;
    }
    // Centred on the centre with gaps of 4.
    EXPECT_NEAR((row[2]->getPosition().x + row[0]->getPosition().x + kCellW) / 2, 512, 0.01);
    // Entry 2 ends at 388 + 80 = 468 and entry 1 begins at 472.
    EXPECT_NEAR(row[1]->getPosition().x - (row[2]->getPosition().x + kCellW), 4, 0.01);
    runTo(kFlight + 1100);
    EXPECT_TRUE(screen.isFinished());
}

// A size of zero means there is nothing to draw with. The screen then makes no pictures, yet its
// clock still runs to the end and the reaction is handed over unchanged.
TEST_F(ReactionScreenTest, WithoutElementPicturesNothingIsPresentedAndTheReactionStillGoesOn) {
    screenPictures().elementSize = [] { return ofPoint(0, 0); };
    show(kTwoSources);
    EXPECT_TRUE(elements().getChildren().empty());
    runTo(kFlight + 100);
    EXPECT_TRUE(screen.isFinished());
    EXPECT_EQ(host.board.popMessage(message_names::kReactionResult), kTwoSources);
}

// A rectangle of three numbers and a name the game does not know are both skipped. The remaining
// source keeps its index from the description, so it is named "2" and not "0".
TEST_F(ReactionScreenTest, SourcesWithShortRectanglesOrUnknownNamesStayBehind) {
    show(R"({"game":"main","elements":[)" + source("fire", "1,2,3") + "," + source("nothing", "1,2,3,4") +
         "," + source("water", "5,6,80,100") + R"(],"results":[]})");
    EXPECT_TRUE(named("0").empty());
    EXPECT_TRUE(named("1").empty());
    ASSERT_EQ(named("2").size(), 1u);
    // No time has passed yet, so the picture still has exactly the rectangle it was given.
    EXPECT_EQ(named("2")[0]->getRect(), ofRectangle(5, 6, 80, 100));
}

TEST_F(ReactionScreenTest, ThePowerLabelShowsThePowerAndCountsTheCostDown) {
    // A cost of 2.9 counts as 2: the label starts at 100 + 2 = 102 and falls to 100, posting 101
    // and 100. Without a cost the power is posted once. An alarm equal to the power already turns
    // the label red. The cost text brings its own comma, since it is appended to the message.
    const struct {
        const char* cost;
        const char* alarm;
        const char* format;
        std::string first, last;
        bool lastAlarmed;
        std::vector<unsigned> posted;
    } cases[] = {
        {"", nullptr, nullptr, "100", "100", false, {100}},
        {R"(,"cost":2.9)", nullptr, nullptr, "102", "100", false, {101, 100}},
        {"", "100", nullptr, "100", "100", true, {100}},
        // A format from the data with conversions it cannot fill is shown as it stands.
        {"", nullptr, "P %n %s %d", "P %n %s 100", "P %n %s 100", false, {100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first + " " + c.cost);
        auto* label = dynamic_cast<Label*>(screen.findChild("power", true));
        ASSERT_NE(label, nullptr);
        // The same label serves all cases, so its text, colour and properties are put back first.
        // Otherwise a format or alarm from one case would reach the next.
        label->setText(true, "%d");
        label->setColor(0xFF00FF00u);
        for (const char* key : {"format", "init", "baseColor", "alarm"}) label->removeProperty(key);
        if (c.alarm) label->setProperty("alarm", c.alarm);
        if (c.format) label->setProperty("format", c.format);
        EventCounter changes("pentagram_power_changed_d");
        show(std::string(R"({"game":"main","results":[{"name":"steam"}])") + c.cost + "}");
        EXPECT_EQ(label->getText(), c.first);
        // The number is final text. As a key it would be looked up in the translations.
        EXPECT_FALSE(label->isTextKey());
        // Just before two thirds of the flight nothing may have been posted; the count runs in the
        // last third.
        runTo(kFlight * 2 / 3 - 1);
        EXPECT_TRUE(changes.values.empty());
        runTo(kFlight);
        EXPECT_EQ(label->getText(), c.last);
        EXPECT_EQ(label->getTextColor(), c.lastAlarmed ? 0xFFFF0000u : 0xFF00FF00u);
        EXPECT_EQ(changes.values, c.posted);
        screen.unloadResources();
    }
}

// A status bar that records the panes it is asked for.
class RecordingPanes : public Widget, public PaneSwitcher {
  public:
    RecordingPanes() : Widget("status_bar") {}
    // Answers with the pane asked for last, or with an empty name before the first request.
    std::string getCurrentPaneName() const override { return asked.empty() ? "" : asked.back(); }
    void changePane(const std::string& name, const std::string&) override { asked.push_back(name); }
    Widget* getWidget(const std::string&) override { return nullptr; }
    std::vector<std::string> asked;
};

TEST_F(ReactionScreenTest, TheStatusBarShowsThePaneOfTheReactionsGame) {
    // A property of "0" hides the bar, and "1" or no property shows it. In the last case the
    // message names a game that does not exist, so no pane is asked for and the "0" set on "main"
    // has no effect.
    const struct {
        const char* game;
        const char* showStatusBar;  // the game's property; null: none
        std::vector<std::string> asked;
        bool visible;
    } cases[] = {
        {"main", nullptr, {"main"}, true},
        {"main", "0", {"main"}, false},
        {"main", "1", {"main"}, true},
        {"elsewhere", "0", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game) + " " + (c.showStatusBar ? c.showStatusBar : "-"));
        // Not marked as owned, so the test deletes it itself, after the screen has been unloaded.
        auto* panes = new RecordingPanes();
        screen.addChild(panes);
        Game* game = world.game("main");
        // The game outlives the cases, so the property of the case before has to go first.
        game->removeProperty("showStatusBar");
        if (c.showStatusBar) game->setProperty("showStatusBar", c.showStatusBar);
        show(std::string(R"({"game":")") + c.game + R"(","results":[]})");
        EXPECT_EQ(panes->asked, c.asked);
        EXPECT_EQ(panes->isVisible(), c.visible);
        screen.unloadResources();
        delete panes;
    }
}

// The bundled "Reaction" screen of each window shape, made by its class name from its layout file.
class SampleReactionScreenTest : public ::testing::TestWithParam<std::string> {
  protected:
    // Registers the layouts as well as the widgets, because this test has the screen made by its
    // class name. Only the picture size is set here; the test needs no more from a picture than
    // its name and rectangle.
    void SetUp() override {
        ObjectFactory::registerWidgets();
        ObjectFactory::registerLayouts();
        world.flow.load();
        world.flow.switchToGame("main");
        host.gameFlow = &world.flow;
        screenPictures().elementSize = [] { return ofPoint(kCellW, kCellH); };
    }
    // The hook is shared by the whole program and must not leak into other tests.
    void TearDown() override { screenPictures().elementSize = nullptr; }

    FakeUiHost host;
    ScalerScope scaler{1024, 768};
    FlowWorld world{{PackageSpec("main")}};
    ApplicationCommands application;
};

TEST_P(SampleReactionScreenTest, LoadsAndHandsTheReactionOn) {
    const std::string folder = std::string(ZENTRI_DATA_DIR) + "/aspect/" + GetParam() + "/";
    std::string text;
    ASSERT_TRUE(fileaccess::readWhole(folder + "layouts.xml", text));
    // Compared as text, so the order of the attributes and the spacing in the layout list matter
    // as well as their values.
    EXPECT_NE(text.find(R"(<Layout name="Reaction" class="LayoutReaction" xml="reaction.xml"/>)"),
              std::string::npos);
    ASSERT_TRUE(fileaccess::readWhole(folder + "reaction.xml", text));
    TiXmlDocument document;
    document.Parse(text.c_str());
    ASSERT_NE(document.RootElement(), nullptr);
    // Created as a plain widget and then cast, which checks that the name really leads to this
    // class. The unique_ptr keeps the ownership, and the cast pointer only borrows it.
    std::unique_ptr<Widget> made(ObjectFactory::instance()->create<Widget>("LayoutReaction"));
    auto* screen = dynamic_cast<LayoutReaction*>(made.get());
    ASSERT_NE(screen, nullptr);
    screen->load("reaction.xml", document.RootElement());

    for (const char* name : {"elements", "center", "reaction"})
        EXPECT_NE(screen->findChild(name, true), nullptr) << name;
    // A null from the cast means either that the name is missing or that the layout uses another
    // widget type for it.
    EXPECT_NE(dynamic_cast<JImage*>(screen->findChild("reaction_pentagram", true)), nullptr);
    EXPECT_NE(dynamic_cast<Label*>(screen->findChild("power", true)), nullptr);
    for (const char* name : {"ps_left_element", "ps_right_element"})
        EXPECT_NE(dynamic_cast<ParticleWidget*>(screen->findChild(name, true)), nullptr) << name;
    EXPECT_EQ(screen->getProperty("particleSystemName"), "particles/reaction_burst.ps");

    // Read from the loaded layout, because the centre lies elsewhere in each shape.
    const ofRectangle& center = screen->findChild("center", true)->getRect();
    const std::string reaction = R"({"game":"main","elements":[)" + source("fire", "10,10,80,100") + "," +
                                 source("water", "300,40,80,100") +
                                 R"(],"results":[{"name":"steam","new":true}]})";
    host.board.addMessage(message_names::kReactionElements, reaction);
    screen->refresh();
    // Source "0", found as a direct child. Its picture must exist before the flight starts, and
    // the pointer is read again after it, so the picture has to survive until unloading.
    Widget* flying = screen->findChild("elements", true)->findChild("0", false);
    ASSERT_NE(flying, nullptr);
    while (screen->getElapsed() < kFlight) {
        double dt = std::min(16.0, kFlight - screen->getElapsed());
        screen->update(dt);
    }
    // The middle of the picture must meet the position of "center", not the middle of that widget.
    EXPECT_NEAR(flying->getPosition().x + flying->getRect().width / 2, center.x, 0.5);
    EXPECT_NEAR(flying->getPosition().y + flying->getRect().height / 2, center.y, 0.5);
    // The hand-over comes a frame after the effects end, so a few more frames are allowed. The
    // limit makes a screen that never finishes fail below and not hang the test.
    for (int frame = 0; frame < 3 && !screen->isFinished(); ++frame) {
        double dt = 16;
        screen->update(dt);
    }
    EXPECT_TRUE(screen->isFinished());
    EXPECT_EQ(application.lines, std::vector<std::string>{"layout ReactionResult"});
    EXPECT_EQ(host.board.popMessage(message_names::kReactionResult), reaction);
    screen->unloadResources();
}

// Runs the test once per shape. The values double as folder names under aspect, so a new shape
// needs a folder with both layout files.
INSTANTIATE_TEST_SUITE_P(Shapes, SampleReactionScreenTest,
                         ::testing::Values("1024x768", "1366x768", "768x1024"));

}  // namespace
