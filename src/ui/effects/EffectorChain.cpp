/*
 * Steps the first unfinished child and moves on through the list as children finish. Its update
 * replaces the base one, so the chain's own delay, duration and delegate play no part in it.
 * Removal has two stages, emptying an entry and later dropping it, which lets children change the
 * list during the walk.
 */
#include "ui/effects/EffectorChain.h"

EffectorChain::~EffectorChain() {
    *alive_ = false;
    for (EffectorEntry& entry : entries_) {
        if (entry.owned) delete entry.effector;
    }
}

void EffectorChain::add(Effector* effector) { entries_.push_back(EffectorEntry{effector, true}); }

void EffectorChain::removeAll() {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) release(it);
    dropReleased();
}

void EffectorChain::update(double& dtMs) {
    double dt = dtMs;
    std::shared_ptr<bool> alive = alive_;
    ++walking_;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        Effector* child = it->effector;
        if (child != nullptr) {
            child->update(dt);
            // Returns before --walking_, as that member went with the chain.
            if (!*alive) return;
            // A child removed during its own update is gone: it counts as finished.
            if (it->effector == child && !child->isFinished()) break;
        }
        release(it);
        // If the first child ends within a 16 ms step, it has received all 16 and the next one
        // gets 0.
        dt = 0.0;
    }
    --walking_;
    dropReleased();
}

void EffectorChain::draw() {
    if (!entries_.empty() && entries_.front().effector != nullptr) entries_.front().effector->draw();
}

bool EffectorChain::isFinished() const { return running() == nullptr; }

const Effector* EffectorChain::running() const {
    for (const EffectorEntry& entry : entries_) {
        if (entry.effector != nullptr && !entry.effector->isFinished()) return entry.effector;
    }
    return nullptr;
}

void EffectorChain::release(Entries::iterator entry) {
    Effector* child = entry->effector;
    // Emptied before the deletion, so code run by the child's destructor no longer finds it in the
    // list.
    entry->effector = nullptr;
    if (entry->owned) delete child;
}

void EffectorChain::dropReleased() {
    if (walking_ == 0) entries_.remove_if([](const EffectorEntry& entry) { return entry.effector == nullptr; });
}
