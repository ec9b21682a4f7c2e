#pragma once

#include <string>
#include <vector>

#include "modes/puzzles/PuzzleBoxes.h"
#include "screens/landscape/LayoutGroupsLandscape.h"

// The landscape puzzle screen: the landscape groups screen with the puzzle's goal (the current
// game's property "targetElement"), the boxes of the command "msg_box" and the command
// "change_pane" (side "left" or "right", page, optional transition) that turns a pane's page.
class PuzzleLayout : public LayoutGroupsLandscape {
  public:
    ~PuzzleLayout() override;

    // The groups screen's refresh, then the goal.
    void refresh() override;
    // "change_pane" and "msg_box" here; every other command goes to the groups screen.
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;

    const std::string& getTargetElement() const { return targetElement_; }
    const PuzzleBoxes& getBoxes() const { return boxes_; }

  private:
    std::string targetElement_;
    PuzzleBoxes boxes_;
};
