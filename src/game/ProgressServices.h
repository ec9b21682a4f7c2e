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

// One entry of the in-game notification log, stamped with the time it was made.
struct NotificationInfo : public TimeHolder {
    std::string message;
    std::string icon;
    std::string clickCommand;
    std::string clickParam;
    std::string clickHandler;
    bool shown = false;

    // The message key's text in the current language.
    std::string getLocalizedMessage() const;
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
