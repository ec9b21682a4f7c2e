#pragma once

// What the save-file fuzz targets share: save files held in memory, and the UTF-8 test under which
// a written save must read back to the same text.
#include <map>
#include <string>

#include "foundation/Utf8.h"
#include "game/GameServices.h"

namespace fuzzsupport {

class MemoryFiles : public SaveFileStore {
  public:
    bool loadFile(const std::string& path, std::string& text) override {
        auto it = files.find(path);
        if (it == files.end()) return false;
        text = it->second;
        return true;
    }
    bool saveFile(const std::string& path, const std::string& text) override {
        files[path] = text;
        return true;
    }
    bool fileExists(const std::string& path) override { return files.count(path) != 0; }
    std::string setAside(const std::string& path) override {
        ++asides;
        files.erase(path);
        return path + ".damaged";
    }

    std::map<std::string, std::string> files;
    int asides = 0;
};

// Memory files that read a missing file as empty text and never set a damaged one aside.
class KeptFiles : public MemoryFiles {
  public:
    bool loadFile(const std::string& path, std::string& text) override {
        if (MemoryFiles::loadFile(path, text)) return true;
        text.clear();
        return false;
    }
    std::string setAside(const std::string&) override { return {}; }
};

// True when every byte belongs to a well-formed UTF-8 sequence.
inline bool wellFormedUtf8(const std::string& text) {
    std::string copy = text;
    return !keepWellFormedUtf8(copy);
}

}  // namespace fuzzsupport
