#pragma once

#include <cstddef>
#include <string>
#include <vector>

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

// What one configuration answer of the server may bring at most.
struct RemoteSettingsBounds {
    static constexpr size_t kMaxKeys = 1000;          // settings (distinct keys) taken from one answer
    static constexpr size_t kMaxValueBytes = 16384;   // bytes of one value
};

// The lines of a server's configuration answer that the store takes, each as it came (a refused
// line is left out whole): a key on the remote list, matched whole, and a line of UTF-8 text
// without control characters (tabs and carriage returns aside) that the store's file can hold,
// with a value of at most kMaxValueBytes, up to kMaxKeys keys. Refused lines are logged with what
// came from outside escaped; refused, when given, receives their keys.
std::string takeRemoteSettings(const std::string& text, std::vector<std::string>* refused = nullptr);
