/*
 * Runs the game as a Linux desktop program: it makes the device, the web store and the offer
 * wall's poller, and ties them to the Application. createDevice builds them, onStoreSetup fills in
 * the player's identity and only then starts the store and the poller. What they want done on the
 * main thread waits in two mailboxes that serveThreadMessage empties. The parts hold plain
 * pointers to each other, so the destructor takes them down in a fixed order.
 */
#include "app/LinuxZAApp.h"

#include "app/AppGlutWindow.h"

#include "app/Application.h"
#include "foundation/Config.h"
#include "kit/ofAppGlutWindow.h"
#include "kit/ofAppRunner.h"
#include "kit/ofUtils.h"
#include "app/ApplicationShop.h"
#include "foundation/OnlineSettings.h"
#include "online/Networking.h"
#include "online/Trialpay.h"
#include "online/WebStore.h"
#include "platform/FileAccess.h"
#include "platform/linux/LinuxDevice.h"

#include <ctime>

namespace {

std::unique_ptr<IApplicationCore> orApplication(std::unique_ptr<IApplicationCore> application) {
    if (application) return application;
    return std::make_unique<Application>();
}

}  // namespace

LinuxZAApp::LinuxZAApp(std::unique_ptr<IApplicationCore> app, ScreenScaler* scaler)
    : SteamApp(orApplication(std::move(app)), scaler) {}

LinuxZAApp::~LinuxZAApp() {
    // The web store's threads end first: they report to the Application's purchase manager. The
    // Application goes next: it may still use the device. The device then stops its own threads.
    if (ownWebStore) ownWebStore->stop();
    // The poller's callbacks keep a plain pointer to the Application, so it has to stop before the
    // Application is destroyed.
    if (ownOfferWall) ownOfferWall->stop();
    // The page is global and its functions capture this object, so they are dropped before the
    // members they use.
    offerWallPage() = OfferWallPage();
    application.reset();
    if (gDevice == ownDevice.get()) gDevice = nullptr;
    ownDevice.reset();
    // Stopped above but destroyed only after the device, which was handed a plain pointer to the
    // store.
    ownWebStore.reset();
    ownOfferWall.reset();
}

namespace {

// The game starts full screen unless the player last left it in a window.
bool startsWindowed(const Config* config) {
    // A missing configuration or a missing "Windowed" key both mean full screen.
    return config && config->hasKey("Windowed") ? config->getBool("Windowed") : false;
}

}  // namespace

void LinuxZAApp::setup() {
    // A start in full screen chooses the screen shape and the pictures for the screen, not for the
    // first window.
    application->setScreenPlanner([this](Config* config) {
        ofAppGlutWindow* window = ofAppGlutWindow::current();
        if (!choosesForScreen || startsWindowed(config) || window == nullptr) return;
        const ofPoint screen = window->getScreenSize();
        // A size below one pixel is no usable answer, and the scaler is then left as it is.
        if (screen.x >= 1.0f && screen.y >= 1.0f)
            announceScreenSize(*scaler, static_cast<int>(screen.x), static_cast<int>(screen.y));
    });
    SteamApp::setup();
    Config* config = application->getConfig();
    // The store exists from set-up on: the window keeps its mode there.
    if (auto* window = dynamic_cast<AppGlutWindow*>(ofAppGlutWindow::current())) {
        window->setSettings(config);
        // Frames that show nothing new are skipped unless the player's settings say otherwise.
        if (config && config->hasKey("DrawEveryFrame") && config->getBool("DrawEveryFrame"))
            window->setDrawEveryFrame(true);
    }
    // Set on every start, so without a configuration the game goes to full screen.
    ofSetFullscreen(!startsWindowed(config));
}

// Each Alt key comes under two codes that share one flag, so either code sets or clears it.
bool* LinuxZAApp::flagOf(int key) {
    switch (key) {
        case kKeyEnter:
            return &enterHeld;
        case kKeyF4:
            return &f4Held;
        case kKeyLeftAlt:
        case kKeyLeftAltOther:
            return &leftAltHeld;
        case kKeyRightAlt:
        case kKeyRightAltOther:
            return &rightAltHeld;
        default:
            return nullptr;
    }
}

