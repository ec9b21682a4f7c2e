/*
 * Draws an element as a stack of layers with its name beneath the picture, and reports touches on
 * it to a delegate in the widget's own coordinates. The base class holds either an element or just
 * a name. From these, rebuild collects the layers and lays out the name in the units of the frame
 * picture. drawSelf scales those units to the widget's bounds and runs rebuild again when the
 * element's frame kind has changed. Fonts and measured text are working data that can be dropped
 * and made again.
 */
#include "screens/widgets/ElementImage.h"

#include <algorithm>

#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/Localization.h"
#include "foundation/PlaneGeometry.h"
#include "graphics/FontManager.h"
#include "graphics/ScalingFont.h"
#include "graphics/ScalingImage.h"
#include "kit/ofGraphics.h"
#include "screens/pictures/ElementImagesManager2.h"
#include "ui/UiHost.h"

namespace {

constexpr char kSmallFont[] = "small";
constexpr char kVerySmallFont[] = "verysmall";

// Edges count as inside.
bool containsPoint(const ofRectangle& r, const ofPoint& p) {
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}

ElementImageLayer layerOf(const ImageFrame& frame) {
    return {frame.image, frame.rect};
}

// Answers as an empty keeper would (no pictures, the fixed colours and titles) while the
// Application has none.
const ElementImagesManager2& picturesOrNone(const ElementImagesManager2* pictures) {
    // Static, so that the returned reference stays valid after the call.
    static const ElementImagesManager2 none;
    return pictures != nullptr ? *pictures : none;
}

}  // namespace

// --- BaseElementImage -------------------------------------------------------------------------------

void BaseElementImage::setElement(const Game::ElementInfo* element) {
    // The pointer is kept and read again on later rebuilds and draws, so the element must live as
    // long as it is set here.
    element_ = element;
    elementName_ = element != nullptr ? element->name : std::string();
    rebuild();
}

void BaseElementImage::setElementName(const std::string& name) {
    // Cleared first, since rebuild would otherwise overwrite the new name with that of the old
    // element.
    element_ = nullptr;
    elementName_ = name;
    rebuild();
}

void BaseElementImage::rebuild() {
    if (element_ != nullptr) elementName_ = element_->name;
}

ElementImagesManager2* BaseElementImage::elementImagesManager() const {
    return uiHost().getElementPictures();
}

// Takes the touch only when there is a delegate and the point lies within the bounds. Otherwise it
// returns false and the delegate hears nothing.
bool BaseElementImage::touchDown(const ofPoint& p) {
    if (delegate_ == nullptr) return false;
    const ofPoint local = toLocal(p);
    if (!containsPoint(getBounds(), local)) return false;
    delegate_->onElementDown(this, local);
    return true;
}

void BaseElementImage::touchMoved(const ofPoint& p) {
    // There is no bounds test here, so a drag goes on being reported after the finger has left the
    // picture.
    if (delegate_ != nullptr) delegate_->onElementDrag(this, toLocal(p));
}

void BaseElementImage::touchUp(const ofPoint& p) {
    if (delegate_ == nullptr) return;
    // The owner may delete the picture while it handles the release.
    const WidgetRef alive(this);
    delegate_->onElementUp(this, toLocal(p));
    // The reference is tested first because delegate_ may not be read from a deleted widget. The
    // handler may also have taken the delegate away, and then no interaction event is sent.
    if (!alive || delegate_ == nullptr) return;
    JEvent interaction(event_names::kEUserInteraction, "{}", this);
    EventDispatcher::instance()->dispatch(&interaction);
}

// The delegate is told before the widget handles the touches and may delete the picture meanwhile,
// so the base handling runs only if the picture is still alive. The two methods below keep the
// same order.
bool BaseElementImage::touchesBegan(const TouchMap& touches) {
    const WidgetRef alive(this);
    if (delegate_ != nullptr) delegate_->onElementTouches(this);
    return alive && Widget::touchesBegan(touches);
}

void BaseElementImage::touchesMoved(const TouchMap& touches) {
    const WidgetRef alive(this);
    if (delegate_ != nullptr) delegate_->onElementTouches(this);
    if (alive) Widget::touchesMoved(touches);
}

void BaseElementImage::touchesEnded(const TouchMap& touches) {
    const WidgetRef alive(this);
    if (delegate_ != nullptr) delegate_->onElementTouches(this);
    if (alive) Widget::touchesEnded(touches);
}

// --- ElementImage -----------------------------------------------------------------------------------

ElementImage::ElementImage(const std::string& elementName, const std::string& widgetName)
    : BaseElementImage(!widgetName.empty()    ? widgetName
                       : !elementName.empty() ? elementName
                                              : "empty") {
    elementName_ = elementName;
    fitToFrame();
}

