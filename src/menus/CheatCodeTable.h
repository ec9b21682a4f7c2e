#pragma once

#include <cstdint>
#include <map>
#include <vector>

// Debug actions reached from the PIN screen: a code typed as a new PIN and confirmed with the
// trigger keys runs the action registered under that code.
using CheatAction = void (*)();

struct CheatCode {
    uint32_t code = 0;
    CheatAction action = nullptr;
};

using CheatCodes = std::map<uint32_t, CheatCode>;

// The code of the confirming entry that opens the table.
constexpr uint32_t kCheatTrigger = 0x07070707;

// Adds the record; nothing for code 0, a null action or a code already in the table.
void registerCheatCode(CheatCodes& table, uint32_t code, CheatAction action);
// 0 for fewer than four keys; else bytes k0+1, k3+1, k2+1, k1+1 from the most significant down.
uint32_t packCheatCode(const std::vector<int>& keys);
// Runs the action of the code entry when the trigger entry packs to the trigger and differs.
void checkCheatCode(const CheatCodes& table, const std::vector<int>& codeEntry,
                    const std::vector<int>& triggerEntry);
