/*
 * Takes a copy of the goal at each refresh, leaving it empty without a game or property, and tries
 * the puzzle commands before the base class sees them.
 */
#include "modes/puzzles/PuzzleLayout.h"

#include "modes/puzzles/PuzzleGame.h"
#include "screens/landscape/GroupLandscapeGameWidget.h"

PuzzleLayout::~PuzzleLayout() = default;

void PuzzleLayout::refresh() {
    LayoutGroupsLandscape::refresh();
    Game* game = currentGame();
    const std::string* target = game != nullptr ? game->findProperty(PuzzleGame::kTargetElement) : nullptr;
    targetElement_ = target != nullptr ? *target : std::string();
}

bool PuzzleLayout::handleCommand(const std::string& cmd, const std::vector<std::string>& params) {
    if (cmd == "change_pane") {
        // False for a missing page or another side, so nothing turns.
        if (params.size() < 2 || (params[0] != "left" && params[0] != "right")) return false;
        BaseGroupLandscapeGameWidget* field = getGameWidget();
        if (field == nullptr) return false;
        // {"left", "2"} turns pane 0 to page "2" with an empty transition.
        field->showPanePage(params[0] == "left" ? 0 : 1, params[1], params.size() > 2 ? params[2] : "");
        return true;
    }
    if (cmd == PuzzleBoxes::kCommand) return boxes_.show(params);
    return LayoutGroupsLandscape::handleCommand(cmd, params);
}
