#pragma once

#include "foundation/ObjectFactory.h"

class Config;

// The title controller: the part of the program that belongs to this one title. The start of the
// game makes it by the factory name "current_game", initialises it and hands it the configuration.
class IZentriGame : public im::FactoryObject {
  public:
    static constexpr const char* kFactoryName = "current_game";

    virtual void init() = 0;
    virtual void applyConfig(Config* config) = 0;
};

// The title controller of the run; null until the start of the game has made it.
extern IZentriGame* currentGame;
