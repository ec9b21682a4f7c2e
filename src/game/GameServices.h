#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class Config;
class Game;

// What a game asks of the rest of the program, each behind a small interface so that the shell
// plugs its own in and tests use doubles. `gameServices()` holds the process-wide set that new
// games take; the defaults below work without the shell.

// The per-user save files, read and written whole.
class SaveFileStore {
  public:
    virtual ~SaveFileStore() = default;
    // False when the file cannot be read; text is then empty.
    virtual bool loadFile(const std::string& path, std::string& text) = 0;
    // False when the file could not be written; the previous file is then left as it was.
    virtual bool saveFile(const std::string& path, const std::string& text) = 0;
    // Saves each file in turn (path, text); false at the first that could not be written, the ones
    // after it not tried. A store may share the waits for the disk between the files.
    virtual bool saveFiles(const std::vector<std::pair<std::string, std::string>>& files) {
        for (const auto& [path, text] : files)
            if (!saveFile(path, text)) return false;
        return true;
    }
    virtual bool fileExists(const std::string& path) = 0;
    // Moves a file that could not be used out of the way, never over another file; the new path,
    // or the empty text when it could not be moved.
    virtual std::string setAside(const std::string& path) = 0;
};

// Facts of the running program.
class GameHost {
  public:
    virtual ~GameHost() = default;
    // The Application's clock: seconds since 1970.
    virtual int64_t now() = 0;
    // The application version text written into saves.
    virtual std::string version() = 0;
    // True for the PAID edition, the one in which ghost elements ripen by themselves.
    virtual bool isPaidEdition() = 0;
};

// Unsigned counters of the configuration store.
class GameSettings {
  public:
    virtual ~GameSettings() = default;
    virtual uint32_t getUInt(const std::string& key) = 0;
    virtual void setUInt(const std::string& key, uint32_t value) = 0;
};

// The social network's completion stories.
class GameStories {
  public:
    virtual ~GameStories() = default;
    // kind: "episode", "puzzle" or "quest"; id: the episode's open-graph id.
    virtual void postOpenGraphComplete(const std::string& kind, const std::string& id) = 0;
};

// Alphabet order of the current language.
class NameOrder {
  public:
    virtual ~NameOrder() = default;
    virtual bool less(const std::string& a, const std::string& b) = 0;
};

// The other games, by package name; the game flow hands one to each game.
class GameLookup {
  public:
    virtual ~GameLookup() = default;
    // Null when no game of that name exists.
    virtual Game* findGame(const std::string& packageName) = 0;
};

struct GameServices {
    SaveFileStore* files = nullptr;
    GameHost* host = nullptr;
    GameSettings* settings = nullptr;
    GameStories* stories = nullptr;
    NameOrder* order = nullptr;
};

// The set that new games take. Starts with the defaults; members set to null fall back to them.
GameServices& gameServices();
// The defaults: the device's save files (plain files on disk while there is no device), the system
// clock, the device's version and edition ("2.1.0" and PAID without a device), counters kept in
// memory, no stories, the current language's alphabet order.
GameServices defaultGameServices();
// Fills the null members of services with the defaults.
GameServices completeGameServices(GameServices services);

// Save files through the device (`gDevice`), plain files on disk while there is none; writes go to a
// temporary file in the same folder, flushed and renamed over the old one. A damaged file is renamed
// to its path followed by ".damaged" (then ".damaged.2" and up).
class DeviceSaveFileStore : public SaveFileStore {
  public:
    bool loadFile(const std::string& path, std::string& text) override;
    bool saveFile(const std::string& path, const std::string& text) override;
    // Without a device, all the files written first and then flushed (fileaccess::replaceWholeSet).
    bool saveFiles(const std::vector<std::pair<std::string, std::string>>& files) override;
    bool fileExists(const std::string& path) override;
    std::string setAside(const std::string& path) override;
};

// The system clock; version and edition from the device.
class SystemGameHost : public GameHost {
  public:
    int64_t now() override;
    std::string version() override;
    bool isPaidEdition() override;
};

class MemoryGameSettings : public GameSettings {
  public:
    uint32_t getUInt(const std::string& key) override;
    void setUInt(const std::string& key, uint32_t value) override;

    std::map<std::string, uint32_t> values;
};

// The counters of a configuration store.
class ConfigGameSettings : public GameSettings {
  public:
    explicit ConfigGameSettings(Config& config) : config_(config) {}
    uint32_t getUInt(const std::string& key) override;
    void setUInt(const std::string& key, uint32_t value) override;

  private:
    Config& config_;
};
