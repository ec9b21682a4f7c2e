/*
 * Ties the parts of the running game together: it builds the shared objects, drives each frame,
 * routes input, dialogs and screen changes, and takes everything down in a fixed order. A frame
 * first runs the calls other threads handed over, then the pending start steps, and only then
 * navigation, dialogs, timers and saves. Input goes to the dialog layer first and reaches the
 * current screen only with no dialog up and the navigation at rest. The start can run on the
 * splash's worker, so requests for the main menu or a message box made there are kept until the
 * main thread takes them up in update().
 */
#include "app/Application.h"

#include <tinyxml.h>

#include <cstdio>

#include "app/AppNames.h"
#include "app/ApplicationCloud.h"
#include "app/ApplicationNotifications.h"
#include "app/ApplicationShop.h"
#include "app/HiddenObjectTitleMode.h"
#include "app/PlanetTitleMode.h"
#include "shop/Presents.h"
#include "app/ProfileStore.h"
#include "app/SetAsideNotice.h"
#include "app/WinSplash.h"
#include "foundation/Config.h"
#include "foundation/SharedNames.h"
#include "foundation/EventNames.h"
#include "foundation/Localization.h"
#include "foundation/QuoteTable.h"
#include "screens/achievements/AchievementsLayout.h"
#include "game/AchievementsMng.h"
#include "modes/artifacts/ArtifactMng.h"
#include "foundation/ObjectFactory.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "graphics/FontManager.h"
#include "graphics/ImageLoaderThread.h"
#include "graphics/ScreenScaler.h"
#include "graphics/particles/ParticleSystem.h"
#include "kit/ofAppRunner.h"
#include "kit/ofGraphics.h"
#include "kit/ofTexture.h"
#include "menus/CrossPromotion.h"
#include "online/OnlineServices.h"
#include "online/social/SocialNetworks.h"
#include "platform/Device.h"
#include "platform/FileAccess.h"
#include "screens/pictures/ElementImagesManager2.h"
#include "screens/pictures/GroupImagesManager.h"
#include "sound/MusicManager.h"
#include "sound/SoundManager.h"
#include "ui/layouts/Layout.h"
#include "ui/layouts/LayoutManager.h"

// Set by the constructor and cleared by the destructor, there only if it still points to the
// object that is going. It is null before the first Application is built.
Application* gApplication = nullptr;

