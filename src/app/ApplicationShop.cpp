/*
 * Joins the shop's parts to the Application and the device, mostly by filling service structures
 * with callbacks. Goods, purchases, video adverts, automatic actions and offers each get such a
 * structure, and many callbacks capture this object or look up its members when they run. Some of
 * these structures and pointers are global, so the destructor and createInApp must detach them
 * before the objects behind them go. Store answers travel from the device to the purchase manager,
 * while layout changes arrive through onEvent and may post a sale. The Application's own queries
 * at the end forward to this object.
 */
#include "app/ApplicationShop.h"

#include "app/Application.h"
#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/Localization.h"
#include "foundation/SharedNames.h"
#include "game/Game.h"
#include "shop/ActionNotification.h"
#include "foundation/TextTemplate.h"
#include "platform/Device.h"
#include "shop/BonusPack.h"
#include "shop/BonusScrollList.h"
#include "shop/Commodity.h"
#include "shop/Presents.h"
#include "sound/SoundManager.h"
#include "ui/layouts/Layout.h"
#include "ui/layouts/LayoutManager.h"

// --- the device's purchase operations ------------------------------------------------------------

bool DeviceInAppStore::hasInApp() {
    return gDevice != nullptr && gDevice->hasInApp();
}

void DeviceInAppStore::retrieveStoreItems(std::vector<InAppStoreRecord>& records, std::recursive_mutex& lock,
                                          std::function<void()> done) {
    // Exactly one branch takes the callback. Without a device it runs at once with the records
    // untouched, so a caller waiting for it is still answered.
    if (gDevice != nullptr) gDevice->requestProducts(records, lock, std::move(done));
    else if (done) done();
}

bool DeviceInAppStore::isStoreEmpty() {
    // Only a products state of 0 counts as a store that is not empty; a missing device counts as
    // empty.
    return gDevice == nullptr || gDevice->getProductsState() != 0;
}

void DeviceInAppStore::buy(const std::string& storeId) {
    if (gDevice != nullptr) gDevice->buyProduct(storeId, nullptr);
}

// The names cross between the two interfaces: confirming here is finishPurchase on the device,
// while consumePurchase below is the device's confirmPurchase. The receipt also changes places
// with the name. Both are strings, so the compiler would not notice a mix-up.
void DeviceInAppStore::confirmPurchase(const std::string& name, const std::string& receipt) {
    if (gDevice != nullptr) gDevice->finishPurchase(receipt, name);
}

void DeviceInAppStore::consumePurchase(const std::string& name, const std::string& receipt) {
    if (gDevice != nullptr) gDevice->confirmPurchase(receipt, name, nullptr);
}

void DeviceInAppStore::restorePurchases(std::vector<StorePurchase>& purchases, std::recursive_mutex& lock,
                                        std::function<void(bool)> done) {
    // Without a device the callback gets false at once and the purchases list stays as it was.
    if (gDevice != nullptr) gDevice->retrievePurchases(purchases, lock, std::move(done));
    else if (done) done(false);
}

// --- the shop ------------------------------------------------------------------------------------

ApplicationShop::~ApplicationShop() {
    // The dispatcher was given a raw pointer to this object in startOffers, so it must be dropped
    // here or a later layout change would call a destroyed shop.
    EventDispatcher::instance()->removeListenerFromAll(this);
    // Global pointers are cleared only while they still point at this shop's own objects, so that
    // one installed by another owner survives.
    if (AutoOffers::current() == &offers_) AutoOffers::setCurrent(nullptr);
    // The store's reports no longer reach the manager.
    if (inApp_ && gDevice != nullptr) gDevice->setStoreAnswers(nullptr, nullptr);
    if (currentInAppManager() == inApp_.get()) setCurrentInAppManager(nullptr);
    // The address of the goods shows whether this shop filled the shared structure. Assigning a
    // fresh one also discards the callbacks that captured this object; the bonus list below is
    // handled the same way.
    if (presentServices().goods == &shop_.goods()) presentServices() = PresentServices();
    if (bonusListServices().goods == &shop_.goods()) bonusListServices() = BonusListServices();
}

