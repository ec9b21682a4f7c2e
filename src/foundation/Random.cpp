#include "foundation/Random.h"

#include <cstdint>
#include <mutex>

namespace {

std::mutex g_randomLock;
uint32_t g_state = 1;

}  // namespace

int zentriRand() {
    std::lock_guard<std::mutex> guard(g_randomLock);
    g_state = g_state * 1103515245u + 12345u;
    return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

void zentriSeed(unsigned seed) {
    std::lock_guard<std::mutex> guard(g_randomLock);
    g_state = seed;
}
