#include <tinyxml.h>

#include "foundation/EventNames.h"
#include "planet/PlanetTutorials.h"
#include "planet/PlanetFixtures.h"

namespace planettest {
namespace {

using PlanetTutorialsTest = PlanetTest;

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
        widget.setRect({c.x - 5.0f, c.y - 5.0f, 10.0f, 10.0f});
        if (c.property != nullptr) widget.setProperty("tutorial_direction", c.property);
        EXPECT_EQ(chooseTutorialDirection(&widget), c.direction) << c.x << "," << c.y;
    }
    EXPECT_EQ(chooseTutorialDirection(nullptr), 5);
}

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
    counter.count = &asked;
    EventDispatcher::instance()->addListener(event_names::kEShowTut02, &counter);
    first.activate();
    for (bool payload : {true, false, true}) {
        bool value = payload;
        EventDispatcher::instance()->post(event_names::kEShowerFinish, this, &value);
    }
    EXPECT_EQ(first.elementShowedCount, 1);
    EXPECT_FALSE(first.complete);
    bool last = false;
    EventDispatcher::instance()->post(event_names::kEShowerFinish, this, &last);
    EXPECT_TRUE(first.complete);
    EXPECT_EQ(asked, 1);
    first.onDialogResult(nullptr, 0);
    EXPECT_EQ(asked, 2);

    TiXmlElement element("Tutorial");
    first.writeState(&element);
    PlanetTutorial01 again;
    again.readState(&element);
    EXPECT_TRUE(again.complete);
    EXPECT_EQ(again.elementShowedCount, 2);
    again.reset();
    EXPECT_FALSE(again.complete);
    EXPECT_EQ(again.elementShowedCount, 0);
    first.deactivate();
    EventDispatcher::instance()->removeListenerFromAll(&counter);
}

TEST_F(PlanetTutorialsTest, TheSecondCompletesEvenWithoutABackButton) {
    PlanetTutorial02 second;
    second.activate();
    EventDispatcher::instance()->sendEvent(event_names::kEShowTut02, this, nullptr);
    EXPECT_TRUE(second.complete);
    EXPECT_TRUE(second.hintPopup().getArrows().empty());
    second.deactivate();
}

TEST_F(PlanetTutorialsTest, TheThirdArmsOnlyWithNewMissionsAndCountsDown) {
    struct MissionHost : FakeHost {
        int count = 0;
        int newMissionCount() override { return count; }
    } missions;
    setPlanetHost(&missions);
    PlanetTutorial03 third;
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

}  // namespace
}  // namespace planettest
