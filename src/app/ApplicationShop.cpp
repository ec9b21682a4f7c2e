#include "app/ApplicationShop.h"

#include "app/Application.h"
#include "platform/Device.h"
#include "shop/BonusScrollList.h"
#include "sound/SoundManager.h"
#include "ui/layouts/Layout.h"

void ApplicationShop::loadCommodities(const std::string& path) {
    ShopServices services;
    services.config = app_.getConfig();
    services.clock = [this] { return app_.getCurrentTime(); };
    services.playSound = [this](const std::string& name) {
        SoundManager* sounds = app_.getSoundManager();
        if (sounds != nullptr && sounds->soundOn) sounds->playSound(name);
    };
    shop_.setServices(std::move(services));
    shop_.loadCommodities(path);
    // The free-bonus list; the social parts come when the online services run.
    BonusListServices& list = bonusListServices();
    list.config = app_.getConfig();
    list.goods = &shop_.goods();
    list.clock = [this] { return app_.getCurrentTime(); };
    list.canSendMail = [] { return gDevice != nullptr && gDevice->canSendMail(); };
    list.openUri = [](const std::string& uri) {
        if (gDevice != nullptr) gDevice->openURL(uri);
    };
    list.startChecker = [this] { shop_.rewardBox().start(); };
    list.reopenLayout = [this] {
        if (Layout* layout = app_.getCurrentLayout()) app_.gotoLayout(layout->getName(), "");
    };
    list.showBonus = [this](const BonusPack* pack, const std::string& key) {
        shop_.rewardBox().showBonus(nullptr, pack, key, nullptr);
    };
    list.showConnectError = [this](const std::string& key, DialogDelegate* delegate, DialogTag tag) {
        app_.showMessageBox(delegate, tag, key, "MESSAGEBOX_YES", "MESSAGEBOX_NO");
    };
}
