/*
 * Tests three parts of the game's rules: how picture masks and stacked layers decide who takes a
 * tap, how a task picks targets and decorations from a scenario, and how queued widgets take turns
 * blinking. The tap tests load a small game from XML, put its layers in a scene, give them
 * hand-made masks and read the sender of "e_clicked_item" from an event log. The hunt tests build
 * games from generated items and drive the task through start, markFound and complete. The blink
 * tests talk to the blinker mostly through events on the shared dispatcher, so its queue and
 * current widget are the state to follow.
 */
#include <tinyxml.h>

#include <algorithm>
#include <map>

#include "HOGFixtures.h"
#include "hog/HOGBlinker.h"
#include "hog/HOGLayer.h"
#include "hog/HOGObject.h"
#include "ui/effects/AnimationController.h"
#include "ui/widgets/JImage.h"

namespace {

using hogtest::EventLog;
using hogtest::HOGTest;

// Builds a black picture with the same alpha in every pixel, four bytes each with alpha last. The
// cast comes first so that the product is worked out in size_t rather than int.
std::vector<unsigned char> rgba(int width, int height, unsigned char alpha) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = alpha;
    return pixels;
}

TEST(HOGMask, BitsFollowAlphaOfThirtyTwoBitPixelsOnly) {
    // 3 x 2 pixels; alpha per pixel.
    const unsigned char alphas[] = {0, 1, 255, 0, 0, 7};
    // The colour bytes are all 200, so a mask that read any byte but the fourth would hit on the
    // clear pixels too.
    std::vector<unsigned char> pixels(24, 200);
    for (int i = 0; i < 6; ++i) pixels[static_cast<size_t>(i) * 4 + 3] = alphas[i];
    HOGImageMask mask(pixels.data(), pixels.size(), 32, 3, 2);
    // The last four cases lie one step outside the 3 x 2 picture, one on each side, and must miss
    // rather than read past the bits.
    struct Case {
        int x, y;
        bool hit;
    } cases[] = {{0, 0, false}, {1, 0, true}, {2, 0, true}, {0, 1, false}, {1, 1, false}, {2, 1, true},
                 {3, 0, false}, {-1, 0, false}, {0, 2, false}, {2, -1, false}};
    for (const Case& c : cases) EXPECT_EQ(mask.hitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    // The mask holds one bit per pixel: 6 pixels give 6 / 8 + 1 = 1 byte.
    EXPECT_EQ(mask.byteCount(), 6u / 8 + 1);
    // A 24-bit picture never hits, whatever its bytes.
    std::vector<unsigned char> rgb(18, 255);
    HOGImageMask flat(rgb.data(), rgb.size(), 24, 3, 2);
    for (const Case& c : cases) EXPECT_FALSE(flat.hitTest(c.x, c.y));
    // Too few bytes: the missing pixels are clear.
    HOGImageMask shortMask(pixels.data(), 12, 32, 3, 2);
    // 12 bytes cover three pixels, the whole first row. Pixel (1, 0) keeps its alpha of 1, while
    // (2, 1), whose alpha is 7 in the full buffer, lies beyond the given size and must not be
    // read.
    EXPECT_TRUE(shortMask.hitTest(1, 0));
    EXPECT_FALSE(shortMask.hitTest(2, 1));
    // Sizes that are not pictures give an empty mask.
    for (auto [w, h] : {std::pair{0, 5}, std::pair{-3, 4}, std::pair{1 << 20, 1 << 20}}) {
        // The last size asks for 2^40 pixels, which overflows a 32-bit product, so the size has to
        // be checked before it is multiplied or allocated.
        HOGImageMask odd(pixels.data(), pixels.size(), 32, w, h);
        EXPECT_FALSE(odd.hitTest(0, 0));
        EXPECT_EQ(odd.getWidth(), 0);
    }
}

TEST(HOGMask, DesignUnitsAreScaledToPicturePixels) {
    // A half-size picture (0.5 pixels per unit): 4 x 4 pixels for 8 x 8 units, opaque on the right half.
    std::vector<unsigned char> pixels = rgba(4, 4, 0);
    // Pixel columns 2 and 3 are opaque, which at 0.5 pixels per unit are the units from 4 up to,
    // but not including, 8.
    for (int y = 0; y < 4; ++y)
        for (int x = 2; x < 4; ++x) pixels[(static_cast<size_t>(y) * 4 + x) * 4 + 3] = 255;
    HOGImageMask half(pixels.data(), pixels.size(), 32, 4, 4, 0.5f, 0.5f);
    // Unit 3.9 scales to 1.95 and falls in clear column 1, while 4.0 scales to exactly 2 and hits.
    // Unit 8.0 becomes column 4, which equals the width and is outside. 1e30 does not fit an int
    // even after scaling, so the range has to be tested on the float.
    struct Case {
        float x, y;
        bool hit;
    } cases[] = {{1.0f, 1.0f, false}, {3.9f, 7.0f, false}, {4.0f, 0.0f, true}, {7.9f, 7.9f, true},
                 {8.0f, 1.0f, false}, {-0.5f, 1.0f, false}, {1e30f, 1.0f, false}};
    for (const Case& c : cases) EXPECT_EQ(half.hitTestUnits(c.x, c.y), c.hit) << c.x << "," << c.y;
    // A double-size picture: unit 3 is pixel 6.
    std::vector<unsigned char> wide = rgba(8, 2, 0);
    // Only pixel 6 of the first row is opaque. Unit 3.0 doubles to 6 and hits; 2.9 doubles to 5.8,
    // which is pixel 5, and misses.
    wide[(6) * 4 + 3] = 255;
    HOGImageMask twice(wide.data(), wide.size(), 32, 8, 2, 2.0f, 2.0f);
    EXPECT_TRUE(twice.hitTestUnits(3.0f, 0.2f));
    EXPECT_FALSE(twice.hitTestUnits(2.9f, 0.2f));
}

// Three stacked layers of a fixture scene, linked to tappable objects: the top one opaque on its
// left half, then one "by_rect", then one "transparent".
class HOGTapTest : public HOGTest {
  protected:
    void SetUp() override {
        HOGTest::SetUp();
        std::string layers =
            "<Layer name=\"bottom\" path=\"./b\" transparent=\"1\"/>"
            "<Layer name=\"middle\" path=\"./m\" x=\"10\" by_rect=\"1\"/>"
            "<Layer name=\"top\" path=\"./t\" x=\"20\" y=\"5\"/>";
        std::string objects;
        // The objects carry the same names as the layers, which is how each layer finds the object
        // it is linked to. The Clicker child makes the object tappable.
        for (const char* name : {"bottom", "middle", "top"})
            objects += std::string("<Object class=\"hog_item\" name=\"") + name + "\"><Clicker/></Object>";
        game.reset(HOGGame::createFromFile(addGame("g", "id=\"g\"", "", layers, objects)));
        ASSERT_NE(game, nullptr);
        for (HOGLayer* layer : game->getLayers()) {
            auto* image = dynamic_cast<HOGImageLayer*>(layer);
            // The fixed 40 x 20 size stands in for a loaded picture. With the layer offsets, the
            // middle one spans x 10 to 50 and y 0 to 20, and the top one x 20 to 60 and y 5 to 25.
            image->getRenderer()->setRect(ofRectangle(0, 0, 40, 20));
            // All three share the order value 100, so only the order of adding decides which lies
            // on top: the layer added last gets the tap first.
            scene.addChild(layer, 100, true);
        }
        scene.setBounds(ofRectangle(0, 0, 1000, 1000));
        // The top picture: 20 x 10 pixels for 40 x 20 units, opaque where x < 10 pixels.
        std::vector<unsigned char> pixels = rgba(20, 10, 0);
        // Alpha 1 is the smallest value that is not clear, so these taps also show that a hit
        // needs no minimum opacity. Ten pixels are 20 units, which makes the top layer opaque from
        // scene x 20 up to, but not including, 40.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) pixels[(static_cast<size_t>(y) * 20 + x) * 4 + 3] = 1;
        top()->setMask(std::make_unique<HOGImageMask>(pixels.data(), pixels.size(), 32, 20, 10, 0.5f, 0.5f));
        // The transparent one would hit everywhere if it took taps.
        std::vector<unsigned char> full = rgba(40, 20, 255);
        layer(0)->setMask(std::make_unique<HOGImageMask>(full.data(), full.size(), 32, 40, 20));
    }
    void TearDown() override {
        // The layers are detached while the game still exists to list them. The scene is a member
        // and outlives the game, so it must not be left holding its layers.
        for (HOGLayer* layer : game->getLayers()) scene.removeChild(layer);
        game.reset();
        HOGTest::TearDown();
    }
    // The index follows the order of the layers in the XML: 0 is "bottom", 1 is "middle" and 2 is
    // "top".
    HOGImageLayer* layer(size_t i) { return dynamic_cast<HOGImageLayer*>(game->getLayers()[i]); }
    HOGImageLayer* top() { return layer(2); }

    std::unique_ptr<HOGGame> game;
    Widget scene;
};

TEST_F(HOGTapTest, TheTopmostOpaqueLayerTakesTheTap) {
    // Take (39, 24): less the top layer's offset it is (19, 19), which halves to pixel (9, 9),
    // still opaque. At (40, 15) the pixel column is 10, which is clear, so the tap falls through
    // to the middle layer. At (5, 5) the bottom layer's mask is opaque, yet nobody answers because
    // that layer is "transparent".
    struct Case {
        float x, y;
        const char* hit;  // null: nobody
    } cases[] = {
        {21, 6, "top"},        // opaque pixel of the top layer
        {39, 24, "top"},       // last opaque unit column (pixel 9)
        {40, 15, "middle"},    // first clear pixel of the top: through to the rectangle below
        {10, 20, "middle"},    // corner of the rectangle, edges included
        {50, 20, "middle"},
        {51, 20, nullptr},     // right of the rectangle: only the transparent layer is there
        {5, 5, nullptr},
        {60, 25, nullptr},     // on the top's rectangle edge, mask x = width: passes through to nothing
    };
    for (const Case& c : cases) {
        // A new log for each case keeps the count to a single tap.
        EventLog log({"e_clicked_item"});
        const bool taken = scene.touchDown(ofPoint(c.x, c.y));
        if (c.hit == nullptr) {
            EXPECT_FALSE(taken) << c.x << "," << c.y;
            EXPECT_TRUE(log.seen.empty()) << c.x << "," << c.y;
            continue;
        }
        // Exactly one event means that the search stops at the first layer that takes the tap,
        // although the middle rectangle also lies under (21, 6).
        ASSERT_EQ(log.seen.size(), 1u) << c.x << "," << c.y;
        EXPECT_EQ(static_cast<const HOGLayer*>(log.seen[0].second)->getName(), c.hit) << c.x << "," << c.y;
    }
}

TEST_F(HOGTapTest, AHitKeepsItsScreenPoint) {
    // Moving the scene puts the top layer at (120, 55) on screen, so the tap at (125, 60) is (5,
    // 5) inside it, on opaque pixel (2, 2).
    scene.setPositionXY(100, 50);
    EventLog log({"e_clicked_item"});
    ASSERT_TRUE(scene.touchDown(ofPoint(125, 60)));
    // The layer stores the tap as it came in, not in its own or the scene's units, and its own
    // "pos_x" still holds the 20 from the XML.
    EXPECT_EQ(getPoint(top(), "tap_global_pos"), ofPoint(125, 60, 0));
    EXPECT_EQ(getString(*top(), "pos_x", ""), "20.0000000");
}

TEST_F(HOGTapTest, LayersWithoutATappableObjectBuildNoMask) {
    for (size_t i = 0; i < 3; ++i) {
        // The mask from SetUp has to go first, or the null check below would find that one. The
        // link is cleared before loadMask because it decides whether a mask gets built.
        layer(i)->releaseMask();
        layer(i)->setLinkedObject(nullptr);
        layer(i)->loadMask();
        EXPECT_EQ(layer(i)->getMask(), nullptr);
    }
    // Without a mask only "by_rect" hits.
    EventLog log({"e_clicked_item"});
    // With its mask this point belonged to the top layer. Now the tap passes on to the middle one,
    // which tests its rectangle and needs neither a mask nor a linked object.
    EXPECT_TRUE(scene.touchDown(ofPoint(21, 6)));
    ASSERT_EQ(log.seen.size(), 1u);
    EXPECT_EQ(log.seen[0].second, layer(1));
}

TEST_F(HOGTapTest, AHintCopiesTheRendererOnceAndOnlyOnImageLayers) {
    auto* base = new AnimationController("efx_hint_base");
    base->setOwned(true);
    top()->addChild(base, 0, true);
    // Each picture's renderer loads the layer's hint animation at its next refresh.
    for (size_t i : {1u, 2u}) EXPECT_EQ(layer(i)->getRenderer()->getPendingXmlFile(), "/hog/efx_hint_base.xml");
    ASSERT_FALSE(hasHintEffect(top()));
    attachHintEffect(top());
    ASSERT_TRUE(hasHintEffect(top()));
    // The copy hangs under the layer's renderer, not under the layer itself. It shows the same
    // image with additive blending, and attaching it also starts the base animation on the layer.
    auto* hint = dynamic_cast<JImage*>(top()->getRenderer()->findChild("efx_hog_hint", false));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isAdditiveBlending());
    EXPECT_EQ(hint->getImageName(), top()->getRenderer()->getImageName());
    EXPECT_EQ(base->getState(), AnimationController::kPlaying);
    // A second call finds the hint already there and adds nothing, so callers may repeat it
    // freely.
    attachHintEffect(top());
    EXPECT_EQ(top()->getRenderer()->getChildren().size(), 1u);

    // A plain layer, an ordinary widget and null are all accepted and left without a hint. The
    // middle layer is an image layer but was never given one, so hints do not spread to
    // neighbours.
    HOGLayer plain;
    Widget other;
    attachHintEffect(&plain);
    attachHintEffect(&other);
    attachHintEffect(nullptr);
    EXPECT_FALSE(hasHintEffect(&plain));
    EXPECT_FALSE(hasHintEffect(&other));
    EXPECT_FALSE(hasHintEffect(layer(1)));
}

