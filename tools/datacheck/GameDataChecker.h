#pragma once

#include <string>
#include <vector>

#include "foundation/FileTextReader.h"

// Checks the element game's data as the game reads it: every file the package list names exists,
// every element of an episode can be made from its start elements, no reaction names an element
// that its episode does not define, and no pair of sources is defined twice.
namespace datacheck {

struct Problem {
    std::string file;
    int line = 0;  // 0 when no line applies
    std::string message;

    // "file:line: message".
    std::string toString() const;
};

// The problems of the package list at listPath and everything it names, in file order.
std::vector<Problem> checkGameData(const std::string& listPath, const FileTextReader& reader);

}  // namespace datacheck
