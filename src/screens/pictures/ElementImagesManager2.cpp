/*
 * Reads a picture description into two tables, element pictures by name and frame styles by kind,
 * and answers lookups from them. load fills both once and holds the pictures through held_; the
 * getters then return a picture with its rectangle, or an empty frame for an unknown name or kind.
 * pictureNames walks the same description without acquiring anything, so its naming rules must
 * stay in step with those of load. The frame kind and title of an element come from the game state
 * and the localization instead of the tables.
 */
#include "screens/pictures/ElementImagesManager2.h"

#include <tinyxml.h>

#include <algorithm>
#include <vector>

#include "foundation/Localization.h"
#include "foundation/PlaneGeometry.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "game/GameFlow.h"
#include "graphics/LayeredImage.h"
#include "ui/UiHost.h"
#include "screens/ScreenNames.h"

namespace {

constexpr uint32_t kBlack = 0xff000000u;

// The description's children that style a frame kind, in the order they are read.
constexpr struct {
    const char* child;
    int kind;
} kStyleChildren[] = {
    {"Solid", kFrameSolid},
    {"Substrate", kFrameSubstrate},
    {"NoPair", kFrameNoPair},
    {"Final", kFrameFinal},
    {"Ghost", kFrameGhost},
    {"Shadow", kFrameShadow},
    {"SelectBorder", kFrameSelectBorder},
    {"Transparency", kFrameTransparency},
};

// The frames of a description without "Layout".
constexpr struct {
    int kind;
    const char* image;
} kDefaultStyles[] = {
    {kFrameSolid, "elements/border_solid.png"},
    {kFrameNoPair, "elements/border_dotted.png"},
    {kFrameFinal, "elements/border_gray.png"},
    {kFrameGhost, "elements/border_orange.png"},
    {kFrameTransparency, ""},
    {kFrameShadow, "elements/border_shadow.png"},
    {kFrameSelectBorder, "elements/border_select.png"},
    {kFrameSubstrate, "elements/substrate.png"},
};

// The kinds drawn for an element in play, which show its name.
bool showsName(int kind) {
    return kind == kFrameSolid || kind == kFrameNoPair || kind == kFrameFinal || kind == kFrameTransparency ||
           kind == kFrameSubstrate;
}

// Without a localization the key itself is shown.
std::string localized(const std::string& key) {
    return gLocalization != nullptr ? gLocalization->getText(key) : key;
}

struct FrameStyleEntry {
    int kind;
    std::string image;
    uint32_t color;
};

// The frame styles a description gives, in the order they are read.
std::vector<FrameStyleEntry> frameStyleEntries(const TiXmlNode& root) {
    std::vector<FrameStyleEntry> entries;
    const TiXmlElement* layout = root.FirstChildElement("Layout");
    // A description without "Layout" gets all the default kinds in black; one with "Layout" gets
    // only the kinds it names, and the others have no entry.
    if (layout == nullptr) {
        for (const auto& style : kDefaultStyles) entries.push_back({style.kind, style.image, kBlack});
        return entries;
    }
    // A colour is looked for on the child, then on "Layout", then black is taken: a "Ghost"
    // without a colour takes that of "Layout", while one with its own keeps it.
    const uint32_t layoutColor = parseColor(getXmlString(layout, "color"), kBlack);
    for (const auto& style : kStyleChildren) {
        const TiXmlElement* child = layout->FirstChildElement(style.child);
        if (child == nullptr) continue;
        entries.push_back({style.kind, getXmlString(child, "image"), parseColor(getXmlString(child, "color"), layoutColor)});
    }
    return entries;
}

// The description at that path in the current image set; empty when it cannot be read.
void readDescription(const std::string& path, TiXmlDocument& document) {
    std::string text;
    // Clearing drops whatever a failed parse left behind, so callers see either a whole document
    // or one without a root.
    if (!uiHost().readDataFile(uiHost().getResolutionPath(path), text) || !parseXmlDocument(&document, text))
        document.Clear();
}

}  // namespace

