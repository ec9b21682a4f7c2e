/*
 * Runs one-shot help texts as a handshake with the screen's layout, carried by events. showStep
 * queues a name and asks for the tool bar to be hidden; the answer reaches onEvent, which calls
 * showNext to fill the label and request the popup. Once the popup is reported hidden, the next
 * queued step follows or the tool bar is called back. Between a request and its answer the
 * matching state is kChanging, and update ends the help when the answer is overdue. reset must
 * come first, because it fills the steps and subscribes to the answers.
 */
#include "minigames/bejoined/Tutorial.h"

#include "foundation/EventNames.h"
#include "foundation/Localization.h"
#include "kit/ofUtils.h"
#include "ui/UiHost.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/Label.h"

namespace za_directmatch {

namespace {

struct StepRow {
    const char* name;
    const char* text;
    bool autoHide;
};

// The last column tells who ends a step: with false the popup stays until stepAction names it,
// with true showNext also posts the auto-hide request.
constexpr StepRow kSteps[] = {
    {"startup", "BEJ_TUT_STARTUP", false},   {"match", "BEJ_TUT_MATCH", true},
    {"nomatch", "BEJ_TUT_NOMATCH", true},    {"new_element", "BEJ_TUT_NEW_ELEMENT", true},
    {"chain", "BEJ_TUT_CHAIN", true},        {"rockz", "BEJ_TUT_ROCKZ", true},
};

void post(const char* name, const void* sender) {
    Event event(name, sender);
    EventDispatcher::instance()->dispatch(&event);
}

}  // namespace

// The bus would be left with a dangling listener without the removal, and it is touched only while
// eventBusAlive says it still exists.
Tutorial::~Tutorial() {
    steps.clear();
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

// Removing the old subscriptions first keeps a repeated reset from registering this listener
// twice. popupState, toolBarState and current are left as they are.
void Tutorial::reset() {
    pending.clear();
    steps.clear();
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
    for (const StepRow& row : kSteps) {
        Step step;
        step.autoHide = row.autoHide;
        step.text = gLocalization != nullptr ? gLocalization->getText(row.text) : std::string(row.text);
        steps[row.name] = step;
    }
    EventDispatcher* bus = EventDispatcher::instance();
    for (const char* name : {event_names::kEBjHudHidden, event_names::kEBjHudShowed, event_names::kEBjTutorialShowed,
                             event_names::kEBjTutorialHidden})
        bus->addListener(name, this);
    findLabel();
}

// The reference is emptied first, so a screen without the label leaves it empty instead of
// pointing at the previous screen's widget.
void Tutorial::findLabel() {
    label_ = WidgetRef();
    Layout* layout = uiHost().getCurrentLayout();
    if (layout == nullptr) return;
    if (auto* label = dynamic_cast<Label*>(layout->findChild("tutorial", true))) label_ = WidgetRef(label);
}

// The static_cast holds because findLabel stores only widgets that passed a dynamic_cast to Label.
Label* Tutorial::getLabel() const {
    return static_cast<Label*>(label_.get());
}

// A step becomes done when it is shown, not when it is queued, so a name can wait twice; showNext
// skips the second one.
void Tutorial::showStep(const std::string& name) {
    auto found = steps.find(name);
    if (found == steps.end() || found->second.done) return;
    pending.push_back(name);
    if (toolBarState == kShown) hideToolBar();
}

void Tutorial::stepAction(const std::string& name) {
    if (!isActive() || popupState == kHidden || name.empty() || name != current) return;
    popupState = kChanging;
    waited_ = 0.0f;
    post(event_names::kEBjHideTutorial, this);
}

// An auto-hiding popup does not count by itself, but the tutorial still reads as active for as
// long as the tool bar is away.
bool Tutorial::isActive() const {
    if (!pending.empty()) return true;
    if (!current.empty()) {
        auto found = steps.find(current);
        if (found != steps.end() && !found->second.autoHide && popupState == kShown) return true;
    }
    return toolBarState != kShown;
}

std::string Tutorial::currentStep() const {
    return isActive() ? current : std::string();
}

// current keeps its name after the popup has gone, so the isActive test is what ends slow motion
// after an auto-hiding step.
bool Tutorial::wantsSlowMotion() const {
    if (!isActive()) return false;
    auto found = steps.find(current);
    if (found != steps.end() && found->second.autoHide) return true;
    for (const std::string& name : pending) {
        auto step = steps.find(name);
        if (step != steps.end() && !step->second.done && step->second.autoHide) return true;
    }
    return false;
}

bool Tutorial::onEvent(Event* event) {
    if (event == nullptr) return false;
    const std::string_view name = event->name;
    if (name == event_names::kEBjTutorialHidden) {
        // A repeated hidden report is ignored; otherwise it could bring up the next step a second
        // time.
        if (popupState != kHidden) {
            popupState = kHidden;
            waited_ = 0.0f;
            if (pending.empty()) {
                showToolBar();
            } else {
                showNext();
            }
        }
    } else if (name == event_names::kEBjTutorialShowed) {
        popupState = kShown;
        waited_ = 0.0f;
    } else if (name == event_names::kEBjHudShowed) {
        toolBarState = kShown;
        waited_ = 0.0f;
    } else if (name == event_names::kEBjHudHidden) {
        if (toolBarState != kHidden) {
            toolBarState = kHidden;
            waited_ = 0.0f;
            showNext();
        }
    }
    return false;
}

void Tutorial::hideToolBar() {
    if (toolBarState == kHidden) return;
    // The state changes before the post, because an answer arriving during the dispatch would
    // otherwise be overwritten with kChanging.
    toolBarState = kChanging;
    waited_ = 0.0f;
    post(event_names::kEBjHideToolBar, this);
}

void Tutorial::showToolBar() {
    if (toolBarState == kShown) return;
    toolBarState = kChanging;
    waited_ = 0.0f;
    post(event_names::kEBjShowToolBar, this);
}

// Goes round again only for steps already done; showing one, or running out of them, returns. Both
// bars must be settled as hidden before a text may appear.
void Tutorial::showNext() {
    while (toolBarState == kHidden && popupState == kHidden) {
        Label* label = getLabel();
        if (label == nullptr && !pending.empty()) {
            // Nothing can be shown on this screen: the steps stay not done for a later visit.
            ofLog(OF_LOG_WARNING, "match game: the screen has no \"tutorial\" label; %zu help steps dropped",
                  pending.size());
            pending.clear();
        }
        if (pending.empty()) {
            showToolBar();
            return;
        }
        current = pending.front();
        pending.pop_front();
        Step& step = steps[current];
        if (step.done) continue;
        // Marked before the popup is requested, so a step whose request times out is not shown
        // again.
        step.done = true;
        label->setText(false, step.text);
        popupState = kChanging;
        waited_ = 0.0f;
        post(event_names::kEBjShowTutorial, this);
        if (step.autoHide) post(event_names::kEBjAutoHideTutorial, this);
        return;
    }
}

bool Tutorial::waitingForLayout() const {
    if (toolBarState == kChanging || popupState == kChanging) return true;
    // A shown popup that hides itself must say so in time as well.
    if (popupState == kShown && !current.empty()) {
        auto found = steps.find(current);
        return found != steps.end() && found->second.autoHide;
    }
    return false;
}

// The state changes that send a request or take an answer set waited_ back to zero, so waits do
// not add up across steps. With frames of 0.25 s the twentieth waiting update reaches 5.0 and
// gives up.
void Tutorial::update(float dt) {
    if (!waitingForLayout()) {
        waited_ = 0.0f;
        return;
    }
    waited_ += dt;
    if (waited_ < kHandshakeTimeout) return;
    ofLog(OF_LOG_WARNING, "match game: the screen did not answer a help request in %.0f s; help ended",
          static_cast<double>(kHandshakeTimeout));
    abandon();
}

// Only the local state is settled and no event is posted. Dropped steps stay not done, so showStep
// can queue them again.
void Tutorial::abandon() {
    pending.clear();
    popupState = kHidden;
    toolBarState = kShown;
    waited_ = 0.0f;
}

}  // namespace za_directmatch
