#pragma once

#include <string>
#include <vector>

#include "screens/widgets/ScreenPictures.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/Widget.h"

class AlphabetWidget;
class BaseGroupLandscapeGameWidget;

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
    // The game widget the list's pictures report to; null while there is none.
    BaseGroupLandscapeGameWidget* getGame() const;

  private:
    // Hands the list pictures' touches to the game widget as touches of its element pictures.
    class GameTouches : public ElementTouchDelegate {
      public:
        void onElementDown(Widget* picture, const ofPoint& local) override;
        void onElementDrag(Widget* picture, const ofPoint& local) override;
        void onElementUp(Widget* picture, const ofPoint& local) override;

        WidgetRef game;
    };

    GameTouches gameTouches_;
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