namespace {

// The screen the start leads to.
constexpr const char* kFirstScreen = "MainMenu";

// "/saves/user//" becomes "/saves/user", and "/" becomes empty. The paths built from the result
// add their own slash, so "/" as the resource root still gives "/name" in getResourcePath.
std::string trimTrailingSlashes(std::string text) {
    while (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}

// The Application as the game flow's shell.
class ApplicationFlowShell : public FlowShell {
  public:
    // Keeps a reference only, so the shell must not be used once the Application is gone. It is
    // built while the Application itself is still under construction, and therefore calls nothing
    // on it here.
    explicit ApplicationFlowShell(Application& app) : app_(app) {}
    std::string getResourcePath(const std::string& name) override { return app_.getResourcePath(name); }
    std::string getUserFilePath(const std::string& name) override { return app_.getUserFilePath(name); }
    SimpleMessageQueue& messageBoard() override { return app_.getMessageBoard(); }
    void gotoLayout(const std::string& layout, const std::string& param) override { app_.gotoLayout(layout, param); }
    void setPendingLayoutFile(const std::string& layout, const std::string& file) override {
        app_.setPendingLayoutFile(layout, file);
    }
    void showMessageBox(FlowDialogDelegate*, const std::string& message, const std::string&,
                        const std::string&) override {
        ofLog(OF_LOG_NOTICE, "message box: %s", message.c_str());
    }
    void updateFirstShowPlanet(const std::string& package) override { app_.updateFirstShowPlanet(package); }
    bool hasInAppSupport() override { return false; }
    void loadImageInBackground(const std::string& name) override {
        // The image manager and its loader can each be missing; the request is then dropped, since
        // loading ahead is a help and not a condition.
        if (ImageManager* images = app_.getImageManager())
            if (images->getLoader() != nullptr) images->getLoader()->requestLoad(name);
    }
    void playSound(const std::string& name) override {
        SoundManager* sounds = app_.getSoundManager();
        // The sound switch is checked here, so the flow can ask for a sound without knowing
        // whether sounds are on.
        if (sounds != nullptr && sounds->soundOn) sounds->playSound(name);
    }
    void unloadUnusedLayouts() override {
        if (LayoutManager* screens = app_.getLayoutManager()) screens->unloadUnused();
    }
    void addNotification(const std::string& message, const std::string& value, const std::string& icon) override {
        if (NotificationLog* log = notificationLog()) log->addNotification(NotificationInfo2(message, value, icon));
    }

  private:
    Application& app_;
};

// The game's clock is the Application's, taken once a frame; this is the full edition.
class ApplicationGameHost : public GameHost {
  public:
    explicit ApplicationGameHost(Application& app) : app_(app) {}
    int64_t now() override { return app_.getCurrentTime(); }
    std::string version() override { return gDevice != nullptr ? gDevice->getVersion() : std::string(); }
    bool isPaidEdition() override { return true; }

  private:
    Application& app_;
};

}  // namespace

// The shell and the host are made in the constructor's initializer list, so these two references
// can be taken as soon as the constructor's body runs. They end with the Application.
FlowShell& Application::getFlowShell() {
    return *flowShell_;
}

GameHost& Application::getGameHost() {
    return *gameHost_;
}

Application::Application()
    : groupImages_(std::make_unique<GroupImagesManager>()),
      elementImages_(std::make_unique<ElementImagesManager2>()),
      flowShell_(std::make_unique<ApplicationFlowShell>(*this)),
      gameHost_(std::make_unique<ApplicationGameHost>(*this)),
      cheatCodes_(std::make_unique<CheatCodes>()),
      ownShop_(std::make_unique<ApplicationShop>(*this)) {
    // The factory learns its types before the rest of the body runs, so whatever is later made by
    // name finds them registered.
    ObjectFactory::registerWidgets();
    ObjectFactory::registerGames();
    ObjectFactory::registerLayouts();
    ObjectFactory::registerEffectors();
    ObjectFactory::registerCommodities();
    ObjectFactory::registerLayoutSwitchAnimations();
    navigation_.setDelegate(this);
    EventDispatcher* bus = EventDispatcher::instance();
    bus->addListener(event_names::kSystemAspectChangedEvent, this);
    bus->addListener(event_names::kSystemAspectChangingEvent, this);
    bus->addListener(event_names::kEventInappBuy, this);
    bus->addListener(event_names::kEventReturnToGameFromReaction, this);
    // The host that was there before is remembered, and the destructor puts it back.
    previousHost_ = setUiHost(this);
    gApplication = this;
    services_.promo = &gameCrossPromotion();
    services_.shop = ownShop_.get();
    services_.offers = ownShop_.get();
    // An own notification service is made only where none is plugged in. Other methods compare the
    // pointers before using the own one, because the slot can hold a different service.
    if (services_.notifications == nullptr) {
        ownNotifications_ = std::make_unique<ApplicationNotifications>(*this);
        services_.notifications = ownNotifications_.get();
    }
    registerCheats();
}

Application::~Application() {
    // Nothing reaches an Application that is going: its listeners go first.
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
    // Timers scheduled for this object are dropped early, before the members their callbacks could
    // use are destroyed.
    timers_.unschedule(this);
    CommandDispatcher::instance()->removeHandler("", this);
    CommandDispatcher::instance()->removeHandler("cur_layout", nullptr);
    // A start still running on the splash's worker makes the managers below: it ends first.
    waitForStart();
    stopOnlineServices();
    if (titleController_) titleController_->shutdown();
    // The opened-elements records save through the flow's shell, which is destroyed before the game
    // flow: they are saved while whole and the shell is still there, then they go.
    if (FlowOpenedElements* records = gameFlow_.getOpenedElements()) {
        // The records are written only if the start was completed; a start that was cut short
        // leaves the saved ones as they are.
        if (gameStarted_.load()) records->save();
        records->stop();
    }
    gameFlow_.setOpenedElements(nullptr);
    // Its veil and spinner sit on a screen and hold pictures of the image manager.
    waitScreen_.reset();
    if (gameFlowView() == &gameFlow_.view()) setGameFlowView(nullptr);
    // The screens go before the managers they show; the navigation keeps references only.
    // Dialogs still queued or shown are dropped without telling their listeners, which may be gone.
    navigation_.reset();
    dialogLayer_.removeAllChildren();
    layoutManager_.reset();
    fontManager_.reset();
    // The global pointers for artifacts, achievements, the current game and the texts are each
    // cleared only if they still point to this object's own instance. Another one may have been
    // set meanwhile and has to stay.
    if (artifacts_ && artifactMng() == artifacts_.get()) setArtifactMng(nullptr);
    artifacts_.reset();
    if (achievementsKeeper() == achievements_.get()) setAchievementsKeeper(nullptr);
    achievements_.reset();
    // Stopped above; it goes once nothing it served is left.
    if (currentGame == titleController_.get()) currentGame = nullptr;
    // What the start plugged in for the title goes with it.
    if (titleController_) {
        // Both modes are unplugged whichever title ran, but only if a title controller was made,
        // and before that controller is destroyed.
        unplugHiddenObjectMode();
        unplugPlanetMode();
    }
    titleController_.reset();
    groupImages_.reset();
    elementImages_.reset();
    startPictures_.release();
    config_.reset();
    if (gLocalization == localization_.get()) gLocalization = nullptr;
    localization_.reset();
    quoteTable_.reset();
    // The cached particle effects hold pictures of the image manager.
    ParticleSystem::clearTemplates();
    // The pictures' owner goes after the screens, the fonts, the two picture managers and the
    // particle templates. Moving it up would leave those with pictures whose manager is gone.
    imageManager_.reset();
    cheatCodes_.reset();
    musicManager_.reset();
    soundManager_.reset();
    // Global settings changed for this Application's lifetime go back to what they were before it.
    ofSetTexturesPowerOfTwo(previousPowerOfTwo_);
    setUiHost(previousHost_);
    if (gApplication == this) gApplication = nullptr;
}

// Looks for the splash in splash_ first and in the screen registry second, since updateSplash
// clears the pointer when the splash goes. If there is no splash, or the screen of that name is of
// another type, the cast gives null and there is nothing to wait for.
void Application::waitForStart() {
    Layout* splash = splash_;
    if (splash == nullptr && layoutManager_) splash = layoutManager_->getLayout("WinSplash");
    if (auto* worker = dynamic_cast<WinSplash*>(splash)) worker->waitForThread(false);
}

// --- paths --------------------------------------------------------------------------------------

void Application::setResourceRoot(const std::string& root) {
    resourceRoot_ = trimTrailingSlashes(root);
}

void Application::setUserFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(userFolderLock_);
    userFolder_ = trimTrailingSlashes(folder);
}

