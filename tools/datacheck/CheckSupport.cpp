/*
 * Gives the data checks their file access and their test for missing texts. XML is read through a
 * FileTextReader, so readXml and readMainElements work with any source that fills in a text for a
 * path; filesBelow makes such a reader for a folder. The language tables from readLanguages are
 * what reportMissingText searches, adding one problem for each language without the key.
 */
#include "datacheck/CheckSupport.h"

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>

#include "foundation/XmlValues.h"
#include "platform/FileAccess.h"

namespace datacheck {

namespace {

constexpr char kMainGame[] = "packages/main_game_1.xml";

}  // namespace

std::vector<std::string> sortedFolders(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception. The iterator's order is unspecified, hence the sort.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

FileTextReader filesBelow(const std::string& root) {
    return [root](const std::string& path, std::string& text) {
        return fileaccess::readWhole(root + "/" + path, text);
    };
}

LanguageTexts readLanguages(const std::string& root, const LocalizationHost& host) {
    LanguageTexts languages;
    Localization localization(root + "/localization", "EN", host);
    CharacterSet glyphs;
    for (const std::string& code : localization.listLanguages()) {
        localization.loadLanguage(glyphs, code);
        languages.emplace_back(code, localization.getStrings());
    }
    return languages;
}

void reportMissingText(std::vector<Problem>& problems, const LanguageTexts& languages, const std::string& file,
                       int line, const std::string& key) {
    if (key.empty()) return;
    for (const auto& [code, strings] : languages)
        if (strings.count(key) == 0) problems.push_back({file, line, "the text \"" + key + "\" is missing in " + code});
}

bool readXml(const FileTextReader& reader, const std::string& path, TiXmlDocument& document) {
    std::string text;
    return reader(path, text) && parseXmlDocument(&document, text) && document.RootElement() != nullptr;
}

bool readMainElements(const FileTextReader& reader, std::set<std::string>& names) {
    TiXmlDocument episode;
    TiXmlDocument table;
    if (!readXml(reader, kMainGame, episode)) return false;
    const TiXmlElement* elements = episode.RootElement()->FirstChildElement("Elements");
    // The main game file names the element table: an entry of table.xml leads to
    // packages/table.xml. Names are added only after both files are read, so a false result leaves
    // the set unchanged.
    if (elements == nullptr || !readXml(reader, "packages/" + getXmlText(elements), table)) return false;
    for (const TiXmlElement* element = table.RootElement()->FirstChildElement("Element"); element != nullptr;
         element = element->NextSiblingElement("Element"))
        names.insert(getXmlText(element));
    return true;
}

}  // namespace datacheck
