/*
 * Updates and draws a list of children, with a multimap from tags to the same pointers for lookup
 * and joint removal. Ownership lies with the list entries; the tags only refer to children.
 * Removed entries are emptied first and dropped when no walk is running, so a child may remove
 * others, or itself, during update or draw.
 */
#include "ui/effects/EffectorGroup.h"

#include <vector>

// Clearing the flag first tells a walk further up the call stack to return without touching
// members.
EffectorGroup::~EffectorGroup() {
    *alive_ = false;
    for (EffectorEntry& entry : entries_) {
        if (entry.owned) delete entry.effector;
    }
}

void EffectorGroup::add(Effector* effector, bool owned) {
    if (effector == nullptr) return;
    entries_.push_back(EffectorEntry{effector, owned});
}

void EffectorGroup::addTagged(Effector* effector, const std::string& tag, bool owned) {
    if (effector == nullptr) return;
    if (!tag.empty()) tags_.emplace(tag, effector);
    add(effector, owned);
}

void EffectorGroup::removeTagged(const std::string& tag) {
    auto [first, last] = tags_.equal_range(tag);
    if (first == last) return;
    // Collected first: deleting a child may run code that changes the tags.
    std::vector<Effector*> tagged;
    for (auto it = first; it != last; ++it) tagged.push_back(it->second);
    tags_.erase(tag);
    for (Effector* effector : tagged) {
        // Searches the list afresh for each child, so one already removed by an earlier deletion
        // is not found and not deleted twice.
        for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
            if (entry->effector != effector) continue;
            entry->effector = nullptr;
            if (entry->owned) delete effector;
            // Leaves at once, since the deletion may have run code that dropped this entry from
            // the list.
            break;
        }
    }
    dropReleased();
}

Effector* EffectorGroup::findTagged(const std::string& tag) const {
    auto found = tags_.find(tag);
    return found == tags_.end() ? nullptr : found->second;
}

void EffectorGroup::erase(Entries::const_iterator position) {
    if (position == entries_.cend()) return;
    // Erasing an empty range removes nothing; it only turns the const position into the mutable
    // iterator that release needs.
    release(entries_.erase(position, position));
    dropReleased();
}

void EffectorGroup::removeAll() {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) release(it);
    dropReleased();
}

void EffectorGroup::update(double& dtMs) {
    std::shared_ptr<bool> alive = alive_;
    // A count, not a flag, so a walk started inside another does not let entries be dropped until
    // the outermost ends.
    ++walking_;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        Effector* child = it->effector;
        if (child == nullptr) continue;
        // A fresh copy for each child, so one that changes its step does not shorten the step of
        // the next.
        double dt = dtMs;
        child->update(dt);
        if (!*alive) return;
        // A child removed during its own update is gone already.
        if (it->effector == child && child->isFinished()) release(it);
    }
    --walking_;
    dropReleased();
}

void EffectorGroup::draw() {
    std::shared_ptr<bool> alive = alive_;
    ++walking_;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->effector == nullptr) continue;
        it->effector->draw();
        if (!*alive) return;
    }
    --walking_;
    dropReleased();
}

bool EffectorGroup::isFinished() const {
    for (const EffectorEntry& entry : entries_) {
        if (entry.effector != nullptr && !entry.effector->isFinished()) return false;
    }
    return true;
}

void EffectorGroup::release(Entries::iterator entry) {
    Effector* child = entry->effector;
    if (child == nullptr) return;
    for (auto tag = tags_.begin(); tag != tags_.end(); ++tag) {
        if (tag->second == child) {
            tags_.erase(tag);
            break;
        }
    }
    entry->effector = nullptr;
    if (entry->owned) delete child;
}

void EffectorGroup::dropReleased() {
    // Until the count is 0, an iterator in update or draw may still stand on an empty entry.
    if (walking_ == 0) entries_.remove_if([](const EffectorEntry& entry) { return entry.effector == nullptr; });
}