void ApplicationShop::loadCommodities(const std::string& path) {
    ShopServices services;
    services.config = app_.getConfig();
    services.clock = [this] { return app_.getCurrentTime(); };
    services.playSound = [this](const std::string& name) {
        SoundManager* sounds = app_.getSoundManager();
        if (sounds != nullptr && sounds->soundOn) sounds->playSound(name);
    };
    // The services go in before the data file is read, so that configuration, clock and sound are
    // already there during loading.
    shop_.setServices(std::move(services));
    shop_.loadCommodities(path);
    // The free-bonus list; the social parts come when the online services run.
    BonusListServices& list = bonusListServices();
    // The shared list is filled field by field, not replaced, so fields set elsewhere keep their
    // values.
    list.config = app_.getConfig();
    list.goods = &shop_.goods();
    list.clock = [this] { return app_.getCurrentTime(); };
    list.canSendMail = [] { return gDevice != nullptr && gDevice->canSendMail(); };
    list.openUri = [](const std::string& uri) {
        if (gDevice != nullptr) gDevice->openURL(uri);
    };
    list.startChecker = [this] { shop_.rewardBox().start(); };
    // Going to the current layout by its own name opens it again; with no current layout nothing
    // happens.
    list.reopenLayout = [this] {
        if (Layout* layout = app_.getCurrentLayout()) app_.gotoLayout(layout->getName(), "");
    };
    list.showBonus = [this](const BonusPack* pack, const std::string& key) {
        shop_.rewardBox().showBonus(nullptr, pack, key, nullptr);
    };
    list.showConnectError = [this](const std::string& key, DialogDelegate* delegate, DialogTag tag) {
        app_.showMessageBox(delegate, tag, key, "MESSAGEBOX_YES", "MESSAGEBOX_NO");
    };
    PresentServices& presents = presentServices();
    presents.config = app_.getConfig();
    presents.goods = &shop_.goods();
    presents.rewardBox = &shop_.rewardBox();
    presents.readPresents = [this](std::string& text) {
        return gDevice != nullptr && gDevice->readFile(app_.getResourcePath("data/present.xml"), text);
    };
    presents.notify = [this](const PresentInfo& present) {
        // The log set in the goods' services comes first, then the global one. With neither, the
        // present is not recorded. The choice is made for each present, so a log created after
        // this call is still found.
        NotificationLog* log = shop_.goods().services().log;
        if (log == nullptr) log = notificationLog();
        // A key stands for its own text when there is no localization.
        if (log == nullptr) return;
        // The entry's text: the format filled with the title and the name, each localized.
        auto text = [](const std::string& key) { return gLocalization != nullptr ? gLocalization->getText(key) : key; };
        NotificationInfo record;
        record.setTime(app_.getCurrentTime());
        record.message = formatTemplate(text(present.format), {text(present.title), text(present.name)});
        record.icon = present.icon;
        log->addNotification(record);
    };
}