std::vector<std::string> ElementImagesManager2::pictureNames(const std::string& path) {
    TiXmlDocument document;
    readDescription(path, document);
    // Without a description load() takes the default frames: nothing worth decoding ahead.
    if (document.RootElement() == nullptr) return {};
    const TiXmlNode& root = pictureDescriptionRoot(document);
    std::vector<std::string> names;
    // Keeps the first occurrence of each name in reading order. Empty names are dropped, such as
    // the image of the default transparency frame.
    auto add = [&names](const std::string& name) {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    for (const auto& [sheet, layers] : readLayeredImage(root)) {
        if (!sheet.empty() && !layers.empty()) add(normalizePath(path, sheet));
        for (const auto& [name, layer] : layers)
            if (!layer.addition.empty()) add(normalizePath(path, layer.addition));
    }
    // Frame images are taken as written, unlike sheets and additions, which are resolved against
    // the description's path; storeFrameStyle acquires them by the same unresolved name.
    for (const FrameStyleEntry& style : frameStyleEntries(root)) add(style.image);
    return names;
}

void ElementImagesManager2::load(const std::string& path) {
    if (loaded_) return;
    // Set before anything is read, so only the first call has an effect; a later one with another
    // path changes nothing, even if the first description could not be read.
    loaded_ = true;
    // Has to precede the acquire calls below, which get their pictures through held_.
    held_.setImageManager(uiHost().getImageManager());

    TiXmlDocument document;
    readDescription(path, document);
    const TiXmlNode& root = pictureDescriptionRoot(document);

    const float pixelsPerUnit = sheetPixelsPerDesignUnit();
    for (const auto& [sheet, layers] : readLayeredImage(root)) {
        const std::string atlasName = sheet.empty() ? std::string() : normalizePath(path, sheet);
        for (const auto& [name, layer] : layers) {
            ScalingImage* atlas = held_.acquireAtlasPicture(atlasName);
            // The first sheet in name order keeps an element; a later one takes no overlay for it.
            if (pictures_.count(name) != 0) continue;
            ElementPicture picture;
            picture.atlas = atlas;
            // The description gives the rectangle in sheet pixels. At 2 pixels per unit, a layer
            // at x 100 with width 64 is stored as x 50 with width 32.
            picture.rect = ofRectangle(layer.rect.x / pixelsPerUnit, layer.rect.y / pixelsPerUnit,
                                       layer.rect.width / pixelsPerUnit, layer.rect.height / pixelsPerUnit);
            if (!layer.addition.empty()) {
                picture.addition = held_.acquirePicture(normalizePath(path, layer.addition));
                // The overlay is a picture of its own, so its rectangle comes from that picture
                // and not from the sheet layer.
                picture.additionRect = ImageFrame(picture.addition).rect;
            }
            pictures_.emplace(name, picture);
        }
    }
    readFrameStyles(root);
}

void ElementImagesManager2::readFrameStyles(const TiXmlNode& root) {
    for (const FrameStyleEntry& style : frameStyleEntries(root)) storeFrameStyle(style.kind, style.image, style.color);
}

void ElementImagesManager2::storeFrameStyle(int kind, const std::string& image, uint32_t color) {
    // The first style read for a kind stays; a second one is ignored before its picture is
    // acquired.
    if (frameStyles_.count(kind) != 0) return;
    ElementFrameStyle style;
    style.image = image;
    style.color = color;
    style.picture = held_.acquirePicture(image);
    if (style.picture != nullptr) {
        style.rect = ImageFrame(style.picture).rect;
        // Grows to cover the largest frame, each side by itself: frames of 100 by 70 and 80 by 90
        // make it at least 100 by 90.
        elementSize.x = std::max(elementSize.x, style.rect.width);
        elementSize.y = std::max(elementSize.y, style.rect.height);
    }
    // Stored even without a picture, so that the kind still has its colour while
    // getFrameStyleFrame answers an empty frame for it.
    frameStyles_.emplace(kind, style);
}

ImageFrame ElementImagesManager2::getElementFrame(const std::string& name) const {
    const auto found = pictures_.find(name);
    if (found == pictures_.end()) return {};
    return {found->second.atlas, found->second.rect};
}

ImageFrame ElementImagesManager2::getAdditionFrame(const std::string& name) const {
    const auto found = pictures_.find(name);
    if (found == pictures_.end() || found->second.addition == nullptr) return {};
    return {found->second.addition, found->second.additionRect};
}

ImageFrame ElementImagesManager2::getFrameStyleFrame(int kind) const {
    const auto found = frameStyles_.find(kind);
    if (found == frameStyles_.end() || found->second.picture == nullptr) return {};
    return {found->second.picture, found->second.rect};
}

uint32_t ElementImagesManager2::getFrameStyleColor(int kind) const {
    const auto found = frameStyles_.find(kind);
    // A stored style wins even when its colour is only the black default. The fixed colours below
    // therefore serve just the kinds that have no entry, for instance those a "Layout" leaves out.
    if (found != frameStyles_.end()) return found->second.color;
    if (showsName(kind)) return 0xff241302u;
    if (kind == kFrameGhost) return 0xffda6228u;
    return kBlack;
}

// The order of the tests sets the priority. A running ghost time wins over everything and needs no
// game flow. An element that is final and also has no pair shows as final while the final mark is
// on, and as unpaired if only the other mark is on.
ElementFrameKind ElementImagesManager2::getFrameKind(const Game::ElementInfo& element) const {
    if (element.ghost_time > 0) return kFrameGhost;
    GameFlow* flow = uiHost().getGameFlow();
    if (flow == nullptr) return kFrameSolid;
    if (flow->isFinalMarkOn() && element.Final) return kFrameFinal;
    if (flow->isNonPairedMarkOn() && !element.HasPair) return kFrameNoPair;
    return kFrameSolid;
}

// A ghost shows the text for locked instead of the element's name; the shadow and the selection
// border get an empty title.
std::string ElementImagesManager2::getKindTitle(int kind, const std::string& name) const {
    if (showsName(kind)) return localized(name);
    if (kind == kFrameGhost) return localized(screen_texts::kLocked);
    return {};
}
