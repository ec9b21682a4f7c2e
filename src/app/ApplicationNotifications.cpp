/*
 * Builds the notification log, the push manager and the local reminders by filling a struct of
 * callbacks for each and moving it into the new object. Through these callbacks the three reach
 * the device, the texts, the shop and the game flow; device and localization are looked up at each
 * call, so either may be absent at that moment. Each object is made once, and a repeated call
 * returns early. A push text that comes before its manager waits in pendingPush_ until
 * createRemote() delivers it. Scheduling and cancelling reminders does nothing until
 * loadReminders() has made the scheduler.
 */
#include "app/ApplicationNotifications.h"

#include <ctime>

#include "app/Application.h"
#include "app/ApplicationShop.h"
#include "foundation/Config.h"
#include "foundation/Localization.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "game/LogicEpisode.h"
#include "modes/artifacts/ArtifactMng.h"
#include "online/LocalNotificationScheduler.h"
#include "online/NotificationMng.h"
#include "online/RemoteNotifications.h"
#include "platform/Device.h"
#include "shop/BonusChecker.h"
#include "shop/CommodityHint.h"
#include "shop/Shop.h"

namespace {

constexpr const char* kSaveFile = "notifications_save.xml";
constexpr const char* kDictionary = "data/layouts_dictionary.xml";

}  // namespace

ApplicationNotifications::ApplicationNotifications(Application& app) : app_(app) {}

// The log is published through globals, which must not point at it once log_ is destroyed. Each is
// compared first, so a log that someone else has set since stays in place.
ApplicationNotifications::~ApplicationNotifications() {
    if (currentNotificationMng() == log_.get()) setCurrentNotificationMng(nullptr);
    if (&newNotificationCount() == log_.get()) setNewNotificationCount(nullptr);
}

void ApplicationNotifications::createLog() {
    if (log_) return;
    NotificationMngServices services;
    // The save lies in the folder of the profile active at each read and write.
    services.readSave = [this](std::string& text) {
        return gDevice != nullptr && gDevice->loadFile(app_.getUserFilePath(kSaveFile), text);
    };
    services.writeSave = [this](const std::string& text) {
        return gDevice != nullptr && gDevice->saveFile(app_.getUserFilePath(kSaveFile), text);
    };
    services.setAsideSave = [this] {
        return gDevice != nullptr ? gDevice->setAsideSave(app_.getUserFilePath(kSaveFile)) : std::string();
    };
    services.readDictionary = [this](std::string& text) {
        return app_.readDataFile(app_.getResourcePath(kDictionary), text);
    };
    services.clock = [this] { return app_.getCurrentTime(); };
    // From here on the log owns the callbacks. They capture this object and reach the Application
    // through it, so both must outlive the log.
    log_ = std::make_unique<NotificationMng>(std::move(services));
    setNotificationLog(log_.get());
    setCurrentNotificationMng(log_.get());
    setNewNotificationCount(log_.get());
}

// Returns without a trace when the manager exists, or when the device is missing or has no push
// support. A stored push text then simply stays in pendingPush_.
void ApplicationNotifications::createRemote() {
    if (remote_ || gDevice == nullptr || !gDevice->hasRemoteNotifications()) return;
    RemoteNotificationServices services;
    services.config = app_.getConfig();
    services.deviceEnabled = [] { return gDevice != nullptr && gDevice->getRemoteNotificationState(); };
    services.setDeviceEnabled = [](bool on) {
        if (gDevice != nullptr) gDevice->setRemoteNotificationState(on);
    };
    services.showBox = [this](DialogDelegate* delegate, DialogTag tag, const std::string& message,
                              const std::string& first, const std::string& second) {
        app_.showPlainMessageBox(delegate, tag, message, first, second);
    };
    services.text = [](const std::string& key) {
        return gLocalization != nullptr ? gLocalization->getText(key, true) : std::string();
    };
    services.runCommand = [this](const std::string& command, const std::vector<std::string>& params) {
        app_.handleCommand(command, params);
    };
    // Goods and bonus box are raw pointers into the Application's own shop. The shop must
    // therefore exist before this call if a push is to show a bonus, and it must outlive the
    // manager.
    if (Shop* shop = app_.getOwnShop()) {
        services.goods = &shop->goods();
        BonusChecker* box = &shop->rewardBox();
        services.showBonus = [box](const BonusPack& pack, const std::string& message, DialogDelegate* delegate) {
            box->showBonus(nullptr, &pack, message, delegate);
        };
    }
    services.sendPushToken = [this] { app_.sendPushToken(); };
    remote_ = std::make_unique<RemoteNotificationManager>(std::move(services));
    // Delivered after remote_ is set, then cleared so that the same push is not handled twice.
    if (!pendingPush_.empty()) {
        remote_->handleRemoteText(pendingPush_);
        pendingPush_.clear();
    }
}