void ApplicationShop::createInApp(const std::string& purchaseFile) {
    // The device's callbacks and the global pointer refer to the manager by raw address. Both are
    // detached before inApp_ is assigned below, because that assignment destroys the previous
    // manager.
    if (gDevice != nullptr) gDevice->setStoreAnswers(nullptr, nullptr);
    if (currentInAppManager() == inApp_.get()) setCurrentInAppManager(nullptr);
    InAppServices services;
    services.config = app_.getConfig();
    services.store = &store_;
    services.goods = &shop_.goods();
    // Read once, now: a reward box put into the goods' services after this call would not reach
    // the manager.
    services.rewardBox = shop_.goods().services().rewardBox;
    services.clock = [this] { return app_.getCurrentTime(); };
    services.readFile = [](const std::string& path, std::string& text) {
        return gDevice != nullptr && gDevice->loadFile(path, text);
    };
    services.writeFile = [](const std::string& path, const std::string& text) {
        return gDevice != nullptr && gDevice->saveFile(path, text);
    };
    services.setAside = [](const std::string& path) {
        return gDevice != nullptr ? gDevice->setAsideSave(path) : std::string();
    };
    services.postEvent = [this](const std::string& name, const std::string& json) {
        // The event is a local object and ends when this callback returns.
        JEvent event(name, json, &app_);
        EventDispatcher::instance()->dispatch(&event);
    };
    services.postPlainEvent = [this](const std::string& name) {
        EventDispatcher::instance()->sendEvent(name, &app_, nullptr);
    };
    services.offers = &shopOffers_;
    services.showError = [this](const std::string& key) { app_.showPlainMessageBox(nullptr, 0, key, "DISMISS"); };
    services.hasText = [](const std::string& key) {
        return gLocalization != nullptr && !gLocalization->getText(key, true).empty();
    };
    inApp_ = std::make_unique<InAppManager>(std::move(services));
    InAppManager* manager = inApp_.get();
    if (gDevice != nullptr) {
        // The device reports the receipt first and the id second, while the manager takes the id
        // first. For example, an answer of ("r1", "p1", true, "") becomes
        // onStorePurchaseResult("p1", "r1", true, "").
        gDevice->setStoreAnswers(
            [manager](const std::string& receipt, const std::string& id, bool ok, const std::string& message) {
                manager->onStorePurchaseResult(id, receipt, ok, message);
            },
            [manager](const std::string& receipt, const std::string& id, bool ok, const std::string& message) {
                manager->onStoreConsumeResult(id, receipt, ok, message);
            });
    }
    // The manager gets a function and not a finished path, so each call asks for the file in the
    // user folder of that moment. The file name is copied into it because the argument does not
    // outlive this call. The store answers are connected before setup runs.
    inApp_->setup([this, purchaseFile] { return app_.getUserFilePath(purchaseFile); });
    // Made current only after setup, so code that asks for the current manager does not meet one
    // that is half prepared.
    setCurrentInAppManager(manager);
}

void ApplicationShop::loadVideoAds(const std::string& path) {
    VideoAdServices services;
    services.config = app_.getConfig();
    services.canShow = [] { return gDevice != nullptr && gDevice->hasVideoAds(); };
    services.play = [](const std::string& file) {
        if (gDevice != nullptr) gDevice->playVideoAd(file);
    };
    services.readAspectFile = [this](const std::string& name, std::string& text) {
        return gDevice != nullptr && gDevice->readFile(app_.getAspectPath(name), text);
    };
    services.addLayout = [this](const std::string& className, const std::string& name, const std::string& file) {
        if (LayoutManager* layouts = app_.getLayoutManager()) layouts->addLayoutEntry(className, name, file);
    };
    services.resourcePath = [this](const std::string& name) { return app_.getResourcePath(name); };
    videoAds_ = std::make_unique<VideoAdManager>(std::move(services));
    videoAds_->load(path);
}

void ApplicationShop::buy(const std::string& productId) {
    // A request made before createInApp is ignored, as is one in retrievePurchases.
    if (inApp_) inApp_->buy(productId);
}

void ApplicationShop::retrievePurchases() {
    if (inApp_) inApp_->restorePurchases();
}

void ApplicationShop::markStarterKitBought() {
    // Only the two flags are set; the purchase manager is not involved.
    if (Config* config = app_.getConfig()) {
        config->setBool("social_net_starter_kit_bought", true);
        config->setBool("inapp_made", true);
    }
}

void ApplicationShop::update() {
    // Parts that have not been created yet are skipped. The offers have no step here: startOffers
    // hands them the Application's timers.
    shop_.update();
    if (inApp_) inApp_->update();
    if (actions_) actions_->update();
}

