#pragma once

// Stand-in for the episode conditions until they are in the tree: only what the game uses.
#include <map>
#include <string>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/ObjectFactory.h"

class TiXmlElement;

class LogicCondition : public im::FactoryObject {
  public:
    virtual bool isMet() { return false; }
    bool areActionsDone() const {
        for (bool done : completed)
            if (!done) return false;
        return true;
    }
    Command* firstPendingAction() {
        for (size_t i = 0; i < actions.size(); ++i)
            if (!completed[i]) return &actions[i];
        return nullptr;
    }

    std::string id;
    std::vector<Command> actions;
    std::vector<bool> completed;
};

using ConditionMap = std::map<std::string, LogicCondition*>;

inline LogicCondition* findReadyCondition(ConditionMap& conditions) {
    for (auto& [id, condition] : conditions)
        if (!condition->areActionsDone() && condition->isMet()) return condition;
    return nullptr;
}
inline void resetConditions(ConditionMap& conditions, bool /*onlyInitial*/) {
    for (auto& [id, condition] : conditions) condition->completed.assign(condition->actions.size(), false);
}
inline void saveConditionStates(ConditionMap&, TiXmlElement*) {}
inline void loadConditionStates(ConditionMap&, TiXmlElement*) {}
