#pragma once

#include "foundation/ObjectFactory.h"

// Registers the planet mode's names of one group: the planet widget and the planet screen.
void registerPlanetClasses(ObjectFactory::Group group);
