/*
 * Copies the goal from the current game at each refresh and clears it when there is no game or
 * property; boxes are handled here, and any other command falls through to LayoutGroups.
 */
#include "modes/puzzles/PuzzlePortraitLayout.h"

#include "game/Game.h"
#include "modes/puzzles/PuzzleGame.h"

PuzzlePortraitLayout::~PuzzlePortraitLayout() = default;

void PuzzlePortraitLayout::refresh() {
    LayoutGroups::refresh();
    Game* game = currentGame();
    const std::string* target = game != nullptr ? game->findProperty(PuzzleGame::kTargetElement) : nullptr;
    targetElement_ = target != nullptr ? *target : std::string();
}

bool PuzzlePortraitLayout::handleCommand(const std::string& cmd, const std::vector<std::string>& params) {
    if (cmd == PuzzleBoxes::kCommand) return boxes_.show(params);
    return LayoutGroups::handleCommand(cmd, params);
}
