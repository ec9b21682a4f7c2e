#pragma once

#include <string>

class TiXmlElement;

// A test on the player's progress that data names by its kind (an object-factory name) and loads
// from its element: met or not, and a progress text. The game's condition kinds implement it, so
// the interface reads them without knowing the game.
class ICondition {
  public:
    virtual ~ICondition() = default;

    virtual void load(const TiXmlElement* element) = 0;
    virtual bool isMet() = 0;
    virtual std::string progressText() = 0;

    // The condition's "id" in its data; empty when it has none.
    std::string id;
};
