#pragma once

#include <cstdint>
#include <string>

// The display states of an element picture, as layout data names them.
enum ElementState : int32_t {
    kElementStateNone = 0,
    kElementStateUnused = 1,
    kElementStateSolid = 2,
    kElementStateNoPair = 3,
    kElementStateFinal = 4,
    kElementStateGhost = 5,
    kElementStateTransparency = 6,
};

// "solid", "noPair", "final", "ghost", "transparency" (exact, case-sensitive); any other word 0.
ElementState parseElementState(const std::string& word);
