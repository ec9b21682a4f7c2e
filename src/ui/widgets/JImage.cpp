/*
 * Turns a picture name and an optional texture rectangle from XML into a picture drawn over the
 * widget. load records the name and rectangle, loadOwnResources later takes the picture from the
 * image manager, and setImageData is where picture, texture rectangle and automatic size come
 * together. drawSelf reads that shared state and draws nothing until a picture is set.
 */
#include "ui/widgets/JImage.h"

#include <tinyxml.h>

#include "foundation/PlaneGeometry.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "graphics/ImageLoaderThread.h"
#include "graphics/ImageManager.h"
#include "graphics/ScalingImage.h"
#include "kit/ofGraphics.h"
#include "ui/UiHost.h"

ImageFrame::ImageFrame(ScalingImage* picture) : image(picture) {
    if (picture != nullptr) rect = ofRectangle(0.0f, 0.0f, picture->getWidth(), picture->getHeight());
}

void JImage::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    // Only a rectangle with both sides zero turns automatic sizing on; 100 by 0 does not.
    if (getRect().width == 0.0f && getRect().height == 0.0f) {
        autoSize_ = true;
        updateSize(false);
    }
    if (element == nullptr) return;
    const std::string image = getXmlString(element, "image");
    if (!image.empty()) imageName_ = normalizePath(file, image);
    if (!imageName_.empty() && element->Attribute("tex_rect") != nullptr) {
        int32_t r[4] = {0, 0, 0, 0};
        parseIntQuad(r, getXmlString(element, "tex_rect"));
        texRect_ = ofRectangle(static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2]),
                               static_cast<float>(r[3]));
        image_ = nullptr;
    }
    prior_ = getXmlInt(element, "prior", prior_);
    // An absent attribute leaves the mirroring as it is, so a value set from code survives a load.
    if (element->Attribute("flip_x") != nullptr) setFlipX(getXmlInt(element, "flip_x") != 0);
    if (element->Attribute("flip_y") != nullptr) setFlipY(getXmlInt(element, "flip_y") != 0);
}

void JImage::setImageData(const ImageFrame& frame) {
    image_ = frame.image;
    texRect_ = frame.rect;
    updateSize(false);
}

void JImage::setImage(ScalingImage* image) {
    setImageData(ImageFrame(image));
}

void JImage::clearImage() {
    image_ = nullptr;
    texRect_ = ofRectangle();
}

void JImage::updateSize(bool force) {
    if ((!autoSize_ && !force) || image_ == nullptr) return;
    const ofRectangle& loaded = getLoadedRect();
    // A widget at (10, 20) with a loaded rectangle of 0 by 0 and a 64 by 32 texture rectangle
    // becomes (10, 20, 64, 32). Without force, one non-zero loaded side is enough to take the
    // loaded rectangle whole.
    if (force || (loaded.width == 0.0f && loaded.height == 0.0f)) {
        setRect(ofRectangle(getRect().x, getRect().y, texRect_.width, texRect_.height));
    } else {
        setRect(loaded);
    }
}

bool JImage::fitToContent(bool visibleOnly) {
    Widget::fitToContent(visibleOnly);
    updateSize(true);
    return true;
}

void JImage::loadOwnResources(bool deferred) {
    ImageManager* images = uiHost().getImageManager();
    if (imageName_.empty() || images == nullptr) return;
    // This branch leaves image_ alone; a later call with deferred false has to fetch the picture.
    if (deferred) {
        if (ImageLoaderThread* loader = images->getLoader()) loader->requestLoad(imageName_);
        return;
    }
    if (image_ != nullptr) return;  // held already
    ScalingImage* picture = images->getImage(imageName_);
    if (picture == nullptr) return;
    // A rectangle from XML or an earlier load is kept; one with a zero side gives way to the whole
    // picture.
    if (texRect_.width != 0.0f && texRect_.height != 0.0f) {
        setImageData(ImageFrame(picture, texRect_));
    } else {
        setImage(picture);
    }
}

void JImage::unloadOwnResources() {
    ImageManager* images = uiHost().getImageManager();
    if (imageName_.empty() || images == nullptr || image_ == nullptr) return;
    images->releaseImage(imageName_);
    image_ = nullptr;
    updateSize(false);
}

void JImage::drawSelf() {
    const ofRectangle& r = getRect();
    if (image_ == nullptr || r.width == 0.0f || r.height == 0.0f) return;
    ofSetColor(255, 255, 255, 255);
    const ofRectangle source = flipRect(texRect_, isFlipX(), isFlipY());
    image_->drawScaledSubsection(0.0f, 0.0f, r.width, r.height, source.x, source.y, source.width, source.height);
}
