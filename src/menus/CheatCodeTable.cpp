/*
 * Packs key entries into 32-bit codes and runs the action registered under one when a second entry
 * packs to the trigger.
 */
#include "menus/CheatCodeTable.h"

#include <cstddef>

void registerCheatCode(CheatCodes& table, uint32_t code, CheatAction action) {
    if (code == 0 || action == nullptr) return;
    table.emplace(code, CheatCode{code, action});
}

uint32_t packCheatCode(const std::vector<int>& keys) {
    if (keys.size() < 4) return 0;
    // Keys 1, 2, 3, 4 become bytes 2, 3, 4, 5 and pack to 0x02050403; four keys of 6 pack to the
    // trigger.
    auto byte = [&keys](std::size_t i) { return static_cast<uint32_t>(keys[i] + 1) & 0xFFu; };
    return (byte(0) << 24) | (byte(3) << 16) | (byte(2) << 8) | byte(1);
}

void checkCheatCode(const CheatCodes& table, const std::vector<int>& codeEntry,
                    const std::vector<int>& triggerEntry) {
    const uint32_t a = packCheatCode(codeEntry);
    const uint32_t b = packCheatCode(triggerEntry);
    if (a == b || a == 0 || b != kCheatTrigger) return;
    auto found = table.find(a);
    if (found != table.end() && found->second.action != nullptr) found->second.action();
}
