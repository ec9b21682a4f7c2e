/*
 * Checks the time-driven effectors of the scene graph by stepping their clocks and reading the
 * values they leave on a target graphic. Box supplies a target of known size, Probe records the
 * calls an effector makes on itself, and expectTrack runs a whole table of times against one
 * effector. Effectors handed to a graphic with addEffector may be deleted by it as soon as they
 * finish, so a test that keeps a raw pointer either stays inside the window or updates the
 * effector directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "graphics/scene/Graphic.h"
#include "graphics/scene/SceneEffector.h"

namespace {

using namespace graphic;

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// Wall points and corners are derived from the size, so tests that check them pass real
// dimensions; the others use 0 x 0.
class Box : public Graphic {
  public:
    Box(int width, int height) : width_(width), height_(height) {}
    int getWidth() override { return width_; }
    int getHeight() override { return height_; }

  private:
    int width_;
    int height_;
};

// Counts the hooks and applies of an effector.
class Probe : public Effector {
  public:
    Probe(float start, float end, bool endless) : Effector(start, end, endless) {}
    // Storing the clock instead of a bare count also shows whether the time was clamped to the end
    // of the window.
    void apply() override { applied.push_back(time_); }
    void onStart() override { ++starts; }
    void onFinish() override { ++finishes; }
    std::vector<float> applied;
    int starts = 0;
    int finishes = 0;
};

// One value read off the graphic after an update to the given clock time.
struct Sample {
    float time;
    float value;
};

// Adds the effector, then advances it to each sample's time and compares what read returns.
template <class Read>
void expectTrack(Graphic& g, Effector* effector, const std::vector<Sample>& samples, Read read,
                 float eps = 1e-4f) {
    g.addEffector(effector);
    float now = 0.0f;
    for (const Sample& s : samples) {
        // Samples hold absolute times but the update takes a step, so they must be in ascending
        // order: 0.5, 1.0, 3.0 become steps of 0.5, 0.5 and 2.0.
        g.updateEffectors(s.time - now);
        now = s.time;
        EXPECT_NEAR(read(g), s.value, eps) << "at " << s.time;
    }
}

// With p as progress the expected curves are (1 - cos(pi p)) / 2 for the arc, 1 - cos(pi p / 2)
// for expand and sin(pi p / 2) for diminish. The arc at 2.0 shows the upper clamp: unclamped it
// would be back at 0.
TEST(SceneModifiers, CurvesAsTables) {
    modifiers::SinExpand expand;
    modifiers::SinDiminish diminish;
    modifiers::FullArc arc;
    struct Case {
        const char* name;
        modifiers::BaseModifier* curve;
        float p;
        float value;
    };
    const Case cases[] = {
        {"arc", &arc, 0.0f, 0.0f},
        {"arc", &arc, 0.5f, 0.5f},
        {"arc", &arc, 1.0f, 1.0f},
        {"arc", &arc, 2.0f, 1.0f},
        {"arc", &arc, 0.25f, (1.0f - std::cos(kPi / 4)) / 2},
        {"expand", &expand, 0.0f, 0.0f},
        {"expand", &expand, 0.5f, 1.0f - std::cos(kPi / 4)},
        {"expand", &expand, 1.0f, 1.0f},
        {"expand", &expand, 3.0f, 1.0f},
        {"expand", &expand, -0.5f, 1.0f - std::cos(kPi / 4)},  // no lower clamp: the curve is even
        {"diminish", &diminish, 0.0f, 0.0f},
        {"diminish", &diminish, 0.5f, std::sin(kPi / 4)},
        {"diminish", &diminish, 1.0f, 1.0f},
        {"diminish", &diminish, -1.0f, -1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->apply(c.p), c.value, 1e-5f) << c.name << " at " << c.p;
    // The clone belongs to the caller and must keep its dynamic type, although it is returned
    // through the base class.
    std::unique_ptr<modifiers::BaseModifier> copy(arc.clone());
    EXPECT_NE(dynamic_cast<modifiers::FullArc*>(copy.get()), nullptr);
}

TEST(SceneEffector, WindowStartsOnceAppliesAndFinishesAtTheEnd) {
    Box g(0, 0);
    auto* probe = new Probe(0.5f, 1.0f, false);
    g.addEffector(probe);
    EXPECT_TRUE(probe->applied.empty()) << "before the window nothing happens";
    EXPECT_FALSE(probe->hasStarted());
    // The start is inclusive: a clock of exactly 0.5 already fires onStart and the first apply.
    g.updateEffectors(0.5f);
    g.updateEffectors(0.25f);
    EXPECT_EQ(probe->starts, 1);
    EXPECT_EQ(probe->applied, (std::vector<float>{0.5f, 0.75f}));
    EXPECT_FALSE(probe->isFinished());
    // Goes to the probe directly, because an update through the graphic would remove and delete it
    // on finishing, and the checks below still read it. The clock would reach 1.25 and is held at
    // 1.0.
    probe->update(0.5f);
    EXPECT_EQ(probe->applied.back(), 1.0f) << "the last apply is at exactly the end time";
    EXPECT_EQ(probe->getTime(), 1.0f);
    EXPECT_EQ(probe->finishes, 1);
    EXPECT_FALSE(probe->isRunning());
    EXPECT_TRUE(probe->isFinished());
    g.clearEffectors();
}

TEST(SceneEffector, ASkippedWindowFinishesWithoutStarting) {
    Probe probe(0.2f, 0.4f, false);
    // One step jumps from 0 past the window of 0.2 to 0.4. The end value must still be applied,
    // once and at 0.4, or a slow frame would leave the target in its old state.
    probe.update(1.0f);
    EXPECT_EQ(probe.starts, 0);
    EXPECT_EQ(probe.finishes, 1);
    EXPECT_EQ(probe.applied, (std::vector<float>{0.4f}));
    probe.update(1.0f);
    EXPECT_EQ(probe.applied.size(), 1u) << "a stopped effector does nothing more";
}

TEST(SceneEffector, EndlessWaitsForItsStartThenAppliesForEver) {
    Probe probe(1.0f, 2.0f, true);
    // Speed multiplies the step: 0.25 moves the clock to 0.5, and the second 0.25 brings it to the
    // start at 1.0.
    probe.setSpeed(2.0f);
    probe.update(0.25f);
    EXPECT_TRUE(probe.applied.empty());
    probe.update(0.25f);
    EXPECT_EQ(probe.applied, (std::vector<float>{1.0f}));
    for (int i = 0; i < 10; ++i) probe.update(1.0f);
    // One apply at the start plus ten from the loop, although the clock passed the end time of 2.0
    // in the first of them.
    EXPECT_EQ(probe.applied.size(), 11u);
    EXPECT_EQ(probe.starts, 1);
    EXPECT_EQ(probe.finishes, 0);
    EXPECT_FALSE(probe.isFinished());
}

TEST(SceneEffector, AlphaOverItsWindowIsRemovedInTheFinishingUpdate) {
    Box g(0, 0);
    g.addEffector(new AlphaEffector(0.0f, 0.07f, false, 0, 255));
    EXPECT_EQ(g.getAlpha(), 0);
    g.updateEffectors(0.035f);
    // Half of the window gives 127.5, which ends up as 127.
    EXPECT_EQ(g.getAlpha(), 127);
    // The clock would be at 0.085, past the end, so this update applies the full 255 and also
    // empties the list.
    g.updateEffectors(0.05f);
    EXPECT_EQ(g.getAlpha(), 255);
    EXPECT_TRUE(g.getEffectors().empty());
}

// With start equal to end, elapsed time over length would be 0 / 0; progress counts as 1 instead,
// so the end value 90 shows at once.
TEST(SceneEffector, ZeroLengthWindowsUseFullProgress) {
    Box g(0, 0);
    g.addEffector(new AlphaEffector(0.0f, 0.0f, false, 10, 90));
    EXPECT_EQ(g.getAlpha(), 90);
    // Either outcome is accepted: the finished effector is gone already, or it still waits in the
    // list.
    EXPECT_TRUE(g.getEffectors().empty() || g.getEffectors()[0]->isFinished());
    g.clearEffectors();
    MoveEffector move(0.5f, 0.5f, true, {0, 0, 0}, {10, 0, 0});
    EXPECT_EQ(move.getProgress(), 1.0f);
}

TEST(SceneEffector, MoveScaleAndRotateAsTables) {
    {
        Box g(10, 10);
        // The sample at 3.0 lies past the end at 2: the position stays at 20 after the effector
        // has finished.
        expectTrack(g, new MoveEffector(0, 2, false, {0, 100, 0}, {20, 0, 0}),
                    {{0.5f, 5}, {1.0f, 10}, {3.0f, 20}}, [](Graphic& t) { return t.getCenter().x; });
    }
    {
        Box g(10, 10);
        expectTrack(g, new MoveEffector(0, 1, false, {0, 0, 0}, {0, 100, 0}, new modifiers::FullArc),
                    {{0.25f, 50 * (1 - std::cos(kPi / 4))}, {0.5f, 50}, {1.0f, 100}},
                    [](Graphic& t) { return t.getCenter().y; });
    }
    struct ScaleCase {
        int axis;
        float x, y;  // scales at the end, from 1 to 3
    };
    // Axis 0 scales x, 1 scales y and 2 scales both; a value outside these, such as 7, leaves both
    // scales at 1.
    for (const ScaleCase& c :
         {ScaleCase{0, 3, 1}, ScaleCase{1, 1, 3}, ScaleCase{2, 3, 3}, ScaleCase{7, 1, 1}}) {
        Box g(10, 10);
        g.addEffector(new ScaleEffector(0, 1, false, 1, 3, c.axis));
        g.updateEffectors(0.5f);
        if (c.axis == 0 || c.axis == 2) {
            EXPECT_FLOAT_EQ(g.getScaleX(), 2) << c.axis;
        }
        g.updateEffectors(1.0f);
        EXPECT_FLOAT_EQ(g.getScaleX(), c.x) << c.axis;
        EXPECT_FLOAT_EQ(g.getScaleY(), c.y) << c.axis;
    }
    {
        Box g(0, 0);
        // The angle passes a full turn shortly before 0.9: 0.9 * 7 = 6.3, stored as about 0.017.
        expectTrack(g, new RotateEffector(0, 1, false, 0, 7),
                    {{0.5f, 3.5f}, {0.9f, 6.3f - kTwoPi}, {1.0f, 7.0f - kTwoPi}},
                    [](Graphic& t) { return t.getAngle(); });
    }
}

TEST(SceneEffector, RotateStoresAnglesInOneTurnAllAlong) {
    Box g(0, 0);
    g.addEffector(new RotateEffector(0, 1, false, 0, 7));
    // Small steps look at the stored angle on both sides of the wrap, not just at the end.
    for (int i = 0; i < 20; ++i) {
        g.updateEffectors(0.05f);
        EXPECT_GE(g.getAngle(), 0.0f);
        EXPECT_LT(g.getAngle(), kTwoPi);
    }
}

TEST(SceneEffector, ShakeStartsAndEndsInTheMiddle) {
    Box g(0, 0);
    // angle = 0.1 + 0.2 * (sin(pi/6 + 6 pi p) - 0.5)
    const auto wave = [](float p) { return 0.2f * std::sin(kPi / 6 + 6 * kPi * p); };
    // The time 1/18 is the first peak, where the sine's argument is pi/2 and the angle 0.2. At
    // 0.25 the angle is about -0.173; the graphic stores it a turn higher, so the reader maps
    // angles above pi back to negative ones.
    expectTrack(g, new ShakeEffector(0, 1, false, 0, 0.2f),
                {{0.0f, 0.1f}, {1.0f / 18, wave(1.0f / 18)}, {0.25f, wave(0.25f)}, {1.0f, 0.1f}},
                [](Graphic& t) { return t.getAngle() > kPi ? t.getAngle() - kTwoPi : t.getAngle(); });
}

TEST(SceneEffector, JellyBouncesAwayFromRestAndSquashesAgainstTheFloor) {
    // Side 3 (down): the wall is half the height below the rest point.
    Box g(20, 40);
    auto* jelly = new JellyEffector(0, 1, false, {100, 200, 0}, 1);
    g.addEffector(jelly);
    EXPECT_FLOAT_EQ(jelly->getWallPoint().x, 100);
    EXPECT_FLOAT_EQ(jelly->getWallPoint().y, 220);
    // The phase 4.712389 is 3 pi / 2, so the offset starts at 0. It swings twice while (1 - p)
    // damps it: 7.5 at p = 0.25, and back to 0 at p = 0.5.
    const auto offset = [](float p) {
        return 10 * (1 - p) * 0.5f * (1 + std::sin(4.712389f + 6.2831855f * 2 * p));
    };
    struct Row {
        float time;
        float y;
    };
    float now = 0;
    for (const Row& r : {Row{0.0f, 200}, Row{0.25f, 200 + offset(0.25f)}, Row{0.5f, 200 + offset(0.5f)},
                         Row{0.6f, 200 + offset(0.6f)}}) {
        g.updateEffectors(r.time - now);
        now = r.time;
        EXPECT_NEAR(g.getCenter().y, r.y, 1e-3f) << r.time;
        EXPECT_FLOAT_EQ(g.getCenter().x, 100);
        // The height scale is the distance to the wall over half the height, and the width grows
        // by 0.3 of what the height loses. At 0.25 the center is at 207.5, giving 0.625 and
        // 1.1125.
        const float s = std::fabs(2 * (220 - r.y) / 40);
        EXPECT_NEAR(g.getScaleY(), s, 1e-4f) << r.time;
        EXPECT_NEAR(g.getScaleX(), 1 + 0.3f * (1 - s), 1e-4f) << r.time;
    }
    EXPECT_GT(offset(0.25f), 4.0f) << "the table samples a real bounce";
}

TEST(SceneEffector, JellyInMoveModeOnlyMoves) {
    Box g(20, 40);
    // The last argument is the mode: 0 here, where the test above passes 1 and gets the squash as
    // well.
    g.addEffector(new JellyEffector(0, 1, false, {0, 0, 0}, 0));
    g.updateEffectors(0.25f);
    EXPECT_GT(g.getCenter().y, 0.0f);
    EXPECT_EQ(g.getScaleX(), 1.0f);
    EXPECT_EQ(g.getScaleY(), 1.0f);
}

TEST(SceneEffector, PressAgainstWallStopsAtItsLimit) {
    Box g(40, 20);
    g.setCenter({100, 50, 0});
    // Side 2: the wall is the right edge at x = 120; the box shrinks toward it.
    auto* press = new PressAgainstWallEffector(0, 1, false, {100, 50, 0}, 2, 0.5f, 0, 1.0f, 0.5f);
    g.addEffector(press);
    EXPECT_FLOAT_EQ(press->getWallPoint().x, 120);
    struct Row {
        float time;
        float scale;
    };
    float now = 0;
    // The scale falls by 0.5 per second and holds at 0.75 from 0.5 s on. The times stay below the
    // end at 1, so press is still alive for hasReachedLimit.
    for (const Row& r : {Row{0.2f, 0.9f}, Row{0.4f, 0.8f}, Row{0.6f, 0.75f}, Row{0.8f, 0.75f}}) {
        g.updateEffectors(r.time - now);
        now = r.time;
        EXPECT_NEAR(g.getScaleX(), r.scale, 1e-5f) << r.time;
        // Scaling about the wall moves the center too: at 0.9 it is 120 - 18 = 102, and the right
        // edge is 102 + 18 = 120.
        EXPECT_NEAR(g.getCenter().x, 120 + r.scale * (100 - 120), 1e-4f) << r.time;
        EXPECT_NEAR(g.getCorner().x + 40 * g.getScaleX(), 120, 1e-4f) << "the edge stays on the wall";
    }
    EXPECT_TRUE(press->hasReachedLimit());
    EXPECT_EQ(g.getScaleY(), 1.0f);
}

TEST(SceneEffector, PressAgainstWallReverseAndSidesUpDown) {
    Box g(40, 20);
    g.setCenter({0, 0, 0});
    auto* press = new PressAgainstWallEffector(0, 1, false, {0, 0, 0}, 4, 0.5f, 1, 2.0f, 1.0f);
    g.addEffector(press);
    // Half the height of 20, times the base scale of 2, puts the wall 20 above the center.
    EXPECT_FLOAT_EQ(press->getWallPoint().y, -20) << "side 4 is the top edge at double base scale";
    EXPECT_NEAR(g.getScaleY(), 0.5f, 1e-5f) << "reverse starts fully pressed";
    g.updateEffectors(0.5f);
    EXPECT_NEAR(g.getScaleY(), 0.75f, 1e-5f);
}

TEST(SceneEffector, CloneCopiesValuesAndTheModifierButNoList) {
    Box g(0, 0);
    auto* move = new MoveEffector(0, 1, false, {0, 0, 0}, {10, 0, 0}, new modifiers::SinExpand);
    g.addEffector(move);
    g.updateEffectors(0.5f);
    // The clone keeps the target pointer but is not in the target's list, so the unique_ptr is its
    // only owner. It needs a modifier of its own, since sharing one would tie the two lifetimes
    // together.
    std::unique_ptr<EffectorWithTimeModifier> copy(move->clone());
    EXPECT_EQ(copy->getTarget(), &g);
    EXPECT_EQ(copy->getTime(), 0.5f);
    ASSERT_NE(copy->getModifier(), nullptr);
    EXPECT_NE(copy->getModifier(), move->getModifier());
    EXPECT_FLOAT_EQ(copy->getProgress(), move->getProgress());
    EXPECT_EQ(g.getEffectors().size(), 1u);
}

}  // namespace
