#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>

#include "ui/effects/Effector.h"

// Runs its children side by side and removes each one in the update in which it finishes. Children
// may be registered under tags, so an owner can stop some of them together. Owned children are
// deleted when they leave, also those left when the group is destroyed.
//
// A child may remove entries or have the group destroyed from its own update, as a delegate does:
// the group then touches neither the freed children nor itself.
class EffectorGroup : public Effector {
  public:
    using Entries = std::list<EffectorEntry>;

    EffectorGroup() = default;
    EffectorGroup(const EffectorGroup&) = delete;
    EffectorGroup& operator=(const EffectorGroup&) = delete;
    ~EffectorGroup() override;

    // Appends a child; a null child is ignored.
    void add(Effector* effector, bool owned);
    // As add, and registers the child under the tag unless the tag is empty. Several children may
    // share a tag.
    void addTagged(Effector* effector, const std::string& tag, bool owned);
    // Removes the children registered under the tag, deleting the owned ones, and forgets the tag.
    void removeTagged(const std::string& tag);
    // The first child registered under the tag, or null.
    Effector* findTagged(const std::string& tag) const;
    // Removes one entry: forgets the first tag of its child and deletes the child when owned.
    // Nothing for the end position.
    void erase(Entries::const_iterator position);
    // Removes every entry.
    void removeAll();

    // Updates every child with the whole step and removes the ones that have finished.
    void update(double& dtMs) override;
    // Draws every child in list order.
    void draw() override;
    // True when every child has finished; an empty group has.
    bool isFinished() const override;

    // The entries in insertion order. While update or draw runs, removed entries show as empty.
    const Entries& entries() const { return entries_; }

  private:
    // Forgets the first tag of the entry's child, empties the entry and deletes the child when owned.
    void release(Entries::iterator entry);
    // Takes the empty entries out of the list, unless an update or draw is walking it.
    void dropReleased();

    Entries entries_;
    std::multimap<std::string, Effector*> tags_;
    int walking_ = 0;
    // Cleared by the destructor; a walk holds a copy to notice that the group is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
