#pragma once

#include <string>
#include <vector>

#include "ui/layouts/Layout.h"
#include "ui/widgets/Widget.h"

class AlphabetWidget;

// The pane around an alphabet list: its direct child "search" (the list) and, optionally, "index"
// (the letter index). At every refresh the list's pictures are handed to the current screen's game
// widget "game", so that a listed element is touched and dragged as one of the game's panes; on a
// screen without one (the encyclopedia) the list's delegate is left alone. The index is attached to
// the list, or hidden when the language has no alphabetical index.
class LayoutAlphabetView : public Widget {
  public:
    LayoutAlphabetView() = default;

    void refresh() override;

    // The list, the direct child "search"; null when missing or of another class.
    AlphabetWidget* getList();
};

// The portrait screen of the alphabet list: picking an element ("selectElement" with its name, the
// list's click command to "cur_layout") leaves the name for the groups screen on the board's
// "SELECT_ELEMENT" list and goes back to the previous screen.
class LayoutAlphabetViewPortrait : public Layout {
  public:
    static constexpr char kSelectCommand[] = "selectElement";

    LayoutAlphabetViewPortrait() = default;

    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
};
