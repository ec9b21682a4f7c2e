#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/ObjectFactory.h"
#include "ui/dialogs/Dialog.h"

class BonusPack;
class Commodities;
class Config;
class RemoteNotificationManager;

// A push message's content: the kind, its numeric id and its parameters as compact JSON.
struct ParsedRemoteNotification {
    std::string kind;
    uint32_t number = 0;
    // Whether "number" was a whole unsigned decimal number.
    bool hasNumber = false;
    std::string params;
};

// The "zentri" object of a push text; nothing for a text that is not JSON or lacks "zentri" or its
// "id". Long member names are looked up before the short ones.
std::optional<ParsedRemoteNotification> parseRemoteNotification(const std::string& text);

// What the manager and its kinds ask of the running game.
struct RemoteNotificationServices {
    Config* config = nullptr;
    std::function<bool()> deviceEnabled;
    std::function<void(bool)> setDeviceEnabled;
    // A message box: the message, the first and the second button keys (second empty: one button).
    std::function<void(DialogDelegate*, DialogTag, const std::string&, const std::string&, const std::string&)> showBox;
    // The localised text of a key; empty when it has none. The key itself is used without it.
    std::function<std::string(const std::string&)> text;
    // Runs an Application command.
    std::function<void(const std::string&, const std::vector<std::string>&)> runCommand;
    // The goods that bonus packs name.
    const Commodities* goods = nullptr;
    // The reward box that grants the pack and tells the delegate.
    std::function<void(const BonusPack&, const std::string& message, DialogDelegate*)> showBonus;
    // Sends the device's push token to the game server.
    std::function<void()> sendPushToken;
};

// One push notification of a kind made by name ("remote_notification_" + kind).
class RemoteNotification : public im::FactoryObject {
  public:
    ~RemoteNotification() override = default;
    virtual void handle(RemoteNotificationManager& manager, const std::string& params) = 0;
    bool done = false;
};

class RemoteNotificationReminder : public RemoteNotification {
  public:
    void handle(RemoteNotificationManager& manager, const std::string& params) override;
};

// A message box, with a button that runs an Application command when the message names one from
// the commands a push message may run.
class RemoteNotificationNews : public RemoteNotification, public DialogDelegate {
  public:
    void handle(RemoteNotificationManager& manager, const std::string& params) override;
    void onDialogResult(Dialog* dialog, DialogTag tag) override;
    // The box's answer: 1 is the first button.
    void onBoxResult(int result);

    const std::string& getAction() const { return action_; }
    const std::vector<std::string>& getParams() const { return params_; }

  private:
    RemoteNotificationManager* manager_ = nullptr;
    std::string action_;
    std::vector<std::string> params_;
};

// The reward box with a bonus pack from the message.
class RemoteNotificationBonus : public RemoteNotification, public DialogDelegate {
  public:
    void handle(RemoteNotificationManager& manager, const std::string& params) override;
    void onDialogResult(Dialog* dialog, DialogTag tag) override;
};

// The commands a news message may run; any other is dropped and logged.
bool isAllowedPushCommand(const std::string& command);

// Registers the kinds under their long and short names.
void registerRemoteNotifications();

struct PendingRemoteNotification {
    std::unique_ptr<RemoteNotification> notification;
    uint32_t id = 0;
    bool hasId = false;
    std::string params;
};

// Queues push notifications and hands them out one per screen change, each at most once (also
// across runs); keeps the player's choice for bonus notifications and sends the push token.
class RemoteNotificationManager : public EventListener, public DialogDelegate {
  public:
    enum BoxTag { kTagOn = 2, kTagOff = 3 };
    static constexpr int kResultNo = 3;

    explicit RemoteNotificationManager(RemoteNotificationServices services);
    ~RemoteNotificationManager() override;
    RemoteNotificationManager(const RemoteNotificationManager&) = delete;
    RemoteNotificationManager& operator=(const RemoteNotificationManager&) = delete;

    // False, with nothing queued, for a kind that is not registered.
    bool handleRemoteNotification(const std::string& kind, uint32_t id, const std::string& params,
                                  bool hasId = true);
    // Parses the text and queues it; false when it cannot be read or its kind is unknown.
    bool handleRemoteText(const std::string& text);
    void confirmSetBonuses(bool on, const std::string& event);
    // Hands out the next notification unless the current one is still running.
    void processQueue();

    bool onEvent(Event* event) override;
    void onDialogResult(Dialog* dialog, DialogTag tag) override;
    void onBoxResult(int tag, int result);

    std::set<uint32_t> loadProcessedIds() const;
    int getState() const { return state_; }
    size_t queued() const { return queue_.size(); }
    RemoteNotification* getCurrent() const { return current_.get(); }
    RemoteNotificationServices& services() { return services_; }

  private:
    void saveProcessedIds(const std::set<uint32_t>& ids);

    RemoteNotificationServices services_;
    std::deque<PendingRemoteNotification> queue_;
    std::unique_ptr<RemoteNotification> current_;
    std::string confirmEvent_;
    int state_ = 0;
};
