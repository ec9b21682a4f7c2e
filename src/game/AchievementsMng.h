#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "foundation/EventDispatcher.h"
#include "foundation/ObjectFactory.h"
#include "foundation/SchedulerTime.h"
#include "game/Game.h"
#include "game/ProgressServices.h"

// One achievement of the title.
class Achievement {
  public:
    virtual ~Achievement() = default;

    bool done = false;
    // The completion has been announced to the player.
    bool animationComplete = false;
    int32_t points = 0;
    // Localisation keys of the title and the description.
    std::string name;
    std::string desc;
    // The achievement id, the key of the table.
    std::string openfeintid;
    std::string image;
    // Seconds left until a postponed completion; 0 when none is pending.
    int32_t dt = 0;
};

class AchievementsMng;

// The title's rules that decide which achievements a game situation completes. A checker holds no
// state between calls; the keeper makes one for every check.
class IAchievementsChecker : public im::FactoryObject {
  public:
    ~IAchievementsChecker() override = default;
    // opened: the current game's opened available elements (live records); groups: its opened
    // available groups. Both empty without a current game.
    virtual void check(AchievementsMng& keeper, const std::string& payload, const Game::ElementMap& opened,
                       const std::set<std::string>& groups) = 0;
};

// The title's achievements, read from "achievements.xml" of the data folder, with the player's
// progress in the per-user "achievements_save.xml". Completes achievements on the game's events
// through the checker registered as "achievements_checker", and postponed ones on a 5-second timer.
//
// Any thread may call it: it is made during the game's start, which may run on the splash's worker
// thread while the main thread already runs the timers, and is used on the main thread afterwards.
// Every operation holds the keeper's lock, also while it posts "event_achievement", so listeners
// run under it and may call back into the keeper on the same thread.
class AchievementsMng : public EventListener, public TimerListener {
  public:
    static constexpr const char* kDataFile = "achievements.xml";
    static constexpr const char* kSaveFile = "achievements_save.xml";
    static constexpr const char* kCheckerName = "achievements_checker";
    static constexpr const char* kDiscoveriesKey = "initgame_params_consequent_discoveries";

    using Table = std::map<std::string, std::unique_ptr<Achievement>>;

    // Services left empty take their defaults (completeProgressServices).
    explicit AchievementsMng(const ProgressServices& services = {});
    ~AchievementsMng() override;
    AchievementsMng(const AchievementsMng&) = delete;
    AchievementsMng& operator=(const AchievementsMng&) = delete;

    // Null for an id that is not in the table.
    Achievement* findAchievement(const std::string& id);
    // Announces, logs and saves an achievement not yet done; nothing for another id.
    void completeAchievement(const std::string& id);
    void resetAll();
    // False (and a log line) when the file could not be written.
    bool saveProgress();
    void loadProgress();
    void runChecker(const std::string& payload, const Game::ElementMap& opened,
                    const std::set<std::string>& groups);
    // The table in id order; read it on the thread that uses the keeper.
    const Table& getAchievements() const { return table_; }
    // The save file's text as saveProgress writes it.
    std::string saveText() const;

    bool onEvent(Event* event) override;
    void onTimer(double* elapsed) override;

    // The factory object registered under name when it is a checker, else null.
    static std::unique_ptr<IAchievementsChecker> createAchievementsChecker(const std::string& name);

  private:
    void readTable();
    void announceStart();
    void addNotification(const Achievement& achievement);
    void runCheckerOnCurrentGame(const std::string& payload);

    mutable std::recursive_mutex lock_;
    Table table_;
    ProgressServices services_;
};
