#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hog/HOGSerialize.h"
#include "ui/widgets/Widget.h"

class HOGObject;
class JImage;
class ScalingImage;

// A hit shape: whether a point hits, in the picture's pixels.
class IHOGMask {
  public:
    virtual ~IHOGMask() = default;
    virtual bool hitTest(int x, int y) const = 0;
    // The same for a point in design units, scaled by the picture's pixels per unit.
    virtual bool hitTestUnits(float x, float y) const = 0;
};

// One bit per pixel, row after row from the top: set where a 32-bit picture's alpha is not 0.
class HOGImageMask : public IHOGMask {
  public:
    // Pictures of any depth but 32 bits give a mask that never hits. Pixels beyond byteCount read as
    // clear; a size that is negative or too large gives an empty mask.
    HOGImageMask(const unsigned char* pixels, size_t byteCount, int bitsPerPixel, int width, int height,
                 float pixelsPerUnitX = 1.0f, float pixelsPerUnitY = 1.0f);
    // Null for a null image or one without pixels.
    static std::unique_ptr<HOGImageMask> fromImage(ScalingImage* image);

    bool hitTest(int x, int y) const override;
    bool hitTestUnits(float x, float y) const override;
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    size_t byteCount() const { return bits_.size(); }

    // The largest picture a mask is made of (pixels).
    static constexpr int64_t kMaxPixels = int64_t{1} << 26;

  private:
    std::vector<uint8_t> bits_;
    int width_ = 0;
    int height_ = 0;
    float unitsToPixelsX_ = 1.0f;
    float unitsToPixelsY_ = 1.0f;
};

// A picture path of a layer file: relative to the folder of basePath, or from the data root when it
// begins with "/"; "./" is dropped, "/.." resolved, and ".png" appended when the last segment has no
// dot. Empty when either text is empty.
std::string resolveLayerPath(const std::string& basePath, const std::string& relativePath);

// One layer of a hidden-object scene. The game owns it; the object of its name links itself.
class HOGLayer : public Widget, public IHOGLinker<HOGObject>, public IHOGSerialize {
  public:
    HOGLayer();
    ~HOGLayer() override;

    using Widget::load;
    // Name and visibility from a "Layer" element; the base path is the layer file's.
    virtual void load(const TiXmlElement* element, const std::string& basePath);
    void setVisible(bool visible) override;
    virtual void onVisibilityChanged(bool /*flag*/) {}
    // Puts the layer back at its place from the file.
    virtual void restorePosition() {}
    virtual JImage* getFlyImage() { return nullptr; }

    uint32_t getFlags() const { return flags_; }

    void setLinkedObject(HOGObject* object) override { linked_ = object; }
    HOGObject* getLinkedObject() const override { return linked_; }
    // Writes the attribute "id" = the name; reads nothing back.
    void saveState(TiXmlElement* element) override;
    void loadState(TiXmlElement* /*element*/) override {}

  private:
    uint32_t flags_ = 1;
    HOGObject* linked_ = nullptr;
};

// A layer showing one picture (its child "renderer"), hit where its mask is opaque, anywhere inside
// the picture with "by_rect", never when "transparent". A hit posts "e_clicked_item".
class HOGImageLayer : public HOGLayer {
  public:
    HOGImageLayer();
    ~HOGImageLayer() override;

    void load(const TiXmlElement* element, const std::string& basePath) override;
    bool touchDown(const ofPoint& p) override;
    void loadOwnResources(bool deferred) override;
    void unloadOwnResources() override;
    void restorePosition() override;
    JImage* getFlyImage() override { return flyImage_.get(); }

    // A point of the layer's own coordinates that a tap hits, the one nearest the picture's middle
    // on a grid of steps units; false when none does.
    bool findHitPoint(ofPoint& point, float step = 4.0f) const;
    // Builds the mask when the layer belongs to a tappable object and has a mask path.
    void loadMask();
    void releaseMask() { mask_.reset(); }
    void setMask(std::unique_ptr<IHOGMask> mask) { mask_ = std::move(mask); }

    const std::string& getMaskPath() const { return maskPath_; }
    JImage* getRenderer() const { return renderer_; }
    const IHOGMask* getMask() const { return mask_.get(); }
    bool isTransparent() const { return transparent_; }
    bool isByRect() const { return byRect_; }

  private:
    std::string maskPath_;
    JImage* renderer_ = nullptr;
    std::unique_ptr<JImage> flyImage_;
    std::unique_ptr<IHOGMask> mask_;
    bool transparent_ = false;
    bool byRect_ = false;
};

// The visible hint on a layer: an additive copy of its picture ("efx_hog_hint") over the renderer, and
// the layer's "efx_hint_base" animation restarted. Only image layers; a second hint adds nothing.
void attachHintEffect(Widget* widget);
// Whether the widget already carries a hint ("efx_hog_hint" below it).
bool hasHintEffect(const Widget* widget);
