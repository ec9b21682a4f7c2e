/*
 * Runs the planet screen frame by frame against the fake host: the visit with its intro or its
 * presentation of new elements, the way back, and touch, wheel and pinch input. The fixture builds
 * a planet of nine element layers in code. Its enter method makes the model first, then the
 * screen, and refresh starts the visit, so games, settings, messages and event logs must be in
 * place before it. Animations advance through update, while host.tick stamps the drags. The last
 * two tests leave the fixture and walk the bundled layout files instead.
 */
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/EventNames.h"
#include "graphics/ScreenScaler.h"
#include "planet/PlanetLayout.h"
#include "planet/PlanetFixtures.h"
#include "ui/widgets/JButton.h"

namespace planettest {
namespace {

// Records the events of the names it listens to, with their bool payloads where they have one.
class EventLog : public EventListener {
  public:
    // The dispatcher is global and keeps this object's address, so the destructor has to take it
    // out again. Only events sent after construction are recorded, hence the tests make their log
    // before they enter.
    explicit EventLog(std::initializer_list<const char*> names) {
        for (const char* name : names) EventDispatcher::instance()->addListener(name, this);
    }
    ~EventLog() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    bool onEvent(Event* event) override {
        std::string entry(event->name);
        // Only this event's payload is read as a bool; another event may carry a pointer to
        // something else, and the cast would misread it. A finish without payload is logged by its
        // bare name.
        if (event->name == event_names::kEShowerFinish && event->userData != nullptr)
            entry += *static_cast<bool*>(event->userData) ? ":true" : ":false";
        seen.push_back(entry);
        return false;
    }
    int count(const std::string& entry) const { return static_cast<int>(std::count(seen.begin(), seen.end(), entry)); }
    std::vector<std::string> seen;
};

const std::vector<std::string> kElements{"fire", "water", "earth", "air", "steam", "mud", "lava", "dust", "rain"};

// The planet screen on a 1366 x 768 design with a 500 x 500 planet of nine 40 x 40 layers.
class PlanetScreenTest : public PlanetTest {
  protected:
    void SetUp() override {
        PlanetTest::SetUp();
        ScreenScaler& scaler = ScreenScaler::instance();
        savedWidth_ = scaler.designWidth;
        savedHeight_ = scaler.designHeight;
        scaler.designWidth = 1366;
        scaler.designHeight = 768;
        std::string xml;
        for (size_t i = 0; i < kElements.size(); ++i) {
            // Layers sit on a circle of radius 180 around (250, 250); 230 is that centre less half
            // of a 40 unit layer. fire at 0 degrees lands on (230, 50), water at 40 degrees on
            // (345, 93).
            const float angle = static_cast<float>(i) * 40.0f * static_cast<float>(M_PI) / 180.0f;
            const int x = 230 + static_cast<int>(180.0f * std::sin(angle));
            const int y = 230 - static_cast<int>(180.0f * std::cos(angle));
            xml += "<Layer path=\"planet/" + kElements[i] + "\" name=\"" + kElements[i] + "\" x=\"" +
                   std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"40\" height=\"40\" prior=\"" +
                   std::to_string(i) + "\"/>";
        }
        // The globe fills the planet and comes first, without a prior attribute. No game knows it,
        // so it becomes a layer but no element.
        host.files["/res/planet/planet.xml"] = "<Layer path=\"planet/globe\" name=\"globe\" width=\"500\" height=\"500\"/>" + xml;
        host.starts = {"fire", "water", "earth", "air"};
        oneGame({kElements.begin(), kElements.end()}, {"fire", "water", "earth", "air"});
        host.settings.setBool("showed_intro", true);
    }
    void TearDown() override {
        // The screen goes first because it works on the model, and both go before the base class
        // unplugs the host.
        layout.reset();
        model.reset();
        ScreenScaler::instance().designWidth = savedWidth_;
        ScreenScaler::instance().designHeight = savedHeight_;
        PlanetTest::TearDown();
    }
    // Builds the model and the screen and enters it.
    void enter() {
        // The model is registered before the screen is built, because the layers are bound to its
        // elements. A test may call this again for a new model and screen over the same host data.
        model = makeModel();
        layout = std::make_unique<PlanetLayout>();
        layout->setRegistryName("Planet");
        auto* ui = new Widget("ui");
        ui->setOwned(true);
        ui->setRect({0.0f, 0.0f, 1366.0f, 100.0f});
        for (const char* name : {"rot_left", "rot_right"}) {
            auto* button = new JButton();
            button->setName(name);
            button->setOwned(true);
            button->setRect({name[4] == 'l' ? 0.0f : 1266.0f, 0.0f, 100.0f, 100.0f});
            ui->addChild(button);
        }
        layout->addChild(ui);
        auto* planet = new PlanetWidget();
        planet->setOwned(true);
        // Centred on the design: (1366 - 500) / 2 = 433 and (768 - 500) / 2 = 134, which puts the
        // planet's centre on (683, 384), the point the input tests aim at.
        planet->setRect({433.0f, 134.0f, 500.0f, 500.0f});
        planet->buildLayers();
        layout->addChild(planet);
        layout->refresh();
    }
    void frames(double ms, double frame = 16.0) {
        // Whole frames only, so the time is rounded up: 100 ms at 16 ms make seven frames and 112
        // ms.
        for (double t = 0; t < ms; t += frame) {
            double dt = frame;
            layout->update(dt);
        }
    }
    ofPoint centre() { return layout->getControl().getMover()->centre(); }
    // Opens elements in the main game and syncs the model.
    void open(std::initializer_list<const char*> names) {
        // The host's game data changes here. The model takes it over when enter builds it or when
        // a test calls syncShownElements.
        for (const char* name : names) host.games[0].openedElements.insert(name);
    }

