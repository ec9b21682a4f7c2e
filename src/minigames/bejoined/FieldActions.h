#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "minigames/bejoined/BoardSprites.h"

namespace za_directmatch {

class LayoutMatchDirect;

// One animated change of the board. While it holds a sprite the sprite is out of its cell and the
// action owns it. When the animation is over the board's reaper calls complete(), which makes the
// change (reaction, score, follow-up action), and then deletes the action; deleting an action that
// was not completed only frees the sprites it holds.
class FieldAction {
  public:
    explicit FieldAction(LayoutMatchDirect* board) : board_(board) {}
    virtual ~FieldAction() = default;
    FieldAction(const FieldAction&) = delete;
    FieldAction& operator=(const FieldAction&) = delete;

    virtual void update(float dt) = 0;
    virtual bool isFinished() = 0;
    virtual void draw() {}
    // Called once, after the action reported finished.
    virtual void complete() {}

    LayoutMatchDirect* getBoard() const { return board_; }

  protected:
    LayoutMatchDirect* board_;
};

// The common form: updates and draws a list of held sprites, finished when all have finished.
class SpriteFieldAction : public FieldAction {
  public:
    using FieldAction::FieldAction;
    // Derived destructors free the held sprites (deleteHeld): the slots are theirs.
    void update(float dt) override;
    bool isFinished() override;
    void draw() override;

  protected:
    // The sprite slots the action holds, in drawing order.
    virtual std::vector<RenderedMatch2Element**> slots() = 0;
    // False when a sprite the action needs is missing: the action is then finished at once.
    virtual bool complete_() const { return true; }
    void deleteHeld();
    // Takes the sprite out of cell c into the action; null when the cell is outside or empty.
    RenderedMatch2Element* takeOut(const Cell& c);
};

// A swap of two neighbouring cells: holds both sprites, finished at once when one is missing.
class PairSwapAction : public SpriteFieldAction {
  public:
    PairSwapAction(LayoutMatchDirect* board, const Cell& a, const Cell& b);
    ~PairSwapAction() override { deleteHeld(); }

    Cell cellA, cellB;
    RenderedMatch2Element* spriteA = nullptr;
    RenderedMatch2Element* spriteB = nullptr;

  protected:
    std::vector<RenderedMatch2Element**> slots() override { return {&spriteA, &spriteB}; }
    bool complete_() const override { return spriteA != nullptr && spriteB != nullptr; }
};

// A swap of two neighbours that do not react: they bump, shake, and go back.
class UnsuccessfullMatchAction : public PairSwapAction {
  public:
    UnsuccessfullMatchAction(LayoutMatchDirect* board, const Cell& a, const Cell& b);
    void complete() override;
};

class SuccessfullMatchAction : public PairSwapAction {
  public:
    SuccessfullMatchAction(LayoutMatchDirect* board, const Cell& a, const Cell& b);
    void complete() override;
};

class SingleReactionResultAction : public SpriteFieldAction {
  public:
    SingleReactionResultAction(LayoutMatchDirect* board, const std::string& name, const Cell& cell);
    ~SingleReactionResultAction() override { deleteHeld(); }
    void complete() override;

    Cell cell;
    RenderedMatch2Element* sprite = nullptr;

  protected:
    std::vector<RenderedMatch2Element**> slots() override { return {&sprite}; }
    bool complete_() const override { return sprite != nullptr; }
};

class NoMatchWithReactionResultAction : public SpriteFieldAction {
  public:
    NoMatchWithReactionResultAction(LayoutMatchDirect* board, const Cell& cell, RenderedMatch2Element* sprite);
    ~NoMatchWithReactionResultAction() override { deleteHeld(); }

    Cell cell;
    RenderedMatch2Element* sprite = nullptr;

