#include "ui/dialogs/DialogManager.h"

#include <utility>

#include "ui/UiHost.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// A dialog built from a layout file that could not be read. A dialog built in code, without a
// layout file, counts as loaded.
bool failedToLoad(const Dialog* dialog) {
    return !dialog->getPendingXmlFile().empty() && !dialog->isXmlLoaded();
}

}  // namespace

DialogManager::~DialogManager() {
    for (const Record* record : {&previous_, &current_}) {
        Dialog* dialog = *record ? (*record)->getDialog() : nullptr;
        if (dialog != nullptr && dialog->getManager() == this) dialog->setManager(nullptr);
    }
}

void DialogManager::postDialog(Dialog* dialog, DialogLayoutDelegate* host, DialogDelegate* delegate,
                               DialogTag tag) {
    if (dialog == nullptr) return;
    DialogRequest request{dialog, delegate, host, tag};
    if (delegate != nullptr) request.delegateLife = delegate->dialogDelegateLife();
    if (host != nullptr) request.hostLife = host->dialogHostLife();
    Guard guard(lock_);
    waiting_.push_back(std::move(request));
}

size_t DialogManager::getWaitingCount() const {
    Guard guard(lock_);
    return waiting_.size();
}

DialogManager::Record DialogManager::takeNext() {
    Guard guard(lock_);
    while (!waiting_.empty()) {
        DialogRequest front = std::move(waiting_.front());
        waiting_.pop_front();
        if (front.getDialog() == nullptr) continue;
        return std::make_unique<DialogRequest>(std::move(front));
    }
    return nullptr;
}

void DialogManager::adopt(std::unique_ptr<Dialog> dialog) {
    if (dialog != nullptr) adopted_.push_back(std::move(dialog));
}

bool DialogManager::holds(const Dialog* dialog) const {
    if (getCurrentDialog() == dialog || getPreviousDialog() == dialog) return true;
    Guard guard(lock_);
    for (const DialogRequest& request : waiting_) {
        if (request.getDialog() == dialog) return true;
    }
    return false;
}

void DialogManager::deleteFinished() {
    // Deleting one may finish another (a dialog that waited for the dialogs it made).
    for (bool deleted = true; deleted;) {
        deleted = false;
        for (auto it = adopted_.begin(); it != adopted_.end(); ++it) {
            if (holds(it->get()) || (*it)->holdsDialogs()) continue;
            std::unique_ptr<Dialog> done = std::move(*it);
            adopted_.erase(it);
            done.reset();
            deleted = true;
            break;
        }
    }
}

void DialogManager::update(double& dt) {
    deleteFinished();
    if (uiHost().getCurrentLayout() == nullptr) return;
    switch (state_) {
        case State::Idle:
            if (current_) {
                if (current_->getDialog() != nullptr) return;
                current_.reset();  // destroyed while shown
            }
            current_ = takeNext();
            if (!current_) return;
            state_ = State::Deactivating;
            [[fallthrough]];
        case State::Deactivating:
            if (Dialog* departing = getPreviousDialog()) departing->deactivate();
            state_ = State::Swapping;
            swappingMs_ = 0.0;
            return;
        case State::Swapping: {
            // Only a dialog on screen is updated, so only there can its animation end. A dismissal
            // that never ends must not hold the game: it is cut short after kLongestDismissalMs.
            const Dialog* departing = getPreviousDialog();
            swappingMs_ += dt > 0.0 ? dt : 0.0;
            if (departing != nullptr && departing->isAnimating() && departing->getParent() != nullptr &&
                swappingMs_ < kLongestDismissalMs)
                return;
            state_ = State::Appearing;
            // Posted again (twice in a row, or while it was up or going): its departing showing is
            // taken off whole before it comes back, or the take-off would unload and unhook the
            // showing just begun.
            if (previous_ && current_ && previous_->getDialog() == current_->getDialog())
                takeOff(std::move(previous_));
            if (current_) {
                showCurrent();
                // Skipped, or dismissed while being shown: advance has taken the departing one off.
                if (state_ != State::Appearing) return;
            }
            if (previous_) takeOff(std::move(previous_));
            return;
        }
        case State::Appearing: {
            Dialog* dialog = getCurrentDialog();
            if (dialog != nullptr && dialog->isAnimating() && dialog->getParent() != nullptr) return;
            state_ = State::Idle;
            if (dialog != nullptr) dialog->activate();
            return;
        }
    }
}

void DialogManager::showCurrent() {
    // Listeners may dismiss the dialog and so move the queue on; the request is read first.
    const DialogRequest request = *current_;
    Dialog* dialog = request.getDialog();
    if (dialog == nullptr) return;
    dialog->setManager(this);
    dialog->refresh();
    if (state_ != State::Appearing) return;
    if (failedToLoad(dialog)) {
        advance();
        return;
    }
    if (DialogDelegate* delegate = request.liveDelegate()) delegate->onDialogShow(dialog, request.tag);
    if (DialogLayoutDelegate* host = request.liveHost()) host->showDialog(dialog, request.tag);
}

void DialogManager::advance() {
    if (previous_) takeOff(std::move(previous_));
    previous_ = std::move(current_);
    current_ = takeNext();
    state_ = State::Deactivating;
}

void DialogManager::clear() {
    if (previous_) takeOff(std::move(previous_));
    // Every request, those that listeners post meanwhile included, is closed and told.
    for (Record record = std::move(current_); record; record = takeNext()) closeOff(std::move(record));
    previous_.reset();
    state_ = State::Idle;
}

void DialogManager::takeOff(Record record) {
    Dialog* dialog = record->getDialog();
    if (dialog == nullptr) return;
    dialog->unloadResources();
    release(*record, dialog);
}

void DialogManager::closeOff(Record record) {
    Dialog* dialog = record->getDialog();
    if (dialog == nullptr) return;
    dialog->closeNow();
    release(*record, dialog);
}

void DialogManager::release(const DialogRequest& request, Dialog* dialog) {
    if (dialog->getManager() == this) dialog->setManager(nullptr);
    // The listener may delete the dialog, which then has left its parent already: the host is
    // not told of a dialog that no longer exists.
    const WidgetRef alive(dialog);
    if (DialogDelegate* delegate = request.liveDelegate()) delegate->onDialogResult(dialog, request.tag);
    if (DialogLayoutDelegate* host = request.liveHost(); host != nullptr && alive)
        host->hideDialog(dialog, request.tag);
}