void LinuxZAApp::keyPressed(int key) {
    // The flag is set before the combinations are tested, so the keys may go down in any order:
    // Alt then F4 and F4 then Alt both end the program.
    if (bool* flag = flagOf(key)) *flag = true;
    // While F4 is held the Enter combination is not looked at; without Alt the key goes on to the
    // Application as usual.
    if (f4Held) {
        if (leftAltHeld || rightAltHeld) {
            terminateApp();
            return;
        }
    } else if (rightAltHeld && enterHeld) {
        ofToggleFullscreen();
        return;
    }
    application->keyPressed(key);
}

void LinuxZAApp::keyReleased(int key) {
    if (bool* flag = flagOf(key)) *flag = false;
    // Releases always reach the Application, even for a key whose press was used up by a
    // combination.
    application->keyReleased(key);
}

void LinuxZAApp::createDevice() {
    // Where the Application reads its configuration: "config.txt" in the data folder.
    std::string root = ofToDataPath("", true);
    while (!root.empty() && root.back() == '/') root.pop_back();
    std::string text;
    dataSettings = std::make_unique<Config>();
    // A data folder "/data/" gives "/data/config.txt". If the file cannot be read the store stays
    // empty, and Settings::getString goes on to the caller's fallback.
    if (fileaccess::readWhole(root + "/config.txt", text)) dataSettings->readFile(text, true);
    DeviceServices services;
    services.settings = &settings;
    services.window = dynamic_cast<DeviceWindow*>(ofGetWindowPtr());
    services.focus = &focus;
    services.notices = &notices;
    services.graphics = &graphics;
    // Null when the program runs with another application core; there is then neither a web store
    // nor an offer wall.
    auto* core = dynamic_cast<Application*>(application.get());
    // A store made earlier is kept when the device is created again, and the new device gets the
    // same one.
    if (!ownWebStore && core != nullptr) {
        const WebStoreSettings store = WebStoreSettings::from(core->getOnlineSettings());
        if (store.complete()) {
            WebStoreServices storeServices;
            // Asked at each call: the identity and the user id are still empty here and are filled
            // by onStoreSetup.
            storeServices.identity = [this] { return pollIdentity; };
            storeServices.userId = [this] { return storeUserId; };
            // Only posted, since the store works on its own threads; serveThreadMessage opens the
            // address on the main thread.
            storeServices.openUrl = [this](const std::string& link) { linksToOpen.post(link); };
            storeServices.clock = [] { return static_cast<int64_t>(std::time(nullptr)); };
            storeServices.readFile = [this](const std::string& path, std::string& text) {
                // Goes through the member at each call, so it uses the device of the moment and
                // fails when there is none.
                return ownDevice && ownDevice->loadFile(path, text);
            };
            storeServices.writeFile = [this](const std::string& path, const std::string& text) {
                return ownDevice && ownDevice->saveFile(path, text);
            };
            // The active player's file, asked at each read and write.
            storeServices.receiptFile = [this] {
                return application ? application->getUserFilePath("xsollo.xml") : std::string();
            };
            ownWebStore = std::make_unique<WebStore>(store, std::move(storeServices));
        }
    }
    if (!ownOfferWall && core != nullptr && core->getOnlineSettings().enabled()) {
        const OnlineSettings& online = core->getOnlineSettings();
        HttpSettings http;
        http.caFile = online.get(OnlineSettings::kCaFile);
        OfferWallServices wall;
        wall.identity = [this] { return pollIdentity; };
        // Grants change the player's goods, so they are queued for the main thread instead of
        // being run by the poller.
        wall.toMainThread = [this](std::function<void()> work) { offerWallGrants.post(std::move(work)); };
        wall.goods = [core]() -> Commodities* {
            // The shop is looked up at each call because it need not exist yet when the poller is
            // made; null says there is none.
            auto* shop = dynamic_cast<ApplicationShop*>(core->getServices().shop);
            return shop != nullptr ? &shop->shop().goods() : nullptr;
        };
        wall.rewardBox = [core]() -> RewardBox* {
            auto* shop = dynamic_cast<ApplicationShop*>(core->getServices().shop);
            return shop != nullptr ? &shop->shop().rewardBox() : nullptr;
        };
        ownOfferWall = std::make_unique<TrialpayMng>(online.get(OnlineSettings::kServerBaseUrl), http, std::move(wall));
        OfferWallPage& page = offerWallPage();
        page.url = online.get(OnlineSettings::kOfferWallUrl);
        page.open = [this](const std::string& link) {
            if (ownDevice) ownDevice->openURL(link);
        };
        page.identity = [this] { return pollIdentity; };
    }
    // Has to be set before the next line hands the services to the device; null when no store was
    // made.
    services.webStore = ownWebStore.get();
    auto created = std::make_unique<LinuxDevice>(services);
    created->setGameType(static_cast<GameType>(gameType));
    // A second creation replaces the first device.
    if (gDevice == ownDevice.get()) gDevice = nullptr;
    // The old device is destroyed here, and gDevice was cleared before, so it does not point at a
    // dead device in the meantime.
    ownDevice = std::move(created);
    gDevice = ownDevice.get();
}

