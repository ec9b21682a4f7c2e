/*
 * Runs the banner from the frame update and four bus events. Once banners are allowed, each update
 * tries showNext, which borrows an entry from the current log, fills the child widgets and
 * announces it with an event. The timer later marks the entry shown, while the animation's end
 * separately drops it and makes room for the next. The borrowed pointer belongs to the log, so the
 * log must not be cleared or reloaded while an entry is up.
 */
#include "online/NotificationWidget.h"

#include <string>
#include <vector>

#include "graphics/ImageManager.h"
#include "online/NotificationMng.h"
#include "sound/SoundManager.h"
#include "ui/UiHost.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

namespace {

constexpr const char* kAnimationEnd = "event_achievement_animation_end";
constexpr const char* kCanShow = "e_notification_can_show";
constexpr const char* kDialogShow = "e_dialog_show";
constexpr const char* kDialogHide = "e_dialog_hide";

}  // namespace

NotificationWidget::~NotificationWidget() {
    releaseIcon();
    leaveBus();
}

// Both unloadResources and the destructor come here; the flag makes the second call do nothing.
void NotificationWidget::leaveBus() {
    if (!subscribed_) return;
    EventDispatcher::instance()->removeListenerFromAll(this);
    subscribed_ = false;
}

void NotificationWidget::refresh() {
    Widget::refresh();
    // A repeated refresh must not add the listener twice.
    if (!subscribed_) {
        EventDispatcher* bus = EventDispatcher::instance();
        for (const char* name : {kAnimationEnd, kCanShow, kDialogShow, kDialogHide}) bus->addListener(name, this);
        subscribed_ = true;
    }
    timer_ = 0.0f;
    showing_ = false;
    // Permission must be given anew after each refresh; dialogOpen_ keeps its value.
    canShow_ = false;
}

void NotificationWidget::unloadResources() {
    leaveBus();
    releaseIcon();
    timer_ = 0.0f;
    current_ = nullptr;
    showing_ = false;
    Widget::unloadResources();
}

bool NotificationWidget::onEvent(Event* event) {
    if (event->name == kAnimationEnd) {
        if (current_ != nullptr) {
            releaseIcon();
            current_ = nullptr;
        }
    } else if (event->name == kDialogShow) {
        dialogOpen_ = true;
    } else if (event->name == kDialogHide) {
        dialogOpen_ = false;
    } else if (event->name == kCanShow) {
        canShow_ = true;
    }
    return false;
}

void NotificationWidget::update(double& dt) {
    Widget::update(dt);
    if (timer_ > 0.0f) {
        // dt is in milliseconds, the timer in seconds.
        timer_ -= static_cast<float>(dt / 1000.0);
        if (showing_ && timer_ <= 0.0f) {
            if (NotificationMng* log = currentNotificationMng()) log->markShown(current_);
            showing_ = false;
        }
    }
    if (canShow_) showNext();
}

void NotificationWidget::showNext() {
    if (current_ != nullptr || dialogOpen_ || uiHost().isDialogBusy()) return;
    NotificationMng* log = currentNotificationMng();
    if (log == nullptr) return;
    current_ = log->getFirstUnshown();
    if (current_ == nullptr) return;
    timer_ = kDisplaySeconds;
    showing_ = true;
    display(*current_);
    // Passed by address, so listeners may use the payload only until this function returns.
    std::vector<std::string> payload{"play"};
    Event event("show_achi", this);
    event.setPayload(&payload);
    EventDispatcher::instance()->dispatch(&event);
    SoundManager* sounds = uiHost().getSoundManager();
    if (sounds != nullptr && sounds->soundOn) sounds->playSound("notification_appear");
}

void NotificationWidget::display(const NotificationInfo& info) {
    if (auto* clicker = dynamic_cast<JButton*>(findChild("clicker", true))) {
        // Otherwise the previous entry's command would stay on the button.
        clicker->clearCommands();
        if (!info.clickCommand.empty()) clicker->addCommand(info.clickCommand, {info.clickParam}, info.clickHandler);
    }
    if (auto* msg = dynamic_cast<Label*>(findChild("msg", true))) msg->setText(false, info.getText());
    if (auto* icon = dynamic_cast<JImage*>(findChild("icon", true))) {
        ScalingImage* picture = nullptr;
        ImageManager* images = uiHost().getImageManager();
        if (!info.icon.empty() && images != nullptr) picture = images->getImage(info.icon);
        // Noted only when an image was obtained, so that releaseIcon gives back just what was
        // taken.
        if (picture != nullptr) heldIcon_ = info.icon;
        icon->setImage(picture);
        icon->setVisible(picture != nullptr);
    }
}

void NotificationWidget::releaseIcon() {
    // An entry without a picture holds no image, so current_ counts as well; callers clear it only
    // after this call.
    if (current_ == nullptr && heldIcon_.empty()) return;
    // The child lets go of the picture before the manager may free it.
    if (auto* icon = dynamic_cast<JImage*>(findChild("icon", true))) {
        icon->clearImage();
        icon->setVisible(false);
    }
    if (!heldIcon_.empty()) {
        if (ImageManager* images = uiHost().getImageManager()) images->releaseImage(heldIcon_);
        heldIcon_.clear();
    }
}

void registerNotificationClasses(ObjectFactory::Group group) {
    if (group != ObjectFactory::Group::kWidgets) return;
    IM_REGISTER_CLASS("Notification", NotificationWidget);
}