  protected:
    std::vector<RenderedMatch2Element**> slots() override { return {&sprite}; }
    bool complete_() const override { return sprite != nullptr; }
};

// A result that reacts with one neighbour touches the others in turn, then bumps the partner.
class SingleMatchWithReactionResultAction : public SpriteFieldAction {
  public:
    SingleMatchWithReactionResultAction(LayoutMatchDirect* board, const Cell& cell, RenderedMatch2Element* sprite,
                                        const Cell& partnerCell);
    ~SingleMatchWithReactionResultAction() override { deleteHeld(); }
    void update(float dt) override;
    bool isFinished() override;
    void complete() override;

    Cell cell, partnerCell;
    RenderedMatch2Element* sprite = nullptr;
    RenderedMatch2Element* partner = nullptr;
    // Index into the board's neighbour offsets; their count is the end.
    size_t cursor = 0;

  protected:
    std::vector<RenderedMatch2Element**> slots() override { return {&sprite, &partner}; }

  private:
    void step();
    size_t end() const;
};

class MultipleMatchWithReactionResultAction : public SpriteFieldAction {
  public:
    MultipleMatchWithReactionResultAction(LayoutMatchDirect* board, const Cell& cell, RenderedMatch2Element* sprite,
                                          const std::vector<Cell>& partnerCells);
    ~MultipleMatchWithReactionResultAction() override;
    void update(float dt) override;
    bool isFinished() override;
    void draw() override;
    void complete() override;

    Cell cell;
    // The cells whose partners were taken, in step with copies and partners.
    std::vector<Cell> partnerCells;
    std::vector<RenderedMatch2Element*> copies;
    std::vector<RenderedMatch2Element*> partners;

  protected:
    std::vector<RenderedMatch2Element**> slots() override;
};

// Two results clear the line through q.
class DoubleReactionResultAction : public SpriteFieldAction {
  public:
    DoubleReactionResultAction(LayoutMatchDirect* board, const std::string& name1, const std::string& name2,
                               const Cell& q, const Cell& p);
    ~DoubleReactionResultAction() override;
    void complete() override;

    Cell cell;
    RenderedMatch2Element* first = nullptr;
    RenderedMatch2Element* second = nullptr;
    std::vector<RenderedMatch2Element*> before;
    std::vector<RenderedMatch2Element*> after;

  protected:
    std::vector<RenderedMatch2Element**> slots() override;
    bool complete_() const override { return first != nullptr && second != nullptr; }
};

// Three results clear the row and the column through p.
class TripleReactionResultAction : public SpriteFieldAction {
  public:
    TripleReactionResultAction(LayoutMatchDirect* board, const std::string& name1, const std::string& name2,
                               const std::string& name3, const Cell& q, const Cell& p);
    ~TripleReactionResultAction() override;
    void complete() override;

    Cell cell;
    RenderedMatch2Element* first = nullptr;
    RenderedMatch2Element* second = nullptr;
    RenderedMatch2Element* third = nullptr;
    std::vector<RenderedMatch2Element*> rowBefore, rowAfter, columnBefore, columnAfter;

  protected:
    std::vector<RenderedMatch2Element**> slots() override;
    bool complete_() const override { return first != nullptr && second != nullptr && third != nullptr; }
};

// Clears the whole board: the resting sprites spin away column by column, the falling ones vanish.
class ShuffleClearFieldAction : public SpriteFieldAction {
  public:
    explicit ShuffleClearFieldAction(LayoutMatchDirect* board);
    ~ShuffleClearFieldAction() override;
    void complete() override;

    std::vector<RenderedMatch2Element*> sprites;

  protected:
    std::vector<RenderedMatch2Element**> slots() override;
};

// The same clearing at the end of a level; its completion shows the level-up box.
class ShuffleLevelCompleteFieldAction : public ShuffleClearFieldAction {
  public:
    using ShuffleClearFieldAction::ShuffleClearFieldAction;
    void complete() override;
};

// The completion shared by swaps and chain links: the reaction of a and b (b sits at p, a at q) is
// made, its new elements scored, and its results' action enqueued.
void processReaction(LayoutMatchDirect* board, RenderedMatch2Element* a, RenderedMatch2Element* b, const Cell& p,
                     const Cell& q);

}  // namespace za_directmatch
