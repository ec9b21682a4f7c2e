#pragma once

#include <functional>
#include <string>

#include "app/TitleModes.h"

class PlanetMissionMng;

// The planet mode as the title controller sees it: the missions talk to the mission manager; the
// planet's own elements answer "none" until the planet model plugs in.
class PlanetTitleMode : public PlanetMode {
  public:
    // Null: the program's manager, made at the first use.
    explicit PlanetTitleMode(PlanetMissionMng* missions = nullptr) : missions_(missions) {}

    bool hasPendingElement() override { return false; }
    bool hasActiveMission() override;
    void refreshElements(bool) override {}
    // One reaction of the main game.
    void countReaction() override;
    void onGameReset(const void*) override {}
    void resetMissions() override;
    void loadMissions() override;
    void saveMissions() override;
    void createMission(const std::string& element, bool countCreated) override;
    bool hasMission(const std::string& id) override;
    void setMissionHandler(const std::string& id, MissionHandler handler, void* first, void* second) override;
    void removeMission(const std::string& id) override;
    const JsonDocument* missionInfo(const std::string& id) override;

  private:
    PlanetMissionMng& missions();

    PlanetMissionMng* missions_ = nullptr;
};

// Plugs the missions' host on the running Application and the planet mode into the title
// controller, where nothing else is plugged in.
void plugPlanetMode();
// What the missions ask of the planet model: whether the element of a lower-case name has a layer
// on the planet, and whether the planet is presenting new elements. Unset: no layer, not busy.
void setPlanetMissionQueries(std::function<bool(const std::string&)> hasLayer, std::function<bool()> showerBusy);
