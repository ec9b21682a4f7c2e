// The Application at play: the steps of the start that make one service each, focus loss and
// regain, the language reload, the game server's answers and the Application's own events.

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/Application.h"
#include "app/ApplicationCloud.h"
#include "app/AppNames.h"
#include "app/HiddenObjectTitleMode.h"
#include "app/PlanetTitleMode.h"
#include "foundation/Config.h"
#include "menus/FeaturedManager.h"
#include "foundation/ConfigRemoteKeys.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/Localization.h"
#include "foundation/StringUtils.h"
#include "foundation/TextTemplate.h"
#include "game/AchievementsMng.h"
#include "graphics/ImageManager.h"
#include "graphics/particles/ParticleSystem.h"
#include "modes/artifacts/ArtifactMng.h"
#include "online/OnlineServices.h"
#include "platform/Device.h"
#include "sound/MusicManager.h"
#include "sound/SoundManager.h"
#include "ui/layouts/Layout.h"
#include "ui/layouts/LayoutManager.h"

// Holds the Application's work around a running game: single start steps, focus changes, saving
// with retries, and answers from the server. Most steps test for their service first, so a start
// without shop, cloud or notifications still goes through. Leaving the focus saves everything and
// frees what can be loaded again; regaining it measures the absence and may lead back to the main
// menu. Server answers pass what belongs to the main thread through handToMainThread(). A failed
// progress save leaves a flag that retryProgressSave() acts on later. The pointer here refers to
// the controller that titleController_ owns.
IZentriGame* currentGame = nullptr;

namespace {

// The event lives on this function's stack, so listeners must not keep a pointer to it.
void post(const char* name, const void* sender) {
    Event event(name, sender);
    EventDispatcher::instance()->dispatch(&event);
}

// Marks the whole subtree, children included. Null is accepted, so callers can pass the result of
// a layout lookup untested.
void markTextsForLayout(Widget* widget) {
    if (widget == nullptr) return;
    widget->setNeedsLayout();
    for (Widget* child : widget->getChildren()) markTextsForLayout(child);
}

}  // namespace

// --- steps of the start ---------------------------------------------------------------------------

void Application::loadFeaturedBanners() {
    // The game's own banners unless the embedding program gave others.
    if (services_.banners == nullptr) services_.banners = &gameFeaturedBanners();
    // Set before the load, which reads through these callbacks. If the transport is made later,
    // createOnlineServices() sets them again with downloads.
    if (services_.banners == &gameFeaturedBanners()) gameFeaturedBanners().setServices(bannerServices(online_ != nullptr));
    BannerService* banners = services_.banners;
    banners->setBannerFile(getUserFilePath("feature.xml"));
    banners->loadBanners();
    // The player's own list wins; the bundled one is read only if that list yields no banner. The
    // bundled path then remains the current banner file until onStartGameReceived() switches back.
    if (banners->bannerCount() != 0) return;
    banners->setBannerFile(getResourcePath("featured/feature.xml"));
    banners->loadBanners();
}

void Application::createRemoteNotifications() {
    if (services_.notifications == nullptr || gDevice == nullptr || !gDevice->hasRemoteNotifications())
        return;
    services_.notifications->createRemote();
    remoteNotificationsMade_ = true;
}

void Application::loadCommodities() {
    if (services_.shop != nullptr) services_.shop->loadCommodities(getResourcePath("shop/commodities.xml"));
}

void Application::createNotificationMng() {
    if (services_.notifications != nullptr) services_.notifications->createLog();
}

void Application::createStatistics() {
    if (services_.statistics != nullptr) services_.statistics->start();
}

void Application::createArtifactMng() {
    // The step can be repeated. The global is cleared before the old manager is destroyed, and
    // only if it points at this one.
    if (artifacts_ && artifactMng() == artifacts_.get()) setArtifactMng(nullptr);
    artifacts_.reset();
    ProgressServices progress;
    progress.files = saveFiles_;
    progress.userFilePath = [this](const std::string& name) { return getUserFilePath(name); };
    progress.readResource = [this](const std::string& name, std::string& text) {
        return readDataFile(getResourcePath(name), text);
    };
    artifacts_ = std::make_unique<ArtifactMng>(progress);
    setArtifactMng(artifacts_.get());
}

void Application::createCloudManager() {
    // A cloud service from the embedding program takes precedence. Otherwise the manager is made
    // once, and only with a transport and a configured endpoint.
    if (services_.cloud != nullptr) {
        services_.cloud->create();
        return;
    }
    const std::string endpoint = onlineSettings_.get(OnlineSettings::kCloudStoreUrl);
    if (cloud_ || !online_ || endpoint.empty()) return;
    // Passed on by reference, so it is static to stay valid for as long as the manager may use it.
    static NoCloudIdentity nobody;
    cloud_ = std::make_unique<ApplicationCloud>(*this, online_->http(), endpoint,
                                                cloudIdentity_ != nullptr ? *cloudIdentity_ : nobody);
}

