/*
 * Draws a group's picture as a button with a count badge in the top right corner and a tinted halo
 * that fades in with size. loadOwnResources picks the group's frame, halo and colour; update
 * chooses the badge picture from the current game's count, and updateLayout places it. Images
 * taken from the ImageManager are given back by name on unloading or destruction. haloAlpha is
 * shared by drawSelf and drawnRect, so the reported area and the drawing agree.
 */
#include "screens/widgets/GroupImage.h"

#include <tinyxml.h>

#include <algorithm>

#include "foundation/XmlValues.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "graphics/ImageManager.h"
#include "graphics/ScalingImage.h"
#include "kit/ofGraphics.h"
#include "screens/pictures/GroupImagesManager.h"
#include "ui/UiHost.h"

namespace {

// The largest group picture, in whole design units; none while the pictures are not there.
ofPoint iconSize() {
    const GroupImagesManager* pictures = uiHost().getGroupPictures();
    if (pictures == nullptr) return {};
    return {static_cast<float>(static_cast<int>(pictures->groupSize.x)),
            static_cast<float>(static_cast<int>(pictures->groupSize.y)), 0.0f};
}

}  // namespace

GroupImage::GroupImage() {
    setHoverable(false);
    setButtonFlags(getButtonFlags() & ~(kHoverTracking | kPressEffects));
}

GroupImage::GroupImage(const std::string& groupName, const std::string& widgetName)
    : JButton(widgetName.empty() ? groupName : widgetName), groupName_(groupName) {
    setHoverable(false);
    setButtonFlags(getButtonFlags() & ~(kHoverTracking | kPressEffects));
    addChild(&badge_, 0, true);
    badge_.setAutoSize(true);
    badge_.updateSize(false);
    const ofPoint icon = iconSize();
    designRect_ = ofRectangle(0.0f, 0.0f, icon.x, icon.y);
    setRect(designRect_);
    setBounds(designRect_);
}

GroupImage::~GroupImage() {
    releaseBadgeImage();
    if (haloImage_ != nullptr) {
        if (ImageManager* images = uiHost().getImageManager()) images->releaseImage(kHaloImage);
        haloImage_ = nullptr;
    }
    // The badge is a member, never owned by the tree.
    removeChild(&badge_);
}

void GroupImage::load(const std::string& file, const TiXmlElement* element) {
    JButton::load(file, element);
    if (element == nullptr) return;
    // Each of the three attributes falls back to the current value, so a group passed to the
    // constructor survives a layout that names none.
    groupName_ = getXmlString(element, "group", groupName_);
    showBadge_ = getXmlInt(element, "show_badge", showBadge_ ? 1 : 0) != 0;
    showHalo_ = getXmlInt(element, "show_halo", showHalo_ ? 1 : 0) != 0;
    designRect_ = getLoadedRect();
}

void GroupImage::loadOwnResources(bool deferred) {
    JButton::loadOwnResources(deferred);
    ImageFrame picture;
    const GroupImagesManager* pictures = uiHost().getGroupPictures();
    if (pictures != nullptr) picture = pictures->getGroupFrame(groupName_);
    // Set as the shown picture, not as a state's: the state pictures would show the whole sheet.
    setImageData(picture);
    updateSize(false);
    if (!uiHost().isLandscapeLayoutSet()) {
        ImageManager* images = uiHost().getImageManager();
        // The null test keeps repeated loads from taking the halo twice, since unloading releases
        // it once.
        if (haloImage_ == nullptr && images != nullptr) haloImage_ = images->getImage(kHaloImage);
        groupColour_ = pictures != nullptr ? pictures->getGroupColor(groupName_) : 0xffffffffu;
    }
    setImageName("");
}

void GroupImage::unloadOwnResources() {
    releaseBadgeImage();
    if (haloImage_ != nullptr) {
        if (ImageManager* images = uiHost().getImageManager()) images->releaseImage(kHaloImage);
        haloImage_ = nullptr;
    }
    JButton::unloadOwnResources();
}

// The name is the key for the release and is cleared last; an empty name means nothing is held. A
// name whose picture could not be had is cleared without a release.
void GroupImage::releaseBadgeImage() {
    if (badgeImageName_.empty()) return;
    if (badge_.getImage() != nullptr) {
        if (ImageManager* images = uiHost().getImageManager()) images->releaseImage(badgeImageName_);
    }
    badge_.setImage(nullptr);
    badgeImageName_.clear();
}

std::string GroupImage::badgeImageFor(uint32_t newElements) {
    switch (newElements) {
        case 0:
            return {};
        case 1:
            return "interface/new1.png";
        case 2:
            return "interface/new2.png";
        default:
            return "interface/new3.png";
    }
}

void GroupImage::setBadgeImage(const std::string& name) {
    // update calls this each time, so an unchanged name has to return here, before the release and
    // the new request.
    if (name == badgeImageName_) return;
    releaseBadgeImage();
    badgeImageName_ = name;
    ScalingImage* picture = nullptr;
    if (!name.empty()) {
        if (ImageManager* images = uiHost().getImageManager()) picture = images->getImage(name);
    }
    badge_.setImage(picture);
    badge_.fitToContent(false);
    setNeedsLayout();
}

