/*
 * Drives one Effector through three states: commands and events both end in handleCommand, which
 * calls play, stop or pause, and update steps the action only while playing. load configures the
 * widget and builds the action. refresh then makes it reachable by claiming the handler name and
 * adding the listeners, and deactivate undoes both. The action may run outside code during its
 * step, so update checks that the controller and action still exist before touching them again.
 */
#include "ui/effects/AnimationController.h"

#include <tinyxml.h>

#include <utility>

#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/ObjectFactory.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"
#include "ui/effects/EffectorWidget.h"

namespace {

constexpr char kPlay[] = "play";
constexpr char kStop[] = "stop";
constexpr char kPause[] = "pause";
constexpr char kForce[] = "force";

}  // namespace

AnimationController::~AnimationController() {
    // Covers a controller destroyed without being deactivated, which would leave the dispatcher a
    // dangling listener. The dispatcher is left alone once eventBusAlive is false.
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
}

void AnimationController::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element == nullptr) return;
    // The current values serve as defaults, so a missing attribute leaves a setting as it was.
    handler_ = getXmlString(element, "handler", handler_);
    autoPlay_ = getXmlInt(element, "autoPlay", autoPlay_ ? 1 : 0) != 0;
    enabled_ = getXmlInt(element, "enabled", enabled_ ? 1 : 0) != 0;
    if (element->Attribute("events") != nullptr)
        splitString(events_, getXmlString(element, "events"), ",", true);
    auto* source = const_cast<TiXmlElement*>(element);
    for (TiXmlElement* child = source->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        std::unique_ptr<Effector> action(ObjectFactory::instance()->create<Effector>(child->ValueStr()));
        // An element that makes no effector, or one that fails to load, is passed over and the
        // next sibling is tried.
        if (action == nullptr || !action->loadXml(child)) continue;
        setAction(std::move(action));
        break;
    }
}

void AnimationController::setAction(std::unique_ptr<Effector> action) {
    // The old action lives until this function returns, so action_ already holds the new one when
    // the old destructor runs.
    std::unique_ptr<Effector> old = std::exchange(action_, std::move(action));
    state_ = kStopped;
    // The cast gives null for a null action too, so clearing the action needs no separate check.
    if (auto* animator = dynamic_cast<EffectorWidget*>(action_.get());
        animator != nullptr && getParent() != nullptr)
        animator->setTarget(getParent());
}

void AnimationController::refresh() {
    Widget::refresh();
    // Takes the slot over from whichever handler held this name before.
    if (!handler_.empty()) CommandDispatcher::instance()->handlerSlot(handler_) = this;
    // Binds again because the parent may not have been set when load called setAction.
    if (action_ != nullptr && getParent() != nullptr) {
        if (auto* animator = dynamic_cast<EffectorWidget*>(action_.get())) animator->setTarget(getParent());
    }
    // Rewinds on every refresh, so refreshing a half-played action starts it over. enabled_ has no
    // say here; it gates events only.
    if (autoPlay_) {
        if (action_ != nullptr) action_->restart();
        state_ = kPlaying;
    }
    for (const std::string& name : events_) EventDispatcher::instance()->addListener(name, this);
}

void AnimationController::deactivate() {
    if (!handler_.empty()) CommandDispatcher::instance()->removeHandler(handler_, this);
    unsubscribe();
    Widget::deactivate();
}

void AnimationController::unloadResources() {
    Widget::unloadResources();
    stop();
}

void AnimationController::unsubscribe() {
    if (!events_.empty() && eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
}

void AnimationController::update(double& dt) {
    if (action_ == nullptr || state_ != kPlaying) return;
    // A command or event the action sends may destroy this controller or replace its action.
    const WidgetRef self(this);
    Effector* action = action_.get();
    // A copy, so an action that changes its step does not alter the caller's dt.
    double step = dt;
    action->update(step);
    // The order matters: action_ is a member and may be read only once self has shown that the
    // controller still exists.
    if (!self || action_.get() != action) return;
    // The state is read again because the step may have paused or stopped the controller; a pause
    // made there stays a pause.
    if (state_ == kPlaying && action->isFinished()) state_ = kStopped;
}

void AnimationController::play(bool force) {
    // An action paused at 400 ms goes on from 400 ms, or from 0 with force. Without force, a
    // playing action is left undisturbed.
    if (action_ != nullptr && (state_ == kStopped || force)) action_->restart();
    state_ = kPlaying;
}

void AnimationController::stop() {
    if (action_ != nullptr) action_->restart();
    state_ = kStopped;
}

bool AnimationController::handleCommand(const std::string& cmd, const std::vector<std::string>& params) {
    const bool force = !params.empty() && params.front() == kForce;
    if (cmd == kPlay) {
        play(force);
    } else if (cmd == kStop) {
        stop();
    } else if (cmd == kPause) {
        pause();
    } else {
        return false;
    }
    return true;
}

bool AnimationController::onEvent(Event* event) {
    if (event == nullptr || !enabled_) return false;
    if (const auto* json = dynamic_cast<const JEvent*>(event)) {
        const JsonDocument* document = json->document();
        if (document == nullptr || document->root() == nullptr) {
            ofLog(OF_LOG_WARNING, "animation %s: the payload of event %.*s is not JSON; ignored",
                  getName().c_str(), static_cast<int>(event->name.size()), event->name.data());
            return false;
        }
        const std::string cmd = document->find("cmd").asString();
        const JsonNode force = document->find(kForce);
        // Only a JSON true forces; a number or a text such as "true" does not.
        const bool forced = force.node() != nullptr && force.node()->kind == JsonKind::Bool && force.asBool();
        // An empty or unknown cmd changes nothing here; unlike the text list below, JSON has no
        // default command.
        handleCommand(cmd, forced ? std::vector<std::string>{kForce} : std::vector<std::string>{});
        return false;
    }
    // Other events carry a list of texts, when they carry anything.
    std::vector<std::string> params;
    if (event->userData != nullptr) {
        if (const auto* texts = event->payloadAs<const std::vector<std::string>>()) params = *texts;
    }
    std::string cmd = kPlay;
    // {"play", "force"} becomes play with {"force"}. {"", "force"} also plays, but unforced: the
    // empty text stays in front, where handleCommand looks for "force".
    if (!params.empty() && !params.front().empty()) {
        cmd = params.front();
        params.erase(params.begin());
    }
    handleCommand(cmd, params);
    return false;
}
