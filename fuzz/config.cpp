// The configuration text reader over any bytes: parse, read every value through the typed readers,
// write the store back and check that the written text reads back to the same values.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Config store;
    store.setDefaultString("shop_bonus_7", "");
    store.setDefaultString(Config::kSaltKey, "0123456789abcdef");
    store.readFile(text, true);

    std::vector<std::string> keys;
    store.listKeys("", keys);
    for (const std::string& key : keys) {
        (void)store.getUInt(key);
        (void)store.getInt(key);
        (void)store.getBool(key);
        (void)store.getIntPair(key);
        (void)store.getEncryptedString(key);
    }
    std::vector<std::string> bonuses;
    store.getShopBonuses(bonuses);
    (void)Config::readIntPair(text);
    (void)Config::readUInt(text);

    // What is written reads back as the format promises: no key comes from nowhere, and a key and
    // value of printable ASCII (and tabs) survive unchanged (the writer turns other control
    // characters into blanks and stray bytes into U+FFFD).
    Config plain;
    plain.readFile(text, false);
    const std::string written = plain.buildSaveText();
    Config again;
    again.readFile(written, true);
    auto printable = [](const std::string& s) {
        for (char c : s)
            if (c != '\t' && (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)) return false;
        return true;
    };
    std::vector<std::string> before;
    plain.listKeys("", before);
    std::vector<std::string> after;
    again.listKeys("", after);
    for (const std::string& key : after)
        if (!plain.hasKey(key)) std::abort();
    for (const std::string& key : before) {
        if (!printable(key) || !printable(plain.getString(key))) continue;
        if (!again.hasKey(key) || again.getString(key) != plain.getString(key)) std::abort();
    }
    return 0;
}
