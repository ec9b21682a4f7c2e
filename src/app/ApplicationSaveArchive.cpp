// The Application's save archives for the cloud saves.
#include <cstring>

#include "app/Application.h"
#include "app/SaveArchive.h"
#include "foundation/IReload.h"
#include "game/GameServices.h"
#include "game/SaveFolderRestore.h"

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
    if (saveFiles_ != nullptr) {
        // Files that are not on disk (tests) take the entries one by one.
        if (!unpackSaveFiles(bytes, length, *saveFiles_, getUserFolder())) return false;
    } else {
        // On disk the new set is staged beside the user folder and swapped in whole.
        DeviceSaveFileStore deviceFiles;
        if (restoreSaveFolder(bytes, length, deviceFiles, getUserFolder()) != RestoreResult::Restored) return false;
    }
    convertSaves(true);
    return true;
}

bool Application::replaceStagedSaves() {
    if (!swapStagedSaveFolder(getUserFolder())) return false;
    convertSaves(true);
    return true;
}

void Application::reloadGame() {
    IReload::reloadAll();
    gameFlow_.reload();
    showMainMenu();
}