class HOGHuntTest : public HOGTest {
  protected:
    std::unique_ptr<HOGGame> gameWith(int n, int contours, int reactions, const std::string& scenarios) {
        std::string layers;
        // items() also fills in the layers through its last argument, so it has to run before the
        // layers are passed on.
        const std::string objects = items(n, contours, reactions, &layers);
        return std::unique_ptr<HOGGame>(HOGGame::createFromFile(addGame("g", "id=\"g\"", scenarios, layers, objects)));
    }
    static std::vector<std::string> names(const std::vector<HOGItemObject*>& list) {
        std::vector<std::string> out;
        for (const HOGItemObject* item : list) out.push_back(item->getName());
        return out;
    }
};

TEST_F(HOGHuntTest, ShownCountsTargetsAndDecorations) {
    // Targets are limited by "objects" and by how many items suit the mode: mode 2 needs contours
    // and mode 4 a reaction. Decorations fill up to "of", so 5 of 8 with three contoured items
    // gives 3 targets and 8 - 3 = 5 decorations. An "of" of 0 takes all the rest, 10 - 3 = 7, and
    // an "of" below the target count gives none.
    struct Case {
        const char* scenario;
        int items, contours, reactions;
        size_t targets, decorations;
    } cases[] = {
        {"objects=\"3\" of=\"8\" mode=\"1\"", 10, 0, 0, 3, 5},
        {"objects=\"3\" of=\"0\" mode=\"1\"", 10, 0, 0, 3, 7},
        {"objects=\"5\" of=\"2\" mode=\"1\"", 10, 0, 0, 5, 0},
        {"objects=\"5\" of=\"8\" mode=\"2\"", 10, 3, 0, 3, 5},
        {"objects=\"4\" of=\"6\" mode=\"4\"", 10, 0, 2, 2, 4},
        {"objects=\"20\" of=\"30\" mode=\"1\"", 6, 0, 0, 6, 0},
        {"objects=\"0\" of=\"4\" mode=\"1\"", 6, 0, 0, 0, 4},
    };
    for (const Case& c : cases) {
        auto game = gameWith(c.items, c.contours, c.reactions, std::string("<Scenario id=\"s\" ") + c.scenario + "/>");
        HOGTask* task = game->getTask();
        task->start();
        EXPECT_EQ(task->getTargets().size(), c.targets) << c.scenario;
        EXPECT_EQ(task->getDecorations().size(), c.decorations) << c.scenario;
        EXPECT_EQ(task->getTotal(), static_cast<int32_t>(c.targets));
        for (const HOGItemObject* target : task->getTargets()) {
            EXPECT_EQ(target->getState(), kHOGTarget);
            if (task->getMode() == 2) EXPECT_FALSE(target->hasNoContours());
            if (task->getMode() == 4) EXPECT_FALSE(target->hasNoReaction());
            // An item is never both target and decoration.
            EXPECT_EQ(std::count(task->getDecorations().begin(), task->getDecorations().end(), target), 0);
        }
        // Decorations are the first of the rest in name order.
        std::vector<std::string> rest;
        for (const HOGItemObject* item : task->getAll())
            if (std::find(task->getTargets().begin(), task->getTargets().end(), item) == task->getTargets().end())
                rest.push_back(item->getName());
        // Targets are picked from the whole list, so the expected names can only be worked out
        // after start: drop the targets, then keep the first entries of what remains.
        rest.resize(c.decorations);
        EXPECT_EQ(names(task->getDecorations()), rest) << c.scenario;
    }
}

