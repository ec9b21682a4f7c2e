#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/GameXml.h"
#include "platform/FileAccess.h"

namespace gametest {

// Data files held in memory by path; counts the reads.
struct MemoryFiles {
    std::map<std::string, std::string> files;
    std::shared_ptr<int> reads = std::make_shared<int>(0);

    FileTextReader reader() const {
        auto counter = reads;
        const std::map<std::string, std::string>* live = &files;
        return [live, counter](const std::string& path, std::string& text) {
            ++*counter;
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
