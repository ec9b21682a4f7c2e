// The Application's save archives for the cloud saves.
#include <cstring>

#include "app/Application.h"
#include "app/SaveArchive.h"
#include "game/GameServices.h"

std::unique_ptr<uint8_t[]> Application::writeSaveArchive(const std::vector<std::string>& names,
                                                         size_t* length, bool includeTxt) {
    if (length == nullptr) return nullptr;
    *length = 0;
    DeviceSaveFileStore deviceFiles;
    SaveFileStore& files = saveFiles_ != nullptr ? *saveFiles_ : deviceFiles;
    std::optional<std::string> archive =
        packSaveFiles(names, includeTxt, files, getUserFolder(), getCurrentTime());
    if (!archive) return nullptr;
    auto bytes = std::make_unique<uint8_t[]>(archive->size());
    std::memcpy(bytes.get(), archive->data(), archive->size());
    *length = archive->size();
    return bytes;
}

bool Application::readSaveArchive(const uint8_t* bytes, size_t length) {
    if (bytes == nullptr || length == 0) return false;
    DeviceSaveFileStore deviceFiles;
    SaveFileStore& files = saveFiles_ != nullptr ? *saveFiles_ : deviceFiles;
    if (!unpackSaveFiles(bytes, length, files, getUserFolder())) return false;
    convertSaves(true);
    return true;
}
