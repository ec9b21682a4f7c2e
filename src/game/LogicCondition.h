#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/ICondition.h"
#include "foundation/ObjectFactory.h"

class TiXmlElement;

// An action of a condition: a command and whether the game flow has run it.
struct ConditionAction : public Command {
    ConditionAction() = default;
    explicit ConditionAction(const Command& command) : Command(command) {}

    bool completed = false;
};

// A test on the player's progress with an ordered list of actions. The kinds an episode can name
// derive from it and register themselves with the object factory under their keys.
class LogicCondition : public im::FactoryObject, public ICondition {
  public:
    LogicCondition() = default;
    ~LogicCondition() override = default;
    LogicCondition(const LogicCondition&) = delete;
    LogicCondition& operator=(const LogicCondition&) = delete;

    // Takes "id" when present, then loads the actions.
    void load(const TiXmlElement* element) override;
    // Appends the element's own command (when it has "cmd"), then one per "Action" child.
    virtual void loadActions(const TiXmlElement* element);
    // The kind's own state in the game save; nothing here.
    virtual void saveState(TiXmlElement* element);
    virtual void loadState(const TiXmlElement* element);
    virtual void resetActions();
    virtual void markActionsDone();
    // True when every action is completed, also for no actions.
    virtual bool areActionsDone() const;
    bool isMet() override;
    std::string progressText() override;
    // Brings a kind's own state up to date after a save conversion; nothing here.
    virtual void fastForward();

    // The first action with that id, or null.
    ConditionAction* findAction(const std::string& actionId);

    std::vector<ConditionAction> actions;
};

// An episode's conditions by id, in id order; the map owns them.
using ConditionMap = std::map<std::string, std::unique_ptr<LogicCondition>>;

// A new condition of the kind registered under key; null for an unknown key or an object of
// another kind (which is destroyed).
LogicCondition* createCondition(const std::string& key);

// Creates and loads the "Condition" children of an "Actions" element into map. A condition without
// an id is named "_" and its position among the "Condition" children; a repeated id keeps the
// condition loaded first.
void loadConditions(const TiXmlElement* actionsElement, ConditionMap& map);

// The first condition in id order that still has actions to run and is met; null when none is.
LogicCondition* findReadyCondition(const ConditionMap& map);

// Resets the actions of every condition, or of the initial ones only.
void resetConditions(ConditionMap& map, bool onlyInitial);

// The completed flags in the game save: one "Condition" element per condition under parent.
void saveConditionStates(const ConditionMap& map, TiXmlElement* parent);
void loadConditionStates(ConditionMap& map, const TiXmlElement* parent);

void deleteConditions(ConditionMap& map);

namespace Conditions {

// The conditions whose actions run when the episode starts: always met.
class Initial : public LogicCondition {
  public:
    bool isMet() override { return true; }
};

}  // namespace Conditions
