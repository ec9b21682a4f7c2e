#pragma once

#include "foundation/ObjectFactory.h"

// Registers the mini-games' names of one group: so far the element picture of their slots.
// Called by the factory's registration routines.
void registerMinigameClasses(ObjectFactory::Group group);
