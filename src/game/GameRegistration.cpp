// The element game's factory names.

#include "game/GameRegistration.h"

#include "game/Conditions.h"
#include "game/Game.h"

// "Game" and "main" both create the class Game. The groups without names here are listed instead
// of using a default, so compilers with switch warnings can point out a newly added group.
void registerGameClasses(ObjectFactory::Group group) {
    switch (group) {
        case ObjectFactory::Group::kWidgets:
            Conditions::registerFactories();
            break;
        case ObjectFactory::Group::kGames:
            IM_REGISTER_CLASS("Game", Game);
            IM_REGISTER_CLASS("main", Game);
            break;
        case ObjectFactory::Group::kLayouts:
        case ObjectFactory::Group::kEffectors:
        case ObjectFactory::Group::kCommodities:
        case ObjectFactory::Group::kLayoutSwitchAnimations:
            break;
    }
}
