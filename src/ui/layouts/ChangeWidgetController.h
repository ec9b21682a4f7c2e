#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/IUpdatable.h"
#include "ui/effects/EffectorGroup.h"
#include "ui/widgets/Widget.h"

class ChangeWidgetController;

// The owner side of navigation: provides widgets by name and hears of each switch.
class ChangeWidgetControllerDelegate {
  public:
    virtual ~ChangeWidgetControllerDelegate() = default;
    // After the current name and the history took the new widget, before the animation starts.
    virtual void onWidgetWillChange(ChangeWidgetController* controller, const std::string& name) = 0;
    // After the animation ended and the old widget was released.
    virtual void onWidgetDidChange(ChangeWidgetController* controller, const std::string& name) = 0;
    // The widget of name when the owner has it, without a reference; null otherwise.
    virtual Widget* getWidget(ChangeWidgetController* controller, const std::string& name) = 0;
    // The widget of name, created and loaded when needed, with one reference for the controller.
    virtual Widget* acquireWidget(ChangeWidgetController* controller, const std::string& name) = 0;
    // Drops the reference acquireWidget took.
    virtual void releaseWidget(ChangeWidgetController* controller, const std::string& name) = 0;
};

// Switches between named widgets (the screens of the game, or panes inside one screen): takes change
// requests, plays a switch animation between the outgoing and the incoming widget, keeps a history
// for "back", and loads widgets ahead in slices of at most 5 ms per frame. It never creates or
// deletes widgets: its delegate provides them by name. Main thread only.
//
// A request made while a switch runs is kept as the next one (a later one replaces it) and is taken
// up when the running switch has ended.
class ChangeWidgetController : public IUpdatable {
  public:
    // The name that requests a return to the previous history entry.
    static constexpr const char* kBack = "CWC_BACK";
    // The loading budget of one update, in milliseconds.
    static constexpr uint32_t kLoadBudgetMs = 5;

    ChangeWidgetController();
    ~ChangeWidgetController() override;
    ChangeWidgetController(const ChangeWidgetController&) = delete;
    ChangeWidgetController& operator=(const ChangeWidgetController&) = delete;

    void setDelegate(ChangeWidgetControllerDelegate* delegate) { delegate_ = delegate; }
    ChangeWidgetControllerDelegate* getDelegate() const { return delegate_; }
    void setHistoryEnabled(bool enabled) { historyEnabled_ = enabled; }
    bool isHistoryEnabled() const { return historyEnabled_; }
    void setPostDidChangeEvent(bool post) { postDidChangeEvent_ = post; }

    // Requests a switch to name with the switch animation of that factory name. The widget is
    // acquired and queued for loading at once; a request for the current name only queues it.
    void changeWidget(const std::string& name, const std::string& animation);
    // Acquires name and queues it for loading.
    void preload(const std::string& name);
    // Runs loading steps until the queue is empty or budgetMs has passed (0: no limit); true when
    // the queue is empty. A run with a budget hands the pictures to the image loader and, once the
    // queue is empty, spends the rest of its budget on the textures of the pictures decoded.
    bool runLoadQueue(uint32_t budgetMs);
    // Returns to the newest history entry that is one of names (entries above it are dropped).
    void backTo(const std::vector<std::string>& names, const std::string& animation);
    // Drops history entries from the newest end until one of names is on top; no switch.
    void popTo(const std::vector<std::string>& names);
    // The history becomes names, oldest first; the current widget and any switch stay as they are.
    void replaceHistory(const std::vector<std::string>& names) { history_.assign(names.begin(), names.end()); }
    // Switches at once, without animation and without touching the history.
    void changeWidgetNow(const std::string& name);

    void update(double& dtMs) override;
    // The outgoing widget (while a switch runs), then the current one over it.
    void draw();
    // Forgets the queued loading steps; the widgets stay acquired.
    void clearPreloaded();
    // Back to no current widget, no history, nothing pending; acquired widgets stay acquired.
    void reset();

    const std::string& currentName() const { return currentName_; }
    const std::string& oldName() const { return oldName_; }
    // A switch animation runs or a request is pending.
    bool isBusy() const;
    int state() const { return state_; }
    const std::deque<std::string>& history() const { return history_; }
    const std::set<std::string>& acquiredNames() const { return acquired_; }
    size_t loadQueueSize() const { return loadQueue_.size(); }
    // Pictures handed to the image loader by a run with a budget may still wait for their textures.
    bool isMakingTextures() const { return makingTextures_; }
    bool hasPendingRequest() const { return !requests_.empty(); }
    // The request kept for after the running switch, if any.
    const std::optional<std::pair<std::string, std::string>>& nextRequest() const { return nextRequest_; }
    bool isAnimating() const { return !animations_.isFinished(); }
    // The requests taken to their end (a switch finished, or the current widget refreshed).
    long handledCount() const { return handled_; }

  private:
    Widget* widget(const std::string& name) const;
    Widget* acquire(const std::string& name);
    void release(const std::string& name);
    void pushLoad(Widget* w);
    bool isIntermediateLeaving();
    bool runState(double dtMs);
    void makeDecodedTextures(uint32_t start, uint32_t budgetMs);
    bool stateSwitch();
    void takeNextRequest();

    int state_ = 0;
    bool historyEnabled_ = true;
    std::string oldName_;
    std::string currentName_;
    std::deque<std::string> history_;
    Widget::WidgetQueue loadQueue_;
    std::deque<std::pair<std::string, std::string>> requests_;
    std::optional<std::pair<std::string, std::string>> nextRequest_;
    std::set<std::string> acquired_;
    EffectorGroup animations_;
    ChangeWidgetControllerDelegate* delegate_ = nullptr;
    bool postDidChangeEvent_ = true;
    bool makingTextures_ = false;
    long handled_ = 0;
};
