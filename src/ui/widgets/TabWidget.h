#pragma once

#include <vector>

#include "ui/widgets/JButton.h"
#include "ui/widgets/Widget.h"

// Makes its direct button children a row of tabs of which one is selected: the selected tab is
// disabled in the "selected" state, the others are enabled in the normal state. A tap on a tab
// selects it; what the tabs switch is up to their own click commands. Other children are left
// alone. Each refresh takes the tabs afresh and taps the first one, which selects it unless it
// already is.
class TabWidget : public Widget, public JButtonDelegate {
  public:
    static constexpr char kStateSelected[] = "selected";

    TabWidget() = default;

    void refresh() override;
    void buttonClicked(JButton* button) override;

    // The tabs still alive, in child order.
    std::vector<JButton*> getTabs() const;

  private:
    // The buttons are ordinary children; a removed one drops out here.
    std::vector<WidgetRef> tabs_;
};
