#pragma once

#include <memory>
#include <string>

#include "app/ApplicationServices.h"

class Application;
class LocalNotificationScheduler;
class NotificationMng;
class RemoteNotificationManager;

// The notification log, the push-notification manager and the local reminders of the running game.
class ApplicationNotifications : public NotificationService {
  public:
    explicit ApplicationNotifications(Application& app);
    ~ApplicationNotifications() override;

    void createLog() override;
    void createRemote() override;
    void confirmSetBonuses(bool on, const std::string& event) override;
    void loadReminders(const std::string& path) override;
    void scheduleReminders() override;
    void cancelReminders() override;
    // A push text: handed to the manager, or kept until it exists.
    void onRemoteNotification(const std::string& text);

    NotificationMng* log() { return log_.get(); }
    RemoteNotificationManager* remote() { return remote_.get(); }
    LocalNotificationScheduler* reminders() { return reminders_.get(); }

  private:
    void makeReminders();

    Application& app_;
    std::unique_ptr<NotificationMng> log_;
    std::unique_ptr<RemoteNotificationManager> remote_;
    std::unique_ptr<LocalNotificationScheduler> reminders_;
    std::string pendingPush_;
};