// Returns a copy made under the lock. A reference would let the caller read the string while
// setUserFolder replaces it on another thread.
std::string Application::getUserFolder() const {
    std::lock_guard<std::mutex> lock(userFolderLock_);
    return userFolder_;
}

std::string Application::getUserFilePath(const std::string& name) const {
    std::lock_guard<std::mutex> lock(userFolderLock_);
    return joinPath(userFolder_, name);
}

// A leading "data/" is dropped and exactly one separator is put in if the rest does not start with
// one. With the root "/game", both "data/ui/a.xml" and "/ui/a.xml" give "/game/ui/a.xml". An empty
// name, or "data/" alone, gives the root without a slash at its end.
std::string Application::getResourcePath(const std::string& name) const {
    const size_t skip = name.rfind("data/", 0) == 0 ? 5 : 0;
    std::string path = resourceRoot_;
    if (name.size() > skip && name[skip] != '/' && name[skip] != '\\') path += '/';
    path.append(name, skip, std::string::npos);
    return path;
}

// Without an image manager the folder of the level is unknown, and the result is empty instead of
// a half-built path. Callers have to expect that before the start has made the manager.
std::string Application::getResolutionPath(const std::string& name, int level) const {
    if (!imageManager_) return {};
    const ResolutionInfo info = imageManager_->getResolutionInfo(level);
    return getResourcePath(joinPath("resolution", joinPath(info.folder, name)));
}

std::string Application::getAspectPath(const std::string& name) const {
    return getResourcePath(joinPath("aspect", joinPath(aspectFolder_, name)));
}

bool Application::readDataFile(const std::string& path, std::string& text) const {
    // Cleared before either reader is called, so text from an earlier read cannot be taken for
    // this file's.
    text.clear();
    if (gDevice != nullptr) return gDevice->readFile(path, text);
    return fileaccess::readWhole(path, text);
}

