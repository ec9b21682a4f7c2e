#pragma once

#include <string>
#include <vector>

#include "ui/layouts/Layout.h"

// The main menu. The first time it is shown in a run it offers the player something: the low-mana
// offer when the shop says it is due, else the box of the best in-app bonus when that is worth
// showing; later showings offer nothing. Its social buttons are counted for the statistics.
class LayoutMainMenu : public Layout {
  public:
    void refresh() override;
    // "facebook_click", "twitter_click" and "googleplus_click" post their statistics events.
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;

    // Whether this run has made its offer already; tests start a new run.
    static bool hasOffered() { return offered_; }
    static void startNewRun() { offered_ = false; }

  private:
    static inline bool offered_ = false;
};
