/*
 * Moves between named widgets with a state machine that update steps: 0 is idle, 1 to 3 leave the
 * old widget and choose the next, 4 primes it, 5 waits for the animation, 6 activates it and 7
 * cleans up. changeWidget files a request in requests_, or in nextRequest_ while a switch is busy,
 * and takeNextRequest feeds the latter back once a switch ends. The states look widgets up by name
 * through the delegate, so a widget that is gone is skipped. acquired_ records the names whose
 * reference release has to give back.
 */
#include "ui/layouts/ChangeWidgetController.h"

#include <algorithm>

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/ObjectFactory.h"
#include "foundation/SimpleMessageQueue.h"
#include "graphics/ImageLoaderThread.h"
#include "graphics/ImageManager.h"
#include "kit/ofUtils.h"
#include "ui/UiHost.h"
#include "ui/effects/LayoutSwitchAnimation.h"

namespace {

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Put before a widget name to form a message key: for a widget "map" the board is asked for
// "intermediate_map".
const std::string kIntermediatePrefix = "intermediate_";

}  // namespace

ChangeWidgetController::ChangeWidgetController() = default;

ChangeWidgetController::~ChangeWidgetController() {
    animations_.removeAll();
}

// An empty name gives null, so the states can ask for oldName_ when no switch is running. The
// const_cast is there because the delegate takes a non-const controller.
Widget* ChangeWidgetController::widget(const std::string& name) const {
    if (delegate_ == nullptr || name.empty()) return nullptr;
    return delegate_->getWidget(const_cast<ChangeWidgetController*>(this), name);
}

// Keeps to one reference per name: a name already in acquired_ is only looked up. If that lookup
// finds nothing, the delegate is asked to provide the widget again. A null result is not recorded,
// so a later call tries once more.
Widget* ChangeWidgetController::acquire(const std::string& name) {
    if (acquired_.count(name) != 0) {
        if (Widget* w = widget(name)) return w;
    }
    if (delegate_ == nullptr) return nullptr;
    Widget* w = delegate_->acquireWidget(this, name);
    if (w != nullptr) acquired_.insert(name);
    return w;
}

// A name that was not acquired is ignored, which makes release(oldName_) harmless when there was
// no outgoing widget.
void ChangeWidgetController::release(const std::string& name) {
    const auto found = acquired_.find(name);
    if (found == acquired_.end()) return;
    if (delegate_ != nullptr) delegate_->releaseWidget(this, name);
    acquired_.erase(found);
}

void ChangeWidgetController::pushLoad(Widget* w) {
    if (w != nullptr) loadQueue_.push_back(w);
}

bool ChangeWidgetController::runLoadQueue(uint32_t budgetMs) {
    const UiHost& host = uiHost();
    const uint32_t start = host.getMilliseconds();
    while (!loadQueue_.empty()) {
        // The budget is checked between steps, not inside one. With 5 ms, a step begun at 4 ms
        // that takes 10 ends the run at 14.
        if (budgetMs != 0 && host.getMilliseconds() - start >= budgetMs) break;
        Widget* w = loadQueue_.back().get();
        loadQueue_.pop_back();
        // pushLoad refuses null, so an empty entry means that the widget went away while it was
        // queued.
        if (w == nullptr) continue;
        // The step receives the queue itself and can add further work, hence the fresh empty check
        // on each round. Entries are taken from the back, so the newest work runs first.
        w->loadPendingXml(loadQueue_, budgetMs != 0);
        if (budgetMs != 0) makingTextures_ = true;
    }
    // start is passed on, so loading and texture making share one budget instead of getting one
    // each.
    if (budgetMs != 0 && loadQueue_.empty()) makeDecodedTextures(start, budgetMs);
    return loadQueue_.empty();
}

void ChangeWidgetController::makeDecodedTextures(uint32_t start, uint32_t budgetMs) {
    if (!makingTextures_) return;
    const UiHost& host = uiHost();
    ImageManager* images = host.getImageManager();
    if (images == nullptr) {
        makingTextures_ = false;
        return;
    }
    // One texture at a time, so that the switch to a preloaded screen finds its pictures ready and
    // no frame makes them all.
    while (host.getMilliseconds() - start < budgetMs) {
        // Asked before: a loader idle then has handed over every picture it decoded.
        ImageLoaderThread* loader = images->getLoader();
        const bool loaderIdle = loader == nullptr || loader->isIdle();
        if (images->uploadDecoded()) continue;
        // Cleared only when the loader was already idle and the upload found nothing. Otherwise
        // the flag stays set and a later run with a budget looks again.
        if (loaderIdle) makingTextures_ = false;
        return;
    }
}

// During state 6 the request has been popped and the animation has ended, so a changeWidget call
// made from activate() goes straight into requests_ and is taken up after state 7.
bool ChangeWidgetController::isBusy() const {
    return !requests_.empty() || !animations_.isFinished();
}

