// A cloud entity as the table store answers it: any bytes are read as the entity, its save chunks
// joined and decoded, and the archive restored into a scratch user folder. Nothing may be written
// outside that folder, and the folder holds only plain save files afterwards.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/GameServices.h"
#include "game/SaveFolderRestore.h"
#include "online/CloudEntity.h"

namespace fs = std::filesystem;

namespace {

// One scratch folder per process holding the user folder; removed at exit.
struct Scratch {
    Scratch() {
        char pattern[] = "/tmp/zentri-fuzz-cloud-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        root = made != nullptr ? made : "";
        user = root + "/user";
    }
    ~Scratch() {
        std::error_code error;
        if (!root.empty()) fs::remove_all(root, error);
    }
    std::string root;
    std::string user;
};

Scratch& scratch() {
    static Scratch instance;
    return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const auto entity = cloud::readEntity(body);
    if (!entity) return 0;
    const auto archive = cloud::decodeBase64(entity->base64Saves);
    if (!archive || archive->empty()) return 0;
    Scratch& place = scratch();
    if (place.root.empty()) return 0;
    std::error_code error;
    fs::remove_all(place.user, error);
    fs::create_directories(place.user, error);
    DeviceSaveFileStore files;
    restoreSaveFolder(reinterpret_cast<const uint8_t*>(archive->data()), archive->size(), files, place.user);
    // Only the user folder is left beside nothing, and it holds plain save files only.
    for (const auto& entry : fs::directory_iterator(place.root, error)) {
        if (entry.path() != fs::path(place.user)) std::abort();
    }
    for (const auto& entry : fs::recursive_directory_iterator(place.user, error)) {
        if (!entry.is_regular_file() || entry.is_symlink()) std::abort();
        const std::string name = entry.path().filename().string();
        if (!isRestorableSaveName(name) || isKeptLocalSave(name)) std::abort();
    }
    return 0;
}
