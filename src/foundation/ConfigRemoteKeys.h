#pragma once

#include <string>

// Which configuration keys the game server may set through get_config. Remote keys are the
// server's settings (bonus packs, shop bonuses, products, prices, offers, adverts, promotion);
// local keys are the player's state and this machine's secrets (counters, tokens, stamps, the
// cloud account and its access texts) and never come from the server. A key that is neither is
// refused like a local one.
enum class ConfigKeyOrigin { Remote, Local, Unclassed };

ConfigKeyOrigin configKeyOrigin(const std::string& key);

inline bool isRemoteConfigKey(const std::string& key) {
    return configKeyOrigin(key) == ConfigKeyOrigin::Remote;
}
