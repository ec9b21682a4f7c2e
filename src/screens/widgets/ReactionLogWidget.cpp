/*
 * Builds a scrolling log from the current game's reactions and the notifications, and lets a
 * reaction be shared from its item. refresh copies both lists into members, sorts pointers to the
 * copies by time and makes an item for each from its layout file. Icons that items take from the
 * image cache are noted, and clearEntries gives them back before a rebuild, on unloading and in
 * the destructor. A click on a reaction item ends in ReactionLogWidget, which opens the sharing
 * service's box or, without that service, its own message box.
 */
#include "screens/widgets/ReactionLogWidget.h"

#include <tinyxml.h>

#include <algorithm>

#include "foundation/Config.h"
#include "foundation/Localization.h"
#include "foundation/SharedNames.h"
#include "foundation/StringUtils.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "graphics/ImageManager.h"
#include "graphics/ScalingImage.h"
#include "screens/ScreenNames.h"
#include "screens/reaction/ReactionSharing.h"
#include "screens/widgets/ScreenPictures.h"
#include "ui/UiHost.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

namespace {

constexpr int kSlotCount = 5;

// Removes the contents but keeps the slots themselves, so that an item can be filled again without
// pictures piling up.
void emptySlots(Widget& item) {
    for (int i = 1; i <= kSlotCount; ++i) {
        if (Widget* slot = item.findChild(std::to_string(i), false)) slot->removeAllChildren();
    }
}

// Loads the pending layout file now, so that the item's parts can be filled before it is shown.
void loadNow(Widget& widget, const std::string& file) {
    widget.setXml(file);
    widget.refresh();
}

}  // namespace

// --- items -----------------------------------------------------------------------------------------

void ReactionLogItem::setReaction(const LogicReactionInfo& reaction) {
    emptySlots(*this);
    reaction_ = LogicReactionInfo();
    reaction_ = reaction;
    // Sources and results share one running number: two sources and one result fill "1", "2" and
    // "3", and "4" and "5" are hidden. A name without a slot or a picture still uses up its
    // number.
    int slot = 0;
    for (const std::string& source : reaction_.sources.names) {
        ++slot;
        if (Widget* holder = findChild(std::to_string(slot), true)) putElement(holder, source);
    }
    Widget* lastResult = nullptr;
    for (const std::string& result : reaction_.results.names) {
        ++slot;
        Widget* holder = findChild(std::to_string(slot), true);
        if (holder != nullptr) {
            putElement(holder, result);
            lastResult = holder;
        }
    }
    // Slots left empty show nothing and take no room beyond the row.
    for (int i = 1; i <= kSlotCount; ++i)
        if (Widget* holder = findChild(std::to_string(i), true)) holder->setVisible(i <= slot);
    refresh();
    ofRectangle r = getRect();
    // The right edge of the last result's slot: x 120 and width 40 give 160. If no result found a
    // slot, the width is 0.
    r.width = lastResult != nullptr ? lastResult->getRect().x + lastResult->getRect().width : 0.0f;
    setRect(r);
}

void ReactionLogItem::putElement(Widget* slot, const std::string& element) {
    if (slot == nullptr) return;
    std::unique_ptr<Widget> picture = screenPictures().elementPicture(nullptr, element, nullptr);
    if (!picture) return;
    // From release on, the unique_ptr no longer deletes the picture; it belongs to the slot's
    // tree, so the owned mark is set before the handover.
    picture->setOwned(true);
    slot->addChild(picture.release(), 0, true);
}

