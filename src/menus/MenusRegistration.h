#pragma once

#include "foundation/ObjectFactory.h"

// Registers the menus' names of one group: the cross promotion's widget, the main and play menus,
// the options, language and PIN screens, the teaser. Called by the factory's registration
// routines.
void registerMenuClasses(ObjectFactory::Group group);
