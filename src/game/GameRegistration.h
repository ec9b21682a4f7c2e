#pragma once

#include "foundation/ObjectFactory.h"

// Registers the element game's names of one group: the condition kinds and the games. Called by
// the factory's registration routines.
void registerGameClasses(ObjectFactory::Group group);