// Gives an empty string when there is no device, so callers need no check of their own.
std::string Application::queryDevice(const std::string& name) const {
    return gDevice != nullptr ? gDevice->query(name) : std::string();
}

std::string Application::getConfigString(const std::string& key) const {
    return config_ ? config_->getString(key) : std::string();
}

std::vector<std::string> Application::listConfigKeys() const {
    std::vector<std::string> keys;
    if (config_) config_->listKeys("", keys);
    return keys;
}

// --- the splash ---------------------------------------------------------------------------------

bool Application::beginSplash() {
    // acquire is paired with the release in updateSplash, which lets the screen go once it has
    // hidden itself.
    splash_ = layoutManager_ ? layoutManager_->acquire("WinSplash") : nullptr;
    if (splash_ == nullptr) {
        ofLog(OF_LOG_WARNING, "no splash screen: the game starts at once");
        startGame();
        return false;
    }
    splash_->refresh();
    return true;
}

bool Application::updateSplash(double& dt) {
    if (splash_ == nullptr) return false;
    // The splash gets a copy, so the caller's dt stays as it was whatever the screen does with its
    // own.
    double step = dt;
    splash_->update(step);
    if (splash_->isVisible()) return true;
    // The splash is shut down and its resources are unloaded while it is still held; after the
    // release the pointer must not be used. Clearing it makes later calls return false and
    // drawSplash draw nothing.
    splash_->deactivate();
    splash_->unloadResources();
    layoutManager_->release("WinSplash");
    splash_ = nullptr;
    return false;
}

void Application::drawSplash() {
    if (splash_ != nullptr) splash_->draw();
}

// --- the frame ----------------------------------------------------------------------------------

void Application::update(double& dt) {
    ++frameCounts_.updates;
    frameCounts_.lastDt = dt;
    currentTime_ = calendarTime();
    std::vector<std::function<void()>> handedOver;
    {
        // The list is swapped out under the lock and run without it. Other threads can go on
        // queueing while the requests run, and what they add waits for the next frame.
        std::lock_guard<std::mutex> lock(handOverLock_);
        handedOver.swap(handedOver_);
    }
    for (auto& request : handedOver) request();
    // While set-up steps take the frame, everything below rests: no navigation, timers, saves or
    // running time. The handed-over requests above have run by then.
    if (step(setupBudget_.load())) {
        ++frameCounts_.heldBySetup;
        return;
    }
    if (!gameStarted_.load()) return;
    // What the start asked of the main thread.
    if (mainMenuWanted_.exchange(false)) showMainMenu();
    if (!progressNotKept_.empty() && !progressNotKeptTold_) {
        // The flag is set before the box is asked for, so the message comes once however often the
        // frame gets here.
        progressNotKeptTold_ = true;
        tellProgressNotKept();
    }
    tellSetAsideFiles(*this);

    // Navigation, the dialog layer, the dialog manager and the music each get a fresh copy of the
    // frame's dt, so a change made by one does not reach the next. The timers take the address of
    // dt itself, and the lines after them use the value they leave.
    double step = dt;
    navigation_.update(step);
    step = dt;
    dialogLayer_.update(step);
    step = dt;
    dialogManager_.update(step);
    timers_.update(&dt);
    if (services_.shop != nullptr) services_.shop->update();
    if (services_.statistics != nullptr) services_.statistics->update(dt);
    if (cloud_) cloud_->update(runningSeconds_);

    configUpdateElapsed_ += dt;
    saveConfigIfChanged();
    retryProgressSave();
    watchFailingSaves();
    if (MusicManager* music = getMusicManager()) {
        step = dt;
        music->update(step);
    }
    setupJustDone_ = false;
    // dt is in milliseconds, so a frame of 16 adds 0.016 seconds. The cloud was updated above with
    // the sum up to the frame before.
    runningSeconds_ += static_cast<float>(dt / 1000.0);
}

