/*
 * Builds an episode's conditions from XML, finds the one whose actions should run next, and
 * carries the completed flags to and from the game save. loadConditions has to fill the map before
 * loadConditionStates, which only changes conditions already in it. findReadyCondition chooses by
 * the flags and isMet but marks nothing itself, so a condition stays eligible until its actions
 * are marked completed. resetConditions clears the flags and so makes conditions eligible again.
 */
#include "game/LogicCondition.h"

#include <tinyxml.h>

#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "game/Conditions.h"
#include "game/GameXml.h"

namespace {

// "completed" is true only for a whole decimal number other than 0.
bool readCompleted(const TiXmlElement* element) {
    bool ok = false;
    const int32_t value = parseInt(getXmlString(element, "completed"), ok);
    return ok && value != 0;
}

std::string positionalId(int position) {
    std::string id = intToString(position);
    id.insert(id.begin(), '_');
    return id;
}

}  // namespace

void LogicCondition::load(const TiXmlElement* element) {
    if (element == nullptr) return;
    if (gamexml::hasAttribute(element, "id")) id = getXmlString(element, "id");
    loadActions(element);
}

void LogicCondition::loadActions(const TiXmlElement* element) {
    if (element == nullptr) return;
    std::vector<Command> commands;
    Command::readXml(element, commands);
    readXmlCommands(element, commands, "Action");
    // Appends without clearing, so loading the same condition twice would repeat its actions. Each
    // action starts as not completed.
    for (const Command& command : commands) actions.emplace_back(command);
}

void LogicCondition::saveState(TiXmlElement*) {}

void LogicCondition::loadState(const TiXmlElement*) {}

void LogicCondition::resetActions() {
    for (ConditionAction& action : actions) action.completed = false;
}

void LogicCondition::markActionsDone() {
    for (ConditionAction& action : actions) action.completed = true;
}

bool LogicCondition::areActionsDone() const {
    for (const ConditionAction& action : actions) {
        if (!action.completed) return false;
    }
    return true;
}

// The base is never met, so findReadyCondition passes over a kind that does not override this.
bool LogicCondition::isMet() {
    return false;
}

std::string LogicCondition::progressText() {
    return std::string();
}

void LogicCondition::fastForward() {}

// The pointer leads into the actions vector and is good only until that vector grows or is
// cleared.
ConditionAction* LogicCondition::findAction(const std::string& actionId) {
    for (ConditionAction& action : actions) {
        if (action.id == actionId) return &action;
    }
    return nullptr;
}

LogicCondition* createCondition(const std::string& key) {
    return ObjectFactory::instance()->create<LogicCondition>(key);
}

void loadConditions(const TiXmlElement* actionsElement, ConditionMap& map) {
    if (actionsElement == nullptr) return;
    // createCondition finds a kind by its registered key, so the registration has to come before
    // the loop.
    Conditions::registerFactories();
    int position = 0;
    for (const TiXmlElement* element = actionsElement->FirstChildElement("Condition"); element != nullptr;
         element = element->NextSiblingElement("Condition"), ++position) {
        if (!gamexml::hasAttribute(element, "class")) continue;
        std::unique_ptr<LogicCondition> condition(createCondition(getXmlString(element, "class")));
        if (!condition) continue;
        condition->load(element);
        // Elements skipped above still count: when the first "Condition" has no class and the
        // second has no id, the second becomes "_1".
        if (condition->id.empty()) condition->id = positionalId(position);
        const std::string key = condition->id;
        map.emplace(key, std::move(condition));
    }
}

LogicCondition* findReadyCondition(const ConditionMap& map) {
    // The order is that of the id texts, not of the numbers in them: "_10" comes before "_2".
    for (const auto& [key, condition] : map) {
        // A condition without actions counts as done and is never returned. The flags are tested
        // first, so isMet is not called for a finished condition.
        if (condition && !condition->areActionsDone() && condition->isMet()) return condition.get();
    }
    return nullptr;
}

void resetConditions(ConditionMap& map, bool onlyInitial) {
    for (auto& [key, condition] : map) {
        if (!condition) continue;
        // The cast also accepts kinds derived from Initial.
        if (onlyInitial && dynamic_cast<Conditions::Initial*>(condition.get()) == nullptr) continue;
        condition->resetActions();
    }
}

void saveConditionStates(const ConditionMap& map, TiXmlElement* parent) {
    if (parent == nullptr) return;
    for (const auto& [key, condition] : map) {
        if (!condition) continue;
        // LinkEndChild hands each new element to its parent, which then deletes it.
        auto* element = new TiXmlElement("Condition");
        element->SetAttribute("id", condition->id);
        condition->saveState(element);
        for (const ConditionAction& action : condition->actions) {
            auto* command = new TiXmlElement("Command");
            // An action without an id can only be found again by its place, so the commands are
            // written in the order of the actions.
            if (!action.id.empty()) command->SetAttribute("id", action.id);
            command->SetAttribute("completed", action.completed ? "1" : "0");
            element->LinkEndChild(command);
        }
        parent->LinkEndChild(element);
    }
}

void loadConditionStates(ConditionMap& map, const TiXmlElement* parent) {
    if (parent == nullptr) return;
    int position = 0;
    for (const TiXmlElement* element = parent->FirstChildElement("Condition"); element != nullptr;
         element = element->NextSiblingElement("Condition"), ++position) {
        if (!gamexml::hasAttribute(element, "id")) continue;
        std::string id = getXmlString(element, "id");
        // An element without the attribute was passed over above but still counted. One with an
        // empty id is looked up by its place, the third as "_2".
        if (id.empty()) id = positionalId(position);
        auto found = map.find(id);
        if (found == map.end() || !found->second) continue;
        LogicCondition& condition = *found->second;
        // The kind's own state is read even when the element has no "Command" children; the action
        // flags then stay as they are.
        condition.loadState(element);

        const TiXmlElement* first = element->FirstChildElement("Command");
        if (first == nullptr) continue;
        // The first command decides for the whole list. With an id there, each command is matched
        // by id and those without one are passed over; otherwise all are paired with the actions
        // in order and any ids are ignored.
        if (gamexml::hasAttribute(first, "id")) {
            for (const TiXmlElement* command = first; command != nullptr;
                 command = command->NextSiblingElement("Command")) {
                if (!gamexml::hasAttribute(command, "completed") || !gamexml::hasAttribute(command, "id"))
                    continue;
                if (ConditionAction* action = condition.findAction(getXmlString(command, "id"))) {
                    action->completed = readCompleted(command);
                }
            }
        } else {
            const TiXmlElement* command = first;
            for (auto action = condition.actions.begin();
                 action != condition.actions.end() && command != nullptr;
                 ++action, command = command->NextSiblingElement("Command")) {
                // A command without the flag still uses up its place, so the pairs after it stay
                // aligned. Surplus commands are ignored, and surplus actions keep their flags.
                if (gamexml::hasAttribute(command, "completed")) action->completed = readCompleted(command);
            }
        }
    }
}

void deleteConditions(ConditionMap& map) {
    map.clear();
}