void ApplicationShop::startOffers() {
    // The offers and actions name their files; they live in the player's folder, and without one
    // nothing is read or written.
    auto readSave = [this](const std::string& name, std::string& text) {
        return gDevice != nullptr && !app_.getUserFolder().empty() &&
               gDevice->loadFile(app_.getUserFilePath(name), text);
    };
    auto writeSave = [this](const std::string& name, const std::string& text) {
        return gDevice != nullptr && !app_.getUserFolder().empty() &&
               gDevice->saveFile(app_.getUserFilePath(name), text);
    };
    auto setAsideSave = [this](const std::string& name) {
        return gDevice != nullptr && !app_.getUserFolder().empty() ? gDevice->setAsideSave(app_.getUserFilePath(name))
                                                                   : std::string();
    };
    // The automatic actions are made once and kept when this method runs again, whereas the offers
    // below have their services refilled and are started again.
    if (!actions_) {
        AutoActionServices services;
        services.config = app_.getConfig();
        services.goods = &shop_.goods();
        // Looked up at each use, because createInApp can replace the manager and a stored pointer
        // would then dangle.
        services.inApp = [this] { return inApp_.get(); };
        services.clock = [this] { return app_.getCurrentTime(); };
        services.readSave = readSave;
        services.writeSave = writeSave;
        services.postChanged = [this] {
            // actions_ is still empty while these services are being filled, so its pointer is
            // read when the event is sent and not captured now.
            EventDispatcher::instance()->sendEvent(event_names::kEUpdateInappWidget, actions_.get(), nullptr);
        };
        actions_ = std::make_unique<AutoAction>(std::move(services));
        // shopOffers_ is the object createInApp gives the purchase manager, so the manager reaches
        // the actions through it even if it was made earlier.
        shopOffers_.setActions(actions_.get());
    }
    // A reference to the offers' own services, changed in place. They must be complete before
    // start is called below.
    AutoOffersServices& services = offers_.services();
    services.config = app_.getConfig();
    services.goods = &shop_.goods();
    services.timers = &app_.getTimers();
    services.clock = [this] { return app_.getCurrentTime(); };
    services.presetsPath = app_.getResourcePath(AutoOffers::kPresetsFile);
    services.readData = [this](const std::string& path, std::string& text) { return app_.readDataFile(path, text); };
    services.readSave = readSave;
    services.writeSave = writeSave;
    services.setAsideSave = setAsideSave;
    services.openedElements = [this] { return app_.getGameFlowRef().getProgressSummary().mainOpened; };
    services.isQuestGame = [](Game* game) {
        return game != nullptr && game->getName() == "quest";
    };
    services.showX2Box = [this](const std::string& productKey) {
        app_.postOwnedMessageBox(std::make_unique<MessageBoxX2>(AutoOffers::kX2BoxLayout, productKey));
    };
    services.reloadInApp = [this] {
        if (inApp_) inApp_->reload();
    };
    services.actionTimeLeft = [this] { return getActionTimeLeft(); };
    AutoOffers::setCurrent(&offers_);
    offers_.start();
    // From here on onEvent hears of layout changes; the destructor takes the registration back.
    EventDispatcher::instance()->addListener(event_names::kEventLayoutDidChange, this);
    shop_.rewardBox().start();
}

bool ApplicationShop::checkLowManaOffer() {
    return offers_.checkLowManaOffer();
}

// Posts a waiting sale when the shop or its money page opens. Every path returns false, including
// the one that posts.
bool ApplicationShop::onEvent(Event* event) {
    if (event->name != event_names::kEventLayoutDidChange || event->userData == nullptr) return false;
    auto* layout = event->payloadAs<Layout>();
    // The flag tells takeSaleOffer which of the two layouts has opened; any other layout has
    // already left before the offers are asked.
    const bool bank = layout->getName() == screen_names::kShopMoney;
    if (!bank && layout->getName() != screen_names::kShop) return false;
    SaleOffer sale;
    if (!offers_.takeSaleOffer(bank, sale)) return false;
    if (ActionNotification* boxes = ActionNotification::create(layout)) boxes->postSale(sale.kind, sale.name, sale.json);
    return false;
}

