#pragma once

#include <string>
#include <vector>

#include "modes/puzzles/PuzzleBoxes.h"
#include "screens/groups/LayoutGroups.h"

// The portrait puzzle screen: the groups screen with the puzzle's goal, the current game's
// property "targetElement", and the boxes of the command "msg_box".
class PuzzlePortraitLayout : public LayoutGroups {
  public:
    ~PuzzlePortraitLayout() override;

    // The groups screen's refresh, then the goal.
    void refresh() override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;

    // The goal read at the last refresh; empty when the game names none.
    const std::string& getTargetElement() const { return targetElement_; }
    const PuzzleBoxes& getBoxes() const { return boxes_; }

  private:
    std::string targetElement_;
    PuzzleBoxes boxes_;
};
