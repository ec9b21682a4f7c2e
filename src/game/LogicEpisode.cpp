/*
 * Fills an episode from its XML file and from the element and reaction tables which that file
 * names. load drives the work: the static readers replace the tables, and the start list is then
 * checked against the new element table, so the order of these steps matters. Incomplete records
 * are passed over one at a time and do not end the reading of a file. The files are read through
 * the FileTextReader given to the constructor, or through the default one.
 */
#include "game/LogicEpisode.h"

#include <tinyxml.h>

#include "foundation/CSVParser.h"
#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"

namespace {

// "adult" and "quest": any letter case.
bool readFoldedFlag(const TiXmlElement* element, const char* name) {
    const std::string value = toLower(getXmlString(element, name));
    return value == "true" || value == "1" || value == "yes";
}

// "remember": exactly as written.
bool readExactFlag(const TiXmlElement* element, const char* name) {
    // There is no folding here, so "True" and "YES" read as false, while readFoldedFlag takes
    // both.
    const std::string value = getXmlString(element, name);
    return value == "true" || value == "1" || value == "yes";
}

std::string childText(const TiXmlElement* parent, const char* name) {
    return getXmlText(parent->FirstChildElement(name));
}

// The attributes prefix0, prefix1, ... up to the first missing or empty one.
void readNumberedAttributes(const TiXmlElement* element, const char* prefix, ReactionInfoBase& into) {
    for (int i = 0;; ++i) {
        const std::string value = getXmlString(element, stringFormat("%s%d", prefix, i).c_str());
        // A gap ends the list: with e0, e1 and e3 present, e3 is not read.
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

// An empty reader is replaced here, so load can use reader_ without testing it.
LogicEpisode::LogicEpisode(const std::string& episodeName, FileTextReader reader)
    : name(episodeName), reader_(reader ? std::move(reader) : gamexml::defaultReader()) {}

LogicEpisode::~LogicEpisode() {
    deleteConditions(conditions);
}

void LogicEpisode::load(const std::string& filePath) {
    // These containers are filled by adding, and loadConditions keeps a condition already in the
    // map, so leftovers of an earlier load would mix with the new content.
    startNames.clear();
    resetNames.clear();
    deleteConditions(conditions);
    parameters.clear();
    path = filePath;

    TiXmlDocument document;
    if (!loadXmlDocument(&document, filePath, reader_)) return;

    if (const TiXmlElement* episode = document.FirstChildElement("Episode")) {
        version = getXmlInt(episode, "version", 0);
        specTotal = getXmlInt(episode, "spec_total", 0);

        layout = childText(episode, "Layout");
        const std::string elementsFile = childText(episode, "Elements");
        const TiXmlElement* reactionsElement = episode->FirstChildElement("Reactions");
        const std::string reactionsFile = getXmlText(reactionsElement);
        reactionsAreCsv = getXmlString(reactionsElement, "type", "xml") == "csv";
        const TiXmlElement* gameTypeElement = episode->FirstChildElement("GameType");
        // Only a missing element gives "main"; one that is present counts with whatever text it
        // has.
        gameType = gameTypeElement != nullptr ? getXmlText(gameTypeElement) : std::string("main");
        saveName = childText(episode, "Save");

        loadConditions(episode->FirstChildElement("Actions"), conditions);

        // The elements come before the "Start" list: readElements empties the table, which would
        // lose the counts that readElementList stores in it, and the start names are checked
        // against it below.
        readElements(elements, normalizePath(filePath, elementsFile), reader_);
        if (reactionsAreCsv) {
            readReactionsCsv(normalizePath(filePath, reactionsFile), reactions, reader_);
        } else {
            readReactionsXml(normalizePath(filePath, reactionsFile), reactions, reader_);
        }

        readElementList(episode->FirstChildElement("Start"), startNames, true);
        readElementList(episode->FirstChildElement("Reset"), resetNames, false);

        // Emptied outside the test, so an episode without "NeedArtifacts" does not keep the list
        // of an earlier load.
        neededArtifacts.clear();
        if (const TiXmlElement* artifacts = episode->FirstChildElement("NeedArtifacts")) {
            for (const TiXmlElement* artifact = artifacts->FirstChildElement("Artifact"); artifact != nullptr;
                 artifact = artifact->NextSiblingElement("Artifact")) {
                std::string text = getXmlText(artifact);
                if (!text.empty()) neededArtifacts.push_back(std::move(text));
            }
        }

        // Drops start names that the element table does not know. The reset names are not
        // filtered, so code using them can meet an unknown element.
        for (auto it = startNames.begin(); it != startNames.end();) {
            it = elements.elements.count(*it) == 0 ? startNames.erase(it) : std::next(it);
        }

        for (const TiXmlElement* list = episode->FirstChildElement("Parameters"); list != nullptr;
             list = list->NextSiblingElement("Parameters")) {
            for (const TiXmlElement* param = list->FirstChildElement("Param"); param != nullptr;
                 param = param->NextSiblingElement("Param")) {
                const std::string key = getXmlString(param, "name");
                const std::string value = getXmlText(param);
                // A later parameter of the same name replaces the earlier one, also across several
                // "Parameters" lists.
                if (!key.empty() && !value.empty()) parameters[key] = value;
            }
        }
    }

    // The root is passed on whatever its name, so this step runs even when there is no "Episode"
    // element and the block above was skipped.
    if (TiXmlElement* root = document.RootElement()) loadXml(root);
}

void LogicEpisode::readElementList(const TiXmlElement* list, std::set<std::string>& names, bool setCounts) {
    if (list == nullptr) return;
    for (const TiXmlElement* element = list->FirstChildElement("Element"); element != nullptr;
         element = element->NextSiblingElement("Element")) {
        const std::string elementName = getXmlText(element);
        if (elementName.empty()) continue;
        names.insert(elementName);
        if (!setCounts) continue;
        const auto count = static_cast<uint32_t>(getXmlInt(element, "count", 0));
        auto found = elements.elements.find(elementName);
        // Only a count above 1 is stored: "3" sets 3, while a missing count, 0 or 1 leaves the 0
        // that readElements gave. A name missing from the table is still added to names, and load
        // removes it from the start list afterwards.
        if (found != elements.elements.end() && count > 1) found->second.count = count;
    }
}

void LogicEpisode::readElements(ElementTable& table, const std::string& filePath,
                                const FileTextReader& reader) {
    TiXmlDocument document;
    const bool parsed = loadXmlDocument(&document, filePath, reader);
    // Emptied before the result is tested, so a file that cannot be parsed leaves an empty table
    // and not the former elements.
    table.clear();
    if (!parsed) return;
    const TiXmlElement* root = document.FirstChildElement("Elements");
    if (root == nullptr) return;

    // Whether a group is adult-only is known only after its last element, so the groups with at
    // least one plain element are collected first and the flags set after the loop.
    std::set<std::string> groupsWithPlainElements;
    for (const TiXmlElement* element = root->FirstChildElement("Element"); element != nullptr;
         element = element->NextSiblingElement("Element")) {
        LogicElementInfo info;
        info.name = getXmlText(element);
        info.group = getXmlString(element, "group");
        // An element needs both a name and a group. One without either is dropped before it can
        // affect the group or quest flags.
        if (info.name.empty() || info.group.empty()) continue;
        info.Adult = readFoldedFlag(element, "adult");
        info.Quest = readFoldedFlag(element, "quest");
        info.tags = getXmlString(element, "tags");
        info.jsondata = getXmlString(element, "jsondata");
        info.AsLast = readExactFlag(element, "remember");

        if (!info.Adult) groupsWithPlainElements.insert(info.group);
        if (info.Quest) table.hasQuestElements = true;
        // Only the first element of a group adds the entry; later ones leave it as it is.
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
    const bool parsed = loadXmlDocument(&document, filePath, reader);
    set.clear();
    if (!parsed) return;
    const TiXmlElement* root = document.FirstChildElement("Reactions");
    if (root == nullptr) return;
    for (const TiXmlElement* element = root->FirstChildElement("Reaction"); element != nullptr;
         element = element->NextSiblingElement("Reaction")) {
        LogicReactionInfo reaction;
        readNumberedAttributes(element, "e", reaction.sources);
        readNumberedAttributes(element, "r", reaction.results);
        // Sources count with repeats, so e0="fire" and e1="fire" make a valid pair. Three or more
        // sources are accepted here, unlike in the CSV form.
        if (reaction.sources.names.size() < 2 || reaction.results.names.empty()) continue;
        set.insert(reaction);
    }
}

void LogicEpisode::readReactionsCsv(const std::string& filePath, LogicReactionSet& set,
                                    const FileTextReader& reader) {
    CSVParser parser(',', '"');
    parser.parseFile(filePath, reader);
    set.clear();
    for (int row = 0; row < parser.getRowCount(); ++row) {
        const int fields = parser.getFieldCount(row);
        // A row needs two sources and at least one result, so shorter rows are passed over.
        if (fields <= 2) continue;
        // The first two fields are the sources and all later ones results: "fire,water,steam,mud"
        // gives {fire, water} and {mud, steam}. A later row starting "water,fire" has the same key
        // and is not inserted.
        ReactionSource sources(parser.getField(row, 0), parser.getField(row, 1));
        ReactionResult results;
        for (int column = 2; column < fields; ++column) results.insert(parser.getField(row, column));
        set.insert(LogicReactionInfo(sources, results));
    }
}
