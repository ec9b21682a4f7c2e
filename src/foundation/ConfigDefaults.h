#pragma once

#include <cstddef>
#include <span>

class Config;

// The built-in defaults of the configuration store as tables, one per group of keys.

enum class ConfigKind {
    Flag,    // "1" or "0"
    Number,  // unsigned decimal
    Text,
    Json,
    Pair,  // two signed decimals and one blank
};

struct ConfigDefault {
    const char* key;
    ConfigKind kind;
    const char* value;
};

struct ConfigDefaultGroup {
    const char* name;
    std::span<const ConfigDefault> entries;
};

// Keys of play: settings, goods, prices, offers, in-app products, game modes.
std::span<const ConfigDefaultGroup> playDefaultGroups();
// Keys of the online services: server, social networks, cloud, promotion, advertising.
std::span<const ConfigDefaultGroup> onlineDefaultGroups();

// The enciphered cloud access texts of one game id.
struct CloudAccessTexts {
    const char* gameId;      // forms the keys
    const char* debugSaves;  // "social_net_cloud_sas_" + gameId + "DebugSaves"
    const char* facebookSaves;
};
// The cloud access texts for a device's game id; null for ids that have none.
const CloudAccessTexts* cloudAccessTextsFor(const char* deviceGameId);

// Registers one table with the setter of each entry's kind.
void registerDefaultTable(Config& store, std::span<const ConfigDefault> entries);