bool ApplicationShop::doWeHaveOffers() const {
    return offers_.doWeHaveOffers();
}

int64_t ApplicationShop::getX2OfferTimeLeft() const {
    return offers_.getX2OfferTimeLeft();
}

int64_t ApplicationShop::getActionTimeLeft() const {
    // Worked out from the purchase manager, the configuration and the clock, so it does not need
    // actions_. The manager passed is null before createInApp.
    return AutoAction::getActionTimeLeft(inApp_.get(), app_.getConfig(), app_.getCurrentTime());
}

bool ApplicationShop::isStarterKitOfferAvailable() const {
    return inApp_ && inApp_->isStarterKitOfferAvailable();
}

std::string ApplicationShop::findInAppStoreId(const std::string& key) const {
    if (!inApp_) return std::string();
    const InAppProduct* product = inApp_->findProductByKey(key);
    // A product found by its key must also be found by its id, otherwise the answer is empty. An
    // empty string therefore covers three cases: no manager, an unknown key, and a product whose
    // id is not found.
    if (product == nullptr || inApp_->findProductById(product->id) == nullptr) return std::string();
    return product->id;
}

bool ApplicationShop::hasInAppBonus(const std::string& storeId) const {
    if (!inApp_) return false;
    const InAppProduct* product = inApp_->findProductById(storeId);
    // Knowing the product is not enough: it must also have a bonus pack at present.
    return product != nullptr && inApp_->getProductBonus(*product).pack != nullptr;
}

std::vector<InAppBonusPack> ApplicationShop::getInAppBonusPacks() const {
    std::vector<InAppBonusPack> packs;
    if (!inApp_) return packs;
    for (const InAppProduct& product : inApp_->products()) {
        const InAppManager::ProductBonus bonus = inApp_->getProductBonus(product);
        // Products without a bonus are left out, so the result can be shorter than the product
        // list.
        if (bonus.pack == nullptr) continue;
        InAppBonusPack pack;
        // Despite the field's name this is the product's key, not the store id that hasInAppBonus
        // takes. findInAppStoreId turns the one into the other.
        pack.productId = product.key;
        pack.name = bonus.pack->name;
        // Amounts are added up by commodity name, and items without a commodity are skipped. Two
        // items of 3 and 2 of the same commodity give a single entry of 5.
        for (const BonusPackItem& item : bonus.pack->items)
            if (item.commodity != nullptr) pack.amounts[item.commodity->getName()] += item.amount;
        packs.push_back(std::move(pack));
    }
    return packs;
}

// --- the interface host's in-app answers ---------------------------------------------------------

bool Application::isStarterKitOfferAvailable() const {
    // These forwards use ownShop_ without a check, so the shop must exist before the interface
    // asks. The purchase manager may still be missing: the shop then answers false, an empty id or
    // an empty list.
    return ownShop_->isStarterKitOfferAvailable();
}

std::string Application::findInAppStoreId(const std::string& key) const {
    return ownShop_->findInAppStoreId(key);
}

bool Application::hasInAppBonus(const std::string& storeId) const {
    return ownShop_->hasInAppBonus(storeId);
}

std::vector<InAppBonusPack> Application::getInAppBonusPacks() const {
    return ownShop_->getInAppBonusPacks();
}

bool Application::doWeHaveOffers() const {
    return ownShop_->doWeHaveOffers();
}

int64_t Application::getX2OfferTimeLeft() const {
    return ownShop_->getX2OfferTimeLeft();
}

int64_t Application::getActionTimeLeft() const {
    return ownShop_->getActionTimeLeft();
}