// On true the caller must note the icon for release, since the item does not give it back itself.
bool NotificationLogItem::fill(const NotificationInfo& info) {
    emptySlots(*this);
    info_ = info;
    if (auto* clicker = dynamic_cast<JButton*>(findChild("clicker", true))) {
        // Without this, filling the item again would leave the former notification's command on
        // the button.
        clicker->clearCommands();
        if (!info_.clickCommand.empty())
            clicker->addCommand(info_.clickCommand, {info_.clickParam}, info_.clickHandler);
    }
    auto* icon = dynamic_cast<JImage*>(findChild("1", true));
    bool acquired = false;
    if (icon != nullptr) {
        ImageManager* images = uiHost().getImageManager();
        ScalingImage* picture = nullptr;
        // Asked for only when there is an image widget to show it, so that no icon is taken
        // without being used.
        if (!info_.icon.empty() && images != nullptr) picture = images->getImage(info_.icon);
        if (picture != nullptr) {
            acquired = true;
            const ofRectangle room = icon->getRect();
            icon->setImage(picture);
            const float w = picture->getWidth();
            const float h = picture->getHeight();
            ofRectangle fitted = room;
            if (w > 0 && h > 0 && room.width > 0 && room.height > 0) {
                // Keeps the picture's proportions. One relatively taller than the room takes the
                // full height and is centred sideways, otherwise it takes the full width and is
                // centred vertically. A 50 x 100 picture in a 60 x 60 room becomes 30 x 60, moved
                // 15 to the right.
                if (h / w > room.height / room.width) {
                    fitted.width = room.height * w / h;
                    fitted.x = room.x + (room.width - fitted.width) * 0.5f;
                } else {
                    fitted.height = room.width * h / w;
                    fitted.y = room.y + (room.height - fitted.height) * 0.5f;
                }
            }
            icon->setRect(fitted);
            icon->setVisible(true);
        } else {
            icon->setImage(nullptr);
        }
    }
    auto* label = dynamic_cast<Label*>(findChild("2", true));
    if (label != nullptr) {
        label->setText(false, info_.getText());
        label->setVisible(true);
        // Without a picture the text moves into the icon's place and gains its width: an icon at x
        // 10, 40 wide, and a label 200 wide give a label at x 10, 240 wide.
        if (!acquired && icon != nullptr) {
            ofRectangle r = label->getRect();
            r.width += icon->getRect().width;
            r.x = icon->getRect().x;
            label->setRect(r);
        }
    }
    refresh();
    const float s = getTransform().getScale().x;
    ofRectangle r = getRect();
    // The label's right edge is multiplied by the item's scale: 300 at a scale of 0.5 gives a
    // width of 150. Without a label the width is 0.
    r.width = label != nullptr ? s * (label->getRect().x + label->getRect().width) : 0.0f;
    r.height = s * r.height;
    setRect(r);
    if (Widget* clicker = findChild("clicker", true)) clicker->setRect(r);
    return acquired;
}

// --- the list --------------------------------------------------------------------------------------

BaseReactionLogWidget::BaseReactionLogWidget() = default;

BaseReactionLogWidget::~BaseReactionLogWidget() {
    clearEntries();
}

void BaseReactionLogWidget::load(const std::string& file, const TiXmlElement* element) {
    ScrollView::load(file, element);
    if (element == nullptr) return;
    // A missing attribute leaves the path set before.
    if (const char* xml = element->Attribute("reaction_item_xml"))
        reactionItemXml_ = normalizePath(file, xml);
    if (const char* xml = element->Attribute("notification_item_xml"))
        notificationItemXml_ = normalizePath(file, xml);
}

void BaseReactionLogWidget::clearEntries() {
    // Only what the items took: an icon that was never had is another holder's to release.
    if (ImageManager* images = uiHost().getImageManager()) {
        // An icon taken by two items is in the list twice and is released twice, once for each
        // time it was taken.
        for (const std::string& icon : acquiredIcons_) images->releaseImage(icon);
    }
    acquiredIcons_.clear();
    // The pointers go before the copies they point into, so the list never holds a dangling one.
    logEntries_.clear();
    reactionCopy_.clear();
    notificationCopy_.clear();
}

