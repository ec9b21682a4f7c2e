#pragma once

#include "app/TitleModes.h"

class PlanetMissionMng;

// The planet mode as the title controller sees it: the planet's model behind the element calls,
// the mission manager behind the mission calls.
class PlanetTitleMode : public PlanetMode {
  public:
    // Null: the program's mission manager, made at the first use.
    explicit PlanetTitleMode(PlanetMissionMng* missions = nullptr) : missions_(missions) {}

    void registerClasses() override;
    // An element waits to be presented on the planet.
    bool hasPendingElement() override;
    // A completed mission waits to be congratulated.
    bool hasActiveMission() override;
    // The model's sync of its opened elements.
    void refreshElements(bool allowSave) override;
    // One reaction of the main game.
    void countReaction() override;
    // game is the reset Game.
    void onGameReset(const void* game) override;
    void loadElements() override;
    void saveElements() override;
    void resetMissions() override;
    void loadMissions() override;
    void saveMissions() override;
    void createMission(const std::string& element, bool countCreated) override;
    bool hasMission(const std::string& id) override;
    void setMissionHandler(const std::string& id, MissionHandler handler, void* first, void* second) override;
    void removeMission(const std::string& id) override;
    const JsonDocument* missionInfo(const std::string& id) override;
    // "tut_planet_1" to "tut_planet_3" are the mode's own; any other id a plain tutorial.
    std::unique_ptr<ATutorial> makeTutorial(const std::string& id, const std::string& screen) override;

  private:
    PlanetMissionMng& missions();

    PlanetMissionMng* missions_ = nullptr;
};

// Plugs the missions' host on the running Application and the program's planet mode into the
// title controller, where nothing else is plugged in.
void plugPlanetMode();
// Takes out what plugPlanetMode plugged in, leaving anything else plugged.
void unplugPlanetMode();