ElementImage::ElementImage(const Game::ElementInfo* element) {
    element_ = element;
    if (element != nullptr) elementName_ = element->name;
    fitToFrame();
}

ElementImage::ElementImage(const Game::ElementInfo* element, const std::string& widgetName)
    : BaseElementImage(widgetName) {
    element_ = element;
    if (element != nullptr) elementName_ = element->name;
    fitToFrame();
}

void ElementImage::fitToFrame() {
    // Named with its class because the constructors come through here, when no override of a
    // further derived class can run yet. It must precede setRect, which takes its size from the
    // frame layer found by it.
    ElementImage::rebuild();
    setRect(ofRectangle(0.0f, 0.0f, frameLayer_.textureRect.width, frameLayer_.textureRect.height));
}

void ElementImage::refresh() {
    BaseElementImage::refresh();
    rebuild();
}

void ElementImage::unloadResources() {
    smallFont_ = nullptr;
    verySmallFont_ = nullptr;
    // The runs were laid out with the fonts dropped here. The wrapped text stays, and drawName can
    // lay it out again.
    nameRuns_.clear();
    BaseElementImage::unloadResources();
}

void ElementImage::rebuild() {
    if (element_ != nullptr) elementName_ = element_->name;
    ElementImagesManager2* manager = elementImagesManager();
    const ElementImagesManager2& pictures = picturesOrNone(manager);
    // Without an element or a manager the kind stays as it was, and the frame and colour below are
    // chosen by that value.
    if (element_ != nullptr && manager != nullptr) kind_ = manager->getFrameKind(*element_);

    shadowLayer_ = layerOf(pictures.getFrameStyleFrame(kFrameShadow));
    selectLayer_ = layerOf(pictures.getFrameStyleFrame(kFrameSelectBorder));
    pictureLayer_ = layerOf(pictures.getElementFrame(elementName_));
    // The transparent kind borrows the solid frame for its measurements alone: sizes and offsets
    // depend on frameLayer_, while drawSelf leaves the frame itself out for this kind.
    frameLayer_ = layerOf(pictures.getFrameStyleFrame(kind_ == kFrameTransparency ? kFrameSolid : kind_));
    questLayer_ = layerOf(pictures.getAdditionFrame(elementName_));

    const float frameWidth = frameLayer_.textureRect.width;
    const float pictureWidth = pictureLayer_.textureRect.width;
    // Centres the picture across the frame and uses the same margin at the top, less 2 units. A
    // frame 100 wide with a picture 80 wide gives margin 10 and offset (10, 8); a picture wider
    // than the frame gets margin 0.
    const float margin = std::max((frameWidth - pictureWidth) * 0.5f, 0.0f);
    pictureOffset_ = ofPoint(margin, margin - 2.0f, 0.0f);
    layoutName(pictures);
}

// Places the name under the picture and wraps it with the small font, or the very small one if it
// would be too tall. It reads the frame and picture layers, so rebuild calls it after setting
// them.
void ElementImage::layoutName(const ElementImagesManager2& pictures) {
    const float frameWidth = frameLayer_.textureRect.width;
    const float frameHeight = frameLayer_.textureRect.height;
    const float pictureWidth = pictureLayer_.textureRect.width;
    const float pictureHeight = pictureLayer_.textureRect.height;
    const float margin = std::max((frameWidth - pictureWidth) * 0.5f, 0.0f);

    // For a frame of 100 by 120 and a picture of 80 by 80, margin is 10, width 84, below 20 and
    // height 24, so the name's rectangle starts at (9, 87). Without a picture the name gets the
    // full frame width.
    const float width = pictureWidth == 0.0f ? frameWidth : pictureWidth + 4.0f;
    const float below = (frameHeight - pictureHeight) - 2.0f * margin;
    const float height = below == 0.0f ? frameHeight : below + 4.0f;
    nameRect_ = ofRectangle((frameWidth - width) * 0.5f + 1.0f, pictureHeight + margin - 3.0f, width, height);
    nameColour_ = pictures.getFrameStyleColor(kind_);

    std::string text;
    // An element's title depends on its frame kind as well as its name. A bare name is only
    // translated, or shown as it is while there is no localization.
    if (element_ != nullptr) {
        text = pictures.getKindTitle(kind_, elementName_);
    } else {
        text = gLocalization != nullptr ? gLocalization->getText(elementName_) : elementName_;
    }

    lookUpFonts();
    // drawName makes new runs only when this is empty, so the old ones must go whenever text,
    // rectangle or colour may have changed.
    nameRuns_.clear();
    useVerySmallFont_ = false;
    // Nothing can measure the text without this font, so it is kept unwrapped.
    if (smallFont_ == nullptr) {
        nameText_ = text;
        return;
    }
    const int wrapWidth = static_cast<int>(nameRect_.width);
    int wrappedHeight = 0;
    nameText_ = wrapColoredText(text, smallFont_->textLayout(), wrapWidth, 0, nullptr, &wrappedHeight);
    if (static_cast<float>(wrappedHeight) > nameRect_.height && verySmallFont_ != nullptr) {
        useVerySmallFont_ = true;
        // Wrapped again from the unwrapped text, because the line breaks found for the larger font
        // do not suit this one.
        nameText_ = wrapColoredText(text, verySmallFont_->textLayout(), wrapWidth);
    }
}

