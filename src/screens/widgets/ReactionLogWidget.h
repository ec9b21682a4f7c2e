#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/LogicReactionInfo.h"
#include "game/ProgressServices.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/ScrollView.h"

class JMessageBox;

// A reaction of the log: a button that shows the pictures of the reaction's sources and results.
class BaseReactionLogItem : public JButton {
  public:
    virtual void setReaction(const LogicReactionInfo& reaction) = 0;
    virtual void putElement(Widget* slot, const std::string& element) = 0;
    const LogicReactionInfo& getReaction() const { return reaction_; }

  protected:
    LogicReactionInfo reaction_;
};

// The sources, then the results, in the slots "1" to "5"; the item ends at the last result's slot.
class ReactionLogItem : public BaseReactionLogItem {
  public:
    void setReaction(const LogicReactionInfo& reaction) override;
    void putElement(Widget* slot, const std::string& element) override;
};

// A notification of the log: its icon "1", its message "2" and an invisible button "clicker" that
// runs the notification's click command.
class NotificationLogItem : public Widget {
  public:
    // Fills the item; true when it took the icon from the image cache.
    bool fill(const NotificationInfo& info);
    const NotificationInfo& getInfo() const { return info_; }

  private:
    NotificationInfo info_;
};

// The reactions of the current game and the notifications, in time order, oldest at the top, each
// as an item made from its layout file; after a refresh the newest entry is at the bottom of the
// view. Opening the log marks every notification as seen.
//
// XML: ScrollView's, "reaction_item_xml", "notification_item_xml".
class BaseReactionLogWidget : public ScrollView, public JButtonDelegate {
  public:
    BaseReactionLogWidget();
    ~BaseReactionLogWidget() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void activate() override;
    void unloadResources() override;

    // From the next refresh on, only the reactions made at or after the time (seconds), without
    // the notifications.
    void showSince(int64_t time) { since_ = time; }

    virtual void addReactionItem(const LogicReactionInfo& reaction) = 0;
    virtual void setupReactionItem(BaseReactionLogItem* item, const LogicReactionInfo& reaction) = 0;

    // The entries of the last build, in the order shown.
    const std::vector<const TimeHolder*>& getEntries() const { return logEntries_; }
    // The icons the items took from the image cache and still hold.
    const std::vector<std::string>& getAcquiredIcons() const { return acquiredIcons_; }

  protected:
    // Releases the icons the items took and forgets the entries.
    void clearEntries();
    void addNotificationItem(const NotificationInfo& info);

    std::unique_ptr<JMessageBox> shareBox_;
    std::string reactionItemXml_;
    std::string notificationItemXml_;

  private:
    std::vector<const TimeHolder*> logEntries_;
    std::deque<LogicReactionInfo> reactionCopy_;
    std::vector<NotificationInfo> notificationCopy_;
    std::vector<std::string> acquiredIcons_;
    // Below 0: every entry.
    int64_t since_ = -1;
};

class ReactionLogWidget : public BaseReactionLogWidget {
  public:
    static constexpr char kShareHidden[] = "social_net_config_hidden";

    void addReactionItem(const LogicReactionInfo& reaction) override;
    void setupReactionItem(BaseReactionLogItem* item, const LogicReactionInfo& reaction) override;
    // A reaction item: offers to share its reaction, unless sharing is hidden.
    void buttonClicked(JButton* button) override;

    JMessageBox* getShareBox() const { return shareBox_.get(); }
    const LogicReactionInfo& getSharedReaction() const { return sharedReaction_; }

  private:
    LogicReactionInfo sharedReaction_;
};
