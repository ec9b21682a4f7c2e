#pragma once

#include <cstdint>

#include "menus/CheatCodeTable.h"

// The codes of the Application's own actions and of automatic play.
constexpr uint32_t kCheatAddMana = 0x03060204;
constexpr uint32_t kCheatPromoBox = 0x02080306;
constexpr uint32_t kCheatRateBox = 0x04080306;
constexpr uint32_t kCheatToggleAdvanced = 0x02090604;
constexpr uint32_t kCheatDebugBox = 0x06030402;
constexpr uint32_t kCheatAutoPlay = 0x05010901;