TEST_F(HOGHuntTest, NamedTargetsKeepTheirOrderAndDropDecorationsFromTheFront) {
    // Two of the five items are named as targets, leaving item_00, item_01 and item_04. Unlike a
    // counted scenario, which keeps the first of the rest, this one removes 5 - "of" items from
    // the front, so "3" leaves only item_04.
    struct Case {
        const char* of;
        std::vector<std::string> decorations;
    } cases[] = {
        {"5", {"item_00", "item_01", "item_04"}},  // of = every object: nothing dropped
        {"3", {"item_04"}},                         // k = 3: 5 - 3 = 2 dropped
        {"0", {"item_00", "item_01", "item_04"}},
    };
    for (const Case& c : cases) {
        auto game = gameWith(5, 0, 0,
                             std::string("<Scenario id=\"s\" of=\"") + c.of +
                                 "\"><Objects><Object name=\"item_03\"/><Object name=\"none\"/>"
                                 "<Object name=\"\"/><Object name=\"item_02\"/></Objects></Scenario>");
        HOGTask* task = game->getTask();
        task->start();
        // The targets follow the scenario's own list, 03 before 02, and the unknown and empty
        // names are skipped without leaving a gap.
        EXPECT_EQ(names(task->getTargets()), (std::vector<std::string>{"item_03", "item_02"})) << c.of;
        EXPECT_EQ(names(task->getDecorations()), c.decorations) << c.of;
    }
}

