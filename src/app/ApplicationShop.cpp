#include "app/ApplicationShop.h"

#include "app/Application.h"
#include "sound/SoundManager.h"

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
}
