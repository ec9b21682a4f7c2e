#pragma once

#include "foundation/ObjectFactory.h"

// Registers the element game's names of one group: the condition kinds and the games. Called by
// the factory's registration routines, so each name is registered once per process. (Game.h's
// registerGameClasses() without a group registers the two game names every time it runs.)
void registerGameClasses(ObjectFactory::Group group);
