/*
 * Reads a folder into a sorted list of names, which stays until the next listDir replaces it.
 */
#include "kit/ofDirectory.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

size_t ofDirectory::listDir(const std::string& path) {
    names_.clear();
    if (path.empty()) return 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(path, ec);
    if (ec) return 0;
    const std::filesystem::directory_iterator end;
    while (it != end) {
        names_.push_back(it->path().filename().string());
        it.increment(ec);
        // A failure midway drops the names read so far, so a partial listing never passes for a
        // complete one.
        if (ec) {
            names_.clear();
            return 0;
        }
    }
    std::sort(names_.begin(), names_.end());
    return names_.size();
}

std::string ofDirectory::getName(size_t index) const {
    return index < names_.size() ? names_[index] : std::string();
}
