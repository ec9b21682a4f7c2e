/*
 * Gives the profile tests a throwaway folder, text file helpers and a ProfileHost working on plain
 * files. The scratch folder is deleted with its object, so it has to outlive the hosts and stores
 * whose paths lead into it. The host acts at once and notes its calls in public fields, which
 * tests read and reset directly.
 */
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/ProfileStore.h"
#include "platform/FileAccess.h"

// A fresh folder under the system's temporary folder, removed afterwards.
class ProfileScratch {
  public:
    ProfileScratch() {
        // mkdtemp writes the finished name over the six X characters, so it needs a buffer it may
        // change.
        std::string pattern = (std::filesystem::temp_directory_path() / "zentri-profiles-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~ProfileScratch() {
        // The error code keeps remove_all from throwing out of a destructor. Links inside are
        // removed without touching their targets.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string str(const std::string& name = "") const {
        return name.empty() ? path.string() : (path / name).string();
    }

    std::filesystem::path path;
};

// A file that cannot be opened reads as empty text, the same as an empty file.
inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Plain files in a real folder; counts what the store writes.
class FolderProfileHost : public ProfileHost {
  public:
    explicit FolderProfileHost(std::string folder) : userFolder(std::move(folder)) {}
    std::string getUserFolder() const override { return userFolder; }
    void setUserFolder(const std::string& folder) override { userFolder = folder; }
    bool loadFile(const std::string& path, std::string& text) override {
        return fileaccess::readWhole(path, text);
    }
    bool saveFile(const std::string& path, const std::string& text) override {
        ++saves;
        lastSavePath = path;
        writeText(path, text);
        return true;
    }
    bool createDirectory(const std::string& path) override {
        std::error_code ec;
        // True only if this call made the folder; one that already exists gives false.
        return std::filesystem::create_directory(path, ec);
    }
    bool removeDirectory(const std::string& path) override {
        // Noted before deleting, so an empty list proves that no removal was even requested.
        removed.push_back(path);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        return !ec;
    }
    std::string setAside(const std::string& path) override {
        const std::string target = path + ".damaged";
        std::error_code ec;
        std::filesystem::rename(path, target, ec);
        // An empty text tells the caller that the file could not be moved.
        return ec ? std::string() : target;
    }
    void onProfileActivated() override { ++activations; }
    void finishWrites() override { ++flushes; }

    std::string userFolder;
    std::string lastSavePath;
    std::vector<std::string> removed;
    int saves = 0;
    int activations = 0;
    int flushes = 0;
};