void BaseReactionLogWidget::refresh() {
    clearEntries();
    removeAllChildren();
    GameFlow* flow = uiHost().getGameFlow();
    // A copy, so the entries stay valid when the game's own list changes while the log is shown.
    if (Game* game = flow != nullptr ? flow->currentGame() : nullptr) reactionCopy_ = game->lastReactions;
    for (const LogicReactionInfo& reaction : reactionCopy_)
        if (since_ < 0 || reaction.getTime() >= since_) logEntries_.push_back(&reaction);
    NotificationLog* log = since_ < 0 ? notificationLog() : nullptr;
    notificationCopy_ = log != nullptr ? log->getNotifications() : std::vector<NotificationInfo>();
    // The pointers lead into the copies, so both must stay unchanged from here until clearEntries;
    // growing the vector could move its elements.
    for (const NotificationInfo& info : notificationCopy_) logEntries_.push_back(&info);
    // The sort is not stable: entries with equal times may come out in either order.
    std::sort(logEntries_.begin(), logEntries_.end(),
              [](const TimeHolder* a, const TimeHolder* b) { return a->getTime() < b->getTime(); });
    for (const TimeHolder* entry : logEntries_) {
        if (const auto* info = dynamic_cast<const NotificationInfo*>(entry)) {
            addNotificationItem(*info);
        } else if (const auto* reaction = dynamic_cast<const LogicReactionInfo*>(entry)) {
            addReactionItem(*reaction);
        }
    }
    addChild(nullptr, kDefaultZOrder, true);
    ScrollView::refresh();
    fitToContent(false);
    Widget* content = getContent();
    // Lines up the bottom edges: content 1000 high in a view 300 high goes to y -700, and content
    // only 200 high to y 100.
    content->setPositionXY(content->getRect().x, getRect().height - content->getRect().height);
}

void BaseReactionLogWidget::activate() {
    Widget::activate();
    // When a starting time is set, the notifications are not listed and so must not count as seen.
    if (NotificationLog* log = since_ < 0 ? notificationLog() : nullptr) log->markLogSeen();
}

void BaseReactionLogWidget::unloadResources() {
    removeAllChildren();
    clearEntries();
    ScrollView::unloadResources();
}

void BaseReactionLogWidget::addNotificationItem(const NotificationInfo& info) {
    auto* item = new NotificationLogItem();
    loadNow(*item, notificationItemXml_);
    item->setOwned(true);
    if (item->fill(info)) acquiredIcons_.push_back(info.icon);
    addChild(item, kDefaultZOrder);
    item->refresh();
}

void ReactionLogWidget::addReactionItem(const LogicReactionInfo& reaction) {
    auto* item = new ReactionLogItem();
    loadNow(*item, reactionItemXml_);
    // The exclusive or flips the flag rather than clearing it, so the result depends on what the
    // item had before.
    item->setButtonFlags(item->getButtonFlags() ^ JButton::kPressEffects);
    item->setOwned(true);
    setupReactionItem(item, reaction);
    addChild(item, kDefaultZOrder);
    item->refresh();
}

void ReactionLogWidget::setupReactionItem(BaseReactionLogItem* item, const LogicReactionInfo& reaction) {
    item->setReaction(reaction);
    item->setDelegate(this);
}

void ReactionLogWidget::buttonClicked(JButton* button) {
    auto* item = dynamic_cast<ReactionLogItem*>(button);
    if (item == nullptr || Config::readBool(uiHost().getConfigString(kShareHidden))) return;
    if (ReactionSharing* sharing = reactionSharing()) {
        // Copied, because a refresh removes the item and its reaction with it, while the box may
        // still need them.
        sharedReaction_ = item->getReaction();
        sharing->showShareBox(sharedReaction_, std::string());
        return;
    }
    // Made on the first use and kept for later ones.
    if (!shareBox_) shareBox_ = std::make_unique<JMessageBox>(shared_names::kMessageBoxShareReaction);
    sharedReaction_ = item->getReaction();
    uiHost().fillMessageBox(shareBox_.get(), nullptr, 0, "", screen_texts::kNo, screen_texts::kYes);
}
