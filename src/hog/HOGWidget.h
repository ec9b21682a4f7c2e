#pragma once

#include "ui/widgets/Widget.h"

class HOGLevel;

// The scene's host on the hidden-object screen: a fresh level of the current game each time the
// screen is shown, dropped when it is left.
class hogWidget : public Widget {
  public:
    ~hogWidget() override;

    void refresh() override;
    void deactivate() override;

    HOGLevel* getLevel() const { return level_; }

  private:
    void dropLevel();

    HOGLevel* level_ = nullptr;
};
