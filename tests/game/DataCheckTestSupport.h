#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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

// The checker's reports as their messages alone.
inline std::vector<std::string> messages(const std::vector<datacheck::Problem>& problems) {
    std::vector<std::string> out;
    for (const datacheck::Problem& problem : problems) out.push_back(problem.message);
    return out;
}

// Whether a line of found holds part.
inline bool holds(const std::vector<std::string>& found, const std::string& part) {
    for (const std::string& line : found)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// The reports of check run over a fresh temporary folder (named from stem and the process) that
// holds the files, by their path below it; the folder is gone afterwards.
inline std::vector<datacheck::Problem> checkFolder(
    const std::string& stem, const std::map<std::string, std::string>& files,
    const std::function<std::vector<datacheck::Problem>(const std::string&)>& check) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / (stem + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    for (const auto& [path, text] : files) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path, std::ios::binary) << text;
    }
    std::vector<datacheck::Problem> problems = check(root.string());
    std::filesystem::remove_all(root);
    return problems;
}
