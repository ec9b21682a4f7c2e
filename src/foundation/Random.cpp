#include "foundation/Random.h"

#include <cstdint>
#include <mutex>

namespace {

std::mutex& randomMutex() {
    static std::mutex m;
    return m;
}

uint32_t& randomState() {
    static uint32_t state = 1;
    return state;
}

}  // namespace

int zentriRand() {
    std::lock_guard<std::mutex> lock(randomMutex());
    uint32_t& state = randomState();
    // The linear congruential step of the C standard's sample generator, in unsigned 32-bit arithmetic.
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state / 65536u) % 32768u);
}

void zentriSeed(unsigned seed) {
    std::lock_guard<std::mutex> lock(randomMutex());
    randomState() = seed;
}
