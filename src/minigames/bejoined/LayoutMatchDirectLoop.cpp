// The board's start, frame update, drawing, touches, head-up buttons, keys and hints.

#include <cmath>

#include "foundation/Localization.h"
#include "foundation/Random.h"
#include "graphics/FontManager.h"
#include "graphics/ImageManager.h"
#include "kit/ofGraphics.h"
#include "kit/ofUtils.h"
#include "minigames/bejoined/EffectBuilders.h"
#include "minigames/bejoined/FieldActions.h"
#include "minigames/bejoined/LayoutMatchDirect.h"
#include "ui/UiHost.h"

namespace za_directmatch {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kSlowMotion = 0.15f;
// The light plate behind the help text and its margin around the lines, in screen units.
constexpr char kHelpPlate[] = "tutorial/dialog_help_small.png";
constexpr float kHelpPlatePadding = 24.0f;

std::string localized(const char* key) {
    // Without a localization object the key itself serves as the text.
    return gLocalization != nullptr ? gLocalization->getText(key) : std::string(key);
}

ScalingFont* fontNamed(const char* name) {
    FontManager* fonts = uiHost().getFontManager();
    return fonts != nullptr ? fonts->findFont(name) : nullptr;
}

}  // namespace

void LayoutMatchDirect::init() {
    startGame();
    removeHudItems("lvlComplete");
    ofEnableAlphaBlending();
}

void LayoutMatchDirect::startGame() {
    started = true;
    // The text is built before the check for Fire, because drawSelf shows it on its own when the
    // board is refused.
    noReactionsText = std::make_unique<graphic::RenderedText>(fontNamed("medium"), localized("BEJ_NO_REACTIONS"));
    // In the middle of the cells: the widget's own coordinates, which the layout places and scales.
    noReactionsText->setCenter({static_cast<float>(originX + width * cellWidth / 2),
                                static_cast<float>(originY + height * cellHeight / 2), 0.0f});
    // A text wider than the cells is drawn smaller, so it stays on the board.
    const int textWidth = noReactionsText->getWidth();
    if (textWidth > width * cellWidth) noReactionsText->setScale(static_cast<float>(width * cellWidth) / textWidth);
    buildHelpText();

    board.resize(width, height);
    falling.resize(width, height);
    scratch.resize(width, height);

    // The tables come first: the check for Fire, newGame's start reactions and the draws in refill
    // all read them.
    buildElementTables();
    refused = findElementEntry("Fire") == nullptr;
    if (refused) {
        // Every empty draw falls back to "Fire": without it the board cannot be filled.
        ofLog(OF_LOG_ERROR, "match game: the game \"%s\" has no element \"Fire\"; the board is not started",
              game != nullptr ? game->getName().c_str() : "(none)");
        started = false;
        state = 3;
        return;
    }
    buildLevels();
    const bool stored = loadState();
    if (!stored) newGame();

    state = 3;
    // The generator is seeded before refill draws elements. On a new, empty board gravity finds
    // nothing to move and refill fills all the cells; checkNoReactions then returns at once
    // because sprites are falling, and settleStep repeats the check after they land.
    zentriSeed(milliseconds());
    if (noActionsRunning()) {
        applyGravity();
        refill();
    }
    // A new board is stored at once: a kill before the first autosave brings it back.
    if (!stored) saveState();
    checkNoReactions();
    postOpenedCount(false);
    postScoreChanged(false);
}

void LayoutMatchDirect::buildHelpText() {
    // The layout magnifies the board; the help is laid out at the screen's size, so its font is
    // not magnified with the cells and its lines (12 board units apart) leave room for the glyphs.
    float magnified = 1.0f;
    // The scales up the parent chain multiply into the total magnification. The test below is
    // written as a negated comparison so that NaN, like zero and negative values, becomes 1 before
    // the division.
    for (const Widget* w = this; w != nullptr; w = w->getParent()) magnified *= w->getTransform().getScale().x;
    if (!(magnified > 0.0f)) magnified = 1.0f;
    helpText = std::make_unique<graphic::WrappedText>(fontNamed("author"), localized("BEJ_HELP_MSG"));
    // At magnification 2 the text is drawn at scale 0.5 with a line height of 24, which comes back
    // to 12 board units.
    helpText->setScale(1.0f / magnified);
    helpText->setBox(-20.0f, 60.0f, 360.0f * magnified, 400.0f * magnified);
    helpText->setLineHeight(12.0f * magnified);
    helpText->setColor(ofColor{48, 38, 25, 255});
    ImageManager* images = uiHost().getImageManager();
    helpPlate = images != nullptr ? images->getImage(kHelpPlate) : nullptr;
}

ofRectangle LayoutMatchDirect::helpPlateRect() {
    if (helpText == nullptr) return {};
    const ofRectangle block = helpText->getTextBlock();
    if (block.width <= 0.0f || block.height <= 0.0f) return {};
    // The padding follows the text's scale: at 0.5 it is 12 board units on each side.
    const float pad = kHelpPlatePadding * helpText->getScaleX();
    return {block.x - pad, block.y - pad, block.width + 2.0f * pad, block.height + 2.0f * pad};
}