TEST_F(HOGHuntTest, ScenariosRepeatThenMoveOnAndTheLastKeepsComing) {
    auto game = gameWith(6, 0, 0,
                         "<Scenario id=\"a\" objects=\"2\" repeat=\"2\" mode=\"1\"/>"
                         "<Scenario id=\"b\" objects=\"1\" mode=\"1\"/>");
    HOGTask* task = game->getTask();
    // "a" runs twice for its repeat of 2 and "b" once; after that each start takes the last
    // scenario again, although it is already complete.
    const char* expected[] = {"a", "a", "b", "b", "b"};
    for (const char* id : expected) {
        task->start();
        ASSERT_TRUE(task->isActive());
        EXPECT_EQ(task->getScenarioId(), id);
        // The loop runs over a copy, so it stays valid even if marking changes the task's own
        // list.
        for (HOGItemObject* target : std::vector<HOGItemObject*>(task->getTargets())) task->markFound(target);
        EXPECT_TRUE(task->allFound());
        EXPECT_EQ(task->getFound(), task->getTotal());
        task->complete();
        EXPECT_FALSE(task->isActive());
        // Completing a round puts every object back to idle, found targets included, so the next
        // start can choose among all of them.
        for (const auto& [name, object] : game->getTappableObjects()) EXPECT_EQ(object->getState(), kHOGIdle);
    }
    EXPECT_TRUE(game->getScenarios()[0]->isComplete());
    EXPECT_TRUE(game->getScenarios()[1]->isComplete());
}

