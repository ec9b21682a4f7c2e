#pragma once

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The addresses and secrets of the online services, read from one file outside the program's data:
// the path in ZENTRI_ONLINE_SETTINGS, else $XDG_CONFIG_HOME/zentri-alto/online.conf (XDG_CONFIG_HOME
// defaulting to ~/.config). The file is in the configuration's text form: one key, a blank or a
// tab, and the value per line; lines starting with "#" are comments. Without the file, or without a
// game-server address in it, the online services are off. No value is ever logged.
class OnlineSettings {
  public:
    // The game server's base address, up to and with its path: "https://host[:port]/path".
    static constexpr char kServerBaseUrl[] = "server_base_url";
    // The 16 letters and digits that salt the server query signature and key the enciphered values.
    static constexpr char kSignatureSalt[] = "signature_salt";
    // A PEM file of further trusted certificate authorities (tests), besides the system's store.
    static constexpr char kCaFile[] = "ca_file";
    // The social-network page of the title, the start of every share link.
    static constexpr char kSocialAppPageUrl[] = "social_app_page_url";
    // The enciphered access texts of the two cloud tables of this title.
    static constexpr char kCloudAccessDebugSaves[] = "cloud_access_debug_saves";
    static constexpr char kCloudAccessFacebookSaves[] = "cloud_access_facebook_saves";
    // The payment provider: its merchant interface (ending in "/merchant/"), the merchant and project
    // ids, the merchant's Basic credentials and the pay station's address up to "?access_token=".
    static constexpr char kMerchantApiBaseUrl[] = "merchant_api_base_url";
    static constexpr char kMerchantId[] = "merchant_id";
    static constexpr char kMerchantProjectId[] = "merchant_project_id";
    static constexpr char kMerchantCredentials[] = "merchant_credentials";
    static constexpr char kPayStationUrl[] = "pay_station_url";
    // The cloud table store's address: "https://host[:port]"; without it the cloud saves are off.
    static constexpr char kCloudStoreUrl[] = "cloud_store_url";
    // The offer wall's page, "https://host/dispatch/<campaign id>".
    static constexpr char kOfferWallUrl[] = "offer_wall_url";
    // The keys whose values are secrets: never in a log line, a box or a saved file.
    static const std::vector<std::string>& secretKeys();

    using Environment = std::function<const char*(const char*)>;
    // Where the settings file is looked for; empty when neither variable nor a home is known.
    static std::string settingsPath(const Environment& env = std::getenv);
    // Reads the file of settingsPath; empty (off) when it is missing or unreadable.
    static OnlineSettings load(const Environment& env = std::getenv);
    static OnlineSettings fromFile(const std::string& path);
    static OnlineSettings fromText(const std::string& text);

    // The online services run only with a game-server address.
    bool enabled() const { return !get(kServerBaseUrl).empty(); }
    std::string get(const std::string& key) const;
    void set(const std::string& key, const std::string& value) { values_[key] = value; }
    // The non-empty values of the secret keys.
    std::vector<std::string> secretValues() const;

  private:
    std::map<std::string, std::string> values_;
};
