/*
 * Forwards the configuration store's reads and saves to the device, but renames and sets files
 * aside directly on the file system.
 */
#include "platform/DeviceConfigFiles.h"

#include <filesystem>
#include <system_error>

#include "platform/FileAccess.h"

bool DeviceConfigFiles::readFile(const std::string& path, std::string& text) {
    return device.readFile(path, text);
}

bool DeviceConfigFiles::loadFile(const std::string& path, std::string& text) {
    return device.loadFile(path, text);
}

bool DeviceConfigFiles::saveFile(const std::string& path, const std::string& text) {
    return device.saveFile(path, text);
}

// The error-code form reports failure as false instead of throwing. An existing file at the target
// is replaced on POSIX systems.
bool DeviceConfigFiles::renameFile(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    return !error;
}

// Waits for queued saves, so none lands on the path after the move.
std::string DeviceConfigFiles::setAside(const std::string& path) {
    device.finishWrites();
    return fileaccess::setAside(path);
}

ConfigDeviceInfo configDeviceInfo(Device& device) {
    return ConfigDeviceInfo{device.getVersion(), device.getGameID()};
}
