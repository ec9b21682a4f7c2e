/*
 * Adds a highlight under a button's own picture. load chooses the picture's name, loadOwnResources
 * fetches it and unloadOwnResources gives it back; touchUp starts a countdown that update runs
 * down and drawSelf reads.
 */
#include "screens/widgets/ToolbarButton.h"

#include <tinyxml.h>

#include "graphics/ImageManager.h"
#include "graphics/ScalingImage.h"
#include "kit/ofGraphics.h"
#include "ui/UiHost.h"

void ToolbarButton::load(const std::string& file, const TiXmlElement* element) {
    JButton::load(file, element);
    if (element == nullptr) return;
    const char* tap = element->Attribute("tap");
    tapImage_ = tap != nullptr ? tap : kDefaultTapImage;
}

void ToolbarButton::loadOwnResources(bool deferred) {
    tapTime_ = 0.0;
    JButton::loadOwnResources(deferred);
    ImageManager* images = uiHost().getImageManager();
    if (tapPicture_ == nullptr && !tapImage_.empty() && images != nullptr)
        tapPicture_ = images->getImage(tapImage_);
}

void ToolbarButton::unloadOwnResources() {
    ImageManager* images = uiHost().getImageManager();
    // Released by name, so tapImage_ must still be the name the picture was fetched under.
    if (tapPicture_ != nullptr && images != nullptr) images->releaseImage(tapImage_);
    tapPicture_ = nullptr;
    JButton::unloadOwnResources();
}

void ToolbarButton::update(double& dt) {
    if (tapTime_ > 0.0) tapTime_ -= dt;
    JButton::update(dt);
}

void ToolbarButton::touchUp(const ofPoint& p) {
    // Worked out before the base call, which may run a click that destroys the button.
    const ofPoint local = toLocal(p);
    const std::weak_ptr<Widget*> alive = getLifeLink();
    JButton::touchUp(p);
    if (alive.expired()) return;  // the click closed the screen that held the button
    if (getBounds().inside(local)) tapTime_ = kTapShowMs;
}

void ToolbarButton::drawSelf() {
    if (tapPicture_ != nullptr && (tapTime_ > 0.0 || isPressed())) {
        ofSetColor(255, 255, 255, 255);
        const ofRectangle& bounds = getBounds();
        // A picture larger than the button sticks out evenly: 140 on a width of 100 starts at x =
        // -20.
        tapPicture_->draw((bounds.width - tapPicture_->getWidth()) * 0.5f,
                          (bounds.height - tapPicture_->getHeight()) * 0.5f);
    }
    JButton::drawSelf();
}
