/*
 * Steps a particle emitter by chosen time steps and compares the particles' state, or the draw
 * calls kept by a recording drawing interface, with values worked out by hand. The shared fixture
 * takes the random spread out of motion, so a test changes the few settings it is about, calls
 * update, and then reads the particles or draws. Random numbers come from one global seeded
 * generator: a test that predicts a spawn seeds it, draws the numbers itself, seeds it again and
 * spawns. Two parameterised fixtures repeat the same steps for several motions and for bouncing
 * against dying. Segment crossing and rounding are checked from plain tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ParticleTestSupport.h"
#include "foundation/Random.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/particles/ParticleSystem.h"

namespace {

// One system with one emitter that by default keeps its particles still and alive for 100 s.
class ParticleEmitterTest : public ::testing::Test {
  protected:
    // Fields ending in 1 do not all mean the same. For speed, acceleration and start angle the
    // second field is a spread added on top of the first, so zero there gives a fixed value. For
    // life and start size the pair holds the two ends of a range, so equal values are needed to
    // fix them.
    void SetUp() override {
        zentriSeed(11);
        system.emitters.push_back(std::make_unique<ParticleEmitter>(&system));
        // The system owns the emitter and this pointer only borrows it. It stays valid when more
        // emitters are pushed, because the vector moves the unique_ptr and not the emitter, but it
        // would dangle if the first emitter were removed.
        e = system.emitters.back().get();
        e->minLifeTime = e->maxLifeTime = 100.0f;
        e->startSpeed0 = e->startSpeed1 = 0.0f;
        e->acceleration0 = e->acceleration1 = 0.0f;
        e->quadRespSizeX = e->quadRespSizeY = 0.0f;
        e->startAngleMove1 = 0.0f;
        e->partType = 0;
    }
    Particle& only() {
        EXPECT_EQ(e->particles.size(), 1u);
        return e->particles.front();
    }
    // One burst of one particle, then no more.
    void single() {
        // Emission stops by itself after the first update: a second burst would make two
        // particles, which is over the limit of one. That lets a test call update many times and
        // still follow the same particle.
        e->numGenerateParticle = 1;
        e->maxParticles = 1;
    }

    ParticleSystem system;
    ParticleEmitter* e = nullptr;
    RecordingParticleAPI api;
};

// A burst is emitted whole or not at all. With three particles per burst and room for ten, the
// fourth burst would make twelve, so the count stays at 9 and is not filled up to 10.
TEST_F(ParticleEmitterTest, EveryUpdateBurstsUntilThePoolWouldOverflow) {
    e->maxParticles = 10;
    std::vector<size_t> counts;
    for (int i = 0; i < 5; ++i) {
        e->update(1.0f / 60.0f);
        counts.push_back(e->particles.size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{3, 6, 9, 9, 9}));
}

TEST_F(ParticleEmitterTest, ASkippedBurstStillRestartsTheWait) {
    e->maxParticles = 10;
    e->timeForGenerate = 0.05f;
    for (int i = 0; i < 3; ++i) e->update(0.05f);
    ASSERT_EQ(e->particles.size(), 9u);
    e->update(0.05f);  // no room for three more: nothing emitted, the wait starts over
    EXPECT_EQ(e->particles.size(), 9u);
    EXPECT_EQ(e->accumulator, 0.0f);
    // The restart empties the pool, so the counts below start from zero. A step of 0.03 s is short
    // of the 0.05 s wait, and a second one brings the sum to 0.06 s and releases a burst.
    system.restart();
    e->update(0.03f);
    EXPECT_EQ(e->particles.size(), 0u);
    e->update(0.03f);
    EXPECT_EQ(e->particles.size(), 3u);
}

// Time beyond one wait is not paid back with extra bursts, so a long pause between updates cannot
// flood the pool.
TEST_F(ParticleEmitterTest, OneBurstPerUpdateWhateverTheStep) {
    e->update(5.0f);
    EXPECT_EQ(e->particles.size(), 3u);
}

TEST_F(ParticleEmitterTest, APoolLargerThanTheLimitStopsAtTheLimit) {
    // The emitter has a limit of its own below this setting. Three bursts of 3000 fit and a
    // fourth, reaching 12000, does not, so the limit lies from 9000 up to below 12000.
    e->maxParticles = 2000000000;
    e->numGenerateParticle = 3000;
    for (int i = 0; i < 6; ++i) e->update(0.02f);
    EXPECT_EQ(e->particles.size(), 9000u);
    // A single huge burst must be refused before anything is allocated for it, leaving the 9000
    // particles as they were.
    e->numGenerateParticle = 2000000000;
    e->update(0.02f);
    EXPECT_EQ(e->particles.size(), 9000u);
}

// The order of the draws is part of the behaviour: life, x, y, size, frame, angle, speed,
// acceleration. Swapping two of them, or adding one, changes the look of an effect under a fixed
// seed and fails here.
TEST_F(ParticleEmitterTest, SpawnDrawsItsNumbersInOrder) {
    e->minLifeTime = 2.0f;
    e->maxLifeTime = 4.0f;
    e->quadRespSizeX = 10.0f;
    e->quadRespSizeY = 6.0f;
    e->posX = 100.0f;
    e->posY = 50.0f;
    system.originX = 7.0f;
    system.originY = 3.0f;
    e->posType = 1;
    e->startSize0 = 8.0f;
    e->startSize1 = 32.0f;
    e->bRndStartFrame = true;
    e->numAnimFrame = 4;
    e->startAngleMove0 = 0.5f;
    e->startAngleMove1 = 1.0f;
    e->startSpeed0 = 10.0f;
    e->startSpeed1 = 20.0f;
    e->acceleration0 = 0.2f;
    e->acceleration1 = 0.3f;

    zentriSeed(99);
    std::vector<int> n;
    for (int i = 0; i < 8; ++i) n.push_back(zentriRand());
    auto r = [&](int i) { return static_cast<float>(n[i] / 32767.0); };
    // The same seed again, so that spawn meets the eight numbers just stored in n.
    zentriSeed(99);
    Particle p;
    p.spawn(*e);

    EXPECT_FLOAT_EQ(p.life, 2.0f + 2.0f * r(0));
    // The centred draw runs from about -0.5 to 0.5, so a width of 10 spreads particles about 5 to
    // either side of the centre. That centre is 107: the emitter's 100 plus the system's origin of
    // 7, both added at spawn for position type 1.
    EXPECT_FLOAT_EQ(p.x, 2.0f * 10.0f * static_cast<float>((n[1] - 16383) / 32767.0) * 0.5f + 107.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f * 6.0f * static_cast<float>((n[2] - 16383) / 32767.0) * 0.5f + 53.0f);
    EXPECT_FLOAT_EQ(p.size, 8.0f + 24.0f * r(3));
    // The rate leads from the drawn start size to the end size, here still at its initial 4, over
    // exactly one life.
    EXPECT_FLOAT_EQ(p.sizeSpeed, (4.0f - p.size) / p.life);
    EXPECT_FLOAT_EQ(p.frame, r(4) * 4.0f);
    const float a = 0.5f + r(5);
    EXPECT_NEAR(p.direction.x, std::cos(a), 1e-6);
    // The sine is negated because y grows downwards on the screen, so a positive angle points up.
    EXPECT_NEAR(p.direction.y, -std::sin(a), 1e-6);
    EXPECT_FLOAT_EQ(p.speed, 10.0f + 20.0f * r(6));
    EXPECT_FLOAT_EQ(p.acceleration, 0.2f + 0.3f * r(7));
    // Exactly eight numbers were drawn.
    const int next = zentriRand();
    // The ninth number after the seed must equal the one drawn right after spawn. If spawn had
    // used seven or nine numbers, the two would differ.
    zentriSeed(99);
    for (int i = 0; i < 8; ++i) zentriRand();
    EXPECT_EQ(next, zentriRand());
}

TEST_F(ParticleEmitterTest, DiscAndMaskSpawnPlaces) {
    e->posType = 0;
    e->typeResp = 1;
    e->sphereRespRad = 50.0f;
    zentriSeed(5);
    zentriRand();  // life
    // The disc uses two draws after the life, first angle and then radius. The full turn is
    // written as 3.14 * 2 to match the emitter's own constant; a more exact pi would shift the
    // expected place.
    const float angle = static_cast<float>(zentriRand() / 32767.0) * 3.14f * 2.0f;
    const float radius = static_cast<float>(zentriRand() / 32767.0) * 50.0f;
    zentriSeed(5);
    Particle disc;
    disc.spawn(*e);
    EXPECT_FLOAT_EQ(disc.x, std::cos(angle) * radius);
    EXPECT_FLOAT_EQ(disc.y, std::sin(angle) * radius);

    // Mask spawning picks from maskPoints. An empty list must leave the particle at the emitter's
    // place instead of indexing into nothing, and a list of one point gives that point whatever
    // number is drawn, so no seed is set here.
    e->typeResp = 2;
    Particle empty;
    empty.spawn(*e);
    EXPECT_EQ(empty.x, 0.0f);
    EXPECT_EQ(empty.y, 0.0f);
    e->maskPoints = {{-4, 2}};
    Particle masked;
    masked.spawn(*e);
    EXPECT_EQ(masked.x, -4.0f);
    EXPECT_EQ(masked.y, 2.0f);
}

// Within one update the burst comes before the ageing, so a new particle takes the whole step and
// is never seen at age zero after update returns.
TEST_F(ParticleEmitterTest, ANewParticleIsAdvancedInItsFirstUpdate) {
    single();
    e->update(0.25f);
    EXPECT_FLOAT_EQ(only().age, 0.25f);
}

TEST_F(ParticleEmitterTest, AParticleWithoutLifeIsNeverDrawn) {
    e->minLifeTime = e->maxLifeTime = 0.0f;
    e->update(0.01f);
    EXPECT_TRUE(e->particles.empty());
    e->draw(api);
    EXPECT_TRUE(api.named("rect").empty());
}

// An age never reaches infinity, and comparing with NaN is false, so a plain age check would keep
// such a particle forever. A stopped system counts as finished once its particles are gone, and
// would then never finish.
TEST_F(ParticleEmitterTest, ALifeWithoutEndDiesAtOnceSoTheEffectFinishes) {
    for (float life : {INFINITY, NAN}) {
        e->clearParticles();
        e->minLifeTime = e->maxLifeTime = life;
        // The previous round ended with stop, so emission has to be switched on again.
        e->generating = true;
        e->update(0.02f);
        system.stop();
        EXPECT_TRUE(system.isFinished()) << life;
    }
}

TEST_F(ParticleEmitterTest, RedRampsToTheMiddleColourThenToTheLast) {
    single();
    e->minLifeTime = e->maxLifeTime = 2.0f;
    e->color1.r = 1.0f;
    e->color2.r = 0.5f;
    e->color3.r = 0.0f;
    // The middle colour is reached at this fraction of the life, here at 1 s of 2 s. Red loses 0.5
    // in each half: 1 - 0.5 * 0.25 = 0.875 at 0.25 s, and 0.5 - 0.5 * 0.5 = 0.25 at 1.5 s.
    e->dtColor = 0.5f;
    struct Case {
        float age;
        float red;
    };
    const Case cases[] = {{0.25f, 0.875f}, {0.5f, 0.75f}, {1.0f, 0.5f}, {1.5f, 0.25f}, {1.75f, 0.125f}};
    float age = 0.0f;
    for (const Case& c : cases) {
        // The table holds ages, while update takes a step, so each call passes the difference from
        // the age before.
        e->update(c.age - age);
        age = c.age;
        EXPECT_NEAR(only().colour.r, c.red, 1e-5) << c.age;
    }
    // A large step would pass the last colour: it stops there.
    Particle& p = only();
    p.life = 100.0f;
    p.update(50.0f, {});
    EXPECT_EQ(p.colour.r, 0.0f);
}

TEST_F(ParticleEmitterTest, SizeFallsLinearlyAndStopsAtTheEnd) {
    single();
    e->minLifeTime = e->maxLifeTime = 2.0f;
    e->startSize0 = e->startSize1 = 32.0f;
    e->endSize = 4.0f;
    // The rate is (4 - 32) / 2 = -14 per second, so half a second takes 7 off: 32, 25, 18.
    e->update(0.5f);
    EXPECT_FLOAT_EQ(only().size, 25.0f);
    e->update(0.5f);
    EXPECT_FLOAT_EQ(only().size, 18.0f);
    // A longer life keeps the particle from dying in the next step. The rate was fixed at spawn
    // and does not follow the change: 18 - 14 * 5 would be -52, and the size is held at 4.
    only().life = 100.0f;
    e->update(5.0f);
    EXPECT_FLOAT_EQ(only().size, 4.0f);
}

// The wind direction is used as given, without bringing it to length one: (2, -1) with force 3
// moves the particle by (6, -3) in a second. Gravity is added after the move in each step, so the
// steps run at speeds 0, 1, ... 9 and give 45 * 0.1 = 4.5.
struct MotionCase {
    const char* what;
    float angle, speed, gravity, windX, windY, windForce;
    float x, y;  // after one second in ten steps
};

class ParticleMotionTest : public ParticleEmitterTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(ParticleMotionTest, OneSecond) {
    const MotionCase& c = GetParam();
    single();
    e->posType = 0;
    e->startAngleMove0 = c.angle;
    e->startSpeed0 = c.speed;
    e->gravityForce = c.gravity;
    e->windDirX = c.windX;
    e->windDirY = c.windY;
    e->windForce = c.windForce;
    for (int i = 0; i < 10; ++i) e->update(0.1f);
    EXPECT_NEAR(only().x, c.x, 1e-3);
    EXPECT_NEAR(only().y, c.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleMotionTest,
    ::testing::Values(MotionCase{"up", 1.5707963f, 10.0f, 0, 1, 0, 0, 0.0f, -10.0f},
                      MotionCase{"right", 0.0f, 10.0f, 0, 1, 0, 0, 10.0f, 0.0f},
                      // Gravity reaches 10 per second after one second; the position lags one step.
                      MotionCase{"gravity", 0.0f, 0.0f, 1.0f, 1, 0, 0, 0.0f, 4.5f},
                      MotionCase{"wind", 0.0f, 0.0f, 0, 2, -1, 3, 6.0f, -3.0f}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ParticleEmitterTest, GravityGivesTenUnitsPerSecondAfterOneSecond) {
    single();
    e->gravityForce = 1.0f;
    for (int i = 0; i < 10; ++i) e->update(0.1f);
    EXPECT_NEAR(only().gravityVelocity, 10.0f, 1e-4);
}

TEST_F(ParticleEmitterTest, ALongSpinStaysWithinOneTurn) {
    single();
    e->speedRotation = 1000.0f;
    // The spin adds up to 10000 radians. Keeping the angle within one turn preserves float
    // precision, and comparing cosines ignores whole turns and the sign. The loose tolerance
    // allows for rounding over a hundred steps.
    for (int i = 0; i < 100; ++i) e->update(0.1f);
    const float turn = 6.2831853f;
    EXPECT_LT(std::fabs(only().rotation), turn);
    EXPECT_NEAR(std::cos(only().rotation), std::cos(-10000.0), 1e-2);
}

TEST_F(ParticleEmitterTest, SpinTurnsTheMotionWhenAsked) {
    single();
    e->startAngleMove0 = 0.0f;
    // A quarter turn in one second takes the direction from right (1, 0) to down (0, 1). A
    // positive spin is therefore clockwise on the screen, although a positive start angle points
    // up.
    e->speedRotation = 1.5707963f;
    e->bRotateMoveVector = true;
    e->update(1.0f);
    EXPECT_NEAR(only().direction.x, 0.0f, 1e-5);
    EXPECT_NEAR(only().direction.y, 1.0f, 1e-5);
}

// Type 0 keeps the particle relative to the emitter and adds the emitter's place when drawing, so
// it jumps along to 60. Type 1 fixes the place at spawn, so it stays at 10.
TEST_F(ParticleEmitterTest, PositionTypeDecidesWhetherParticlesFollowTheEmitter) {
    struct Case {
        int posType;
        float drawnX;
    };
    for (const Case c : {Case{0, 60.0f}, Case{1, 10.0f}}) {
        e->clearParticles();
        e->generating = true;
        e->posType = c.posType;
        e->posX = 10.0f;
        e->startSize0 = e->startSize1 = 4.0f;
        single();
        e->update(0.02f);
        e->posX = 60.0f;  // the emitter moves
        e->update(0.02f);
        api.calls.clear();
        e->draw(api);
        ASSERT_FALSE(api.named("rect").empty());
        const auto rect = api.named("rect").front();
        // The recorded rectangle holds its left edge and width, so the centre is 58 + 4 / 2 = 60
        // for type 0.
        EXPECT_EQ(rect.args[0] + rect.args[2] / 2, c.drawnX) << c.posType;
    }
}

// --- collisions ---

TEST(SegmentsIntersect, Table) {
    // The first segment, p to q, is the motion of a particle and the second, a to b, is an edge.
    // Touching an end point counts as a hit; parallel segments, even on one line, and a motion of
    // no length do not.
    struct Case {
        const char* what;
        ParticleVec2 p, q, a, b;
        bool hit;
    };
    const Case cases[] = {
        {"straight down through a floor", {5, 0}, {5, 10}, {0, 5}, {10, 5}, true},
        {"across a wall", {0, 5}, {10, 5}, {5, 0}, {5, 10}, true},
        {"slanted", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {"ends on the edge", {5, 0}, {5, 5}, {0, 5}, {10, 5}, true},
        {"touches an end of the edge", {10, 0}, {10, 10}, {0, 5}, {10, 5}, true},
        {"stops short", {5, 0}, {5, 4.9f}, {0, 5}, {10, 5}, false},
        {"passes beside", {11, 0}, {11, 10}, {0, 5}, {10, 5}, false},
        {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false},
        {"on the same line", {0, 5}, {10, 5}, {2, 5}, {8, 5}, false},
        {"no motion", {5, 5}, {5, 5}, {0, 5}, {10, 5}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(segmentsIntersect(c.p, c.q, c.a, c.b), c.hit) << c.what;
}

class ParticleCollisionTest : public ParticleEmitterTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ParticleCollisionTest, AParticleFallingStraightDownMeetsAFloor) {
    const bool destroy = GetParam();
    single();
    e->posType = 0;
    e->startAngleMove0 = -1.5707963f;  // straight down the screen
    e->startSpeed0 = 100.0f;
    e->gravityForce = 1.0f;
    e->bDestroyForCollision = destroy;
    // Two points make a single edge, since outlines are open.
    e->collisionPolygons = {CollisionPolygon{{{-50.0f, 5.0f}, {50.0f, 5.0f}}}};
    e->update(0.02f);  // from 0 to 2
    ASSERT_EQ(e->particles.size(), 1u);
    const float before = only().y;
    // The step is 100 * 0.04 plus the gravity speed gained before, 0.2 * 0.04, which makes 4.008
    // and leads from 2 to 6.008.
    e->update(0.04f);  // would reach 6, past the floor at 5
    if (destroy) {
        EXPECT_TRUE(e->particles.empty());
        return;
    }
    Particle& p = only();
    // A bouncing particle gives up the whole blocked step and stays where it was. It is not placed
    // on the floor, so its next step starts clear of the edge.
    EXPECT_FLOAT_EQ(p.y, before);
    EXPECT_EQ(p.speed, 0.0f);
    EXPECT_EQ(p.gravityVelocity, 0.0f);
    const float step = 100.0f * 0.04f + 0.2f * 0.04f;  // speed and gravity of that step
    EXPECT_NEAR(p.bounce.x, 0.0f, 1e-3);
    // The blocked step is turned round at three quarters of its speed: -0.75 * 4.008 / 0.04 is
    // about -75.15 per second. Speed and gravity are cleared because this velocity replaces them.
    EXPECT_NEAR(p.bounce.y, -0.75f * step / 0.04f, 1e-2);
    e->update(0.01f);
    EXPECT_LT(only().y, before);  // on its way up
}

INSTANTIATE_TEST_SUITE_P(BounceOrDie, ParticleCollisionTest, ::testing::Bool());

TEST_F(ParticleEmitterTest, TheLastPointOfAnOutlineIsNotJoinedToTheFirst) {
    single();
    e->posType = 0;
    e->startAngleMove0 = -1.5707963f;
    e->startSpeed0 = 100.0f;
    e->bDestroyForCollision = true;
    // A U open at the top; the particle falls in where a closing edge would be and dies on the bottom.
    e->posY = -20.0f;
    // Outlines are compared with the particle's place including the emitter's posY. Counted from 0
    // instead of -20, the second step would already run from 1 to 21 and hit the bottom.
    e->collisionPolygons = {
        CollisionPolygon{{{-10.0f, -5.0f}, {-10.0f, 20.0f}, {10.0f, 20.0f}, {10.0f, -5.0f}}}};
    e->update(0.01f);  // at -19
    e->update(0.2f);   // at 1, through the open top
    EXPECT_EQ(e->particles.size(), 1u);
    e->update(0.2f);  // would be at 21, below the bottom
    EXPECT_TRUE(e->particles.empty());
}

// --- drawing ---

TEST_F(ParticleEmitterTest, BlendTypesAndPasses) {
    // Blend type 2 draws all particles twice, once in each mode. Each sequence ends in mode 0, so
    // whatever is drawn next does not inherit mode 1.
    struct Case {
        int blendType;
        std::vector<std::string> sequence;
    };
    const Case cases[] = {
        {0, {"blend0", "rect", "rect"}},
        {1, {"blend1", "rect", "rect", "blend0"}},
        {2, {"blend0", "rect", "rect", "blend1", "rect", "rect", "blend0"}},
    };
    e->numGenerateParticle = 2;
    e->update(0.02f);
    for (const Case& c : cases) {
        api.calls.clear();
        e->blendType = c.blendType;
        e->draw(api);
        EXPECT_EQ(api.sequence(), c.sequence) << c.blendType;
    }
}

TEST_F(ParticleEmitterTest, SystemDrawsTheFirstEmitterOnTop) {
    system.emitters.push_back(std::make_unique<ParticleEmitter>(&system));
    ParticleEmitter* second = system.emitters.back().get();
    second->partType = 0;
    second->blendType = 1;
    e->blendType = 0;
    // Emitters are drawn from last to first, so the second one's blend1 comes before the first
    // one's blend0. Neither has particles, yet the blend modes are still set. The batch is opened
    // again after the flush.
    system.draw(api);
    EXPECT_EQ(api.sequence(),
              (std::vector<std::string>{"begin", "blend1", "blend0", "blend0", "flush", "begin"}));
}

TEST_F(ParticleEmitterTest, PlainSquaresAreCentredOnTheParticle) {
    single();
    e->posType = 0;
    e->posX = 20.4f;
    e->posY = 10.5f;
    // Equal start and end sizes keep the square at 5 while it ages, and equal colours do the same
    // for the alpha.
    e->startSize0 = e->startSize1 = e->endSize = 5.0f;
    e->color1 = e->color2 = e->color3 = {0.1f, 0.2f, 0.3f, 0.4f};
    e->update(0.02f);
    e->blendType = 0;
    e->draw(api);
    const auto rects = api.named("rect");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].args, (std::vector<double>{18, 9, 5, 5}));  // centre (20, 11), half 5 / 2 = 2
    const auto colours = api.named("colour");
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_NEAR(colours[0].args[3], 0.4, 1e-6);
}

TEST_F(ParticleEmitterTest, SpriteStripFramesAndTurnedSprites) {
    api.pictures["strip.png"] = {64, 16};
    e->setSprite(&api, "strip.png");
    // The frame count is the strip's width over its height, 64 / 16 = 4, which takes frames to be
    // square.
    EXPECT_EQ(e->numAnimFrame, 4);
    e->partType = 2;
    e->blendType = 0;
    e->animSpeed = 10.0f;
    e->startSize0 = e->startSize1 = e->endSize = 32.0f;
    single();
    struct Case {
        float step;
        int sourceX;  // frame x 16
    };
    // Frames at 0.25 s (2.5), 0.35 s (3.5) and 0.45 s (4.5: past the strip, back to 0).
    const Case cases[] = {{0.25f, 32}, {0.1f, 48}, {0.1f, 0}};
    for (const Case& c : cases) {
        e->update(c.step);
        api.calls.clear();
        e->draw(api);
        const auto images = api.named("image");
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].source, (std::vector<int>{c.sourceX, 0, 16, 16}));
        EXPECT_EQ(images[0].image, e->sprite.get());
    }
    // A particle with no rotation is drawn by the plain image call; any other angle goes through
    // the rotated one, which takes a scale factor instead of a target size.
    only().rotation = 0.5f;
    api.calls.clear();
    e->draw(api);
    const auto turned = api.named("rotated");
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_FLOAT_EQ(turned[0].args[2], 0.5f);
    EXPECT_FLOAT_EQ(turned[0].args[3], 2.0f);  // size 32 over the frame's 16
}

// Values outside the range of int stop at its ends and NaN becomes 0, because a plain cast of such
// a float is undefined in C++. The smallest int is written as a subtraction since 2147483648 does
// not fit an int literal.
TEST(ToNearestInt, HalvesGoAwayFromZero) {
    struct Case {
        float in;
        int out;
    };
    const Case cases[] = {{0.0f, 0},
                          {0.49f, 0},
                          {0.5f, 1},
                          {1.5f, 2},
                          {-0.5f, -1},
                          {-1.5f, -2},
                          {-2.49f, -2},
                          {127.5f, 128},
                          {1e20f, 2147483647},
                          {-1e20f, -2147483647 - 1},
                          {NAN, 0},
                          {INFINITY, 2147483647}};
    for (const Case& c : cases) EXPECT_EQ(toNearestInt(c.in), c.out) << c.in;
}

}  // namespace
