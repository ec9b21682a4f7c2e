#pragma once

#include <string>

#include "game/Game.h"

// The game of a puzzle package. The given elements (start and reset) are an endless supply; every
// element made keeps a stock, its count: a reaction takes one of each made source from the stock
// and adds one of each result, and a result's stock never grows past the slot limit. The last
// reaction can be taken back.
class PuzzleGame : public Game {
  public:
    // The puzzle's goal element, read by the puzzle screens.
    static constexpr char kTargetElement[] = "targetElement";

    // False when a made source is not opened or its stock holds fewer than the reaction uses.
    bool hasEnoughSources(const ReactionSource& sources) override;
    // False when the stock of a made result would hold more than slots after the reaction.
    bool hasRoomForReaction(const ReactionSource& sources, const ReactionResult& results, int slots) override;
    // The reaction with its stock: nothing when the sources are not in stock.
    void react(const ReactionSource& sources) override;

    // Takes the latest reaction back: its made sources return to the stock and its made results
    // leave it; posts "event_puzzle_undo_use" and saves. False when there is nothing to take back.
    bool undoLastReaction();

    // The stock of an element: 0 when it is not opened, unlimited (UINT32_MAX) for a given one.
    uint32_t stockOf(const std::string& name);
};