void Application::createInAppManager() {
    if (services_.shop != nullptr) services_.shop->createInApp("purchases.xml");
}

void Application::loadVideoAds() {
    if (services_.shop != nullptr) services_.shop->loadVideoAds("videoads/videoads.json");
}

void Application::createTitleController() {
    titleController_.reset(ObjectFactory::instance()->create<IZentriGame>(IZentriGame::kFactoryName));
    if (!titleController_) {
        ofLog(OF_LOG_ERROR,
              "no title controller is registered under \"%s\": the title's own parts are missing",
              IZentriGame::kFactoryName);
        return;
    }
    // Set before the modes are plugged in and before init(), so that code they call can already
    // reach the controller through the global.
    currentGame = titleController_.get();
    plugHiddenObjectMode();
    plugPlanetMode();
    titleController_->init();
    titleController_->applyConfig(config_.get());
}

void Application::createLocalNotifications() {
    if (gDevice == nullptr || !gDevice->hasLocalNotifications() || services_.notifications == nullptr) return;
    services_.notifications->loadReminders(getResourcePath("data/notifications.xml"));
    // The game is in front now, so reminders left from the last absence are withdrawn;
    // onFocusLost() schedules them anew.
    services_.notifications->cancelReminders();
    localNotificationsMade_ = true;
}

void Application::cancelLocalNotifications() {
    // The flag is set only where services_.notifications was found present, which is why the
    // pointer isn't tested again.
    if (localNotificationsMade_) services_.notifications->cancelReminders();
}

void Application::countSocialSession() {
    // One visit is counted between two focus losses: visitOpen_ blocks a second count until
    // onFocusLost() clears it.
    if (!config_ || visitOpen_) return;
    config_->setUInt("social_net_session_number", config_->getUInt("social_net_session_number") + 1);
    config_->setUInt("social_net_session_begin", static_cast<uint32_t>(currentTime_.load()));
    config_->save();
    visitOpen_ = true;
}

// --- the language ---------------------------------------------------------------------------------

void Application::showWaitScreenStep() {
    showWaitScreen();
}

void Application::hideWaitScreenStep() {
    hideWaitScreen();
}

// Only queues the steps, so the new texts are not in place when this returns. The wait screen, if
// wanted, encloses the whole reload and needs both its steps, the first and the last.
void Application::queueLanguageReload(bool showWait) {
    if (showWait) push(&Application::showWaitScreenStep);
    push(&Application::loadLanguage);
    push(&Application::loadQuotesAndMessages);
    push(&Application::rebuildGlyphs);
    push(&Application::emptyStep);
    if (showWait) push(&Application::hideWaitScreenStep);
}

void Application::relayoutTexts() {
    if (layoutManager_) {
        for (const auto& [name, entry] : layoutManager_->getEntries())
            markTextsForLayout(layoutManager_->getLayout(name));
    }
    // The dialog layer is marked separately because it is not among the layout manager's entries.
    markTextsForLayout(&dialogLayer_);
}

// --- focus --------------------------------------------------------------------------------------

void Application::onFocusLost() {
    std::lock_guard<std::recursive_mutex> guard(focusLock_);
    // Zero means that no focus change is under way; a loss sets 2 and a gain sets 1. The lock is
    // recursive, so a nested call on the same thread gets past it and is turned away by this test.
    if (focusState_ != 0) return;
    navigation_.clearPreloaded();
    if (Layout* current = getCurrentLayout()) {
        current->onFocusLost();
        double none = 0.0;
        navigation_.update(none);
    }
    focusState_ = 2;
    if (layoutManager_) layoutManager_->unloadUnused();
    ParticleSystem::clearTemplates();
    // Purged after the layouts and particle templates have been dropped, when images that only
    // they used are free to go.
    if (imageManager_) imageManager_->purgeUnused();
    messageBoxes_.clear();
    // During the start only what it has made so far.
    if (MusicManager* music = getMusicManager()) {
        music->appState() = false;
        music->stopMusicNamed(music->getCurrentName());
        double none = 0.0;
        // An update with no elapsed time lets the music act on the stop now instead of waiting for
        // a next frame, which may not come.
        music->update(none);
    }
    Widget::clearXmlCache();
    // The game may not come back: everything is saved now.
    if (gameStarted_.load()) saveProgress();
    if (config_) {
        // onFocusGained() measures the absence from this value, so it is stored before the
        // settings are saved.
        config_->setUInt("social_net_session_end", static_cast<uint32_t>(currentTime_.load()));
        // Settings waiting for their conversion are not saved before it, which is no failure.
        if (!config_->save() && config_->getPendingOldText().empty())
            ofLog(OF_LOG_ERROR, "the settings cannot be saved to %s; the next frames try again",
                  getUserFilePath("config.txt").c_str());
        visitOpen_ = false;
    }
    // Scheduled on leaving and only with the player's option on; the return cancels them again.
    if (localNotificationsMade_ && config_ && config_->getBool("options_notifications"))
        services_.notifications->scheduleReminders();
    post(event_names::kEventApplicationClose, this);
    // Reset after the event, so a listener that triggers another focus change on this thread is
    // ignored while the close is being announced.
    focusState_ = 0;
    if (SoundManager* sounds = getSoundManager()) sounds->unloadSounds();
    if (gameStarted_.load() && services_.statistics != nullptr) services_.statistics->onFocusLost();
}

