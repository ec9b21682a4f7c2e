#pragma once

#include "foundation/ObjectFactory.h"

// Registers the element game's names of one group: the condition kinds, the games, the
// achievements screen and its social widgets. Called by the factory's registration routines.
void registerGameClasses(ObjectFactory::Group group);