void GroupImage::update(double& dt) {
    // A picture without the badge attached never shows it, so it skips the work.
    if (showBadge_ && badge_.getParent() == this) {
        uint32_t count = 0;
        if (GameFlow* flow = uiHost().getGameFlow()) {
            if (Game* game = flow->currentGame()) count = game->getNewCount(groupName_);
        }
        setBadgeImage(badgeImageFor(count));
    }
    JButton::update(dt);
}

void GroupImage::updateLayout() {
    JButton::updateLayout();
    // Brings the badge back to its natural size first, as setRect below leaves it scaled; without
    // this, each layout would scale the scaled size again.
    badge_.fitToContent(false);
    const ofRectangle& r = badge_.getRect();
    const ofRectangle& bounds = getBounds();
    if (designRect_.width <= 0.0f || designRect_.height <= 0.0f) return;
    // With a 200 x 100 design, bounds of 100 x 50 and a 40 x 20 badge, the factor 0.5 gives 20 x
    // 10, and the badge starts at x = 80, against the right edge.
    const float width = bounds.width / designRect_.width * r.width;
    const float height = bounds.height / designRect_.height * r.height;
    badge_.setRect(ofRectangle(bounds.width - width, 0.0f, width, height));
}

void GroupImage::setGroup(const std::string& group) {
    if (group == groupName_) return;
    deactivate();
    // Unloading comes before the name changes, and refresh then loads by the new name. The widget
    // ends up active whatever it was before.
    unloadResources();
    groupName_ = group;
    refresh();
    activate();
}

void GroupImage::copyFrom(GroupImage* other) {
    if (other == nullptr || other == this) return;
    deactivate();
    unloadResources();
    // Returns early when both show the same group, so the refresh at the end is what reloads the
    // resources released above.
    setGroup(other->groupName_);
    setRect(other->getRect());
    setAlpha(other->getAlpha());
    if (other->getTransform().getRotation() != getTransform().getRotation())
        setRotation(other->getTransform().getRotation());
    showHalo_ = other->showHalo_;
    showBadge_ = other->showBadge_;
    refresh();
}

// A result of -1 means no halo and leaves the rectangle unset; 0 means a halo too faint to be
// seen, with the rectangle filled in.
int GroupImage::haloAlpha(ofRectangle& halo) const {
    if (!showHalo_ || haloImage_ == nullptr) return -1;
    const ofPoint icon = iconSize();
    if (icon.x <= 0.0f || icon.y <= 0.0f) return -1;
    const ofRectangle& bounds = getBounds();
    const float sx = bounds.width / icon.x;
    const float sy = bounds.height / icon.y;
    const float s = std::min(sx, sy);
    const float width = haloImage_->getWidth() * sx;
    const float height = haloImage_->getHeight() * sy;
    halo = {(bounds.width - width) * 0.5f, (bounds.height - height) * 0.5f, width, height};
    // Fades by the smaller of the two scales: 0.8 and below gives 0, 0.9 gives 127, 1.0 and above
    // gives 255.
    return static_cast<int>(std::clamp((s - 0.8f) / 0.2f, 0.0f, 1.0f) * 255.0f);
}

ofRectangle GroupImage::drawnRect() const {
    const ofRectangle& r = getRect();
    ofRectangle halo;
    if (haloAlpha(halo) <= 0 || r.width <= 0.0f || r.height <= 0.0f) return r;
    // The halo in the bounds' units, carried to the rectangle's.
    const ofRectangle& bounds = getBounds();
    const float kx = bounds.width > 0.0f ? r.width / bounds.width : 1.0f;
    const float ky = bounds.height > 0.0f ? r.height / bounds.height : 1.0f;
    // With r.x 10 and width 100 over bounds 200 wide, kx is 0.5; a halo at -20, 240 wide, runs
    // from 0 to 120, so the union is 120 wide instead of 100.
    const float left = std::min(r.x, r.x + halo.x * kx);
    const float top = std::min(r.y, r.y + halo.y * ky);
    const float right = std::max(r.x + r.width, r.x + (halo.x + halo.width) * kx);
    const float bottom = std::max(r.y + r.height, r.y + (halo.y + halo.height) * ky);
    return {left, top, right - left, bottom - top};
}

void GroupImage::drawSelf() {
    JButton::drawSelf();
    ofRectangle halo;
    const int alpha = haloAlpha(halo);
    if (alpha < 0) return;
    ofPushStyle();
    // A result of 0 or more from haloAlpha guarantees that the image exists. The colour's top byte
    // is not used, the fade stands in for it: 0xff3366cc gives 51, 102, 204.
    ofSetColor(static_cast<int>((groupColour_ >> 16) & 0xffu), static_cast<int>((groupColour_ >> 8) & 0xffu),
               static_cast<int>(groupColour_ & 0xffu), alpha);
    haloImage_->draw(halo.x, halo.y, halo.width, halo.height);
    ofPopStyle();
}
