/*
 * Runs the inner nodes of an effect tree: side by side, in sequence or repeated. Each step enters
 * through update, lets the base class advance the node's own time, and then passes down to the
 * children. Because a child's update may destroy the node or swap its children, the nodes keep a
 * local copy of the alive flag and compare a generation number or child pointer before touching
 * their members again. Loading, restarting, finishing and target binding go down the tree in the
 * same way.
 */
#include "ui/effects/Action.h"

#include <tinyxml.h>

#include <utility>

#include "foundation/ObjectFactory.h"
#include "foundation/XmlValues.h"

namespace {

// The effector of the element's name, loaded; null when the name is unknown, names no effector or
// the effector does not load.
std::unique_ptr<Effector> loadChild(TiXmlElement* element) {
    // The child is owned from the moment it is created, so one that fails to load is deleted on
    // return.
    std::unique_ptr<Effector> child(ObjectFactory::instance()->create<Effector>(element->ValueStr()));
    if (child == nullptr || !child->loadXml(element)) return nullptr;
    return child;
}

}  // namespace

void bindEffectorTarget(Effector* effector, Widget* target) {
    // The cast of a null effector gives null, so a repeat without a child can call this too.
    if (auto* animator = dynamic_cast<EffectorWidget*>(effector)) animator->setTarget(target);
}

// --- group ------------------------------------------------------------------------------------

bool ActionGroup::loadXml(TiXmlElement* element) {
    Action::loadXml(element);
    Children loaded;
    for (TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (std::unique_ptr<Effector> action = loadChild(child)) loaded.push_back(std::move(action));
    }
    // Children are collected aside and swapped in together, so a second load replaces the first
    // set. The call is virtual, and a chain also rewinds here.
    setActions(std::move(loaded));
    return true;
}

void ActionGroup::update(double& dtMs) {
    // The local copy keeps the flag itself readable after the action that owned it is gone.
    const std::shared_ptr<bool> alive = alive_;
    Action::update(dtMs);
    if (!*alive) return;
    updateChildren(dtMs);
}

void ActionGroup::updateChildren(double dtMs) {
    const std::shared_ptr<bool> alive = alive_;
    const unsigned generation = generation_;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        // Each child gets a fresh copy, since update takes the step by reference: whatever the
        // first child does to its 16 ms, the second still receives 16.
        double dt = dtMs;
        children_[i]->update(dt);
        // A child's command may have destroyed the group or replaced its children.
        if (!*alive || generation_ != generation) return;
    }
}

bool ActionGroup::isFinished() const {
    for (const auto& child : children_) {
        if (!child->isFinished()) return false;
    }
    return true;
}

void ActionGroup::restart() {
    Action::restart();
    for (const auto& child : children_) child->restart();
}

void ActionGroup::finish() {
    // For a chain this call resolves to the chain's own test, which looks at its position and not
    // at the children.
    if (isFinished()) return;
    const std::shared_ptr<bool> alive = alive_;
    const unsigned generation = generation_;
    Action::finish();
    for (std::size_t i = 0; i < children_.size(); ++i) {
        children_[i]->finish();
        if (!*alive || generation_ != generation) return;
    }
}

void ActionGroup::setTarget(Widget* target) {
    Action::setTarget(target);
    for (const auto& child : children_) bindEffectorTarget(child.get(), target);
}

void ActionGroup::setActions(Children actions) {
    // Raised even when the new list has the same length, because a walk in progress could not tell
    // the lists apart by size.
    ++generation_;
    // The old children go after the new ones are in place: deleting them may run their code.
    Children old = std::exchange(children_, std::move(actions));
}

void ActionGroup::add(std::unique_ptr<Effector> action) {
    // The generation stays as it is: a walk goes by index and rereads the size, so a child
    // appended during it is updated in the same step. The group's target is not bound here; call
    // setTarget after adding.
    if (action != nullptr) children_.push_back(std::move(action));
}

// --- chain ------------------------------------------------------------------------------------

bool ActionChain::loadXml(TiXmlElement* element) {
    ActionGroup::loadXml(element);
    current_ = 0;
    return true;
}

