/*
 * Keeps the image references a picture keeper has taken and gives them back by name on
 * destruction. Sheets go into a map and are shared, while other pictures go into a list with one
 * entry per reference.
 */
#include "screens/pictures/HeldPictures.h"

#include <tinyxml.h>

#include "graphics/ImageManager.h"
#include "graphics/ScreenScaler.h"

HeldPictures::~HeldPictures() {
    if (images_ == nullptr) return;
    for (const auto& [name, picture] : atlases_) images_->releaseImage(name);
    // A name taken three times is listed three times and so released three times.
    for (const std::string& name : pictures_) images_->releaseImage(name);
}

ScalingImage* HeldPictures::acquireAtlasPicture(const std::string& name) {
    if (name.empty()) return nullptr;
    const auto found = atlases_.find(name);
    if (found != atlases_.end()) return found->second;
    ScalingImage* picture = images_ != nullptr ? images_->getImage(name) : nullptr;
    // A failed load is not recorded, so the next call asks the cache again.
    if (picture != nullptr) atlases_.emplace(name, picture);
    return picture;
}

ScalingImage* HeldPictures::acquirePicture(const std::string& name) {
    if (name.empty() || images_ == nullptr) return nullptr;
    ScalingImage* picture = images_->getImage(name);
    if (picture != nullptr) pictures_.push_back(name);
    return picture;
}

const TiXmlNode& pictureDescriptionRoot(const TiXmlDocument& document) {
    // With both elements at the top level, RootElement() would give just the first and hide its
    // sibling.
    if (document.FirstChildElement("Background") != nullptr ||
        document.FirstChildElement("Layout") != nullptr)
        return document;
    if (const TiXmlElement* root = document.RootElement()) return *root;
    return document;
}

float sheetPixelsPerDesignUnit() {
    const float scale = ScreenScaler::instance().contentScale;
    return scale > 0.0f ? scale : 1.0f;
}
