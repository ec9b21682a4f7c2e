// Any bytes as a font configuration file and as the text of a glyph map: reading never fails, the
// configuration keeps only entries with a name, a path and a size, and the map holds each code point
// of the text once, in ascending order, with indices below its glyph count.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "foundation/StringUtils.h"
#include "graphics/FontManager.h"
#include "graphics/GlyphMap.h"
#include "platform/linux/LinuxDevice.h"

namespace {

// Kept for the whole run (never destroyed) so the exit handler can still remove the file.
const std::string& configFile() {
    static const std::string* file = [] {
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           ("zentri-fuzz-fontconfig-" + std::to_string(getpid()) + ".xml");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove(configFile(), ec);
        });
        return new std::string(path.string());
    }();
    return *file;
}

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static LinuxDevice* device = new LinuxDevice();
    gDevice = device;
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::ofstream(configFile(), std::ios::binary | std::ios::trunc) << input;

    FontManager manager;
    manager.readConfig(configFile());
    const FontManager::LanguageTable* table = manager.getLanguageTable();
    check(table != nullptr);
    for (const auto& [language, fonts] : *table) {
        check(language == "common" || (!language.empty() && language == toUpper(language)));
        for (const auto& [name, info] : fonts) {
            check(!name.empty() && name == info.name && !info.path.empty() && info.size != 0.0f);
        }
    }

    GlyphMap* map = GlyphMap::create(input);
    uint32_t previous = 0;
    bool first = true;
    std::set<uint32_t> indices;
    for (GlyphMap::Iterator it(map); it.valid(); it.next()) {
        check(first || it.codePoint() > previous);
        check(it.glyphIndex() != 0 && it.glyphIndex() < map->glyphCount());
        check(map->glyphIndex(it.codePoint()) == it.glyphIndex());
        indices.insert(it.glyphIndex());
        previous = it.codePoint();
        first = false;
    }
    check(indices.size() + 1 == map->glyphCount());
    check(map->glyphIndex(' ') != 0);
    map->release();
    return 0;
}
