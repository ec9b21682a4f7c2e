#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ExpressionContext.h"
#include "foundation/IUpdatable.h"
#include "foundation/ObjectFactory.h"
#include "foundation/StringStringProperty.h"
#include "kit/ofPoint.h"
#include "kit/ofRectangle.h"
#include "ui/widgets/WidgetTransform.h"

class JButtonDelegate;
class TiXmlDocument;
class TiXmlElement;
class WidgetRef;

// Something with a 32-bit 0xAARRGGBB colour.
class IColor {
  public:
    virtual ~IColor() = default;
    virtual uint32_t getColor() const = 0;
    virtual void setColor(uint32_t color) = 0;
};

// Clip modes of a widget's subtree.
enum class ClipMode : int32_t {
    None = 0,    // the enclosing clip applies
    Off = 1,     // no clipping for the subtree
    Bounds = 2,  // the widget's own bounds
    Rect = 3,    // the clip rectangle, in the widget's coordinates
    Screen = 4,  // the whole design area
};

// Anchor code parts: horizontal in bits 0-3, vertical in bits 4-7, snapping in bits 8-11.
inline constexpr uint32_t kAnchorNone = 0x200;
inline constexpr uint32_t kAnchorHorizontalMask = 0x00F;
inline constexpr uint32_t kAnchorVerticalMask = 0x0F0;
inline constexpr uint32_t kAnchorSnapMask = 0xF00;
inline constexpr uint32_t kAnchorSnapWhole = 0x200;

// The default z order of a child read from layout XML.
inline constexpr int kDefaultZOrder = 100;

// Base of everything drawn or touched: a node of the retained interface tree with a rectangle in
// its parent's coordinates, a local transform, a colour, visibility flags, a name, a property bag
// and an ordered list of children (drawn back to front, touched front to back).
//
// A parent deletes the children it owns (read from XML, or flagged owned by the code that added
// them) and those marked for deletion. A widget deletes itself by marking itself; its parent
// removes it at its next update. Main thread only.
class Widget : public im::FactoryObject, public IUpdatable, public IColor, public StringStringProperty {
  public:
    using TouchMap = std::map<int32_t, ofPoint>;
    // Widgets waiting for their next loading step; an entry turns null when its widget is destroyed.
    using WidgetQueue = std::deque<WidgetRef>;

    Widget();
    explicit Widget(const std::string& name);
    ~Widget() override;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // --- tree ---------------------------------------------------------------------------------
    // Appends child (when it has no parent) with z order z; with sort, sorts all children by z,
    // keeping the order of equal ones. A null child with sort only sorts.
    virtual void addChild(Widget* child, int z = kDefaultZOrder, bool sort = false);
    // Unlinks a child of this widget; deletes it when it is owned or marked for deletion.
    virtual void removeChild(Widget* child);
    // Unlinks this widget from its parent; never deletes it.
    void removeFromParent();
    // Removes every child, deleting the owned and marked ones.
    void removeAllChildren();
    // Removes (and deletes) every child marked for deletion.
    virtual void removeMarkedChildren();

    virtual const std::vector<Widget*>& getChildren() const { return children_; }
    virtual std::vector<Widget*>& getChildren() { return children_; }
    Widget* getParent() const { return parent_; }

    // The first direct child of that name; with recursive, then each child's subtree in order.
    // The widget itself never matches.
    virtual Widget* findChild(const std::string& name, bool recursive);
    // The names from the root down to this widget, each followed by ".".
    std::string getPath() const;
    // The first property bag that has name, from this widget up through its parents; empty text
    // when none has it.
    std::string findProperty(const std::string& name) const;
    // Sets the delegate of every direct child that is a button; with recursive, of every button
    // below.
    virtual void setButtonDelegate(JButtonDelegate* delegate, bool recursive);

    // --- loading (layout XML) -----------------------------------------------------------------
    // Reads the element's attributes, property bag and children. file names the layout file the
    // element comes from; "xml" references resolve against its folder.
    virtual void load(const std::string& file, const TiXmlElement* element);
    // One step of the incremental preloading walk: loads the pending file and the own resources,
    // then pushes the children on the back of queue, last first.
    virtual void loadPendingXml(WidgetQueue& queue, bool deferred);
    // Makes file the layout file loaded at the next refresh or preloading step.
    void setXml(const std::string& file);
    // Loads a layout file (through the aspect folder and the parse cache) into widget.
    static void loadXmlFile(Widget* widget, const std::string& name);
    // The parsed XML file at that path (no aspect lookup), read and parsed once and kept with the
    // layout files; never null, but it holds an error when the file is missing or does not parse.
    static const TiXmlDocument* getXmlDocument(const std::string& path);
    // Forgets every parsed layout file.
    static void clearXmlCache();
    // The "show_if" condition; true when there is none. A malformed condition is logged and false.
    virtual bool evaluateShowIf();

