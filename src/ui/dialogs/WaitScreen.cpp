/*
 * Puts a wait screen into the host's single slot, fills it with a veil and a spinner, and takes it
 * off again. Pictures are borrowed from the image manager by name, and two flags record which
 * loans are open, so showing, hiding and destruction share one release routine that can run
 * repeatedly.
 */
#include "ui/dialogs/WaitScreen.h"

#include "graphics/ImageManager.h"
#include "graphics/ScreenScaler.h"
#include "ui/UiHost.h"
#include "ui/layouts/Layout.h"

void WaitScreen::makeCurrent(std::unique_ptr<WaitScreen> screen) {
    std::unique_ptr<WaitScreen>& slot = uiHost().getWaitScreenSlot();
    // The old screen is destroyed before the new one is stored, so its destructor runs with the
    // slot empty. A null screen just leaves it empty.
    slot.reset();
    slot = std::move(screen);
    if (slot) slot->show();
}

WaitScreen* WaitScreen::current() {
    return uiHost().getWaitScreenSlot().get();
}

VeiledWaitScreen::VeiledWaitScreen() : veil_("wait_veil"), spinner_("wait_spinner") {}

VeiledWaitScreen::~VeiledWaitScreen() {
    releaseImages();
}

void VeiledWaitScreen::show() {
    // Shown twice, the pictures are still held once.
    releaseImages();
    if (ImageManager* images = uiHost().getImageManager()) {
        ScalingImage* veil = images->getImage(kVeilImage);
        ScalingImage* spinner = images->getImage(kSpinnerImage);
        // Only a picture really obtained counts as held, which keeps releases matched to
        // successful requests.
        veilHeld_ = veil != nullptr;
        spinnerHeld_ = spinner != nullptr;
        veil_.setImage(veil);
        spinner_.setImage(spinner);
    }

    const ScreenScaler& scaler = ScreenScaler::instance();
    veil_.setRect(scaler.screenToDesignRect(ofRectangle(0.0f, 0.0f, static_cast<float>(scaler.screenWidth),
                                                        static_cast<float>(scaler.screenHeight))));
    veil_.setAlpha(kVeilAlpha);

    Layout* layout = uiHost().getCurrentLayout();
    if (layout == nullptr) return;
    layout->addChild(&veil_, kZOrder, true);
    spinner_.fitToContent(false);
    const ofRectangle& rect = spinner_.getRect();
    // With a design width of 1000 and a spinner 100 wide, x is 450.
    spinner_.setPositionXY((static_cast<float>(scaler.designWidth) - rect.width) * 0.5f,
                           (static_cast<float>(scaler.designHeight) - rect.height) * 0.5f);
    layout->addChild(&spinner_, kZOrder, true);
}

void VeiledWaitScreen::hide() {
    releaseImages();
    if (veil_.getParent() != nullptr) veil_.removeFromParent();
    if (spinner_.getParent() != nullptr) spinner_.removeFromParent();
    // Deletes this screen when it is the current one.
    uiHost().getWaitScreenSlot().reset();
}

void VeiledWaitScreen::releaseImages() {
    ImageManager* images = uiHost().getImageManager();
    if (images != nullptr && veilHeld_) images->releaseImage(kVeilImage);
    if (images != nullptr && spinnerHeld_) images->releaseImage(kSpinnerImage);
    // Clearing the flags makes a second call, such as the destructor's after hide, release
    // nothing.
    veilHeld_ = false;
    spinnerHeld_ = false;
    veil_.setImage(nullptr);
    spinner_.clearImage();
}