void Application::draw() {
    drawTime_ = calendarTime();
    // Back to opaque white, so that a colour left over from earlier drawing does not tint this
    // frame.
    ofSetColorARGB(0xFFFFFFFFu);
    ofPushMatrix();
    // The shift comes before the scale and is therefore not scaled itself: with an offset of 100
    // and a scale of 2, a point at x 10 lands at 100 + 20 = 120. The push and pop keep both from
    // leaking into later drawing.
    const ScreenScaler& scaler = ScreenScaler::instance();
    if (scaler.offsetX != 0 || scaler.offsetY != 0)
        ofTranslate(static_cast<float>(scaler.offsetX), static_cast<float>(scaler.offsetY), 0.0f);
    if (scaler.fitScale != 1.0f) ofScale(scaler.fitScale, scaler.fitScale, 1.0f);
    ofEnableAlphaBlending();
    navigation_.draw();
    // Drawn after the screens, and so on top of them.
    dialogLayer_.draw();
    ofPopMatrix();
}

void Application::saveConfigIfChanged() {
    if (!config_ || !config_->isDirty()) return;
    const uint32_t nowMs = now();
    // Only a failure brings in the waiting time. The first save, and one that follows a success,
    // goes through in the frame that finds the settings changed.
    if (configSaveFailures_ > 0 && configSaveTried_ && nowMs - lastConfigSaveMs_ < kConfigRetryMs) return;
    configSaveTried_ = true;
    lastConfigSaveMs_ = nowMs;
    if (config_->save()) {
        configSaveFailures_ = 0;
        return;
    }
    // The test is for equality, so a row of failures is told once, when it reaches the limit, and
    // not at every retry after it. A save that works sets the count back to zero, and a later row
    // can be told again.
    if (++configSaveFailures_ == kConfigFailuresBeforeNotice) {
        const std::string path = getUserFilePath("config.txt");
        ofLog(OF_LOG_ERROR, "the settings cannot be saved to %s; they are kept and tried again", path.c_str());
        std::fprintf(stderr, "Zentri Alto cannot save its settings to %s; it keeps trying.\n", path.c_str());
        if (gameStarted_.load()) showMessageBox(nullptr, 0, app_texts::kSettingsNotSaved, app_texts::kOk);
    }
}

// The input methods call getCurrentLayout() without a null check of their own and rely on this
// test for it. It also keeps input away from a screen that is just being changed.
bool Application::isScreenSettled() const {
    return !navigation_.isBusy() && layoutManager_ != nullptr && getCurrentLayout() != nullptr;
}

void Application::touchDown(const ofPoint& point) {
    touchPoint_ = point;
    dialogLayer_.touchDown(point);
    // The layer is asked after it was given the touch, so a dialog that this touch opened already
    // keeps it from the screen below.
    if (dialogLayer_.getChildren().empty() && isScreenSettled()) getCurrentLayout()->touchDown(point);
}

bool Application::takesTouches() {
    const std::vector<Widget*>& dialogs = dialogLayer_.getChildren();
    if (!dialogs.empty()) {
        // The last child is the topmost. A dialog takes touches once its animation is over; a
        // child that is not a Dialog counts as ready.
        const auto* top = dynamic_cast<const Dialog*>(dialogs.back());
        return top == nullptr || !top->isAnimating();
    }
    return isScreenSettled() && getCurrentLayout()->takesTouches();
}

void Application::touchMove(const ofPoint& point) {
    touchPoint_ = point;
    dialogLayer_.touchMoved(point);
    if (dialogLayer_.getChildren().empty() && isScreenSettled()) getCurrentLayout()->touchMoved(point);
}

void Application::touchUp(const ofPoint& point) {
    touchPoint_ = point;
    dialogLayer_.touchUp(point);
    if (dialogLayer_.getChildren().empty() && isScreenSettled()) getCurrentLayout()->touchUp(point);
}

void Application::hover(const ofPoint& point) {
    touchPoint_ = point;
    dialogLayer_.hover(point);
    if (dialogLayer_.getChildren().empty() && isScreenSettled()) getCurrentLayout()->hover(point);
}

void Application::wheel(const ofPoint& point) {
    if (dialogLayer_.mouseWheel(point)) return;
    if (isScreenSettled()) getCurrentLayout()->mouseWheel(point);
}

void Application::touchesBegan(const std::vector<ofPoint>& touches) {
    Widget::TouchMap map;
    // The position in the list serves as the touch's id: three touches get 0, 1 and 2.
    for (size_t i = 0; i < touches.size(); ++i) map.emplace(static_cast<int32_t>(i), touches[i]);
    dialogLayer_.touchesBegan(map);
    if (dialogLayer_.getChildren().empty() && isScreenSettled()) getCurrentLayout()->touchesBegan(map);
}