void Application::onFocusGained() {
    if (gameStarted_.load() && services_.statistics != nullptr) services_.statistics->onFocusRegained();
    std::lock_guard<std::recursive_mutex> guard(focusLock_);
    if (focusState_ != 0) return;
    focusState_ = 1;
    countSocialSession();
    if (config_) {
        const int64_t away =
            calendarTime() - static_cast<int64_t>(config_->getUInt("social_net_session_end"));
        // Leaving at 1000 and returning at 4700 gives 3700; only a value above the configured
        // limit resets, an equal one doesn't. The signed 64-bit difference matters: a clock set
        // back gives a negative absence and no reset, where an unsigned one would wrap to a huge
        // value.
        if (away > static_cast<int64_t>(config_->getUInt("initgame_params_reset_to_main_menu_timeout")))
            resetToMainMenu();
    }
    MusicManager* music = getMusicManager();
    // Undoes the switch-off of onFocusLost(), but follows the player's music option.
    if (config_ && music) music->appState() = config_->getBool("options_music");
    if (Layout* current = getCurrentLayout()) current->onFocusGained();
    if (gDevice != nullptr && gDevice->hasLocalNotifications()) {
        if (localNotificationsMade_) {
            services_.notifications->cancelReminders();
        } else {
            // The reminders are not loaded yet, so the cancelling is queued as a step. That step
            // checks the flag itself and does nothing if they are still missing.
            push(&Application::cancelLocalNotifications);
        }
    }
    if (!setupJustDone_.load()) post(event_names::kEventApplicationReturn, this);
    focusState_ = 0;
    // Scheduled only if no timer for this object is left, so repeated returns don't add a second
    // one.
    if (!timers_.find(this)) timers_.schedule(this, 0.0f, 0);
}

void Application::resetToMainMenu() {
    if (Layout* current = getCurrentLayout()) {
        // Done while the layout is still the current one, before the navigation is reset and the
        // menu takes over.
        current->deactivate();
        current->loadOwnResources(false);
    }
    navigation_.reset();
    showMainMenu();
    if (layoutManager_) layoutManager_->unloadUnused();
    if (imageManager_) imageManager_->purgeUnused();
    // The navigation gets an extra update with no elapsed time only when step() returns false and
    // the game has started.
    if (!step(setupBudget_.load()) && gameStarted_.load()) {
        double none = 0.0;
        navigation_.update(none);
    }
}

bool Application::saveProgress() {
    bool saved = true;
    // The save call stands to the left of && here and below, so each part is saved even after an
    // earlier one failed; the other order would skip it. If the game fails and the opened elements
    // succeed, true && false still reports false.
    if (Game* game = gameFlow_.currentGame()) saved = game->save() && saved;
    saved = gameFlow_.saveOpenedElements() && saved;
    if (achievements_) saved = achievements_->saveProgress() && saved;
    // Noted after failures too, so the retry waits its full interval from the latest attempt.
    lastProgressSaveMs_ = now();
    // The flag still holds the previous result here, so a run of failures is logged once. It must
    // be updated after this test, not before.
    if (!saved && !progressSaveOwed_)
        ofLog(OF_LOG_ERROR, "the progress cannot be saved to %s; the next frames try again",
              getUserFolder().c_str());
    progressSaveOwed_ = !saved;
    return saved;
}

void Application::retryProgressSave() {
    if (progressSaveOwed_ && now() - lastProgressSaveMs_ >= kConfigRetryMs) saveProgress();
}

