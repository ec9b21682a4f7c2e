#pragma once

#include <string>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "ui/widgets/Widget.h"

// Switches a menu between its normal look and its reset mode. It collects the "reset" button of
// each tile below the container and gives it the starting visibility; "show", "hide" and "toggle"
// post the named show or hide event (with the text "play") for the layout's animations, which
// report their start and end with "eff_start" and "eff_finished": while any runs, show and hide
// are ignored. "unlock" goes to the game flow as an episode action.
//
// XML: "showStartup" (0), "handler" (the command name it takes), "container" (the widget whose
// children are the tiles; empty: the root), "show" and "hide" (event names).
class ResetControl : public Widget, public CommandHandler {
  public:
    ResetControl() = default;
    ~ResetControl() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    // Registers the handler, clears the running animations, starts in showStartup and collects.
    void refresh() override;
    void deactivate() override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;

    // Gives the widget the current visibility and keeps it as an item.
    virtual void addItem(Widget* item);
    void show();
    void hide();

    bool isShown() const { return shown_; }
    int getRunningEffects() const { return runningEffects_; }
    std::vector<Widget*> getItems() const;

  private:
    void collectItems();
    void unregister();

    bool shown_ = false;
    bool showStartup_ = false;
    std::string handler_;
    std::string container_;
    std::string showEvent_;
    std::string hideEvent_;
    std::vector<WidgetRef> items_;
    int runningEffects_ = 0;
};
