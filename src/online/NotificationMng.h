#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ProgressServices.h"
#include "screens/landscape/NewNotificationCount.h"

class TiXmlElement;

// Reads a whole file into text; false when it cannot be read.
using NotificationFileReader = std::function<bool(std::string& text)>;

// The layouts dictionary: under its root one element per key, whose text is a screen name. Each
// lookup reads the file again; a missing file or no match gives the empty text.
std::string findLayoutKey(const NotificationFileReader& readDictionary, const std::string& layout);
std::string findLayoutByKey(const NotificationFileReader& readDictionary, const std::string& key);

// Appends an entry as its element (Notification, Notification2..4) one level below the root, one
// child a line: Val1..Val3, Msg, Icon, Shown, ClickCmd, ClickParam (the dictionary key when known),
// ClickHandler, Time; the texts escaped as the XML printer escapes them.
void appendNotificationXml(std::string& xml, const NotificationInfo& info);
// Reads an entry back; a saved ClickParam that is a dictionary key becomes the screen the
// dictionary names for it. A missing Time gives now.
void loadNotification(NotificationInfo& info, const TiXmlElement* element,
                      const NotificationFileReader& readDictionary, int64_t now);

struct NotificationMngServices {
    // "notifications_save.xml" of the player's folder.
    NotificationFileReader readSave;
    std::function<bool(const std::string& text)> writeSave;
    // Moves a save that cannot be read out of the way; the path it went to, empty when it stayed.
    std::function<std::string()> setAsideSave;
    // "data/layouts_dictionary.xml"; no dictionary when empty.
    NotificationFileReader readDictionary;
    // Calendar seconds of the running frame.
    std::function<int64_t()> clock;
};

// The in-game notification log: every entry kept, oldest first, at most three waiting unshown for
// the banner, and the count of entries added since the player last opened the log. Every change is
// saved at once. Main thread only.
class NotificationMng : public NotificationLog, public NewNotificationCount {
  public:
    static constexpr size_t kMaxUnshown = 3;

    explicit NotificationMng(NotificationMngServices services);
    ~NotificationMng() override;
    NotificationMng(const NotificationMng&) = delete;
    NotificationMng& operator=(const NotificationMng&) = delete;

    // Appends a copy unless the same record is in the log already. A record without a time gets
    // the clock's, and its click parameter's dictionary key is looked up.
    void addNotification(const NotificationInfo& info) override;
    std::vector<NotificationInfo> getNotifications() const override;
    void markLogSeen() override;
    unsigned newNotificationCount() const override;

    // Marks every unshown entry older than the three newest unshown ones as shown.
    void limitUnshown();
    // The oldest entry not shown yet; null when none. Valid until the log is cleared or reloaded.
    const NotificationInfo* getFirstUnshown() const;
    // Marks the entry shown and saves, when it is in the log.
    void markShown(const NotificationInfo* info);
    void clear();
    size_t size() const { return entries_.size(); }
    int32_t getNewInLogCount() const { return newInLogCount_; }

    std::string saveText() const;
    void save() const;
    // Empties the log and reads the save again; an unreadable save leaves it empty with count 0.
    void load();

  private:
    int64_t now() const;

    NotificationMngServices services_;
    std::vector<std::unique_ptr<NotificationInfo>> entries_;
    int32_t newInLogCount_ = 0;
};

// The log of the running game, as the banner finds it; null until one is set. Main thread only.
NotificationMng* currentNotificationMng();
void setCurrentNotificationMng(NotificationMng* log);
