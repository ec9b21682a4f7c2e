/*
 * Checks the sprite effects of the board by building an effect, stepping time by hand and
 * comparing position, scale and angle with expected numbers. The sprites stand alone, with no
 * board loop to update them, so nothing moves until a test calls runFor or update. The effect
 * tests share two helpers, one that makes a sprite at a point and one that advances it. The last
 * two tests look at a rocking wave sampled directly by time and at how a sprite measures its
 * picture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BoardFixtures.h"
#include "minigames/bejoined/EffectBuilders.h"
#include "minigames/common/ElementWidget.h"

namespace {

using namespace za_directmatch;

constexpr float kPi = 3.14159265f;

// The sprite has no element entry, so only its centre, scale and angle matter. The caller owns it,
// and the tests wrap it in a unique_ptr.
RenderedMatch2Element* at(float x, float y) {
    auto* s = new RenderedMatch2Element(nullptr);
    s->setCenter({x, y, 0.0f});
    return s;
}

// Time advances in whole steps of 1/120 s, so a span that is no multiple of a step runs slightly
// over: 0.125 s takes 15 steps, 0.615 s takes 74, or about 0.617 s.
void runFor(RenderedMatch2Element* s, float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 120.0f) s->update(1.0f / 120.0f);
}

TEST(EffectBuildersTest, BumpsSquashAlongTheirAxis) {
    LayoutMatchDirect board;
    struct {
        ofPoint a, b;
        bool vertical;
    } cases[] = {{{30, 61}, {30, 113}, true}, {{30, 61}, {82, 61}, false}, {{0, 0}, {10, 10}, true}};
    for (const auto& c : cases) {
        std::unique_ptr<RenderedMatch2Element> a(at(c.a.x, c.a.y));
        std::unique_ptr<RenderedMatch2Element> b(at(c.b.x, c.b.y));
        EXPECT_EQ(isMostlyHorizontal(c.a, c.b), !c.vertical);
        bumpPair(board, a.get(), b.get());
        runFor(a.get(), 0.3f);
        runFor(b.get(), 0.3f);
        EXPECT_TRUE(a->allEffectorsFinished());
        const float along = c.vertical ? a->getScaleY() : a->getScaleX();
        const float across = c.vertical ? a->getScaleX() : a->getScaleY();
        EXPECT_NEAR(along, 0.45f, 1e-4);
        EXPECT_NEAR(across, 1.2f, 1e-4);
        // a stopped 9.75 units short of b on the moving axes; b gave way by as much.
        const float dx = c.b.x > c.a.x ? 1.0f : (c.b.x < c.a.x ? -1.0f : 0.0f);
        const float dy = c.b.y > c.a.y ? 1.0f : (c.b.y < c.a.y ? -1.0f : 0.0f);
        // For (30,61) and (30,113), dx is 0 and dy is 1, so a ends at y 103.25 and b at 122.75
        // while x stays put. The diagonal pair moves on both axes: a ends at (0.25,0.25), b at
        // (19.75,19.75).
        EXPECT_NEAR(a->getCenter().x, c.b.x - dx * 9.75f, 1e-3);
        EXPECT_NEAR(a->getCenter().y, c.b.y - dy * 9.75f, 1e-3);
        EXPECT_NEAR(b->getCenter().x, c.b.x + dx * 9.75f, 1e-3);
        EXPECT_NEAR(b->getCenter().y, c.b.y + dy * 9.75f, 1e-3);
    }
}

TEST(EffectBuildersTest, NudgeAndWobbleComeBackHome) {
    LayoutMatchDirect board;
    std::unique_ptr<RenderedMatch2Element> s(at(100, 100));
    nudge(board, s.get(), {100, 200, 0});
    runFor(s.get(), 0.125f);
    EXPECT_NEAR(s->getCenter().x, 100.0f, 1e-4) << "the same x moves only in y";
    EXPECT_GT(s->getCenter().y, 100.0f);
    // Together with the first 0.125 s this makes 0.325 s, by which time the nudge must be over.
    runFor(s.get(), 0.2f);
    EXPECT_TRUE(s->allEffectorsFinished());
    EXPECT_NEAR(s->getCenter().y, 100.0f, 1e-3);
    EXPECT_NEAR(s->getScaleX(), 1.0f, 1e-4);

    recoilAndWobble(board, s.get(), {100, 200, 0});
    runFor(s.get(), 0.3f);
    EXPECT_FALSE(s->allEffectorsFinished()) << "wobbling until 0.375 s";
    runFor(s.get(), 0.1f);
    EXPECT_TRUE(s->allEffectorsFinished());
    EXPECT_NEAR(s->getCenter().y, 100.0f, 1e-3);

    wobble(s.get(), 0.0f, 0.5f, 13.0f, s->getCenter());
    for (int i = 0; i < 60; ++i) {
        // The 60 steps cover 0.6 s, and the centre is compared after each one, so a drift that
        // corrects itself by the end would still fail.
        s->update(1.0f / 100.0f);
        EXPECT_NEAR(s->getCenter().x, 100.0f, 1e-4);
        EXPECT_NEAR(s->getCenter().y, 100.0f, 1e-3);
    }
}

TEST(EffectBuildersTest, SpinAwayTurnsFourTimesAndShrinks) {
    for (float direction : {1.0f, -1.0f}) {
        std::unique_ptr<RenderedMatch2Element> s(at(0, 0));
        spinAway(s.get(), 0.375f, direction);
        // Stops about 0.01 s before 0.625 s, where the sprite is still close to its largest scale
        // of 1.5. The wider tolerance of 0.02 allows for that gap.
        runFor(s.get(), 0.375f + 0.25f - 0.01f);
        EXPECT_NEAR(s->getScaleX(), 1.5f, 0.02f);
        runFor(s.get(), 0.5f);
        EXPECT_TRUE(s->allEffectorsFinished());
        EXPECT_NEAR(s->getScaleX(), 0.01f, 1e-4);
        const float a = s->getAngle();
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 2.0f * kPi);
        // After whole turns the wrapped angle may land just above 0 or just below two pi through
        // rounding, so either end of the range is accepted.
        EXPECT_TRUE(a < 1e-3f || a > 2.0f * kPi - 1e-3f) << a;
    }
}

TEST(EffectBuildersTest, AHintKeepsBothSpritesBusyForTwoSeconds) {
    std::unique_ptr<RenderedMatch2Element> a(at(30, 61));
    std::unique_ptr<RenderedMatch2Element> b(at(82, 61));
    hintEffects(a.get(), b.get());
    runFor(a.get(), 1.1f);
    runFor(b.get(), 1.1f);
    EXPECT_NEAR(a->getCenter().x, 30.0f, 1e-3) << "still after 1 s";
    EXPECT_FALSE(a->allEffectorsFinished());
    EXPECT_FALSE(b->allEffectorsFinished());
    // Brings a to 2.05 s in all, just past the two seconds of the hint.
    runFor(a.get(), 0.95f);
    EXPECT_TRUE(a->allEffectorsFinished());
}

TEST(EffectBuildersTest, ResetPutsASpriteBackToRest) {
    std::unique_ptr<RenderedMatch2Element> s(at(5, 5));
    spinAway(s.get(), 0.0f, 1.0f);
    // Stops in the middle of the spin, so the reset has a running effect to remove.
    runFor(s.get(), 0.4f);
    resetSprite(s.get(), {30, 61, 0});
    EXPECT_TRUE(s->getEffectors().empty());
    EXPECT_EQ(s->getScaleX(), 1.0f);
    EXPECT_EQ(s->getScaleY(), 1.0f);
    EXPECT_EQ(s->getAngle(), 0.0f);
    EXPECT_EQ(s->getCenter(), (ofPoint{30, 61, 0}));
    // A null sprite must be accepted; the test passes if the call simply returns.
    resetSprite(nullptr, {0, 0, 0});
}

TEST(BoardSpritesTest, TheRockingIsATriangleWave) {
    // One full swing takes 1/8 s: low at 0, middle at 1/32, high at 1/16, low again at 1/8. The
    // point at 1.0625 s is eight and a half swings in, so it is high again, which shows the wave
    // going on past the first second.
    const ShakeEffector shake(0.0f, 1.0f, true, -kPi / 16.0f, kPi / 16.0f);
    struct {
        float t, value;
    } points[] = {{0.0f, -kPi / 16.0f}, {1.0f / 16.0f, kPi / 16.0f}, {1.0f / 8.0f, -kPi / 16.0f},
                  {1.0f / 32.0f, 0.0f}, {1.0f + 1.0f / 16.0f, kPi / 16.0f}};
    for (const auto& p : points) EXPECT_NEAR(shake.valueAt(p.t), p.value, 1e-4) << p.t;
}

TEST(BoardSpritesTest, ASpriteMeasuresItsPictureTruncated) {
    ElementEntry entry;
    entry.info.name = "Fire";
    RenderedMatch2Element sprite(&entry);
    ASSERT_NE(sprite.getPicture(), nullptr);
    EXPECT_EQ(sprite.getPicture()->getElementName(), "Fire");
    // The fraction is dropped, not rounded: a width of 51.9 measures 51, not 52.
    sprite.getPicture()->setBounds(ofRectangle(0, 0, 51.9f, 40.2f));
    EXPECT_EQ(sprite.getWidth(), 51);
    EXPECT_EQ(sprite.getHeight(), 40);
    sprite.setEntry(nullptr);
    EXPECT_EQ(sprite.getPicture(), nullptr);
    EXPECT_EQ(sprite.getWidth(), 0);
    EXPECT_EQ(sprite.elementName(), "");
}

}  // namespace
