#include "screens/pictures/GroupImagesManager.h"

#include <tinyxml.h>

#include <algorithm>

#include "foundation/XmlValues.h"
#include "graphics/LayeredImage.h"
#include "ui/UiHost.h"

namespace {

constexpr uint32_t kWhite = 0xffffffffu;

}  // namespace

void GroupImagesManager::load(const std::string& path) {
    if (loaded_) return;
    loaded_ = true;
    held_.setImageManager(uiHost().getImageManager());

    TiXmlDocument document;
    std::string text;
    if (!uiHost().readDataFile(path, text) || !parseXmlDocument(&document, text)) document.Clear();

    std::map<std::string, uint32_t> colours;
    const float pixelsPerUnit = sheetPixelsPerDesignUnit();
    for (const auto& [sheet, layers] : readLayeredImage(pictureDescriptionRoot(document), &colours)) {
        // Group sheets are named from the image set's folder whatever the description's path.
        const std::string atlasName = sheet.empty() ? std::string() : "groups/" + sheet;
        for (const auto& [name, layer] : layers) {
            GroupPicture picture;
            picture.picture = held_.acquireAtlasPicture(atlasName);
            picture.rect = ofRectangle(layer.rect.x / pixelsPerUnit, layer.rect.y / pixelsPerUnit,
                                       layer.rect.width / pixelsPerUnit, layer.rect.height / pixelsPerUnit);
            groupSize.x = std::max(groupSize.x, picture.rect.width);
            groupSize.y = std::max(groupSize.y, picture.rect.height);
            const auto colour = colours.find(name);
            picture.color = colour != colours.end() ? colour->second : kWhite;
            pictures_.emplace(name, picture);
        }
    }
}

ImageFrame GroupImagesManager::getGroupFrame(const std::string& name) const {
    const auto found = pictures_.find(name);
    if (found == pictures_.end()) return {};
    return {found->second.picture, found->second.rect};
}

uint32_t GroupImagesManager::getGroupColor(const std::string& name) const {
    const auto found = pictures_.find(name);
    return found != pictures_.end() ? found->second.color : kWhite;
}
