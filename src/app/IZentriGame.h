#pragma once

#include "foundation/ObjectFactory.h"

class Config;

// The title controller: the part of the program that belongs to this one title. The start of the
// game makes it by the factory name "current_game", initialises it and hands it the configuration.
class IZentriGame : public im::FactoryObject {
  public:
    static constexpr const char* kFactoryName = "current_game";

    // Once, right after creation.
    virtual void init() = 0;
    // Once, from the Application's destructor.
    virtual void shutdown() = 0;
    // The program goes to the background: the title schedules its own reminders.
    virtual void onScheduleNotifications() = 0;
    // Another player is active, and the reloadable parts have read that player's folder.
    virtual void onProfileActivated() {}
    // Whether the planet has something new to show.
    virtual bool hasPlanetNews() { return false; }
    virtual void applyConfig(Config* /*config*/) {}
};

// The title controller of the run; null until the start of the game has made it.
extern IZentriGame* currentGame;
