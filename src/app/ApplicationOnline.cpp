/*
 * Connects the Application to its online side by filling callback structs for the networking, the
 * statistics, the social networks and the banners. startOnlineServices() builds what is missing,
 * registers the Application as delegate and only then sends the first requests. Work that starts
 * on another thread is queued through handToMainThread(). Services given by the embedding program
 * are kept, so pointers are compared before they are replaced or cleared. stopOnlineServices()
 * takes everything down in reverse dependency order, because many of these structs hold raw
 * pointers into online_ and social_.
 */
#include <algorithm>
#include <cctype>
#include <ctime>
#include <random>

#include "app/Application.h"
#include "app/ApplicationCloud.h"
#include "app/ApplicationShop.h"
#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/Localization.h"
#include "foundation/SharedNames.h"
#include "menus/FeaturedManager.h"
#include "online/BonusHandlerSubscribe.h"
#include "online/OnlineServices.h"
#include "online/social/SocialMessageBoxes.h"
#include "online/social/SocialNetworks.h"
#include "ui/dialogs/JMessageBox.h"
#include "platform/Device.h"
#include "shop/BonusPack.h"
#include "shop/BonusScrollList.h"
#include "shop/Commodities.h"

namespace {

// Converts byte by byte, so "en" becomes "EN". The cast to unsigned char is required: std::toupper
// has undefined behaviour for negative values, which a plain char may hold.
std::string upperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// --- the online services ------------------------------------------------------------------------

void Application::createOnlineServices() {
    // Services given by the embedding program (tests) stay; without settings the game is offline.
    if (services_.server != nullptr || online_ || !onlineSettings_.enabled()) return;
    NetworkingServices services;
    services.config = config_.get();
    services.identity = [] { return gDevice != nullptr ? serverIdentityOf(*gDevice) : ServerIdentity(); };
    services.language = [] {
        return gLocalization != nullptr ? upperCase(gLocalization->getCurrentLanguage()) : std::string();
    };
    services.openedElements = [this] {
        Game* game = gameFlow_.currentGame();
        return game != nullptr ? game->getProgress(true, false).first : 0u;
    };
    services.toMainThread = [this](std::function<void()> work) { handToMainThread(std::move(work)); };
    // Grants the amount without showing anything; showReward below only displays it. A shop with
    // no "mana" good makes both do nothing.
    services.grantMana = [this](uint32_t amount) {
        if (FlowCommodity* mana = ownShop_->shop().find("mana")) mana->add(amount, false);
    };
    services.showReward = [this](uint32_t amount) {
        Commodity* mana = ownShop_->shop().goods().find("mana");
        if (mana == nullptr) return;
        // Granted already: the box only shows it.
        BonusPack pack;
        pack.stat = "serverreward";
        pack.needApply = false;
        // The item's count is a signed 32-bit number, so a larger amount is capped at INT32_MAX
        // instead of turning negative. The cap affects this display only; grantMana passes the
        // amount on as it came.
        pack.items.push_back(BonusPackItem{mana, static_cast<int32_t>(std::min<uint32_t>(amount, INT32_MAX)), true});
        ownShop_->shop().rewardBox().showBonus(pack, nullptr, "SERVER_REWARD_BONUS_MESSAGEBOX");
    };
    services.rewardReceived = [this](uint32_t amount) {
        Event event(event_names::kEventManaRewardReceived, this);
        // The address of this local parameter is handed over, so a listener must read the value
        // during the dispatch and not keep the pointer.
        event.setPayload(&amount);
        EventDispatcher::instance()->dispatch(&event);
    };
    StatisticsServices statistics;
    // Copied, not moved, because the networking needs the same callback; services itself is moved
    // away only when online_ is made.
    statistics.identity = services.identity;
    statistics.language = [] {
        return gLocalization != nullptr ? upperCase(gLocalization->getCurrentLanguage()) : std::string();
    };
    statistics.clock = [this] { return calendarTime(); };
    statistics.config = config_.get();
    statistics.openedElements = services.openedElements;
    statistics.episode = [this] {
        return config_ ? config_->getString(shared_names::kInitGameParamsEpisodeName) : std::string();
    };
    statistics.goodsCounts = [this] { return ownShop_->shop().goods().countsToJson(); };
    // The file is found in the folder of the profile active when it is read or written: the first
    // start names its player after the services have started.
    statistics.readFile = [this](const std::string& name, std::string& text) {
        return gDevice != nullptr && gDevice->loadFile(getUserFilePath(name), text);
    };
    statistics.writeFile = [this](const std::string& name, const std::string& text) {
        return gDevice != nullptr && gDevice->saveFile(getUserFilePath(name), text);
    };
    statistics.setAside = [this](const std::string& name) {
        return gDevice != nullptr ? gDevice->setAsideSave(getUserFilePath(name)) : std::string();
    };
    statistics.filePath = "statistics.xml";
    StatisticsListenerServices listener;
    listener.progressPercent = [this] {
        Game* game = gameFlow_.currentGame();
        if (game == nullptr) return 0u;
        const auto [done, total] = game->getProgress(true, false);
        // The product is formed in 64 bits so that it cannot overflow, and the division rounds
        // down: 37 of 120 gives 3700 / 120 = 30. A total of zero gives 0 instead of dividing by
        // zero.
        return total == 0 ? 0u : static_cast<uint32_t>(uint64_t{done} * 100 / total);
    };
    listener.episode = statistics.episode;
    listener.socialUserId = [](const std::string& network) { return getSocialNetworkUserId(network); };
    listener.analytics = [](const std::string& name, const std::string& parameters) {
        if (gDevice != nullptr) gDevice->reportEvent(name, parameters);
    };
    online_ = std::make_unique<OnlineServices>(onlineSettings_, std::move(services), std::move(statistics),
                                               std::move(listener));
    // The early return above has made sure that no server was set. Statistics, in contrast, may
    // have been supplied by the embedding program, and then stay.
    services_.server = &online_->networking();
    if (services_.statistics == nullptr) services_.statistics = &online_->statistics();
    // The game's banners may have been set up before the transport existed; they are given their
    // services again, now with the download callback.
    if (services_.banners == &gameFeaturedBanners()) gameFeaturedBanners().setServices(bannerServices(true));
    createSocialNetworks();
}

// True means that the link was queued, not that it was opened. The link is captured by value to
// outlive this call, and the device is tested again when the work runs, since it may be gone by
// then.
bool Application::openLinkFromAnyThread(const std::string& link) {
    if (gDevice == nullptr) return false;
    handToMainThread([link] {
        if (gDevice != nullptr) gDevice->openURL(link);
    });
    return true;
}

// Needs online_, whose transport and networking are taken here as raw pointers. That is why
// stopOnlineServices() destroys social_ before online_. The shared structs filled below live
// longer than both and have to be emptied there as well.
void Application::createSocialNetworks() {
    SocialServices social;
    social.http = &online_->http();
    social.config = config_.get();
    social.shortGameId = gDevice != nullptr ? serverIdentityOf(*gDevice).shortGameId : std::string();
    social.language = [] { return gLocalization != nullptr ? gLocalization->getCurrentLanguage() : std::string(); };
    social.text = [](const std::string& key) { return gLocalization != nullptr ? gLocalization->getText(key) : key; };
    Networking* networking = &online_->networking();
    social.shareLink = [networking] { return networking->makeShareLink(); };
    // Answers arrive on the transport's thread: events and boxes go to the main thread.
    social.postEvent = [this](const std::string& name, const std::string& payload) {
        handToMainThread([name, payload] { dispatchSocialEvent(name, payload); });
    };
    social.showMessage = [this](const std::string& key) {
        handToMainThread([this, key] { showPlainMessageBox(nullptr, 0, key, "DISMISS"); });
    };
    social.clock = [] { return static_cast<int64_t>(std::time(nullptr)); };
    social.random = [] { return static_cast<uint32_t>(std::random_device()()); };
    social_ = std::make_unique<SocialNetworks>(onlineSettings_, std::move(social),
                                               [this](const std::string& link) { return openLinkFromAnyThread(link); });
    // A social service from the embedding program keeps its place; social_ is still made and
    // serves the shared structs below.
    if (services_.social == nullptr) services_.social = social_.get();
    social_->sharing().setAdopter([this](std::unique_ptr<Dialog> box) { dialogManager_.adopt(std::move(box)); });
    // The first callback opens a wait box with a cancel button and hands it back to the caller;
    // the second lets the caller bring work to the main thread.
    social_->useWaitBox(
        [this](DialogDelegate* delegate) { return showMessageBox(delegate, 0, "SOCIAL_LOGIN_WAIT", "MESSAGEBOX_CANCEL"); },
        [this](std::function<void()> work) { handToMainThread(std::move(work)); });
    // The dialog is looked up when the queued work runs, not when the dismisser is called, so the
    // one on top at that later moment is closed.
    setTopDialogDismisser([this] {
        handToMainThread([this] {
            if (Dialog* dialog = dialogManager_.getCurrentDialog()) dialog->dismiss();
        });
    });
    socialBoxSupport().twitter = [] { return gDevice != nullptr && gDevice->hasTwitterSupport(); };
    socialBoxSupport().googlePlus = [] { return gDevice != nullptr && gDevice->hasGooglePlusSupport(); };
    socialBoxSupport().systemShare = [] { return false; };
    // A reference to the shared object, so these assignments take effect at once for its other
    // users. It keeps pointers to the transport, the settings and the goods until
    // stopOnlineServices() overwrites it with an empty value.
    SubscribeServices& subscribe = subscribeServices();
    subscribe.http = &online_->http();
    subscribe.config = config_.get();
    subscribe.goods = ownShop_ ? &ownShop_->shop().goods() : nullptr;
    subscribe.serverBaseUrl = onlineSettings_.get(OnlineSettings::kServerBaseUrl);
    subscribe.udid = [] { return gDevice != nullptr ? serverIdentityOf(*gDevice).udid : std::string(); };
    subscribe.sendMail = [](const std::string& recipient, const std::string& subject, const std::string& body) {
        if (gDevice != nullptr) gDevice->sendMail(recipient, subject, body);
    };
    subscribe.startChecker = [this] {
        if (ownShop_) ownShop_->shop().rewardBox().start();
    };
    ObjectFactory::instance()->registerClass<BonusHandlerSubscribe>("bonus_subscribe");
    BonusListServices& list = bonusListServices();
    list.isConnected = [](const std::string& network) { return isSocialNetworkConnected(network); };
    list.connect = [](const std::string& network) {
        connectSocialNetwork(SocialRequestQueue::instance(), network, nullptr);
    };
    if (ownShop_) ownShop_->shop().rewardBox().setSocial(social_.get());
    socialIdentity_ = std::make_unique<FacebookCloudIdentity>(
        [this](std::function<void()> work) { handToMainThread(std::move(work)); });
    // An identity chosen earlier wins. createCloudManager() reads cloudIdentity_, so this has to
    // be in place before the cloud manager is made.
    if (cloudIdentity_ == nullptr) cloudIdentity_ = socialIdentity_.get();
}

// Builds a complete set each time, and the caller replaces the old set with it. Passing false
// therefore withdraws the download callback, which stopOnlineServices() relies on, while reading,
// writing and the stored pictures remain available.
FeaturedServices Application::bannerServices(bool online) {
    FeaturedServices banners;
    banners.readFile = [](const std::string& path, std::string& text) {
        return gDevice != nullptr && gDevice->loadFile(path, text);
    };
    banners.writeFile = [](const std::string& path, const std::string& text) {
        return gDevice != nullptr && gDevice->saveFile(path, text);
    };
    // Only the player's own list is a save; the bundled one is data.
    banners.setAside = [this](const std::string& path) {
        return gDevice != nullptr && path == getUserFilePath(shared_names::kFeatureFile) ? gDevice->setAsideSave(path)
                                                                                         : std::string();
    };
    // Pictures stored by an earlier online run are shown offline too.
    banners.pictureFolder = getUserFilePath("featured");
    // The callback captures a raw pointer into online_, so the transport must exist now and the
    // set must be replaced before the transport is destroyed.
    if (online && online_) {
        PictureDownloads* pictures = &online_->pictures();
        banners.download = [pictures](const std::string& url, PictureDownloads::Done done) {
            pictures->download(url, std::move(done));
        };
    }
    return banners;
}

void Application::startOnlineServices() {
    createOnlineServices();
    if (services_.server == nullptr) return;
    // Set before the first request, so that an answer finds its receiver. From here on a server
    // given by the embedding program is driven in the same way as the game's own.
    services_.server->setDelegate(this);
    services_.server->sendStartGame();
    services_.server->requestConfig();
}

void Application::stopOnlineServices() {
    if (services_.server != nullptr) services_.server->setDelegate(nullptr);
    // The cloud manager was built on the transport and on an identity that may be socialIdentity_,
    // so it goes before both.
    cloud_.reset();
    // Without a transport of its own the Application has nothing more to take down, and services
    // from the embedding program stay registered.
    if (!online_) return;
    // No download outlives the transport.
    if (services_.banners == &gameFeaturedBanners()) gameFeaturedBanners().setServices(bannerServices(false));
    services_.server = nullptr;
    // The comparison asks online_ for its statistics, so it must come before online_ is destroyed.
    if (services_.statistics == &online_->statistics()) services_.statistics = nullptr;
    if (social_) {
        // The service table and the bonus box drop their pointers first; after social_.reset()
        // they would point at a destroyed object.
        if (services_.social == social_.get()) services_.social = nullptr;
        if (ownShop_) ownShop_->shop().rewardBox().setSocial(nullptr);
        social_.reset();
        if (cloudIdentity_ == socialIdentity_.get()) cloudIdentity_ = nullptr;
        socialIdentity_.reset();
        subscribeServices() = SubscribeServices();
        setTopDialogDismisser(nullptr);
        bonusListServices().isConnected = nullptr;
        bonusListServices().connect = nullptr;
    }
    // Last, since the objects and structs emptied above held pointers into it.
    online_.reset();
}