std::string LinuxZAApp::getGameId() {
    // The title's suffix is added to the device's id; without a device the id is just "HOG".
    return (ownDevice ? ownDevice->getGameID() : std::string()) + "HOG";
}

void LinuxZAApp::serveThreadMessage() {
    if (ownDevice) ownDevice->serveMainThreadMessage();
    // The mailbox is emptied even when there is no device, and the addresses are then dropped.
    while (auto link = linksToOpen.take())
        if (ownDevice) ownDevice->openURL(*link);
    // The goods exist once the game has started.
    auto* core = dynamic_cast<Application*>(application.get());
    // Until the game has started nothing is taken out, so early grants wait in the mailbox.
    if (core != nullptr && core->isGameStarted())
        while (auto grant = offerWallGrants.take()) (*grant)();
}

void LinuxZAApp::onStoreSetup() {
    if (!ownDevice || (!ownWebStore && !ownOfferWall)) return;
    const ServerIdentity identity = serverIdentityOf(*ownDevice);
    // Written before either start below, because the threads read it without a lock of its own.
    pollIdentity = {{"udid", identity.udid},         {"platform", identity.platform},
                    {"store", identity.store},       {"version", identity.version},
                    {"game_type", identity.gameType}, {"game_id", identity.gameId}};
    if (ownOfferWall) ownOfferWall->start();
    if (!ownWebStore) return;
    // Device, game and type joined by dots: "a", "b" and "c" give "a.b.c".
    storeUserId = identity.udid + "." + identity.gameId + "." + identity.gameType;
    // Loaded before the start, so the store's threads begin with the stored receipts in place.
    ownWebStore->loadReceipts();
    ownWebStore->start();
}

void LinuxZAApp::Notices::tell(const std::string& textKey) {
    // With another application core, or none, the notice is not shown.
    if (auto* core = dynamic_cast<Application*>(owner.application.get())) core->showPlainMessageBox(nullptr, 0, textKey, "DISMISS");
}

std::string LinuxZAApp::Settings::getString(const std::string& key, const std::string& fallback) const {
    // The device outlives the Application in the destructor, so its settings may be asked for when
    // the Application is already gone.
    Config* config = owner.application ? owner.application->getConfig() : nullptr;
    if (config && config->hasKey(key)) return config->getString(key);
    // Before the Application's settings exist: the data folder's.
    if (owner.dataSettings && owner.dataSettings->hasKey(key)) return owner.dataSettings->getString(key);
    return fallback;
}

bool LinuxZAApp::Settings::getBool(const std::string& key, bool fallback) const {
    Config* config = owner.application ? owner.application->getConfig() : nullptr;
    // Unlike getString, this does not look into the data folder's settings.
    if (!config || !config->hasKey(key)) return fallback;
    return config->getBool(key);
}

void LinuxZAApp::Settings::setBool(const std::string& key, bool value) {
    Config* config = owner.application ? owner.application->getConfig() : nullptr;
    // Without a configuration the value is dropped.
    if (config) config->setBool(key, value);
}
