#pragma once

#include <list>
#include <memory>

#include "ui/effects/Effector.h"

// Runs its children one after another. When the front child finishes it is deleted and the next
// one is updated in the same frame with a step of 0, so it starts at once without the rest of the
// frame's time. The chain owns its children, also those left when it is destroyed.
//
// A child may stop the chain (removeAll) or have it destroyed from its own update, as a delegate
// does: the chain then touches neither the freed children nor itself.
class EffectorChain : public Effector {
  public:
    EffectorChain() = default;
    EffectorChain(const EffectorChain&) = delete;
    EffectorChain& operator=(const EffectorChain&) = delete;
    ~EffectorChain() override;

    // Appends a child, owned. A null child counts as finished when it reaches the front.
    void add(Effector* effector);
    // Deletes every child.
    void removeAll();

    void update(double& dtMs) override;
    // Draws the front child only.
    void draw() override;
    // True when every child has finished; an empty chain has.
    bool isFinished() const override;
    // The first child not finished, or null.
    const Effector* running() const;

  private:
    using Entries = std::list<EffectorEntry>;

    // Empties the entry and deletes its child when owned.
    void release(Entries::iterator entry);
    // Takes the empty entries out of the list, unless an update is walking it.
    void dropReleased();

    Entries entries_;
    // While update runs, removed entries stay in the list, empty, so the walk's place stays valid.
    int walking_ = 0;
    // Cleared by the destructor; a walk holds a copy to notice that the chain is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
