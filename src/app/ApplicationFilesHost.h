#pragma once

#include <filesystem>
#include <string>

#include "app/Application.h"
#include "graphics/ImageManager.h"
#include "platform/Device.h"

// What a mode's host answers the same way on the running Application: the image set's files, the
// per-user folder, the device's plain and enciphered files, the configuration and the timers.
template <class Host>
class ApplicationFilesHost : public Host {
  public:
    // The first image set of the fallback chain that holds the file.
    std::string resolutionPath(const std::string& name) const override {
        if (gApplication == nullptr) return std::string();
        ImageManager* images = gApplication->getImageManager();
        const int count = images != nullptr ? images->getResolutionCount() : 0;
        for (int level = 0; level < count; ++level) {
            std::string path = gApplication->getResolutionPath(name, level);
            std::error_code error;
            if (!path.empty() && std::filesystem::is_regular_file(path, error)) return path;
        }
        return gApplication->getResolutionPath(name);
    }
    std::string userFilePath(const std::string& name) const override {
        return gApplication != nullptr ? gApplication->getUserFilePath(name) : std::string();
    }
    bool readTextFile(const std::string& path, std::string& text) override {
        return gDevice != nullptr && gDevice->readFile(path, text);
    }
    bool loadSave(const std::string& path, std::string& text) override {
        return gDevice != nullptr && gDevice->loadFile(path, text);
    }
    bool writeSave(const std::string& path, const std::string& text) override {
        return gDevice != nullptr && gDevice->saveFile(path, text);
    }
    std::string setAsideSave(const std::string& path) override {
        return gDevice != nullptr ? gDevice->setAsideSave(path) : std::string();
    }
    Config* config() override { return gApplication != nullptr ? gApplication->getConfig() : nullptr; }
    SchedulerTime* timers() override { return gApplication != nullptr ? &gApplication->getTimers() : nullptr; }
};
