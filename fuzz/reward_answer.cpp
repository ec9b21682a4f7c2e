// The game server's reward answer over any bytes: the stored total never falls, and the mana
// granted is exactly what the stored total rose by, once.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/Config.h"
#include "online/Networking.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    Config config;
    config.setUInt(Networking::kRewardTotalKey, 50);
    uint64_t granted = 0;
    NetworkingServices services;
    services.config = &config;
    services.grantMana = [&granted](uint32_t amount) { granted += amount; };
    Networking client(services);
    for (int round = 0; round < 2; ++round) {
        const uint32_t before = config.getUInt(Networking::kRewardTotalKey);
        const uint64_t grantedBefore = granted;
        client.applyRewardTotal(body);
        const uint32_t after = config.getUInt(Networking::kRewardTotalKey);
        if (after < before) std::abort();
        if (granted - grantedBefore != after - before) std::abort();
        // The same answer again grants nothing.
        if (round == 1 && after != before) std::abort();
    }
    return 0;
}
