#pragma once

#include <vector>

#include "foundation/EventDispatcher.h"
#include "ui/widgets/Widget.h"

class HOGGame;
class HOGObject;

// The stack of layers of the current game's scene: the hunt's targets and decorations, the plain
// objects and the scenery, each layer at its "zOrder".
class HOGLevel : public Widget, public EventListener {
  public:
    HOGLevel() = default;
    ~HOGLevel() override;

    bool onEvent(Event* /*event*/) override { return false; }
    // Leaves the event bus, saves the game, then the widget's deactivate.
    void deactivate() override;

    // With the manager's current game.
    virtual void setup();
    void setup(HOGGame* game);
    void addObjects(const std::vector<HOGObject*>& objects);
    void addObjectLayers(HOGObject* object);

    const std::vector<HOGObject*>& getObjects() const { return objects_; }

  private:
    HOGGame* game_ = nullptr;
    std::vector<HOGObject*> objects_;
};
