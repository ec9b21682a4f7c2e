#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "foundation/IReload.h"

class OnlineSettings;

// File access of the configuration store: the device's reader of data files and its load and save
// of user files, plus the rename that puts a freshly written user file in place.
class ConfigFiles {
  public:
    virtual ~ConfigFiles() = default;
    // The whole data file; false when it is missing or unreadable.
    virtual bool readFile(const std::string& path, std::string& text) = 0;
    // The whole user file (deciphered where the device enciphers); false when it is missing.
    virtual bool loadFile(const std::string& path, std::string& text) = 0;
    // Writes a user file; true when all of it was written.
    virtual bool saveFile(const std::string& path, const std::string& text) = 0;
    // Moves a file over another one in a single step; true on success.
    virtual bool renameFile(const std::string& from, const std::string& to) = 0;
    // Moves a damaged user file out of the way; the path it went to, empty when it stayed.
    virtual std::string setAside(const std::string& path) {
        const std::string target = path + ".damaged";
        return renameFile(path, target) ? target : std::string();
    }
};

// What the built-in defaults take from the device.
struct ConfigDeviceInfo {
    std::string version;  // the application's version text
    std::string gameId;   // the title's game id
    // The salt and the cloud access texts; without them neither is registered. Not owned.
    const OnlineSettings* online = nullptr;
};

// The program's key-value store. A key's value is its stored value, else its registered default,
// else the empty text. Only stored values are saved, to the per-user file.
class Config : public IReload {
  public:
    using PathFunction = std::function<std::string()>;
    // Tells whether a store read from the per-user file only holds settings of an older release.
    using ConversionCheck = std::function<bool(const Config&)>;
    // Asks the game server for its configuration again.
    using ConfigRequest = std::function<void()>;

    // The setting whose 16 characters salt the server query signature and decipher the
    // enciphered values.
    static constexpr const char* kSaltKey = "server_query_salt";

    Config();
    ~Config() override;
    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    // Empties the stored values (the defaults stay), loads both files again and asks the server
    // for its configuration.
    void reload() override;

    // --- wiring ---------------------------------------------------------------------------------
    void setPath(const std::string& dataFilePath);
    std::string getPath() const;
    void setUserFilePath(PathFunction function);
    void setFiles(ConfigFiles* files);  // not owned
    void setConversionCheck(ConversionCheck check);
    void setConfigRequest(ConfigRequest request);
    // The keys every per-user file this program writes holds. Once given, a per-user file that lacks
    // one of them, or whose last line has no line end, counts as cut short: what it holds up to the
    // last whole line is read, and the file is set aside.
    void setAlwaysWritten(std::vector<std::string> keys);

    // --- files ----------------------------------------------------------------------------------
    // Reads the data file, then the per-user file over it; clears the dirty flag. Lines that are
    // not settings (see wellFormedLines) are dropped with a log line; a per-user file that holds
    // no setting at all is set aside.
    void load();
    // What the last load read of the per-user file: whether it was set aside as damaged, and the
    // keys of the settings it still gave.
    struct UserFileRead {
        bool damaged = false;
        std::vector<std::string> keys;
    };
    UserFileRead lastUserFileRead() const;
    // The lines of a configuration text that read as settings: a key, a blank or tab and a value,
    // UTF-8 without control characters. Each other non-empty line is logged with source and its
    // number and dropped; kept counts the lines that stay. Carriage returns are removed.
    static std::string wellFormedLines(const std::string& text, const std::string& source, size_t& kept);
    // Parses configuration text into the stored values; takes the lock when lockStore is set.
    void readFile(const std::string& text, bool lockStore);
    // Writes the stored values to the per-user file through a temporary file. Answers whether the
    // file was written; the store is clean after a successful save and dirty after a failed one.
    // While the held-back text of an older release waits for its conversion, nothing is written.
    bool save();
    // The text of the per-user file as save writes it.
    std::string buildSaveText() const;

    bool isDirty() const { return dirty.load(); }

    // --- values ---------------------------------------------------------------------------------
    std::string getString(const std::string& key) const;
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    uint32_t getUInt(const std::string& key) const;
    void setUInt(const std::string& key, uint32_t value);
    int32_t getInt(const std::string& key) const;
    void setInt(const std::string& key, int32_t value);
    bool getBool(const std::string& key) const;
    void setBool(const std::string& key, bool value);
    std::pair<int32_t, int32_t> getIntPair(const std::string& key) const;

    void setDefaultString(const std::string& key, const std::string& value);
    void setDefaultUInt(const std::string& key, uint32_t value);
    void setDefaultBool(const std::string& key, bool value);
    void setDefaultIntPair(const std::string& key, int32_t first, int32_t second);

    // Appends every stored or default key beginning with prefix, once each, in byte-wise order.
    void listKeys(const std::string& prefix, std::vector<std::string>& keys) const;
    // The shop-bonus slot keys in slot order.
    void getShopBonuses(std::vector<std::string>& keys) const;
    // The deciphered form of an enciphered value (Base64 of AES-128-CBC with a zero vector, keyed by
    // the salt setting); empty when the salt is not 16 characters long.
    std::string getEncryptedString(const std::string& key) const;

    // --- settings of an older release ---------------------------------------------------------
    // A separate store holding the held-back per-user text; null when nothing was held back.
    std::unique_ptr<Config> createFromFile() const;
    std::string getPendingOldText() const;
    void clearPendingOldText();

    // Registers the built-in defaults and stores the device's version under "version".
    // rand15 gives numbers from 0 to 32767; the project generator (zentriRand) when empty.
    static void registerDefaults(Config& store, const ConfigDeviceInfo& device,
                                 const std::function<int()>& rand15 = {});

    // The value readers of the store, over any text.
    static uint32_t readUInt(const std::string& text);
    static int32_t readInt(const std::string& text);
    static bool readBool(const std::string& text);
    static std::pair<int32_t, int32_t> readIntPair(const std::string& text);

  private:
    std::string path;
    PathFunction userFilePath;
    std::atomic<bool> dirty{false};
    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> values;
    mutable std::recursive_mutex lock;
    std::string pendingOldText;
    std::vector<std::string> alwaysWritten;
    UserFileRead userFileRead;

    ConfigFiles* files = nullptr;
    ConversionCheck conversionCheck;
    ConfigRequest configRequest;

    void parseInto(const std::string& text);
};
