#pragma once

#include <string>
#include <vector>

#include "datacheck/GameDataChecker.h"
#include "foundation/FileTextReader.h"
#include "platform/FileAccess.h"

// Reads data files by their path below root.
inline FileTextReader readerBelow(const std::string& root) {
    return [root](const std::string& path, std::string& text) {
        return fileaccess::readWhole(root + "/" + path, text);
    };
}

// The checker's reports as the lines it prints.
inline std::vector<std::string> texts(const std::vector<datacheck::Problem>& problems) {
    std::vector<std::string> out;
    for (const datacheck::Problem& problem : problems) out.push_back(problem.toString());
    return out;
}
