// The layouts dictionary over any bytes: a key found for a screen leads back to that screen.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "online/NotificationMng.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    NotificationFileReader read = [&text](std::string& out) {
        out = text;
        return true;
    };
    for (const char* layout : {"Achievements", "ArtifactsMenu", "Shop", ""}) {
        const std::string key = findLayoutKey(read, layout);
        if (!key.empty() && findLayoutByKey(read, key).empty()) std::abort();
    }
    (void)findLayoutByKey(read, "achievements");
    return 0;
}
