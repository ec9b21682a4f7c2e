/*
 * Draws the board's elements and animates them: a sprite owns the picture of its element, and two
 * effectors change a sprite over time. A fall has no fixed length: FallEffector stays endless
 * until the sprite reaches its cell, then finishes with landingBounce and the board's click.
 * ShakeEffector computes its angle from the clock alone.
 */
#include "minigames/bejoined/BoardSprites.h"

#include <algorithm>
#include <cmath>

#include "graphics/ScreenScaler.h"
#include "kit/ofGraphics.h"
#include "minigames/bejoined/EffectBuilders.h"
#include "minigames/bejoined/LayoutMatchDirect.h"
#include "minigames/common/ElementWidget.h"

namespace za_directmatch {

RenderedMatch2Element::RenderedMatch2Element(ElementEntry* entry) : graphic::RenderedImage(nullptr) {
    setColor(ofColor(255, 255, 255, 255));
    setEntry(entry);
}

RenderedMatch2Element::~RenderedMatch2Element() = default;

void RenderedMatch2Element::setEntry(ElementEntry* entry) {
    entry_ = entry;
    picture_.reset();
    if (entry == nullptr) return;
    picture_ = std::make_unique<ElementWidget>();
    picture_->setElementName(entry->name());
    picture_->refresh();
    // A picture larger than a cell is drawn smaller, in its own proportions.
    const ofRectangle& bounds = picture_->getBounds();
    // A picture of 96 by 60 gets the factor 48 / 96 = 0.5 and becomes 48 by 30; one within 48
    // keeps its size.
    const float longest = std::max(bounds.width, bounds.height);
    if (longest > kPictureSize) {
        const float fit = kPictureSize / longest;
        picture_->setRect(ofRectangle(0.0f, 0.0f, bounds.width * fit, bounds.height * fit));
    }
}

const std::string& RenderedMatch2Element::elementName() const {
    // Static, because the function returns a reference that has to outlive the call.
    static const std::string kNone;
    return entry_ != nullptr ? entry_->name() : kNone;
}

int RenderedMatch2Element::getWidth() {
    return picture_ != nullptr ? static_cast<int>(picture_->getBounds().width) : 0;
}

int RenderedMatch2Element::getHeight() {
    return picture_ != nullptr ? static_cast<int>(picture_->getBounds().height) : 0;
}

void RenderedMatch2Element::render() {
    if (picture_ == nullptr) return;
    const auto clampByte = [](float v) { return std::clamp(static_cast<int>(v), 0, 255); };
    pushColorModulation(clampByte(r_), clampByte(g_), clampByte(b_), clampByte(a_));
    const float s = ScreenScaler::instance().contentScale;
    const ofRectangle& bounds = picture_->getBounds();
    ofPushMatrix();
    // Half the picture's size is taken off in scaled units, so its centre falls on the current
    // origin.
    ofTranslate(-bounds.width / 2.0f * s, -bounds.height / 2.0f * s, 0.0f);
    picture_->drawSelf();
    ofPopMatrix();
    popColorModulation();
}

void RenderedMatch2Element::update(float dt) {
    graphic::RenderedImage::update(dt);
    if (picture_ != nullptr) {
        double ms = static_cast<double>(dt) * 1000.0;
        picture_->update(ms);
    }
}

// --- falling -----------------------------------------------------------------------------------

FallEffector::FallEffector(float start, float /*end*/, bool /*loop*/, LayoutMatchDirect* board, int32_t cellX,
                           int32_t cellY, RenderedMatch2Element* sprite)
    : graphic::Effector(start, start, true), board_(board), cellX_(cellX), cellY_(cellY), sprite_(sprite) {}

void FallEffector::update(float dt) {
    // Stored first, so that an apply during the base update works with this frame's time.
    frameTime_ = dt;
    graphic::Effector::update(dt);
}

void FallEffector::apply() {
    if (sprite_ == nullptr || board_ == nullptr) return;
    // The speed grows before the step is taken: with frames of 0.02 s it is 1, 2, then 3, and the
    // sprite has dropped 6 units after three frames.
    fallSpeed_ += frameTime_ * acceleration_;
    // Looked up anew each time, so setCell can redirect a sprite that is already falling.
    const ofPoint target = board_->cellCenter(cellX_, cellY_);
    const ofPoint at = sprite_->getCenter();
    // A step that would pass the cell's centre is cut short there, and clearing endless_ lets the
    // effector end.
    if (target.y < at.y + fallSpeed_) {
        sprite_->setCenter({at.x, target.y, 0.0f});
        endless_ = false;
    } else {
        sprite_->setCenter({at.x, at.y + fallSpeed_, 0.0f});
    }
}

void FallEffector::onFinish() {
    if (sprite_ == nullptr) return;
    landingBounce(sprite_);
    if (board_ != nullptr) board_->landingClick();
}

FallEffector* FallEffector::clone() const {
    return new FallEffector(*this);
}

// --- rocking -----------------------------------------------------------------------------------

ShakeEffector::ShakeEffector(float start, float end, bool loop, float from, float to, float unused)
    : graphic::Effector(start, end, loop), from_(from), to_(to), unused_(unused) {}

float ShakeEffector::valueAt(float time) const {
    const float period = 1.0f / static_cast<float>(frequency_);
    // Whole seconds can be dropped because 8 full swings fit in each. The period is 0.125 s: at
    // 0.03125 q is 0.25 and the angle is halfway to to_, at 0.0625 it is to_, at 0.09375 halfway
    // back.
    const float q = std::fmod(time - std::floor(time), period) / period;
    if (q < 0.5f) return from_ + (to_ - from_) * 2.0f * q;
    return from_ + (to_ - from_) * (1.0f - 2.0f * (q - 0.5f));
}

void ShakeEffector::apply() {
    if (target_ != nullptr) target_->setAngle(valueAt(time_));
}

}  // namespace za_directmatch
