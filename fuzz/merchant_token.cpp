// The token answer over any bytes: a token is taken only when one is there.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "online/WebStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string token;
    const bool found = WebStore::parseToken(std::string(reinterpret_cast<const char*>(data), size), token);
    if (found && token.empty()) std::abort();
    return 0;
}