    std::unique_ptr<PlanetLogic> model;
    std::unique_ptr<PlanetLayout> layout;
    uint32_t savedWidth_ = 0;
    uint32_t savedHeight_ = 0;
};

TEST_F(PlanetScreenTest, BuildsTheLayersBindsTheElementsAndHidesUnpresentedOnes) {
    open({"steam"});
    enter();
    PlanetWidget* planet = layout->getPlanet();
    ASSERT_NE(planet, nullptr);
    Widget* root = planet->findChild("root", false);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildren().size(), kElements.size() + 1);
    EXPECT_EQ(model->findElement("fire")->image, planet->findChild("fire", true));
    EXPECT_TRUE(model->findElement("fire")->image->isVisible());
    EXPECT_EQ(model->findElement("globe"), nullptr);
    EXPECT_EQ(model->findElement("fire")->image->getImageName(), "/planet/images/fire.png");
    EXPECT_EQ(model->findElement("fire")->image->getProperty("color"), "-1");
    EXPECT_FALSE(model->findElement("mud")->image->isVisible());
    planet->buildLayers();  // a second build through load is skipped: root exists
    planet->load("", nullptr);
    EXPECT_EQ(planet->findChild("root", false)->getChildren().size(), kElements.size() + 1);
}

TEST_F(PlanetScreenTest, LayerImagePathsTakeTheLastSegment) {
    struct Case {
        const char* path;
        const char* image;
    } cases[] = {{"planet/fire", "/planet/images/fire.png"},
                 {"a/b/c", "/planet/images/c.png"},
                 {"nofolder", "/planet/images/nofolder.png"},
                 {"", "/planet/images/.png"},
                 {"trailing/", "/planet/images/.png"}};
    // Only the text after the last slash is used, and a path without a slash counts as a whole. An
    // empty rest still gives a path, with nothing before .png.
    for (const Case& c : cases) EXPECT_EQ(PlanetWidget::layerImagePath(c.path), c.image) << c.path;
}

TEST_F(PlanetScreenTest, BackgroundLoadsAskForEveryLayerWithItsPriority) {
    enter();
    Widget::WidgetQueue queue;
    layout->getPlanet()->loadPendingXml(queue, true);
    ASSERT_EQ(host.requested.size(), kElements.size() + 1);
    // An entry is path and priority joined by a bar. The globe has no prior and is asked for with
    // 0; earth comes fourth, after globe, fire and water, with priority 2.
    EXPECT_EQ(host.requested[0], "/planet/images/globe.png|0");
    EXPECT_EQ(host.requested[3], "/planet/images/earth.png|2");
}

TEST_F(PlanetScreenTest, TheFirstVisitPlaysTheIntroUntilItsAnimationStopsIt) {
    host.settings.setBool("showed_intro", false);
    EventLog log({event_names::kEPlanetShow, event_names::kEPlanetShowIntro, event_names::kEPlanetInit});
    enter();
    EXPECT_EQ(log.seen, std::vector<std::string>{event_names::kEPlanetShowIntro});
    EXPECT_TRUE(model->replayMode);
    const ofPoint start = centre();
    EXPECT_FLOAT_EQ(start.x, 683.0f);
    EXPECT_FLOAT_EQ(layout->getControl().getScaler()->targetLevel(), 1.0f);
    const float before = layout->getPlanet()->getTransform().getRotation();
    // The intro turns 45 degrees per second: 63 frames of 16 ms are 1008 ms and about 45.4
    // degrees. Rotation wraps at 360, so a negative difference gets a full turn added.
    frames(1000.0);
    float turned = layout->getPlanet()->getTransform().getRotation() - before;
    if (turned < 0.0f) turned += 360.0f;
    EXPECT_NEAR(turned, 45.0f, 2.0f);
    frames(3100.0);
    // After about 4.1 s the move and the zoom are over: the centre has sunk by 0.6 of the planet's
    // 500 units, from 384 to 684, and level 1 shows as scale 1.75.
    EXPECT_NEAR(centre().y, 384.0f + 0.6f * 500.0f, 1.0f);
    EXPECT_NEAR(layout->getPlanet()->getTransform().getScale().x, 1.75f, 1e-3f);

    // The stop comes twice, and the planet is still turning after both. Once the twist event has
    // come too, replay mode is off, the intro counts as seen, and the turn runs out within 12 s.
    for (int i = 0; i < 2; ++i) {
        Event stop(event_names::kEStopShowIntro, this);
        EventDispatcher::instance()->dispatch(&stop);
    }
    EXPECT_TRUE(layout->isIntroShown());
    EXPECT_TRUE(layout->getControl().getRotate()->isBusy());
    Event twist(event_names::kEStopTwistPlanet, this);
    EventDispatcher::instance()->dispatch(&twist);
    EXPECT_FALSE(model->replayMode);
    EXPECT_TRUE(host.settings.getBool("showed_intro"));
    frames(12000.0);
    EXPECT_FALSE(layout->getControl().getRotate()->isBusy());
}

TEST_F(PlanetScreenTest, AVisitWithoutNewsShowsThePlanetAtRest) {
    EventLog log({event_names::kEPlanetShow, event_names::kEPlanetShowIntro, event_names::kEPlanetInit});
    enter();
    EXPECT_EQ(log.seen, std::vector<std::string>{event_names::kEPlanetShow});
    EXPECT_FALSE(model->replayMode);
    EXPECT_FLOAT_EQ(layout->getControl().getScaler()->level(), 0.0f);
}

TEST_F(PlanetScreenTest, NewElementsAppearOneAfterAnotherWithParticles) {
    open({"steam", "mud"});
    EventLog log({event_names::kEPlanetInit, event_names::kEShowerFinish});
    enter();
    EXPECT_EQ(log.count(event_names::kEPlanetInit), 1);
    EXPECT_TRUE(layout->getShower().withParticles);
    // Only one element runs at a time. mud comes before steam in the map, and it is stamped as it
    // starts, so only steam is left to count as new.
    EXPECT_EQ(layout->getShower().runningCount(), 1u);
    EXPECT_EQ(model->countNewElements(), 1) << "the first one is stamped as it starts";
    EXPECT_NE(host.saves.count("/user/planet_save.xml"), 0u);
    PlanetImage* first = model->findElement("mud")->image;
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->getColor() >> 24, 0u) << "transparent until its fade-in";
    frames(16.0);
    EXPECT_TRUE(layout->isLocked());
    double elapsed = 0.0;
    // The cap of 30 s ends the loop if the event never comes; the count after it then fails
    // instead of the test hanging.
    while (log.count("e_shower_finish:false") == 0 && elapsed < 30000.0) {
        frames(16.0);
        elapsed += 16.0;
    }
    EXPECT_EQ(log.count("e_shower_finish:false"), 1);
    EXPECT_GT(elapsed, 8000.0) << "two appearances of about 5 s each, one after the other";
    EXPECT_EQ(model->countNewElements(), 0);
    EXPECT_EQ(first->getColor(), 0xFFFFFFFFu);
    frames(100.0);
    EXPECT_FALSE(layout->isLocked());
}