    // --- lifecycle ----------------------------------------------------------------------------
    // Loads pending XML and own resources, refreshes the children, applies "show_if" and sizes a
    // widget without a size to its content. Overrides call this first.
    virtual void refresh();
    virtual void activate();
    virtual void deactivate();
    // Children first, then the own resources once.
    virtual void unloadResources();
    virtual void loadOwnResources(bool deferred);
    virtual void unloadOwnResources();
    // Children in list order, marked children removed, then anchored children laid out when needed.
    void update(double& dt) override;

    // --- drawing ------------------------------------------------------------------------------
    virtual void draw();
    virtual void drawSelf();
    // The widget's blending, matrix, colour and clip around its own and its children's drawing.
    virtual void beginDraw();
    virtual void endDraw();

    // --- input (points in the parent's coordinates) -------------------------------------------
    virtual bool touchDown(const ofPoint& p);
    virtual void touchMoved(const ofPoint& p);
    virtual void touchUp(const ofPoint& p);
    virtual bool hover(const ofPoint& p);
    // The wheel amount is in p.y; the hit test uses the pointer position the host recorded.
    virtual bool mouseWheel(const ofPoint& p);
    virtual void touchCancel(const ofPoint& p);
    virtual void resetInputState();
    virtual bool touchesBegan(const TouchMap& touches);
    virtual void touchesMoved(const TouchMap& touches);
    virtual void touchesEnded(const TouchMap& touches);
    virtual void touchesCancelled(const TouchMap& touches);
    // The desktop's back key (Escape): a screen and a dialog take it as the back key.
    static constexpr int kBackKey = 27;
    virtual void keyPressed(int key);
    virtual void keyReleased(int key);

    // --- geometry -----------------------------------------------------------------------------
    virtual void setPosition(const ofPoint& p);
    virtual void setPositionXY(float x, float y);
    virtual ofPoint getPosition() const { return {rect_.x, rect_.y, 0.0f}; }
    virtual void setRect(const ofRectangle& r);
    virtual const ofRectangle& getRect() const { return rect_; }
    virtual const ofRectangle& getLoadedRect() const { return loadedRect_; }
    virtual const ofPoint& getLoadedScale() const { return loadedScale_; }
    // Sets the size only; position, centre and parent are left alone.
    virtual void setBounds(const ofRectangle& r);
    virtual const ofRectangle& getBounds() const { return bounds_; }
    // Sizes the widget to reach the right and bottom edges of its (visible) children; true when
    // the size changed. False without children.
    virtual bool fitToContent(bool visibleOnly);
    // fitToContent, then the same on each parent while sizes keep changing.
    void fitToContentUpwards();
    virtual void onChildResized() {}
    // Places the anchored, visible children in rows (or columns in vertical flow).
    virtual void updateLayout();
    void setScale(float s);
    void setRotation(float degrees);
    // An explicit centre of rotation and scale, in local coordinates.
    void setCenter(float x, float y);
    WidgetTransform& getTransform() { return transform_; }
    const WidgetTransform& getTransform() const { return transform_; }
    // Maps local points of this widget to the coordinates its root is placed in.
    WidgetTransform::Matrix getGlobalTransform();
    // A point in other's local coordinates moved into this widget's (origins only: scale and
    // rotation are ignored). Across two trees the point goes through the frame both roots sit in.
    ofPoint pointFromWidget(const Widget* other, const ofPoint& p) const;
    // A point in this widget's local coordinates moved into other's.
    ofPoint pointToWidget(const Widget* other, const ofPoint& p) const;

