#pragma once

#include "foundation/ObjectFactory.h"

// Registers the modes' names of one group: the artifacts' hint item and screens, the puzzle game
// and its screens. Called by the factory's registration routines.
void registerModeClasses(ObjectFactory::Group group);
