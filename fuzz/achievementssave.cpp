// Any bytes as the achievements data file and save file: the keeper reads what it can, and what it
// writes reads back to the same save.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "game/AchievementsMng.h"
#include "game/GameServices.h"

namespace {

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
        files.erase(path);
        return path + ".damaged";
    }
    std::map<std::string, std::string> files;
};

// Every lead byte followed by as many continuation bytes as it announces.
bool wellFormedUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80           ? 1
                        : (lead >> 5) == 0x6  ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Before the first zero byte: the data file; after it: the save file (both the same without one).
    const size_t zero = bytes.find('\0');
    const std::string table = zero == std::string::npos ? bytes : bytes.substr(0, zero);
    const std::string save = zero == std::string::npos ? bytes : bytes.substr(zero + 1);

    MemoryFiles files;
    files.files[AchievementsMng::kSaveFile] = save;
    ProgressServices services;
    services.files = &files;
    services.readResource = [&table](const std::string&, std::string& text) {
        text = table;
        return true;
    };

    std::string written;
    {
        AchievementsMng keeper(services);
        for (const auto& [id, achievement] : keeper.getAchievements()) {
            if (achievement == nullptr || achievement->openfeintid != id) __builtin_trap();
            // Read at start-up as done: announced.
            if (achievement->done && !achievement->animationComplete) __builtin_trap();
        }
        double tick = 5000.0 * static_cast<double>(size % 7);
        keeper.onTimer(&tick);
        written = keeper.saveText();
        keeper.resetAll();
    }
    files.files[AchievementsMng::kSaveFile] = written;
    AchievementsMng again(services);
    // The XML reader takes bytes that are not UTF-8 apart differently on a second reading; only
    // well-formed ids must come back unchanged.
    if (wellFormedUtf8(table) && again.saveText() != written) __builtin_trap();
    return 0;
}
