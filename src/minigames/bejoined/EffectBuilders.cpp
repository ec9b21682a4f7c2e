/*
 * Composes the board's animations by adding timed effectors to sprites. moveSquash and
 * moveUnsquash are the building blocks of the bumps and the hint, while the reactions are made of
 * scaling, spinning and fading. Centres are read when a builder is called, not when its effectors
 * start, so the parts of one sequence have to be added together while the sprite is still at rest.
 * Later parts are joined to earlier ones by their start times alone. Null sprites are skipped.
 */
#include "minigames/bejoined/EffectBuilders.h"

#include <cmath>

#include "graphics/scene/SceneEffector.h"
#include "minigames/bejoined/BoardSprites.h"
#include "minigames/bejoined/LayoutMatchDirect.h"

namespace za_directmatch {

namespace {

using graphic::modifiers::FullArc;
using graphic::modifiers::SinDiminish;
using graphic::modifiers::SinExpand;

constexpr float kPi = 3.14159265f;
constexpr int kAxisX = 0;
constexpr int kAxisY = 1;
constexpr int kAxisBoth = 2;

float signOf(float v) {
    // Differences below 0.0001 count as none, so a rounding error in one coordinate does not
    // become a full push along that axis.
    if (std::fabs(v) < 0.0001f) return 0.0f;
    return v > 0.0f ? 1.0f : -1.0f;
}

ofPoint signTowards(const ofPoint& from, const ofPoint& to) {
    // From (10, 20) towards (62, 20) the result is (1, 0): only the direction on each axis is
    // kept, not the distance.
    return {signOf(to.x - from.x), signOf(to.y - from.y), 0.0f};
}

ofPoint scaled(const ofPoint& sign, const ofPoint& offset) {
    return {sign.x * offset.x, sign.y * offset.y, 0.0f};
}

ofPoint plus(const ofPoint& a, const ofPoint& b) {
    return {a.x + b.x, a.y + b.y, 0.0f};
}

ofPoint minus(const ofPoint& a, const ofPoint& b) {
    return {a.x - b.x, a.y - b.y, 0.0f};
}

void add(Sprite* sprite, graphic::Effector* effector) {
    sprite->addEffector(effector);
}

}  // namespace

bool isMostlyHorizontal(const ofPoint& a, const ofPoint& b) {
    // A tie counts as vertical, and so do two equal points.
    return std::fabs(a.y - b.y) < std::fabs(a.x - b.x);
}

ofPoint bumpOffset(const LayoutMatchDirect& board) {
    // For a cell of 52 by 52 this is 9.75 units each way.
    return {0.1875f * static_cast<float>(board.cellWidth), 0.1875f * static_cast<float>(board.cellHeight), 0.0f};
}

// Moves the sprite while squeezing it along its path to squash and widening it across to 1.2. All
// three effectors share one time span; vertical makes the height the squeezed side.
void moveSquash(Sprite* sprite, bool vertical, float duration, float delay, float squash, const ofPoint& from,
                const ofPoint& to) {
    if (sprite == nullptr) return;
    const float end = delay + duration;
    add(sprite, new graphic::MoveEffector(delay, end, false, from, to, new SinDiminish()));
    add(sprite, new graphic::ScaleEffector(delay, end, false, 1.0f, squash, vertical ? kAxisY : kAxisX,
                                           new SinDiminish()));
    add(sprite, new graphic::ScaleEffector(delay, end, false, 1.0f, 1.2f, vertical ? kAxisX : kAxisY,
                                           new SinDiminish()));
}

// Takes from and to in the same order as the matching moveSquash but runs from to back to from,
// ending at scale 1. For a smooth joint its delay must be the time at which the squash ends and
// its squash value the same.
void moveUnsquash(Sprite* sprite, bool vertical, float duration, float delay, float squash, const ofPoint& from,
                  const ofPoint& to) {
    if (sprite == nullptr) return;
    const float end = delay + duration;
    add(sprite, new graphic::MoveEffector(delay, end, false, to, from, new SinExpand()));
    add(sprite, new graphic::ScaleEffector(delay, end, false, squash, 1.0f, vertical ? kAxisY : kAxisX,
                                           new SinExpand()));
    add(sprite, new graphic::ScaleEffector(delay, end, false, 1.2f, 1.0f, vertical ? kAxisX : kAxisY,
                                           new SinExpand()));
}

namespace {

constexpr float kBumpSquash = 0.45f;

ofPoint approachPoint(const ofPoint& pos, const ofPoint& p, const ofPoint& offset) {
    // Stops short of p: from (0, 0) towards (52, 0) with an offset of 9.75 the point is (42.25,
    // 0). An axis without a difference gets no offset.
    return minus(p, scaled(signTowards(pos, p), offset));
}

ofPoint recoilPoint(const ofPoint& pos, const ofPoint& p, const ofPoint& offset) {
    // Backs away from p instead: the same numbers give (-9.75, 0).
    return minus(pos, scaled(signTowards(pos, p), offset));
}

}  // namespace

void approach(Sprite* sprite, float duration, const ofPoint& p, const ofPoint& offset) {
    if (sprite == nullptr) return;
    const ofPoint pos = sprite->getCenter();
    moveSquash(sprite, !isMostlyHorizontal(pos, p), duration, 0.0f, kBumpSquash, pos, approachPoint(pos, p, offset));
}

// Must be added together with approach, before the sprite moves: the centre read here is the
// resting place it returns to, and the approach point is computed again from it. The delay is the
// duration given to approach.
void approachBack(Sprite* sprite, float delay, float duration, const ofPoint& p, const ofPoint& offset) {
    if (sprite == nullptr) return;
    const ofPoint pos = sprite->getCenter();
    moveUnsquash(sprite, !isMostlyHorizontal(pos, p), duration, delay, kBumpSquash, pos,
                 approachPoint(pos, p, offset));
}

void recoil(Sprite* sprite, float duration, const ofPoint& p, const ofPoint& offset) {
    if (sprite == nullptr) return;
    const ofPoint pos = sprite->getCenter();
    moveSquash(sprite, !isMostlyHorizontal(pos, p), duration, 0.0f, kBumpSquash, pos, recoilPoint(pos, p, offset));
}

// The same condition holds as for approachBack: the centre must still be the one that recoil
// started from.
void recoilBack(Sprite* sprite, float delay, float duration, const ofPoint& p, const ofPoint& offset) {
    if (sprite == nullptr) return;
    const ofPoint pos = sprite->getCenter();
    moveUnsquash(sprite, !isMostlyHorizontal(pos, p), duration, delay, kBumpSquash, pos,
                 recoilPoint(pos, p, offset));
}

void wobble(Sprite* sprite, float start, float duration, float amplitude, const ofPoint& p) {
    if (sprite == nullptr) return;
    const ofPoint pos = sprite->getCenter();
    // The direction runs from p to the sprite, so the first swing leads away from p. With p to the
    // left and an amplitude of 13 the sprite is at +13 after a quarter of the duration, at -6.5
    // after three quarters and back at 0 at the end.
    const ofPoint sign = signTowards(p, pos);
    const ofPoint d{sign.x * amplitude, sign.y * amplitude, 0.0f};
    const ofPoint half{d.x * 0.5f, d.y * 0.5f, 0.0f};
    const float t = duration;
    add(sprite, new graphic::MoveEffector(start, start + 0.25f * t, false, pos, plus(pos, d), new SinDiminish()));
    add(sprite, new graphic::MoveEffector(start + 0.25f * t, start + 0.75f * t, false, plus(pos, d),
                                          minus(pos, half), new FullArc()));
    add(sprite, new graphic::MoveEffector(start + 0.75f * t, start + t, false, minus(pos, half), pos, new FullArc()));
}

void bumpPair(const LayoutMatchDirect& board, Sprite* a, Sprite* b) {
    if (a == nullptr || b == nullptr) return;
    const ofPoint o = bumpOffset(board);
    const ofPoint pa = a->getCenter();
    const ofPoint pb = b->getCenter();
    // One sprite leans towards the other, which is pushed off in the same direction. No way back
    // is added here, so the return is left to the caller.
    approach(a, 0.25f, pb, o);
    recoil(b, 0.25f, pa, o);
}

void nudge(const LayoutMatchDirect& board, Sprite* sprite, const ofPoint& p) {
    const ofPoint o = bumpOffset(board);
    approach(sprite, 0.125f, p, o);
    // The delay equals the duration of the approach, so the way back begins where the way out
    // ends; the whole nudge takes a quarter of a second.
    approachBack(sprite, 0.125f, 0.125f, p, o);
}

void recoilAndWobble(const LayoutMatchDirect& board, Sprite* sprite, const ofPoint& p) {
    const ofPoint o = bumpOffset(board);
    // Three parts in a row: pushed off until 0.125, back by 0.25, wobbling until 0.375. The wobble
    // starts from the resting centre because that is where recoilBack ends.
    recoil(sprite, 0.125f, p, o);
    recoilBack(sprite, 0.125f, 0.125f, p, o);
    wobble(sprite, 0.25f, 0.125f, 13.0f, p);
}

void lateWobble(Sprite* sprite, const ofPoint& p) {
    // Has the times of the wobble in recoilAndWobble, so sprites given the two effects together
    // wobble in step.
    wobble(sprite, 0.25f, 0.125f, 13.0f, p);
}

void popIn(Sprite* sprite) {
    if (sprite == nullptr) return;
    add(sprite, new graphic::ScaleEffector(0.0f, 0.25f, false, 1.5f, 1.0f, kAxisBoth, new SinDiminish()));
}

void shrinkAway(Sprite* sprite) {
    if (sprite == nullptr) return;
    // The sprite ends at a hundredth of its size but is not removed here.
    add(sprite, new graphic::ScaleEffector(0.0f, 0.25f, false, 1.0f, 0.01f, kAxisBoth, new SinDiminish()));
}

void spinAway(Sprite* sprite, float start, float direction) {
    if (sprite == nullptr) return;
    // Swells to 1.5 for a quarter of a second, then shrinks for 0.375 s through four full turns (8
    // pi). The sign of direction gives the sense of rotation; a start of 0.375 ends at 1.0.
    add(sprite, new graphic::ScaleEffector(start, start + 0.25f, false, 1.0f, 1.5f, kAxisBoth, new SinDiminish()));
    add(sprite, new graphic::ScaleEffector(start + 0.25f, start + 0.625f, false, 1.5f, 0.01f, kAxisBoth,
                                           new SinDiminish()));
    add(sprite, new graphic::RotateEffector(start + 0.25f, start + 0.625f, false, 0.0f, 8.0f * kPi * direction,
                                            new SinDiminish()));
}

namespace {

// Hidden until start, then shrinking from 1.5 over half a second.
void vanishFrom(Sprite* sprite, float start, const ofPoint& centre) {
    if (sprite == nullptr) return;
    sprite->setCenter(centre);
    // A late sprite is made transparent at once, and an alpha effector of no length turns it
    // opaque at start. With start 0 there is nothing to hide.
    if (start > 0.0f) {
        sprite->setAlpha(0);
        add(sprite, new graphic::AlphaEffector(start, start, false, 255.0f, 255.0f));
    }
    add(sprite, new graphic::ScaleEffector(start, start + 0.5f, false, 1.5f, 0.01f, kAxisBoth, new SinDiminish()));
}

}  // namespace

void doubleReactionEffects(const LayoutMatchDirect& /*board*/, Sprite* first, Sprite* second,
                           const SpriteList& before, const SpriteList& after, const ofPoint& cellCentre) {
    vanishFrom(first, 0.0f, cellCentre);
    // The second sprite appears while the first still has 0.125 s of its half second to run. The
    // neighbours begin to spin at that same moment, those before the cell and those after it in
    // opposite senses.
    vanishFrom(second, 0.375f, cellCentre);
    for (Sprite* s : before) spinAway(s, 0.375f, -1.0f);
    for (Sprite* s : after) spinAway(s, 0.375f, 1.0f);
}

void tripleReactionEffects(const LayoutMatchDirect& /*board*/, Sprite* first, Sprite* second, Sprite* third,
                           const SpriteList& rowBefore, const SpriteList& rowAfter, const SpriteList& columnBefore,
                           const SpriteList& columnAfter, const ofPoint& cellCentre) {
    vanishFrom(first, 0.0f, cellCentre);
    vanishFrom(second, 0.375f, cellCentre);
    // Each sprite follows the last by 0.375 s. Row and column start spinning with the third and
    // are done at 0.75 + 0.625 = 1.375 s.
    vanishFrom(third, 0.75f, cellCentre);
    for (Sprite* s : rowBefore) spinAway(s, 0.75f, -1.0f);
    for (Sprite* s : rowAfter) spinAway(s, 0.75f, 1.0f);
    for (Sprite* s : columnBefore) spinAway(s, 0.75f, -1.0f);
    for (Sprite* s : columnAfter) spinAway(s, 0.75f, 1.0f);
}

void landingBounce(Sprite* sprite) {
    if (sprite == nullptr) return;
    const ofPoint pos = sprite->getCenter();
    // A larger y is lower on the board. The sprite dips 13 units and flattens for a sixteenth of a
    // second, then takes as long to recover. It comes back to the centre read here, so it must
    // already rest in its cell; FallEffector puts it there before it finishes.
    const ofPoint down{pos.x, pos.y + 13.0f, 0.0f};
    add(sprite, new graphic::MoveEffector(0.0f, 0.0625f, false, pos, down, new SinDiminish()));
    add(sprite, new graphic::ScaleEffector(0.0f, 0.0625f, false, 1.0f, 0.75f, kAxisY, new SinDiminish()));
    add(sprite, new graphic::ScaleEffector(0.0f, 0.0625f, false, 1.0f, 1.2f, kAxisX, new SinDiminish()));
    add(sprite, new graphic::MoveEffector(0.0625f, 0.125f, false, down, pos, new FullArc()));
    add(sprite, new graphic::ScaleEffector(0.0625f, 0.125f, false, 0.75f, 1.0f, kAxisY, new FullArc()));
    add(sprite, new graphic::ScaleEffector(0.0625f, 0.125f, false, 1.2f, 1.0f, kAxisX, new FullArc()));
}

void resetSprite(Sprite* sprite, const ofPoint& point) {
    if (sprite == nullptr) return;
    // Effectors go first, since one still running could overwrite the values set below.
    sprite->clearEffectors();
    sprite->setScale(1.0f);
    sprite->setAngle(0.0f);
    sprite->setCenter(point);
}

void hintEffects(Sprite* a, Sprite* b) {
    if (a == nullptr || b == nullptr) return;
    const ofPoint pa = a->getCenter();
    const ofPoint pb = b->getCenter();
    const bool vertical = !isMostlyHorizontal(pa, pb);
    const ofPoint toB = signTowards(pa, pb);
    // Both lean the same way, from a towards b, but a goes twice as far, so it seems to press
    // against b.
    const ofPoint leanA{pa.x + 14.0f * toB.x, pa.y + 14.0f * toB.y, 0.0f};
    const ofPoint leanB{pb.x + 7.0f * toB.x, pb.y + 7.0f * toB.y, 0.0f};
    moveSquash(a, vertical, 0.25f, 0.0f, 0.875f, pa, leanA);
    moveUnsquash(a, vertical, 0.25f, 0.25f, 0.875f, pa, leanA);
    moveSquash(b, vertical, 0.25f, 0.0f, 0.875f, pb, leanB);
    moveUnsquash(b, vertical, 0.25f, 0.25f, 0.875f, pb, leanB);
    // Starts at 0.5, when both sprites are back at their centres; each swings away from the other
    // first.
    wobble(a, 0.5f, 0.5f, 7.0f, pb);
    wobble(b, 0.5f, 0.5f, 7.0f, pa);
    // These plain effectors run from 1 to 2 s, so each sprite still holds an effector for a second
    // after its wobble has ended.
    add(a, new graphic::Effector(1.0f, 2.0f, false));
    add(b, new graphic::Effector(1.0f, 2.0f, false));
}

}  // namespace za_directmatch