TEST_F(PlanetScreenTest, ABacklogAppearsWithoutParticlesAndAfterADecayingTurn) {
    open({"steam", "mud", "lava", "dust", "rain"});
    EventLog log({event_names::kEShowerFinish});
    enter();
    // Five new elements are a backlog: no particles, and the zoom starts at its low end of -1. The
    // two of the test before still had particles.
    EXPECT_FALSE(layout->getShower().withParticles);
    EXPECT_FLOAT_EQ(layout->getControl().getScaler()->level(), -1.0f);
    layout->rotateBy(90.0f, 3000.0, true);
    frames(100.0);
    EXPECT_TRUE(layout->isLocked());
    double elapsed = 0.0;
    while ((layout->isLocked() || model->countNewElements() > 0) && elapsed < 60000.0) {
        frames(16.0);
        elapsed += 16.0;
    }
    EXPECT_EQ(model->countNewElements(), 0);
    EXPECT_FALSE(layout->isLocked()) << "the presentation never stalls behind the turn";
    frames(500.0);
    EXPECT_GT(log.count("e_shower_finish:true"), 0);
}

TEST_F(PlanetScreenTest, LeavingStampsWhatIsStillWaitingAndRestoresThePictures) {
    open({"steam", "mud"});
    enter();
    // mud is still transparent at this point and steam has not begun. Leaving has to stamp both
    // and bring the colour back, or the picture would stay invisible.
    layout->deactivate();
    layout->unloadResources();
    EXPECT_EQ(model->countNewElements(), 0);
    EXPECT_EQ(model->findElement("mud")->image->getColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(model->findElement("mud")->image->isVisible());
}

// Leaving during the intro: an element opened afterwards is still waiting to be presented, so the
// planet has news for the next result.
TEST_F(PlanetScreenTest, AnElementOpenedAfterAnIntroLeftEarlyWaitsForThePlanet) {
    host.settings.setBool("showed_intro", false);
    enter();
    frames(1000.0);
    ASSERT_TRUE(model->replayMode);
    layout->deactivate();
    layout->unloadResources();
    EXPECT_EQ(model->nextElementToPresent(), nullptr);
    open({"steam"});
    model->syncShownElements(false);
    ASSERT_EQ(model->countNewElements(), 1);
    // steam has no replay mark, so it can only be found if leaving has also ended the intro's
    // replay mode.
    EXPECT_EQ(model->nextElementToPresent(), model->findElement("steam"));
}

// The fog's end comes while the screen switches away from a planet left early: nothing is
// presented then, and the next visit presents it.
TEST_F(PlanetScreenTest, TheFogsEndPresentsOnlyOnAPlanetStillShown) {
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left ? "left" : "shown");
        enter();
        // Each round needs its own element: the host's games and saves last through both rounds,
        // so steam is opened and stamped when the second begins and only mud is new.
        open({left ? "mud" : "steam"});
        model->syncShownElements(false);
        ASSERT_EQ(model->countNewElements(), 1);
        if (left) layout->deactivate();
        EventDispatcher::instance()->sendEvent(event_names::kEAppearAnimFinish, nullptr, nullptr);
        EXPECT_EQ(layout->hasAppeared(), !left);
        EXPECT_EQ(layout->getShower().runningCount(), left ? 0u : 1u);
        EXPECT_EQ(model->countNewElements(), left ? 1 : 0) << "stamped as it starts";
        layout.reset();
    }
}

