#pragma once

#include <thread>
#include <utility>

#include "platform/Device.h"
#include "platform/MainThreadMailbox.h"
#include "platform/linux/LinkLauncher.h"
#include "platform/linux/X11Clipboard.h"

// The desktop device: identity and capabilities of a personal computer, links through the desktop's
// opener, plain files, the clipboard, window mode, and social log-ins moved to the main thread.
class SteamDevice : public Device {
  public:
    // Message numbers of the social log-ins handed to the main thread.
    static constexpr int kTwitterLoginMessage = 0x8003;
    static constexpr int kFacebookLoginMessage = 0x8004;

    explicit SteamDevice(const DeviceServices& services = {});
    ~SteamDevice() override;

    void quit() override;
    std::string getUDID() override;
    std::string getPushToken() override { return {}; }
    std::string getVersion() override { return "2.1.0"; }
    std::string getRegion() override { return {}; }
    std::string getPlatform() override { return "WIN32"; }
    std::string getStore() override { return "STEAM"; }
    static constexpr const char* kGameId = "ZentriAlto";
    std::string getGameID() override { return kGameId; }
    std::string getShortGameID() override { return "za"; }
    std::string getDeviceDesc() override { return "PC"; }
    std::string getTimeZone() override { return "0"; }
    std::string getDeviceResolution() override;
    int getDeviceTypeCode() override { return 1; }
    std::string getReviewLink() override { return {}; }
    void openURL(const std::string& link) override;
    void sendMail(const std::string& recipient, const std::string& subject, const std::string& body) override;
    bool canSendMail() override { return false; }
    bool canSendHTMLMail() override { return false; }
    void openLink(const std::string& link) override { openURL(link); }

    bool readFile(const std::string& path, std::string& text) override;
    bool loadFile(const std::string& path, std::string& text) override;
    bool saveFile(const std::string& path, const std::string& text) override;
    bool deleteFile(const std::string& path) override;

    std::vector<std::string> getPreferredLanguages() override { return {"EN"}; }

    bool hasInApp() override { return true; }
    void requestProducts(std::vector<InAppStoreRecord>& products, std::recursive_mutex& lock,
                         std::function<void()> done) override;
    int getProductsState() override { return 0; }
    void retrievePurchases(std::vector<StorePurchase>& purchases, std::recursive_mutex& lock,
                           std::function<void(bool)> done) override;
    bool hasBankScreen() override { return false; }
    void showBankScreen() override {}
    bool hasInAppSupport() override { return true; }
    void buyProduct(const std::string&, StoreAnswerCallback) override {}
    void confirmPurchase(const std::string& receipt, const std::string& productId,
                         StoreAnswerCallback callback) override;

    GameType getGameType() override { return gameType; }
    void setGameType(GameType type) override { gameType = type; }

    void loginFacebook(SocialLoginHandler* handler) override { postSocialLogin(handler); }
    void loginTwitter(SocialLoginHandler* handler) override { postSocialLogin(handler); }
    void loginGooglePlus(SocialLoginHandler* handler) override { postSocialLogin(handler); }
    void rateGame() override {}
    bool hasTwitterSupport() override { return true; }
    bool hasFacebookSupport() override { return true; }
    bool hasGooglePlusSupport() override { return false; }
    bool hasShareSupport() override { return false; }
    std::string getFullMarketLink() override;
    void reportEvent(const std::string&, const std::string&) override {}
    int requestRemoteImage(const std::string& name, bool flag, RemoteImageListener* listener) override;
    int loadImage(const std::string& fileName, bool keepPixels, ofImage* image) override;
    std::string getSocialLink(const std::string& word) override;

    bool hasRemoteNotifications() override { return false; }
    void setRemoteNotificationState(bool on) override { remoteNotificationState = on; }
    bool getRemoteNotificationState() override { return remoteNotificationState; }
    std::string getGiftLink() override;
    bool hasLocalNotifications() override { return true; }
    void scheduleLocalNotification(const std::string&, const std::string&, int) override {}
    void cancelLocalNotifications() override {}

    SocialNetwork* hasSocialNetwork() override { return nullptr; }
    bool hasSystemAchievementsScreen() override { return false; }
    bool hasSystemLeaderboardsScreen() override { return false; }
    bool hasLeaderboard() override { return true; }
    bool keepsMusicVolume() override { return true; }
    bool canCrossfadeMusic() override { return true; }
    std::string getStatisticsExtra() override { return {}; }
    std::string getMarketLink() override { return {}; }
    std::string getInviteImageUrl() override { return {}; }

    std::string getAllHollinGamesLink() override { return {}; }
    std::string getZALink() override { return {}; }
    std::string getZBLink() override { return {}; }
    std::string getZCLink() override { return {}; }
    std::string getZLLink() override { return {}; }
    std::string getZMLink() override { return {}; }
    std::string getZVLink() override { return {}; }
    std::string getZAFreeLink() override { return {}; }
    std::string getZBFreeLink() override { return {}; }
    std::string getZCFreeLink() override { return {}; }
    std::string getZLFreeLink() override { return {}; }
    std::string getZMFreeLink() override { return {}; }
    std::string getZVFreeLink() override { return {}; }

    OGLVertexBuffer* createVertexBuffer(int capacity) override;
    bool hasVideoAds() override { return false; }
    bool playVideoAd(const std::string&) override { return false; }
    bool canCheckInstalledGames() override { return false; }
    bool isGameInstalled(int, int) override { return false; }
    bool hasFullscreenSupport() override { return true; }
    bool isFullscreen() override;
    void switchFullscreen() override;
    std::string getClipboardText() override { return clipboard.getText(); }
    void setClipboardText(const std::string& text) override { clipboard.setText(text); }
    bool createDirectory(const std::string& path) override;
    bool removeDirectory(const std::string& path) override;

    // Minimises the game window and puts the game to rest.
    virtual void minimizeWindow();
    // Restores the game window and wakes the game.
    virtual void restoreWindow();

    // Starts a social log-in; the login window is always opened on the main thread.
    void postSocialLogin(SocialLoginHandler* handler);
    // Opens the login window of the message (main thread only).
    void handleSocialMessage(SocialLoginHandler* handler, int message);
    // Serves at most one log-in that another thread handed over; true when one was served.
    bool serveMainThreadMessage();

    // The maker's web address, and the title's page on it (the facebook redirect address).
    static constexpr const char* kMakerHomePage = "https://www.hollin.example/";
    static constexpr const char* kTitleWebAddress = "https://www.hollin.example/games/zentri-alto";
    // The text of the box shown when no browser could be opened for a link.
    static constexpr const char* kNoBrowserText = "NO_WEB_BROWSER";

  protected:
    LinkLauncher& linkLauncher() { return launcher; }

  private:
    GameType gameType = GAME_TYPE_PAID;
    bool remoteNotificationState = true;
    std::thread::id mainThreadId;
    MainThreadMailbox<std::pair<int, SocialLoginHandler*>> mailbox;
    LinkLauncher launcher;
    X11Clipboard clipboard;
};
