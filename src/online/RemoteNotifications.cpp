/*
 * Turns push message texts into notification objects and runs them one at a time. A text is
 * parsed, its kind picks a class from the object factory, and the object waits in a queue; each
 * layout change then starts the next one, provided the current one has set done. Ids that have run
 * are kept in the Config and skipped from then on, also after a restart. Apart from the queue, the
 * manager keeps the player's push setting in step between Config and device, and tracks it in
 * state_ as 0, 1 or 2.
 */
#include "online/RemoteNotifications.h"

#include <algorithm>
#include <charconv>

#include "foundation/Config.h"
#include "foundation/JsonDocument.h"
#include "foundation/LogText.h"
#include "kit/ofUtils.h"
#include "shop/BonusPack.h"
#include "ui/dialogs/JMessageBox.h"

namespace {

constexpr const char* kProcessedKey = "processed_remote_notifications";
constexpr const char* kStateKey = "config_remote_notification_state";
constexpr const char* kTokenKey = "social_net_PushToken";
constexpr const char* kLayoutChanged = "event_layout_did_change";
constexpr const char* kTokenChanged = "event_remote_notification_token_changed";
// A push message can have no other command run; the match is exact, case included.
constexpr const char* kAllowedCommands[] = {"layout", "show_bank", "play_episode"};

// The first name given wins and the second is a fallback: with "number" and "n", an object holding
// only "n" still gives its value.
JsonNode member(const JsonNode& object, std::string_view longName, std::string_view shortName) {
    JsonNode node = object.find(longName);
    return node.isNull() ? object.find(shortName) : node;
}

std::string textOf(const JsonNode& node) {
    return node.isNull() ? std::string() : jsonValueToText(node, std::string());
}

// A whole unsigned decimal number of 32 bits.
std::optional<uint32_t> unsignedNumber(const std::string& text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Only digits get this far. 4294967295 is the largest value taken; 4294967296 overflows in
    // from_chars and gives nothing, and "007" gives 7.
    uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Null or another kind of dialog gives kNone.
int resultOf(Dialog* dialog) {
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    return box != nullptr ? box->getResult() : JMessageBox::kNone;
}

}  // namespace

// Gives nothing unless the expected top-level object is there with an id. An inner object
// {"id":"n","n":12,"p":{"m":"Hi"}} yields kind "n", number 12 and the "p" object as JSON text.
std::optional<ParsedRemoteNotification> parseRemoteNotification(const std::string& text) {
    JsonDocument document(text);
    if (document.root() == nullptr) return std::nullopt;
    JsonNode zentri = document.find("zentri");
    if (zentri.isNull() || zentri.node()->kind != JsonKind::Object) return std::nullopt;
    JsonNode id = zentri.find("id");
    if (id.isNull()) return std::nullopt;
    ParsedRemoteNotification parsed;
    parsed.kind = textOf(id);
    // Without a usable number the message is neither checked against the processed ids nor added
    // to them, so it runs each time it arrives.
    if (auto number = unsignedNumber(textOf(member(zentri, "number", "n")))) {
        parsed.number = *number;
        parsed.hasNumber = true;
    }
    JsonNode params = member(zentri, "params", "p");
    // Stays text because each kind parses its own parameters later, in handle.
    if (!params.isNull()) parsed.params = writeJsonCompact(params, "");
    return parsed;
}

bool isAllowedPushCommand(const std::string& command) {
    return std::find(std::begin(kAllowedCommands), std::end(kAllowedCommands), command) != std::end(kAllowedCommands);
}

// Each name is "remote_notification_" plus a kind, as handleRemoteNotification puts it together,
// with a long and a one-letter form for each class. A new kind needs its entries here, or its
// messages are refused.
void registerRemoteNotifications() {
    IM_REGISTER_CLASS("remote_notification_reminder", RemoteNotificationReminder);
    IM_REGISTER_CLASS("remote_notification_r", RemoteNotificationReminder);
    IM_REGISTER_CLASS("remote_notification_news", RemoteNotificationNews);
    IM_REGISTER_CLASS("remote_notification_n", RemoteNotificationNews);
    IM_REGISTER_CLASS("remote_notification_bonus", RemoteNotificationBonus);
    IM_REGISTER_CLASS("remote_notification_b", RemoteNotificationBonus);
}

// --- kinds ----------------------------------------------------------------------------------------

void RemoteNotificationReminder::handle(RemoteNotificationManager&, const std::string&) {
    done = true;
}

void RemoteNotificationNews::handle(RemoteNotificationManager& manager, const std::string& params) {
    // Needed by onBoxResult, which runs after handle has returned.
    manager_ = &manager;
    JsonDocument document(params);
    JsonNode root = document.rootNode();
    std::string message;
    std::string button;
    if (document.root() != nullptr && document.root()->kind == JsonKind::Object) {
        message = textOf(member(root, "message", "m"));
        button = textOf(member(root, "button", "b"));
        action_ = textOf(member(root, "action", "a"));
        JsonNode list = member(root, "params", "p");
        if (!list.isNull()) {
            // A single value may stand in for a list: "p":"5" gives the same one parameter as
            // "p":["5"].
            if (list.node()->kind == JsonKind::Array) {
                for (int32_t i = 0; i < list.size(); ++i) params_.push_back(textOf(list.at(i)));
            } else {
                params_.push_back(textOf(list));
            }
        }
    }
    // Checked before the box is built, so a refused command also loses its button and the box
    // offers only DISMISS.
    if (!action_.empty() && !isAllowedPushCommand(action_)) {
        ofLog(OF_LOG_WARNING, "a push message asked for the command \"%s\", which it may not run: dropped",
              escapeForLog(action_).c_str());
        action_.clear();
    }
    const RemoteNotificationServices& services = manager.services();
    // A key without a translation is shown as it stands, so the message may carry a text key or
    // plain words.
    auto localized = [&services](const std::string& key) {
        const std::string text = services.text ? services.text(key) : std::string();
        return text.empty() ? key : text;
    };
    // Every path that opens no dialog must set done itself, or processQueue would wait for this
    // object for good.
    if (!services.showBox) {
        done = true;
        return;
    }
    if (button.empty() || action_.empty()) {
        services.showBox(this, 0, localized(message), "DISMISS", "");
    } else {
        services.showBox(this, 0, localized(message), localized(button), "MESSAGEBOX_CANCEL");
    }
}

void RemoteNotificationNews::onDialogResult(Dialog* dialog, DialogTag) {
    onBoxResult(resultOf(dialog));
}

void RemoteNotificationNews::onBoxResult(int result) {
    if (result == JMessageBox::kLeft && !action_.empty() && manager_ != nullptr && manager_->services().runCommand)
        manager_->services().runCommand(action_, params_);
    // Set after the command has run: a layout change caused by the command finds this object still
    // busy and does not destroy it inside its own method.
    done = true;
}

void RemoteNotificationBonus::handle(RemoteNotificationManager& manager, const std::string& params) {
    const RemoteNotificationServices& services = manager.services();
    if (services.goods == nullptr || !services.showBonus) {
        done = true;
        return;
    }
    BonusPack pack;
    pack.readJson(params, *services.goods);
    // A stat name sent in the message is replaced by one fixed name; a pack without one stays
    // without.
    if (!pack.stat.empty()) pack.stat = "remote_notification_bonus";
    std::string message;
    JsonDocument document(params);
    if (document.root() != nullptr && document.root()->kind == JsonKind::Object)
        message = textOf(member(document.rootNode(), "m", "message"));
    // From here only onDialogResult sets done, so the queue waits until the bonus dialog reports
    // back.
    services.showBonus(pack, message, this);
}

void RemoteNotificationBonus::onDialogResult(Dialog*, DialogTag) {
    done = true;
}

// --- the manager -------------------------------------------------------------------------------------

RemoteNotificationManager::RemoteNotificationManager(RemoteNotificationServices services)
    : services_(std::move(services)) {
    // Must come before the first message, as the factory creates the objects by these names.
    registerRemoteNotifications();
    const bool device = services_.deviceEnabled ? services_.deviceEnabled() : false;
    if (Config* config = services_.config) {
        // With nothing stored yet, the device's present setting becomes the choice. On later
        // starts the stored choice wins over the device.
        if (config->getString(kStateKey).empty()) config->setBool(kStateKey, device);
        const bool choice = config->getBool(kStateKey);
        // Stored on with the device off asks the device to switch on and gives 1 until a token
        // change settles it. Stored off with the device on switches it off and gives 0. If both
        // agree, on gives 2 and off gives 0.
        if (choice != device) {
            if (services_.setDeviceEnabled) services_.setDeviceEnabled(choice);
            state_ = choice ? 1 : 0;
        } else {
            state_ = choice ? 2 : 0;
        }
    }
    EventDispatcher* bus = EventDispatcher::instance();
    bus->addListener(kLayoutChanged, this);
    bus->addListener(kTokenChanged, this);
}

RemoteNotificationManager::~RemoteNotificationManager() {
    EventDispatcher::instance()->removeListenerFromAll(this);
}

// Only queues; nothing runs before a layout change. Kind "b" creates "remote_notification_b", and
// a kind with no registered class gives false.
bool RemoteNotificationManager::handleRemoteNotification(const std::string& kind, uint32_t id,
                                                         const std::string& params, bool hasId) {
    std::unique_ptr<RemoteNotification> notification(
        ObjectFactory::instance()->create<RemoteNotification>("remote_notification_" + kind));
    if (!notification) return false;
    queue_.push_back(PendingRemoteNotification{std::move(notification), id, hasId, params});
    return true;
}

bool RemoteNotificationManager::handleRemoteText(const std::string& text) {
    auto parsed = parseRemoteNotification(text);
    if (!parsed) return false;
    return handleRemoteNotification(parsed->kind, parsed->number, parsed->params, parsed->hasNumber);
}

std::set<uint32_t> RemoteNotificationManager::loadProcessedIds() const {
    std::set<uint32_t> ids;
    if (services_.config == nullptr) return ids;
    const std::string text = services_.config->getString(kProcessedKey);
    size_t start = 0;
    // With <=, an empty text or a trailing comma still makes one turn, whose empty field is
    // refused. Quoted and bare numbers are both read: 3,"8",x gives 3 and 8.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string field = text.substr(start, end - start);
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
        if (auto number = unsignedNumber(field)) ids.insert(*number);
        start = end + 1;
    }
    return ids;
}

