/*
 * Finds the settings file through environment variables and parses it into a key-to-value map.
 * load chains settingsPath, fromFile and fromText; an empty path or a file that does not open ends
 * the chain early with no values, and get then returns empty strings.
 */
#include "foundation/OnlineSettings.h"

#include <fstream>
#include <sstream>

#include "kit/ofUtils.h"

const std::vector<std::string>& OnlineSettings::secretKeys() {
    static const std::vector<std::string> keys = {kSignatureSalt, kCloudAccessDebugSaves,
                                                  kCloudAccessFacebookSaves, kMerchantCredentials};
    return keys;
}

std::string OnlineSettings::settingsPath(const Environment& env) {
    auto read = [&env](const char* name) {
        // An empty env function is tolerated. An unset variable and one set to nothing both read
        // as empty, so either falls through to the next choice.
        const char* value = env ? env(name) : nullptr;
        return std::string(value != nullptr ? value : "");
    };
    const std::string explicitPath = read("ZENTRI_ONLINE_SETTINGS");
    if (!explicitPath.empty()) return explicitPath;
    std::string base = read("XDG_CONFIG_HOME");
    if (base.empty()) {
        const std::string home = read("HOME");
        if (home.empty()) return std::string();
        base = home + "/.config";
    }
    return base + "/zentri-alto/online.conf";
}

OnlineSettings OnlineSettings::load(const Environment& env) {
    const std::string path = settingsPath(env);
    if (path.empty()) return OnlineSettings();
    return fromFile(path);
}

OnlineSettings OnlineSettings::fromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ofLog(OF_LOG_NOTICE, "no online settings at %s: the game plays offline", path.c_str());
        return OnlineSettings();
    }
    std::ostringstream text;
    text << in.rdbuf();
    return fromText(text.str());
}

OnlineSettings OnlineSettings::fromText(const std::string& text) {
    OnlineSettings settings;
    size_t pos = 0;
    int number = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        // After a last line without a line feed this becomes text.size() + 1, which ends the loop.
        pos = end + 1;
        // Counted before blank lines and comments are skipped, so the number in the warning
        // matches the file.
        ++number;
        // Files with CRLF line ends would otherwise carry the "\r" into the value, since only
        // blanks and tabs are trimmed below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t begin = line.find_first_not_of(" \t");
        if (begin == std::string::npos || line[begin] == '#') continue;
        size_t keyEnd = line.find_first_of(" \t", begin);
        if (keyEnd == std::string::npos) {
            // Only the line's number: the text may be a secret.
            ofLog(OF_LOG_WARNING, "online settings: line %d has no value and is skipped", number);
            continue;
        }
        size_t valueBegin = line.find_first_not_of(" \t", keyEnd);
        size_t valueEnd = line.find_last_not_of(" \t");
        // Outer blanks go and inner ones stay: "  merchant_id  4 2 " stores "4 2" under
        // "merchant_id". A key followed only by blanks stores an empty value, and a repeated key
        // keeps its last one.
        settings.values_[line.substr(begin, keyEnd - begin)] =
            valueBegin == std::string::npos ? std::string() : line.substr(valueBegin, valueEnd + 1 - valueBegin);
    }
    return settings;
}

std::string OnlineSettings::get(const std::string& key) const {
    auto found = values_.find(key);
    // An absent key reads the same as one with an empty value.
    return found == values_.end() ? std::string() : found->second;
}

std::vector<std::string> OnlineSettings::secretValues() const {
    std::vector<std::string> secrets;
    for (const std::string& key : secretKeys()) {
        const std::string value = get(key);
        if (!value.empty()) secrets.push_back(value);
    }
    return secrets;
}
