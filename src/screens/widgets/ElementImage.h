#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/TextLayout.h"
#include "game/Game.h"
#include "kit/ofPoint.h"
#include "kit/ofRectangle.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Widget.h"

class BaseElementImage;
class ElementImagesManager2;
class ScalingFont;
class ScalingImage;

// The owner of element pictures: told of the touches that reach them. Points are in the picture's
// own coordinates. A call may delete the picture.
class ElementImageDelegate {
  public:
    virtual ~ElementImageDelegate() = default;
    virtual void onElementDown(BaseElementImage* picture, const ofPoint& local) = 0;
    virtual void onElementDrag(BaseElementImage* picture, const ofPoint& local) = 0;
    virtual void onElementUp(BaseElementImage* picture, const ofPoint& local) = 0;
    // A multi-touch event reached the picture.
    virtual void onElementTouches(BaseElementImage*) {}
};

// One drawn layer of an element picture: a part of a picture, in the picture's design units. No
// picture draws nothing.
struct ElementImageLayer {
    ScalingImage* image = nullptr;
    ofRectangle textureRect;
};

// An element, by its record in the current game or by name alone, with the owner that its touches
// go to, the selection flag and the two fonts of its name. Draws nothing itself.
class BaseElementImage : public Widget, public Flip {
  public:
    BaseElementImage() = default;
    explicit BaseElementImage(const std::string& name) : Widget(name) {}

    // The record (null allowed) and its name, then rebuilds.
    virtual void setElement(const Game::ElementInfo* element);
    // Forgets the record, keeps the name, then rebuilds.
    virtual void setElementName(const std::string& name);
    virtual const Game::ElementInfo* getElement() const { return element_; }
    virtual std::string getElementName() const { return elementName_; }
    // The name only, without a rebuild.
    virtual void storeElementName(const std::string& name) { elementName_ = name; }
    virtual void setDelegate(ElementImageDelegate* delegate) { delegate_ = delegate; }
    ElementImageDelegate* getDelegate() const { return delegate_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    virtual bool isSelected() const { return selected_; }
    // A hint points at the element (its screen makes the picture wobble while it does).
    void setMarked(bool marked) { marked_ = marked; }
    bool isMarked() const { return marked_; }
    // Null until the name was laid out with the font manager's fonts, and after a release.
    virtual ScalingFont* smallFont() const { return smallFont_; }
    virtual ScalingFont* verySmallFont() const { return verySmallFont_; }
    virtual void rebuild();
    // The Application's element pictures as they stand; asking does not load them.
    virtual ElementImagesManager2* elementImagesManager() const;

    // Touches go to the delegate, not to the children.
    bool touchDown(const ofPoint& p) override;
    void touchMoved(const ofPoint& p) override;
    void touchUp(const ofPoint& p) override;
    bool touchesBegan(const TouchMap& touches) override;
    void touchesMoved(const TouchMap& touches) override;
    void touchesEnded(const TouchMap& touches) override;

  protected:
    const Game::ElementInfo* element_ = nullptr;
    void lookUpFonts();
    ScalingFont* smallFont_ = nullptr;
    ScalingFont* verySmallFont_ = nullptr;
    std::string elementName_;

  private:
    ElementImageDelegate* delegate_ = nullptr;
    bool selected_ = false;
    bool marked_ = false;
};

// The element as the player sees it: shadow, frame by kind, the element's picture, its wrapped name,
// the selection border and the quest overlay, all in the units of the frame picture and scaled to
// the widget's size when drawn.
class ElementImage : public BaseElementImage {
  public:
    // Named widgetName, else elementName, else "empty"; no record.
    explicit ElementImage(const std::string& elementName = "", const std::string& widgetName = "");
    explicit ElementImage(const Game::ElementInfo* element);
    ElementImage(const Game::ElementInfo* element, const std::string& widgetName);

    void refresh() override;
    void unloadResources() override;
    void rebuild() override;
    void drawSelf() override;

    // The frame kind used while no record is set (a record decides its own).
    virtual void setKind(int kind) { kind_ = kind; }
    virtual void drawName();

    int getKind() const { return kind_; }
    const ElementImageLayer& frameLayer() const { return frameLayer_; }
    const ElementImageLayer& pictureLayer() const { return pictureLayer_; }
    const ElementImageLayer& shadowLayer() const { return shadowLayer_; }
    const ElementImageLayer& questLayer() const { return questLayer_; }
    const ElementImageLayer& selectLayer() const { return selectLayer_; }
    const ofPoint& getPictureOffset() const { return pictureOffset_; }
    const ofRectangle& getNameRect() const { return nameRect_; }
    uint32_t getNameColour() const { return nameColour_; }
    const std::string& getNameText() const { return nameText_; }
    bool usesVerySmallFont() const { return useVerySmallFont_; }

  private:
    void fitToFrame();
    void layoutName(const ElementImagesManager2& pictures);
    void drawLayer(const ElementImageLayer& layer, float x, float y) const;

    ElementImageLayer frameLayer_;
    ElementImageLayer pictureLayer_;
    ElementImageLayer shadowLayer_;
    ElementImageLayer questLayer_;
    ElementImageLayer selectLayer_;
    ofPoint pictureOffset_;
    ofRectangle nameRect_;
    uint32_t nameColour_ = 0xff000000u;
    std::string nameText_;
    int kind_ = 2;
    bool useVerySmallFont_ = false;
    // The name's lines as drawn the first time after a layout; drawn again from here.
    std::vector<TextRun> nameRuns_;
};
