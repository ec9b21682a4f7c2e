// Any bytes as a downloaded save archive: entries or nothing, every write inside the user folder,
// no entry or total beyond the caps, and no archive buffer left registered. The same bytes staged
// for a restore: only plain save files that may replace local ones, within the caps, and only in
// the staging folder beside the user folder, whose own files stay untouched.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "app/SaveArchive.h"
#include "foundation/ZipArchive.h"
#include "game/GameServices.h"
#include "game/SaveFolderRestore.h"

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

// A store in memory that takes writes only into the staging folder.
class StagingFiles : public SaveFileStore {
  public:
    explicit StagingFiles(std::string staging) : staging_(std::move(staging)) {}
    bool loadFile(const std::string& path, std::string& text) override {
        const auto found = files.find(path);
        text = found != files.end() ? found->second : std::string();
        return found != files.end();
    }
    bool saveFile(const std::string& path, const std::string& text) override {
        if (path.compare(0, staging_.size() + 1, staging_ + "/") != 0) __builtin_trap();
        const std::string name = path.substr(staging_.size() + 1);
        if (!isRestorableSaveName(name) || isKeptLocalSave(name) || files.count(path) != 0) __builtin_trap();
        total += text.size();
        files[path] = text;
        return true;
    }
    bool fileExists(const std::string& path) override { return files.count(path) != 0; }
    std::string setAside(const std::string&) override { return {}; }
    std::map<std::string, std::string> files;
    size_t total = 0;

  private:
    std::string staging_;
};

// One scratch user folder per process, removed with its parent at exit.
struct Scratch {
    Scratch() {
        char pattern[] = "/tmp/zentri-fuzz-zip-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (made == nullptr) return;
        root = made;
        user = root + "/user";
        std::error_code error;
        std::filesystem::create_directories(user, error);
    }
    ~Scratch() {
        std::error_code error;
        if (!root.empty()) std::filesystem::remove_all(root, error);
    }
    std::string root;
    std::string user;
};

const std::string& scratchUser() {
    static Scratch scratch;
    return scratch.user;
}

void stage(const uint8_t* data, size_t size) {
    const std::string& user = scratchUser();
    if (user.empty()) return;
    StagingFiles files(user + ".restore-new");
    const RestoreResult result = stageSaveFolder(data, size, files, user);
    if (files.total > ZipArchive::kMaxTotalBytes || files.files.size() > 256) __builtin_trap();
    if (result == RestoreResult::Refused && !files.files.empty()) __builtin_trap();
    std::error_code error;
    if (!std::filesystem::is_empty(user, error) || error) __builtin_trap();
    // The staging was on disk as a folder only (the files went to the store); nothing else beside.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(user).parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name != "user" && name != "user.restore-new") __builtin_trap();
    }
    std::filesystem::remove_all(user + ".restore-new", error);
}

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
    stage(data, size);
    if (zipRegisteredBuffers() != 0) __builtin_trap();
    return 0;
}
