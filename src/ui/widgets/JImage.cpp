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

JImage::JImage() = default;

JImage::JImage(const std::string& name) : Widget(name) {}

void JImage::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element == nullptr) return;
    const ofRectangle& rect = getRect();
    if (rect.width == 0.0f && rect.height == 0.0f) {
        autoSize_ = true;
        updateSize(false);
    }
    const std::string image = getXmlString(element, "image", "");
    if (!image.empty()) imageName_ = normalizePath(file, image);
    if (!imageName_.empty() && element->Attribute("tex_rect") != nullptr) {
        int32_t values[4] = {0, 0, 0, 0};
        parseIntQuad(values, getXmlString(element, "tex_rect", ""));
        texRect_ = ofRectangle(static_cast<float>(values[0]), static_cast<float>(values[1]),
                               static_cast<float>(values[2]), static_cast<float>(values[3]));
        image_ = nullptr;
    }
    if (element->Attribute("prior") != nullptr) prior_ = getXmlInt(element, "prior", 0);
    if (element->Attribute("flip_x") != nullptr) setFlipX(getXmlInt(element, "flip_x", 0) != 0);
    if (element->Attribute("flip_y") != nullptr) setFlipY(getXmlInt(element, "flip_y", 0) != 0);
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
    if (force || (loaded.width == 0.0f && loaded.height == 0.0f)) {
        const ofRectangle& rect = getRect();
        setRect(ofRectangle(rect.x, rect.y, texRect_.width, texRect_.height));
    } else {
        setRect(loaded);
    }
}

bool JImage::fitToContent(bool visibleOnly) {
    Widget::fitToContent(visibleOnly);
    updateSize(true);
    return true;
}

void JImage::loadOwnResources(bool async) {
    if (imageName_.empty()) return;
    ImageManager* manager = uiHost().getImageManager();
    if (manager == nullptr) return;
    if (async) {
        if (ImageLoaderThread* loader = manager->getLoader()) loader->requestLoad(imageName_, prior_);
        return;
    }
    ScalingImage* picture = manager->getImage(imageName_);
    // A second load without an unload between must not keep the first reference.
    releaseHeldImage();
    if (picture != nullptr) heldName_ = imageName_;
    if (texRect_.width != 0.0f && texRect_.height != 0.0f) {
        setImageData(ImageFrame(picture, texRect_));
    } else {
        setImageData(ImageFrame(picture));
    }
}

void JImage::unloadOwnResources() {
    if (imageName_.empty() && heldName_.empty()) return;
    releaseHeldImage();
    image_ = nullptr;
    updateSize(false);
}

void JImage::releaseHeldImage() {
    if (heldName_.empty()) return;
    if (ImageManager* manager = uiHost().getImageManager()) manager->releaseImage(heldName_);
    heldName_.clear();
}

void JImage::drawSelf() {
    const ofRectangle& rect = getRect();
    if (image_ == nullptr || rect.width == 0.0f || rect.height == 0.0f) return;
    ofSetColor(255, 255, 255, 255);
    const ofRectangle source = flipRect(texRect_, isFlipX(), isFlipY());
    image_->drawScaledSubsection(0.0f, 0.0f, rect.width, rect.height, source.x, source.y, source.width,
                                 source.height);
}
