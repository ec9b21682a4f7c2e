/*
 * Keeps a text in three stages: the source text (literal or localized), wrappedText_ with its
 * bounds, and the placed textLines_. The setters for text, font, line height and alignment drop
 * the stages they affect, and updateLayout, fitToContent or the next drawSelf builds them again
 * once the font is loaded. PropertyLabel feeds the same path from a widget property at refresh.
 * VersionWidget, when screen-aligned, leaves the stored text aside and computes a box in the
 * window on each draw.
 */
#include "ui/widgets/Label.h"

#include <tinyxml.h>

#include <climits>

#include "foundation/Localization.h"
#include "foundation/TextLayoutFont.h"
#include "foundation/WidgetPath.h"
#include "foundation/XmlValues.h"
#include "graphics/FontManager.h"
#include "graphics/ScalingFont.h"
#include "graphics/ScreenScaler.h"
#include "platform/Device.h"
#include "ui/UiHost.h"

namespace {

// Distance of a screen-aligned version text from the left or right window edge, in design units.
constexpr float kVersionMargin = 5.0f;
// Alignment of the screen-aligned version text inside its box: left and top.
constexpr int kVersionAlign = kTextAlignLeft | kTextAlignTop;

int wholeWidth(float width) {
    // The negated test also catches NaN. Infinity or a width too large for int ends as INT_MAX,
    // since converting such a float would be undefined. 120.7 gives 120, a negative width 0.
    if (!(width < static_cast<float>(INT_MAX))) return INT_MAX;
    return width > 0.0f ? static_cast<int>(width) : 0;
}

float contentScaleOf(TextLayoutFont& font) {
    // A scale of zero or less counts as 1, because the caller divides by the result.
    const float scale = font.getContentScale();
    return scale > 0.0f ? scale : 1.0f;
}

}  // namespace

Label::Label() = default;

Label::Label(const std::string& name) : Widget(name) {}

// --- text and style ---------------------------------------------------------------------------------

void Label::setText(bool isKey, const std::string& text) {
    // No layout is requested here: the cleared lines make the next drawSelf wrap and place the new
    // text.
    if (isKey == textIsKey_ && text == text_) return;
    textIsKey_ = isKey;
    text_ = text;
    invalidateText();
}

void Label::setFontName(const std::string& name) {
    if (name == fontName_) return;
    fontName_ = name;
    invalidateText();
    setNeedsLayout();
}

ScalingFont* Label::findFont() const {
    const FontManager* fonts = uiHost().getFontManager();
    ScalingFont* font = fonts != nullptr ? fonts->findFont(fontName_) : nullptr;
    return font != nullptr && font->isLoaded() ? font : nullptr;
}

TextLayoutFont* Label::textFont() const {
    ScalingFont* font = findFont();
    return font != nullptr ? &font->textLayout() : nullptr;
}

void Label::setTextAlign(uint32_t align) {
    if (align == textAlign_) return;
    textAlign_ = align;
    // Alignment moves lines but does not change the wrapping, so wrappedText_ and its bounds stay
    // valid.
    textLines_.clear();
    setNeedsLayout();
}

void Label::setLineHeight(int lineHeight) {
    if (lineHeight == lineHeight_) return;
    lineHeight_ = lineHeight;
    invalidateText();
    setNeedsLayout();
}

void Label::setEmptyIfMissing(bool empty) {
    if (empty == emptyIfMissing_) return;
    emptyIfMissing_ = empty;
    invalidateText();
}

void Label::setNoFormat(bool noFormat) {
    if (noFormat == noFormat_) return;
    noFormat_ = noFormat;
    invalidateText();
}

void Label::invalidateText() {
    wrappedText_.clear();
    textBounds_ = ofRectangle();
    textLines_.clear();
}

std::string Label::sourceText() const {
    if (!textIsKey_ || gLocalization == nullptr) return text_;
    return gLocalization->getText(text_, emptyIfMissing_);
}

uint32_t Label::drawColour() const {
    const uint32_t widgetAlpha = getColor() >> 24;
    if (widgetAlpha == 0xFFu) return textColor_;
    // The two alphas multiply: 0x80 for both gives 128 * 128 / 255 = 64, so 0x80FFFFFF becomes
    // 0x40FFFFFF.
    const uint32_t alpha = (textColor_ >> 24) * widgetAlpha / 0xFFu;
    return (textColor_ & 0x00FFFFFFu) | (alpha << 24);
}

// --- loading ----------------------------------------------------------------------------------------

void Label::load(const std::string& file, const TiXmlElement* element) {
    // Taken before Widget::load, which may overwrite textColor_ through the virtual setColor.
    const uint32_t colourBefore = textColor_;
    Widget::load(file, element);
    if (element == nullptr) return;
    if (getXmlInt(element, "no_format") == 1) setNoFormat(true);
    setFontName(getXmlString(element, "font"));
    // The widget's reading hands "color" to setColor with white for a text that is not wholly
    // hexadecimal; such a text leaves the text colour as it was.
    if (element->Attribute("color") != nullptr) setColor(getXmlHex(element, "color", colourBefore));
    if (element->Attribute("lineHeight") != nullptr) setLineHeight(getXmlInt(element, "lineHeight"));
    if (element->Attribute("align") != nullptr) setTextAlign(anchorFromName(getXmlString(element, "align")));
    if (const char* text = element->Attribute("text")) setText(true, text);
    if (getXmlInt(element, "empty") == 1) setEmptyIfMissing(true);
}

// --- layout -----------------------------------------------------------------------------------------

