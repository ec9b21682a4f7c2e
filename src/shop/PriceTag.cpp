/*
 * Fits an icon and a text into one tag: the picture is fetched by name and held until it is
 * replaced or unloaded, the embedded label measures the text, and placeParts turns both sizes and
 * the label's alignment into two positions. Layout and fitting both run placeParts; drawing then
 * uses the text position it left, while the icon is placed through its own rectangle. Without a
 * picture nothing is placed, so resources must be loaded before a layout can move the parts.
 */
#include "shop/PriceTag.h"

#include <tinyxml.h>

#include <algorithm>
#include <limits>

#include "foundation/TextLayoutFont.h"
#include "foundation/WidgetPath.h"
#include "foundation/XmlValues.h"
#include "graphics/ImageManager.h"
#include "graphics/ScalingImage.h"
#include "graphics/ScreenScaler.h"
#include "ui/UiHost.h"

namespace {

// The share of the icon's width that stands before the text.
constexpr float kIconLead = 0.8f;
// The wrapping width of a text whose box has no width: the text stays on its lines.
constexpr float kUnlimitedWidth = std::numeric_limits<float>::max();

}  // namespace

PriceTag::PriceTag() : label_(*this), tag_("tag") {
    addChild(&tag_);
}

PriceTag::PriceTag(const std::string& name) : PriceDisplay(name), label_(*this), tag_("tag") {
    addChild(&tag_);
}

PriceTag::~PriceTag() {
    // The icon is a member and is destroyed before the base class, so it has to leave the child
    // list here.
    removeChild(&tag_);
}

TextLayoutFont* PriceTag::textFont() const {
    // The label's virtual textFont asks this method, so the label's base version is reached by
    // name through ownFont; the virtual one would recurse without end.
    return label_.ownFont();
}

void PriceTag::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element == nullptr) return;
    label_.setFontName(getXmlString(element, "font"));
    if (element->Attribute("color") != nullptr)
        label_.setColor(getXmlHex(element, "color", label_.getTextColor()));
    if (element->Attribute("lineHeight") != nullptr) label_.setLineHeight(getXmlInt(element, "lineHeight"));
    if (element->Attribute("align") != nullptr)
        label_.setTextAlign(anchorFromName(getXmlString(element, "align")));
    if (const char* text = element->Attribute("text")) setText(true, text);
    if (element->Attribute("space") != nullptr) space_ = getXmlFloat(element, "space");
    // Just the name is stored, and loadOwnResources fetches it later. An empty attribute stays
    // empty and means no icon, unlike setIcon, where empty means the default one.
    if (const char* icon = element->Attribute("price_icon")) iconPath_ = icon;
}

void PriceTag::setText(bool isKey, const std::string& text) {
    label_.setText(isKey, text);
    setNeedsLayout();
}

void PriceTag::setIcon(const std::string& path) {
    iconPath_ = path.empty() ? kDefaultIcon : path;
    if (!iconLoaded_) return;
    // The new picture is taken before the old one is given back, so that the same name stays cached.
    ImageManager* images = uiHost().getImageManager();
    ScalingImage* image = images != nullptr ? images->getImage(iconPath_) : nullptr;
    releaseIcon();
    // A failed fetch leaves heldIcon_ empty, so nothing is given back for a picture that was not
    // taken.
    if (image != nullptr) heldIcon_ = iconPath_;
    tag_.setImage(image);
    setNeedsLayout();
}

// --- resources --------------------------------------------------------------------------------------

void PriceTag::loadOwnResources(bool) {
    ImageManager* images = uiHost().getImageManager();
    ScalingImage* image = nullptr;
    if (!iconPath_.empty() && images != nullptr) image = images->getImage(iconPath_);
    releaseIcon();
    if (image != nullptr) heldIcon_ = iconPath_;
    tag_.setImage(image);
    iconLoaded_ = true;
    setNeedsLayout();
}

void PriceTag::unloadOwnResources() {
    iconLoaded_ = false;
    releaseIcon();
    tag_.clearImage();
    iconPath_ = kDefaultIcon;
}

void PriceTag::releaseIcon() {
    if (heldIcon_.empty()) return;
    // The held name is used and not iconPath_, which setIcon has already changed by this time.
    if (ImageManager* images = uiHost().getImageManager()) images->releaseImage(heldIcon_);
    heldIcon_.clear();
}

// --- layout -----------------------------------------------------------------------------------------

void PriceTag::updateLayout() {
    Widget::updateLayout();
    placeParts();
}

