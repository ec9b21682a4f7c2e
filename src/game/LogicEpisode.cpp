#include "game/LogicEpisode.h"

#include <tinyxml.h>

#include "kit/ofUtils.h"

namespace {

// "adult" and "quest": any letter case.
bool readFoldedFlag(const TiXmlElement* element, const char* name) {
    const std::string value = toLower(gamexml::attribute(element, name));
    return value == "true" || value == "1" || value == "yes";
}

// "remember": exactly as written.
bool readExactFlag(const TiXmlElement* element, const char* name) {
    const std::string value = gamexml::attribute(element, name);
    return value == "true" || value == "1" || value == "yes";
}

std::string childText(const TiXmlElement* parent, const char* name) {
    return gamexml::text(parent->FirstChildElement(name));
}

// The attributes prefix0, prefix1, ... up to the first missing or empty one.
void readNumberedAttributes(const TiXmlElement* element, const char* prefix, ReactionInfoBase& into) {
    for (int i = 0;; ++i) {
        const std::string value = gamexml::attribute(element, stringFormat("%s%d", prefix, i).c_str());
        if (value.empty()) return;
        into.insert(value);
    }
}

}  // namespace

void ElementTable::clear() {
    elements.clear();
    groups.clear();
    hasQuestElements = false;
}

LogicEpisode::LogicEpisode(const std::string& episodeName, FileTextReader reader)
    : name(episodeName), reader_(reader ? std::move(reader) : gamexml::defaultReader()) {}

LogicEpisode::~LogicEpisode() {
    deleteConditions(conditions);
}

void LogicEpisode::load(const std::string& filePath) {
    startNames.clear();
    resetNames.clear();
    deleteConditions(conditions);
    parameters.clear();
    path = filePath;

    TiXmlDocument document;
    if (!gamexml::load(document, filePath, reader_)) return;

    if (const TiXmlElement* episode = document.FirstChildElement("Episode")) {
        version = gamexml::leadingInt(gamexml::attribute(episode, "version"));
        specTotal = gamexml::leadingInt(gamexml::attribute(episode, "spec_total"));

        layout = childText(episode, "Layout");
        const std::string elementsFile = childText(episode, "Elements");
        const TiXmlElement* reactionsElement = episode->FirstChildElement("Reactions");
        const std::string reactionsFile = gamexml::text(reactionsElement);
        reactionsAreCsv = gamexml::attribute(reactionsElement, "type", "xml") == "csv";
        const TiXmlElement* gameTypeElement = episode->FirstChildElement("GameType");
        gameType = gameTypeElement != nullptr ? gamexml::text(gameTypeElement) : std::string("main");
        saveName = childText(episode, "Save");

        loadConditions(episode->FirstChildElement("Actions"), conditions);

        readElements(elements, normalizePath(filePath, elementsFile), reader_);
        if (reactionsAreCsv) {
            readReactionsCsv(normalizePath(filePath, reactionsFile), reactions, reader_);
        } else {
            readReactionsXml(normalizePath(filePath, reactionsFile), reactions, reader_);
        }

        readElementList(episode->FirstChildElement("Start"), startNames, true);
        readElementList(episode->FirstChildElement("Reset"), resetNames, false);

        neededArtifacts.clear();
        if (const TiXmlElement* artifacts = episode->FirstChildElement("NeedArtifacts")) {
            for (const TiXmlElement* artifact = artifacts->FirstChildElement("Artifact"); artifact != nullptr;
                 artifact = artifact->NextSiblingElement("Artifact")) {
                std::string text = gamexml::text(artifact);
                if (!text.empty()) neededArtifacts.push_back(std::move(text));
            }
        }

        for (auto it = startNames.begin(); it != startNames.end();) {
            it = elements.elements.count(*it) == 0 ? startNames.erase(it) : std::next(it);
        }

        for (const TiXmlElement* list = episode->FirstChildElement("Parameters"); list != nullptr;
             list = list->NextSiblingElement("Parameters")) {
            for (const TiXmlElement* param = list->FirstChildElement("Param"); param != nullptr;
                 param = param->NextSiblingElement("Param")) {
                const std::string key = gamexml::attribute(param, "name");
                const std::string value = gamexml::text(param);
                if (!key.empty() && !value.empty()) parameters[key] = value;
            }
        }
    }

    if (TiXmlElement* root = document.RootElement()) loadXml(root);
}

void LogicEpisode::readElementList(const TiXmlElement* list, std::set<std::string>& names, bool setCounts) {
    if (list == nullptr) return;
    for (const TiXmlElement* element = list->FirstChildElement("Element"); element != nullptr;
         element = element->NextSiblingElement("Element")) {
        const std::string elementName = gamexml::text(element);
        if (elementName.empty()) continue;
        names.insert(elementName);
        if (!setCounts) continue;
        const auto count = static_cast<uint32_t>(gamexml::leadingInt(gamexml::attribute(element, "count")));
        auto found = elements.elements.find(elementName);
        if (found != elements.elements.end() && count > 1) found->second.count = count;
    }
}

void LogicEpisode::readElements(ElementTable& table, const std::string& filePath,
                                const FileTextReader& reader) {
    TiXmlDocument document;
    const bool parsed = gamexml::load(document, filePath, reader);
    table.clear();
    if (!parsed) return;
    const TiXmlElement* root = document.FirstChildElement("Elements");
    if (root == nullptr) return;

    std::set<std::string> groupsWithPlainElements;
    for (const TiXmlElement* element = root->FirstChildElement("Element"); element != nullptr;
         element = element->NextSiblingElement("Element")) {
        LogicElementInfo info;
        info.name = gamexml::text(element);
        info.group = gamexml::attribute(element, "group");
        if (info.name.empty() || info.group.empty()) continue;
        info.Adult = readFoldedFlag(element, "adult");
        info.Quest = readFoldedFlag(element, "quest");
        info.tags = gamexml::attribute(element, "tags");
        info.jsondata = gamexml::attribute(element, "jsondata");
        info.AsLast = readExactFlag(element, "remember");

        if (!info.Adult) groupsWithPlainElements.insert(info.group);
        if (info.Quest) table.hasQuestElements = true;
        table.groups.emplace(info.group, GroupInfo{info.group, false});
        const std::string key = info.name;
        table.elements.emplace(key, std::move(info));
    }
    for (auto& [groupName, group] : table.groups) {
        if (groupsWithPlainElements.count(groupName) == 0) group.adultOnly = true;
    }
}

void LogicEpisode::readReactionsXml(const std::string& filePath, LogicReactionSet& set,
                                    const FileTextReader& reader) {
    TiXmlDocument document;
    const bool parsed = gamexml::load(document, filePath, reader);
    set.clear();
    if (!parsed) return;
    const TiXmlElement* root = document.FirstChildElement("Reactions");
    if (root == nullptr) return;
    for (const TiXmlElement* element = root->FirstChildElement("Reaction"); element != nullptr;
         element = element->NextSiblingElement("Reaction")) {
        LogicReactionInfo reaction;
        readNumberedAttributes(element, "e", reaction.sources);
        readNumberedAttributes(element, "r", reaction.results);
        if (reaction.sources.names.size() < 2 || reaction.results.names.empty()) continue;
        set.insert(reaction);
    }
}

void LogicEpisode::readReactionsCsv(const std::string&, LogicReactionSet& set, const FileTextReader&) {
    set.clear();
}
