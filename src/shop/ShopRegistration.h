#pragma once

// Registers the goods, the shop's widgets and the shop bonus handler names in the object factory.
// Registers each name once per process; running it again changes nothing.
void registerShopClasses();
