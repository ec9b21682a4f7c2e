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

// The game id that names the cloud tables of a device's game id ("social_net_cloud_sas_" + id +
// "DebugSaves" and + "FacebookSaves"); null for ids that have none.
const char* cloudGameIdFor(const char* deviceGameId);

// Registers one table with the setter of each entry's kind.
void registerDefaultTable(Config& store, std::span<const ConfigDefault> entries);
