#pragma once

#include "foundation/ObjectFactory.h"

// Registers the shop's names of one group: so far the price tag. Called by the factory's
// registration routines.
void registerShopClasses(ObjectFactory::Group group);
