/*
 * Holds the process-wide pointers to the game flow and the notification log, builds notification
 * entries and their texts, and fills in missing services. The pointers are borrowed: whoever sets
 * one must reset it before the object dies. The number of values in a notification decides both
 * how its text is filled and which element name it gets.
 */
#include "game/ProgressServices.h"

#include <algorithm>
#include <atomic>

#include "foundation/Localization.h"
#include "foundation/TextTemplate.h"
#include "game/GameServices.h"
#include "game/GameXml.h"

namespace {

// Atomic because any thread may read it; the log pointer below is plain and stays on the main
// thread.
std::atomic<GameFlowView*> currentFlow{nullptr};
NotificationLog* currentNotifications = nullptr;

}  // namespace

GameFlowView* gameFlowView() {
    return currentFlow.load(std::memory_order_acquire);
}

void setGameFlowView(GameFlowView* flow) {
    // Release here pairs with acquire in gameFlowView, so a thread that sees the pointer also sees
    // everything written to the object before it was set.
    currentFlow.store(flow, std::memory_order_release);
}

NotificationLog* notificationLog() {
    return currentNotifications;
}

void setNotificationLog(NotificationLog* log) {
    currentNotifications = log;
}

NotificationInfo::NotificationInfo(const std::string& msg, const std::string& iconName,
                                   const std::string& clickCmd, const std::string& param)
    : message(msg), icon(iconName), clickCommand(clickCmd), clickParam(param) {}

// The click fields stay empty in the variants with values.
NotificationInfo2::NotificationInfo2(const std::string& msg, const std::string& val1, const std::string& iconName) {
    message = msg;
    icon = iconName;
    values = {val1};
}

NotificationInfo3::NotificationInfo3(const std::string& msg, const std::string& val1, const std::string& val2,
                                     const std::string& iconName) {
    message = msg;
    icon = iconName;
    values = {val1, val2};
}

NotificationInfo4::NotificationInfo4(const std::string& msg, const std::string& val1, const std::string& val2,
                                     const std::string& val3, const std::string& iconName) {
    message = msg;
    icon = iconName;
    values = {val1, val2, val3};
}

std::string NotificationInfo::getText() const {
    // Without a localization the key itself is the text. Values go through the same lookup as the
    // message.
    auto localized = [](const std::string& key) { return gLocalization != nullptr ? gLocalization->getText(key) : key; };
    const std::string text = localized(message);
    switch (values.size()) {
        case 0:
            return text;
        case 1:
            return formatTemplate(text, {localized(values[0])});
        case 2:
            return formatTemplate(text, {localized(values[0]), localized(values[1])});
        // Three or more values land here, and only the first three are used.
        default:
            return formatTemplate(text, {localized(values[0]), localized(values[1]), localized(values[2])});
    }
}

std::string NotificationInfo::getElementName() const {
    if (values.empty()) return "Notification";
    // Two values give "Notification3"; anything above three is held at "Notification4".
    return "Notification" + std::to_string(std::min<size_t>(values.size(), 3) + 1);
}

bool NotificationInfo::sameRecord(const NotificationInfo& other) const {
    // The time takes part, so the same message logged at two different times makes two records.
    return time == other.time && message == other.message && icon == other.icon &&
           clickCommand == other.clickCommand && clickParam == other.clickParam &&
           clickHandler == other.clickHandler && values == other.values;
}

// Only these three members get a default; the other pointers may stay null, and their users must
// test them. Completing a set twice changes nothing more.
ProgressServices completeProgressServices(ProgressServices services) {
    if (services.files == nullptr) services.files = defaultGameServices().files;
    if (!services.userFilePath) services.userFilePath = [](const std::string& name) { return name; };
    if (!services.readResource) services.readResource = gamexml::defaultReader();
    return services;
}
