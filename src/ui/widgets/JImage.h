#pragma once

#include <string>

#include "kit/ofRectangle.h"
#include "ui/widgets/Widget.h"

class ScalingImage;

// A picture with the part of it to draw, in the picture's design units; built from a picture alone
// it covers the whole picture, from none it is empty.
struct ImageFrame {
    ImageFrame() = default;
    explicit ImageFrame(ScalingImage* picture);
    ImageFrame(ScalingImage* picture, const ofRectangle& rect) : image(picture), rect(rect) {}

    ScalingImage* image = nullptr;
    ofRectangle rect;
};

// Mirroring of a picture widget along either axis.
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

// One picture stretched over the widget's rectangle, optionally mirrored. The picture is named in
// XML ("image", resolved against the layout file) and fetched from the host's image manager when
// the widget loads its resources; a widget read without a size takes the picture's.
class JImage : public Widget, public Flip {
  public:
    JImage() = default;
    explicit JImage(const std::string& name) : Widget(name) {}

    void load(const std::string& file, const TiXmlElement* element) override;
    void drawSelf() override;
    bool fitToContent(bool visibleOnly) override;
    void loadOwnResources(bool deferred) override;
    void unloadOwnResources() override;

    // Shows the whole picture (null: none).
    virtual void setImage(ScalingImage* image);
    virtual ScalingImage* getImage() const { return image_; }
    // No picture and an empty source rectangle; the size stays.
    virtual void clearImage();
    // Takes the source rectangle's size when sizing itself (or when forced).
    virtual void updateSize(bool force);
    void setImageData(const ImageFrame& frame);

    const std::string& getImageName() const { return imageName_; }
    const ofRectangle& getTexRect() const { return texRect_; }
    int getPrior() const { return prior_; }

  private:
    std::string imageName_;
    bool autoSize_ = false;
    ScalingImage* image_ = nullptr;  // the image manager's
    ofRectangle texRect_;
    int prior_ = 0;
};
