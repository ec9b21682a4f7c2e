#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/FileTextReader.h"
#include "game/LogicReactionInfo.h"

class Config;
class Game;
class SaveFileStore;
class SchedulerTime;

// What the opened-element records, the condition kinds and the achievements ask of the rest of the
// program, each behind a small interface so that the shell plugs its own in and tests use doubles.

// The keeper of every game, as these parts read it.
class GameFlowView {
  public:
    virtual ~GameFlowView() = default;
    // The game of a package name; null for an empty name or a name without a game.
    virtual Game* getCurrentGame(const std::string& name) = 0;
    // The name of the current package; empty when no game is current.
    virtual std::string getCurrentName() = 0;
    // (opened, total) over the main storyline up to a package name (empty: all of it).
    virtual std::pair<uint32_t, uint32_t> countOpenedElements(const std::string& upTo, bool countStart) = 0;

    // The current game, or null.
    Game* currentGame() { return getCurrentGame(getCurrentName()); }
};

// The process-wide game flow; null until one is set. Set and read from any thread.
GameFlowView* gameFlowView();
void setGameFlowView(GameFlowView* flow);

// One entry of the in-game notification log, stamped with the time it was made. The variants
// NotificationInfo2..4 carry one to three values that fill the "%s" places of the message.
struct NotificationInfo : public TimeHolder {
    NotificationInfo() = default;
    NotificationInfo(const std::string& msg, const std::string& icon, const std::string& clickCmd,
                     const std::string& clickParam);

    std::string message;
    std::string icon;
    std::string clickCommand;
    std::string clickParam;
    // The key of clickParam in the layouts dictionary; empty when it has none.
    std::string clickKey;
    std::string clickHandler;
    // Val1, Val2, Val3 of the variants; at most three.
    std::vector<std::string> values;
    bool shown = false;

    // The localized message; for the variants its "%s" places filled in order with the localized
    // values (the safe template helper: no other conversion is taken).
    std::string getText() const;
    // "Notification", or "Notification2".."Notification4" for one to three values.
    std::string getElementName() const;
    // Every field but the shown flag equal.
    bool sameRecord(const NotificationInfo& other) const;
};

struct NotificationInfo2 : NotificationInfo {
    NotificationInfo2(const std::string& msg, const std::string& val1, const std::string& icon);
};

struct NotificationInfo3 : NotificationInfo {
    NotificationInfo3(const std::string& msg, const std::string& val1, const std::string& val2,
                      const std::string& icon);
};

struct NotificationInfo4 : NotificationInfo {
    NotificationInfo4(const std::string& msg, const std::string& val1, const std::string& val2,
                      const std::string& val3, const std::string& icon);
};

class NotificationLog {
  public:
    virtual ~NotificationLog() = default;
    virtual void addNotification(const NotificationInfo& info) = 0;
    // The entries in the log, oldest first as kept; none by default.
    virtual std::vector<NotificationInfo> getNotifications() const { return {}; }
    // The player has seen the log: no entry counts as new in it any more, and that is saved.
    virtual void markLogSeen() {}
};

// The process-wide notification log; null until one is set. Main thread only.
NotificationLog* notificationLog();
void setNotificationLog(NotificationLog* log);

// The social network's achievement stories.
class AchievementStories {
  public:
    virtual ~AchievementStories() = default;
    virtual void postOpenGraphAchievement(const std::string& id) = 0;
};

// The full path of a file in the per-user save folder.
using UserFilePath = std::function<std::string(const std::string& name)>;

struct ProgressServices {
    // Per-user files; the device's save files when null.
    SaveFileStore* files = nullptr;
    // The name unchanged when empty.
    UserFilePath userFilePath;
    // Read-only data files by resource name; the device's data-file reader when empty.
    FileTextReader readResource;
    // Settings; without a store flags read false and counters are not kept.
    Config* config = nullptr;
    // Interval timers of the Application; none when null.
    SchedulerTime* scheduler = nullptr;
    // Neither is told anything when null.
    NotificationLog* notifications = nullptr;
    AchievementStories* stories = nullptr;
};

// Fills the members left empty with the defaults above.
ProgressServices completeProgressServices(ProgressServices services);
