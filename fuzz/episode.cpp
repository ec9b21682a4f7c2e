// Episode reader over any bytes: the input holds the episode file, its element table and its
// reaction table, separated by lines "====". Every input gives an episode (possibly empty) whose
// tables keep the loader's rules; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "game/LogicEpisode.h"

namespace {

std::vector<std::string> splitParts(const std::string& text) {
    static const std::string kSeparator = "\n====\n";
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() < 3) {
        const size_t end = text.find(kSeparator, start);
        if (end == std::string::npos) break;
        parts.push_back(text.substr(start, end - start));
        start = end + kSeparator.size();
    }
    parts.push_back(text.substr(start));
    parts.resize(4);
    return parts;
}

void check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IM_REGISTER_CLASS("initial", Conditions::Initial);
    IM_REGISTER_CLASS("plain", LogicCondition);

    const std::vector<std::string> parts = splitParts(std::string(reinterpret_cast<const char*>(data), size));
    // The episode file is read first, then the element table, then the reaction table.
    size_t reads = 0;
    const FileTextReader reader = [&parts, &reads](const std::string& path, std::string& text) {
        const size_t index = path == "fuzz/episode.xml" ? 0 : 1 + (reads++ % 3);
        text = parts[index];
        return index != 0 || path == "fuzz/episode.xml";
    };

    LogicEpisode episode("fuzz", reader);
    episode.load("fuzz/episode.xml");
    episode.load("fuzz/episode.xml");  // a reload replaces, never accumulates, the lists

    const ElementTable& table = episode.elements;
    for (const auto& [name, info] : table.elements) {
        check(!name.empty() && name == info.name && !info.group.empty());
        check(table.groups.count(info.group) == 1);
        if (!info.Adult) check(!table.groups.at(info.group).adultOnly);
    }
    for (const std::string& name : episode.startNames) check(table.elements.count(name) == 1);
    for (const LogicReactionInfo& reaction : episode.reactions) {
        check(reaction.getTime() == 0 && !reaction.results.names.empty());
        if (!episode.reactionsAreCsv) check(reaction.sources.names.size() >= 2);
        check(episode.reactions.count(LogicReactionInfo(reaction.sources)) == 1);
    }
    for (const auto& [id, condition] : episode.conditions) check(condition && condition->id == id);

    // The condition states survive a save and a load.
    TiXmlElement saved("Actions");
    for (auto& [id, condition] : episode.conditions) {
        for (size_t i = 0; i < condition->actions.size(); i += 2) condition->actions[i].completed = true;
    }
    saveConditionStates(episode.conditions, &saved);
    std::vector<bool> before;
    for (auto& [id, condition] : episode.conditions) {
        for (ConditionAction& action : condition->actions) {
            before.push_back(action.completed);
            action.completed = false;
        }
    }
    loadConditionStates(episode.conditions, &saved);
    size_t index = 0;
    for (auto& [id, condition] : episode.conditions) {
        // Actions come back by position when the first has no id, else by id: then only actions
        // with ids of their own can be matched.
        const auto& actions = condition->actions;
        bool exact = actions.empty() || actions[0].id.empty();
        if (!exact) {
            std::set<std::string> ids;
            exact = true;
            for (const ConditionAction& action : actions)
                exact = exact && !action.id.empty() && ids.insert(action.id).second;
        }
        for (const ConditionAction& action : actions) {
            if (exact) check(action.completed == before[index]);
            ++index;
        }
    }

    // The tables read on their own.
    LogicReactionSet set;
    LogicEpisode::readReactionsXml("r.xml", set, reader);
    LogicEpisode::readReactionsCsv("r.csv", set, reader);
    ElementTable other;
    LogicEpisode::readElements(other, "e.xml", reader);
    return 0;
}