void ChangeWidgetController::changeWidget(const std::string& name, const std::string& animation) {
    if (name == kBack && !historyEnabled_) {
        ofLog(OF_LOG_NOTICE, "navigation: back without a history is ignored");
        return;
    }
    if (isBusy()) {
        if (nextRequest_) {
            ofLog(OF_LOG_NOTICE, "navigation: the request for \"%s\" replaces the waiting one for \"%s\"",
                  name.c_str(), nextRequest_->first.c_str());
        } else {
            ofLog(OF_LOG_NOTICE, "navigation: the request for \"%s\" waits for the running switch", name.c_str());
        }
        nextRequest_ = std::make_pair(name, animation);
        return;
    }
    // A back request has no widget to load yet: its target is worked out from the history in
    // stateSwitch.
    if (name != kBack) pushLoad(acquire(name));
    if (name != currentName_) requests_.emplace_back(name, animation);
}

void ChangeWidgetController::takeNextRequest() {
    if (!nextRequest_ || isBusy()) return;
    // Moved into a local first, because changeWidget takes references and the strings inside
    // nextRequest_ end with the reset.
    const auto next = std::move(*nextRequest_);
    nextRequest_.reset();
    changeWidget(next.first, next.second);
}

void ChangeWidgetController::preload(const std::string& name) {
    pushLoad(acquire(name));
}

// With the history A, B, C, D and names holding B, the loop pops D, C and B and requests B.
// stateSwitch then pushes B again, leaving A, B. When no entry matches, the history ends up empty
// and the oldest entry becomes the target.
void ChangeWidgetController::backTo(const std::vector<std::string>& names, const std::string& animation) {
    std::string target;
    while (!history_.empty()) {
        target = history_.back();
        history_.pop_back();
        if (contains(names, target)) break;
    }
    // Emptied before the call, so that the new request has to wait only if an animation is still
    // running.
    requests_.clear();
    nextRequest_.reset();
    changeWidget(target, animation);
}

void ChangeWidgetController::popTo(const std::vector<std::string>& names) {
    while (!history_.empty() && !contains(names, history_.back())) history_.pop_back();
}

void ChangeWidgetController::changeWidgetNow(const std::string& name) {
    // The back name is refused because only stateSwitch can turn it into a real widget name.
    if (name.empty() || name == kBack) return;
    // Has to come before release, after which the delegate may no longer find the widget.
    if (Widget* current = widget(currentName_)) {
        current->deactivate();
        current->unloadResources();
    }
    release(currentName_);
    animations_.removeAll();
    oldName_.clear();
    state_ = 0;
    currentName_ = name;
    acquire(name);
    if (Widget* w = widget(name)) {
        w->refresh();
        w->activate();
    }
    requests_.clear();
    nextRequest_.reset();
}

void ChangeWidgetController::update(double& dtMs) {
    double step = dtMs;
    animations_.update(step);
    // A true result means that the next state runs in the same frame. A switch goes from 0 to 5
    // within one update and stays there while the animation plays; if the animations are already
    // finished at 5, it runs through to 7 at once.
    while (runState(dtMs)) {
    }
    runLoadQueue(kLoadBudgetMs);
}

bool ChangeWidgetController::runState(double dtMs) {
    switch (state_) {
        case 0: {  // idle
            if (!requests_.empty()) {
                state_ = 1;
                return true;
            }
            if (Widget* current = widget(currentName_)) {
                // Widgets take the time by reference, so each gets its own copy and cannot change
                // what the others see.
                double step = dtMs;
                current->update(step);
            }
            return false;
        }
        case 1:  // begin
            state_ = 2;
            return true;
        case 2:  // leave
            if (Widget* current = widget(currentName_)) current->deactivate();
            state_ = 3;
            return true;
        case 3:
            return stateSwitch();
        // An update of zero length lets the incoming widget run its update code once before the
        // animation proceeds, without advancing its time.
        case 4: {  // prime
            if (Widget* current = widget(currentName_)) {
                double none = 0.0;
                current->update(none);
            }
            state_ = 5;
            return true;
        }
        case 5: {  // animate
            if (animations_.isFinished()) {
                state_ = 6;
                return true;
            }
            if (Widget* current = widget(currentName_)) {
                double step = dtMs;
                current->update(step);
            }
            if (Widget* old = widget(oldName_)) {
                double step = dtMs;
                old->update(step);
            }
            return false;
        }
        case 6: {  // activate
            if (Widget* current = widget(currentName_)) {
                current->activate();
                const std::vector<std::string> preloads = current->getPreloadList();
                for (const std::string& name : preloads) {
                    // The outgoing widget is left out, since state 7 is about to unload and
                    // release it. That state queues it again afterwards if it is on the preload
                    // list.
                    if (oldName_.empty() || name != oldName_) pushLoad(acquire(name));
                }
            }
            state_ = 7;
            return true;
        }
        case 7: {  // finish
            if (Widget* old = widget(oldName_)) old->unloadResources();
            release(oldName_);
            // The screen just left, when the new one preloads it, is loaded again in slices.
            if (Widget* current = widget(currentName_); current != nullptr && !oldName_.empty() &&
                                                         contains(current->getPreloadList(), oldName_))
                pushLoad(acquire(oldName_));
            // Called before oldName_ is cleared, so the delegate can still read which widget was
            // left. Listeners of the event below find it empty.
            if (delegate_ != nullptr) delegate_->onWidgetDidChange(this, currentName_);
            oldName_.clear();
            if (postDidChangeEvent_) {
                // The payload is a local copy that lives only during the dispatch, so a listener
                // has to copy what it wants to keep.
                std::string payload = currentName_;
                Event event(event_names::kEventWidgetDidChange, this);
                event.setPayload(&payload);
                EventDispatcher::instance()->dispatch(&event);
            }
            state_ = 0;
            ++handled_;
            // Comes after state_ is back at 0 and the request is counted. The false below ends the
            // loop, so a request taken here starts with the next update.
            takeNextRequest();
            return false;
        }
        default:
            state_ = 0;
            return false;
    }
}

