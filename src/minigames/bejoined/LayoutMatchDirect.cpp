/*
 * Runs the match board's mechanics on two owning grids: board for sprites at rest, falling for
 * sprites on their way to a cell already reserved for them. The element and reaction tables decide
 * which neighbours react and supply the weights by which refill draws new sprites. A swap becomes
 * an action; once the last action is reaped, gravity moves loose sprites into falling, refill tops
 * up the columns, and landFinished hands the sprites back to board. Gravity has to run before
 * refill, or new sprites would take the holes under old ones.
 */
#include "minigames/bejoined/LayoutMatchDirect.h"

#include <algorithm>
#include <set>

#include "foundation/Config.h"
#include "foundation/Random.h"
#include "game/GameFlow.h"
#include "minigames/bejoined/EffectBuilders.h"
#include "minigames/bejoined/FieldActions.h"
#include "ui/UiHost.h"

namespace za_directmatch {

namespace {

constexpr const char* kStartSet[] = {"Fire", "Water", "Earth", "Air"};
constexpr char kFire[] = "Fire";

}  // namespace

LayoutMatchDirect::LayoutMatchDirect() {
    hintCountdown = hintDelay;
    neighbourOffsets = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
}

LayoutMatchDirect::~LayoutMatchDirect() {
    cleanUp();
}

// Sprites are deleted through board and falling only. Moving a sprite between them clears its old
// place, so none is deleted twice; scratch holds copies of the same pointers and is just nulled.
// Pending actions are deleted without complete(). The element tables and openedElements are kept.
void LayoutMatchDirect::cleanUp() {
    for (BoardGrid* grid : {&board, &falling}) {
        for (int32_t x = 0; x < grid->width(); ++x) {
            for (int32_t y = 0; y < grid->height(); ++y) {
                delete grid->at(x, y).sprite;
                grid->at(x, y).sprite = nullptr;
            }
        }
    }
    for (int32_t x = 0; x < scratch.width(); ++x)
        for (int32_t y = 0; y < scratch.height(); ++y) scratch.at(x, y).sprite = nullptr;
    noReactionsText.reset();
    helpText.reset();
    for (std::list<FieldAction*>* list : {&actions, &shuffleActions}) {
        for (FieldAction* action : *list) delete action;
        list->clear();
    }
    hud.clear();
    openedWeights.clear();
    started = false;
}

// --- geometry ----------------------------------------------------------------------------------

ofPoint LayoutMatchDirect::cellCenter(int32_t x, int32_t y) const {
    const int32_t cx = originX + x * cellWidth + cellWidth / 2;
    const int32_t cy = originY + y * cellHeight + cellHeight / 2;
    return {static_cast<float>(cx), static_cast<float>(cy), 0.0f};
}

Cell LayoutMatchDirect::cellAt(int32_t px, int32_t py) const {
    // Negative offsets are rejected before the division, because integer division rounds towards
    // zero and a point 10 units left of the board would land in column 0. The far edges are not
    // checked: with the default geometry px = 400 gives column 7 of a 6-wide board, so callers
    // test the result with board.contains.
    if (px - originX < 0 || py - originY < 0 || cellWidth <= 0 || cellHeight <= 0) return {-1, -1};
    return {(px - originX) / cellWidth, (py - originY) / cellHeight};
}

// --- tables ------------------------------------------------------------------------------------

Game* LayoutMatchDirect::currentGame() const {
    GameFlow* flow = uiHost().getGameFlow();
    return flow != nullptr ? flow->currentGame() : nullptr;
}

void LayoutMatchDirect::playSound(const std::string& name) {
    playMiniGameSound(name);
}

uint32_t LayoutMatchDirect::milliseconds() const {
    return uiHost().getMilliseconds();
}

bool LayoutMatchDirect::isKidsSafe() const {
    return Config::readBool(uiHost().getConfigString("options_kids_safe"));
}

void LayoutMatchDirect::buildElementTables() {
    game = currentGame();
    reactionGame = game;
    reactions.clear();
    reactionIndex.clear();
    if (game == nullptr) return;
    for (const auto& [name, record] : game->getAvailableElements()) {
        if (record == nullptr || elements.count(name) != 0) continue;
        ElementEntry entry;
        entry.record = record;
        entry.info = *record;
        elements.emplace(name, entry);
    }
    for (const LogicReactionInfo& reaction : game->getAvailableReactions()) {
        if (reaction.sources.names.size() != 2 || reaction.results.names.empty()) continue;
        reactions.push_back(fillReactionSource(reaction));
    }
    // The index stores pointers into reactions, so it is built only after the vector has its final
    // size; a later push_back could move the records and leave the pointers dangling. A pair with
    // an unknown source or result stays out of the index, so findReaction gives null for it.
    const auto known = [this](const std::string& name) { return elements.count(name) != 0; };
    for (const ReactionRecord& record : reactions) {
        if (!known(record.source1) || !known(record.source2)) continue;
        bool resultsKnown = true;
        for (const std::string* r : {&record.result1, &record.result2, &record.result3})
            if (!r->empty() && !known(*r)) resultsKnown = false;
        if (!resultsKnown) continue;
        // Both orders point to the same record, so a lookup need not sort the names. If two
        // records share a pair, the later one replaces the earlier.
        reactionIndex[record.source1][record.source2] = &record;
        reactionIndex[record.source2][record.source1] = &record;
    }
}

bool LayoutMatchDirect::hasNoAdultResult(const ReactionRecord& record) const {
    // Empty slots and names without an entry do not count as adult; a single adult result rules
    // out the whole reaction.
    for (const std::string* r : {&record.result1, &record.result2, &record.result3}) {
        if (r->empty()) continue;
        auto found = elements.find(*r);
        if (found != elements.end() && found->second.isAdult()) return false;
    }
    return true;
}

const ReactionRecord* LayoutMatchDirect::findReaction(const std::string& a, const std::string& b) const {
    return findReaction(a, b, isKidsSafe());
}

const ReactionRecord* LayoutMatchDirect::findReaction(const std::string& a, const std::string& b,
                                                      bool kidsSafe) const {
    auto row = reactionIndex.find(a);
    if (row == reactionIndex.end()) return nullptr;
    auto found = row->second.find(b);
    if (found == row->second.end()) return nullptr;
    if (kidsSafe && !hasNoAdultResult(*found->second)) return nullptr;
    return found->second;
}

const ReactionRecord* LayoutMatchDirect::findReactionFor(const RenderedMatch2Element* a,
                                                         const RenderedMatch2Element* b) const {
    if (a == nullptr || b == nullptr) return nullptr;
    return findReaction(a->elementName(), b->elementName());
}

ElementEntry* LayoutMatchDirect::findElementEntry(const std::string& name) {
    auto found = elements.find(name);
    return found != elements.end() ? &found->second : nullptr;
}

ElementEntry* LayoutMatchDirect::firstOpenedEntry() {
    for (const std::string& name : openedElements)
        if (ElementEntry* entry = findElementEntry(name)) return entry;
    return nullptr;
}

// --- opened elements ---------------------------------------------------------------------------

void LayoutMatchDirect::newGame() {
    score = 0;
    level = 0;
    tutorial.reset();
    openedWeights.clear();
    openedElements.assign(std::begin(kStartSet), std::end(kStartSet));
    // Results of the start set's own reactions are open from the beginning, without an
    // announcement. The loops meet a mixed pair twice; the second visit finds its results already
    // listed and adds nothing.
    for (const char* a : kStartSet)
        for (const char* b : kStartSet)
            if (const ReactionRecord* record = findReaction(a, b)) openResults(*record, false);
    setOpenedElements();
}

int LayoutMatchDirect::openResults(const ReactionRecord& record, bool announce) {
    int count = 0;
    for (const std::string* r : {&record.result1, &record.result2, &record.result3}) {
        if (r->empty()) continue;
        const ElementEntry* entry = findElementEntry(*r);
        if (entry != nullptr && entry->opened) continue;
        // The opened flags are refreshed only by setOpenedElements below, so the list is searched
        // as well; this catches a record that names the same result twice.
        if (containsName(openedElements, *r)) continue;
        openedElements.push_back(*r);
        ++count;
    }
    if (count != 0 && announce) tutorial.showStep("new_element");
    setOpenedElements();
    postOpenedCount(true);
    return count;
}

void LayoutMatchDirect::setOpenedElements() {
    for (auto& [name, entry] : elements) entry.opened = false;
    for (const std::string& name : openedElements)
        if (ElementEntry* entry = findElementEntry(name)) entry->opened = true;

    // The set starts with the names already weighted, so a duplicate in openedElements yields no
    // second entry. With nothing new the old weights stand, which is why newGame empties
    // openedWeights first.
    std::set<std::string> listed;
    for (const OpenedEntry& e : openedWeights) listed.insert(e.name);
    bool appended = false;
    for (const std::string& name : openedElements) {
        if (!listed.insert(name).second) continue;
        OpenedEntry entry;
        entry.name = name;
        openedWeights.push_back(entry);
        appended = true;
    }
    if (!appended) return;
    const bool kidsSafe = isKidsSafe();
    // A reaction with a listed partner adds 3 for a result already listed and 10 for one that is
    // not, so a reaction giving one of each adds 13. Weight 0 marks the entry dead and keeps it
    // out of the draw. All entries are redone, because one new name can change the weights of its
    // partners.
    for (OpenedEntry& e : openedWeights) {
        int32_t weight = 0;
        // Every listed partner F of E: the reactions of E's row whose other source is listed.
        auto row = reactionIndex.find(e.name);
        if (row != reactionIndex.end()) {
            for (const auto& [partner, record] : row->second) {
                if (listed.count(partner) == 0 || (kidsSafe && !hasNoAdultResult(*record))) continue;
                for (const std::string* r : {&record->result1, &record->result2, &record->result3})
                    if (!r->empty()) weight += listed.count(*r) != 0 ? 3 : 10;
            }
        }
        e.weight = weight;
        e.dead = weight == 0;
    }
}

// --- falling -----------------------------------------------------------------------------------

bool LayoutMatchDirect::isCellFree(int32_t x, int32_t y) {
    // A cell is free only when it is empty in both grids, since a falling sprite already holds its
    // target. Cells outside the board are not free, which keeps applyGravity from moving the
    // bottom row when it asks about y + 1.
    const Cell c{x, y};
    if (!board.contains(c)) return false;
    return board.at(c).sprite == nullptr && falling.at(c).sprite == nullptr;
}

Cell LayoutMatchDirect::landingCell(int32_t x, int32_t y) {
    while (y + 1 < board.height() && isCellFree(x, y + 1)) ++y;
    return {x, y};
}

float LayoutMatchDirect::waitingTime(const RenderedMatch2Element* sprite) {
    if (sprite == nullptr) return 0.0f;
    for (const graphic::Effector* e : sprite->getEffectors()) {
        if (const auto* fall = dynamic_cast<const FallEffector*>(e)) {
            const float wait = fall->getStartTime() - fall->getTime();
            return wait > 0.0f ? wait : 0.0f;
        }
    }
    return 0.0f;
}

namespace {

// The delay of a new fall into (x, y): behind the sprite falling below in the column, else behind
// the lowest falling sprite of the nearest column to the left that has one.
float fallDelay(BoardGrid& falling, int32_t x, int32_t y) {
    // Delays chain, so sprites start one after another. On an empty board, while the earlier falls
    // still wait their full time, the bottom row gets 0, 0.25, 0.5 and so on from left to right;
    // the next sprite in column 0 then starts 0.0625 after the one below it.
    for (int32_t below = y + 1; below < falling.height(); ++below)
        if (RenderedMatch2Element* s = falling.at(x, below).sprite)
            return LayoutMatchDirect::waitingTime(s) + 0.0625f;
    for (int32_t left = x - 1; left >= 0; --left)
        for (int32_t row = falling.height() - 1; row >= 0; --row)
            if (RenderedMatch2Element* s = falling.at(left, row).sprite)
                return LayoutMatchDirect::waitingTime(s) + 0.25f;
    return 0.0f;
}

FallEffector* runningFall(RenderedMatch2Element* sprite) {
    for (graphic::Effector* e : sprite->getEffectors())
        if (auto* fall = dynamic_cast<FallEffector*>(e); fall != nullptr && !fall->isFinished()) return fall;
    return nullptr;
}

}  // namespace

void LayoutMatchDirect::startFall(RenderedMatch2Element* sprite, const ofPoint& from, int32_t x, int32_t y,
                                  float delay) {
    if (sprite == nullptr) return;
    sprite->setCenter(from);
    sprite->addEffector(new FallEffector(delay, delay, true, this, x, y, sprite));
}

void LayoutMatchDirect::spawnFalling(RenderedMatch2Element* sprite, int32_t x, int32_t y, float delay) {
    falling.at(x, y).sprite = sprite;
    // A new sprite starts half a cell above the top edge, at -26 for 52-unit cells. If the sprite
    // below it is still waiting there, the new one starts a full cell higher, at -78, so the two
    // do not overlap.
    const float top = static_cast<float>(-cellHeight / 2);
    ofPoint from{cellCenter(x, y).x, top, 0.0f};
    if (board.contains({x, y + 1}))
        if (RenderedMatch2Element* below = falling.at(x, y + 1).sprite)
            from.y = std::min(top, below->getCenter().y - static_cast<float>(cellHeight));
    startFall(sprite, from, x, y, delay);
}

std::string LayoutMatchDirect::drawWeightedName() {
    // Running sums turn the weights into adjoining ranges. Weights 10, 3 and 6 give 10, 13 and 19,
    // so r from 0 to 9 picks the first, 10 to 12 the second and 13 to 18 the third. With no live
    // entry the sum is 0 and the empty name is returned.
    int32_t sum = 0;
    for (OpenedEntry& e : openedWeights) {
        e.excluded = false;
        if (e.dead) continue;
        sum += e.weight;
        e.cumulative = sum;
    }
    const int32_t r = sum > 0 ? zentriRand() % sum : 0;
    for (const OpenedEntry& e : openedWeights)
        if (!e.dead && !e.excluded && e.cumulative > r) return e.name;
    return {};
}

void LayoutMatchDirect::refill() {
    // Rows are filled from the bottom and from left to right, because fallDelay and spawnFalling
    // look at falling sprites below and to the left, which must be in place first.
    for (int32_t y = board.height() - 1; y >= 0; --y) {
        for (int32_t x = 0; x < board.width(); ++x) {
            if (!isCellFree(x, y)) continue;
            auto* sprite = new RenderedMatch2Element(firstOpenedEntry());
            ElementEntry* entry = findElementEntry(drawWeightedName());
            // An empty or unknown draw falls back to Fire, whose presence startGame checks before
            // it fills the board.
            if (entry == nullptr) entry = findElementEntry(kFire);
            sprite->setEntry(entry);
            spawnFalling(sprite, x, y, fallDelay(falling, x, y));
        }
    }
}

void LayoutMatchDirect::applyGravity() {
    for (int32_t x = 0; x < board.width(); ++x) {
        bool moved = false;
        // Going bottom-up lets a whole stack drop in one pass: with rows 5 and 6 empty, the sprite
        // in row 4 reserves row 6, then the one in row 3 finds row 4 vacated and reserves row 5.
        // dropColumn afterwards gives them their falls.
        for (int32_t y = board.height() - 1; y >= 0; --y) {
            RenderedMatch2Element* sprite = board.at(x, y).sprite;
            if (sprite == nullptr || !isCellFree(x, y + 1)) continue;
            const Cell landing = landingCell(x, y);
            sprite->setCenter(cellCenter(x, y));
            sprite->clearEffectors();
            board.at(x, y).sprite = nullptr;
            falling.at(landing).sprite = sprite;
            moved = true;
        }
        if (moved) dropColumn(x);
    }
}

void LayoutMatchDirect::dropColumn(int32_t x) {
    // The lowest sprite is handled first, so those above see its new place. A sprite with a
    // running fall keeps it and only gets a new target cell; the others, such as those just
    // released by applyGravity, start a fall from where they stand.
    for (int32_t y = falling.height() - 1; y >= 0; --y) {
        RenderedMatch2Element* sprite = falling.at(x, y).sprite;
        if (sprite == nullptr) continue;
        falling.at(x, y).sprite = nullptr;
        const Cell target = landingCell(x, y);
        falling.at(target).sprite = sprite;
        if (FallEffector* fall = runningFall(sprite)) {
            fall->setCell(target.x, target.y);
        } else {
            startFall(sprite, sprite->getCenter(), target.x, target.y, fallDelay(falling, target.x, target.y));
        }
    }
}

bool LayoutMatchDirect::landFinished() {
    bool landed = false;
    for (int32_t x = 0; x < falling.width(); ++x) {
        for (int32_t y = 0; y < falling.height(); ++y) {
            RenderedMatch2Element* sprite = falling.at(x, y).sprite;
            // A sprite lands only when all its effectors are done, not just its fall, and is then
            // set to the exact cell centre.
            if (sprite == nullptr || !sprite->allEffectorsFinished()) continue;
            falling.at(x, y).sprite = nullptr;
            board.at(x, y).sprite = sprite;
            sprite->setCenter(cellCenter(x, y));
            landed = true;
        }
    }
    return landed;
}

bool LayoutMatchDirect::anyFalling() {
    for (int32_t x = 0; x < falling.width(); ++x)
        for (int32_t y = 0; y < falling.height(); ++y)
            if (falling.at(x, y).sprite != nullptr) return true;
    return false;
}

void LayoutMatchDirect::landingClick() {
    // lastClickTime moves on only when a click is played, so a steady stream of landings keeps
    // clicking at intervals instead of being silenced.
    const float now = static_cast<float>(milliseconds()) / 1000.0f;
    if (now - lastClickTime < clickInterval) return;
    lastClickTime = now;
    playSound("element_click");
}

// --- moves -------------------------------------------------------------------------------------

void LayoutMatchDirect::copyGrid(BoardGrid& source, BoardGrid& target) {
    for (int32_t x = 0; x < source.width() && x < target.width(); ++x)
        for (int32_t y = 0; y < source.height() && y < target.height(); ++y)
            target.at(x, y).sprite = source.at(x, y).sprite;
}

std::vector<BoardMove> LayoutMatchDirect::findPossibleMoves() {
    std::vector<BoardMove> moves;
    const bool kidsSafe = isKidsSafe();
    // The search copies board alone, so falling sprites are not offered as moves. A reacting pair
    // is found from both sides and listed once per direction.
    copyGrid(board, scratch);
    for (int32_t x = 0; x < scratch.width(); ++x) {
        for (int32_t y = 0; y < scratch.height(); ++y) {
            RenderedMatch2Element* e = scratch.at(x, y).sprite;
            if (e == nullptr) continue;
            for (const Cell& offset : neighbourOffsets) {
                const Cell n{x + offset.x, y + offset.y};
                if (!scratch.contains(n)) continue;
                RenderedMatch2Element* f = scratch.at(n).sprite;
                if (f != nullptr && findReaction(e->elementName(), f->elementName(), kidsSafe) != nullptr)
                    moves.push_back({{x, y}, n});
            }
        }
    }
    return moves;
}

void LayoutMatchDirect::checkNoReactions() {
    // While sprites fall the board has gaps, and an empty search could start a shuffle too early;
    // settleStep asks again once they have landed.
    if (anyFalling()) return;
    if (findPossibleMoves().empty()) startNoReactionsShuffle();
}

void LayoutMatchDirect::startNoReactionsShuffle() {
    shuffleActions.push_back(new ShuffleClearFieldAction(this));
    if (noReactionsText == nullptr) return;
    noReactionsText->clearEffectors();
    noReactionsText->setAlpha(255);
    noReactionsText->addEffector(new graphic::AlphaEffector(1.0f, 2.0f, false, 255.0f, 0.0f));
}

bool LayoutMatchDirect::areAdjacent(const Cell& a, const Cell& b) {
    // The distances in x and y are added, so a diagonal neighbour gives 2 and is refused.
    return !(a == b) && std::abs(a.x - b.x) + std::abs(a.y - b.y) <= 1;
}

void LayoutMatchDirect::snapAll() {
    for (int32_t x = 0; x < board.width(); ++x) {
        for (int32_t y = 0; y < board.height(); ++y) {
            RenderedMatch2Element* sprite = board.at(x, y).sprite;
            if (sprite == nullptr || sprite->allEffectorsFinished()) continue;
            sprite->clearEffectors();
            sprite->setCenter(cellCenter(x, y));
        }
    }
}

void LayoutMatchDirect::trySwap(Cell a, Cell b) {
    // The old selection is dropped before the new pair is checked, so an attempt that comes to
    // nothing, such as a drag off the board, also leaves nothing selected.
    if (board.contains(selected)) {
        RenderedMatch2Element* s = board.at(selected).sprite;
        resetSprite(s, cellCenter(selected.x, selected.y));
    }
    selected = {-1, -1};
    if (!board.contains(a) || !board.contains(b) || a == b) return;
    RenderedMatch2Element* spriteA = board.at(a).sprite;
    RenderedMatch2Element* spriteB = board.at(b).sprite;
    if (spriteA == nullptr || spriteB == nullptr) return;
    snapAll();
    resetSprite(spriteA, cellCenter(a.x, a.y));
    resetSprite(spriteB, cellCenter(b.x, b.y));
    tutorial.stepAction("startup");
    if (findReactionFor(spriteA, spriteB) != nullptr) {
        tutorial.stepAction("nomatch");
        enqueueAction(new SuccessfullMatchAction(this, a, b));
    } else {
        enqueueAction(new UnsuccessfullMatchAction(this, a, b));
    }
}

void LayoutMatchDirect::enqueueAction(FieldAction* action) {
    if (action == nullptr) return;
    if (action->isFinished()) {
        action->complete();
        delete action;
        return;
    }
    actions.push_back(action);
}

void LayoutMatchDirect::reapActions(std::list<FieldAction*>& list) {
    // Finished actions leave the list before complete() runs, so completions do not change a list
    // that is being walked, and noActionsRunning no longer counts them. If a completion queues an
    // action that keeps running, the test below fails, and gravity and refill wait for it.
    std::vector<FieldAction*> finished;
    for (auto it = list.begin(); it != list.end();) {
        if ((*it)->isFinished()) {
            finished.push_back(*it);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    for (FieldAction* action : finished) {
        action->complete();
        delete action;
    }
    if (!finished.empty() && noActionsRunning()) {
        hintCountdown = hintDelay;
        applyGravity();
        refill();
    }
}

}  // namespace za_directmatch