// The set writes each id once, ascending and without quotes: 8 and 3 are saved as 3,8.
void RemoteNotificationManager::saveProcessedIds(const std::set<uint32_t>& ids) {
    if (services_.config == nullptr) return;
    std::string text;
    for (uint32_t id : ids) {
        if (!text.empty()) text += ',';
        text += std::to_string(id);
    }
    services_.config->setString(kProcessedKey, text);
}

void RemoteNotificationManager::processQueue() {
    if (current_) {
        // A finished object is freed here, on a later call, and not from its own dialog callback.
        if (!current_->done) return;
        current_.reset();
    }
    if (queue_.empty()) return;
    // Read again at each turn, so the second of two queued messages with the same id is dropped:
    // the first has stored it by then.
    std::set<uint32_t> ids = loadProcessedIds();
    while (!queue_.empty() && queue_.front().hasId && ids.count(queue_.front().id) != 0) queue_.pop_front();
    if (queue_.empty()) return;
    PendingRemoteNotification next = std::move(queue_.front());
    queue_.pop_front();
    current_ = std::move(next.notification);
    // Recorded before it runs: a box shown now must not come back after a restart.
    if (next.hasId) {
        ids.insert(next.id);
        saveProcessedIds(ids);
    }
    // Even if this sets done at once, as a reminder does, the next message waits for another
    // layout change.
    current_->handle(*this, next.params);
}