void Application::keyPressed(int key) {
    // Unlike with touches, the layer is checked before it gets the key. A key that closes the last
    // dialog therefore does not reach the screen as well.
    if (!dialogLayer_.getChildren().empty()) {
        dialogLayer_.keyPressed(key);
        return;
    }
    if (isScreenSettled()) getCurrentLayout()->keyPressed(key);
}

void Application::keyReleased(int key) {
    if (!dialogLayer_.getChildren().empty()) {
        dialogLayer_.keyReleased(key);
        return;
    }
    if (isScreenSettled()) getCurrentLayout()->keyReleased(key);
}

void Application::showDialog(Dialog* dialog, DialogTag) {
    if (dialog == nullptr) return;
    dialogLayer_.addChild(dialog, 0, true);
    // Dialogs deleted by their owners after they were taken off leave empty entries.
    std::erase_if(openDialogs_, [](const WidgetRef& open) { return !open; });
    // Recorded so that hideDialog can tell the dialogs it may take off from any others.
    openDialogs_.emplace_back(dialog);
}

void Application::hideDialog(Dialog* dialog, DialogTag) {
    if (dialog == nullptr) return;
    // Only a dialog recorded by showDialog is removed; any other pointer is compared and left
    // alone. The loop has to end after the erase, as the iterator is no longer valid.
    for (auto it = openDialogs_.begin(); it != openDialogs_.end(); ++it) {
        if (it->get() != dialog) continue;
        dialog->removeFromParent();
        openDialogs_.erase(it);
        return;
    }
}

void Application::onDialogShow(Dialog*, DialogTag tag) {
    if (tag == kExitTag) exitBoxOpen_ = true;
}

void Application::onDialogResult(Dialog* dialog, DialogTag tag) {
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box == nullptr) return;
    if (tag == kExitTag) {
        // Cleared for either answer, so that the question can be asked again after a refusal. The
        // left button is the "yes" that confirmExit passes first.
        exitBoxOpen_ = false;
        if (box->getResult() == JMessageBox::kLeft && gDevice != nullptr) gDevice->quit();
    }
    if (tag == kRestorePurchasesTag && box->getResult() == JMessageBox::kLeft && services_.shop != nullptr)
        services_.shop->retrievePurchases();
}

JMessageBox* Application::fillMessageBox(JMessageBox* box, DialogDelegate* delegate, DialogTag tag,
                                         const std::string& message, const std::string& first,
                                         const std::string& second) {
    if (box == nullptr) return nullptr;
    // Boxes from the registry can come back for another message, so what the last one left in the
    // fields goes first. An empty message leaves its field cleared.
    box->clearFields();
    if (!message.empty()) box->setFieldText(JMessageBox::kMessage, message);
    // One text makes a box with a middle button, two make left and right. The result read in
    // onDialogResult follows from this choice.
    if (second.empty()) {
        box->setButtonsMode(JMessageBox::kButtonsMiddle);
        box->setFieldText(JMessageBox::kMiddleText, first);
    } else {
        box->setButtonsMode(JMessageBox::kButtonsLeftRight);
        box->setFieldText(JMessageBox::kLeftText, first);
        box->setFieldText(JMessageBox::kRightText, second);
    }
    dialogManager_.postDialog(box, this, delegate, tag);
    return box;
}

JMessageBox* Application::postOwnedMessageBox(std::unique_ptr<JMessageBox> box) {
    if (box == nullptr) return nullptr;
    // The plain pointer is taken before the move, which leaves the unique_ptr empty. The dialog
    // manager owns the box from then on, before it is posted, and the caller gets the pointer
    // without ownership.
    JMessageBox* posted = box.get();
    dialogManager_.adopt(std::move(box));
    return fillMessageBox(posted, nullptr, 0, "", "", "");
}

