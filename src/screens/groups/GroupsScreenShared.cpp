/*
 * Announces a groups screen, adds its notification widget and keeps the picture on its log badge.
 * LogBadge remembers the name of the picture it shows, and that name decides whether show() has
 * work to do and what reset() gives back. A picture taken from the image manager is released under
 * the same name.
 */
#include "screens/groups/GroupsScreenShared.h"

#include "foundation/EventDispatcher.h"
#include "foundation/JEvent.h"
#include "foundation/ObjectFactory.h"
#include "foundation/SimpleMessageQueue.h"
#include "graphics/ImageManager.h"
#include "ui/UiHost.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/JImage.h"

void announceGroupsScreen(const void* sender) {
    SimpleMessageQueue& board = uiHost().getMessageBoard();
    if (!board.hasMessage("msg_id_transition_from_planet")) {
        JEvent init("e_ui_init", R"({"cmd":"play"})", sender);
        EventDispatcher::instance()->dispatch(&init);
        return;
    }
    // Taken off the board so that one return from the planet is announced once; the next
    // appearance goes back to "e_ui_init".
    board.clearMessages("msg_id_transition_from_planet");
    JEvent scene("e_show_scene", R"({"cmd":"play"})", sender);
    EventDispatcher::instance()->dispatch(&scene);
    JEvent show("e_ui_show", R"({"cmd":"play"})", sender);
    EventDispatcher::instance()->dispatch(&show);
}

void addActionNotification(Widget* screen) {
    static constexpr char kName[] = "ActionNotification";
    // The whole tree is searched, so a screen may call this at each showing without gaining a
    // second widget.
    if (screen == nullptr || screen->findChild(kName, true) != nullptr) return;
    Widget* widget = ObjectFactory::instance()->create<Widget>(kName);
    if (widget == nullptr) return;
    widget->setName(kName);
    widget->setOwned(true);
    screen->addChild(widget, 0, true);
}

JImage* findLogBadge(Widget* screen) {
    Widget* toolbar = screen != nullptr ? screen->findChild("toolbar", true) : nullptr;
    auto* log = toolbar != nullptr ? dynamic_cast<JButton*>(toolbar->findChild("log", true)) : nullptr;
    return log != nullptr ? dynamic_cast<JImage*>(log->findChild("badge", true)) : nullptr;
}

std::string LogBadge::imageFor(unsigned count) {
    if (count == 0) return "";
    if (count == 1) return "interface/new1.png";
    // Three and above share one picture: 3 and 12 both give new3.
    if (count == 2) return "interface/new2.png";
    return "interface/new3.png";
}

void LogBadge::show(Widget* screen, const std::string& image) {
    // An empty name passes this test, so it still clears the badge below.
    if (!image.empty() && image == image_) return;
    JImage* badge = findLogBadge(screen);
    if (badge == nullptr) return;
    // Must come before image_ is overwritten, because reset() releases the old picture by that
    // name.
    reset(screen);
    image_ = image;
    ImageManager* images = uiHost().getImageManager();
    badge->setImage(!image.empty() && images != nullptr ? images->getImage(image) : nullptr);
    screen->setNeedsLayout();
}

void LogBadge::reset(Widget* screen) {
    if (image_.empty()) return;
    if (JImage* badge = findLogBadge(screen)) {
        if (ImageManager* images = uiHost().getImageManager()) images->releaseImage(image_);
        badge->setImage(nullptr);
    }
    image_.clear();
}
