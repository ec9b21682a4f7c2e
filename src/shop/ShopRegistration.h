#pragma once

#include "foundation/ObjectFactory.h"

// Registers the shop's names of one group: the goods' widgets and the pack display among the
// widgets; the fifteen goods and the subscription bonus among the goods. Called by the factory's
// registration routines.
void registerShopClasses(ObjectFactory::Group group);
