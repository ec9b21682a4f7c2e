/*
 * Shows the first banner whose picture is stored and looks again when the manager's change count
 * moves. loadOwnResources and update both lead to pick, which sets the image, commands, id and
 * visibility together. The widget owns the decoded image and gives the base button only a raw
 * pointer, so release must clear that pointer before freeing the image.
 */
#include "menus/FeaturedBannerButton.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "graphics/ScalingImage.h"
#include "kit/ofUtils.h"

namespace {

// The file's bytes; empty when it cannot be read or is larger than limit.
std::vector<unsigned char> readPicture(const std::string& path, size_t limit) {
    // Opened at the end so that tellg gives the size, which is checked before memory is allocated.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<size_t>(size) > limit) return {};
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
    return bytes;
}

}  // namespace

FeaturedBannerButton::FeaturedBannerButton() = default;

FeaturedBannerButton::FeaturedBannerButton(const std::string& name) : JButton(name) {}

FeaturedBannerButton::~FeaturedBannerButton() = default;

void FeaturedBannerButton::loadOwnResources(bool deferred) {
    JButton::loadOwnResources(deferred);
    if (deferred) return;
    loaded_ = true;
    pick();
}

void FeaturedBannerButton::unloadOwnResources() {
    loaded_ = false;
    release();
    JButton::unloadOwnResources();
}

void FeaturedBannerButton::update(double& dt) {
    if (loaded_ && banners().changeCount() != seen_) pick();
    JButton::update(dt);
}

void FeaturedBannerButton::pick() {
    // Taken before the banners are read, so a change that arrives during the pick still differs
    // from seen_ and causes another one.
    seen_ = banners().changeCount();
    FeaturedBanner banner;
    const bool stored = banners().firstStoredBanner(banner);
    const std::string path = stored ? banners().picturePath(banner.image) : std::string();
    // An unchanged path keeps the decoded picture and refreshes only the id and commands. After a
    // failed load path_ stays empty, so the next change tries the file again.
    if (path != path_) {
        release();
        const std::vector<unsigned char> bytes = stored ? readPicture(path, kLargestPicture) : std::vector<unsigned char>();
        auto picture = std::make_unique<ScalingImage>();
        if (!bytes.empty() && picture->loadImageFromMemory(path, bytes, true) == OF_IMAGE_LOADED) {
            picture_ = std::move(picture);
            path_ = path;
            setImage(picture_.get());
        } else if (stored) {
            ofLog(OF_LOG_WARNING, "featured: the picture of banner %s cannot be shown", banner.id.c_str());
        }
    }
    const bool shown = picture_ != nullptr;
    id_ = shown ? banner.id : std::string();
    clearCommands();
    if (shown) {
        addCommand("send_banner_stat", {banner.id}, "");
        if (!banner.link.empty()) addCommand("url", {banner.link}, "");
    }
    setVisible(shown);
}

void FeaturedBannerButton::release() {
    if (picture_ == nullptr) return;
    setImage(nullptr);
    picture_.reset();
    path_.clear();
}
