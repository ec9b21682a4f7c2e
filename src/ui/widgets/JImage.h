#pragma once

#include <string>

#include "graphics/ImageFrame.h"
#include "kit/ofRectangle.h"
#include "ui/widgets/Widget.h"

class ScalingImage;

// Mirroring of a picture widget along either axis. A second base of picture widgets; never deleted
// through this interface.
class Flip {
  public:
    virtual bool isFlipX() const { return flipX_; }
    virtual bool isFlipY() const { return flipY_; }
    virtual void setFlip(bool x, bool y) {
        flipX_ = x;
        flipY_ = y;
    }
    virtual void setFlipX(bool x) { flipX_ = x; }
    virtual void setFlipY(bool y) { flipY_ = y; }

  protected:
    ~Flip() = default;

  private:
    bool flipX_ = false;
    bool flipY_ = false;
};

// Shows one picture of the image manager, or a rectangle of it, stretched over the widget's
// rectangle and optionally mirrored. The picture is fetched by loadOwnResources (at once, or as a
// request to the loader thread) and given back by unloadOwnResources; a widget without a size in
// XML takes the size of its picture.
//
// XML: "image" (path, resolved against the layout file), "tex_rect" ("x y w h", only with an
// image), "prior" (priority of background requests), "flip_x", "flip_y".
class JImage : public Widget, public Flip {
  public:
    JImage();
    explicit JImage(const std::string& name);

    void load(const std::string& file, const TiXmlElement* element) override;

    // Takes the picture and the part of it to draw, then sizes the widget (without force).
    void setImageData(const ImageFrame& frame);
    // The whole picture; null leaves no picture and an empty texture rectangle.
    virtual void setImage(ScalingImage* image);
    virtual ScalingImage* getImage() const { return image_; }
    // No picture and an empty texture rectangle; the size stays.
    virtual void clearImage();
    // With autoSize or force, and a picture: force or a loaded rectangle without size give the
    // size of the texture rectangle at the current position; otherwise the loaded rectangle.
    virtual void updateSize(bool force);

    // The widget's fitting, then updateSize with force. Always true.
    bool fitToContent(bool visibleOnly) override;
    // Nothing without a picture name or an image manager. async only queues a load request.
    void loadOwnResources(bool async) override;
    // Gives back the reference this widget took; the texture rectangle stays.
    void unloadOwnResources() override;
    void drawSelf() override;

    const std::string& getImageName() const { return imageName_; }
    void setImageName(const std::string& name) { imageName_ = name; }
    const ofRectangle& getTexRect() const { return texRect_; }
    bool isAutoSize() const { return autoSize_; }
    // The priority of background load requests ("prior").
    int getPrior() const { return prior_; }
    void setAutoSize(bool autoSize) { autoSize_ = autoSize; }

  private:
    // Gives back the reference of the last synchronous load, when there is one.
    void releaseHeldImage();

    std::string imageName_;
    bool autoSize_ = false;
    ScalingImage* image_ = nullptr;
    ofRectangle texRect_;
    int prior_ = 0;
    // The name this widget holds a reference of; empty when it holds none.
    std::string heldName_;
};
