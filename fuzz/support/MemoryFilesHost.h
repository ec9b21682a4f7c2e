#pragma once

// What the modes' fuzz hosts (and the tests' fakes) share: data files, saves and settings in memory,
// the user folder "/user/", every save written counted.
#include <map>
#include <string>

#include "foundation/Config.h"

namespace fuzzsupport {

// The text stored under path: false, with text untouched, when there is none.
inline bool readStored(const std::map<std::string, std::string>& stored, const std::string& path, std::string& text) {
    const auto found = stored.find(path);
    if (found == stored.end()) return false;
    text = found->second;
    return true;
}

// Moves the text stored under path to path followed by ".damaged"; that path, empty when there
// was none.
inline std::string setAsideStored(std::map<std::string, std::string>& stored, const std::string& path) {
    const auto found = stored.find(path);
    if (found == stored.end()) return std::string();
    stored[path + ".damaged"] = found->second;
    stored.erase(path);
    return path + ".damaged";
}

template <class Host>
class MemoryFilesHost : public Host {
  public:
    std::string userFilePath(const std::string& name) const override { return "/user/" + name; }
    bool readTextFile(const std::string& path, std::string& text) override { return readStored(files, path, text); }
    bool loadSave(const std::string& path, std::string& text) override { return readStored(saves, path, text); }
    bool writeSave(const std::string& path, const std::string& text) override {
        saves[path] = text;
        ++saveWrites;
        return true;
    }
    std::string setAsideSave(const std::string& path) override { return setAsideStored(saves, path); }
    Config* config() override { return &settings; }

    std::map<std::string, std::string> files;
    std::map<std::string, std::string> saves;
    int saveWrites = 0;
    Config settings;
};

}  // namespace fuzzsupport
