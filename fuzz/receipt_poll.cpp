// The game server's receipt poll answer over any bytes, read as the poller reads it.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "online/WebStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<std::string, std::string> listed, approved;
    if (!WebStore::parsePollAnswer(std::string(reinterpret_cast<const char*>(data), size), listed, approved)) return 0;
    for (const auto& [receipt, sku] : listed)
        if (receipt.empty()) std::abort();
    for (const auto& [receipt, sku] : approved)
        if (receipt.empty()) std::abort();
    return 0;
}
