/*
 * Turns a group description into cells, colours and the largest cell size, all looked up by group
 * name. load() reads the XML once, takes each sheet through held_ and fills pictures_, which the
 * two getters then search. pictureNames() walks the same description without touching any member,
 * so the sheets can be listed before load() runs.
 */
#include "screens/pictures/GroupImagesManager.h"

#include <tinyxml.h>

#include <algorithm>

#include "foundation/XmlValues.h"
#include "graphics/LayeredImage.h"
#include "ui/UiHost.h"

namespace {

constexpr uint32_t kWhite = 0xffffffffu;

// Group sheets are named from the image set's folder whatever the description's path.
std::string sheetName(const std::string& sheet) {
    // An empty sheet name stays empty instead of becoming "groups/", so both callers can still
    // tell that there is no sheet.
    return sheet.empty() ? std::string() : "groups/" + sheet;
}

}  // namespace

std::vector<std::string> GroupImagesManager::pictureNames(const std::string& path) {
    TiXmlDocument document;
    std::string text;
    if (!uiHost().readDataFile(path, text) || !parseXmlDocument(&document, text)) return {};
    std::vector<std::string> names;
    for (const auto& [sheet, layers] : readLayeredImage(pictureDescriptionRoot(document))) {
        const std::string name = sheetName(sheet);
        // load() takes a sheet only while walking its layers, so a sheet without layers is left
        // out here too.
        if (!name.empty() && !layers.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

void GroupImagesManager::load(const std::string& path) {
    if (loaded_) return;
    // Set before reading, so a failed read is not tried again.
    loaded_ = true;
    held_.setImageManager(uiHost().getImageManager());

    TiXmlDocument document;
    std::string text;
    // Clearing drops whatever a failed parse left behind, and the loop below then finds no groups.
    if (!uiHost().readDataFile(path, text) || !parseXmlDocument(&document, text)) document.Clear();

    std::map<std::string, uint32_t> colours;
    const float pixelsPerUnit = sheetPixelsPerDesignUnit();
    for (const auto& [sheet, layers] : readLayeredImage(pictureDescriptionRoot(document), &colours)) {
        const std::string atlasName = sheetName(sheet);
        for (const auto& [name, layer] : layers) {
            GroupPicture picture;
            picture.picture = held_.acquireAtlasPicture(atlasName);
            picture.rect = ofRectangle(layer.rect.x / pixelsPerUnit, layer.rect.y / pixelsPerUnit,
                                       layer.rect.width / pixelsPerUnit, layer.rect.height / pixelsPerUnit);
            groupSize.x = std::max(groupSize.x, picture.rect.width);
            groupSize.y = std::max(groupSize.y, picture.rect.height);
            const auto colour = colours.find(name);
            picture.color = colour != colours.end() ? colour->second : kWhite;
            // emplace keeps the first group of a repeated name, though a later one still counts
            // towards groupSize.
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
