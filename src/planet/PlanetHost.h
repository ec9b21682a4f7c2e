#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "kit/ofPoint.h"

class Config;
class SchedulerTime;

// One package of the main package's progress group, as the planet sees it.
struct PlanetGameInfo {
    std::string package;
    bool unlocked = false;
    std::set<std::string> allElements;
    std::set<std::string> openedElements;
};

// What the planet asks of the running program: files, the configuration, the clock, the progress
// games, the screen switch. The program plugs in one that talks to the Application; tests plug in
// their own.
class PlanetHost {
  public:
    virtual ~PlanetHost() = default;
    // A file of the current image set (through the sets' fallback).
    virtual std::string resolutionPath(const std::string& name) const = 0;
    virtual std::string userFilePath(const std::string& name) const = 0;
    virtual bool readTextFile(const std::string& path, std::string& text) = 0;
    // The enciphered save files.
    virtual bool loadSave(const std::string& path, std::string& text) = 0;
    virtual bool writeSave(const std::string& path, const std::string& text) = 0;
    // Moves a save that cannot be read out of the way; the path it went to, empty when it stayed.
    virtual std::string setAsideSave(const std::string& /*path*/) { return std::string(); }
    virtual bool deleteFile(const std::string& path) = 0;
    // Null when there is none.
    virtual Config* config() = 0;
    // Seconds since 1970, as the Application refreshed them this frame.
    virtual int64_t now() = 0;
    // The system's millisecond tick.
    virtual uint32_t tickMs() = 0;
    // The main package's progress group in order, and the name of the current game.
    virtual std::vector<PlanetGameInfo> progressGroup() = 0;
    virtual std::string currentGame() = 0;
    // The start elements of the main package's episode.
    virtual std::set<std::string> startElements() = 0;
    virtual std::string currentScreen() = 0;
    virtual std::string tutorialsSavePath() = 0;
    // The design size of the screen fit and its content scale.
    virtual ofPoint designSize() = 0;
    virtual float contentScale() = 0;
    // The message board.
    virtual std::string popMessage(const std::string& name) = 0;
    virtual void setMessage(const std::string& name, const std::string& text) = 0;
    // The navigation history, oldest first.
    virtual std::vector<std::string> history() = 0;
    virtual void replaceHistory(const std::vector<std::string>& names) = 0;
    // The "layout" command.
    virtual void command(const std::vector<std::string>& params) = 0;
    // Ids of the hidden-object games, in order; starting one of them.
    virtual std::vector<std::string> hiddenObjectGames() = 0;
    virtual void startHiddenObjectGame(const std::string& id) = 0;
    // The game flow's per-frame update and its episode-switch message.
    virtual void updateGameFlow(double& dt) = 0;
    virtual void notifyEpisodeSwitched() = 0;
    // Asks the image loader for a layer picture in the background.
    virtual void requestImage(const std::string& name, int priority) = 0;
    // The program's interval timers; null when there are none.
    virtual SchedulerTime* timers() { return nullptr; }
    // Missions the player has not seen yet.
    virtual int newMissionCount() { return 0; }
};

// The host in use: the plugged one, else the one of the Application.
PlanetHost& planetHost();
// Null puts back the Application's. Not owned.
void setPlanetHost(PlanetHost* host);
