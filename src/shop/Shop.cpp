#include "shop/Shop.h"

#include "shop/UnlockGameWidget.h"
#include "ui/UiHost.h"

Shop::Shop() {
    setServices({});
    if (::notificationLog() == nullptr) setNotificationLog(&log_);
}

Shop::~Shop() {
    if (::notificationLog() == &log_) setNotificationLog(nullptr);
}

void Shop::setServices(ShopServices services) {
    services.log = &log_;
    services.rewardBox = &box_;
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