TEST_F(PlanetScreenTest, TheFirstWayBackStartsTheFirstHiddenObjectGame) {
    struct Case {
        std::vector<std::string> games;
        uint32_t saw;
        const char* started;
    } cases[] = {
        {{"hog_game_1", "hog_game_2"}, 0, "hog_game_1"},
        {{"hog_game_7", "hog_game_8"}, 0, "hog_game_7"},
        {{}, 0, nullptr},
        {{"hog_game_1"}, 1, nullptr},
    };
    enter();
    for (const Case& c : cases) {
        host.hogGames = c.games;
        host.settings.setUInt("hog_saw_first_level", c.saw);
        host.startedGames.clear();
        host.commands.clear();
        host.historyNames = {"MainMenu", "Groups"};
        // A game starts only if the list has one and the first level was not seen yet; it is the
        // list's first entry, whatever its number.
        EXPECT_EQ(layout->backStartsHiddenObjectGame(), c.started != nullptr);
        Event back(event_names::kEPlanetBack, this);
        EventDispatcher::instance()->dispatch(&back);
        if (c.started != nullptr) {
            EXPECT_EQ(host.startedGames, std::vector<std::string>{c.started});
            EXPECT_EQ(host.historyNames, (std::vector<std::string>{"MainMenu", "PlayMenu", "HOGMenu"}));
            EXPECT_EQ(host.settings.getUInt("hog_saw_first_level"), 1u);
            EXPECT_TRUE(host.commands.empty());
        } else {
            EXPECT_TRUE(host.startedGames.empty());
            EXPECT_EQ(host.commands, (std::vector<std::vector<std::string>>{{"back", "crossfade"}}));
            EXPECT_EQ(host.messages["msg_id_transition_from_planet"], std::vector<std::string>{"Planet"});
            EXPECT_EQ(host.settings.getUInt("hog_saw_first_level"), c.saw) << "only a started game counts";
        }
    }
}

