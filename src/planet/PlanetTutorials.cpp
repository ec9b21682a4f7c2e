/*
 * Runs three one-time hints around the planet screen. The first tutorial shows nothing itself: it
 * waits for shower events or a timer, then sends kEShowTut02, which the second one answers by
 * pointing at the toolbar's back button. The third counts down on the registry's ticks before
 * pointing at the planet button. Completion is saved through TurorialMng, and listeners, timers
 * and hint popups are taken down on deactivation.
 */
#include "planet/PlanetTutorials.h"

#include <cmath>

#include <tinyxml.h>

#include "foundation/EventNames.h"
#include "planet/PlanetHost.h"
#include "ui/UiHost.h"
#include "ui/layouts/Layout.h"

namespace {

// Direction codes. A corner code is one side shifted left by its own value, with the other side in
// the low three bits, which the shift leaves clear.
constexpr int kUp = 4;
constexpr int kLeft = 5;
constexpr int kRight = 6;
constexpr int kDown = 7;
constexpr float kFirstDelaySeconds = 1.5f;
constexpr double kHintDelayMs = 1000.0;

Widget* currentRoot() {
    return uiHost().getCurrentLayout();
}

}  // namespace

// Works from the centre of the widget in global coordinates. On a 1024 by 768 design a centre at
// (40, 400) is 40 from the left and 368 from the bottom, so the nearer side wins and the result is
// 5.
int chooseTutorialDirection(Widget* widget) {
    if (widget == nullptr) return kLeft;
    if (widget->hasProperty("tutorial_direction"))
        return TutorialPopup::parseDirection(widget->getProperty("tutorial_direction"));
    const ofRectangle& b = widget->getBounds();
    const ofPoint p = WidgetTransform::transformPoint(widget->getGlobalTransform(),
                                                      {b.x + b.width / 2.0f, b.y + b.height / 2.0f, 0.0f});
    const ofPoint design = planetHost().designSize();
    const float w = design.x > 0.0f ? design.x : 1.0f;
    const float h = design.y > 0.0f ? design.y : 1.0f;
    const int horizontal = p.x < w / 2.0f ? kLeft : kRight;
    const int vertical = p.y < h / 2.0f ? kUp : kDown;
    const float dx = std::min(p.x, w - p.x);
    const float dy = std::min(p.y, h - p.y);
    const float rx = dx / w;
    const float ry = dy / h;
    // Within a tenth of both edges the relatively nearer side is the shifted one. At (50, 30) on
    // 1024 by 768 the shares are 0.049 and 0.039, giving (4 << 4) | 5 = 69.
    if (rx < 0.1f && ry < 0.1f)
        return rx >= ry ? (vertical << vertical) | horizontal : (horizontal << horizontal) | vertical;
    return dx > dy ? vertical : horizontal;
}

// --- the popup base -------------------------------------------------------------------------------

PlanetTutorialPopup::PlanetTutorialPopup(const std::string& tutorialId, const std::string& layoutName)
    : ATutorial(tutorialId, layoutName) {}

PlanetTutorialPopup::~PlanetTutorialPopup() {
    popup_.removeAll();
}

bool PlanetTutorialPopup::reset() {
    complete = false;
    active = false;
    popup_.removeAll();
    return false;
}

void PlanetTutorialPopup::markComplete() {
    if (complete) return;
    complete = true;
    TurorialMng::instance()->save();
}

bool PlanetTutorialPopup::pointAt(TutorialPopup& hintPopup, const char* button, const char* text, bool skipWithPopup) {
    Widget* root = currentRoot();
    Widget* toolbar = root != nullptr ? root->findChild("toolbar", true) : nullptr;
    Widget* anchor = toolbar != nullptr ? toolbar->findChild(button, true) : nullptr;
    if (anchor == nullptr) return false;
    // Lets a caller leave alone a button that carries a "popup" property.
    if (skipWithPopup && anchor->hasProperty("popup")) return false;
    hintPopup.showAtWidget(anchor->getName() + "_popup", text, chooseTutorialDirection(anchor), anchor, {});
    return true;
}

// --- waiting for the planet -----------------------------------------------------------------------

PlanetTutorial01::PlanetTutorial01() : ATutorial("tut_planet_1", "Planet") {}