JMessageBox* Application::showMessageBoxFromLayout(const std::string& layout, DialogDelegate* delegate, DialogTag tag,
                                                   const std::string& message, const std::string& first,
                                                   const std::string& second) {
    if (!onMainThread()) {
        // The registry and the boxes belong to the main thread.
        std::lock_guard<std::mutex> lock(handOverLock_);
        // The texts are copied into the request, but the delegate is kept as a plain pointer and
        // has to be alive when the next frame runs it. The caller gets null although the box is
        // still to come, so null does not mean failure here.
        handedOver_.push_back([this, layout, delegate, tag, message, first, second] {
            showMessageBoxFromLayout(layout, delegate, tag, message, first, second);
        });
        return nullptr;
    }
    JMessageBox* box = messageBoxes_.getBox(layout);
    if (box == nullptr) return nullptr;
    fillMessageBox(box, delegate, tag, message, first, second);
    // Takes away a price that an earlier use of the same box may have left.
    box->setPrice("");
    return box;
}

JMessageBox* Application::showMessageBox(DialogDelegate* delegate, DialogTag tag, const std::string& message,
                                         const std::string& first, const std::string& second) {
    return showMessageBoxFromLayout("", delegate, tag, message, first, second);
}

JMessageBox* Application::showPlainMessageBox(DialogDelegate* delegate, DialogTag tag, const std::string& message,
                                              const std::string& first, const std::string& second) {
    return showMessageBox(delegate, tag, message, first, second);
}

void Application::confirmExit() {
    if (exitBoxOpen_) return;
    // Without a localization the key itself is shown, so that the question can still be asked.
    const std::string text = localization_ ? Localization::getRandomText(app_texts::kExitGame) : app_texts::kExitGame;
    showMessageBox(this, kExitTag, text, app_texts::kYes, app_texts::kNo);
    // Set at once and not only in onDialogShow: the box may wait behind another dialog, and a
    // second request in that time would queue a second question.
    exitBoxOpen_ = true;
}

// Only remembers the folder; the box is put up by update() once the game has started. An empty
// name asks for no message.
void Application::warnProgressNotKept(const std::string& folder) {
    progressNotKept_ = folder;
}

void Application::tellProgressNotKept() {
    showMessageBox(nullptr, 0, app_texts::kProgressNotKept, app_texts::kOk);
}

// --- navigation ---------------------------------------------------------------------------------

void Application::gotoLayout(const std::string& name, const std::string& animation) {
    // "back" is no screen name but a step in the history. With the history switched off the
    // request is dropped and the current screen stays.
    if (name == "back") {
        if (navigation_.isHistoryEnabled()) navigation_.changeWidget(ChangeWidgetController::kBack, animation);
        return;
    }
    navigation_.changeWidget(name, animation);
}

void Application::preloadFirstScreen() {
    // The preload is queued on the first run only. Later runs work the queue within its time
    // budget and ask for another run until it is done or the limit is reached: with a limit of 3,
    // say, the third run is the last.
    if (firstScreenPreloadRuns_++ == 0) navigation_.preload(kFirstScreen);
    ImageLoaderThread* loader = imageManager_ ? imageManager_->getLoader() : nullptr;
    const bool done = navigation_.runLoadQueue(ChangeWidgetController::kLoadBudgetMs) &&
                      (loader == nullptr || loader->pendingRequests() == 0);
    // Whatever the loader has not finished by then, the switch loads itself.
    if (!done && firstScreenPreloadRuns_ < kFirstScreenWaitFrames) runAgain();
}

void Application::showMainMenu() {
    // The navigation belongs to the main thread: until the game has started (the start asks from
    // the splash's worker), the request waits for the first frame of the started game.
    if (!gameStarted_.load() || !onMainThread()) {
        // Only the flag is set here, and update() takes it with an exchange, so several requests
        // made before the first frame lead to one call.
        mainMenuWanted_ = true;
        return;
    }
    // Asking for the main menu while it is already current does not start a new switch.
    if (navigation_.currentName() != kFirstScreen) gotoLayout(kFirstScreen, "");
}

bool Application::hasScreen(const std::string& name) const {
    return layoutManager_ && layoutManager_->getEntries().count(name) != 0;
}

// Looked up by name at each call instead of being kept as a pointer, so a screen that has been
// released does not leave a stale one here. The result can be null.
Layout* Application::getCurrentLayout() const {
    if (!layoutManager_) return nullptr;
    return layoutManager_->getLayout(navigation_.currentName());
}

// One file is kept per screen, and a later call for the same screen replaces the earlier one.
// Nothing is loaded until the navigation asks for that screen.
void Application::setPendingLayoutFile(const std::string& screen, const std::string& file) {
    pendingLayoutFiles_[screen] = file;
}

