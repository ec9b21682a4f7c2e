#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/StringStringProperty.h"
#include "foundation/StringUtils.h"
#include "game/GameXml.h"
#include "game/LogicCondition.h"
#include "game/LogicElementInfo.h"
#include "game/LogicReactionInfo.h"

// A group of elements; adult-only when every element of it is an adult element.
struct GroupInfo {
    std::string name;
    bool adultOnly = false;
};

// The elements and groups of an element table file, in name order.
struct ElementTable {
    void clear();

    std::map<std::string, LogicElementInfo> elements;
    std::map<std::string, GroupInfo> groups;
    bool hasQuestElements = false;
};

// One playable content package as read from its episode file and the element and reaction tables
// that the file names. The package list sets the package fields after loading.
class LogicEpisode : public StringStringProperty {
  public:
    // reader reads the data files; the program's data-file reader when empty.
    explicit LogicEpisode(const std::string& name, FileTextReader reader = {});
    ~LogicEpisode() override;
    LogicEpisode(const LogicEpisode&) = delete;
    LogicEpisode& operator=(const LogicEpisode&) = delete;

    // Reads the episode file and the tables it names. When the file cannot be read or parsed, the
    // start, reset, condition and parameter lists are empty and everything else stays.
    virtual void load(const std::string& filePath);

    // Fill the table or set from a file; each empties it first.
    static void readElements(ElementTable& table, const std::string& filePath, const FileTextReader& reader);
    static void readReactionsXml(const std::string& filePath, LogicReactionSet& set,
                                 const FileTextReader& reader);
    static void readReactionsCsv(const std::string& filePath, LogicReactionSet& set,
                                 const FileTextReader& reader);

    const FileTextReader& getReader() const { return reader_; }

    std::string path;
    std::string inheritProgress;
    ElementTable elements;
    LogicReactionSet reactions;
    ConditionMap conditions;
    bool reactionsAreCsv = false;
    std::set<std::string> startNames;
    std::set<std::string> resetNames;
    std::string saveName;
    StringMap parameters;
    uint32_t chainElementCount = 0;
    uint32_t chainGroupCount = 0;
    std::string layout;
    std::string gameType;
    bool unlockedAtStart = false;
    bool resetToNext = false;
    std::string name;
    bool canOpen = true;
    int32_t specTotal = 0;
    std::vector<std::string> neededArtifacts;
    int32_t version = 0;

  private:
    void readElementList(const TiXmlElement* list, std::set<std::string>& names, bool setCounts);

    FileTextReader reader_;
};