void Label::layoutText(float maxWidth) {
    textLines_.clear();
    TextLayoutFont* font = textFont();
    if (text_.empty() || font == nullptr) {
        wrappedText_.clear();
        return;
    }
    // A width of 0 means the widget's own; if that is 0 too, there is nothing to wrap to and the
    // wrapped text is emptied.
    if (maxWidth == 0.0f) maxWidth = getRect().width;
    if (maxWidth == 0.0f) {
        wrappedText_.clear();
        return;
    }
    const std::string source = sourceText();
    // Unformatted text is kept in one piece and has empty bounds, so fitToContent finds no height
    // or width for it.
    if (noFormat_) {
        wrappedText_ = source;
        textBounds_ = ofRectangle();
        return;
    }
    int width = 0;
    int height = 0;
    wrappedText_ = wrapColoredText(source, *font, wholeWidth(maxWidth), lineHeight_, &width, &height);
    textBounds_ = ofRectangle(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
}

bool Label::fitToContent(bool) {
    if (textFont() == nullptr) return false;
    ofRectangle r = getRect();
    // A widget without width wraps against the design width and then takes the width the text
    // needed: a text 80 wide in a 960 design gives 80.
    const float width = r.width != 0.0f ? r.width : static_cast<float>(ScreenScaler::instance().designWidth);
    if (wrappedText_.empty()) layoutText(width);
    if (textBounds_.height > r.height) r.height = textBounds_.height;
    if (r.width == 0.0f) r.width = textBounds_.width;
    setRect(r);
    return true;
}

void Label::fitOrRelayout() {
    // Only a widget without height is resized; one with a height keeps it, and its text is wrapped
    // again in the layout pass.
    if (getBounds().height == 0.0f) {
        fitToContent(false);
    } else {
        setNeedsLayout();
    }
}

void Label::refresh() {
    Widget::refresh();
    fitOrRelayout();
}

void Label::updateLayout() {
    Widget::updateLayout();
    layoutText(0.0f);
}

// --- drawing ----------------------------------------------------------------------------------------

void Label::drawSelf() {
    TextLayoutFont* font = textFont();
    if (font == nullptr || text_.empty()) return;
    const uint32_t colour = drawColour();
    // Lines are placed once and reused on later draws until a setter or a new layout clears them.
    if (textLines_.empty()) {
        layoutText(0.0f);
        if (wrappedText_.empty()) return;
        textLines_ = layoutTextLines(*font, getBounds(), wrappedText_, false, colour, lineHeight_,
                                     static_cast<int>(textAlign_));
    }
    measureTextLines(lineHeight_, *font, colour, textLines_);
}

// --- PropertyLabel ----------------------------------------------------------------------------------

void PropertyLabel::load(const std::string& file, const TiXmlElement* element) {
    Label::load(file, element);
    if (element != nullptr) propertyText_ = getXmlString(element, "text", propertyText_);
}

void PropertyLabel::refresh() {
    // The value is set before Label::refresh so that the fitting there sees it. "$title" looks up
    // "title"; the key flag is kept, so a value read as a key is localized like an ordinary text.
    // An unchanged value keeps the wrapping.
    if (!propertyText_.empty() && propertyText_[0] == '$')
        setText(isTextKey(), findProperty(propertyText_.substr(1)));
    Label::refresh();
}

// --- VersionWidget ----------------------------------------------------------------------------------

void VersionWidget::load(const std::string& file, const TiXmlElement* element) {
    Label::load(file, element);
    if (element == nullptr || element->Attribute("screen_align") == nullptr) return;
    screenAligned_ = true;
    screenAnchor_ = anchorFromName(getXmlString(element, "screen_align"));
}

void VersionWidget::drawSelf() {
    if (!screenAligned_) {
        Label::drawSelf();
        return;
    }
    TextLayoutFont* font = textFont();
    if (font == nullptr) return;
    wrappedText_ = gDevice != nullptr ? gDevice->getVersion() : std::string();
    if (wrappedText_.empty()) return;
    const uint32_t colour = drawColour();

    const ScreenScaler& scaler = ScreenScaler::instance();
    ofRectangle box = scaler.screenToDesignRect(ofRectangle(0.0f, 0.0f, static_cast<float>(scaler.screenWidth),
                                                            static_cast<float>(scaler.screenHeight)));
    const float scale = contentScaleOf(*font);
    // A set line height wins; otherwise the font's is scaled and cut to a whole number: 33 at
    // scale 2 gives 16.
    const float line = lineHeight_ != 0 ? static_cast<float>(lineHeight_)
                                        : static_cast<float>(static_cast<int>(font->getLineHeight() / scale));
    const float textWidth = font->stringWidth(wrappedText_) / scale;
    const float textHeight = font->getStringBoundingBox(wrappedText_, 0.0f, 0.0f, line).height;

    // Every anchor but top goes to the bottom edge: in a box from 0 to 640, with fitScale 1, a
    // text 20 high starts at 620.
    if ((screenAnchor_ & kAnchorVerticalMask) != kTextAlignTop)
        box.y = box.y + box.height - scaler.fitScale * textHeight;
    box.height = textHeight;
    // Only this horizontal code goes right: for a box from 0 to 960, a text 100 wide and fitScale
    // 1, x is 960 - 100 - 5 = 855. Any other code goes left.
    if ((screenAnchor_ & kAnchorHorizontalMask) == 3) {
        box.x = box.x + box.width - scaler.fitScale * textWidth - kVersionMargin;
    } else {
        box.x += kVersionMargin;
    }
    box.width = textWidth;
    layoutTextLines(*font, box, wrappedText_, false, colour, lineHeight_, kVersionAlign);
}
