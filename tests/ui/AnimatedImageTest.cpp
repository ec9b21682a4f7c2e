/*
 * Loads animations from small XML snippets, steps them with fixed times and checks which frame is
 * showing and how long it has been there. The fixture supplies three pictures and a builder for
 * both animation kinds, and the tests identify the shown frame by comparing picture pointers.
 * Frames and picture references exist from refresh until unload, so tests that look at frames
 * refresh first. Time enters only through update, which makes the results independent of a real
 * clock. The periodic kind adds a random wait before each run, and the last test drives an
 * animation's frames from a separate effect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "foundation/Random.h"
#include "graphics/ScalingImage.h"
#include "ui/ImageWidgetSupport.h"
#include "ui/widgets/AnimatedImage.h"

#include <tinyxml.h>

#include "foundation/XmlValues.h"
#include "ui/effects/ActionLeaves.h"

namespace {

class AnimatedImageTest : public ImageWidgetTest {
  protected:
    void SetUp() override {
        // The base fixture is set up first because the pictures are added through its helpers.
        ImageWidgetTest::SetUp();
        // Frames told apart by their picture widths.
        picture("f0.png", 10, 8);
        picture("f1.png", 11, 8);
        picture("f2.png", 12, 8);
    }

    // An animation of the three pictures with the given attributes, refreshed.
    template <class T = AnimatedImage>
    std::unique_ptr<T> three(const std::string& attributes) {
        // The tag follows from the template argument, so the same call builds either kind and a
        // caller that names no type gets the plain one.
        const std::string tag = std::is_same_v<T, AnimatedImage> ? "Animation" : "PeriodicAnimation";
        auto made = make<T>("<" + tag + " " + attributes +
                            R"(><Frame image="/f0.png"/><Frame image="/f1.png"/><Frame image="/f2.png"/></)" +
                            tag + ">");
        // Refreshing fetches the pictures. A null result is passed on as it is, so the caller can
        // report it with its own assertion.
        if (made != nullptr) made->refresh();
        return made;
    }

    // The index of the frame whose picture is shown; -1 for none.
    static int shown(const AnimatedImage& a) {
        // Compares pointers, so two frames sharing one picture would both report the lower index.
        // Frames with no picture are skipped; otherwise a missing picture would match an animation
        // that shows nothing.
        for (size_t i = 0; i < a.getFrames().size(); ++i)
            if (a.getFrames()[i].image != nullptr && a.getFrames()[i].image == a.getImage())
                return static_cast<int>(i);
        return -1;
    }

    static void step(Widget& w, double ms) {
        double dt = ms;
        w.update(dt);
    }
};

TEST(ParseDuration, ReadsSecondsAndMillisecondsAndFallsBackForOtherUnits) {
    struct Case {
        const char* text;
        double ms;
    };
    // A bare number counts as seconds, so "2" gives 2000. Any unit other than "s" or "ms" gives
    // 100 whatever the number, so "3min" is not 180000. Units are case-sensitive, which is why
    // "20MS" also falls back to 100.
    const Case cases[] = {
        {"0.5", 500},    {"500ms", 500}, {"2", 2000}, {"2s", 2000}, {"1.5 s", 1500},
        {"250 ms", 250}, {"3min", 100},  {"4h", 100}, {"abc", 100}, {"20MS", 100},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(parseDuration(c.text), c.ms) << c.text;
}

TEST_F(AnimatedImageTest, FactoryNamesMakeBothKinds) {
    std::unique_ptr<Widget> plain(ObjectFactory::instance()->create<Widget>("animation"));
    std::unique_ptr<Widget> periodic(ObjectFactory::instance()->create<Widget>("PeriodicAnimation"));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(periodic, nullptr);
    // The exact type is compared because the periodic kind is itself an AnimatedImage: a
    // dynamic_cast would also accept it for the plain name.
    EXPECT_EQ(typeid(*plain), typeid(AnimatedImage));
    EXPECT_EQ(typeid(*periodic), typeid(PeriodicAnimatedImage));
}

TEST_F(AnimatedImageTest, ReadsFramesDurationsAndFlags) {
    struct Case {
        const char* xml;
        std::vector<std::string> images;
        std::vector<double> durations;
        bool loop;
        bool playing;
    };
    // A path with no leading slash is taken relative to the "screens/" folder, and a leading slash
    // is dropped. A frame with no image is left out, so three tags give two frames in the second
    // case. fps wins over duration: 1000 / 10 gives 100 ms, not 2000. A frame's own duration wins
    // over both, as 1000 does over the 250 from fps="4".
    const Case cases[] = {
        {R"(<Animation><Frame image="a.png"/><Frame image="/b.png" duration="250ms"/></Animation>)",
         {"screens/a.png", "b.png"},
         {100, 250},
         true,
         true},
        {R"(<Animation duration="0.5" loop="0"><Frame image="/a.png"/><Frame/><Frame image="/c.png"/></Animation>)",
         {"a.png", "c.png"},
         {500, 500},
         false,
         true},
        {R"(<Animation duration="2" fps="10" stopped="1"><Frame image="/a.png"/></Animation>)",
         {"a.png"},
         {100},
         true,
         false},
        {R"(<Animation fps="4" stopped="0"><Frame image="/a.png" duration="1s"/><Frame image="/a.png"/></Animation>)",
         {"a.png", "a.png"},
         {1000, 250},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto a = make<AnimatedImage>(c.xml);
        ASSERT_NE(a, nullptr);
        // Stops the test on a wrong count, since the loop below indexes the frame list by the
        // expected size.
        ASSERT_EQ(a->getFrameDefs().size(), c.images.size());
        for (size_t i = 0; i < c.images.size(); ++i) {
            EXPECT_EQ(a->getFrameDefs()[i].image, c.images[i]);
            EXPECT_DOUBLE_EQ(a->getFrameDefs()[i].durationMs, c.durations[i]);
        }
        EXPECT_EQ(a->isLooping(), c.loop);
        EXPECT_EQ(a->isPlaying(), c.playing);
    }
}

TEST_F(AnimatedImageTest, RefreshFetchesTheFramesAndShowsTheFirst) {
    auto a = three<>(R"(x="4" y="6")");
    ASSERT_EQ(a->getFrames().size(), 3u);
    EXPECT_EQ(shown(*a), 0);
    // No size is given in the XML, so width and height come from the first picture, 10 by 8.
    EXPECT_RECT(a->getRect(), ofRectangle(4, 6, 10, 8));
    EXPECT_EQ(refs("f0.png"), 1u);
    EXPECT_EQ(refs("f2.png"), 1u);
}

TEST_F(AnimatedImageTest, TimeCarriesOverIntoTheNextFrames) {
    struct Case {
        double step;
        int frame;
        double elapsed;
    };
    // 100 ms frames; a frame is left only once more than its time was spent on it.
    const Case cases[] = {
        {100, 0, 100}, {101, 1, 1}, {250, 2, 50}, {600, 2, 100}, {650, 0, 50}, {1000, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        auto a = three<>("");
        step(*a, c.step);
        EXPECT_EQ(static_cast<int>(a->getCurrentFrame()), c.frame);
        EXPECT_EQ(shown(*a), c.frame);
        EXPECT_NEAR(a->getFrameElapsed(), c.elapsed, 1e-9);
        EXPECT_TRUE(a->isPlaying());
    }

    // The same times in small steps end on the same frames.
    auto a = three<>("");
    for (int i = 0; i < 13; ++i) step(*a, 50);  // 650 ms
    // A frame is left at 150, 250 and so on up to 650 ms, six times in all, so the index is back
    // at 0 with 50 ms carried over.
    EXPECT_EQ(a->getCurrentFrame(), 0u);
    EXPECT_NEAR(a->getFrameElapsed(), 50, 1e-9);
}

TEST_F(AnimatedImageTest, WithoutLoopTheSequenceStopsOnItsLastFrameUntilPlayed) {
    auto a = three<>(R"(loop="0")");
    // Two frames are left and 50 ms go to the last one. The next 100 make 150, which ends the run
    // instead of wrapping round.
    step(*a, 250);
    EXPECT_EQ(shown(*a), 2);
    step(*a, 100);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(shown(*a), 2);
    step(*a, 1000);
    EXPECT_EQ(shown(*a), 2);

    // Playing after the end starts again at the first frame with no time spent; the 1000 ms that
    // passed while stopped are not carried in.
    a->play();
    EXPECT_TRUE(a->isPlaying());
    EXPECT_EQ(shown(*a), 0);
    EXPECT_EQ(a->getFrameElapsed(), 0.0);
    step(*a, 150);
    EXPECT_EQ(shown(*a), 1);
}

TEST_F(AnimatedImageTest, StartedStoppedItShowsTheFirstFrameAndWaitsForPlay) {
    auto a = three<>(R"(stopped="1")");
    EXPECT_EQ(shown(*a), 0);
    // Time that passes while stopped is not collected. If these 500 ms counted, the later 150
    // would make 650 and land on frame 0 instead of frame 1.
    step(*a, 500);
    EXPECT_EQ(shown(*a), 0);
    EXPECT_EQ(a->getFrameElapsed(), 0.0);
    a->play();
    step(*a, 150);
    EXPECT_EQ(shown(*a), 1);
}

TEST_F(AnimatedImageTest, FramesPerSecondSetTheFrameTime) {
    auto a = three<>(R"(fps="20" duration="3")");  // 50 ms frames
    // 1000 / 20 gives 50 ms and the three-second duration is ignored, so 120 ms pass two frames
    // and leave 20 on the third.
    step(*a, 120);
    EXPECT_EQ(shown(*a), 2);
    EXPECT_NEAR(a->getFrameElapsed(), 20, 1e-9);
}

TEST_F(AnimatedImageTest, FramesWithoutTimeNeverHoldUpALoopingUpdate) {
    struct Case {
        const char* durations[3];
        double step;
        int frame;
    };
    // Negative durations count as no time, just like zero. Since such frames use up nothing of the
    // step, a cycle made only of them could be walked without end unless the update limits itself.
    const Case cases[] = {
        // Nothing in the cycle takes time: one update passes one cycle at most and returns.
        {{"0", "0", "0"}, 16, 0},
        {{"-1", "-5ms", "0"}, 1000, 0},
        // Frames without time are passed at once; the others keep their times.
        {{"0", "100ms", "0"}, 50, 1},
        {{"0", "100ms", "0"}, 150, 1},
        {{"-2", "100ms", "100ms"}, 150, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.durations[0]) + " " + c.durations[1] + " " + c.durations[2]);
        std::string xml = "<Animation>";
        for (int i = 0; i < 3; ++i)
            xml +=
                R"(<Frame image="/f)" + std::to_string(i) + R"(.png" duration=")" + c.durations[i] + R"("/>)";
        auto a = make<AnimatedImage>(xml + "</Animation>");
        ASSERT_NE(a, nullptr);
        a->refresh();
        // Repeating the step shows that time adds up across cycles. For 0/100/0 and steps of 50,
        // the third update brings frame 1 to 150: it is left with 50 over, frames 2 and 0 are
        // passed at once, and frame 1 shows again.
        for (int i = 0; i < 3; ++i) step(*a, c.step);
        EXPECT_EQ(shown(*a), c.frame);
        EXPECT_TRUE(a->isPlaying());
    }
}

TEST_F(AnimatedImageTest, SetFrameShowsAFrameWithoutTouchingTime) {
    auto a = three<>("");
    step(*a, 30);
    a->setFrame(2);
    EXPECT_EQ(shown(*a), 2);
    EXPECT_NEAR(a->getFrameElapsed(), 30, 1e-9);
    // With three frames the valid indexes are 0 to 2. An index outside that range is ignored,
    // neither clamped nor wrapped.
    for (int bad : {3, -1, 100}) {
        a->setFrame(bad);
        EXPECT_EQ(shown(*a), 2) << bad;
    }
    // The 30 ms from before setFrame still count: 30 + 80 is 110, more than the frame's 100.
    step(*a, 80);  // 110 ms on the frame: on to the first
    EXPECT_EQ(shown(*a), 0);
}

TEST_F(AnimatedImageTest, WithoutFramesNothingIsShown) {
    // The image attribute on the animation itself shows nothing, because what is shown comes from
    // its frames.
    auto a = make<AnimatedImage>(R"(<Animation image="/f0.png" stopped="1"/>)");
    a->refresh();
    EXPECT_EQ(a->getImage(), nullptr);
    ScalingImage other;
    a->setImage(&other);
    // With no frames, an update clears even a picture set from outside, and does so while stopped.
    step(*a, 16);
    EXPECT_EQ(a->getImage(), nullptr);
    a->play();
    EXPECT_FALSE(a->isPlaying());
    // Resetting the record first makes the empty check below speak about this draw alone.
    gl.reset();
    a->draw();
    EXPECT_TRUE(gl.draws().empty());
}

TEST_F(AnimatedImageTest, UnloadGivesBackEveryFramePictureAndAMissingOneStaysEmpty) {
    auto a = make<AnimatedImage>(
        R"(<Animation><Frame image="/f0.png"/><Frame image="/none.png"/><Frame image="/f0.png"/></Animation>)");
    a->refresh();
    ASSERT_EQ(a->getFrames().size(), 3u);
    // A picture that can't be found keeps its place in the list with a null image, so the frames
    // after it keep their index and timing.
    EXPECT_EQ(a->getFrames()[1].image, nullptr);
    // Two frames use the same picture and each holds its own reference.
    EXPECT_EQ(refs("f0.png"), 2u);

    step(*a, 150);  // on the missing frame: nothing drawn
    EXPECT_EQ(a->getImage(), nullptr);
    gl.reset();
    a->draw();
    EXPECT_TRUE(gl.draws().empty());

    // Loading again holds no more than one reference per frame.
    a->loadOwnResources(false);
    // Loading a second time must not add to the count; four references here would leave two behind
    // after unloading.
    EXPECT_EQ(refs("f0.png"), 2u);

    a->unloadResources();
    EXPECT_TRUE(a->getFrames().empty());
    EXPECT_EQ(refs("f0.png"), 0u);
    // Unloading drops the fetched frames but not what was read from the XML, so a refresh can
    // fetch them again.
    a->refresh();
    EXPECT_EQ(refs("f0.png"), 2u);
    a->unloadResources();
}

TEST_F(AnimatedImageTest, AQueuedLoadHoldsNoFrames) {
    auto a = three<>("");
    a->unloadResources();
    // A queued load takes no references and builds no frames. The refresh further down is what
    // fills them in.
    a->loadOwnResources(true);
    EXPECT_TRUE(a->getFrames().empty());
    EXPECT_EQ(refs("f1.png"), 0u);
    a->refresh();
    EXPECT_EQ(a->getFrames().size(), 3u);
    EXPECT_EQ(shown(*a), 0);
}

// --- PeriodicAnimatedImage ----------------------------------------------------------------------

TEST_F(AnimatedImageTest, PeriodReadsBaseAndSpreadAndPlaysOnce) {
    struct Case {
        const char* period;
        float base;
        float spread;
    };
    // Values are in seconds. A single number serves as both base and spread, so "2" means 2 and 2.
    const Case cases[] = {{"3,1", 3, 1}, {"2", 2, 2}, {"0.5, 0.25", 0.5f, 0.25f}};
    for (const Case& c : cases) {
        auto p = three<PeriodicAnimatedImage>(std::string(R"(period=")") + c.period + "\"");
        ASSERT_NE(p, nullptr);
        EXPECT_FLOAT_EQ(p->getPeriodBase(), c.base) << c.period;
        EXPECT_FLOAT_EQ(p->getPeriodSpread(), c.spread) << c.period;
        // Giving a period turns looping off and starts the animation idle, although it would
        // otherwise play from the beginning.
        EXPECT_FALSE(p->isLooping()) << c.period;
        EXPECT_FALSE(p->isPlaying()) << c.period;
    }
    // With no period attribute the base and spread default to 1 but looping stays on, so the
    // attribute itself, not its value, switches to single runs.
    auto plain = three<PeriodicAnimatedImage>("");
    EXPECT_FLOAT_EQ(plain->getPeriodBase(), 1.0f);
    EXPECT_FLOAT_EQ(plain->getPeriodSpread(), 1.0f);
    EXPECT_TRUE(plain->isLooping());
}

TEST_F(AnimatedImageTest, EachStartComesWithinThePeriodAfterTheLastPlay) {
    for (unsigned seed : {1u, 7u, 4242u}) {
        SCOPED_TRACE(seed);
        // Seeded before the animation is made, because the first wait is already drawn by the time
        // the builder returns.
        zentriSeed(seed);
        auto p = three<PeriodicAnimatedImage>(R"(period="3,1")");
        const double firstWait = p->getWaitMs();
        // Base 3 and spread 1 give 3 - 1 to 3 + 1 seconds, with the upper end excluded.
        EXPECT_GE(firstWait, 2000.0);
        EXPECT_LT(firstWait, 4000.0);
        EXPECT_FALSE(p->isPlaying());

        // The same seed draws the same wait.
        zentriSeed(seed);
        auto again = three<PeriodicAnimatedImage>(R"(period="3,1")");
        EXPECT_EQ(again->getWaitMs(), firstWait);

        for (int round = 0; round < 3; ++round) {
            const double wait = p->getWaitMs();
            EXPECT_GE(wait, 2000.0);
            EXPECT_LT(wait, 4000.0);
            // Idle until the wait has run out, then the first update past it starts and advances.
            double idle = 0.0;
            while (!p->isPlaying()) {
                step(*p, 10);
                idle += 10;
                // Waits stay below 4000 ms, so reaching 5000 means the animation will not start.
                // The assertion ends a loop that could otherwise run on forever.
                ASSERT_LT(idle, 5000.0);
            }
            EXPECT_GT(idle, wait);
            // The start falls on the first 10 ms step strictly past the wait. A wait of 2345
            // starts at 2350, and one of exactly 2340 also at 2350, which is why a full step of
            // difference is allowed.
            EXPECT_LE(idle, wait + 10);
            EXPECT_EQ(shown(*p), 0);
            // The starting update gives its whole 10 ms to the first frame, not just the part
            // beyond the wait.
            EXPECT_DOUBLE_EQ(p->getFrameElapsed(), 10.0);
            // Three 100 ms frames played once, then a new wait is drawn.
            for (int i = 0; i < 31; ++i) step(*p, 10);
            EXPECT_FALSE(p->isPlaying());
            EXPECT_EQ(shown(*p), 2);
            step(*p, 10);
        }
    }
}

// The frame action picks its list entry by the eased value; entries past the animation's frames,
// and pictures that are not animations, are left alone while its time still runs.
TEST_F(AnimatedImageTest, TheFrameActionShowsTheFramesItListsAlongItsTime) {
    // Stopped, so only the action changes the frame.
    auto a = three("stopped=\"1\"");
    ASSERT_NE(a, nullptr);
    TiXmlDocument document;
    ASSERT_TRUE(parseXmlDocument(&document, R"(<EfxAniImg duration="1"><Frame idx="2"/><Frame/><Frame idx="1"/><Frame idx="7"/></EfxAniImg>)"));
    // The effect names must be registered before the factory is asked for one.
    ObjectFactory::registerEffectors();
    std::unique_ptr<Effector> made(ObjectFactory::instance()->create<Effector>("EfxAniImg"));
    auto* action = dynamic_cast<ActionAniImage*>(made.get());
    ASSERT_NE(action, nullptr);
    action->loadXml(document.RootElement());
    // An entry with no idx counts as frame 0 and keeps its place. Index 7 is kept in the list
    // although the animation has only three frames.
    EXPECT_EQ(action->getFrames(), (std::vector<int>{2, 0, 1, 7}));

    action->setTarget(a.get());
    struct Step {
        double at;
        int frame;
        bool finished;
    };
    double now = 0.0;
    // Four entries share 1000 ms, 250 each. At 400 the position is 1.6, so entry 1 shows frame 0;
    // at 700 it is 2.8, so entry 2 shows frame 1. At 990 entry 3 asks for frame 7, which does not
    // exist, so frame 1 stays.
    for (const Step& s : {Step{0, 2, false}, Step{400, 0, false}, Step{700, 1, false}, Step{990, 1, false},
                          Step{1000, 1, true}}) {
        // Update takes the time since the last call, so the absolute times in the table are turned
        // into differences.
        double dt = s.at - now;
        now = s.at;
        action->update(dt);
        EXPECT_EQ(shown(*a), s.frame) << s.at;
        EXPECT_EQ(action->isFinished(), s.finished) << s.at;
    }

    // A plain picture keeps its own picture.
    JImage plain;
    // The action has finished by now and must be restarted before it can run on another target.
    action->restart();
    action->setTarget(&plain);
    double whole = 1000.0;
    action->update(whole);
    EXPECT_EQ(plain.getImage(), nullptr);
    EXPECT_TRUE(action->isFinished());
}

}  // namespace