TEST_F(HOGHuntTest, OnlyTargetsBecomeFound) {
    auto game = gameWith(6, 0, 0, "<Scenario id=\"a\" objects=\"2\" of=\"4\" mode=\"1\"/>");
    HOGTask* task = game->getTask();
    // Before the first start there is nothing to find and allFound is already true, so it does not
    // by itself tell that a hunt was won.
    EXPECT_TRUE(task->allFound());
    task->start();
    EXPECT_FALSE(task->allFound());
    HOGItemObject* decoration = task->getDecorations().front();
    // Decorations and null are ignored, and marking the same target twice counts once.
    task->markFound(decoration);
    task->markFound(nullptr);
    EXPECT_EQ(decoration->getState(), kHOGIdle);
    HOGItemObject* target = task->getTargets().front();
    task->markFound(target);
    task->markFound(target);
    EXPECT_EQ(task->getFound(), 1);
    // The other target gets its state directly, without markFound, and allFound accepts it. The
    // answer therefore cannot rest on markFound calls alone.
    task->getTargets().back()->setState(5);
    EXPECT_TRUE(task->allFound());
}

TEST(HOGScenarioMode, AnyModeIsWordOrContoursFiveTimesInTwelveAndReactionOnceInSix) {
    const std::string text = "<Scenario id=\"s\" mode=\"7\"/>";
    TiXmlDocument document;
    document.Parse(text.c_str());
    std::unique_ptr<HOGScenario> scenario(HOGScenario::create(nullptr, document.RootElement()));
    // A fixed seed makes the draws repeatable.
    zentriSeed(12345);
    std::map<int, int> counts;
    const int draws = 24000;
    for (int i = 0; i < draws; ++i) ++counts[scenario->pickMode()];
    // The size is checked before the lines below, because operator[] would add a missing mode to
    // the map.
    EXPECT_EQ(counts.size(), 3u);
    // The expected counts are 10000, 10000 and 4000, each with a margin of 480. That is about six
    // standard deviations or more, so a fair draw stays well inside it.
    EXPECT_NEAR(counts[1], draws * 5 / 12, draws / 50);
    EXPECT_NEAR(counts[2], draws * 5 / 12, draws / 50);
    EXPECT_NEAR(counts[4], draws / 6, draws / 50);
}

