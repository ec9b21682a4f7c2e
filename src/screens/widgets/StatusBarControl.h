#pragma once

#include <string>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "ui/widgets/Widget.h"

class PaneSwitcher;

// Switches the panes of a status bar or side panel through its descendant "controller". Requests
// name a pane and an optional parameter, and come as the event named by "events" (a list of
// texts) or as the command "change" to the handler named by "handler". Requests for the pane
// shown now are counted, and as many "back" requests are needed before the pane really goes back;
// a pane whose property "toggle" is a non-zero number goes back on a second request.
class StatusBarControl : public Widget, public EventListener, public CommandHandler {
  public:
    static constexpr char kBack[] = "back";

    ~StatusBarControl() override;

    // The widget's attributes, then "events" and "handler".
    void load(const std::string& file, const TiXmlElement* element) override;
    // Finds "controller", listens for its event and takes its handler name.
    void refresh() override;
    void unloadResources() override;

    bool onEvent(Event* event) override;
    // "change" with at least one parameter; everything else answers false.
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;

    void change(const std::string& name, const std::string& param);

    int getDepth() const { return depth_; }
    PaneSwitcher* getController() const { return controller_; }
    const std::string& getEvents() const { return events_; }
    const std::string& getHandlerName() const { return handler_; }

  private:
    PaneSwitcher* controller_ = nullptr;
    std::string events_;
    std::string handler_;
    int depth_ = 0;
};
