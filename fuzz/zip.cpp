// Any bytes as a downloaded save archive: entries or nothing, every write inside the user folder,
// no entry or total beyond the caps, and no archive buffer left registered.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/SaveArchive.h"
#include "foundation/ZipArchive.h"
#include "game/GameServices.h"

namespace {

const std::string kFolder = "/saves/user";

class CheckingFiles : public SaveFileStore {
  public:
    bool loadFile(const std::string&, std::string& text) override {
        text.clear();
        return false;
    }
    bool saveFile(const std::string& path, const std::string& text) override {
        if (path.compare(0, kFolder.size() + 1, kFolder + "/") != 0) __builtin_trap();
        if (path.find("..") != std::string::npos || path.find('\\') != std::string::npos) __builtin_trap();
        if (text.size() > ZipArchive::kMaxEntryBytes) __builtin_trap();
        total += text.size();
        return true;
    }
    bool fileExists(const std::string&) override { return false; }
    std::string setAside(const std::string&) override { return {}; }
    size_t total = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        ZipArchive archive;
        archive.openForRead(data, size);
        std::string name;
        size_t total = 0;
        while (auto entry = archive.readNextEntry(name)) {
            if (entry->size() > ZipArchive::kMaxEntryBytes || name.size() > 255) __builtin_trap();
            total += entry->size();
        }
        if (total > ZipArchive::kMaxTotalBytes || !archive.isClosed()) __builtin_trap();
    }
    CheckingFiles files;
    const bool restored = unpackSaveFiles(data, size, files, kFolder);
    if (files.total > ZipArchive::kMaxTotalBytes || (size == 0 && restored)) __builtin_trap();
    if (zipRegisteredBuffers() != 0) __builtin_trap();
    return 0;
}