TEST_F(PlanetScreenTest, AGoToMessageAddsItsScreenToTheHistoryOnce) {
    struct Case {
        const char* text;
        std::vector<std::string> history;
    } cases[] = {
        {"{\"layout\":\"Shop\"}", {"MainMenu", "Groups", "Shop"}},
        {"{\"layout\":\"Groups\"}", {"MainMenu", "Groups"}},
        {"not json", {"MainMenu", "Groups"}},
        {"{\"other\":1}", {"MainMenu", "Groups"}},
    };
    for (const Case& c : cases) {
        host.historyNames = {"MainMenu", "Groups"};
        // The message is picked up on entering, so it has to be queued first. A screen that is
        // already last in the history is not added again, and text without a layout leaves the
        // history as it was; the message is used up in all four cases.
        host.messages["planetGoTo"] = {c.text};
        enter();
        EXPECT_EQ(host.historyNames, c.history) << c.text;
        EXPECT_TRUE(host.messages["planetGoTo"].empty());
    }
}

TEST_F(PlanetScreenTest, TheTurnButtonsSpinWhileHeldAndTheSpinDiesAway) {
    enter();
    frames(200.0);
    auto* left = dynamic_cast<JButton*>(layout->findChild("rot_left", true));
    ASSERT_NE(left, nullptr);
    const float before = layout->getPlanet()->getTransform().getRotation();
    ASSERT_TRUE(left->touchDown({50.0f, 50.0f, 0.0f}));
    ASSERT_TRUE(left->isPressed());
    // A held button turns 30 degrees per second. The left one lowers the rotation, so the
    // difference is taken the other way round, and a wrap below 0 adds 360.
    frames(1000.0, 10.0);
    float turned = before - layout->getPlanet()->getTransform().getRotation();
    if (turned < 0.0f) turned += 360.0f;
    EXPECT_NEAR(turned, 30.0f, 1.5f);
    left->touchUp({50.0f, 50.0f, 0.0f});
    frames(10.0, 10.0);
    const float speed = layout->getSpinSpeed();
    EXPECT_LT(speed, 30.0f);
    frames(3000.0, 10.0);
    EXPECT_LE(layout->getSpinSpeed(), 1.0f);
}

