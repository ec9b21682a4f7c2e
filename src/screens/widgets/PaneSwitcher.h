#pragma once

#include <string>

class Widget;

// A widget that slides between named panes, as the status-bar control drives it.
class PaneSwitcher {
  public:
    virtual ~PaneSwitcher() = default;
    // The name of the pane shown now; empty when none is.
    virtual std::string getCurrentPaneName() const = 0;
    // Switches to the named pane; "back" returns to the previous one. param names the switch
    // animation (empty: none).
    virtual void changePane(const std::string& name, const std::string& param) = 0;
    // The pane widget of that name, without taking a reference; null when there is none.
    virtual Widget* getWidget(const std::string& name) = 0;
};
