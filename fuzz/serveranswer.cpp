// The game server's configuration answer over any bytes: the refused settings are taken out, and
// what is left reads into the store exactly as the whole answer would, less the refused keys.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Application.h"
#include "foundation/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Config whole;
    whole.readFile(text, true);
    Config kept;
    kept.setDefaultString(Config::kSaltKey, "0123456789abcdef");
    kept.readFile(Application::withoutRefusedKeys(text), true);

    if (kept.getString(Config::kSaltKey) != "0123456789abcdef") std::abort();
    std::vector<std::string> keys;
    kept.listKeys("", keys);
    for (const std::string& key : keys) {
        if (key != Config::kSaltKey && Application::isRefusedServerKey(key)) std::abort();
    }
    std::vector<std::string> all;
    whole.listKeys("", all);
    for (const std::string& key : all) {
        if (Application::isRefusedServerKey(key)) continue;
        if (kept.getString(key) != whole.getString(key)) std::abort();
    }
    return 0;
}
