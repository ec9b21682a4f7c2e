#pragma once

#include <string>
#include <vector>

#include "foundation/FileTextReader.h"

// Checks the element game's data as the game reads it: every file the package list names exists,
// every element of an episode can be made from its start elements, no reaction names an element
// that its episode does not define, and no pair of sources is defined twice. For each image set
// given, every element and every group of the episodes has a picture: a cell of a sheet that the
// set's "elements/elements.xml" or "groups/groups.xml" names, found in the set or in a folder of its
// "fallback.xml" (or as a smaller _2 or _4 variant), and lying inside that sheet; and no two
// pictures of a set, elements and groups alike, have the same pixels.
namespace datacheck {

struct Problem {
    std::string file;
    int line = 0;  // 0 when no line applies
    std::string message;

    // "file:line: message".
    std::string toString() const;
};

// The problems of the package list at listPath and everything it names, in file order, then those
// of the pictures of each image set (folder names under "resolution").
std::vector<Problem> checkGameData(const std::string& listPath, const FileTextReader& reader,
                                   const std::vector<std::string>& imageSets = {});

}  // namespace datacheck
