#pragma once

#include "foundation/ObjectFactory.h"

// Registers the main game's names of one group: the game's widgets and the main game's tutorial
// kinds, the groups, reaction, encyclopedia, progress and achievements screens. Called by the
// factory's registration routines.
void registerScreenClasses(ObjectFactory::Group group);