// Queued items, each with its own "blink" animation (or none).
class HOGBlinkTest : public HOGTest {
  protected:
    void SetUp() override {
        HOGTest::SetUp();
        for (int i = 0; i < 4; ++i) {
            items_.push_back(std::make_unique<Widget>());
            items_.back()->setName("item" + std::to_string(i));
        }
        blinker.refresh();
    }
    Widget* item(int i) { return items_[static_cast<size_t>(i)].get(); }
    // The widget travels as the sender of the event, which is how the blinker learns whom to add
    // or remove.
    void send(const char* name, Widget* sender) { EventDispatcher::instance()->sendEvent(name, sender, nullptr); }

    // The widgets are declared before the blinker, so they are destroyed after it and its queue
    // never outlives them.
    std::vector<std::unique_ptr<Widget>> items_;
    HOGBlinker blinker;
};

TEST_F(HOGBlinkTest, TurnsCycleThroughOneShuffledOrder) {
    for (int i = 0; i < 4; ++i) send("e_blink_add", item(i));
    // Adding a queued widget again, or null, changes nothing, so the queue stays at four.
    send("e_blink_add", item(2));
    send("e_blink_add", nullptr);
    ASSERT_EQ(blinker.getQueue().size(), 4u);
    EXPECT_EQ(blinker.getCurrent(), nullptr);
    double dt = 16;
    // Adding alone starts no turn. The first update shuffles the queue and makes its front
    // current, so the order can only be copied after this call.
    blinker.update(dt);
    const std::vector<Widget*> order = blinker.getQueue();
    EXPECT_EQ(blinker.getCurrent(), order[0]);
    // Eight finishes go round twice: turn 4 comes back to order[0] and turn 5 to order[1], which
    // shows that a new round does not shuffle again.
    for (int turn = 1; turn <= 8; ++turn) {
        send("e_blink_finish", nullptr);
        EXPECT_EQ(blinker.getCurrent(), order[static_cast<size_t>(turn % 4)]) << turn;
    }
    // Removing another widget: the next finish continues after the current one.
    Widget* current = blinker.getCurrent();
    const auto at = std::find(order.begin(), order.end(), current) - order.begin();
    // After turn 8 the current widget is order[0]. Removing order[1] leaves the order alone, so
    // the next finish goes to order[2].
    Widget* after = order[static_cast<size_t>((at + 1) % 4)];
    send("e_blink_remove", after);
    send("e_blink_finish", nullptr);
    EXPECT_EQ(blinker.getCurrent(), order[static_cast<size_t>((at + 2) % 4)]);
}

