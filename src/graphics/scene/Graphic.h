#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/TextLayout.h"
#include "kit/ofGraphics.h"
#include "kit/ofPoint.h"
#include "kit/ofRectangle.h"

class ScalingFont;
class ScalingImage;
class TextLayoutFont;

namespace im {

// Text values under signed 32-bit keys.
class PropertyContainer {
  public:
    virtual ~PropertyContainer() = default;

    virtual bool hasProperty(int32_t key) const;
    // The stored text; an absent key is first inserted with an empty text.
    virtual std::string& getProperty(int32_t key);
    // Replaces the text of a present key, else puts it in through putProperty.
    virtual void setProperty(int32_t key, const std::string& value);
    virtual void putProperty(int32_t key, const std::string& value);
    virtual void removeProperty(int32_t key);
    virtual void clearProperties();

  private:
    std::map<int32_t, std::string> properties_;
};

}  // namespace im

namespace graphic {

class Effector;

// Property key that makes a container delete the graphic once its effectors are done.
inline constexpr int32_t kDeleteWhenDoneProperty = 0;

// One thing of a mini-game scene: a reference point (center) with a drawing offset, a rotation in
// radians kept in [0, 2pi), a scale per axis, a colour and the list of effectors that animate it.
// The corner is the top-left of the unrotated, scaled box and follows the center. Positions and
// sizes are design units. Main thread only.
class Graphic : public im::PropertyContainer {
  public:
    Graphic() = default;
    // Clears the effectors first.
    ~Graphic() override;
    Graphic(const Graphic&) = delete;
    Graphic& operator=(const Graphic&) = delete;

    virtual void setAlpha(int a);
    virtual void setColor(const ofColor& color);
    // Each scale setter recomputes the corner from the center.
    virtual void setScale(float s);
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    virtual void setCenter(const ofPoint& p);
    // Recomputes the center from the corner.
    virtual void setCorner(const ofPoint& p);
    virtual void setOffset(const ofPoint& p);
    virtual ofPoint getOffset() const;
    // Stored reduced into [0, 2pi); a value that is not finite counts as 0.
    virtual void setAngle(float radians);
    // Unscaled size in design units; 0 for a plain graphic.
    virtual int getWidth();
    virtual int getHeight();
    // Pushes a transform (center plus offset, rotation, scale) and renders inside it.
    virtual void draw();
    // The own content around the origin; nothing for a plain graphic.
    virtual void render();
    // dt in seconds.
    virtual void update(float dt);

    // Sets the target, appends the effector (the graphic owns it) and takes one step at once.
    void addEffector(Effector* effector);
    // clearEffectors, then addEffector.
    void setEffector(Effector* effector);
    // Deletes the effectors that are deleted with their target and empties the list.
    void clearEffectors();
    // Updates each effector in order; one that then reports finished is deleted and dropped.
    void updateEffectors(float dt);
    // True when every effector reports finished (true for none).
    bool allEffectorsFinished() const;
    // Runs the effectors in steps of 0.01 s until every one that can finish has. Endless effectors
    // never finish and are not waited for; the steps are bounded as well.
    void finishEffectors();
    // Inside the unrotated, scaled box, left and top edges included.
    bool containsPoint(int x, int y);

    const std::vector<Effector*>& getEffectors() const { return effectors_; }
    ofPoint getCenter() const { return {centerX_, centerY_, 0.0f}; }
    ofPoint getCorner() const { return {cornerX_, cornerY_, 0.0f}; }
    float getAngle() const { return angle_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getRed() const { return r_; }
    float getGreen() const { return g_; }
    float getBlue() const { return b_; }
    float getAlpha() const { return a_; }

    // The most steps finishEffectors takes.
    static constexpr int kMaxFinishSteps = 100000;

  protected:
    void updateCorner();
    void updateCenter();
    // ofSetColor with each channel truncated.
    void applyColor() const;

    std::vector<Effector*> effectors_;
    float centerX_ = 0.0f;
    float centerY_ = 0.0f;
    float offsetX_ = 0.0f;
    float offsetY_ = 0.0f;
    float angle_ = 0.0f;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float cornerX_ = 0.0f;
    float cornerY_ = 0.0f;
    float r_ = 255.0f;
    float g_ = 255.0f;
    float b_ = 255.0f;
    float a_ = 255.0f;
};

class BaseRenderedImage : public Graphic {};

// A picture drawn centred on the graphic's position. The picture is not owned.
class RenderedImage : public BaseRenderedImage {
  public:
    explicit RenderedImage(ScalingImage* image);

