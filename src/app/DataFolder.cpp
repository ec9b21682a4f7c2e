/*
 * Lists the possible folders in order from the current folder and the program's path, and answers
 * with the first that holds data/aspect.
 */
#include "app/DataFolder.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::vector<std::string> dataBaseCandidates(const std::string& currentFolder, const std::string& programPath) {
    std::vector<std::string> candidates;
    if (!currentFolder.empty()) candidates.push_back(currentFolder);
    if (!programPath.empty()) {
        fs::path folder = fs::path(programPath).parent_path();
        // For /opt/bin/game this adds /opt/bin, /opt and /, then stops, as the root is its own
        // parent.
        for (int up = 0; up < 4 && !folder.empty(); ++up) {
            candidates.push_back(folder.string());
            if (folder == folder.root_path()) break;
            folder = folder.parent_path();
        }
        candidates.push_back((fs::path(programPath).parent_path().parent_path() / "share" / "zentri-alto").string());
    }
    return candidates;
}

std::string findDataBase(const std::string& currentFolder, const std::string& programPath) {
    for (const std::string& candidate : dataBaseCandidates(currentFolder, programPath)) {
        // With an error code, an unreadable folder counts as no match and does not throw.
        std::error_code ec;
        if (fs::is_directory(fs::path(candidate) / "data" / "aspect", ec)) return candidate;
    }
    return {};
}

std::string currentProgramPath() {
    std::error_code ec;
    const fs::path path = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}
