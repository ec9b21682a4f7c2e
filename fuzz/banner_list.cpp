// The start answer's banner list over any bytes: every banner kept has an id and an http or https
// picture, at most the cap of them; the written file reads back to the same banners; every
// picture's stored name is one that cannot leave its folder.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "menus/FeaturedManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<FeaturedBanner> banners;
    if (!FeaturedManager::readList(text, banners)) {
        if (!banners.empty()) std::abort();
        return 0;
    }
    if (banners.size() > FeaturedManager::kMostBanners) std::abort();
    for (const FeaturedBanner& b : banners) {
        if (b.id.empty()) std::abort();
        if (b.image.rfind("http://", 0) != 0 && b.image.rfind("https://", 0) != 0) std::abort();
        if (!FeaturedManager::isPictureName(FeaturedManager::pictureName(b.image))) std::abort();
    }
    std::vector<FeaturedBanner> again;
    if (!FeaturedManager::readList(FeaturedManager::writeList(banners), again)) std::abort();
    if (again.size() != banners.size()) std::abort();
    for (size_t i = 0; i < banners.size(); ++i) {
        if (again[i].id != banners[i].id || again[i].image != banners[i].image || again[i].link != banners[i].link)
            std::abort();
    }
    return 0;
}