bool RemoteNotificationManager::onEvent(Event* event) {
    if (event->name == kLayoutChanged) {
        processQueue();
    } else if (event->name == kTokenChanged) {
        const std::string token = services_.config != nullptr ? services_.config->getString(kTokenKey) : std::string();
        // Here the token alone decides: none gives 0, and one gives 2, also after the 1 set when
        // the device was asked to switch on.
        state_ = token.empty() ? 0 : 2;
        if (services_.sendPushToken) services_.sendPushToken();
    }
    return false;
}

void RemoteNotificationManager::confirmSetBonuses(bool on, const std::string& event) {
    // Kept for onBoxResult, which sends it after the setting has changed; an empty name sends
    // nothing.
    confirmEvent_ = event;
    if (!services_.showBox) return;
    services_.showBox(this, on ? kTagOn : kTagOff, on ? "MESSAGEBOX_SET_BONUSES_ON" : "MESSAGEBOX_SET_BONUSES_OFF",
                      "MESSAGEBOX_YES", "MESSAGEBOX_NO");
}

void RemoteNotificationManager::onDialogResult(Dialog* dialog, DialogTag tag) {
    if (dynamic_cast<JMessageBox*>(dialog) == nullptr) return;
    onBoxResult(static_cast<int>(tag), resultOf(dialog));
}

void RemoteNotificationManager::onBoxResult(int tag, int result) {
    if (tag != kTagOn && tag != kTagOff) return;
    if (result == kResultNo) return;
    const bool on = tag == kTagOn;
    if (on) {
        if (services_.config != nullptr) services_.config->setBool(kStateKey, true);
        if (services_.setDeviceEnabled) services_.setDeviceEnabled(true);
        // Not yet 2: that comes with the token change event, once a token is stored.
        state_ = 1;
    } else {
        if (services_.setDeviceEnabled) services_.setDeviceEnabled(false);
        if (services_.config != nullptr) services_.config->setBool(kStateKey, false);
        state_ = 0;
    }
    if (!confirmEvent_.empty()) {
        // The name is copied, so a listener may call confirmSetBonuses again and replace
        // confirmEvent_ during the dispatch. Config and state_ already hold the new choice by now.
        Event event(std::string(confirmEvent_), this);
        EventDispatcher::instance()->dispatch(&event);
    }
}