void Application::applyPendingLayoutFile(const std::string& name, Widget* screen) {
    const auto found = pendingLayoutFiles_.find(name);
    if (found == pendingLayoutFiles_.end()) return;
    // A file counts for one use: the entry is erased after it is applied, and an empty name is
    // erased without touching the screen.
    if (!found->second.empty()) screen->setXml(found->second);
    pendingLayoutFiles_.erase(found);
}

void Application::onWidgetWillChange(ChangeWidgetController*, const std::string& name) {
    Layout* layout = layoutManager_ ? layoutManager_->getLayout(name) : nullptr;
    CommandDispatcher* commands = CommandDispatcher::instance();
    // The groups screen carries the presents' listener. The screen has been refreshed by now, so a
    // listener new to it is refreshed here to start listening at once.
    if (layout != nullptr && name == screen_names::kGroups &&
        layout->findChild(CommodityPresenter::kName, true) == nullptr)
        CommodityPresenter::create(*layout)->refresh();
    if (layout != nullptr) {
        // Commands sent to "cur_layout" go to the new screen from here on, before listeners hear
        // of the change. Without a screen the handler is removed, so the slot does not keep
        // pointing to the one before.
        commands->handlerSlot("cur_layout") = layout;
    } else {
        commands->removeHandler("cur_layout", nullptr);
    }
    Event event(event_names::kEventLayoutWillChange, this);
    // The payload can be null when no screen of that name is found, and listeners have to check
    // it.
    event.setPayload(layout);
    EventDispatcher::instance()->dispatch(&event);
}

void Application::onWidgetDidChange(ChangeWidgetController*, const std::string& name) {
    Layout* layout = layoutManager_ ? layoutManager_->getLayout(name) : nullptr;
    Event event(event_names::kEventLayoutDidChange, this);
    event.setPayload(layout);
    EventDispatcher::instance()->dispatch(&event);
}

// Only looks the screen up, while acquireWidget takes hold of it and is matched by releaseWidget.
// Both apply a waiting layout file before the navigation gets the screen.
Widget* Application::getWidget(ChangeWidgetController*, const std::string& name) {
    if (!layoutManager_) return nullptr;
    Layout* layout = layoutManager_->getLayout(name);
    if (layout != nullptr) applyPendingLayoutFile(name, layout);
    return layout;
}

Widget* Application::acquireWidget(ChangeWidgetController*, const std::string& name) {
    if (!layoutManager_) return nullptr;
    Layout* layout = layoutManager_->acquire(name);
    if (layout != nullptr) applyPendingLayoutFile(name, layout);
    return layout;
}

void Application::releaseWidget(ChangeWidgetController*, const std::string& name) {
    if (layoutManager_) layoutManager_->release(name);
}

// --- notifications --------------------------------------------------------------------------------

bool Application::isDialogBusy() const {
    // A dialog that is being replaced, one still waiting in the queue and a manager in the middle
    // of a transition all count as busy, not just a dialog on show.
    return dialogManager_.getCurrentDialog() != nullptr || dialogManager_.getPreviousDialog() != nullptr ||
           dialogManager_.getWaitingCount() != 0 || dialogManager_.getState() != DialogManager::State::Idle;
}

bool Application::hasPlanetNews() const {
    return titleController_ != nullptr && titleController_->hasPlanetNews();
}

// Asks the own shop even if another one is plugged into the services, whereas getOwnShop gives
// null in that case.
Commodity* Application::findShopGood(const std::string& name) {
    return ownShop_ ? ownShop_->shop().goods().find(name) : nullptr;
}

void Application::scheduleTitleReminders() {
    if (titleController_) titleController_->onScheduleNotifications();
}

void Application::onRemoteNotification(const std::string& text) {
    launchReason_ = 1;
    // The text is passed on only while the own service is the one in use; the launch reason is set
    // in either case.
    if (ownNotifications_ && services_.notifications == ownNotifications_.get())
        ownNotifications_->onRemoteNotification(text);
}

void Application::sendPushToken() {
    // Needs the online services and the settings, which holds the token; a call that comes before
    // both exist sends nothing.
    if (online_ && config_) online_->networking().sendPushToken(config_->getString("social_net_PushToken"));
}

Shop* Application::getOwnShop() {
    return ownShop_ && services_.shop == ownShop_.get() ? &ownShop_->shop() : nullptr;
}
