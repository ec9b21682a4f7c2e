// "videoads/videoads.json" and the "video_ad_show_elements" setting over any bytes, on a device
// that shows videos.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/Config.h"
#include "shop/VideoAdManager.h"

// Feeds the same bytes to the manager twice, first as the file that load() reads, then as the
// setting that rebuildShowElements() takes apart. It aborts when an advert has no files, or when a
// show element has no name or points to an unknown advert.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Config config;
    size_t layouts = 0;
    // The callbacks hold text and layouts by reference, so both are declared before the services
    // and the manager.
    VideoAdServices services;
    services.config = &config;
    services.canShow = [] { return true; };
    services.readAspectFile = [&text](const std::string&, std::string& out) {
        out = text;
        return true;
    };
    services.addLayout = [&layouts](const std::string&, const std::string& name, const std::string&) {
        if (name.rfind("videoad_", 0) != 0) std::abort();
        ++layouts;
    };
    VideoAdManager manager(services);
    manager.load("videoads/videoads.json");
    for (const auto& [name, advert] : manager.adverts())
        if (advert.files.empty()) std::abort();
    if (layouts > manager.adverts().size() + 64 * 1024) std::abort();
    config.setString("video_ad_show_elements", text);
    manager.rebuildShowElements();
    for (const auto& [element, advert] : manager.showElements())
        if (element.empty() || manager.adverts().count(advert) == 0) std::abort();
    return 0;
}
