#pragma once

#include "foundation/ObjectFactory.h"

// Registers the hidden-object mode's names of one group: the scene's layers and level, the
// objects and the blinker. Called by the factory's registration routines.
void registerHOGClasses(ObjectFactory::Group group);
