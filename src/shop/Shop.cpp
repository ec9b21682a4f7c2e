#include "shop/Shop.h"

#include <ctime>

#include "shop/UnlockGameWidget.h"
#include "ui/UiHost.h"

Shop::Shop() {
    setServices({});
    if (::notificationLog() == nullptr) setNotificationLog(&log_);
}

Shop::~Shop() {
    // Taken out just when it is this shop's own log, so another log stays and no pointer to a
    // destroyed member is left.
    if (::notificationLog() == &log_) setNotificationLog(nullptr);
}

void Shop::setServices(ShopServices services) {
    services.log = &log_;
    services.rewardBox = &checker_;
    BonusCheckerServices checks;
    checks.config = services.config;
    checks.goods = &goods_;
    checks.frameClock = services.clock;
    checks.systemClock = [] { return static_cast<int64_t>(std::time(nullptr)); };
    checks.mainOpenedElements = [] { return uiHost().countMainOpenedElements(); };
    checker_.setServices(std::move(checks));
    // Moved last, since the checker's services are copied from it above.
    goods_.services() = std::move(services);
}

void Shop::loadCommodities(const std::string& path) {
    goods_.load(path, [](const std::string& file, std::string& text) { return uiHost().readDataFile(file, text); });
}

std::unique_ptr<im::FactoryObject> Shop::createUnlockWidget() {
    auto widget = std::make_unique<UnlockGameWidget>();
    widget->init();
    return widget;
}