// The label's box is the tag's own; the text is wrapped to its width (not at all when the tag has
// none) and the box grows to hold the text.
void PriceTag::placeParts() {
    ScalingImage* image = tag_.getImage();
    if (image == nullptr) return;

    TextLayoutFont* font = textFont();
    const ScreenScaler& scaler = ScreenScaler::instance();
    float h = static_cast<float>(label_.getLineHeight());
    // Without a line height of its own the label takes the font's, divided by the content scale; a
    // scale of 0 or less counts as 1.
    if (h == 0.0f && font != nullptr) {
        const float scale = scaler.contentScale > 0.0f ? scaler.contentScale : 1.0f;
        h = font->getLineHeight() / scale;
    }
    const float imageHeight = image->getHeight();
    // The icon keeps its picture's proportions: with a line of 20 and a picture of 64 by 32 it is
    // 20 * 64 / 32 = 40 wide.
    const float w = imageHeight > 0.0f ? h * image->getWidth() / imageHeight : 0.0f;

    const ofRectangle& own = getBounds();
    // The label's box starts from the tag's size on each pass, so growth from a longer earlier
    // text does not remain.
    label_.setRect(ofRectangle(0.0f, 0.0f, own.width, own.height));
    label_.layoutText(own.width != 0.0f ? own.width : kUnlimitedWidth);
    const float tw = label_.getTextBounds().width;
    const float th = label_.getTextBounds().height;
    ofRectangle box = label_.getRect();
    if (box.width == 0.0f) box.width = tw;
    if (th > box.height) box.height = th;
    label_.setRect(box);

    const uint32_t align = label_.getTextAlign();
    switch (align & kAnchorHorizontalMask) {
        case 1:
            iconPosition_.x = 0.0f;
            textBaseX_ = kIconLead * w;
            break;
        case 2:
            // With a tag 200 wide, a text of 60 and an icon of 40, the icon starts at (200 - 100)
            // * 0.5 = 50 and the text at 50 + 32 = 82.
            iconPosition_.x = (own.width - (tw + w)) * 0.5f;
            textBaseX_ = iconPosition_.x + kIconLead * w;
            break;
        case 3:
            // Worked from the right edge: for the same sizes the text starts at 200 - 60 = 140 and
            // the icon at 140 - 32 = 108.
            textBaseX_ = box.width - tw;
            iconPosition_.x = textBaseX_ - kIconLead * w;
            break;
        default:
            break;
    }
    // Added to the last placed x, so that layouts that place nothing do not move the text on.
    textPosition_.x = textBaseX_ + space_;

    switch ((align & kAnchorVerticalMask) >> 4) {
        case 1:
            textPosition_.y = iconPosition_.y = 0.0f;
            break;
        case 2:
            textPosition_.y = (own.height - th) * 0.5f;
            iconPosition_.y = (own.height - kIconLead * th) * 0.5f;
            break;
        case 3:
            textPosition_.y = iconPosition_.y = box.height - th;
            break;
        default:
            break;
    }

    tag_.setRect(ofRectangle(iconPosition_.x, iconPosition_.y, w, h));
}

bool PriceTag::fitToContent(bool visibleOnly) {
    placeParts();
    const ofRectangle before = getRect();
    Widget::fitToContent(visibleOnly);
    ofRectangle r = getRect();
    // The label is no child, so the widget's own fitting cannot count the text, and its far edges
    // are added here.
    if (hasPrice()) {
        const ofRectangle& text = label_.getTextBounds();
        r.width = std::max(r.width, textPosition_.x + text.width);
        r.height = std::max(r.height, textPosition_.y + text.height);
        setRect(r);
    }
    return !(before == getRect());
}

// --- drawing ----------------------------------------------------------------------------------------

void PriceTag::drawSelf() {
    uint32_t colour = label_.getTextColor();
    const float alpha = getAlpha();
    if (alpha != 1.0f) {
        // The top byte is the alpha: 0xFF at a widget alpha of 0.5 gives 127.5, cut to 127, and
        // the three colour bytes stay.
        const float scaled = static_cast<float>(colour >> 24) / 255.0f * alpha;
        colour = (colour & 0x00FFFFFFu) | (static_cast<uint32_t>(scaled * 255.0f) << 24);
    }
    label_.drawAt(textPosition_, colour);
}

void PriceTag::PriceLabel::drawAt(const ofPoint& at, uint32_t colour) {
    TextLayoutFont* font = textFont();
    if (font == nullptr || getText().empty()) return;
    // The text can still be unwrapped here, since placeParts leaves early while the icon has no
    // picture.
    if (wrappedText_.empty()) {
        const float width = getRect().width;
        layoutText(width != 0.0f ? width : kUnlimitedWidth);
        if (wrappedText_.empty()) return;
    }
    if (runs_.empty() || runsText_ != wrappedText_ || runsAt_.x != at.x || runsAt_.y != at.y) {
        const ofRectangle& text = getTextBounds();
        runs_ = layoutTextLines(*font, ofRectangle(at.x, at.y, text.width, text.height), wrappedText_, false,
                                colour, lineHeight_, kTextAlignLeft | kTextAlignTop);
        runsText_ = wrappedText_;
        runsAt_ = at;
        return;
    }
    // The kept runs take the colour of this call, so a fade needs no new placing of the lines.
    measureTextLines(lineHeight_, *font, colour, runs_);
}
