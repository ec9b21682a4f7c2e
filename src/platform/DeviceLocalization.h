#pragma once

#include "foundation/Localization.h"

class Device;

// The localization's platform answers taken from the device: its data-file reader, preferred
// languages, game identifier and platform name. The device must outlive every localization using it.
LocalizationHost localizationHostFor(Device& device);
