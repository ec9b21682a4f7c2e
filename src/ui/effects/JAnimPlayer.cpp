/*
 * Loads keyframe animations from XML and plays one at a time on widgets of the current screen.
 * Loading builds a tree of animations, targets and keys, each level made by the object factory.
 * Activation then binds every target to a live widget by its path, so the screen has to be the
 * current one by then. Each update moves the clock of the current animation, which has its targets
 * apply their latest key. The "auto" name and the start event both go through start(), which
 * rewinds the clock and re-arms one-shot keys.
 */
#include "ui/effects/JAnimPlayer.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"
#include "ui/UiHost.h"
#include "ui/layouts/Layout.h"

namespace {

// Calls sink with each child element's object made by the factory from the element's name, when
// it is a T; other objects are deleted.
template <class T, class Sink>
void forEachMadeChild(const TiXmlElement* element, Sink&& sink) {
    if (element == nullptr) return;
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const char* tag = child->Value();
        if (tag == nullptr) continue;
        std::unique_ptr<T> made(ObjectFactory::instance()->create<T>(tag));
        if (made == nullptr) continue;
        // Has to run before sink: the sinks use the loaded time or name as a map key.
        made->load(child);
        sink(std::move(made));
    }
}

}  // namespace

// --- target -----------------------------------------------------------------------------------

void JTarget::load(const TiXmlElement* element) {
    name_ = getXmlString(element, "name");
    forEachMadeChild<JAniFrame>(element, [this](std::unique_ptr<JAniFrame> frame) {
        const double time = frame->getTime();
        // NaN compares false with everything and would break the ordering of the map; an infinite
        // time could turn the fraction in apply() into NaN.
        if (!std::isfinite(time)) {
            ofLog(OF_LOG_WARNING, "Target %s: a key without a readable time is skipped", name_.c_str());
            return;
        }
        // emplace keeps the first key at a given time; a later one with the same time is deleted.
        frames_.emplace(time, std::move(frame));
    });
}

void JTarget::resolve() {
    // Cleared first, so an early return leaves no widget from an earlier screen.
    target_ = WidgetRef();
    std::vector<std::string> parts;
    splitString(parts, name_, " /,", true);
    Widget* found = uiHost().getCurrentLayout();
    if (found == nullptr || parts.empty()) return;
    for (const std::string& part : parts) {
        found = found->findChild(part, true);
        if (found == nullptr) return;
    }
    // Set only after the whole path has matched; a partly found path never leaves a parent as the
    // target.
    target_ = found;
}

// With keys at 0 and 500, time 125 picks the key at 0 with fraction 0.25 and passes 250; time 500
// already picks the second key. Only the latest key is applied, so keys of different kinds in one
// target take turns.
void JTarget::apply(double timeMs) {
    const auto after = frames_.upper_bound(timeMs);
    // Covers an empty map too; std::prev below needs an element before after.
    if (after == frames_.begin()) return;
    const auto latest = std::prev(after);
    const JAniFrame* next = after != frames_.end() ? after->second.get() : nullptr;
    double fraction = 0.0;
    // Never divides by zero, since the keys of the map are distinct and after is the later one.
    if (next != nullptr) fraction = (timeMs - latest->first) / (after->first - latest->first);
    fraction = std::clamp(fraction, 0.0, 1.0);
    latest->second->apply(target_.get(), fraction * 1000.0, next);
}

void JTarget::reset() {
    for (auto& entry : frames_) entry.second->reset();
}

// --- animation --------------------------------------------------------------------------------

void JAnim::load(const TiXmlElement* element) {
    name_ = getXmlString(element, "name");
    forEachMadeChild<JTarget>(
        element, [this](std::unique_ptr<JTarget> target) { targets_.push_back(std::move(target)); });
}

// A 50 ms frame is applied at about 33.3 ms and again at 50 ms, so a long frame still reaches keys
// it would otherwise jump over. Keys closer together than one step can still be passed. Zero or
// negative dtMs applies nothing.
void JAnim::update(double dtMs) {
    double remaining = dtMs;
    while (remaining > 0.0) {
        const double step = std::min(remaining, kMaxStepMs);
        time_ += step;
        remaining -= step;
        for (const auto& target : targets_) target->apply(time_);
    }
}

void JAnim::reset() {
    time_ = 0.0;
    for (const auto& target : targets_) target->reset();
}

void JAnim::resolveTargets() {
    for (const auto& target : targets_) target->resolve();
}

// --- player -----------------------------------------------------------------------------------

JAnimPlayer::~JAnimPlayer() {
    // Leave the bus before the widget parts go, so no post reaches a half-destroyed player.
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
}

void JAnimPlayer::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element == nullptr) return;
    autoName_ = getXmlString(element, "auto");
    loop_ = getXmlInt(element, "loop", 0) != 0;
    eventName_ = getXmlString(element, "event");
    forEachMadeChild<JAnim>(element, [this](std::unique_ptr<JAnim> anim) {
        const std::string name = anim->getName();
        anims_.emplace(name, std::move(anim));
    });
}

void JAnimPlayer::activate() {
    Widget::activate();
    for (const auto& entry : anims_) {
        // Every animation is bound here, not just the "auto" one, because start() does not resolve
        // targets when an event picks another.
        entry.second->resolveTargets();
        entry.second->setTime(0.0);
    }
    if (!autoName_.empty()) start(autoName_);
    if (!eventName_.empty()) EventDispatcher::instance()->addListener(eventName_, this);
}

void JAnimPlayer::update(double& dt) {
    Widget::update(dt);
    if (current_ != nullptr) current_->update(dt);
}

bool JAnimPlayer::onEvent(Event* event) {
    if (event == nullptr || eventName_.empty() || event->name != eventName_) return false;
    const auto* json = dynamic_cast<const JEvent*>(event);
    const JsonDocument* payload = json != nullptr ? json->document() : nullptr;
    if (payload == nullptr || payload->root() == nullptr) {
        ofLog(OF_LOG_WARNING, "AnimPlayer %s: the event %s carries no JSON document; ignored",
              getName().c_str(), eventName_.c_str());
        return false;
    }
    const JsonNode loop = payload->find("loop");
    start(payload->find("name").asString());
    // The kind is checked first, so 1 or "true" in the payload does not count. A payload without
    // "loop" switches off the value loaded from XML.
    loop_ = !loop.isNull() && loop.node()->kind == JsonKind::Bool && loop.asBool();
    return false;
}

JAnim* JAnimPlayer::findAnim(const std::string& name) const {
    const auto found = anims_.find(name);
    return found != anims_.end() ? found->second.get() : nullptr;
}

// current_ only points into anims_, which owns the animation. Starting the one already playing
// rewinds it.
void JAnimPlayer::start(const std::string& name) {
    current_ = findAnim(name);
    if (current_ != nullptr) current_->reset();
}