TEST_F(HOGBlinkTest, RemovingTheCurrentReshufflesAndRestartsItsAnimation) {
    auto* blink = new AnimationController("blink");
    blink->setOwned(true);
    item(1)->addChild(blink);
    send("e_blink_add", item(1));
    EXPECT_EQ(blink->getState(), AnimationController::kStopped);
    blinker.blinkNext();
    EXPECT_EQ(blinker.getCurrent(), item(1));
    EXPECT_EQ(blink->getState(), AnimationController::kPlaying);
    // With one widget it blinks again after each finish.
    send("e_blink_finish", nullptr);
    EXPECT_EQ(blinker.getCurrent(), item(1));
    for (int i : {0, 2, 3}) send("e_blink_add", item(i));
    // Many reshuffles: each starts from idle at the first of a new order, and every order is seen.
    std::set<Widget*> firsts;
    // Each round removes the current widget, which shuffles the other three and starts at their
    // front at once, then puts the removed one back. With an even shuffle, the chance that some
    // widget never comes first in 40 rounds is below one in a million.
    for (int round = 0; round < 40; ++round) {
        Widget* current = blinker.getCurrent();
        send("e_blink_remove", current);
        EXPECT_EQ(blinker.getCurrent(), blinker.getQueue().front());
        firsts.insert(blinker.getCurrent());
        send("e_blink_add", current);
    }
    EXPECT_EQ(firsts.size(), 4u);
    send("e_blink_remove", nullptr);
    EXPECT_EQ(blinker.getQueue().size(), 4u);
}

TEST_F(HOGBlinkTest, ReleasingLeavesTheBus) {
    // After unloadResources the blinker no longer hears events, so the add that follows leaves its
    // queue empty.
    blinker.unloadResources();
    send("e_blink_add", item(0));
    EXPECT_TRUE(blinker.getQueue().empty());
}

}  // namespace
