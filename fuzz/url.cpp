// Addresses over any bytes: the loopback rule and the log's masking of secret parameters. Masking
// is stable (masking twice changes nothing more) and leaves no secret parameter's value behind.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "online/HttpUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)ofxHttpUtils::isLoopbackHost(text);
    const std::string masked = ofxHttpUtils::maskSecrets(text);
    if (ofxHttpUtils::maskSecrets(masked) != masked) std::abort();
    for (const char* name : {"?sig=", "&sig=", "&token=", "?access_token=", "&client_secret="}) {
        for (size_t at = masked.find(name); at != std::string::npos; at = masked.find(name, at + 1)) {
            const std::string after = masked.substr(at + std::string(name).size(), 3);
            const char next = masked.size() > at + std::string(name).size() ? after[0] : '&';
            if (next != '&' && next != ' ' && next != '#' && next != '"' && next != '\'' && next != '\n' &&
                after != "***")
                std::abort();
        }
    }
    return 0;
}