void ActionChain::updateChildren(double dtMs) {
    if (current_ >= children_.size()) return;
    const std::shared_ptr<bool> alive = alive_;
    const unsigned generation = generation_;
    const std::size_t index = current_;
    Effector* child = children_[index].get();
    // What is left of a step is dropped: if a child needs 30 ms and the step is 50, the other 20
    // do not reach its successor.
    double dt = dtMs;
    child->update(dt);
    if (!*alive || generation_ != generation) return;
    // A restart from inside the child's update has moved the chain back to its start.
    if (current_ == index && child->isFinished()) ++current_;
}

bool ActionChain::isFinished() const {
    return current_ >= children_.size();
}

void ActionChain::restart() {
    // Rewinds every child, including those the chain has not reached yet.
    ActionGroup::restart();
    current_ = 0;
}

void ActionChain::finish() {
    if (isFinished()) return;
    const std::shared_ptr<bool> alive = alive_;
    // Must run before current_ moves: the group's finish asks isFinished first, and a chain
    // already at its end would leave its children unfinished.
    ActionGroup::finish();
    if (*alive) current_ = children_.size();
}

void ActionChain::setActions(Children actions) {
    ActionGroup::setActions(std::move(actions));
    current_ = 0;
}

// --- repeat -----------------------------------------------------------------------------------

bool ActionRepeat::loadXml(TiXmlElement* element) {
    Action::loadXml(element);
    // A missing attribute means endless, whereas a repeat built in code starts with a count of 1.
    repeat_ = getXmlInt(element, "repeat", -1);
    for (TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (std::unique_ptr<Effector> action = loadChild(child)) {
            setChild(std::move(action));
            break;
        }
    }
    return true;
}

void ActionRepeat::setChild(std::unique_ptr<Effector> child) {
    // Neither the rounds already counted nor the target is passed on: done_ stays, and the new
    // child needs its own binding.
    std::unique_ptr<Effector> old = std::exchange(child_, std::move(child));
}

void ActionRepeat::apply(float /*value*/) {
    // With a duration above 0, isFinished returns finished_ itself, so this line can never be what
    // sets it.
    if (isFinished()) finished_ = true;
}

void ActionRepeat::update(double& dtMs) {
    const std::shared_ptr<bool> alive = alive_;
    Action::update(dtMs);
    if (!*alive || child_ == nullptr || elapsed_ - delay_ < 0.0 || isFinished()) return;
    Effector* child = child_.get();
    double dt = dtMs;
    child->update(dt);
    // The child's command may have destroyed the repeat or given it another child.
    if (!*alive || child_.get() != child) return;
    if (!child->isFinished()) return;
    // With a repeat of 3, the first and second rounds end in a restart; the third makes done_ 3
    // and leaves the child in its final state.
    ++done_;
    if (!isFinished()) child->restart();
}

bool ActionRepeat::isFinished() const {
    if (duration_ > 0.0) return finished_;
    return repeat_ > 0 && done_ >= repeat_;
}

void ActionRepeat::restart() {
    Action::restart();
    done_ = 0;
    if (child_ != nullptr) child_->restart();
}

void ActionRepeat::finish() {
    if (isFinished()) return;
    const std::shared_ptr<bool> alive = alive_;
    Action::finish();
    if (!*alive) return;
    if (child_ != nullptr) {
        child_->finish();
        if (!*alive) return;
    }
    // Fills the count instead of lowering repeat_, so a restart plays the full number of rounds
    // again.
    if (repeat_ > 0 && done_ < repeat_) done_ = repeat_;
}

void ActionRepeat::setTarget(Widget* target) {
    Action::setTarget(target);
    bindEffectorTarget(child_.get(), target);
}

// --- helpers ----------------------------------------------------------------------------------

std::unique_ptr<ActionChain> makeActionChain(std::unique_ptr<Effector> action) {
    auto chain = std::make_unique<ActionChain>();
    chain->add(std::move(action));
    return chain;
}

std::unique_ptr<ActionRepeat> makeActionRepeat(std::unique_ptr<Effector> action, int count) {
    auto repeat = std::make_unique<ActionRepeat>();
    // Values such as 0 and -5 are all stored as -1.
    repeat->setRepeat(count < 1 ? -1 : count);
    repeat->setChild(std::move(action));
    return repeat;
}
