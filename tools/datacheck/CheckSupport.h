#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "datacheck/GameDataChecker.h"
#include "foundation/FileTextReader.h"
#include "foundation/Localization.h"

// What several checkers read the same way: the folders of a data folder, its files, its languages.
class TiXmlDocument;

namespace datacheck {

// The names of the folders right below folder, in order; none when it cannot be read.
std::vector<std::string> sortedFolders(const std::string& folder);

// Reads the files by their path below root.
FileTextReader filesBelow(const std::string& root);

// Each language of root's "localization" folder, by its code, with its texts.
using LanguageTexts = std::vector<std::pair<std::string, StringMap>>;
LanguageTexts readLanguages(const std::string& root, const LocalizationHost& host);

// Reports, at file and line, each language that lacks the text of key; nothing for an empty key.
void reportMissingText(std::vector<Problem>& problems, const LanguageTexts& languages, const std::string& file,
                       int line, const std::string& key);

// Adds the element names of the main game's element table; false when the table does not read.
bool readMainElements(const FileTextReader& reader, std::set<std::string>& names);

// True when the reader reads the file and it parses as XML with a root element.
bool readXml(const FileTextReader& reader, const std::string& path, TiXmlDocument& document);

}  // namespace datacheck
