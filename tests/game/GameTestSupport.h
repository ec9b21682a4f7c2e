#pragma once

#include <map>
#include <string>

#include "game/GameXml.h"
#include "platform/FileAccess.h"

namespace gametest {

// Data files held in memory by path. The reader sees later changes; it must not outlive the files.
struct MemoryFiles {
    std::map<std::string, std::string> files;

    FileTextReader reader() const {
        const std::map<std::string, std::string>* live = &files;
        return [live](const std::string& path, std::string& text) {
            text.clear();
            auto found = live->find(path);
            if (found == live->end()) return false;
            text = found->second;
            return true;
        };
    }
};

// Files below the test fixtures folder of the element game.
inline FileTextReader fixtureReader() {
    return [](const std::string& path, std::string& text) {
        return fileaccess::readWhole(std::string(ZENTRI_FIXTURES_DIR) + "/game/" + path, text);
    };
}

}  // namespace gametest
