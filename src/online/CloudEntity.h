#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The player's copy of the save folder as one entity of the cloud table store: its keys and
// address, the document of an upload, the headers of both requests, and the reading of a download.
namespace cloud {

inline constexpr size_t kChunkLength = 30720;
// The longest entity answer read whole.
inline constexpr size_t kEntityBodyLimit = 16u << 20;

// Opened elements of the main games, the quests and the puzzles.
struct ProgressSummary {
    int32_t main = 0;
    int32_t quests = 0;
    int32_t puzzles = 0;
    bool operator==(const ProgressSummary&) const = default;
};
inline constexpr ProgressSummary kNotLoggedIn{-1, -1, -1};
inline constexpr ProgressSummary kNoCloudCopy{0, 0, 0};

// The game id that names the table: the planet edition shares the flagship's.
std::string titleId(const std::string& gameId);
std::string tableName(const std::string& gameId);

// A Facebook user id: decimal digits, at most kMaxUserIdLength of them. Only such an id names an
// entity: it goes into the address and the document as it is.
inline constexpr size_t kMaxUserIdLength = 32;
bool isNetworkUserId(const std::string& userId);

struct Keys {
    std::string partition;  // the last character of the user id
    std::string row;        // the user id
};
Keys keysOf(const std::string& userId);
// "/" table "(PartitionKey='p',RowKey='r')"
std::string entityAddress(const std::string& table, const Keys& keys);

// The Base64 text as "<d:save>", "<d:save1>", ... properties of at most kChunkLength characters.
std::string saveChunks(const std::string& base64);

// The values (the keys, the version, the platform, the host) are written as XML character data.

struct EntityFields {
    Keys keys;
    std::string version;
    ProgressSummary progress;
    std::string base64Saves;
    std::string platform;
};
std::string buildEntity(const std::string& host, const std::string& address, const EntityFields& fields);

// "Sat, 01 Mar 2014 09:05:07 GMT" for the UTC time, whatever the locale.
std::string httpDate(std::time_t when);
std::map<std::string, std::string> buildHeaders(const std::string& host, size_t bodyLength, std::time_t now);

// A downloaded entity, or nothing when it has no usable d:progress.
struct DownloadedEntity {
    ProgressSummary progress;
    bool hasSave = false;      // d:save was there
    std::string base64Saves;   // the chunks joined up to the first missing one
};
std::optional<DownloadedEntity> readEntity(const std::string& body);

// The bytes of a standard Base64 text with its padding; nothing for any other text.
std::optional<std::string> decodeBase64(const std::string& text);

}  // namespace cloud
