#pragma once

#include <vector>

#include "kit/ofPoint.h"

namespace graphic {
class Graphic;
}

namespace za_directmatch {

class LayoutMatchDirect;
class RenderedMatch2Element;

using Sprite = RenderedMatch2Element;
using SpriteList = std::vector<RenderedMatch2Element*>;

// |a.x - b.x| > |a.y - b.y|: equal distances count as vertical.
bool isMostlyHorizontal(const ofPoint& a, const ofPoint& b);
// Three quarters of a quarter cell on each axis.
ofPoint bumpOffset(const LayoutMatchDirect& board);

// Move from -> to over [delay, delay + duration], squashed along the moving axis and stretched
// (1.2) across it; slow end.
void moveSquash(Sprite* sprite, bool vertical, float duration, float delay, float squash, const ofPoint& from,
                const ofPoint& to);
// The way back, to -> from, unsquashing; slow start.
void moveUnsquash(Sprite* sprite, bool vertical, float duration, float delay, float squash, const ofPoint& from,
                  const ofPoint& to);

void approach(Sprite* sprite, float duration, const ofPoint& p, const ofPoint& offset);
void approachBack(Sprite* sprite, float delay, float duration, const ofPoint& p, const ofPoint& offset);
void recoil(Sprite* sprite, float duration, const ofPoint& p, const ofPoint& offset);
void recoilBack(Sprite* sprite, float delay, float duration, const ofPoint& p, const ofPoint& offset);
// Out by amplitude away from p, back past the start by half of it, then home.
void wobble(Sprite* sprite, float start, float duration, float amplitude, const ofPoint& p);

// a pushes toward b, b gives way; both stay displaced (0.25 s).
void bumpPair(const LayoutMatchDirect& board, Sprite* a, Sprite* b);
// Out toward p and back (0.25 s).
void nudge(const LayoutMatchDirect& board, Sprite* sprite, const ofPoint& p);
// Away from p, back, then a wobble until 0.375 s.
void recoilAndWobble(const LayoutMatchDirect& board, Sprite* sprite, const ofPoint& p);
void lateWobble(Sprite* sprite, const ofPoint& p);

void popIn(Sprite* sprite);
void shrinkAway(Sprite* sprite);
// Grows, then spins four turns in direction (+1 or -1) while shrinking; 0.625 s from start.
void spinAway(Sprite* sprite, float start, float direction);
void doubleReactionEffects(const LayoutMatchDirect& board, Sprite* first, Sprite* second, const SpriteList& before,
                           const SpriteList& after, const ofPoint& cellCentre);
void tripleReactionEffects(const LayoutMatchDirect& board, Sprite* first, Sprite* second, Sprite* third,
                           const SpriteList& rowBefore, const SpriteList& rowAfter, const SpriteList& columnBefore,
                           const SpriteList& columnAfter, const ofPoint& cellCentre);

void landingBounce(Sprite* sprite);
// Effectors removed, scale 1, rotation 0, at point.
void resetSprite(Sprite* sprite, const ofPoint& point);
// a leans toward b, b away, both wobble, and both stay busy until 2 s.
void hintEffects(Sprite* a, Sprite* b);

}  // namespace za_directmatch
