#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/FileTextReader.h"
#include "foundation/Localization.h"

// What several checkers read the same way: the folders of a data folder, its files, its languages.
namespace datacheck {

// The names of the folders right below folder, in order; none when it cannot be read.
std::vector<std::string> sortedFolders(const std::string& folder);

// Reads the files by their path below root.
FileTextReader filesBelow(const std::string& root);

// Each language of root's "localization" folder, by its code, with its texts.
using LanguageTexts = std::vector<std::pair<std::string, StringMap>>;
LanguageTexts readLanguages(const std::string& root, const LocalizationHost& host);

}  // namespace datacheck