void ApplicationNotifications::onRemoteNotification(const std::string& text) {
    if (remote_) {
        remote_->handleRemoteText(text);
    } else {
        // One text is kept at most: if A and then B arrive before the manager exists, B replaces A
        // and only B is delivered.
        pendingPush_ = text;
    }
}

void ApplicationNotifications::confirmSetBonuses(bool on, const std::string& event) {
    if (remote_) remote_->confirmSetBonuses(on, event);
}

void ApplicationNotifications::makeReminders() {
    if (reminders_) return;
    LocalNotificationServices services;
    services.schedule = [](const std::string& text, const std::string& action, int delay) {
        if (gDevice != nullptr) gDevice->scheduleLocalNotification(text, action, delay);
    };
    services.cancel = [] {
        if (gDevice != nullptr) gDevice->cancelLocalNotifications();
    };
    services.now = [] { return static_cast<int64_t>(std::time(nullptr)); };
    // A missing localization and an empty text both become nullopt, so the scheduler has a single
    // form of "no text" to handle.
    services.text = [](const std::string& key) -> std::optional<std::string> {
        if (gLocalization == nullptr) return std::nullopt;
        std::string text = gLocalization->getText(key, true);
        if (text.empty()) return std::nullopt;
        return text;
    };
    services.randomKey = [](const std::string& prefix) {
        return gLocalization != nullptr ? gLocalization->randomKeyWithPrefix(prefix) : std::string();
    };
    services.config = app_.getConfig();
    // Captured as a raw pointer by the callbacks below, so the game flow must outlive the
    // scheduler.
    GameFlow* flow = &app_.getGameFlowRef();
    services.progressGroup = [flow] {
        return flow->getPackageList().getProgressGroup(flow->getProgressGroupName(), true);
    };
    services.game = [flow](const std::string& name) -> std::optional<ReminderGame> {
        Game* game = flow->getCurrentGame(name);
        if (game == nullptr) return std::nullopt;
        ReminderGame view;
        // An episode that is open from the start counts as unlocked even while the game's own flag
        // is still false.
        view.unlocked = game->unlocked || (game->episode != nullptr && game->episode->unlockedAtStart);
        view.finished = game->completed;
        view.opened = game->getProgress(true, false).first;
        return view;
    };
    services.hintNames = [flow](const std::string& name) {
        std::vector<std::string> names;
        Game* game = flow->getCurrentGame(name);
        if (game == nullptr) return names;
        LogicReactionInfo reaction = game->chooseHintReaction();
        // The first choice is dropped whole if it lacks either its sources or its results. The
        // list then holds the sources followed by the results: sources a and b with result c give
        // a, b, c. An unknown game gives an empty list.
        if (reaction.sources.names.empty() || reaction.results.names.empty()) reaction = game->chooseAnyHintReaction();
        names.assign(reaction.sources.names.begin(), reaction.sources.names.end());
        names.insert(names.end(), reaction.results.names.begin(), reaction.results.names.end());
        return names;
    };
    services.artifactsLeft = [] {
        ArtifactMng* artifacts = artifactMng();
        if (artifacts == nullptr) return false;
        const auto [assembled, available] = artifacts->countOpenedAndAvailable();
        // With 3 assembled of 5 available this is true, with 5 of 5 false. Without a manager
        // nothing counts as left.
        return assembled < available;
    };
    services.elementOpened = [flow](const std::string& element) {
        Game* game = flow->currentGame();
        return game != nullptr && game->findElement(element) != nullptr;
    };
    Config* config = app_.getConfig();
    services.hintRechargeStamp = [this, config](int i) -> std::optional<int64_t> {
        // The good is found by its name, "hint2" for i = 2, and itself names the settings key of
        // its stamp. A missing good, a good of another type, missing settings and a zero stamp all
        // give nullopt, so zero can't be used as a real time.
        auto* hint = dynamic_cast<CommodityHint*>(app_.findShopGood("hint" + std::to_string(i)));
        if (hint == nullptr || config == nullptr) return std::nullopt;
        const uint32_t stamp = config->getUInt(hint->stampKey());
        if (stamp == 0) return std::nullopt;
        return static_cast<int64_t>(stamp);
    };
    services.titleReminders = [this] { app_.scheduleTitleReminders(); };
    reminders_ = std::make_unique<LocalNotificationScheduler>(std::move(services));
}

void ApplicationNotifications::loadReminders(const std::string& path) {
    makeReminders();
    std::string text;
    // A file that cannot be read is loaded as empty text, which also drops anything a failed read
    // may have left in the string.
    if (!app_.readDataFile(path, text)) text.clear();
    reminders_->load(text);
}

void ApplicationNotifications::scheduleReminders() {
    if (reminders_) reminders_->scheduleAll();
}

void ApplicationNotifications::cancelReminders() {
    if (reminders_) reminders_->cancelAll();
}