    virtual ScalingImage* getImage() const { return image_; }
    // The picture's size truncated; 0 without one.
    int getWidth() override;
    int getHeight() override;
    void render() override;

  private:
    ScalingImage* image_ = nullptr;
};

// A text in a font (not owned), measured lazily on the first render after a change.
class BaseRenderedText : public Graphic {
  public:
    BaseRenderedText(ScalingFont* font, const std::string& text);

    virtual void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    ScalingFont* getFont() const { return font_; }
    bool isDirty() const { return dirty_; }
    float getCachedWidth() const { return cachedWidth_; }
    float getCachedHeight() const { return cachedHeight_; }
    // Width with the border, and height, in design units, truncated; 0 without a font.
    int getWidth() override;
    int getHeight() override;
    void render() override {}

  protected:
    ScalingFont* font_ = nullptr;
    std::string text_;
    float cachedWidth_ = 0.0f;
    float cachedHeight_ = 0.0f;
    bool dirty_ = true;
};

// One line of text centred on the graphic's position.
class StupidText : public BaseRenderedText {
  public:
    StupidText(ScalingFont* font, const std::string& text) : BaseRenderedText(font, text) {}
    void render() override;
};

class RenderedText : public StupidText {
  public:
    RenderedText(ScalingFont* font, const std::string& text) : StupidText(font, text) {}
};

// Text wrapped into a box centred on the graphic's position. Without a box of its own (auto size)
// the box keeps the size it has when first rendered.
class WrappedText : public StupidText {
  public:
    WrappedText(ScalingFont* font, const std::string& text);

    // Box size, then the corner at (x, y); a box without both sides positive sizes itself.
    void setBox(float x, float y, float width, float height);
    // The box size truncated.
    int getWidth() override;
    int getHeight() override;
    void render() override;

    // Design units from one line to the next; the font's own line height until set.
    void setLineHeight(float height) { lineHeight_ = height; }
    float getLineHeight() const { return lineHeight_; }
    bool isAutoSize() const { return autoSize_; }
    // The block the wrapped lines take (widest line by lines times the line height), centred in the
    // box, in the coordinates the graphic is placed in (its scale applied); empty without a font.
    ofRectangle getTextBlock();
    // The lines as the last render laid them out, in the graphic's own units.
    const std::vector<TextRun>& getDrawnLines() const { return drawnLines_; }

  protected:
    // The font as text layout sees it; null without one.
    virtual TextLayoutFont* layoutFont() const;

  private:
    float lineHeight_ = -1.0f;
    bool autoSize_ = true;
    std::vector<TextRun> drawnLines_;
};

// An ordered list of owned graphics, updated and drawn in list order.
class GraphicsContainer {
  public:
    GraphicsContainer() = default;
    virtual ~GraphicsContainer();
    GraphicsContainer(const GraphicsContainer&) = delete;
    GraphicsContainer& operator=(const GraphicsContainer&) = delete;

    // Appends a graphic the container then owns.
    void append(Graphic* graphic) { graphics_.push_back(graphic); }
    // Updates each graphic; one with the delete-when-done property whose effectors are all done
    // is deleted and dropped, and the walk goes on with the one that took its place.
    void update(float dt);
    void draw();
    // Deletes the graphic when it is in the list; nothing otherwise.
    void remove(Graphic* graphic);
    void clear();
    // Fills result (emptied first) with every graphic whose key holds exactly value, in list order.
    void findByProperty(std::vector<Graphic*>& result, int32_t key, const std::string& value) const;

    std::vector<Graphic*>& getGraphics() { return graphics_; }
    const std::vector<Graphic*>& getGraphics() const { return graphics_; }

  protected:
    std::vector<Graphic*> graphics_;
};

}  // namespace graphic