PlanetTutorial01::~PlanetTutorial01() {
    // The scheduler is given the address of a member, so the timer must go before this object
    // does.
    if (SchedulerTime* timers = planetHost().timers()) timers->unschedule(&delay_);
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

void PlanetTutorial01::activate() {
    EventDispatcher::instance()->addListener(event_names::kEShowerFinish, this);
    SchedulerTime* timers = planetHost().timers();
    // The lookup keeps a repeated activation from scheduling the same timer twice.
    if (timers != nullptr && !timers->find(&delay_)) timers->schedule(&delay_, kFirstDelaySeconds, 1);
}

void PlanetTutorial01::deactivate() {
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListener(event_names::kEShowerFinish, this);
    if (SchedulerTime* timers = planetHost().timers()) timers->unschedule(&delay_);
}

void PlanetTutorial01::writeState(TiXmlElement* element) {
    ATutorial::writeState(element);
    element->SetAttribute("elementShowedCount", elementShowedCount);
}

void PlanetTutorial01::readState(const TiXmlElement* element) {
    ATutorial::readState(element);
    // A missing attribute leaves the variable untouched, so the old count is cleared first.
    elementShowedCount = 0;
    element->QueryIntAttribute("elementShowedCount", &elementShowedCount);
}

bool PlanetTutorial01::reset() {
    complete = false;
    active = false;
    elementShowedCount = 0;
    return false;
}

bool PlanetTutorial01::onEvent(Event* event) {
    if (event->name != event_names::kEShowerFinish || complete) return false;
    const auto* payload = event->payloadAs<const bool>();
    // Just events with a payload of false count: false, true, false finishes at the third. The
    // count is part of the written state, so a stored 1 needs one more.
    if (payload != nullptr && !*payload && ++elementShowedCount >= 2) finish();
    return false;
}

void PlanetTutorial01::onDelay() {
    // The timer may still be pending after two appearances have finished the tutorial.
    if (!complete) finish();
}

void PlanetTutorial01::onDialogResult(Dialog*, DialogTag) {
    EventDispatcher::instance()->sendEvent(event_names::kEShowTut02, this, nullptr);
}

void PlanetTutorial01::finish() {
    if (!complete) {
        complete = true;
        TurorialMng::instance()->save();
    }
    // Sent even when already complete; the second tutorial checks its own completion before it
    // shows anything.
    EventDispatcher::instance()->sendEvent(event_names::kEShowTut02, this, nullptr);
}

// --- the way back ---------------------------------------------------------------------------------

PlanetTutorial02::PlanetTutorial02() : PlanetTutorialPopup("tut_planet_2", "Planet") {}

PlanetTutorial02::~PlanetTutorial02() {
    hintPopup_.removeAll();
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

void PlanetTutorial02::activate() {
    EventDispatcher::instance()->addListener(event_names::kEShowTut02, this);
}

void PlanetTutorial02::deactivate() {
    hintPopup_.removeAll();
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListener(event_names::kEShowTut02, this);
}

bool PlanetTutorial02::onEvent(Event* event) {
    if (event->name == event_names::kEShowTut02 && !complete) showHint();
    return false;
}

void PlanetTutorial02::showHint() {
    // Completion comes first and does not depend on pointAt, so the hint counts as given even when
    // the button is not found.
    markComplete();
    pointAt(hintPopup_, "back", "HOG_TUTORIAL1", false);
}

// --- new missions ---------------------------------------------------------------------------------

PlanetTutorial03::PlanetTutorial03() : PlanetTutorialPopup("tut_planet_3", "Groups") {}

void PlanetTutorial03::activate() {
    if (planetHost().newMissionCount() > 0) {
        delay = kHintDelayMs;
        lastTick_ = planetHost().tickMs();
    }
}

void PlanetTutorial03::deactivate() {
    hintPopup_.removeAll();
}

void PlanetTutorial03::onTimer(double*) {
    if (delay <= 0.0) return;
    const uint32_t now = planetHost().tickMs();
    // Unsigned subtraction stays right when the tick counter wraps. From 5000, ticks at 5400 and
    // 6016 take the delay from 1000 to 600 and then to -16, which shows the hint.
    delay -= static_cast<double>(now - lastTick_);
    lastTick_ = now;
    if (delay <= 0.0) {
        // At zero the check at the top turns later ticks away, so the hint is not repeated.
        delay = 0.0;
        showHint();
    }
}

void PlanetTutorial03::showHint() {
    markComplete();
    pointAt(hintPopup_, "planet", "NEW_MISSION_AVAILABLE", true);
}