    // --- state --------------------------------------------------------------------------------
    virtual void setVisible(bool visible) { hidden_ = !visible; }
    virtual void setConditionVisible(bool visible) { conditionHidden_ = !visible; }
    virtual bool isVisible() const { return !hidden_ && !conditionHidden_; }
    // The "show_if" condition hid the widget at the last refresh.
    bool isConditionHidden() const { return conditionHidden_; }
    // Clamped to [0, 1]; the alpha byte is the value times 255, truncated.
    virtual void setAlpha(float alpha);
    virtual float getAlpha() const;
    uint32_t getColor() const override { return colour_; }
    void setColor(uint32_t color) override { colour_ = color; }
    virtual bool isIntermediate() const { return intermediate_; }
    virtual bool isReplaceable() const { return replaceable_; }
    virtual void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    bool isActive() const { return active_; }
    bool isOwned() const { return owned_; }
    void setOwned(bool owned) { owned_ = owned; }
    bool isMarkedForDelete() const { return markedForDelete_; }
    void markForDelete() { markedForDelete_ = true; }
    int getZOrder() const { return zOrder_; }
    // The parent keeps its order until it sorts again (addChild with sort).
    void setZOrder(int z) { zOrder_ = z; }
    uint32_t getAnchor() const { return anchor_; }
    void setAnchor(uint32_t anchor) { anchor_ = anchor; }
    bool isHorizontalFlow() const { return horizontalFlow_; }
    void setHorizontalFlow(bool horizontal) { horizontalFlow_ = horizontal; }
    bool isAdditiveBlending() const { return additiveBlending_; }
    void setAdditiveBlending(bool additive) { additiveBlending_ = additive; }
    ClipMode getClipMode() const { return clipMode_; }
    const ofRectangle& getClipRect() const { return clipRect_; }
    void setClip(ClipMode mode, const ofRectangle& rect = {}) {
        clipMode_ = mode;
        clipRect_ = rect;
    }
    const std::vector<std::string>& getPreloadList() const { return preloadList_; }
    const std::string& getShowIf() const { return showIf_; }
    void setShowIf(const std::string& condition) { showIf_ = condition; }
    bool needsLayout() const { return needsLayout_; }
    void setNeedsLayout() { needsLayout_ = true; }
    Widget* getCapturedChild() const { return capturedChild_; }
    bool wasReleasedToChild() const { return releasedToChild_; }
    const std::string& getPendingXmlFile() const { return pendingXmlFile_; }
    bool isXmlPending() const { return xmlPending_; }
    bool isXmlLoaded() const { return xmlLoaded_; }
    bool areResourcesPending() const { return resourcesPending_; }
    // The layout file the widget's "show_if" was read from (else the last file read into it); a
    // malformed condition is reported with it.
    const std::string& getSourceFile() const { return sourceFile_; }
    // The link that WidgetRef follows; cut when the widget is destroyed.
    std::weak_ptr<Widget*> getLifeLink() const;

  protected:
    // Button classes take the delegate here; other widgets ignore it.
    virtual void acceptButtonDelegate(JButtonDelegate*) {}
    // The point mapped by the inverse of the local matrix.
    ofPoint toLocal(const ofPoint& p);
    TouchMap toLocal(const TouchMap& touches);
    // Evaluates a condition with a resolver bound to this widget; a malformed one is logged with
    // file and counts as false.
    bool evaluateConditionFor(const std::string& condition, const std::string& file);

  private:
    void readAttributes(const TiXmlElement* element);
    void readChildren(const std::string& file, const TiXmlElement* element);

    bool releasedToChild_ = false;
    bool needsLayout_ = true;
    bool markedForDelete_ = false;
    Widget* parent_ = nullptr;
    Widget* capturedChild_ = nullptr;
    std::string name_;
    ofRectangle rect_;
    ofRectangle loadedRect_;
    ofPoint loadedScale_{0.0f, 0.0f, 0.0f};
    ofRectangle bounds_;
    std::vector<Widget*> children_;
    std::vector<std::string> preloadList_;
    bool hidden_ = false;
    bool conditionHidden_ = false;
    bool horizontalFlow_ = true;
    std::string pendingXmlFile_;
    bool xmlLoaded_ = false;
    bool xmlPending_ = false;
    bool resourcesPending_ = true;
    uint32_t colour_ = 0xFFFFFFFFu;
    bool intermediate_ = false;
    bool active_ = false;
    bool replaceable_ = false;
    WidgetTransform transform_;
    bool owned_ = false;
    int32_t zOrder_ = 0;
    bool additiveBlending_ = false;
    uint32_t anchor_ = 0;
    std::string showIf_;
    ofRectangle clipRect_;
    ClipMode clipMode_ = ClipMode::None;
    std::string sourceFile_;
    mutable std::shared_ptr<Widget*> lifeLink_;
};

// A widget pointer that turns null when the widget is destroyed: for holders that keep a widget
// across frames (queues, animations, effect targets) while the widget's owner may delete it.
class WidgetRef {
  public:
    WidgetRef() = default;
    WidgetRef(Widget* widget) : widget_(widget) {  // NOLINT: converts like a pointer
        if (widget != nullptr) link_ = widget->getLifeLink();
    }
    Widget* get() const { return widget_ != nullptr && !link_.expired() ? widget_ : nullptr; }
    Widget* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Widget* other) const { return get() == other; }

  private:
    Widget* widget_ = nullptr;
    std::weak_ptr<Widget*> link_;
};

// Resolves the symbols of layout conditions: "$device.KEY", "$config.KEY",
// "$promo.getShowCrossPromo", "$offers.doWeHaveOffers" and "$property.KEY" (the bound widget's
// property bag, then its parents'). Other "$" symbols are empty; words without "$" are literal.
class WidgetXmlSymbolResolver : public SymbolResolver {
  public:
    explicit WidgetXmlSymbolResolver(const Widget* widget = nullptr) : widget_(widget) {}
    std::string resolve(const std::string& symbol) override;

  private:
    const Widget* widget_;
};