void LayoutMatchDirect::update(double& dt) {
    // dt is in milliseconds, t in seconds. The widget, the game, the head-up items and the
    // tutorial go on while the board is paused, another view is open or no board was started;
    // everything after the return below stands still.
    Widget::update(dt);
    if (game != nullptr) game->update(dt);
    float t = static_cast<float>(dt / 1000.0);
    hud.update(t);
    tutorial.update(t);
    if (isPaused() || state != 3 || !started) return;

    // The startup hint is repeated once the first sprite's effects have run out, for as long as
    // the step is active and the board is at rest. settleStep chose hintMove.
    if (tutorial.isActive() && tutorial.currentStep() == "startup" && board.contains(hintMove.first)) {
        RenderedMatch2Element* s = board.at(hintMove.first).sprite;
        if (s != nullptr && s->allEffectorsFinished() && noActionsRunning() && !anyFalling()) showHint(hintMove);
    }

    autosaveCountdown -= t;
    if (autosaveCountdown <= 0.0f) {
        saveState();
        autosaveCountdown = 60.0f;
    }

    // Landings are settled and actions reaped before anything moves, so whatever finished in the
    // last frame is dealt with at the start of this one.
    settleStep();
    reapActions(actions);
    reapActions(shuffleActions);

    // From here on sprites, actions, the shuffle text and the hint countdown run slowed: a 0.016 s
    // frame becomes 0.0024 s. The autosave above has already used the full time, and effects gets
    // the unscaled dt.
    if (tutorial.wantsSlowMotion()) t *= kSlowMotion;

    if (noActionsRunning() && !anyFalling()) {
        // showRandomHint sets the countdown to hintDelay + 1 when it finds a move. If it finds
        // none, the countdown stays just below 0 and the search runs again on the next frame at
        // rest.
        if (hintCountdown <= 0.0f) {
            hintCountdown = 0.0f;
            showRandomHint();
        }
        hintCountdown -= t;
    }

    for (int32_t x = 0; x < board.width(); ++x) {
        for (int32_t y = 0; y < board.height(); ++y) {
            if (RenderedMatch2Element* s = board.at(x, y).sprite) s->update(t);
            if (RenderedMatch2Element* s = falling.at(x, y).sprite) s->update(t);
        }
    }
    // An action's update may enqueue nothing, but copy the lists so that one never walks a
    // changing list.
    for (std::list<FieldAction*>* list : {&actions, &shuffleActions}) {
        const std::vector<FieldAction*> running(list->begin(), list->end());
        for (FieldAction* action : running) action->update(t);
    }
    if (!shuffleActions.empty() && noReactionsText != nullptr) noReactionsText->update(t);
    effects.update(dt);
}

void LayoutMatchDirect::settleStep() {
    // Goes on only in the frame in which the last falling sprite lands. landFinished has to be
    // called first, as it takes landed sprites out of the grid that anyFalling looks at.
    if (!landFinished() || anyFalling()) return;
    if (noActionsRunning()) {
        applyGravity();
        refill();
    }
    checkNoReactions();
    auto startup = tutorial.steps.find("startup");
    // Refill may have started new falls and checkNoReactions a shuffle, so both are tested again;
    // a move picked now would otherwise point at sprites about to change.
    if (startup != tutorial.steps.end() && !startup->second.done && !anyFalling() && noActionsRunning()) {
        const std::vector<BoardMove> moves = findPossibleMoves();
        if (!moves.empty()) {
            hintMove = moves[static_cast<size_t>(zentriRand()) % moves.size()];
            tutorial.showStep("startup");
            showHint(hintMove);
        }
    }
    checkLevel();
}

void LayoutMatchDirect::drawSelf() {
    if (refused) {
        if (noReactionsText != nullptr) noReactionsText->draw();
        return;
    }
    if (state == 3) {
        forEachSprite([](RenderedMatch2Element* s) { s->draw(); });
        for (FieldAction* action : actions) action->draw();
        for (FieldAction* action : shuffleActions) action->draw();
        if (!shuffleActions.empty() && noReactionsText != nullptr) noReactionsText->draw();
    } else if (state == 1 && helpText != nullptr) {
        if (helpPlate != nullptr) {
            // At the screen's size too, so its corners stay as drawn.
            const ofRectangle plate = helpPlateRect();
            // The rectangle is divided by the scale that ofScale applies, so its place and size
            // stay the same while the corner pieces shrink. At scale 0.5 a plate 200 units wide is
            // passed as 400 and ends up 200 again.
            const float s = helpText->getScaleX();
            ofSetColor(255, 255, 255, 255);
            ofPushMatrix();
            ofScale(s, s);
            drawNineSlice(helpPlate, plate.x / s, plate.y / s, plate.width / s, plate.height / s);
            ofPopMatrix();
        }
        helpText->draw();
    }
    hud.draw();
}

