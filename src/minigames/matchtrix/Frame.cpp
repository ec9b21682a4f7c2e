// The frame update, the falling element, the queue of next elements, spawning, the bonus target
// and touch input.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/Random.h"
#include "game/GameFlow.h"
#include "graphics/ScreenScaler.h"
#include "kit/ofGraphics.h"
#include "minigames/matchtrix/MatchTrixGame.h"
#include "ui/UiHost.h"

namespace za_matchtrix {

namespace {

void postJson(const std::string& name, const std::string& json, const void* sender) {
    JEvent event(name.c_str(), json, sender);
    EventDispatcher::instance()->dispatch(&event);
}

// Builds the slot description but leaves the outermost brace open, so that callers can add fields:
// announceSlot appends just the closing brace, TargetElement::announce a text object first. Quotes
// and backslashes in the name get a backslash, so they can't end the JSON string early.
std::string slotJson(const std::string& name) {
    std::string escaped;
    for (char ch : name) {
        if (ch == '"' || ch == '\\') escaped += '\\';
        escaped += ch;
    }
    return "{\"element\":{\"name\":\"" + escaped + "\",\"frame\":\"transparency\",\"size\":{\"slotSize\":true}}";
}

// Updates each graphic; one whose effectors have all finished is deleted.
void stepTransients(std::vector<graphic::Graphic*>& list, float s) {
    for (size_t i = 0; i < list.size();) {
        list[i]->update(s);
        if (list[i]->allEffectorsFinished()) {
            // The list owns its graphics, so whoever puts one in must give up its own pointer. The
            // index stays put after the erase because the next graphic has moved into this place.
            delete list[i];
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

}  // namespace

// --- frame -------------------------------------------------------------------------------------

void MatchTrixGame::update(double& dt) {
    // The session starts on the first update after the request; until then drawSelf draws nothing.
    if (startPending) {
        startSession();
        startPending = false;
    }
    Widget::update(dt);
    if (GameFlow* flow = uiHost().getGameFlow()) flow->update(dt);
    if (refused || gameState == kClosed) return;
    // The frame time arrives in milliseconds, while the game's own timers and sprites count
    // seconds.
    const float s = static_cast<float>(dt / 1000.0);
    stateTime += s;
    // The startup step runs once, on the first level, with the game paused beneath it.
    // tutorialTouch lifts the pause and spawns an element when the step closes.
    if (gameState == kPlaying && !tutorial.showing && !levels.empty() && currentLevel() == &levels.front()) {
        auto step = tutorial.steps.find("startup");
        if (step != tutorial.steps.end() && !step->second->done) {
            if (!isPaused()) togglePause();
            tutorial.startStep("startup");
        }
    }
    effects.update(dt);
    hud.update(s);
    // Effects and HUD go on during a pause or an open box; the board, the transients and the
    // autosave clock stand still.
    if (isPaused() || boxState != 0) return;
    if (gameState == kPlaying) {
        // The landings of this frame and the re-tests of their results save the game once.
        Game* held = game;
        // The local pointer makes sure that hold and release reach the same Game, even if the
        // member should change in between.
        if (held != nullptr) held->holdSaves();
        moveRate.accumulated += s;
        if (moveRate.accumulated >= moveRate.period) {
            moveRate.accumulated = 0.0f;
            moveRate.roll();
        }
        levelTime += s;
        checkLevels();
        difficulty = computeDifficulty();
        // boxState was 0 above, so testing it again matters when one of the calls since then has
        // opened a box.
        if (falling != nullptr && boxState == 0) {
            moveFallingPiece(s);
            // A landing sets falling to null and may or may not spawn the next element, hence the
            // second test.
            if (falling != nullptr) {
                if (dragging) pressTime += s;
                updateAim();
                hintAccumulator += s;
                if (hintAccumulator >= hintPeriod) {
                    hintAccumulator = 0.0f;
                    selectHint();
                }
            }
        }
        updateBoard(s);
        if (held != nullptr) held->releaseSaves();
    }
    stepTransients(transientA, s);
    stepTransients(transientB, s);
    // The end waits until the last transient has played out; moving on to kFinished makes
    // finishGame run once.
    if (gameState == kGameOver && transientA.empty() && transientB.empty()) {
        finishGame();
        stateTime = 0.0f;
        gameState = kFinished;
    }
    if (gameState == kPlaying) {
        autosaveAccumulator += s;
        if (autosaveAccumulator >= autosavePeriod) {
            autosaveAccumulator = 0.0f;
            saveState();
        }
    }
}

// Picks a resting partner of the falling element near it and shakes it. A candidate must not be
// busy, must have a neighbouring cell where the falling element can rest, and must be named in
// partnerNames. The caller makes sure that falling is set.
void MatchTrixGame::selectHint() {
    const Cell c = cellAt(falling->getCenter().x, falling->getCenter().y);
    const int32_t radius = lerpInt(board.width() - 1, 2);
    std::vector<Cell> reached;
    collectReachableNear(c, radius, reached);
    std::vector<RenderedFallingElement*> candidates;
    for (const Cell& x : reached) {
        RenderedFallingElement* s = board.at(x).occupant;
        if (s == nullptr || s->busyTime > 0.0f) continue;
        const std::vector<Cell> around = neighbours(x);
        if (std::none_of(around.begin(), around.end(), [&](const Cell& n) { return isRestingPlace(n); })) continue;
        if (!containsName(partnerNames, s->name())) continue;
        candidates.push_back(s);
    }
    // One candidate still animating cancels this hint, so two hints don't overlap; the next try
    // comes after another hintPeriod.
    if (std::any_of(candidates.begin(), candidates.end(), [](RenderedFallingElement* s) { return !s->allEffectorsFinished(); }))
        return;
    if (candidates.empty()) return;
    shakeHint(candidates[static_cast<size_t>(zentriRand()) % candidates.size()]);
}

void MatchTrixGame::shakeHint(RenderedFallingElement* sprite) {
    sprite->addEffector(new graphic::ShakeEffector(0.0f, 0.4f, false, -0.0349f, 0.0349f));
    sprite->addEffector(new graphic::ShakeEffector(0.4f, 0.7f, false, -0.0349f, 0.0349f));
}

// Lowers the falling element in steps of a fraction of a cell and lands it when its column is
// blocked. On landing the sprite passes from falling to the board, the cell reacts, and the next
// element spawns unless a level change is due.
void MatchTrixGame::moveFallingPiece(float s) {
    RenderedFallingElement* f = falling;
    f->update(s);
    if (aimSprite != nullptr) aimSprite->update(s);
    const Cell start = cellAt(f->getCenter().x, f->getCenter().y);
    stepAccumulator += s;
    // With a fallPeriod of 1.0 and 4 steps a step takes 0.25 s; an accumulator of 0.6 gives k = 2,
    // and coming from lastStep 1 the sprite moves by one step.
    const float stepTime = fallPeriod / static_cast<float>(std::max(stepsPerCell, 1));
    int32_t k = stepTime > 0.0f ? static_cast<int32_t>(stepAccumulator / stepTime) : stepsPerCell;
    k = std::clamp(k, 0, stepsPerCell);
    // The speed is only recomputed after a whole cell, so the step length does not change halfway.
    // k was taken before the reset and still covers the full cell.
    if (stepAccumulator >= fallPeriod) {
        stepAccumulator = 0.0f;
        fallPeriod = lerpFloat(fallPeriodSlow, fallPeriodFast);
    }
    if (k == lastStep) return;
    const float d = static_cast<float>((rowGap + cellHeight) / std::max(stepsPerCell, 1) * (k - lastStep));
    // A finished cell starts over at 0, so lastStep does not stay at stepsPerCell and block the
    // next first step.
    lastStep = k == stepsPerCell ? 0 : k;
    const float x = f->getCenter().x;
    const float y1 = f->getCenter().y + d;
    const Cell next = cellAt(x, y1);
    const int32_t bottom = board.height() - 1;
    // The bottom row is tested first, which keeps the lookup of the row below inside the board.
    const auto blockedBelow = [&](const Cell& c) {
        return c.row == bottom || board.at(c.row + 1, c.col).occupant != nullptr;
    };
    const Cell* landing = nullptr;
    if (blockedBelow(start))
        landing = &start;
    else if (blockedBelow(next))
        landing = &next;
    // Even in a landing cell the sprite sinks on until it reaches the centre: with the centre at
    // 300, a new y of 290 moves on, while 305 lands and is set back to 300.
    if (landing == nullptr || cellCenter(landing->row, landing->col).y > y1) {
        f->setCenter({x, y1, 0.0f});
        updateAim();
        return;
    }
    const Cell t = *landing;
    if (aimSprite != nullptr) {
        // Ownership of the marker goes to transientA, where stepTransients deletes it. Keeping the
        // pointer as well would let setFallingPiece delete it a second time.
        transientA.push_back(aimSprite);
        aimSprite->clearEffectors();
        aimSprite = nullptr;
    }
    f->setCenter({x, cellCenter(t.row, t.col).y, 0.0f});
    f->clearEffectors();
    f->addEffector(new graphic::JellyEffector(0.0f, 0.4f, false, f->getCenter(), 1));
    if (board.contains(t.row + 1, t.col)) {
        RenderedFallingElement* below = board.at(t.row + 1, t.col).occupant;
        // The element below wobbles only when idle, because clearing its effectors would cut off a
        // running animation.
        if (below != nullptr && below->allEffectorsFinished()) {
            below->clearEffectors();
            below->addEffector(new graphic::JellyEffector(0.0f, 0.4f, false, below->getCenter(), 1));
        }
    }
    delete board.at(t).occupant;
    board.at(t).occupant = f;
    // Cleared before the reaction and the spawn: the board owns the sprite from here on, and
    // spawnNextPiece refuses to work while falling is set.
    falling = nullptr;
    dragging = false;
    reactAt(t);
    const MatchTrixLevel* level = currentLevel();
    // With the threshold reached, say 12 found of 12, no element spawns here and the level-up
    // answer does it instead. After the last level is done, play goes on without that stop.
    if (level == nullptr || foundCount < level->threshold || (level == &levels.back() && level->done)) spawnNextPiece();
    playSound("element_click");
}

// Runs two passes: the first counts down blocked cells and starts falls from the bottom row
// upwards, so lower sprites are dealt with before those above them. The second moves the sprites,
// settles falls, and tests replaced elements again.
void MatchTrixGame::updateBoard(float s) {
    for (int32_t r = board.height() - 1; r >= 0; --r)
        for (int32_t c = 0; c < board.width(); ++c) {
            GridElement& cell = board.at(r, c);
            if (cell.blockTime > 0.0f) cell.blockTime = std::max(0.0f, cell.blockTime - s);
            startFall({r, c});
        }
    for (int32_t r = 0; r < board.height(); ++r)
        for (int32_t c = 0; c < board.width(); ++c) {
            GridElement& cell = board.at(r, c);
            RenderedFallingElement* sp = cell.occupant;
            if (sp == nullptr) continue;
            sp->update(s);
            const ofPoint centre = cellCenter(r, c);
            // An idle sprite left off its centre by a finished effect is put back; falling sprites
            // are excluded because they are between cells.
            if (sp->allEffectorsFinished() && !sp->isFalling() && sp != falling &&
                (sp->getCenter().x != centre.x || sp->getCenter().y != centre.y))
                sp->setCenter(centre);
            if (sp->isFalling()) {
                const float y1 = sp->getCenter().y + boardFallSpeed * s;
                const Cell under = cellAt(sp->getCenter().x, y1);
                GridElement& target = board.at(under);
                // Until this moment the old cell still holds the sprite as occupant and the target
                // only expects it. Now the target takes it over and the old cell is emptied, so
                // one cell owns it at a time.
                if (target.occupant == nullptr && target.incoming == sp) {
                    target.incoming = nullptr;
                    sp->setFalling(false);
                    target.occupant = sp;
                    sp->setCenter(cellCenter(under.row, under.col));
                    cell.occupant = nullptr;
                    // A sprite that can drop further does not react yet, only where it comes to
                    // rest. The cell holding the player's falling element counts as blocked.
                    const Cell further{under.row + 1, under.col};
                    const bool canFall = board.contains(further) && isFree(further) &&
                                         !(falling != nullptr && cellAt(falling->getCenter().x, falling->getCenter().y) == further);
                    if (!canFall) reactAt(under);
                } else {
                    sp->setCenter({sp->getCenter().x, y1, 0.0f});
                }
                continue;
            }
            // A new element gets 1.5 seconds on the board before it is tested for further
            // reactions.
            if (sp->isReplaced() && sp->timer("replaced") > 1.5f) {
                const int32_t changed = reactAt({r, c});
                // The reaction may have removed or replaced the sprite, so the cell is compared
                // with the pointer before sp is used again.
                if (board.at(r, c).occupant != sp) continue;
                if (changed == 0 && sp->isReplaced() && sp->allEffectorsFinished()) {
                    sp->clearReplaced();
                    if (hasNoPartners(sp->name())) {
                        sp->addEffector(new graphic::ScaleEffector(0.0f, 0.3f, false, 1.0f, 0.2f, 2));
                        sp->addEffector(new graphic::AlphaEffector(0.0f, 0.3f, false, sp->getAlpha(), 0.0f));
                        // The sprite moves to transientA for its 0.3 s fade, and stepTransients
                        // deletes it there. The cell stays blocked for at least 0.4 s, so nothing
                        // enters it before the fade is over.
                        cell.occupant = nullptr;
                        cell.blockTime = std::max(cell.blockTime, 0.4f);
                        transientA.push_back(sp);
                    } else {
                        sp->addEffector(new graphic::AlphaEffector(0.0f, 0.15f, false, sp->getAlpha(), 255.0f));
                    }
                }
            }
        }
}

void MatchTrixGame::updateAim() {
    if (falling == nullptr || aimSprite == nullptr) return;
    const Cell c = cellAt(falling->getCenter().x, falling->getCenter().y);
    int32_t row = c.row;
    // Walks down to the last free cell before the first obstacle: from row 2 with rows 3 to 5 free
    // and 6 occupied, the marker goes to row 5.
    for (int32_t r = c.row + 1; r < board.height() && isFree({r, c.col}); ++r) row = r;
    row = std::clamp(row, 0, board.height() - 1);
    const ofPoint at = cellCenter(row, c.col);
    aimSprite->setCenter(at);
    // The marker shows only when it is at least one cell height below the element; closer than
    // that they would overlap.
    setHighlight(aimSprite, at.y - falling->getCenter().y >= static_cast<float>(cellHeight));
}

void MatchTrixGame::drawBoard() {
    for (int32_t r = 0; r < board.height(); ++r)
        for (int32_t c = 0; c < board.width(); ++c)
            if (RenderedFallingElement* s = board.at(r, c).occupant) s->draw();
}

void MatchTrixGame::drawSelf() {
    if (startPending || refused) return;
    // The board stays visible under the level-up box (1) but not under the game-end box (2).
    // transientB is drawn first and so lies behind the board, transientA in front of it.
    if (boxState == 0 || boxState == 1) {
        for (graphic::Graphic* g : transientB) g->draw();
        drawBoard();
        if (falling != nullptr) falling->draw();
        if (aimSprite != nullptr && !(tutorial.showing && tutorial.currentStep != "startup")) aimSprite->draw();
        ofSetColor(255, 255, 255, 255);
        for (graphic::Graphic* g : transientA) g->draw();
    }
    hud.draw();
    if (tutorial.showing && boxState == 0) tutorial.draw();
}

// --- queue and spawning ------------------------------------------------------------------------

void MatchTrixGame::enqueueNextElement() {
    // Adds one element per call at most, so filling an empty queue takes several calls.
    if (static_cast<int32_t>(nextQueue.size()) >= queueLength) return;
    // Names already queued or falling are left out of the choice, so the queue doesn't repeat
    // them. If nothing remains to choose, the queue stays shorter.
    std::vector<std::string> excluded = nextQueue;
    if (falling != nullptr) excluded.push_back(falling->name());
    const bool kidsSafe = isKidsSafe();
    std::vector<std::string> candidates;
    for (const std::string& name : foundList) {
        if (kidsSafe) {
            const MatchTrixElement* entry = findElement(name);
            if (entry == nullptr || entry->isAdult()) continue;
        }
        candidates.push_back(name);
    }
    for (const std::string& name : excluded) {
        auto it = std::find(candidates.begin(), candidates.end(), name);
        if (it != candidates.end()) candidates.erase(it);
    }
    const std::string next = chooseNextElement(&candidates);
    if (next.empty()) return;
    nextQueue.push_back(next);
    announceQueue();
}

void MatchTrixGame::announceSlot(const std::string& name, int32_t n) {
    postJson("e_mt_slot_" + std::to_string(n), slotJson(name) + "}", this);
}

void MatchTrixGame::announceQueue() {
    int32_t slot = 0;
    // Slots count from the newest element: a queue of A, B, C with A next to fall puts C in slot
    // 0, B in 1 and A in 2.
    for (auto it = nextQueue.rbegin(); it != nextQueue.rend(); ++it, ++slot) announceSlot(*it, slot);
}

// Counts the free cells of each column from the top down to the first one that is not free.
// Minimum starts at height - 1, so an empty board 10 rows high reports a minimum of 9 and a
// maximum of 10.
void MatchTrixGame::columnDepths(std::vector<int32_t>& depths, int32_t& minimum, int32_t& maximum) {
    depths.assign(static_cast<size_t>(board.width()), 0);
    maximum = 0;
    minimum = board.height() - 1;
    for (int32_t c = 0; c < board.width(); ++c) {
        int32_t d = 0;
        while (d < board.height() && isFree({d, c})) ++d;
        depths[static_cast<size_t>(c)] = d;
        maximum = std::max(maximum, d);
        minimum = std::min(minimum, d);
    }
}

// Picks a column in the top row. With more than two free cells in every column it is random;
// otherwise one of the deepest is drawn: depths 1, 5, 5, 4 give column 1 or 2. When no column has
// room it stays at 3, which spawnNextPiece has checked to be on the board.
Cell MatchTrixGame::chooseSpawnCell() {
    Cell cell{0, 3};
    std::vector<int32_t> depths;
    int32_t minimum = 0;
    int32_t maximum = 0;
    columnDepths(depths, minimum, maximum);
    if (maximum == 0 || board.width() == 0) return cell;
    if (minimum > 2) {
        cell.col = zentriRand() % board.width();
        return cell;
    }
    std::vector<int32_t> deepest;
    for (int32_t c = 0; c < board.width(); ++c)
        if (depths[static_cast<size_t>(c)] == maximum) deepest.push_back(c);
    cell.col = deepest[static_cast<size_t>(zentriRand()) % deepest.size()];
    return cell;
}

void MatchTrixGame::spawnNextPiece() {
    if (falling != nullptr) return;
    partnerNames.clear();
    if (!board.contains(0, 3)) return;
    const Cell spawn = chooseSpawnCell();
    if (nextQueue.empty()) return;
    // An occupied spawn cell ends the game. The queue is still untouched here, as the name is
    // taken only once the cell is known to be empty.
    if (board.at(spawn).occupant != nullptr) {
        stateTime = 0.0f;
        gameState = kGameOver;
        dropBoardAway(0.5f);
        return;
    }
    const std::string name = nextQueue.front();
    auto* sprite = new RenderedFallingElement(findElement(name));
    // The front must go before the refill, because enqueueNextElement does nothing while the queue
    // is full.
    nextQueue.erase(nextQueue.begin());
    enqueueNextElement();
    sprite->setCenter(cellCenter(spawn.row, spawn.col));
    sprite->setScale(1.0f);
    sprite->setAngle(0.0f);
    partnerNames = partnersOf(name);
    if (isKidsSafe()) {
        std::erase_if(partnerNames, [this](const std::string& p) {
            const MatchTrixElement* entry = findElement(p);
            return entry == nullptr || entry->isAdult();
        });
    }
    // The aim takes the element's full size: installed before the growing effect's first step.
    setFallingPiece(sprite);
    sprite->addEffector(new graphic::ScaleEffector(0.0f, 0.6f, false, 0.2f, 1.0f, 2));
    sprite->addEffector(new graphic::AlphaEffector(0.0f, 0.6f, false, 0.0f, 255.0f));
}

// Installs the sprite with fresh fall timing and a new marker, or with null just removes the
// marker. It does not delete the previous falling sprite, so the caller must have handed that on
// beforehand.
void MatchTrixGame::setFallingPiece(RenderedFallingElement* sprite) {
    lastStep = 0;
    fallPeriod = lerpFloat(fallPeriodSlow, fallPeriodFast);
    stepAccumulator = 0.0f;
    falling = sprite;
    delete aimSprite;
    aimSprite = nullptr;
    if (sprite == nullptr) return;
    aimSprite = new RenderedFallingElementAim(sprite->getElement());
    aimSprite->setAlpha(50);
    aimSprite->setCenter(sprite->getCenter());
    aimSprite->setScaleX(sprite->getScaleX());
    aimSprite->setScaleY(sprite->getScaleY());
    aimSprite->setAngle(sprite->getAngle());
    updateAim();
}

void MatchTrixGame::swapWithNext() {
    // Without a falling element or a queued one there is nothing to swap.
    if (falling == nullptr || nextQueue.empty()) return;
    const std::string old = falling->name();
    MatchTrixElement* next = findElement(nextQueue.front());
    if (next == nullptr) return;
    // The sprite keeps its position, timing and effects and changes only its element, so a swap
    // does not restart the fall.
    falling->setElement(next);
    if (aimSprite != nullptr) aimSprite->setElement(next);
    // Slot 2 is the front of a queue of three in announceQueue's numbering; the other slots have
    // not changed.
    announceSlot(old, 2);
    nextQueue.front() = old;
}

// --- bonus target ------------------------------------------------------------------------------

void TargetElement::choose(const std::vector<std::string>& present) {
    name.clear();
    std::vector<std::string> known = present;
    std::vector<std::string> frontier;
    for (int32_t i = 0; i < depth; ++i) {
        known.insert(known.end(), frontier.begin(), frontier.end());
        // unique removes only adjacent duplicates and binary_search below needs order, so the list
        // is sorted each round.
        std::sort(known.begin(), known.end());
        known.erase(std::unique(known.begin(), known.end()), known.end());
        frontier = collectResults(known);
        if (frontier.empty()) break;
    }
    std::erase_if(frontier, [&](const std::string& n) { return std::binary_search(known.begin(), known.end(), n); });
    if (frontier.empty()) return;
    name = frontier[static_cast<size_t>(zentriRand()) % frontier.size()];
    announce();
}

std::vector<std::string> TargetElement::collectResults(const std::vector<std::string>& known) const {
    std::vector<std::string> out;
    for (const ReactionRecord& r : game_->reactions) {
        if (!isUsable(r, known)) continue;
        for (const std::string* result : {&r.result1, &r.result2, &r.result3})
            if (!result->empty()) out.push_back(*result);
    }
    // Removing duplicates gives each result the same chance in choose, however many reactions lead
    // to it.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool TargetElement::isUsable(const ReactionRecord& reaction, const std::vector<std::string>& known) const {
    if (!isReactionComplete(reaction, known)) return false;
    // In kids-safe mode a reaction also needs a map entry for each of its results; empty result
    // names are passed over.
    if (!game_->isKidsSafe()) return true;
    for (const std::string* result : {&reaction.result1, &reaction.result2, &reaction.result3})
        if (!result->empty() && game_->findElement(*result) == nullptr) return false;
    return true;
}

void TargetElement::announce() const {
    postJson("e_mt_bonus_ele", slotJson(name) + ",\"text\":{\"id\":\"score\",\"msg\":\"150\"}}", game_);
}

// --- touch input -------------------------------------------------------------------------------

bool MatchTrixGame::press(int32_t x, int32_t y) {
    touchDownSeen = true;
    downX = x;
    downY = y;
    // During a pause the touch is claimed only when a tutorial is showing, which release then
    // handles.
    if (isPaused()) return gameState == kPlaying && tutorial.showing;
    if (gameState == kPlaying && falling != nullptr && !dragging) {
        pressTime = 0.0f;
        prevX = curX = x;
        prevY = curY = y;
        dragging = true;
        // Remembers where the element stood, so that dragging moves it relative to the finger and
        // it doesn't jump under it.
        downElementX = static_cast<int32_t>(falling->getCenter().x);
        downElementY = static_cast<int32_t>(falling->getCenter().y);
    }
    return true;
}

bool MatchTrixGame::moveTouch(int32_t x, int32_t y) {
    if (isPaused() || falling == nullptr || !dragging) return false;
    prevX = curX;
    prevY = curY;
    curX = x;
    curY = y;
    const int64_t dy = static_cast<int64_t>(y) - prevY;
    // A vertical jump this large between two touch events drops the element at once. The
    // difference is taken in 64 bits so it can't overflow.
    if (std::llabs(dy) >= 52) {
        const Cell from = cellAt(falling->getCenter().x, falling->getCenter().y);
        Cell landing = from;
        for (int32_t r = from.row + 1; r < board.height() && isFree({r, from.col}); ++r) landing.row = r;
        showDropTrace(landing);
        // A full accumulator makes the next moveFallingPiece take all remaining steps of the cell,
        // so the element lands on the next frame.
        stepAccumulator = fallPeriod;
        delete aimSprite;
        aimSprite = nullptr;
        // The target lies below the screen, so moveFallingTo runs down to the last free row.
        const float below = static_cast<float>(ScreenScaler::instance().designHeight) + static_cast<float>(y);
        const int32_t stayed = moveFallingTo(falling->getCenter().x, below);
        moveRate.counts[0].current += 1.0f;
        if (stayed == 0) playSound("move");
        return true;
    }
    // The element at 200 with the touch down at 50 and now at 120 is sent to 270.
    moveFallingTo(static_cast<float>(downElementX) + static_cast<float>(static_cast<int64_t>(x) - downX),
                  static_cast<float>(downElementY) + static_cast<float>(static_cast<int64_t>(y) - downY));
    return false;
}

// Moves cell by cell, first sideways in the present row, then down the column reached, and stops
// at the first cell that is not free, so it can't pass through elements. Targets further up are
// ignored. Returns 0 when the cell changed and 1 when it did not.
int32_t MatchTrixGame::moveFallingTo(float tx, float ty) {
    RenderedFallingElement* f = falling;
    if (f == nullptr) return 1;
    const Cell from = cellAt(f->getCenter().x, f->getCenter().y);
    const Cell to = cellAt(tx, ty);
    Cell reached = from;
    if (to.col != from.col) {
        const int32_t step = to.col > from.col ? 1 : -1;
        for (int32_t c = from.col + step; ; c += step) {
            if (!isFree({from.row, c})) break;
            reached.col = c;
            if (c == to.col) break;
        }
        f->setCenter({cellCenter(from.row, reached.col).x, f->getCenter().y, 0.0f});
    }
    if (to.row > from.row) {
        for (int32_t r = from.row + 1; r <= to.row; ++r) {
            if (!isFree({r, reached.col})) break;
            reached.row = r;
        }
        f->setCenter({f->getCenter().x, cellCenter(reached.row, reached.col).y, 0.0f});
    }
    // On a cell with nothing free beneath it, the rest of the fall period is skipped and the
    // element settles on the next update.
    if (!board.contains(reached.row + 1, reached.col) || !isFree({reached.row + 1, reached.col}))
        stepAccumulator = fallPeriod;
    if (reached == from) return 1;
    updateAim();
    return 0;
}

bool MatchTrixGame::release(int32_t x, int32_t y) {
    const bool seen = touchDownSeen;
    touchDownSeen = false;
    if (!seen || gameState != kPlaying) return false;
    if (tutorial.showing && tutorialTouch(x, y)) return true;
    if (!isPaused() && falling != nullptr && dragging) {
        dragging = false;
        const double distance = std::hypot(static_cast<double>(x) - downX, static_cast<double>(y) - downY);
        // A short touch that hardly moved is a tap and swaps the elements; pressTime grows in
        // update only while dragging.
        if (distance < 15.0 && pressTime <= tapTimeLimit) swapWithNext();
    }
    return true;
}

bool MatchTrixGame::tutorialTouch(int32_t x, int32_t y) {
    if (!tutorial.showing) return false;
    // Copied before the touch is passed on, since handling it may change or clear the current
    // step.
    const std::string step = tutorial.currentStep;
    if (!tutorial.touch(x, y)) return false;
    if (!tutorial.showing) {
        if (isPaused()) togglePause();
        if (step == "startup") spawnNextPiece();
    }
    return true;
}

}  // namespace za_matchtrix
