#pragma once

// The project-wide pseudo-random generator, range 0 to 32767.
#if __has_include("foundation/Random.h")
#include "foundation/Random.h"
#else
#include <cstdint>

// Stand-in with the same name and range until the project's generator is in the tree.
inline int zentriRand() {
    static uint32_t state = 1;
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}
#endif
