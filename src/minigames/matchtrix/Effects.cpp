// Reaction, blast and drop effects, the points text, head-up events and the box answers.

#include <algorithm>
#include <cmath>

#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/Random.h"
#include "graphics/FontManager.h"
#include "graphics/ScalingImage.h"
#include "graphics/ScreenScaler.h"
#include "minigames/matchtrix/MatchTrixGame.h"
#include "ui/UiHost.h"
#include "ui/dialogs/JMessageBox.h"

namespace za_matchtrix {

namespace {

constexpr float kPi = 3.14159265f;

float unitRandom() {
    return static_cast<float>(zentriRand()) / (static_cast<float>(kZentriRandMax) + 1.0f);
}

void postJson(const char* name, const std::string& json, const void* sender) {
    JEvent event(name, json, sender);
    EventDispatcher::instance()->dispatch(&event);
}

// The up-and-down wobble of a blasted element: back at offset 0 when it ends.
class WobbleEffector : public graphic::Effector {
  public:
    // The span given here should end at 1.7, because apply uses that number for its phase;
    // blastFlight passes 0.7 to 1.7.
    WobbleEffector(float start, float end) : graphic::Effector(start, end, false) {}
    void apply() override {
        if (target_ == nullptr) return;
        // Clamping the time to the end makes a late frame land on the final value: at c = 1.7 the
        // bracket is 0, the sine is 0 and the element is back on its line.
        const float c = std::min(time_, end_);
        target_->setOffset({0.0f, 4.0f * std::sin(12.5836f * (1.0f - c / 1.7f)), 0.0f});
    }
};

}  // namespace

void MatchTrixGame::postScoreChanged(bool animate) {
    postJson("e_mt_changed_score",
             "{\"value\":[" + std::to_string(score.score) + "],\"playAni\":" + (animate ? "true" : "false") + "}", this);
}

// Without a current level the threshold is sent as 0, so the value array has two numbers either
// way.
void MatchTrixGame::postFoundChanged(bool animate) {
    const MatchTrixLevel* level = currentLevel();
    const int32_t threshold = level != nullptr ? level->threshold : 0;
    postJson("e_mt_open_element",
             "{\"value\":[" + std::to_string(foundCount) + "," + std::to_string(threshold) +
                 "],\"playAni\":" + (animate ? "true" : "false") + "}",
             this);
}

void MatchTrixGame::showPoints(const std::vector<Cell>& cells) {
    // Leaving early keeps the pending points, which the next call with cells then shows in its
    // sum.
    if (cells.empty() || score.pending <= 0) return;
    Cell lo = cells.front();
    Cell hi = cells.front();
    for (const Cell& c : cells) {
        lo = {std::min(lo.row, c.row), std::min(lo.col, c.col)};
        hi = {std::max(hi.row, c.row), std::max(hi.col, c.col)};
    }
    // The text starts at the middle of the box around the cells, rounded down to a cell: (2,1) and
    // (4,4) give row 3 and column 2.
    const ofPoint at = cellCenter((lo.row + hi.row) / 2, (lo.col + hi.col) / 2);
    FontManager* fonts = uiHost().getFontManager();
    auto* text = new graphic::StupidText(fonts != nullptr ? fonts->findFont("font") : nullptr,
                                         "+" + std::to_string(score.pending));
    // Cleared once the text has taken the number, so the same points are not shown twice.
    score.pending = 0;
    text->setCenter(at);
    text->setAlpha(0);
    // The text climbs 80 units in 3 seconds, fading in during the first half second and out during
    // the last. All three effectors end by 3.0, after which stepTransients deletes it from
    // transientA.
    text->addEffector(new graphic::MoveEffector(0.0f, 3.0f, false, at, ofPoint(at.x, at.y - 80.0f, 0.0f)));
    text->addEffector(new graphic::AlphaEffector(0.0f, 0.5f, false, 0.0f, 255.0f));
    text->addEffector(new graphic::AlphaEffector(2.5f, 3.0f, false, 255.0f, 0.0f));
    transientA.push_back(text);
    postScoreChanged(true);
}

// Adds a plain effector for its time span alone: with t = 1 and a holdLength of 0.5 it runs from 1
// to 1.5. Code that waits for allEffectorsFinished, such as updateBoard, leaves the sprite alone
// until then.
void MatchTrixGame::holdSprite(RenderedFallingElement* s, float t) {
    s->addEffector(new graphic::Effector(t, t + holdLength, false));
}

void MatchTrixGame::smokePuff(const ofPoint& at, float from, float to, float peakAlpha, float turn1, float turn2) {
    // An empty list would make the remainder below divide by zero.
    if (smokeImages.empty()) return;
    ScalingImage* image = smokeImages[static_cast<size_t>(zentriRand()) % smokeImages.size()];
    auto* puff = new graphic::RenderedImage(image);
    puff->setColor(ofColor{255, 255, 255, 255});
    puff->setCenter(at);
    puff->setAlpha(0);
    // The puff grows and appears between from and to, then shrinks and fades until out. For 0.5 to
    // 1.0 the second part ends at 1.2.
    const float out = from == 0.25f ? 1.2f : to * 1.2f;
    puff->addEffector(new graphic::AlphaEffector(from, to, false, 0.0f, peakAlpha));
    puff->addEffector(new graphic::ScaleEffector(from, to, false, 0.4f, 1.0f, 2));
    puff->addEffector(new graphic::RotateEffector(from, to, false, 0.0f, turn1));
    puff->addEffector(new graphic::AlphaEffector(to, out, false, peakAlpha, 0.0f));
    puff->addEffector(new graphic::ScaleEffector(to, out, false, 1.0f, 0.0f, 2));
    if (turn2 != 0.0f) puff->addEffector(new graphic::RotateEffector(to, out, false, 0.0f, turn2));
    transientA.push_back(puff);
}

// Plays the merge of e and o into n and returns its length in seconds. The old sprites meet in the
// first half second, then fade out while n fades in at o's place. Centres are read after the old
// effectors are cleared, so the moves start from where the sprites then stand.
float MatchTrixGame::animateMerge(RenderedFallingElement* e, RenderedFallingElement* o, RenderedFallingElement* n) {
    constexpr float kMergeTime = 1.0f;
    e->clearEffectors();
    o->clearEffectors();
    const ofPoint from = e->getCenter();
    const ofPoint to = o->getCenter();
    float ux = to.x - from.x;
    float uy = to.y - from.y;
    const float length = std::hypot(ux, uy);
    // Two sprites on the same point have no direction; skipping the division leaves it at zero and
    // both simply stay there.
    if (length > 0.0f) {
        ux /= length;
        uy /= length;
    }
    // Keeps the pair slightly apart around o's centre: with a cell width of 80, k is 16, so e
    // stops 16 short of the centre and o moves 16 past it.
    const float k = static_cast<float>(cellWidth) * 0.25f - 4.0f;
    n->setCenter(to);
    n->setAlpha(0);
    e->addEffector(new graphic::MoveEffector(0.0f, 0.5f, false, from, ofPoint(to.x - k * ux, to.y - k * uy, 0.0f)));
    o->addEffector(new graphic::MoveEffector(0.0f, 0.5f, false, to, ofPoint(to.x + k * ux, to.y + k * uy, 0.0f)));
    // The sprites are squeezed along the axis they approach on; a perfect diagonal counts as
    // horizontal.
    const int32_t axis = std::abs(ux) >= std::abs(uy) ? 0 : 1;
    e->addEffector(new graphic::ScaleEffector(0.0f, 0.5f, false, 1.0f, 0.5f, axis));
    o->addEffector(new graphic::ScaleEffector(0.0f, 0.5f, false, 1.0f, 0.5f, axis));
    e->addEffector(new graphic::AlphaEffector(0.5f, 1.0f, false, 255.0f, 0.0f));
    o->addEffector(new graphic::AlphaEffector(0.5f, 1.0f, false, 255.0f, 0.0f));
    smokePuff(n->getCenter(), 0.25f, 1.0f, 255.0f, kPi, 0.0f);
    // The new sprite stops at freshAlpha, not at full alpha; updateBoard fades a sprite with
    // partners up to 255 when it clears the replaced mark.
    n->addEffector(new graphic::AlphaEffector(0.5f, 1.0f, false, 0.0f, static_cast<float>(freshAlpha)));
    holdSprite(n, kMergeTime);
    return kMergeTime;
}

// Splits o into x and n over t seconds. In the first half o and x press against opposite sides
// while x fades in; in the second both fade out and n grows in their place. n must already stand
// at its centre, because x and the smoke take their position from it.
void MatchTrixGame::animateSplit(RenderedFallingElement* o, RenderedFallingElement* x, RenderedFallingElement* n,
                                 float t, int32_t direction) {
    const float h = t / 2.0f;
    o->clearEffectors();
    // Indexed by side, pairing 1 with 2 and 3 with 4. Entry 0 only fills the place, since side is
    // clamped to 1 to 4.
    static constexpr int32_t kOpposite[] = {0, 2, 1, 4, 3};
    const int32_t side = std::clamp(direction, 1, 4);
    o->addEffector(new graphic::PressAgainstWallEffector(0.0f, t, false, o->getCenter(), side, 0.75f, 0, 1.0f, 0.5f));
    x->addEffector(
        new graphic::PressAgainstWallEffector(0.0f, t, false, n->getCenter(), kOpposite[side], 0.75f, 1, 1.0f, 0.5f));
    o->addEffector(new graphic::AlphaEffector(0.0f, h, false, 255.0f, 255.0f));
    x->addEffector(new graphic::AlphaEffector(0.0f, h, false, 0.0f, 255.0f));
    o->addEffector(new graphic::AlphaEffector(h, t, false, 255.0f, 0.0f));
    x->addEffector(new graphic::AlphaEffector(h, t, false, 255.0f, 0.0f));
    smokePuff(n->getCenter(), h, t, 178.0f, 0.1f * kPi * unitRandom(), 0.1f * kPi * unitRandom());
    n->addEffector(new graphic::AlphaEffector(h, t, false, 0.0f, static_cast<float>(freshAlpha)));
    n->addEffector(new graphic::ScaleEffector(h, t, false, 0.0f, 1.0f, 2));
}

void MatchTrixGame::blastFlight(RenderedFallingElement* s, int32_t dir) {
    const ofPoint p = s->getCenter();
    // A full design width plus one cell carries the sprite off the screen from whichever column it
    // starts in.
    const float distance = static_cast<float>(cellWidth) + static_cast<float>(ScreenScaler::instance().designWidth);
    // Start lies in 0.7 to 0.9 and end in 0.95 to 1.0, so the flight has a positive length
    // whatever the random numbers are, while sprites of one blast still leave at different
    // moments.
    const float start = 0.7f + 0.2f * unitRandom();
    const float end = 0.95f + 0.05f * unitRandom();
    s->addEffector(new graphic::MoveEffector(start, end, false, p, ofPoint(p.x + static_cast<float>(dir) * distance, p.y, 0.0f),
                                             new graphic::modifiers::SinExpand()));
    s->addEffector(new WobbleEffector(0.7f, 1.7f));
    s->addEffector(new graphic::RotateEffector(0.7f + 0.5f * unitRandom(), 1.2f, false, 0.0f, dir > 0 ? -1.58f : 1.58f));
}

// Must run before the falling element is moved, because the streak's upper end is read from its
// present centre.
void MatchTrixGame::showDropTrace(const Cell& landing) {
    if (falling == nullptr) return;
    const float top = falling->getCenter().y;
    const float bottom = cellCenter(landing.row, landing.col).y + static_cast<float>(cellHeight) / 2.0f;
    auto* trace = new graphic::RenderedImage(fallTraceImage);
    // The streak is centred between its ends and stretched to reach both: from 100 to 400 with an
    // image 60 high, the centre is 250 and the vertical scale 5.
    trace->setCenter({falling->getCenter().x, (top + bottom) / 2.0f, 0.0f});
    if (fallTraceImage != nullptr && fallTraceImage->getWidth() > 0.0f && fallTraceImage->getHeight() > 0.0f) {
        trace->setScaleX(static_cast<float>(falling->getWidth()) / fallTraceImage->getWidth());
        trace->setScaleY((bottom - top) / fallTraceImage->getHeight());
    }
    trace->setAlpha(0);
    trace->addEffector(new graphic::AlphaEffector(0.0f, 0.07f, false, 0.0f, 255.0f));
    trace->addEffector(new graphic::AlphaEffector(0.07f, 0.34f, false, 255.0f, 0.0f));
    transientB.push_back(trace);
}

void MatchTrixGame::setHighlight(RenderedFallingElement* graphic, bool on) {
    // updateAim calls this every frame; acting only on a change keeps the fade from starting over
    // each time.
    if (graphic->highlighted == on) return;
    graphic->clearEffectors();
    graphic->addEffector(new graphic::AlphaEffector(0.0f, 0.3f, false, on ? 0.0f : 50.0f, on ? 50.0f : 0.0f));
    graphic->highlighted = on;
}

void MatchTrixGame::onDialogResult(Dialog* /*dialog*/, DialogTag tag) {
    onBoxAnswered(tag);
}

void MatchTrixGame::onBoxAnswered(DialogTag id) {
    if (id == kGameEndBox) {
        // An answer counts only while its own box is the open one, so a second answer to the same
        // box does nothing. The state is cleared before play goes on, since update stands still
        // while it is not 0.
        if (boxState != 2) return;
        boxState = 0;
        startGame(2);
    } else if (id == kLevelUpBox) {
        if (boxState != 1) return;
        boxState = 0;
        if (currentLevel() != nullptr) {
            postScoreChanged(true);
            postFoundChanged(true);
        }
        stateTime = 0.0f;
        gameState = kPlaying;
        // moveFallingPiece holds back the next element when the level's threshold is reached, so
        // play can only continue with a spawn from here.
        spawnNextPiece();
    }
}

}  // namespace za_matchtrix
