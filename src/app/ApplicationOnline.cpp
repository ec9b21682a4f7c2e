#include <cctype>

#include "app/Application.h"
#include "app/ApplicationShop.h"
#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/Localization.h"
#include "foundation/SharedNames.h"
#include "menus/FeaturedManager.h"
#include "online/OnlineServices.h"
#include "platform/Device.h"
#include "shop/BonusPack.h"
#include "shop/Commodities.h"

namespace {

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
        pack.items.push_back(BonusPackItem{mana, static_cast<int32_t>(amount), true});
        ownShop_->shop().rewardBox().showBonus(pack, nullptr, "SERVER_REWARD_BONUS_MESSAGEBOX");
    };
    services.rewardReceived = [this](uint32_t amount) {
        Event event(event_names::kEventManaRewardReceived, this, &amount);
        EventDispatcher::instance()->dispatch(&event);
    };
    StatisticsServices statistics;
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
    statistics.readFile = [](const std::string& path, std::string& text) {
        return gDevice != nullptr && gDevice->loadFile(path, text);
    };
    statistics.writeFile = [](const std::string& path, const std::string& text) {
        return gDevice != nullptr && gDevice->saveFile(path, text);
    };
    statistics.filePath = getUserFilePath("statistics.xml");
    StatisticsListenerServices listener;
    listener.progressPercent = [this] {
        Game* game = gameFlow_.currentGame();
        if (game == nullptr) return 0u;
        const auto [done, total] = game->getProgress(true, false);
        return total == 0 ? 0u : static_cast<uint32_t>(uint64_t{done} * 100 / total);
    };
    listener.episode = statistics.episode;
    listener.analytics = [](const std::string& name, const std::string& parameters) {
        if (gDevice != nullptr) gDevice->reportEvent(name, parameters);
    };
    online_ = std::make_unique<OnlineServices>(onlineSettings_, std::move(services), std::move(statistics),
                                               std::move(listener));
    services_.server = &online_->networking();
    if (services_.statistics == nullptr) services_.statistics = &online_->statistics();
    if (services_.banners == &gameFeaturedBanners()) gameFeaturedBanners().setServices(bannerServices(true));
}

FeaturedServices Application::bannerServices(bool online) {
    FeaturedServices banners;
    banners.readFile = [](const std::string& path, std::string& text) {
        return gDevice != nullptr && gDevice->loadFile(path, text);
    };
    banners.writeFile = [](const std::string& path, const std::string& text) {
        return gDevice != nullptr && gDevice->saveFile(path, text);
    };
    if (online && online_) {
        banners.pictureFolder = getUserFilePath("featured");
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
    services_.server->setDelegate(this);
    services_.server->sendStartGame();
    services_.server->requestConfig();
}

void Application::stopOnlineServices() {
    if (services_.server != nullptr) services_.server->setDelegate(nullptr);
    if (!online_) return;
    // No download outlives the transport.
    if (services_.banners == &gameFeaturedBanners()) gameFeaturedBanners().setServices(bannerServices(false));
    services_.server = nullptr;
    if (services_.statistics == &online_->statistics()) services_.statistics = nullptr;
    online_.reset();
}