// The fonts are asked for each time: a language switch reloads them, and a kept screen's
// pictures would otherwise hold the fonts that went.
void BaseElementImage::lookUpFonts() {
    // Without a font manager the pointers keep their earlier values.
    if (FontManager* fonts = uiHost().getFontManager()) {
        smallFont_ = fonts->findFont(kSmallFont);
        verySmallFont_ = fonts->findFont(kVerySmallFont);
    }
}

void ElementImage::drawName() {
    lookUpFonts();
    // Has to match the font the text was wrapped for in layoutName, or the lines would no longer
    // fit the rectangle.
    ScalingFont* font = useVerySmallFont_ && verySmallFont_ != nullptr ? verySmallFont_ : smallFont_;
    if (font == nullptr || nameText_.empty()) return;
    // The full layout is done on the first draw after a change; later draws reuse the runs with
    // the current font and colour.
    if (nameRuns_.empty()) {
        nameRuns_ = layoutTextLines(font->textLayout(), nameRect_, nameText_, false, nameColour_, 0,
                                    kTextAlignHCenter | kTextAlignVCenter);
    } else {
        measureTextLines(0, font->textLayout(), nameColour_, nameRuns_);
    }
}

void ElementImage::drawLayer(const ElementImageLayer& layer, float x, float y) const {
    if (layer.image == nullptr) return;
    const ofRectangle& part = layer.textureRect;
    // Flipping alters only the part read from the image; position and drawn size stay those of the
    // unflipped layer.
    const ofRectangle source = flipRect(part, isFlipX(), isFlipY());
    layer.image->drawScaledSubsection(x, y, part.width, part.height, source.x, source.y, source.width,
                                      source.height);
}

void ElementImage::drawSelf() {
    if (element_ != nullptr) {
        if (ElementImagesManager2* manager = elementImagesManager()) {
            const int now = manager->getFrameKind(*element_);
            // A ghost with a non-zero ghost_time is rebuilt on every draw even though its kind is
            // unchanged, so its title is asked for afresh each time.
            if (now != kind_ || (kind_ == kFrameGhost && element_->ghost_time != 0)) rebuild();
            kind_ = now;
        }
    }

    // Keeps the scaling below from reaching whatever is drawn after this widget; the pop at the
    // end must always be reached.
    ofPushMatrix();
    // Without a frame size the layers are drawn at their own size.
    const float frameWidth = frameLayer_.textureRect.width;
    const float frameHeight = frameLayer_.textureRect.height;
    if (frameWidth > 0.0f && frameHeight > 0.0f) {
        const ofRectangle& bounds = getBounds();
        const float sx = bounds.width / frameWidth;
        const float sy = bounds.height / frameHeight;
        // Scales layers, offsets and name together: a frame of 100 by 120 shown in bounds of 50 by
        // 60 is drawn at 0.5 both ways.
        if (sx != 1.0f || sy != 1.0f) ofScale(sx, sy, 1.0f);
    }
    ofSetColor(255, 255, 255, 255);
    // The transparent kind shows picture and name alone, without shadow or frame.
    if (kind_ != kFrameTransparency) {
        drawLayer(shadowLayer_, 0.0f, 0.0f);
        drawLayer(frameLayer_, 0.0f, 0.0f);
    }
    drawLayer(pictureLayer_, pictureOffset_.x, pictureOffset_.y);
    drawName();
    if (isSelected()) {
        // The name leaves its own colour set.
        ofSetColor(255, 255, 255, 255);
        drawLayer(selectLayer_, 0.0f, 0.0f);
    }
    // Drawn last, so it lies over the selection border too. A picture set by name alone has no
    // element and never shows this layer.
    if (element_ != nullptr && element_->Quest) {
        ofSetColor(255, 255, 255, 255);
        drawLayer(questLayer_, 0.0f, 0.0f);
    }
    ofPopMatrix();
}
