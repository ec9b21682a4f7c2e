#include "app/Application.h"
#include "app/ApplicationShop.h"
#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/Localization.h"
#include "online/OnlineServices.h"
#include "platform/Device.h"
#include "shop/BonusPack.h"
#include "shop/Commodities.h"

// --- the online services ------------------------------------------------------------------------

void Application::createOnlineServices() {
    // Services given by the embedding program (tests) stay; without settings the game is offline.
    if (services_.server != nullptr || online_ || !onlineSettings_.enabled()) return;
    NetworkingServices services;
    services.config = config_.get();
    services.identity = [] { return gDevice != nullptr ? serverIdentityOf(*gDevice) : ServerIdentity(); };
    services.language = [] {
        std::string code = gLocalization != nullptr ? gLocalization->getCurrentLanguage() : std::string();
        for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return code;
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
    online_ = std::make_unique<OnlineServices>(onlineSettings_, std::move(services));
    services_.server = &online_->networking();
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
    services_.server = nullptr;
    online_.reset();
}
