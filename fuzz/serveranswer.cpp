// The game server's configuration answer over any bytes: the refused settings are taken out, and
// what is left reads into the store exactly as the whole answer would, less the refused keys.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Application.h"
#include "foundation/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Printable ASCII in a few short lines: nothing in it is refused for its bytes or its size.
    bool plainAnswer = size < 16 * 1024 && std::count(text.begin(), text.end(), '\n') < 1000;
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code != '\n' && code != '\t' && (code < 0x20 || code > 0x7E)) plainAnswer = false;
    }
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
        // A line the settings file could not hold, or past the answer's bounds, is refused too:
        // what is kept of such an answer came from it.
        if (!plainAnswer) {
            if (kept.hasKey(key) && !whole.hasKey(key)) std::abort();
            continue;
        }
        if (kept.getString(key) != whole.getString(key)) std::abort();
    }
    return 0;
}
