#pragma once

#include "foundation/Config.h"
#include "platform/Device.h"

// The configuration store's file access through the device: data files with `readFile`, the
// per-user file with `loadFile` and `saveFile` (enciphered by the desktop device).
class DeviceConfigFiles : public ConfigFiles {
  public:
    explicit DeviceConfigFiles(Device& device) : device(device) {}

    bool readFile(const std::string& path, std::string& text) override;
    bool loadFile(const std::string& path, std::string& text) override;
    bool saveFile(const std::string& path, const std::string& text) override;
    bool renameFile(const std::string& from, const std::string& to) override;
    std::string setAside(const std::string& path) override;

  private:
    Device& device;
};

// What the built-in defaults take from the device.
ConfigDeviceInfo configDeviceInfo(Device& device);
