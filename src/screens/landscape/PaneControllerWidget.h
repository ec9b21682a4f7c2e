#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "screens/widgets/PaneSwitcher.h"
#include "ui/layouts/ChangeWidgetController.h"
#include "ui/widgets/Widget.h"

// Told by a pane controller when a change of panes begins.
class PaneControllerWidgetDelegate {
  public:
    virtual ~PaneControllerWidgetDelegate() = default;
    virtual void paneChanged() = 0;
};

// Shows one of its children at a time, its panes, and switches between them by name through an
// embedded navigation controller, so that a pane change has the history, "back" and switch
// animations of a change of screens. The first child is the default pane.
//
// While refreshed only the current pane is attached; the others are held detached (by weak
// references, so a pane deleted elsewhere is simply gone). Releasing the resources attaches every
// pane again. Requests come from code (changePane), as the command "change" to the handler named
// by "handler", or as the event named by "events". Requests made while a change runs or waits are
// dropped. Main thread only.
class PaneControllerWidget : public Widget,
                             public ChangeWidgetControllerDelegate,
                             public EventListener,
                             public CommandHandler,
                             public PaneSwitcher {
  public:
    // The z order of the pane coming in.
    static constexpr int kIncomingZOrder = 100;

    PaneControllerWidget();
    ~PaneControllerWidget() override;

    // The widget's attributes, then "events" and "handler".
    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void unloadResources() override;
    void update(double& dt) override;
    // Draws the panes the navigation controller holds; the children are drawn only that way.
    void draw() override;
    // Refused while the panes are changing.
    bool touchDown(const ofPoint& p) override;

    // Switches to name with the switch animation of that factory name (empty: none). "back" goes
    // to the previous pane; a repeated request for a pane whose property "toggle" is a non-zero
    // number goes back too; a repeated "hint1" shows that pane again at once; "hints" also posts
    // "event_open_hint_dialog".
    void changePane(const std::string& name, const std::string& transition) override;
    // A change runs or waits.
    bool isSwitching() const { return controller_.isBusy(); }
    std::string getCurrentPaneName() const override { return controller_.currentName(); }
    // The pane of that name, attached or not; null when there is none.
    Widget* getWidget(const std::string& name) override;

    void setDelegate(PaneControllerWidgetDelegate* delegate) { delegate_ = delegate; }
    PaneControllerWidgetDelegate* getDelegate() const { return delegate_; }
    ChangeWidgetController& getController() { return controller_; }
    const ChangeWidgetController& getController() const { return controller_; }
    // The name of the pane attached as current; empty before the first change.
    const std::string& getCurrentPane() const { return currentPane_; }
    const std::string& getFirstPane() const { return firstPane_; }
    const std::string& getEvents() const { return events_; }
    const std::string& getHandlerName() const { return handler_; }
    // The names of the panes held now, in name order.
    std::vector<std::string> getPaneNames() const;

    // "change" with a pane name and an optional transition; everything else answers false.
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    // Never consumes the event.
    bool onEvent(Event* event) override;

    void onWidgetWillChange(ChangeWidgetController* controller, const std::string& name) override;
    void onWidgetDidChange(ChangeWidgetController* controller, const std::string& name) override;
    Widget* getWidget(ChangeWidgetController* controller, const std::string& name) override;
    Widget* acquireWidget(ChangeWidgetController* controller, const std::string& name) override;
    // Panes are never given up.
    void releaseWidget(ChangeWidgetController* controller, const std::string& name) override;

  private:
    // Takes a held pane out of its parent without deleting it; it keeps its owned mark.
    static void detach(Widget* pane);
    // Attaches every held pane that is still alive and has no parent.
    void attachAll(int z);

    std::map<std::string, WidgetRef> panes_;
    std::string currentPane_;
    WidgetRef leavingPane_;
    ChangeWidgetController controller_;
    std::string firstPane_;
    std::string events_;
    std::string handler_;
    PaneControllerWidgetDelegate* delegate_ = nullptr;
};
