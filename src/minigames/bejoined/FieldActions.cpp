/*
 * Animates swaps, reaction results, chains and line clears on the match board, and applies their
 * effects when the animation ends. Constructors take sprites out of their cells and start the
 * effects; update() runs them until isFinished() holds, and complete() then makes the change. A
 * reacting swap goes through processReaction(), which builds an action for one, two or three
 * results. A single result looks for neighbours it reacts with, and a chain link leads back to
 * processReaction(). Ownership of a sprite moves with its pointer, so an action that hands one on
 * must null its own slot.
 */
#include "minigames/bejoined/FieldActions.h"

#include <cstdlib>

#include "minigames/bejoined/EffectBuilders.h"
#include "minigames/bejoined/LayoutMatchDirect.h"

namespace za_directmatch {

// --- the common form ---------------------------------------------------------------------------

void SpriteFieldAction::update(float dt) {
    for (RenderedMatch2Element** slot : slots())
        if (*slot != nullptr) (*slot)->update(dt);
}

// An action that lacks a sprite it needs reports finished at once, so it cannot hold up the board
// waiting for an animation that was never started.
bool SpriteFieldAction::isFinished() {
    if (!complete_()) return true;
    for (RenderedMatch2Element** slot : slots())
        if (*slot != nullptr && !(*slot)->allEffectorsFinished()) return false;
    return true;
}

void SpriteFieldAction::draw() {
    for (RenderedMatch2Element** slot : slots())
        if (*slot != nullptr) (*slot)->draw();
}

// The slots are addresses of the action's own pointers, so nulling them here changes the members
// themselves. That makes a second call harmless, as when complete() frees the sprites and the
// destructor then runs this again. It calls the virtual slots(), so it has to run from a derived
// destructor, while the derived part still exists.
void SpriteFieldAction::deleteHeld() {
    for (RenderedMatch2Element** slot : slots()) {
        delete *slot;
        *slot = nullptr;
    }
}

RenderedMatch2Element* SpriteFieldAction::takeOut(const Cell& c) {
    if (!board_->board.contains(c)) return nullptr;
    GridElementHolder& holder = board_->board.at(c);
    RenderedMatch2Element* sprite = holder.sprite;
    if (sprite == nullptr) return nullptr;
    // The cell is emptied before the sprite is returned, so board and action do not both own it.
    // Old effectors are dropped and the sprite is centred, so new effects start from the cell's
    // exact position.
    holder.sprite = nullptr;
    sprite->clearEffectors();
    sprite->setCenter(board_->cellCenter(c.x, c.y));
    return sprite;
}

// Results appear at p, the cell of b. The next action is constructed here, so a line clear takes
// its sprites off the board during this call and not when its animation is first updated. The
// caller still owns a and b and frees them afterwards.
void processReaction(LayoutMatchDirect* board, RenderedMatch2Element* a, RenderedMatch2Element* b, const Cell& p,
                     const Cell& q) {
    const ReactionRecord* found = board->findReactionFor(a, b);
    if (found == nullptr) return;
    // Copied, so the calls below work on their own record and do not depend on the pointer from
    // the lookup.
    const ReactionRecord record = *found;
    reactInGame(board->reactionGame, record);
    const int opened = board->openResults(record, true);
    // Only newly opened elements score here: two new ones give 200, none gives 0 and the other
    // sound. The points for the reaction itself are added by the result actions.
    if (opened > 0) {
        board->playSound("new_element");
        board->addScore(100 * opened);
    } else {
        board->playSound("old_element");
    }
    FieldAction* next = nullptr;
    // The first empty name decides the number of results, so result3 is not looked at when result2
    // is empty.
    if (record.result2.empty()) {
        next = new SingleReactionResultAction(board, record.result1, p);
    } else if (record.result3.empty()) {
        next = new DoubleReactionResultAction(board, record.result1, record.result2, q, p);
    } else {
        next = new TripleReactionResultAction(board, record.result1, record.result2, record.result3, q, p);
    }
    board->enqueueAction(next);
}

// --- swaps -------------------------------------------------------------------------------------

PairSwapAction::PairSwapAction(LayoutMatchDirect* board, const Cell& a, const Cell& b)
    : SpriteFieldAction(board), cellA(a), cellB(b) {
    // Both sprites of a swap, or neither.
    spriteA = board->board.contains(a) ? board->board.at(a).sprite : nullptr;
    spriteB = board->board.contains(b) ? board->board.at(b).sprite : nullptr;
    // The sprites are still in their cells at this point; the derived constructor takes them out.
    // With one missing, the other pointer must be dropped too, or the destructor would delete a
    // sprite that the board still holds.
    if (spriteA == nullptr || spriteB == nullptr) spriteA = spriteB = nullptr;
}

UnsuccessfullMatchAction::UnsuccessfullMatchAction(LayoutMatchDirect* board, const Cell& a, const Cell& b)
    : PairSwapAction(board, a, b) {
    if (spriteA == nullptr) return;
    board->tutorial.showStep("nomatch");
    takeOut(a);
    takeOut(b);
    // Read after takeOut(), which has centred both sprites, so the effects are built on cell
    // centres and not on positions from an unfinished movement.
    const ofPoint pa = spriteA->getCenter();
    const ofPoint pb = spriteB->getCenter();
    nudge(*board, spriteA, pb);
    lateWobble(spriteA, pb);
    recoilAndWobble(*board, spriteB, pa);
}

void UnsuccessfullMatchAction::complete() {
    if (spriteA == nullptr || spriteB == nullptr) return;
    board_->playSound("no");
    for (auto [sprite, cell] : {std::pair{spriteA, cellA}, std::pair{spriteB, cellB}}) {
        sprite->setCenter(board_->cellCenter(cell.x, cell.y));
        board_->board.at(cell).sprite = sprite;
    }
    // The cells own the sprites again. Without this the destructor would delete them while the
    // board still points to them.
    spriteA = spriteB = nullptr;
}

SuccessfullMatchAction::SuccessfullMatchAction(LayoutMatchDirect* board, const Cell& a, const Cell& b)
    : PairSwapAction(board, a, b) {
    if (spriteA == nullptr) return;
    // A swap by itself starts a new chain, so its single result scores the base 10 points.
    board->chainCount = 0;
    board->tutorial.showStep("match");
    takeOut(a);
    takeOut(b);
    bumpPair(*board, spriteA, spriteB);
}

void SuccessfullMatchAction::complete() {
    if (spriteA == nullptr || spriteB == nullptr) return;
    // The result appears in cellB, the second cell of the swap. Both sprites must live until this
    // returns, because the reaction is looked up from them.
    processReaction(board_, spriteA, spriteB, cellB, cellA);
    deleteHeld();
}

// --- results -----------------------------------------------------------------------------------

SingleReactionResultAction::SingleReactionResultAction(LayoutMatchDirect* board, const std::string& name,
                                                       const Cell& cell)
    : SpriteFieldAction(board), cell(cell) {
    if (name.empty()) return;
    // The score grows with the chain: 10 points at a count of 0, 30 at a count of 2.
    board->addScore(10 * (board->chainCount + 1));
    sprite = new RenderedMatch2Element(board->findElementEntry(name));
    sprite->setCenter(board->cellCenter(cell.x, cell.y));
    popIn(sprite);
}

// The neighbours are examined only now, after the pop-in, so the choice follows the board as it
// stands at this moment. The result itself is never placed in a cell: it either shrinks away or
// passes to a chain action.
void SingleReactionResultAction::complete() {
    if (sprite == nullptr) return;
    std::vector<Cell> partners;
    for (const Cell& offset : board_->neighbourOffsets) {
        const Cell c{cell.x + offset.x, cell.y + offset.y};
        if (!board_->board.contains(c)) continue;
        RenderedMatch2Element* neighbour = board_->board.at(c).sprite;
        if (neighbour != nullptr && board_->findReactionFor(sprite, neighbour) != nullptr) partners.push_back(c);
    }
    RenderedMatch2Element* result = sprite;
    // The next action takes over the sprite; a pointer left here would make this destructor free
    // it a second time.
    sprite = nullptr;
    FieldAction* next = nullptr;
    if (partners.empty()) {
        next = new NoMatchWithReactionResultAction(board_, cell, result);
    } else if (partners.size() == 1) {
        next = new SingleMatchWithReactionResultAction(board_, cell, result, partners.front());
        board_->chainCount += 1;
    } else {
        next = new MultipleMatchWithReactionResultAction(board_, cell, result, partners);
        // The count rises by the number of partners before any of them reacts. Three partners from
        // a count of 0 make it 3, so a single result created at that count scores 40.
        board_->chainCount += static_cast<int32_t>(partners.size());
    }
    board_->enqueueAction(next);
}

// There is no completion step: the sprite shrinks out of sight and the destructor frees it.
NoMatchWithReactionResultAction::NoMatchWithReactionResultAction(LayoutMatchDirect* board, const Cell& cell,
                                                                 RenderedMatch2Element* sprite)
    : SpriteFieldAction(board), cell(cell), sprite(sprite) {
    if (sprite == nullptr) return;
    sprite->setCenter(board->cellCenter(cell.x, cell.y));
    sprite->clearEffectors();
    shrinkAway(sprite);
}

// --- chains ------------------------------------------------------------------------------------

SingleMatchWithReactionResultAction::SingleMatchWithReactionResultAction(LayoutMatchDirect* board, const Cell& cell,
                                                                         RenderedMatch2Element* sprite,
                                                                         const Cell& partnerCell)
    : SpriteFieldAction(board), cell(cell), partnerCell(partnerCell), sprite(sprite) {
    board->tutorial.showStep("chain");
    partner = board->board.contains(partnerCell) ? board->board.at(partnerCell).sprite : nullptr;
    if (partner == nullptr) {
        // With no partner the action counts as finished, and complete() just frees the result
        // sprite.
        cursor = end();
        return;
    }
    takeOut(partnerCell);
    cursor = 0;
    step();
}

size_t SingleMatchWithReactionResultAction::end() const {
    return board_->neighbourOffsets.size();
}

// Starts one touch per call and returns; update() calls again when the sprite is idle. Neighbours
// are visited in offset order up to the partner, and those after it are not touched: with the
// partner at index 2, at most indices 0 and 1 come first. The partner's cell must therefore be one
// of the offsets from cell for the final bump to play.
void SingleMatchWithReactionResultAction::step() {
    if (sprite == nullptr) {
        cursor = end();
        return;
    }
    while (cursor < end()) {
        const Cell offset = board_->neighbourOffsets[cursor];
        const Cell c{cell.x + offset.x, cell.y + offset.y};
        if (c == partnerCell) {
            // Jumping to the end makes later calls do nothing, so the bump is started once and
            // isFinished() can become true when it is over.
            cursor = end();
            sprite->clearEffectors();
            partner->clearEffectors();
            sprite->setCenter(board_->cellCenter(cell.x, cell.y));
            partner->setCenter(board_->cellCenter(partnerCell.x, partnerCell.y));
            bumpPair(*board_, sprite, partner);
            return;
        }
        // Advanced before the checks, so the next call moves on whether this cell was touched or
        // skipped. Outside and empty cells are passed over within the same call, without a pause.
        ++cursor;
        if (!board_->board.contains(c)) continue;
        RenderedMatch2Element* neighbour = board_->board.at(c).sprite;
        if (neighbour == nullptr) continue;
        // This neighbour stays in its cell and is not among the slots, so the action gives it
        // effects but neither updates nor frees it.
        neighbour->clearEffectors();
        neighbour->setCenter(board_->cellCenter(c.x, c.y));
        sprite->setCenter(board_->cellCenter(cell.x, cell.y));
        recoilAndWobble(*board_, neighbour, sprite->getCenter());
        nudge(*board_, sprite, neighbour->getCenter());
        return;
    }
}

void SingleMatchWithReactionResultAction::update(float dt) {
    if (sprite != nullptr && sprite->allEffectorsFinished()) step();
    SpriteFieldAction::update(dt);
}

bool SingleMatchWithReactionResultAction::isFinished() {
    if (partner == nullptr || sprite == nullptr) return true;
    // The idle sprite alone is not enough, since it is also idle between two touches; the cursor
    // must have reached the end as well.
    return cursor >= end() && sprite->allEffectorsFinished();
}

void SingleMatchWithReactionResultAction::complete() {
    if (sprite != nullptr && partner != nullptr) processReaction(board_, sprite, partner, partnerCell, cell);
    deleteHeld();
}

MultipleMatchWithReactionResultAction::MultipleMatchWithReactionResultAction(LayoutMatchDirect* board,
                                                                             const Cell& cell,
                                                                             RenderedMatch2Element* sprite,
                                                                             const std::vector<Cell>& cells)
    : SpriteFieldAction(board), cell(cell) {
    board->tutorial.showStep("chain");
    for (const Cell& c : cells) {
        if (!board->board.contains(c) || board->board.at(c).sprite == nullptr) continue;
        RenderedMatch2Element* copy = nullptr;
        // The first partner gets the result sprite itself, and later ones get new sprites of the
        // same entry, so each pair can bump and react on its own. The three lists grow together,
        // which keeps index i on one pair.
        if (copies.empty() && sprite != nullptr) {
            copy = sprite;
            copy->clearEffectors();
        } else {
            copy = new RenderedMatch2Element(sprite != nullptr ? sprite->getEntry() : copies.front()->getEntry());
        }
        copy->setCenter(board->cellCenter(cell.x, cell.y));
        copies.push_back(copy);
        partners.push_back(takeOut(c));
        partnerCells.push_back(c);
        bumpPair(*board, copy, partners.back());
    }
    // No usable partner means no list took the sprite over, and this action, as its owner, must
    // free it here.
    if (copies.empty()) delete sprite;
}

MultipleMatchWithReactionResultAction::~MultipleMatchWithReactionResultAction() {
    deleteHeld();
}

std::vector<RenderedMatch2Element**> MultipleMatchWithReactionResultAction::slots() {
    std::vector<RenderedMatch2Element**> out;
    for (size_t i = 0; i < copies.size(); ++i) {
        out.push_back(&copies[i]);
        out.push_back(&partners[i]);
    }
    return out;
}

void MultipleMatchWithReactionResultAction::update(float dt) {
    SpriteFieldAction::update(dt);
}

bool MultipleMatchWithReactionResultAction::isFinished() {
    return SpriteFieldAction::isFinished();
}

void MultipleMatchWithReactionResultAction::draw() {
    SpriteFieldAction::draw();
}

void MultipleMatchWithReactionResultAction::complete() {
    // Each result appears in its partner's cell. The held pairs are off the board, so a line clear
    // caused by one pair cannot collect the sprites of the next.
    for (size_t i = 0; i < copies.size(); ++i)
        processReaction(board_, copies[i], partners[i], partnerCells[i], cell);
    deleteHeld();
}

// --- line clearing -----------------------------------------------------------------------------

namespace {

// Moves the sprite of c into the list, which then owns it. Outside and empty cells add nothing, so
// callers can run over a whole line without checking.
void collect(LayoutMatchDirect* board, const Cell& c, std::vector<RenderedMatch2Element*>& into) {
    if (!board->board.contains(c)) return;
    GridElementHolder& holder = board->board.at(c);
    RenderedMatch2Element* sprite = holder.sprite;
    if (sprite == nullptr) return;
    holder.sprite = nullptr;
    sprite->clearEffectors();
    sprite->setCenter(board->cellCenter(c.x, c.y));
    into.push_back(sprite);
}

void appendSlots(std::vector<RenderedMatch2Element**>& out, std::vector<RenderedMatch2Element*>& list) {
    // The reference matters: the address must be that of the list's element, not of a loop copy.
    // It stays valid only while the list does not grow, which is why the slots are gathered anew
    // on each call.
    for (auto& sprite : list) out.push_back(&sprite);
}

}  // namespace

DoubleReactionResultAction::DoubleReactionResultAction(LayoutMatchDirect* board, const std::string& name1,
                                                       const std::string& name2, const Cell& q, const Cell& p)
    : SpriteFieldAction(board), cell(p) {
    if (name1.empty() || name2.empty()) return;
    board->tutorial.showStep("rockz");
    first = new RenderedMatch2Element(board->findElementEntry(name1));
    second = new RenderedMatch2Element(board->findElementEntry(name2));
    // The direction from q to p picks the line: q (2,3) and p (3,3) differ in x, so row 3 is
    // cleared, with x 0 to 1 in before and x from 2 on in after. Equal distances choose the
    // column.
    if (std::abs(q.x - p.x) > std::abs(q.y - p.y)) {
        for (int32_t x = 0; x < q.x; ++x) collect(board, {x, q.y}, before);
        for (int32_t x = q.x; x < board->width; ++x) collect(board, {x, q.y}, after);
    } else {
        for (int32_t y = 0; y < q.y; ++y) collect(board, {q.x, y}, before);
        for (int32_t y = q.y; y < board->height; ++y) collect(board, {q.x, y}, after);
    }
    doubleReactionEffects(*board, first, second, before, after, board->cellCenter(p.x, p.y));
    // Seven cleared sprites give 10 * (7 + 3) = 100 points.
    board->addScore(10 * (static_cast<int>(before.size() + after.size()) + 3));
}

DoubleReactionResultAction::~DoubleReactionResultAction() {
    deleteHeld();
}

std::vector<RenderedMatch2Element**> DoubleReactionResultAction::slots() {
    std::vector<RenderedMatch2Element**> out{&first, &second};
    appendSlots(out, before);
    appendSlots(out, after);
    return out;
}

// Both results are freed with the cleared line; they do not look for neighbours, so the chain ends
// here.
void DoubleReactionResultAction::complete() {
    deleteHeld();
}

TripleReactionResultAction::TripleReactionResultAction(LayoutMatchDirect* board, const std::string& name1,
                                                       const std::string& name2, const std::string& name3,
                                                       const Cell& /*q*/, const Cell& p)
    : SpriteFieldAction(board), cell(p) {
    if (name1.empty() || name2.empty() || name3.empty()) return;
    board->tutorial.showStep("rockz");
    first = new RenderedMatch2Element(board->findElementEntry(name1));
    second = new RenderedMatch2Element(board->findElementEntry(name2));
    third = new RenderedMatch2Element(board->findElementEntry(name3));
    for (int32_t x = 0; x < p.x; ++x) collect(board, {x, p.y}, rowBefore);
    for (int32_t x = p.x; x < board->width; ++x) collect(board, {x, p.y}, rowAfter);
    // The row pass has already emptied p, so the column pass finds nothing there and the crossing
    // sprite is neither held nor scored twice.
    for (int32_t y = 0; y < p.y; ++y) collect(board, {p.x, y}, columnBefore);
    for (int32_t y = p.y; y < board->height; ++y) collect(board, {p.x, y}, columnAfter);
    tripleReactionEffects(*board, first, second, third, rowBefore, rowAfter, columnBefore, columnAfter,
                          board->cellCenter(p.x, p.y));
    const size_t cleared = rowBefore.size() + rowAfter.size() + columnBefore.size() + columnAfter.size();
    // Five cleared sprites give 10 * (5 + 15) = 200 points.
    board->addScore(10 * (static_cast<int>(cleared) + 15));
}

TripleReactionResultAction::~TripleReactionResultAction() {
    deleteHeld();
}

std::vector<RenderedMatch2Element**> TripleReactionResultAction::slots() {
    std::vector<RenderedMatch2Element**> out{&first, &second, &third};
    appendSlots(out, rowBefore);
    appendSlots(out, rowAfter);
    appendSlots(out, columnBefore);
    appendSlots(out, columnAfter);
    return out;
}

void TripleReactionResultAction::complete() {
    deleteHeld();
}

// --- clearing the board ------------------------------------------------------------------------

ShuffleClearFieldAction::ShuffleClearFieldAction(LayoutMatchDirect* board) : SpriteFieldAction(board) {
    const int32_t w = board->board.width();
    const int32_t h = board->board.height();
    for (int32_t y = h - 1; y >= 0; --y) {
        for (int32_t x = 0; x < w; ++x) {
            const size_t before = sprites.size();
            collect(board, {x, y}, sprites);
            // The list grows only if the cell held a sprite; without this test an empty cell would
            // give the previous sprite a second spin. Columns start 0.25 s apart and rows 0.0625
            // s, from the highest y down: with h = 8, the sprite at x = 2, y = 5 starts at 0.5 +
            // 0.125 = 0.625 s.
            if (sprites.size() > before)
                spinAway(sprites.back(), static_cast<float>(x) * 0.25f + static_cast<float>(h - 1 - y) * 0.0625f, 1.0f);
        }
    }
    for (int32_t x = 0; x < board->falling.width(); ++x) {
        for (int32_t y = 0; y < board->falling.height(); ++y) {
            GridElementHolder& holder = board->falling.at(x, y);
            // Falling sprites are freed without an animation, and their holders are nulled so that
            // the falling grid keeps no pointer to them.
            delete holder.sprite;
            holder.sprite = nullptr;
        }
    }
}

ShuffleClearFieldAction::~ShuffleClearFieldAction() {
    deleteHeld();
}

std::vector<RenderedMatch2Element**> ShuffleClearFieldAction::slots() {
    std::vector<RenderedMatch2Element**> out;
    appendSlots(out, sprites);
    return out;
}

void ShuffleClearFieldAction::complete() {
    deleteHeld();
}

// Replaces the inherited completion, so it has to free the sprites itself after asking for the
// level-up box.
void ShuffleLevelCompleteFieldAction::complete() {
    board_->showLevelUp();
    deleteHeld();
}

}  // namespace za_directmatch