bool ChangeWidgetController::isIntermediateLeaving() {
    bool intermediate = false;
    if (Widget* current = widget(currentName_)) intermediate = current->isIntermediate();
    // The board is asked in every case: a waiting message is used up by this switch.
    const std::string message = uiHost().getMessageBoard().popMessage(kIntermediatePrefix + currentName_);
    return intermediate || !message.empty();
}

// Reads the front request unchecked and relies on state 0 having left idle only with one queued.
bool ChangeWidgetController::stateSwitch() {
    const std::string target = requests_.front().first;
    const std::string animation = requests_.front().second;
    // Has to run while currentName_ still names the outgoing widget.
    const bool leavingIntermediate = isIntermediateLeaving();
    requests_.pop_front();
    std::string next = target;

    if (target == kBack && historyEnabled_) {
        // The top of the history is normally the current widget: with A, B and B showing, B is
        // popped and A is next. An intermediate widget was not recorded, so going back from it
        // over A, B pops nothing and leads to B.
        if (!leavingIntermediate && !history_.empty()) history_.pop_back();
        next = history_.empty() ? std::string() : history_.back();
    }

    // Nothing to switch to, as after a back that emptied the history. State 2 has already
    // deactivated the current widget, so it is refreshed and activated again, without an animation
    // or delegate calls.
    if (next == currentName_ || next.empty()) {
        if (Widget* current = widget(currentName_)) {
            current->unloadResources();
            current->refresh();
            current->activate();
        }
        state_ = 0;
        ++handled_;
        takeNextRequest();
        return false;
    }

    oldName_ = currentName_;
    currentName_ = next;
    // Zero means no limit: the whole queue is loaded now, preloads of other widgets included, so
    // that the incoming one is not shown half loaded.
    runLoadQueue(0);
    Widget* incoming = acquire(next);
    if (incoming != nullptr) incoming->refresh();

    // The message is only looked at here. It stays on the board for isIntermediateLeaving, which
    // uses it up when this widget is left.
    const bool enteringIntermediate =
        (incoming != nullptr && incoming->isIntermediate()) ||
        uiHost().getMessageBoard().hasMessage(kIntermediatePrefix + next);
    // Intermediate widgets stay out of the history: going from A through an intermediate one to B
    // records A, B, so back from B leads to A. A back request adds nothing, as its target is
    // already on top.
    if (historyEnabled_ && !enteringIntermediate && target != kBack) {
        if (history_.empty() || history_.back() != next) history_.push_back(next);
    }

    if (delegate_ != nullptr) delegate_->onWidgetWillChange(this, currentName_);

    if (!animation.empty()) {
        if (auto* switchAnimation = ObjectFactory::instance()->create<LayoutSwitchAnimation>(animation)) {
            switchAnimation->setFrom(widget(oldName_));
            switchAnimation->setTo(widget(currentName_));
            animations_.add(switchAnimation, true);
            // update has already advanced the animations for this frame, so a zero step brings the
            // new one to its starting position before the first draw.
            double none = 0.0;
            animations_.update(none);
        }
    }
    state_ = 4;
    return true;
}

void ChangeWidgetController::draw() {
    if (Widget* old = widget(oldName_)) old->draw();
    if (Widget* current = widget(currentName_)) current->draw();
}

void ChangeWidgetController::clearPreloaded() {
    loadQueue_.clear();
}

// acquired_ is kept, so a later acquire of the same name finds the widget without taking a second
// reference.
void ChangeWidgetController::reset() {
    historyEnabled_ = true;
    animations_.removeAll();
    oldName_.clear();
    currentName_.clear();
    history_.clear();
    loadQueue_.clear();
    requests_.clear();
    nextRequest_.reset();
    state_ = 0;
}
