#include "game/ProgressServices.h"

#include <atomic>

#include "foundation/Localization.h"
#include "game/GameServices.h"
#include "game/GameXml.h"

namespace {

std::atomic<GameFlowView*> currentFlow{nullptr};
NotificationLog* currentNotifications = nullptr;

}  // namespace

GameFlowView* gameFlowView() {
    return currentFlow.load(std::memory_order_acquire);
}

void setGameFlowView(GameFlowView* flow) {
    currentFlow.store(flow, std::memory_order_release);
}

NotificationLog* notificationLog() {
    return currentNotifications;
}

void setNotificationLog(NotificationLog* log) {
    currentNotifications = log;
}

std::string NotificationInfo::getLocalizedMessage() const {
    return gLocalization != nullptr ? gLocalization->getText(message) : message;
}

ProgressServices completeProgressServices(ProgressServices services) {
    if (services.files == nullptr) services.files = defaultGameServices().files;
    if (!services.userFilePath) services.userFilePath = [](const std::string& name) { return name; };
    if (!services.readResource) services.readResource = gamexml::defaultReader();
    return services;
}
