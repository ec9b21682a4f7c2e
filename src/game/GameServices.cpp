/*
 * Provides the default services of a game and fills the gaps in a set supplied by a caller. The
 * defaults are single objects that live until the program ends, and GameServices carries plain
 * pointers to them, so games using the defaults share them. Saves and version go through gDevice
 * when there is one, and otherwise through direct file access and fixed values.
 */
#include "game/GameServices.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "foundation/Config.h"
#include "foundation/Localization.h"
#include "platform/Device.h"
#include "platform/FileAccess.h"

namespace {

class NoStories : public GameStories {
  public:
    void postOpenGraphComplete(const std::string&, const std::string&) override {}
};

class AlphabetOrder : public NameOrder {
  public:
    bool less(const std::string& a, const std::string& b) override { return Alphabet::less(a, b); }
};

}  // namespace

GameServices defaultGameServices() {
    static DeviceSaveFileStore files;
    static SystemGameHost host;
    static MemoryGameSettings settings;
    static NoStories stories;
    static AlphabetOrder order;
    return {&files, &host, &settings, &stories, &order};
}

// Works on its own copy, so the caller's set is unchanged. Only null entries are filled.
GameServices completeGameServices(GameServices services) {
    const GameServices defaults = defaultGameServices();
    if (services.files == nullptr) services.files = defaults.files;
    if (services.host == nullptr) services.host = defaults.host;
    if (services.settings == nullptr) services.settings = defaults.settings;
    if (services.stories == nullptr) services.stories = defaults.stories;
    if (services.order == nullptr) services.order = defaults.order;
    return services;
}

// The reference is to one shared set, so an assignment through it is seen by later callers but
// does not alter what defaultGameServices() returns.
GameServices& gameServices() {
    static GameServices services = defaultGameServices();
    return services;
}

bool DeviceSaveFileStore::loadFile(const std::string& path, std::string& text) {
    if (gDevice != nullptr) return gDevice->loadFile(path, text);
    return fileaccess::readSave(path, text);
}

bool DeviceSaveFileStore::saveFile(const std::string& path, const std::string& text) {
    if (gDevice != nullptr) return gDevice->saveFileLater(path, text);
    return fileaccess::replaceWhole(path, text);
}

bool DeviceSaveFileStore::saveFiles(const std::vector<std::pair<std::string, std::string>>& files) {
    if (gDevice != nullptr) return SaveFileStore::saveFiles(files);
    return fileaccess::replaceWholeSet(files);
}

bool DeviceSaveFileStore::fileExists(const std::string& path) {
    // saveFile() may have left a write pending with the device, so the writes are finished before
    // the disk is looked at.
    if (gDevice != nullptr) gDevice->finishWrites();
    std::error_code error;
    // With the error argument, a failed lookup gives false instead of an exception.
    return std::filesystem::exists(path, error);
}

std::string DeviceSaveFileStore::setAside(const std::string& path) {
    if (gDevice != nullptr) gDevice->finishWrites();
    return fileaccess::setAside(path);
}

int64_t SystemGameHost::now() {
    return static_cast<int64_t>(std::time(nullptr));
}

std::string SystemGameHost::version() {
    return gDevice != nullptr ? gDevice->getVersion() : std::string("2.1.0");
}

bool SystemGameHost::isPaidEdition() {
    // Without a device the game counts as the paid edition.
    return gDevice == nullptr || gDevice->getGameType() == GAME_TYPE_PAID;
}

uint32_t MemoryGameSettings::getUInt(const std::string& key) {
    // A key that was not set reads as 0 and is not added by the lookup.
    auto it = values.find(key);
    return it == values.end() ? 0 : it->second;
}

void MemoryGameSettings::setUInt(const std::string& key, uint32_t value) {
    values[key] = value;
}

uint32_t ConfigGameSettings::getUInt(const std::string& key) {
    return config_.getUInt(key);
}

void ConfigGameSettings::setUInt(const std::string& key, uint32_t value) {
    config_.setUInt(key, value);
}
