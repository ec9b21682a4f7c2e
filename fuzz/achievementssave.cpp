// Any bytes as the achievements data file and save file: the keeper reads what it can, and what it
// writes reads back to the same save.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "game/AchievementsMng.h"

#include "support/MemorySaveFiles.h"

namespace {

using fuzzsupport::MemoryFiles;
using fuzzsupport::wellFormedUtf8;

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
