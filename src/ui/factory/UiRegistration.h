#pragma once

#include "foundation/ObjectFactory.h"

// Registers the interface framework's own names of one group: its widgets (with the frame
// animation, skeleton and particle widgets), the plain screen, the effectors and actions, the
// screen-switch animations. Called by the factory's registration routines.
void registerUiClasses(ObjectFactory::Group group);
