#pragma once

#include "app/TitleModes.h"

// The planet mode as the title controller sees it: the planet's model behind the element calls.
class PlanetTitleMode : public PlanetMode {
  public:
    void registerClasses() override;
    // An element waits to be presented on the planet.
    bool hasPendingElement() override;
    bool hasActiveMission() override { return false; }
    // The model's sync of its opened elements.
    void refreshElements(bool allowSave) override;
    void countReaction() override {}
    // game is the reset Game.
    void onGameReset(const void* game) override;
    void saveElements() override;
    void resetMissions() override {}
    void loadMissions() override {}
    void saveMissions() override {}
    void createMission(const std::string&, bool) override {}
    bool hasMission(const std::string&) override { return false; }
    void setMissionHandler(const std::string&, MissionHandler, void*, void*) override {}
    void removeMission(const std::string&) override {}
    const JsonDocument* missionInfo(const std::string&) override { return nullptr; }
    // "tut_planet_1" to "tut_planet_3" are the mode's own; any other id a plain tutorial.
    std::unique_ptr<ATutorial> makeTutorial(const std::string& id, const std::string& screen) override;
};

// Plugs the program's planet mode into the title controller where nothing else is plugged in.
void plugPlanetMode();
