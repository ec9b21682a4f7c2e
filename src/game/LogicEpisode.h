#pragma once

// Stand-in for the episode until it is in the tree: only what the game uses.
#include <map>
#include <set>
#include <string>

#include "foundation/StringStringProperty.h"
#include "game/LogicCondition.h"
#include "game/LogicElementInfo.h"
#include "game/LogicReactionInfo.h"

struct GroupInfo {
    std::string name;
    bool adultOnly = false;
};

struct ElementTable {
    std::map<std::string, LogicElementInfo> elements;
    std::map<std::string, GroupInfo> groups;
    bool hasQuestElements = false;
};

class LogicEpisode : public StringStringProperty {
  public:
    explicit LogicEpisode(const std::string& packageName = "") : name(packageName) {}
    ~LogicEpisode() override {
        for (auto& [id, condition] : conditions) delete condition;
    }

    std::string inheritProgress;
    ElementTable elements;
    LogicReactionSet reactions;
    ConditionMap conditions;
    std::set<std::string> startNames;
    std::set<std::string> resetNames;
    std::string gameType = "main";
    bool unlockedAtStart = false;
    std::string name;
    bool canOpen = true;
    int32_t specTotal = 0;
    int32_t version = 0;
};