// --- input ----------------------------------------------------------------------------------------

TEST_F(PlanetScreenTest, OnlyTheInnerDiscOfThePlanetStartsADrag) {
    enter();
    // The planet's radius is 250 and the touch disc ends between 0.84 and 0.86 of it: 210 units
    // from the centre still hit, 215 do not, though the planet reaches further.
    struct Case {
        float dx;
        bool hit;
    } cases[] = {{0.0f, true}, {0.84f * 250.0f, true}, {0.86f * 250.0f, false}, {249.0f, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(layout->hitPlanet({683.0f + c.dx, 384.0f, 0.0f}), c.hit) << c.dx;
        EXPECT_EQ(layout->touchDown({683.0f + c.dx, 384.0f, 0.0f}), c.hit) << c.dx;
        layout->touchCancel({});
    }
}

TEST_F(PlanetScreenTest, ADragMovesThePlanetAndItsReleaseSettlesOrFlings) {
    struct Case {
        uint32_t holdMs;
        bool flings;
    } cases[] = {{2000, false}, {40, true}};
    for (const Case& c : cases) {
        enter();
        // Drag speed comes from host.tick, which frames does not advance. The move is (30, 40), 50
        // units long: within 40 ms that is 1250 per second and a fling, while spread over 2000 ms
        // it does not exceed kMinSpeed.
        host.tick = 1000;
        ASSERT_TRUE(layout->touchDown({683.0f, 384.0f, 0.0f}));
        layout->touchMoved({713.0f, 424.0f, 0.0f});
        EXPECT_FLOAT_EQ(centre().x, 713.0f);
        EXPECT_FLOAT_EQ(centre().y, 424.0f);
        host.tick += c.holdMs;
        layout->touchUp({713.0f, 424.0f, 0.0f});
        EXPECT_FALSE(layout->isDragging());
        EXPECT_EQ(layout->getDragTracker().speed > PlanetDragTracker::kMinSpeed, c.flings) << c.holdMs;
        frames(3000.0);
        const float travelled = centre().x - 713.0f;
        if (c.flings)
            EXPECT_GT(travelled, 30.0f) << "the fling coasts on in the drag's direction";
        else
            EXPECT_NEAR(travelled, 0.0f, 0.01f) << "inside the circle the settle keeps the place";
        EXPECT_FALSE(layout->getControl().getMover()->isBusy());
    }
}

TEST_F(PlanetScreenTest, TwoQuickReleasesCloseTogetherRecentre) {
    struct Case {
        double gapMs;
        float distance;
        bool recentres;
    } cases[] = {{200.0, 5.0f, true}, {300.0, 5.0f, false}, {200.0, 10.0f, false}};
    for (const Case& c : cases) {
        enter();
        layout->getControl().getMover()->moveBy({100.0f, 0.0f, 0.0f}, 0.0);
        ASSERT_TRUE(layout->touchDown({783.0f, 384.0f, 0.0f}));
        layout->touchUp({783.0f, 384.0f, 0.0f});
        // The gap between the releases passes through update alone, as host.tick stands still. 200
        // ms and 5 units still make a pair; 300 ms or 10 units do not.
        frames(c.gapMs, 10.0);
        ASSERT_TRUE(layout->touchDown({783.0f + c.distance, 384.0f, 0.0f}));
        layout->touchUp({783.0f + c.distance, 384.0f, 0.0f});
        frames(900.0);
        EXPECT_EQ(std::fabs(centre().x - 683.0f) < 0.5f, c.recentres) << c.gapMs << " " << c.distance;
    }
}

TEST(PlanetDragTrackerTest, AFastReleaseFlingsAtMost2000AndCoastsAbout203Units) {
    PlanetDragTracker tracker;
    tracker.begin({0.0f, 0.0f, 0.0f}, 1000);
    tracker.move({60.0f, 0.0f, 0.0f}, 1000);
    tracker.release({100.0f, 0.0f, 0.0f}, 1040);  // (40 + 60) units in 40 ms: 2500 per second
    EXPECT_FLOAT_EQ(tracker.speed, 2000.0f);
    EXPECT_FLOAT_EQ(tracker.step.x, 1.0f);
    double travelled = 0.0;
    for (int frame = 0; frame < 10000 && tracker.speed > PlanetDragTracker::kMinSpeed; ++frame)
        travelled += tracker.stepBy(16.0).x;
    // The speed decays as 2000 * 0.00006^t with t in seconds. The way covered from 2000 down to 25
    // is (2000 - 25) / |ln 0.00006| = 1975 / 9.72, about 203 units; the tolerance allows for the
    // 16 ms steps.
    EXPECT_NEAR(travelled, (2000.0 - 25.0) / std::fabs(std::log(0.00006)), 2.0);
}

TEST(PlanetDragTrackerTest, NoFlingWithoutAMoveOrForAShortFlick) {
    // 50 units in 20 ms would be fast, but without a move before the release nothing is thrown.
    // With a move, 1 + 0.5 units in 20 ms still make 75 per second, so it is the short way that
    // prevents the fling.
    struct Case {
        bool moved;
        float releaseX;
    } cases[] = {{false, 50.0f}, {true, 1.5f}};
    for (const Case& c : cases) {
        PlanetDragTracker tracker;
        tracker.begin({0.0f, 0.0f, 0.0f}, 0);
        if (c.moved) tracker.move({1.0f, 0.0f, 0.0f}, 10);
        tracker.release({c.releaseX, 0.0f, 0.0f}, 20);
        EXPECT_EQ(tracker.speed, 0.0f) << c.moved;
        EXPECT_EQ(tracker.stepBy(16.0).x, 0.0f);
    }
}

TEST_F(PlanetScreenTest, WheelStepsMoveTheZoomLevelWithinItsRange) {
    enter();
    // One wheel unit is a thousandth of a level, so -64 gives -0.064. The 41 steps together would
    // reach -2.624 and are held at -1.
    layout->mouseWheel({683.0f, -64.0f, 0.0f});
    EXPECT_NEAR(layout->getControl().getScaler()->targetLevel(), -0.064f, 1e-6f);
    for (int i = 0; i < 40; ++i) layout->mouseWheel({683.0f, -64.0f, 0.0f});
    EXPECT_FLOAT_EQ(layout->getControl().getScaler()->level(), -1.0f);
}

TEST_F(PlanetScreenTest, APinchZoomsByTheDistanceRatioAndTurnsByTheFingersAngle) {
    enter();
    const Widget::TouchMap start{{1, {600.0f, 400.0f, 0.0f}}, {2, {700.0f, 400.0f, 0.0f}}};
    ASSERT_TRUE(layout->touchesBegan(start));
    // The fingers go from 100 to 150 apart, a ratio of 1.5, which raises the level from 0 to 0.5.
    layout->touchesMoved({{1, {600.0f, 400.0f, 0.0f}}, {2, {750.0f, 400.0f, 0.0f}}});
    EXPECT_NEAR(layout->getControl().getScaler()->level(), 0.5f, 1e-5f);
    const float before = layout->getPlanet()->getTransform().getRotation();
    // The second finger swings from the right of the first to straight below it. The distance
    // stays 150, so only the angle changes, by 90 degrees. The difference is then brought into
    // -180 to 180, and its sign is left unchecked.
    layout->touchesMoved({{1, {600.0f, 400.0f, 0.0f}}, {2, {600.0f, 550.0f, 0.0f}}});
    float turned = layout->getPlanet()->getTransform().getRotation() - before;
    if (turned < -180.0f) turned += 360.0f;
    if (turned > 180.0f) turned -= 360.0f;
    EXPECT_NEAR(std::fabs(turned), 90.0f, 0.01f);
    layout->touchesEnded({});
    EXPECT_TRUE(layout->getControl().getRotate()->isBusy()) << "the gesture's end spins on";
}

// The planet's pictures take long to load: every screen of the bundled data with a button to it
// loads it beforehand, in slices, as it is shown.
TEST(PlanetScreenData, EveryScreenThatLeadsToThePlanetPreloadsIt) {
    namespace fs = std::filesystem;
    int leading = 0;
    for (const fs::directory_entry& aspect : fs::directory_iterator(fs::path(ZENTRI_DATA_DIR) / "aspect")) {
        for (const fs::directory_entry& file : fs::directory_iterator(aspect.path())) {
            if (file.path().extension() != ".xml") continue;
            TiXmlDocument document;
            if (!document.LoadFile(file.path().string().c_str()) || document.RootElement() == nullptr) continue;
            bool leads = false;
            std::function<void(const TiXmlElement*)> visit = [&](const TiXmlElement* e) {
                for (; e != nullptr; e = e->NextSiblingElement()) {
                    const char* cmd = e->Attribute("cmd");
                    const char* param = e->Attribute("param");
                    if (e->ValueStr() == "Click" && cmd != nullptr && param != nullptr && std::string(cmd) == "layout" &&
                        std::string(param) == "Planet")
                        leads = true;
                    visit(e->FirstChildElement());
                }
            };
            visit(document.RootElement());
            if (!leads) continue;
            ++leading;
            const char* preload = document.RootElement()->Attribute("preload");
            std::vector<std::string> names;
            // Splits at the commas: "A,Planet" gives A, then Planet, where no comma is left and
            // the rest becomes empty. Spaces are not trimmed, so a name after ", " would not
            // match.
            for (std::string rest = preload != nullptr ? preload : ""; !rest.empty();) {
                const size_t comma = rest.find(',');
                names.push_back(rest.substr(0, comma));
                rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
            }
            EXPECT_NE(std::find(names.begin(), names.end(), "Planet"), names.end()) << file.path();
        }
    }
    // Files that cannot be read are skipped, so without this lower bound the test could pass with
    // nothing checked.
    EXPECT_GE(leading, 3);  // the groups screen of each shape
}

// Each of the planet's buttons (the turns, the mission slots, back and the cinema) stays clear of
// the others in every shape, so none covers another.
TEST(PlanetScreenData, NoButtonOfThePlanetCoversAnother) {
    namespace fs = std::filesystem;
    int shapes = 0;
    for (const fs::directory_entry& aspect : fs::directory_iterator(fs::path(ZENTRI_DATA_DIR) / "aspect")) {
        const fs::path file = aspect.path() / "planet.xml";
        TiXmlDocument document;
        // A shape without a readable planet.xml is passed over here, but the count of exactly
        // three at the end then fails. A new shape has to raise that number too.
        if (!document.LoadFile(file.string().c_str()) || document.RootElement() == nullptr) continue;
        ++shapes;
        std::vector<LaidOutBox> buttons;
        // left and top carry the parent's corner down, and the box comes back in absolute units: a
        // child at 10 in a parent at 100 becomes the base 110 for its own children.
        std::function<void(const TiXmlElement*, float, float)> visit = [&](const TiXmlElement* e, float left, float top) {
            for (; e != nullptr; e = e->NextSiblingElement()) {
                const LaidOutBox box = laidOutBox(e, left, top);
                if (e->ValueStr() == "Button") buttons.push_back(box);
                visit(e->FirstChildElement(), box.x, box.y);
            }
        };
        visit(document.RootElement()->FirstChildElement(), 0.0f, 0.0f);
        EXPECT_GE(buttons.size(), 8u) << file;
        for (size_t i = 0; i < buttons.size(); ++i) {
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                const LaidOutBox& a = buttons[i];
                const LaidOutBox& b = buttons[j];
                EXPECT_TRUE(apart(a, b)) << a.name << " and " << b.name << " overlap in " << file;
            }
        }
    }
    EXPECT_EQ(shapes, 3);
}

}  // namespace
}  // namespace planettest
