#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/DeviceServices.h"

class SocialNetwork;

// Edition codes; the values are bits.
enum GameType : int {
    GAME_TYPE_DEBUG = 0,
    GAME_TYPE_FREE = 1,
    GAME_TYPE_LITE = 2,
    GAME_TYPE_PAID = 4,
    GAME_TYPE_TRIAL = 8,
    GAME_TYPE_F2P = 16,
    GAME_TYPE_RONDO = 32,
    GAME_TYPE_FREERONDO = 48,
};

// The maker's titles.
enum TitleIndex : int {
    TITLE_NONE = 0,
    TITLE_ZA = 1,
    TITLE_ZB = 2,
    TITLE_ZL = 3,
    TITLE_ZC = 4,
    TITLE_ZM = 5,
    TITLE_ZV = 6,
};

// (purchase receipt, product id, success, error text), called on the store's threads.
using StoreAnswerCallback = std::function<void(const std::string& receipt, const std::string& productId,
                                               bool ok, const std::string& error)>;

// The platform: identity of the build and the machine, links, files, clipboard, window mode,
// purchases, social log-ins, notifications and capability questions. One instance per run, reached
// through `gDevice`. Besides its operations it answers named text queries ("getStore", ...).
class Device {
  public:
    explicit Device(const DeviceServices& services = {});
    virtual ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    virtual void quit() = 0;
    virtual std::string getUDID() = 0;
    virtual std::string getPushToken() = 0;
    virtual std::string getVersion() = 0;
    virtual std::string getRegion() = 0;
    virtual std::string getPlatform() = 0;
    virtual std::string getStore() = 0;
    virtual std::string getGameID() = 0;
    virtual std::string getShortGameID() = 0;
    virtual std::string getDeviceDesc() = 0;
    virtual std::string getTimeZone() = 0;
    virtual std::string getDeviceResolution() = 0;
    // 1 personal computer, 2 tablet, 3 phone.
    virtual int getDeviceTypeCode() = 0;
    virtual std::string getReviewLink() = 0;
    virtual void openURL(const std::string& link) = 0;
    virtual void sendMail(const std::string& recipient, const std::string& subject,
                          const std::string& body) = 0;
    virtual bool canSendMail() = 0;
    virtual bool canSendHTMLMail() = 0;
    virtual void openLink(const std::string& link) = 0;

    // Files. `readFile` reads data files, `loadFile` and `saveFile` save files. Failures answer false
    // and leave the out text empty.
    virtual bool readFile(const std::string& path, std::string& text) = 0;
    virtual bool loadFile(const std::string& path, std::string& text) = 0;
    virtual bool saveFile(const std::string& path, const std::string& text) = 0;
    virtual bool deleteFile(const std::string& path) = 0;
    virtual bool readFileBytes(const std::string& path, std::vector<uint8_t>& bytes);
    virtual bool listFiles(const std::string& folder, std::vector<std::string>& names);
    // A save the caller does not wait for: a device may write it on another thread, in order, and
    // log a failure there. The default writes it at once. False when the file could not be written:
    // at once, or (written later) when its last write failed.
    virtual bool saveFileLater(const std::string& path, const std::string& text) {
        return saveFile(path, text);
    }
    // Waits until the saves handed to saveFileLater are on disk.
    virtual void finishWrites() {}
    // Moves a save that cannot be read out of the way once the writes before it are on disk
    // (fileaccess::setAside: noted for the start's box). The path it went to; empty when it stayed.
    std::string setAsideSave(const std::string& path);
    // The saves handed to saveFileLater whose last write failed.
    virtual std::vector<std::string> failingSaves() { return {}; }
    // Writes the failing saves once more (as last handed over).
    virtual void retryFailingSaves() {}

    virtual std::vector<std::string> getPreferredLanguages() = 0;

    // Purchases.
    virtual bool hasInApp() = 0;
    virtual void requestProducts(std::vector<InAppStoreRecord>& products, std::recursive_mutex& lock,
                                 std::function<void()> done) = 0;
    // 0 when the store's product data is available.
    virtual int getProductsState() = 0;
    virtual void retrievePurchases(std::vector<StorePurchase>& purchases, std::recursive_mutex& lock,
                                   std::function<void(bool)> done) = 0;
    virtual bool hasBankScreen() = 0;
    virtual void showBankScreen() = 0;
    virtual bool hasInAppSupport() = 0;
    virtual void buyProduct(const std::string& productId, StoreAnswerCallback callback) = 0;
    virtual void confirmPurchase(const std::string& receipt, const std::string& productId,
                                 StoreAnswerCallback callback) = 0;
    virtual void finishPurchase(const std::string& receipt, const std::string& productId);

    virtual GameType getGameType() = 0;
    virtual void setGameType(GameType gameType) = 0;