// --- touches -----------------------------------------------------------------------------------

bool LayoutMatchDirect::onTouchDown(int32_t x, int32_t y) {
    pressed = true;
    if (state == 0) return false;
    touchStartX = x;
    touchStartY = y;
    return !isPaused();
}

bool LayoutMatchDirect::onTouchMove(int32_t x, int32_t y) {
    if (state != 3 || isPaused() || !pressed || anyFalling() || !noActionsRunning()) return false;
    const Cell c = cellAt(touchStartX, touchStartY);
    const int32_t dx = x - touchStartX;
    const int32_t dy = y - touchStartY;
    if (!board.contains(c) || (std::abs(dx) <= dragThreshold && std::abs(dy) <= dragThreshold)) return false;
    Cell target = c;
    // The longer axis decides, and a tie goes to the vertical. A drag of (8, -3) passes the
    // threshold of 5 and swaps with the right neighbour. The target may lie off the board; trySwap
    // turns that away.
    if (std::abs(dx) > std::abs(dy)) {
        target.x += dx > 0 ? 1 : -1;
    } else {
        target.y += dy > 0 ? 1 : -1;
    }
    trySwap(c, target);
    return true;
}

bool LayoutMatchDirect::onTouchUp(int32_t x, int32_t y) {
    const bool wasPressed = pressed;
    pressed = false;
    if (state == 0) return true;
    // A release after a press seen by onTouchDown is a tap if it stayed within the threshold, and
    // it ends here. The head-up items below are tried only for a release without such a press.
    if (wasPressed) {
        if (state == 3 && !anyFalling() && noActionsRunning() && std::abs(x - touchStartX) <= dragThreshold &&
            std::abs(y - touchStartY) <= dragThreshold)
            tapCell(cellAt(x, y));
        return true;
    }
    if (state == 2) return true;
    std::vector<graphic::Graphic*> items;
    hud.findByProperty(items, HudElements::kGroupProperty, "hud");
    for (graphic::Graphic* item : items) {
        if (!item->hasProperty(HudElements::kCommandProperty) || !item->containsPoint(x, y)) continue;
        const std::string command = item->getProperty(HudElements::kCommandProperty);
        onHudButton(command);
    }
    return true;
}

void LayoutMatchDirect::tapCell(const Cell& c) {
    if (!board.contains(c) || board.at(c).sprite == nullptr) return;
    // A second tap on a neighbour makes the swap; a tap elsewhere moves the selection. areAdjacent
    // is false for the selected cell itself, so tapping it again just selects it anew.
    if (board.contains(selected) && areAdjacent(selected, c)) {
        trySwap(selected, c);
        return;
    }
    if (board.contains(selected)) resetSprite(board.at(selected).sprite, cellCenter(selected.x, selected.y));
    selected = c;
    board.at(c).sprite->addEffector(new ShakeEffector(0.0f, 1.0f, true, -kPi / 16.0f, kPi / 16.0f));
}

void LayoutMatchDirect::onHudButton(const std::string& name) {
    if (tutorial.isActive()) return;
    playSound("click");
    if (name == "back") {
        // Only the log and help views are left this way; in state 2 the button changes nothing.
        if (state == 0 || state == 1) state = 3;
    } else if (name == "hint") {
        showRandomHint();
    } else if (name == "help") {
        state = 1;
    } else if (name == "log") {
        state = 0;
    }
}

void LayoutMatchDirect::keyPressed(int key) {
    switch (key) {
        case 0x70:
            togglePause();
            break;
        case 0x78:
            showRandomHint();
            break;
        case 0x7a:
            startNoReactionsShuffle();
            break;
        default:
            break;
    }
}

void LayoutMatchDirect::showRandomHint() {
    const std::vector<BoardMove> moves = findPossibleMoves();
    if (moves.empty()) return;
    showHint(moves[static_cast<size_t>(zentriRand()) % moves.size()]);
}

void LayoutMatchDirect::showHint(const BoardMove& move) {
    playSound("hint");
    RenderedMatch2Element* a = board.contains(move.first) ? board.at(move.first).sprite : nullptr;
    RenderedMatch2Element* b = board.contains(move.second) ? board.at(move.second).sprite : nullptr;
    // Both sprites go through a reset to their cell centres before the new effects are added, as
    // an earlier hint or a selection may have left its own.
    if (a != nullptr) resetSprite(a, cellCenter(move.first.x, move.first.y));
    if (b != nullptr) resetSprite(b, cellCenter(move.second.x, move.second.y));
    if (a != nullptr && b != nullptr) hintEffects(a, b);
    hintCountdown = hintDelay + 1.0f;
}

void LayoutMatchDirect::removeHudItems(const std::string& name) {
    std::vector<graphic::Graphic*> items;
    // The matches are collected before the first is removed, so the search does not walk a
    // changing collection.
    hud.findByProperty(items, HudElements::kNameProperty, name);
    for (graphic::Graphic* item : items) hud.remove(item);
}

}  // namespace za_directmatch
