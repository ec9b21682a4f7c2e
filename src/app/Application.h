#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/ApplicationServices.h"
#include "foundation/OnlineSettings.h"
#include "app/CheatCodes.h"
#include "app/IApplicationCore.h"
#include "app/IZentriGame.h"
#include "app/SetupQueue.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "foundation/QuoteTable.h"
#include "foundation/SchedulerTime.h"
#include "foundation/SimpleMessageQueue.h"
#include "foundation/StringStringProperty.h"
#include "foundation/Utf8.h"
#include "game/GameFlow.h"
#include "game/GameServices.h"
#include "graphics/ImageManager.h"
#include "graphics/PicturePreload.h"
#include "screens/GameUiHost.h"
#include "ui/UiHost.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/dialogs/MessageBoxRegistry.h"
#include "ui/dialogs/WaitScreen.h"
#include "ui/layouts/ChangeWidgetController.h"
#include "ui/widgets/Widget.h"

class AchievementsMng;
class ApplicationShop;
class ApplicationNotifications;
class Commodity;
class Shop;
class OnlineServices;
class ApplicationCloud;
class CloudIdentity;
class SocialNetworks;
struct FeaturedServices;
class ArtifactMng;
class ProfileHost;
class ProfileStore;
class Config;
class ElementImagesManager2;
class GroupImagesManager;
class ConfigFiles;
class FontManager;
class LayoutManager;
class Localization;
class MusicManager;

class SaveFileStore;
class SoundManager;

