/*
 * Keeps the stock of made elements around the base game's reactions: sources are checked and taken
 * here, then Game::react carries on. Given elements, those with a nonzero initial, are never
 * counted up or down.
 */
#include "modes/puzzles/PuzzleGame.h"

#include <cstdint>
#include <limits>
#include <map>
#include <set>

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"

namespace {

// Turns repeated names into amounts: A, A, B gives A 2, B 1.
std::map<std::string, uint32_t> tally(const std::multiset<std::string>& names) {
    std::map<std::string, uint32_t> counts;
    for (const std::string& name : names) ++counts[name];
    return counts;
}

}  // namespace

uint32_t PuzzleGame::stockOf(const std::string& name) {
    ElementInfo* element = findElement(name);
    if (element == nullptr || !element->isOpened()) return 0;
    // The largest value passes the comparison in hasEnoughSources for whatever amount is used.
    if (element->initial != 0) return std::numeric_limits<uint32_t>::max();
    return element->count;
}

bool PuzzleGame::hasEnoughSources(const ReactionSource& sources) {
    for (const auto& [name, used] : tally(sources.names)) {
        if (stockOf(name) < used) return false;
    }
    return true;
}

bool PuzzleGame::hasRoomForReaction(const ReactionSource& sources, const ReactionResult& results, int slots) {
    const std::map<std::string, uint32_t> used = tally(sources.names);
    for (const auto& [name, made] : tally(results.names)) {
        ElementInfo* element = findElement(name);
        if (element == nullptr || element->initial != 0) continue;
        int64_t after = (element->isOpened() ? element->count : 0) + static_cast<int64_t>(made);
        const auto taken = used.find(name);
        // What the reaction uses up makes room: with 5 slots and a stock of 5, using 1 and making
        // 1 leaves 5 and fits, making 2 leaves 6 and does not.
        if (taken != used.end()) after -= taken->second;
        if (after > slots) return false;
    }
    return true;
}

void PuzzleGame::react(const ReactionSource& sources) {
    if (!hasEnoughSources(sources) || findReaction(sources).names.empty()) return;
    for (const auto& [name, used] : tally(sources.names)) {
        // Never null here: an unknown element has stock 0 and has already failed hasEnoughSources.
        ElementInfo* element = findElement(name);
        if (element->initial == 0) element->count -= used;
    }
    Game::react(sources);
}

bool PuzzleGame::undoLastReaction() {
    if (lastReactions.empty()) return false;
    // Copied, since pop_back destroys the entry.
    const LogicReactionInfo reaction = lastReactions.back();
    lastReactions.pop_back();
    for (const auto& [name, made] : tally(reaction.results.names)) {
        ElementInfo* element = findElement(name);
        if (element == nullptr || element->initial != 0) continue;
        // Stops at 0, as the unsigned count would otherwise wrap round.
        element->count = element->count > made ? element->count - made : 0;
    }
    for (const auto& [name, used] : tally(reaction.sources.names)) {
        ElementInfo* element = findElement(name);
        if (element != nullptr && element->initial == 0) element->count += used;
    }
    EventDispatcher::instance()->sendEvent(event_names::kEventPuzzleUndoUse, this, nullptr);
    save();
    return true;
}
