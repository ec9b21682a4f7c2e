#pragma once

#include "foundation/EventDispatcher.h"
#include "foundation/ObjectFactory.h"
#include "ui/widgets/Widget.h"

struct NotificationInfo;

// The pop-up banner of the notification log: shows the oldest unshown entry once the screen has
// allowed banners ("e_notification_can_show") and no dialog is up or waiting, marks it shown after
// half a second and is free for the next entry when "event_achievement_animation_end" arrives.
// Its children "clicker" (the entry's command), "msg" and "icon" may each be missing.
class NotificationWidget : public Widget, public EventListener {
  public:
    static constexpr float kDisplaySeconds = 0.5f;

    NotificationWidget() = default;
    ~NotificationWidget() override;

    void refresh() override;
    void unloadResources() override;
    void update(double& dt) override;
    bool onEvent(Event* event) override;

    const NotificationInfo* getCurrent() const { return current_; }
    bool isShowing() const { return showing_; }
    bool canShow() const { return canShow_; }

  private:
    void showNext();
    void display(const NotificationInfo& info);
    void releaseIcon();
    void leaveBus();

    const NotificationInfo* current_ = nullptr;
    bool dialogOpen_ = false;
    bool canShow_ = false;
    bool showing_ = false;
    float timer_ = 0.0f;
    bool subscribed_ = false;
    std::string heldIcon_;
};

// "Notification" among the widgets.
void registerNotificationClasses(ObjectFactory::Group group);