// The game controller: owns the managers of the running game, runs their set-up (also steps that
// other threads queue for the main thread), chooses the aspect and image set for the window, routes
// pointer and key input to the dialog layer and the current screen, updates and draws each frame,
// and is the navigation's owner and the interface's host. One per run, reached through gApplication.
class Application : public IApplicationCore,
                    public SetupQueue<Application>,
                    public CommandHandler,
                    public ChangeWidgetControllerDelegate,
                    public DialogLayoutDelegate,
                    public DialogDelegate,
                    public EventListener,
                    public NetworkingDelegate,
                    public TimerListener,
                    public GameUiHost,
                    public ResolutionPaths,
                    public StringStringProperty {
  public:
    // Milliseconds of queued set-up steps per frame once the game has started.
    static constexpr uint32_t kStartedSetupBudgetMs = 14;

    Application();
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The services of the running game that exist; set before the start of the game.
    void setServices(const ApplicationServices& services) { services_ = services; }
    const ApplicationServices& getServices() const { return services_; }
    // The addresses and secrets of the online services; off when empty. Set before the set-up.
    void setOnlineSettings(const OnlineSettings& settings) override { onlineSettings_ = settings; }
    const OnlineSettings& getOnlineSettings() const { return onlineSettings_; }
    // The calendar clock, seconds since 1970 (tests give their own).
    void setCalendarClock(std::function<int64_t()> clock) { calendarClock_ = std::move(clock); }
    int64_t calendarTime() const;
    // Where the games and the achievements keep their saves; the default files when null.
    // Set before the start of the game.
    void setSaveFiles(SaveFileStore* files) { saveFiles_ = files; }
    SaveFileStore* getSaveFiles() const override { return saveFiles_; }

    // --- paths ----------------------------------------------------------------------------------
    void setResourceRoot(const std::string& root) override;
    // The user folder changes when another profile becomes active; any thread may build paths.
    void setUserFolder(const std::string& folder) override;
    std::string getUserFolder() const;
    std::string getUserFilePath(const std::string& name) const override;
    // The data file of name under the resource root. Names given from the top of the resources
    // with "data/" ("data/config.txt") are found in the data folder itself, which is the root.
    std::string getResourcePath(const std::string& name) const override;
    // In the image set of that level; empty while there is no image manager.
    std::string getResolutionPath(const std::string& name, int level = 0) const override;
    std::string getResolutionPath(const std::string& name, int key) override {
        return static_cast<const Application*>(this)->getResolutionPath(name, key);
    }
    std::string getAspectPath(const std::string& name) const override;
    const std::string& getResourceRoot() const { return resourceRoot_; }
    const std::string& getAspectFolder() const { return aspectFolder_; }

    // --- set-up ---------------------------------------------------------------------------------
    // Configuration, image manager, aspect and image set, shrink list, fonts and the screens.
    void setup() override;
    // The players' profiles; the active one's folder becomes the user folder.
    void createProfiles();
    void createConfig();
    void createImageManager();
    void chooseAspect();
    void chooseResolution();
    void loadShrinkList();
    void loadFonts();
    void loadLayouts();
    std::string startProblem() const override { return startProblem_; }

    // A changed configuration is saved; a failed save is tried again at most once a second, and
    // the player is told once when it keeps failing.
    void saveConfigIfChanged();
    static constexpr uint32_t kConfigRetryMs = 1000;
    static constexpr int kConfigFailuresBeforeNotice = 3;
    int getConfigSaveFailures() const { return configSaveFailures_; }

    // Set-up steps. The two picture steps first make the textures of the pictures decoded ahead, a
    // few a frame (running again until all are made).
    void loadGroupImages();
    // Loads the element pictures when they are not loaded yet.
    ElementImagesManager2* getElementImagesManager();
    void loadElementImages();
    static constexpr size_t kPictureUploadsPerFrame = 2;
    // How long a frame waits for the loader to finish the next picture (within the set-up budget).
    static constexpr uint32_t kPictureWaitMs = 8;
    // The group and element pictures, asked of the image loader at the start.
    void requestStartPictures();
    PicturePreload& startPictures() { return startPictures_; }
    GroupImagesManager* getGroupImagesManager() const { return groupImages_.get(); }
    void loadLanguage();
    void loadQuotesAndMessages();
    void rebuildGlyphs();
    // The last set-up step: the first screen read and its pictures decoded by the image loader
    // while the splash shows, so that the switch to it only makes their textures. Runs again each
    // frame until the loader is done, in at most kFirstScreenWaitFrames frames.
    void preloadFirstScreen();
    static constexpr int kFirstScreenWaitFrames = 30;
    void emptyStep() {}

    // The start of the game, once, on the splash's worker thread.
    void startGame();
    void finishGameStart();
    // The game flow with its games and saves.
    void startGames();
    void createAchievementsMng();
    // Brings the saves of older releases to the current form: once the games are loaded, and again
    // (restore set) after saves were restored from an archive.
    void convertSaves(bool restore);
    // The listed per-user files (".xml" and ".json", and ".txt" when asked) as one zip archive of
    // their plain contents for the cloud saves, its length in length; null and 0 when none could be
    // made or a readable file could not be added; null alone when length is null.
    std::unique_ptr<uint8_t[]> writeSaveArchive(const std::vector<std::string>& names, size_t* length,
                                                bool includeTxt);
    // Writes the files of a downloaded archive into the user folder and converts the saves again.
    // The whole archive is checked first: a damaged or refused one writes nothing and answers false.
    bool readSaveArchive(const uint8_t* bytes, size_t length);
    // Puts a set staged beside the user folder (stageSaveFolder) in place and converts the saves
    // again; false when nothing changed.
    bool replaceStagedSaves();
    // After the saves were replaced: every reloadable object and the games read again, then the
    // main menu.
    void reloadGame();
    // Opens a link in the player's browser from any thread (the logins open theirs from the
    // transport's): the device opens it in the main thread's next frame, since opening sets the
    // window aside. False without a device.
    bool openLinkFromAnyThread(const std::string& link);
    // The social network's login as the cloud saves ask it; "not logged in" while none is set.
    // Not owned; set before the start of the game.
    void setCloudIdentity(CloudIdentity* identity) { cloudIdentity_ = identity; }
    ApplicationCloud* getCloud() const { return cloud_.get(); }
    void setupSounds();
    void loadFeaturedBanners();
    void loadCommodities();
    void createStatistics();
    void createCloudManager();
    void createArtifactMng();
    void createNotificationMng();
    void createRemoteNotifications();
    void createInAppManager();
    void createTitleController();
    void loadVideoAds();
    // Set-up steps for the main thread.
    void createLocalNotifications();
    void cancelLocalNotifications();
    // Counts a foreground period once: "social_net_session_number" and "social_net_session_begin".
    void countSocialSession();
    // Queues the steps that load the language of "options_language" again and lay every loaded
    // screen's texts out anew; with the flag, a wait screen shows meanwhile.
    void queueLanguageReload(bool showWait);
    void showWaitScreenStep();
    void hideWaitScreenStep();
    // The steps the set-up queue still holds, in order.
    std::vector<Step> queuedSteps() const { return pendingSteps(); }

    // --- server answers (on the server client's worker thread) ----------------------------------
    void onConfigReceived(std::string text) override;
    void onStartGameReceived(std::string text) override;
    void applyPinCodeReset();
    void onTimer(double* firedAt) override;
    // Settings a server answer may not set: every key but the server's own (configKeyOrigin).
    static bool isRefusedServerKey(const std::string& key);
    // The answer without the lines of refused keys; each refused key is logged.
    static std::string withoutRefusedKeys(const std::string& text,
                                          std::vector<std::string>* refused = nullptr);

    // The splash, acquired from the screens after set-up; without one the game starts at once.
    bool beginSplash() override;
    bool updateSplash(double& dt) override;
    void drawSplash() override;

    // --- the frame ------------------------------------------------------------------------------
    void update(double& dt) override;
    void draw() override;
    void touchDown(const ofPoint& point) override;
    // Whether a press now would reach the top dialog or the screen and be taken there.
    bool takesTouches();
    void touchMove(const ofPoint& point) override;
    void touchUp(const ofPoint& point) override;
    void hover(const ofPoint& point) override;
    void wheel(const ofPoint& point) override;
    void touchesBegan(const std::vector<ofPoint>& touches) override;
    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void onFocusLost() override;
    void onFocusGained() override;
    void resetToMainMenu();
    // Saves the current game and the achievements; a failure is reported and tried again by the
    // frames that follow, at most once a second.
    bool saveProgress();
    bool isProgressSaveOwed() const { return progressSaveOwed_; }
    // 0 idle, 1 regaining the focus, 2 losing it.
    int getFocusState() const { return focusState_; }
    // How the frames went, for a stall's diagnosis: updates run, updates that only ran setup
    // steps, and the last update's step in milliseconds.
    struct FrameCounts {
        uint64_t updates = 0;
        uint64_t heldBySetup = 0;
        double lastDt = 0.0;
    };
    const FrameCounts& getFrameCounts() const { return frameCounts_; }
    bool isVisitOpen() const { return visitOpen_; }

    // --- navigation -----------------------------------------------------------------------------
    // "back" returns to the previous screen while the history is on.
    void gotoLayout(const std::string& name, const std::string& animation);
    void showMainMenu();
    Layout* getCurrentLayout() const override;
    bool hasScreen(const std::string& name) const override;
    bool isLayoutChangeBusy() const override { return navigation_.isBusy(); }
    bool isDialogBusy() const override;
    bool hasPlanetNews() const override;
    // The shop's good of that name; null without one.
    Commodity* findShopGood(const std::string& name);
    // The title controller's own reminders.
    void scheduleTitleReminders();
    // A push message's text from the platform; the run counts as started from a push message.
    void onRemoteNotification(const std::string& text);
    // 1 after a push message arrived, 2 after a start from a local reminder, else 0.
    int getLaunchReason() const { return launchReason_; }
    // Sends the device's push token ("social_net_PushToken") to the game server, when online.
    void sendPushToken();
    // The goods and the reward box of the shop the Application owns; null when the services put in another.
    Shop* getOwnShop();
    void changeLayout(const std::string& name, const std::string& animation) override {
        gotoLayout(name, animation);
    }
    Config* getConfigStore() const override { return config_.get(); }
    // The layout file the screen gets when the navigation next fetches it.
    void setPendingLayoutFile(const std::string& screen, const std::string& file);

    void onWidgetWillChange(ChangeWidgetController* controller, const std::string& name) override;
    void onWidgetDidChange(ChangeWidgetController* controller, const std::string& name) override;
    Widget* getWidget(ChangeWidgetController* controller, const std::string& name) override;
    Widget* acquireWidget(ChangeWidgetController* controller, const std::string& name) override;
    void releaseWidget(ChangeWidgetController* controller, const std::string& name) override;

    // The dialog layer as the host of the dialogs the Application's queue shows.
    void showDialog(Dialog* dialog, DialogTag tag) override;
    void hideDialog(Dialog* dialog, DialogTag tag) override;
    void onDialogShow(Dialog* dialog, DialogTag tag) override;
    void onDialogResult(Dialog* dialog, DialogTag tag) override;
    DialogManager& getDialogManager() { return dialogManager_; }
    const std::vector<WidgetRef>& getOpenDialogs() const { return openDialogs_; }
    // Escape, the desktop's back key: routed as every key, the dialogs and screens take it.
    static constexpr int kEscapeKey = Widget::kBackKey;
    // Tags of the Application's own boxes.
    static constexpr DialogTag kRestorePurchasesTag = 1;
    static constexpr DialogTag kExitTag = 2;
    bool isExitBoxOpen() const { return exitBoxOpen_; }

    // --- message boxes ----------------------------------------------------------------------------
    // The default box filled with a message key and one (centred) or two button keys and posted to
    // the queue; null when no box could be made. From another thread the request is handed to the
    // main thread, which shows the box in its next frame, and null is answered.
    JMessageBox* showMessageBox(DialogDelegate* delegate, DialogTag tag, const std::string& message,
                                const std::string& first, const std::string& second = "") override;
    JMessageBox* showPlainMessageBox(DialogDelegate* delegate, DialogTag tag, const std::string& message,
                                     const std::string& first, const std::string& second = "");
    // The same with the box of that layout file.
    JMessageBox* showMessageBoxFromLayout(const std::string& layout, DialogDelegate* delegate, DialogTag tag,
                                          const std::string& message, const std::string& first,
                                          const std::string& second = "") override;
    // Fills a box (the texts of its last use are cleared first) and posts it with the Application
    // as its host.
    JMessageBox* fillMessageBox(JMessageBox* box, DialogDelegate* delegate, DialogTag tag,
                                const std::string& message, const std::string& first,
                                const std::string& second) override;
    // The queue keeps the box and deletes it once it is done with it.
    JMessageBox* postOwnedMessageBox(std::unique_ptr<JMessageBox> box) override;
    void postDialog(Dialog* dialog, DialogDelegate* delegate, DialogTag tag) override {
        dialogManager_.postDialog(dialog, this, delegate, tag);
    }
    MessageBoxRegistry& getMessageBoxes() { return messageBoxes_; }
    // The exit confirmation, once while it is up.
    void confirmExit() override;
    bool hasStarted() const override { return gameStarted_.load(); }
    // Told at start-up that progress cannot be kept; the player hears it once the game has started.
    void warnProgressNotKept(const std::string& folder) override;
    void tellProgressNotKept();

    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    // Empties the board's "firstShowPlanet" list and adds "1" when that game's episode asks for it.
    void updateFirstShowPlanet(const std::string& package);
    // Opens the link of a text key (the encyclopedia's articles).
    void openWikipedia(const std::string& key);
    bool onEvent(Event* event) override;

    // --- the interface's host -------------------------------------------------------------------
    bool readDataFile(const std::string& path, std::string& text) const override;
    ofPoint getPointerPosition() const override { return touchPoint_; }
    int64_t getCurrentTime() const override { return currentTime_.load(); }
    SimpleMessageQueue& getMessageBoard() const override { return messageBoard_; }
    // The clock of the set-up queue's budget.
    uint32_t getMilliseconds() const override { return now(); }
    std::string queryDevice(const std::string& name) const override;
    std::string getConfigString(const std::string& key) const override;
    std::vector<std::string> listConfigKeys() const override;
    ImageManager* getImageManager() const override { return imageManager_.get(); }
    FontManager* getFontManager() const override { return fontManager_.get(); }
    // Null until the start has made them.
    SoundManager* getSoundManager() const override {
        return soundsReady_.load(std::memory_order_acquire) ? soundManager_.get() : nullptr;
    }
    std::unique_ptr<WaitScreen>& getWaitScreenSlot() override { return waitScreen_; }
    bool getShowCrossPromo() const override;
    // The goods of the shop service; null without one.
    FlowCommodity* findCommodity(const std::string& name) const override;
    // The purchase manager's answers; none before the game starts.
    bool isStarterKitOfferAvailable() const override;
    std::string findInAppStoreId(const std::string& key) const override;
    bool hasInAppBonus(const std::string& storeId) const override;
    std::vector<InAppBonusPack> getInAppBonusPacks() const override;
    bool doWeHaveOffers() const override;
    int64_t getX2OfferTimeLeft() const override;
    int64_t getActionTimeLeft() const override;

    // --- state ----------------------------------------------------------------------------------
    Config* getConfig() override { return config_.get(); }
    void setScreenPlanner(std::function<void(Config*)> planner) override { screenPlanner_ = std::move(planner); }
    ProfileStore* getProfiles() const { return profiles_.get(); }
    // The settings that follow the profile that has just become active, and its saves converted.
    void onProfileActivated();
    // The screens kept for a quick return are taken down while the data they save into is still
    // the active player's.
    void closeKeptScreens();
    LayoutManager* getLayoutManager() const { return layoutManager_.get(); }
    Localization* getLocalization() const { return localization_.get(); }
    MusicManager* getMusicManager() const override {
        return soundsReady_.load(std::memory_order_acquire) ? musicManager_.get() : nullptr;
    }
    ChangeWidgetController& getNavigation() { return navigation_; }
    Widget& getDialogLayer() { return dialogLayer_; }
    GameFlow& getGameFlowRef() { return gameFlow_; }
    GameFlow* getGameFlow() const override { return const_cast<GameFlow*>(&gameFlow_); }
    ElementImagesManager2* getElementPictures() const override { return elementImages_.get(); }
    GroupImagesManager* getGroupPictures() const override { return groupImages_.get(); }
    ElementImagesManager2* loadElementPictures() override { return getElementImagesManager(); }
    SocialService* getSocialService() const override { return services_.social; }
    bool isLandscapeLayoutSet() const override;
    SchedulerTime& getTimers() { return timers_; }
    AchievementsMng* getAchievements() const { return achievements_.get(); }
    ArtifactMng* getArtifacts() const { return artifacts_.get(); }
    QuoteTable* getQuoteTable() const override { return quoteTable_.get(); }
    // What the games and the game flow take of the Application.
    FlowShell& getFlowShell();
    GameHost& getGameHost();
    GameSettings* getGameSettings() const { return gameSettings_.get(); }
    bool isGameStarted() const { return gameStarted_.load(); }
    bool isSetupJustDone() const { return setupJustDone_.load(); }
    uint32_t getSetupBudget() const { return setupBudget_.load(); }
    const CharacterSet& getCharacterSet() const { return characterSet_; }
    // The debug codes of the PIN screen.
    CheatCodes& getCheatCodes() { return *cheatCodes_; }

  private:
    // Waits until the start of the game on the splash's worker, if one runs, has ended.
    void waitForStart();
    void registerCheats();
    bool commandLink(const std::vector<std::string>& params);
    bool commandBuy(const std::vector<std::string>& params);
    bool commandPlayEpisode(const std::vector<std::string>& params);
    bool commandSelectEpisode(const std::vector<std::string>& params);
    bool commandShowGameProgress(const std::vector<std::string>& params);
    bool commandMainMenuPlay();
    void commandInvite();
    void commandRateGame();
    void commandShowPromoBox();
    // Runs the request on the main thread in its next frame.
    void handToMainThread(std::function<void()> request);
    // The online services of the settings, started when the game starts; stopped first when the
    // Application goes.
    void createOnlineServices();
    void createSocialNetworks();
    // What the featured banners take of the program: the save files, the per-user picture folder
    // and, when online, the transport's picture downloads.
    FeaturedServices bannerServices(bool online);
    void startOnlineServices();
    void stopOnlineServices();
    bool onMainThread() const { return std::this_thread::get_id() == mainThread_; }
    void retryProgressSave();
    // Saves written later that failed: told once, written again as the settings are.
    void watchFailingSaves();
    // Every loaded screen and open dialog lays its texts out again.
    void relayoutTexts();
    // No dialog is open and the screen is neither changing nor missing.
    bool isScreenSettled() const;
    void applyPendingLayoutFile(const std::string& name, Widget* screen);

    std::unique_ptr<ConfigFiles> configFiles_;
    std::unique_ptr<LayoutManager> layoutManager_;
    std::unique_ptr<FontManager> fontManager_;
    std::unique_ptr<ImageManager> imageManager_;
    std::unique_ptr<Config> config_;
    std::function<void(Config*)> screenPlanner_;
    std::unique_ptr<Localization> localization_;
    std::unique_ptr<QuoteTable> quoteTable_;
    ChangeWidgetController navigation_;
    std::unique_ptr<GroupImagesManager> groupImages_;
    std::unique_ptr<ElementImagesManager2> elementImages_;
    PicturePreload startPictures_;
    mutable SimpleMessageQueue messageBoard_;
    GameFlow gameFlow_;
    std::unique_ptr<AchievementsMng> achievements_;
    std::unique_ptr<ArtifactMng> artifacts_;
    std::atomic<uint32_t> setupBudget_{0};
    mutable std::mutex userFolderLock_;
    std::string userFolder_;
    std::unique_ptr<ProfileHost> profileHost_;
    std::unique_ptr<ProfileStore> profiles_;
    std::string resourceRoot_;
    std::unique_ptr<SoundManager> soundManager_;
    std::unique_ptr<MusicManager> musicManager_;
    std::atomic<bool> soundsReady_{false};
    std::string aspectFolder_;
    ofPoint touchPoint_;
    std::map<std::string, std::string> pendingLayoutFiles_;
    DialogManager dialogManager_;
    std::vector<WidgetRef> openDialogs_;
    Widget dialogLayer_;
    SchedulerTime timers_;
    double configUpdateElapsed_ = 0.0;
    std::atomic<bool> gameStarted_{false};
    CharacterSet characterSet_;
    std::atomic<bool> setupJustDone_{false};
    float runningSeconds_ = 0.0f;
    FrameCounts frameCounts_;
    std::atomic<int64_t> currentTime_{0};
    std::atomic<int64_t> drawTime_{0};
    UiHost* previousHost_ = nullptr;
    bool previousPowerOfTwo_ = false;
    Layout* splash_ = nullptr;
    uint32_t lastConfigSaveMs_ = 0;
    bool configSaveTried_ = false;
    int configSaveFailures_ = 0;
    std::string startProblem_;
    bool exitBoxOpen_ = false;
    // The current wait screen.
    std::unique_ptr<WaitScreen> waitScreen_;
    MessageBoxRegistry messageBoxes_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::mutex handOverLock_;
    std::vector<std::function<void()>> handedOver_;
    std::string progressNotKept_;
    bool progressNotKeptTold_ = false;
    // The start asked for the main menu before the game had started.
    std::atomic<bool> mainMenuWanted_{false};
    // How often preloadFirstScreen has run.
    int firstScreenPreloadRuns_ = 0;
    std::unique_ptr<FlowShell> flowShell_;
    std::unique_ptr<GameHost> gameHost_;
    std::unique_ptr<GameSettings> gameSettings_;
    // The "$device", "$config", "$promo" and "$offers" symbols of the package list.
    WidgetXmlSymbolResolver packageSymbols_;
    ApplicationServices services_;
    OnlineSettings onlineSettings_;
    std::function<int64_t()> calendarClock_;
    SaveFileStore* saveFiles_ = nullptr;
    std::unique_ptr<IZentriGame> titleController_;
    std::recursive_mutex focusLock_;
    int focusState_ = 0;
    bool visitOpen_ = false;
    bool progressSaveOwed_ = false;
    uint32_t lastProgressSaveMs_ = 0;
    bool failingSavesTold_ = false;
    uint32_t lastFailingSavesRetryMs_ = 0;
    bool localNotificationsMade_ = false;
    bool remoteNotificationsMade_ = false;
    std::unique_ptr<CheatCodes> cheatCodes_;
    // The shop service of the running game, unless the services put in another.
    std::unique_ptr<ApplicationShop> ownShop_;
    // The notification log and the reminders, unless the services put in others.
    std::unique_ptr<ApplicationNotifications> ownNotifications_;
    int launchReason_ = 0;
    std::unique_ptr<OnlineServices> online_;
    CloudIdentity* cloudIdentity_ = nullptr;
    // The Facebook login as the cloud saves see it, while the social networks run.
    std::unique_ptr<CloudIdentity> socialIdentity_;
    // Goes before the online services, whose transport it uses.
    std::unique_ptr<ApplicationCloud> cloud_;
    std::unique_ptr<SocialNetworks> social_;  // goes before online_: its handlers use the transport
};

// The Application of the run; null before it is made and after it is gone.
extern Application* gApplication;
