#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/IUpdatable.h"
#include "ui/dialogs/Dialog.h"

// One posted dialog with its host, its listener and the poster's tag. The dialog is held by a
// reference that turns null when the dialog is destroyed; host and listener must outlive the
// request.
struct DialogRequest {
    WidgetRef dialog;
    DialogDelegate* delegate = nullptr;
    DialogLayoutDelegate* host = nullptr;
    DialogTag tag = 0;
    // The listener and the host are called only while they live.
    std::weak_ptr<const void> delegateLife;
    std::weak_ptr<const void> hostLife;

    DialogDelegate* liveDelegate() const {
        return delegate != nullptr && !delegateLife.expired() ? delegate : nullptr;
    }
    DialogLayoutDelegate* liveHost() const { return host != nullptr && !hostLife.expired() ? host : nullptr; }

    // Null once the dialog is destroyed.
    Dialog* getDialog() const { return static_cast<Dialog*>(dialog.get()); }
};

// The queue through which dialogs reach the screen: posted dialogs are shown one at a time, in
// posting order. Each is shown (refresh, listener, host), activated once its appear animation has
// ended, and, after its dismissal, deactivated and taken off (unload, listener, host) once its
// dismiss animation has ended; the next one is shown in the frame the previous is taken off.
//
// postDialog may be called from any thread: it only appends to the waiting list under the lock.
// Everything else, and every call into a dialog, its listener or its host, runs on the main thread.
class DialogManager : public IUpdatable {
  public:
    enum class State { Idle = 0, Deactivating = 1, Swapping = 2, Appearing = 3 };
    // The longest a departing dialog's animation holds the next step of the queue.
    static constexpr double kLongestDismissalMs = 2000.0;

    DialogManager() = default;
    // Forgets the waiting requests and the records of the shown and the departing dialog, and
    // unhooks those dialogs from this queue; nobody is told.
    ~DialogManager() override;
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;

    // Queues a dialog; a null dialog is ignored. A dialog posted again, even twice in a row or while
    // it is up, is shown again once its showing before has gone. Any thread.
    void postDialog(Dialog* dialog, DialogLayoutDelegate* host, DialogDelegate* delegate, DialogTag tag);
    // Takes a dialog that nobody else keeps: it is deleted in the first update at which it is neither
    // waiting, shown nor departing and holds no dialogs of its own; the rest go with the queue.
    // Main thread.
    void adopt(std::unique_ptr<Dialog> dialog);
    size_t getAdoptedCount() const { return adopted_.size(); }
    // Advances the hand-over by one step; nothing while the game shows no screen.
    void update(double& dt) override;
    // The current dialog goes (it becomes the departing one) and the next waiting one is taken.
    // A departing dialog still held is taken off first, so it is never lost.
    void advance();
    // Takes every dialog off at once: the departing one as after its animation, the current and
    // the waiting ones closed without animation, one request after another; each listener is told.
    // Requests that listeners post meanwhile are closed as well.
    void clear();

    State getState() const { return state_; }
    // Null when there is none or it was destroyed.
    Dialog* getCurrentDialog() const { return current_ ? current_->getDialog() : nullptr; }
    Dialog* getPreviousDialog() const { return previous_ ? previous_->getDialog() : nullptr; }
    size_t getWaitingCount() const;

  private:
    using Record = std::unique_ptr<DialogRequest>;

    // The front request whose dialog still exists; requests of destroyed dialogs are dropped.
    Record takeNext();
    // Shows current_: manager, refresh, then listener and host; a dialog whose layout file failed
    // to load is skipped instead.
    void showCurrent();
    // Unloads a departed dialog and tells its listener and host; then frees the record.
    void takeOff(Record record);
    // As takeOff, for a dialog closed without animation.
    void closeOff(Record record);
    // Whether a request of this queue still names the dialog.
    bool holds(const Dialog* dialog) const;
    // Deletes the adopted dialogs that are done.
    void deleteFinished();
    // Unhooks the dialog from this queue, then tells listener and host; a listener may delete the
    // dialog, as the queue holds it no more.
    void release(const DialogRequest& request, Dialog* dialog);

    mutable std::recursive_mutex lock_;
    std::deque<DialogRequest> waiting_;
    Record previous_;
    Record current_;
    State state_ = State::Idle;
    // How long the queue has waited for the departing dialog's animation.
    double swappingMs_ = 0.0;
    // Destroyed before the records, which only hold references.
    std::vector<std::unique_ptr<Dialog>> adopted_;
};