    // Social networks.
    virtual void loginFacebook(SocialLoginHandler* handler) = 0;
    virtual void loginTwitter(SocialLoginHandler* handler) = 0;
    virtual void loginGooglePlus(SocialLoginHandler* handler) = 0;
    virtual void rateGame() = 0;
    virtual bool hasTwitterSupport() = 0;
    virtual bool hasFacebookSupport() = 0;
    virtual bool hasGooglePlusSupport() = 0;
    virtual bool hasShareSupport() = 0;
    virtual std::string getFullMarketLink() = 0;
    virtual void reportEvent(const std::string& name, const std::string& parameters) = 0;
    virtual int requestRemoteImage(const std::string& name, bool flag, RemoteImageListener* listener) = 0;
    // Loads a picture through the image's own loader; 1 for a null image.
    virtual int loadImage(const std::string& fileName, bool keepPixels, ofImage* image) = 0;
    virtual std::string getSocialLink(const std::string& word) = 0;

    // Notifications.
    virtual bool hasRemoteNotifications() = 0;
    virtual void setRemoteNotificationState(bool on) = 0;
    virtual bool getRemoteNotificationState() = 0;
    virtual std::string getGiftLink() = 0;
    virtual bool hasLocalNotifications() = 0;
    virtual void scheduleLocalNotification(const std::string& text, const std::string& action,
                                           int delaySeconds) = 0;
    virtual void cancelLocalNotifications() = 0;

    virtual SocialNetwork* hasSocialNetwork() = 0;
    virtual bool hasSystemAchievementsScreen() = 0;
    virtual bool hasSystemLeaderboardsScreen() = 0;
    virtual bool hasLeaderboard() = 0;
    virtual bool keepsMusicVolume() = 0;
    // Whether two music streams may sound at once.
    virtual bool canCrossfadeMusic() = 0;
    virtual std::string getStatisticsExtra() = 0;
    virtual std::string getMarketLink() = 0;
    virtual std::string getInviteImageUrl() = 0;

    // Store pages of the maker's titles.
    virtual std::string getAllHollinGamesLink() = 0;
    virtual std::string getZALink() = 0;
    virtual std::string getZBLink() = 0;
    virtual std::string getZCLink() = 0;
    virtual std::string getZLLink() = 0;
    virtual std::string getZMLink() = 0;
    virtual std::string getZVLink() = 0;
    virtual std::string getZAFreeLink() = 0;
    virtual std::string getZBFreeLink() = 0;
    virtual std::string getZCFreeLink() = 0;
    virtual std::string getZLFreeLink() = 0;
    virtual std::string getZMFreeLink() = 0;
    virtual std::string getZVFreeLink() = 0;
    // A link from "data/links.plist" under the dotted key path.
    virtual std::string getLinkFromPlist(const std::string& keyPath);

    // A new vertex buffer of that many vertices, owned by the caller; null for 0.
    virtual OGLVertexBuffer* createVertexBuffer(int capacity) = 0;
    virtual bool hasVideoAds() = 0;
    virtual bool playVideoAd(const std::string& request) = 0;
    virtual bool canCheckInstalledGames() = 0;
    virtual bool isGameInstalled(int titleIndex, int kind) = 0;
    virtual bool hasFullscreenSupport() = 0;
    virtual bool isFullscreen() = 0;
    virtual void switchFullscreen() = 0;
    virtual std::string getClipboardText() = 0;
    virtual void setClipboardText(const std::string& text) = 0;
    virtual bool createDirectory(const std::string& path) = 0;
    virtual bool removeDirectory(const std::string& path) = 0;

    // The answer of a named query; empty text for a name not in the table.
    std::string query(const std::string& name) const;

    // Store answers, written by the purchase manager and called by the store's workers.
    StoreAnswerCallback purchaseAnswerCallback;
    StoreAnswerCallback confirmAnswerCallback;
    // Sets both answers, and the web store's copies (its threads never read the fields above).
    void setStoreAnswers(StoreAnswerCallback purchase, StoreAnswerCallback confirm);

    const DeviceServices& getServices() const { return services; }

  protected:
    DeviceServices services;

  private:
    bool isConnected(const std::string& network);

    std::map<std::string, std::function<std::string()>> queries;
};

// The one device of the run.
extern Device* gDevice;

// Edition word ("paid", any case) to code; 0 for any other text.
GameType parseGameType(const std::string& text);
// Edition code to name ("PAID"); empty text for a value not in the table.
std::string gameTypeName(int gameType);
// Title index to its two-letter id; empty text outside 1 to 6.
std::string shortGameIdOf(int titleIndex);
// Two-letter id to title index; 0 for any other text and for "zv".
int titleIndexOf(const std::string& shortId);
// The decimal digits of the text read in order as one number; 0 when there is none.
int digitsToInt(const std::string& text);
