#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/LogicCondition.h"

class Game;

// The condition kinds an episode's "Actions" can name by their "class". They test the current game
// of the game flow (`gameFlowView`); without one, a test that needs it is not met and its progress
// text is empty.
namespace Conditions {

// Registers every kind under its key with the object factory; runs once per process.
void registerFactories();

// A kind with a list of element names in its "elements" attribute (one CSV line).
class ElementListCondition : public LogicCondition {
  public:
    void load(const TiXmlElement* element) override;

    std::vector<std::string> elements;
};

// Every listed element that counts is ready; the elements the game does not know, and adult ones
// while adult content is hidden, do not count.
class CheckElements : public ElementListCondition {
  public:
    bool isMet() override;
    // "ready/counting".
    std::string progressText() override;
};

// At least `count` (1 or more) available elements are opened.
class CountElements : public LogicCondition {
  public:
    void load(const TiXmlElement* element) override;
    bool isMet() override;
    // The number of opened available elements.
    std::string progressText() override;

    int32_t count = 0;
};

// Every available element is opened.
class AllElements : public LogicCondition {
  public:
    bool isMet() override;
};

// Every available quest element is ready.
class QuestElements : public LogicCondition {
  public:
    bool isMet() override;
    // "ready/total" of the quest elements.
    std::string progressText() override;
};

// At least one listed element is ready.
class AnyElement : public ElementListCondition {
  public:
    bool isMet() override;
};

// At least one listed element has been obtained (its count is not 0).
class AnyElementReaction : public ElementListCondition {
  public:
    bool isMet() override;
};

// The progress percent of the named game, or of the main storyline without a name, is at least
// `percents` (1 or more).
class ProgressPercents : public LogicCondition {
  public:
    void load(const TiXmlElement* element) override;
    bool isMet() override;
    // The percent as "%02d".
    std::string progressText() override;
    // opened × 100 ÷ total, rounded down; 0 for no elements.
    uint32_t progressPercent();

    int32_t percents = 0;
    std::string game;
};

}  // namespace Conditions