// Tells the player once per run of failures: the flag stays set until the device reports no
// failing save, and a later failure is then announced again.
void Application::watchFailingSaves() {
    if (gDevice == nullptr) return;
    const std::vector<std::string> failing = gDevice->failingSaves();
    if (failing.empty()) {
        failingSavesTold_ = false;
        return;
    }
    const uint32_t nowMs = now();
    // Placed before the test of failingSavesTold_, since otherwise the retries would end with the
    // first message.
    if (nowMs - lastFailingSavesRetryMs_ >= kConfigRetryMs) {
        lastFailingSavesRetryMs_ = nowMs;
        gDevice->retryFailingSaves();
    }
    if (failingSavesTold_) return;
    failingSavesTold_ = true;
    // Only the first failing file names the folder, so /a/b/x.xml is reported as /a/b even if
    // others fail elsewhere.
    const std::string folder = std::filesystem::path(failing.front()).parent_path().string();
    ofLog(OF_LOG_ERROR, "the progress cannot be saved to %s; it is kept and tried again", folder.c_str());
    std::fprintf(stderr, "Zentri Alto cannot save the progress to %s; it keeps trying.\n", folder.c_str());
    // Without localization the text key itself is shown, so the message box never depends on
    // loaded texts.
    const std::string text = localization_ ? localization_->getText(app_texts::kProgressNotSaved)
                                           : std::string(app_texts::kProgressNotSaved);
    showMessageBox(nullptr, 0, formatTemplate(text, {folder}), app_texts::kOk);
}

// --- the game server ------------------------------------------------------------------------------

bool Application::isRefusedServerKey(const std::string& key) {
    // Only the server's own settings; the player's state and this machine's secrets stay.
    return !isRemoteConfigKey(key);
}

std::string Application::withoutRefusedKeys(const std::string& text, std::vector<std::string>* refused) {
    return takeRemoteSettings(text, refused);
}

void Application::onConfigReceived(std::string text) {
    if (!config_) return;
    // The text is filtered before it is read; afterwards the refused keys would already have
    // changed the settings.
    config_->readFile(withoutRefusedKeys(text), true);
    if (!config_->save())
        ofLog(OF_LOG_ERROR, "the server's settings cannot be saved; the next frames try again");
    // The bonus packs, the PIN and the listeners of the update belong to the main thread.
    handToMainThread([this] {
        if (services_.shop != nullptr) services_.shop->loadBonusPacks();
        applyPinCodeReset();
        post(event_names::kEventConfigFileUpdate, this);
    });
}

void Application::applyPinCodeReset() {
    if (!config_) return;
    const uint32_t server = config_->getUInt("server_pincode_reset");
    const uint32_t local = config_->getUInt("local_pincode_reset");
    // The reset works like a counter: server 3 and local 2 reset the PIN entry to -1 and store 3
    // locally, so receiving 3 again changes nothing. Saving at once keeps the reset from repeating
    // after a restart.
    if (server <= local) return;
    config_->setInt("options_pin_code", -1);
    config_->setUInt("local_pincode_reset", server);
    config_->save();
}

void Application::onStartGameReceived(std::string text) {
    if (services_.banners == nullptr) return;
    // The text is moved into the queued work because the parameter is gone by the time that work
    // runs.
    handToMainThread([this, text = std::move(text)] {
        BannerService* banners = services_.banners;
        banners->parseBanners(text);
        // The banner file may still be the bundled one from loadFeaturedBanners(), so the player's
        // own path is set before saving.
        banners->setBannerFile(getUserFilePath("feature.xml"));
        banners->saveBanners();
        banners->downloadImages();
    });
}

void Application::onTimer(double*) {
    if (services_.server != nullptr) services_.server->requestReward();
}

// The lock covers only the append. The request runs later, in the order of arrival, so it must own
// what it uses or refer to something that lives long enough.
void Application::handToMainThread(std::function<void()> request) {
    std::lock_guard<std::mutex> lock(handOverLock_);
    handedOver_.push_back(std::move(request));
}

// --- events -------------------------------------------------------------------------------------

bool Application::onEvent(Event* event) {
    const std::string_view name = event->name;
    if (name == event_names::kEventInappBuy) {
        // An event of another type, one without a document and one without an "id" all leave id
        // empty, and the purchase is then ignored.
        auto* json = dynamic_cast<JEvent*>(event);
        std::string id;
        if (json != nullptr && json->document() != nullptr) {
            const JsonNode found = json->document()->rootNode().find("id");
            if (!found.isNull()) id = found.asString();
        }
        if (id == "inappStarterKit" && services_.shop != nullptr) services_.shop->markStarterKitBought();
    } else if (name == event_names::kEventReturnToGameFromReaction) {
        // The promo appears only over a current layout and only when the service says that one is
        // due.
        if (layoutManager_ && getCurrentLayout() != nullptr && services_.promo != nullptr &&
            services_.promo->isPromoAfterReactionDue())
            services_.promo->showPromoAfterReaction();
    }
    return false;
}
