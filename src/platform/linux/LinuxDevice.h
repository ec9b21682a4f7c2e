#pragma once

#include "foundation/Aes.h"
#include "platform/SaveWriter.h"
#include "platform/desktop/SteamDevice.h"

// The text of the save-file key: the setting "save_file_key" (24 characters), else the built-in
// default. Read once, when the device is made, before any save is opened.
std::string saveKeyText(const DeviceSettings* settings);

// The device of the Linux build: the desktop device with enciphered save files, the partner store's
// texts, the maker's pages and purchases through the web store (none without one).
class LinuxDevice : public SteamDevice {
  public:
    explicit LinuxDevice(const DeviceServices& services = {});
    ~LinuxDevice() override;

    std::string getRegion() override { return "time for a chopping block party"; }
    std::string getStore() override { return "KESTRAL"; }

    bool readFile(const std::string& path, std::string& text) override;
    bool loadFile(const std::string& path, std::string& text) override;
    bool saveFile(const std::string& path, const std::string& text) override;
    // Enciphers the save and hands it to the writer thread: the caller does not wait for the disk.
    // A failed write is logged there; the previous file stays. Reads, lists and deletes of the
    // files wait for their writes.
    bool saveFileLater(const std::string& path, const std::string& text) override;
    bool deleteFile(const std::string& path) override;
    bool removeDirectory(const std::string& path) override;
    bool readFileBytes(const std::string& path, std::vector<uint8_t>& bytes) override;
    bool listFiles(const std::string& folder, std::vector<std::string>& names) override;
    void finishWrites() override { saves.finish(); }
    std::vector<std::string> failingSaves() override;
    void retryFailingSaves() override;

    std::string getAllHollinGamesLink() override { return kMakerHomePage; }
    std::string getZALink() override;
    std::string getZBLink() override;
    std::string getZCLink() override;
    std::string getZLLink() override;
    std::string getZMLink() override;
    std::string getZVLink() override;
    std::string getZAFreeLink() override { return getZALink(); }
    std::string getZBFreeLink() override { return getZBLink(); }
    std::string getZCFreeLink() override { return getZCLink(); }
    std::string getZLFreeLink() override { return getZLLink(); }
    std::string getZMFreeLink() override { return getZMLink(); }
    std::string getZVFreeLink() override { return getZVLink(); }

    bool canCheckInstalledGames() override { return true; }
    bool hasInAppSupport() override { return false; }

    // Purchases go to the web store and its receipt checker; without one they are unavailable.
    bool hasInApp() override { return services.webStore != nullptr; }
    void requestProducts(std::vector<InAppStoreRecord>& products, std::recursive_mutex& lock,
                         std::function<void()> done) override;
    int getProductsState() override;
    void buyProduct(const std::string& productId, StoreAnswerCallback callback) override;
    void confirmPurchase(const std::string& receipt, const std::string& productId,
                         StoreAnswerCallback callback) override;
    void finishPurchase(const std::string& receipt, const std::string& productId) override;

    // The per-user folder: $XDG_DATA_HOME (else ~/.local/share) + "/Hollin/" + game id + "HOG",
    // created when missing; the fallback folder when it cannot be made or written.
    static std::string findUserFolder(const std::string& gameId);
    // That folder's path, whether or not it can be used; empty when neither variable names a base.
    static std::string preferredUserFolder(const std::string& gameId);
    // Makes the fallback folder hold a copy of what the folder `from` holds (nothing when it cannot
    // be read) and nothing of an earlier run, the lock file of the running copy aside. Only while
    // this process holds that lock, and only when the fallback's parent is a folder of this user.
    // Whether the fallback was made so.
    static bool startFallbackFrom(const std::string& from);
    // A "temp" folder in the system's temporary folder, per user: progress kept there does not last.
    // Never in the current folder, which may be a source tree.
    static std::string fallbackUserFolder();

  private:
    AesKeySchedule saveKey{};
    SaveWriter saves;
};
