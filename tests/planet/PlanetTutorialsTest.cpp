/*
 * Drives the planet tutorials and their direction chooser by hand, with events, ticks and widgets
 * made inside the tests. A tutorial is activated first, then fed an event, a dialog result or a
 * timer call, and its public fields are read right after that step. The event dispatcher is shared
 * through instance(), so a listener living on a test's stack has to be taken off before the test
 * returns. The last test reads layout files from the data folder instead and joins the chooser,
 * the popup's displacement and the laid-out boxes into one overlap check.
 */
#include <tinyxml.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/EventNames.h"
#include "planet/PlanetTutorials.h"
#include "planet/PlanetFixtures.h"
#include "screens/tutorials/TutorialPopup.h"

namespace planettest {
namespace {

using PlanetTutorialsTest = PlanetTest;

// A tutorial_direction property decides first; without one the widget's centre does. The numbers
// fit a 1366 by 768 screen, where distances count as shares of width and height: at 20,20 the side
// is 20/1366 = 0.015 away and the top 20/768 = 0.026, so the side wins and the result is left_up.
TEST_F(PlanetTutorialsTest, DirectionsFromThePropertyOrThePlaceOnTheScreen) {
    struct Case {
        const char* property;
        float x, y;
        int direction;
    } cases[] = {
        {"down_right", 683.0f, 384.0f, 902},
        {nullptr, 60.0f, 20.0f, 69},       // top-left tenth, relatively as far from the side: up_left
        {nullptr, 20.0f, 20.0f, 164},      // top-left tenth, relatively nearer the side: left_up
        {nullptr, 1300.0f, 760.0f, 902},   // bottom-right tenth: down_right
        {nullptr, 1346.0f, 748.0f, 391},   // bottom-right tenth, nearer the side: right_down
        {nullptr, 30.0f, 350.0f, 5},       // near the left edge above the middle: left
        {nullptr, 600.0f, 30.0f, 4},       // near the top a little left of the middle: up
        {nullptr, 1300.0f, 400.0f, 6},     // near the right edge: right
    };
    for (const Case& c : cases) {
        Widget widget("anchor");
        // Half the 10-unit size is taken off so that the centre, not the corner, lands on the
        // case's point.
        widget.setRect({c.x - 5.0f, c.y - 5.0f, 10.0f, 10.0f});
        if (c.property != nullptr) widget.setProperty("tutorial_direction", c.property);
        EXPECT_EQ(chooseTutorialDirection(&widget), c.direction) << c.x << "," << c.y;
    }
    // No widget at all gives the same code as left.
    EXPECT_EQ(chooseTutorialDirection(nullptr), 5);
}

// Only a false payload counts as an appearance. The run true, false, true leaves the count at 1,
// and the next false brings it to 2, which completes the tutorial and sends the request for the
// second one.
TEST_F(PlanetTutorialsTest, TheFirstTutorialFinishesAfterTwoAppearancesAndAsksForTheSecond) {
    PlanetTutorial01 first;
    int asked = 0;
    struct Counter : EventListener {
        int* count;
        bool onEvent(Event*) override {
            ++*count;
            return false;
        }
    } counter;
    // Set before registration, because onEvent dereferences the pointer on its first call.
    counter.count = &asked;
    EventDispatcher::instance()->addListener(event_names::kEShowTut02, &counter);
    first.activate();
    for (bool payload : {true, false, true}) {
        bool value = payload;
        // The payload is the address of a loop local, so it is valid only for the duration of the
        // post; the checks below likewise rely on delivery before post returns.
        EventDispatcher::instance()->post(event_names::kEShowerFinish, this, &value);
    }
    EXPECT_EQ(first.elementShowedCount, 1);
    EXPECT_FALSE(first.complete);
    bool last = false;
    EventDispatcher::instance()->post(event_names::kEShowerFinish, this, &last);
    EXPECT_TRUE(first.complete);
    EXPECT_EQ(asked, 1);
    // A dialog result sends the request again even though the tutorial is already complete.
    first.onDialogResult(nullptr, 0);
    EXPECT_EQ(asked, 2);

    TiXmlElement element("Tutorial");
    first.writeState(&element);
    // A fresh object proves that both the flag and the count travel through the XML element.
    PlanetTutorial01 again;
    again.readState(&element);
    EXPECT_TRUE(again.complete);
    EXPECT_EQ(again.elementShowedCount, 2);
    again.reset();
    EXPECT_FALSE(again.complete);
    EXPECT_EQ(again.elementShowedCount, 0);
    first.deactivate();
    // The dispatcher holds a pointer to this stack object, so it must be removed before the scope
    // ends.
    EventDispatcher::instance()->removeListenerFromAll(&counter);
}

TEST_F(PlanetTutorialsTest, TheSecondCompletesEvenWithoutABackButton) {
    PlanetTutorial02 second;
    second.activate();
    EventDispatcher::instance()->sendEvent(event_names::kEShowTut02, this, nullptr);
    EXPECT_TRUE(second.complete);
    // With no back button to point at, no arrow is made, yet the tutorial still counts as done and
    // cannot block progress.
    EXPECT_TRUE(second.hintPopup().getArrows().empty());
    second.deactivate();
}

// Activation with zero new missions leaves the delay at 0. With two it arms 1000 at tick 100: tick
// 700 is 600 later and too early, tick 1150 is 1050 later and completes it.
TEST_F(PlanetTutorialsTest, TheThirdArmsOnlyWithNewMissionsAndCountsDown) {
    struct MissionHost : FakeHost {
        int count = 0;
        int newMissionCount() override { return count; }
    } missions;
    setPlanetHost(&missions);
    PlanetTutorial03 third;
    // With no tutorial files there is nothing to show, which the completion check further down
    // depends on.
    ASSERT_TRUE(tutorialFiles.files.empty());
    third.activate();
    EXPECT_EQ(third.delay, 0.0);
    missions.count = 2;
    missions.tick = 100;
    third.activate();
    EXPECT_EQ(third.delay, 1000.0);
    missions.tick = 700;
    third.onTimer(nullptr);
    EXPECT_FALSE(third.complete);
    missions.tick = 1150;
    third.onTimer(nullptr);
    EXPECT_TRUE(third.complete) << "complete even though nothing could be shown";
    EXPECT_EQ(third.delay, 0.0);
}

// In every shape, the arrow that points at the planet's Back, with its plate of text and its
// bobbing, stays off the toolbar's other buttons.
TEST_F(PlanetTutorialsTest, TheArrowToBackLeavesTheOtherToolbarButtonsFree) {
    namespace fs = std::filesystem;
    // Counts the shapes really checked, since folders without a readable planet.xml are skipped
    // and an empty run would otherwise pass.
    int shapes = 0;
    for (const fs::directory_entry& aspect : fs::directory_iterator(fs::path(ZENTRI_DATA_DIR) / "aspect")) {
        TiXmlDocument planet;
        if (!planet.LoadFile((aspect.path() / "planet.xml").string().c_str()) || planet.RootElement() == nullptr)
            continue;
        const std::string shape = aspect.path().filename().string();
        int designWidth = 0, designHeight = 0;
        // The folder name carries the design size, so "1366x768" gives 1366 and 768; both numbers
        // must parse.
        ASSERT_EQ(std::sscanf(shape.c_str(), "%dx%d", &designWidth, &designHeight), 2) << shape;
        host.design = ofPoint(static_cast<float>(designWidth), static_cast<float>(designHeight), 0.0f);

        const TiXmlElement* toolbar = nullptr;
        for (const TiXmlElement* e = planet.RootElement()->FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
            if (e->Attribute("name") != nullptr && std::string(e->Attribute("name")) == "toolbar") toolbar = e;
        ASSERT_NE(toolbar, nullptr) << shape;
        // The bar is placed from the origin and its buttons from the bar's corner, which puts all
        // boxes in one coordinate system.
        const LaidOutBox bar = laidOutBox(toolbar, 0.0f, 0.0f);
        std::vector<LaidOutBox> others;
        Widget back("back");
        bool haveBack = false;
        for (const TiXmlElement* e = toolbar->FirstChildElement("Button"); e != nullptr;
             e = e->NextSiblingElement("Button")) {
            const LaidOutBox box = laidOutBox(e, bar.x, bar.y);
            if (box.name != "back") {
                others.push_back(box);
                continue;
            }
            haveBack = true;
            back.setRect({box.x, box.y, box.width, box.height});
            // The button's own properties are copied because a tutorial_direction among them
            // overrides the choice by position.
            if (const TiXmlElement* properties = e->FirstChildElement("Properties"))
                for (const TiXmlElement* p = properties->FirstChildElement("Property"); p != nullptr;
                     p = p->NextSiblingElement("Property"))
                    if (p->Attribute("key") != nullptr && p->GetText() != nullptr)
                        back.setProperty(p->Attribute("key"), p->GetText());
        }
        ASSERT_TRUE(haveBack) << shape;
        ASSERT_FALSE(others.empty()) << shape;
        ++shapes;

        const int direction = chooseTutorialDirection(&back);
        const TutorialPopup popup;
        const fs::path arrowPath = aspect.path() / popup.getArrowFile(direction);
        TiXmlDocument arrow;
        ASSERT_TRUE(arrow.LoadFile(arrowPath.string().c_str())) << arrowPath;
        const ofRectangle b = TutorialPopup::screenRectOf(&back);
        // The arrow's origin is the button's centre moved by an offset that depends on the
        // direction and the button's size.
        const ofPoint tip = ofPoint(b.x + b.width / 2.0f, b.y + b.height / 2.0f, 0.0f) +
                            TutorialPopup::getDisplacement(direction, b.width, b.height);
        float amplitude = 0.0f, speedX = 0.0f, speedY = 0.0f;
        arrow.RootElement()->QueryFloatAttribute("amp", &amplitude);
        if (const char* speed = arrow.RootElement()->Attribute("speed")) std::sscanf(speed, "%f %f", &speedX, &speedY);
        // The arrow sways only along an axis with a nonzero speed: amp 10 with speed "0 2" gives 0
        // across and 10 down. Missing attributes leave the zeros set above, meaning no sway.
        const float swayX = speedX != 0.0f ? amplitude : 0.0f;
        const float swayY = speedY != 0.0f ? amplitude : 0.0f;
        for (const TiXmlElement* part = arrow.RootElement()->FirstChildElement(); part != nullptr;
             part = part->NextSiblingElement()) {
            const LaidOutBox drawn = laidOutBox(part, tip.x, tip.y);
            for (const LaidOutBox& other : others) {
                EXPECT_TRUE(apart(drawn, other, swayX, swayY))
                    << "the arrow's " << drawn.name << " (" << arrowPath.filename() << ") covers " << other.name
                    << " in " << shape;
            }
        }
    }
    // A shape added to or dropped from the data folder has to be matched here.
    EXPECT_EQ(shapes, 3);
}

}  // namespace
}  // namespace planettest
