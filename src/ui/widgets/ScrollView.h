#pragma once

#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "kit/ofPoint.h"
#include "ui/widgets/Widget.h"

class ScalingImage;

// The scrolling container: its children live in a content pane that moves behind the view's
// bounds. The player drags the pane, flings it so that it glides on (the speed falls to 3 % per
// second) or turns the wheel; a pane pulled past an end springs back. The view can stack its
// visible children, shows a fading slider and a blinking arrow that points to more content below
// (a steady one pointing right, until the last child shows, in a row that scrolls only sideways),
// and squeezes and fades children cut by its edges unless it draws them whole ("clip").
//
// The pane's position is the scroll offset: 0 at the start, negative further on. Its parent is the
// view, but it is not in the view's own child list; the tree operations pass to it.
//
// XML: "slider", "arrow_image_down" (pictures, relative to the layout file unless they begin with
// "/"), "slider_mode" ("none", "auto", "always"), "scroll" ("hor", "ver"; else both axes; absent
// vertical), "auto_layout", "sliderx", "y_offset", "arrow_vertical_show", "force_border", "clip".
//
// At each refresh the view takes the oldest request on the board's "q_scroll_to_element" list that
// is meant for it: a JSON object whose "scrollID" is empty, absent or the view's name; "itemID"
// names the direct child of the pane to scroll to. Requests for other views stay on the board.
// "event_scrollview_content_changed" re-stacks the content at the next update.
class ScrollView : public Widget, public EventListener {
  public:
    static constexpr char kDefaultSlider[] = "/interface/scroller.png";
    static constexpr char kDefaultArrow[] = "/interface/arrow_shop_down.png";
    static constexpr char kScrollRequests[] = "q_scroll_to_element";
    // A drag longer than this (the sum of the moves along both axes) releases a pressed child.
    static constexpr int kTapDistance = 10;
    // Glides slower than this, in units per second, stop.
    static constexpr float kStopSpeed = 1.0f;
    // Where a pressed child is sent to let go without firing.
    static constexpr float kFarAwayX = -1.0f;
    static constexpr float kFarAwayY = -100000.0f;
    enum SliderMode { kSliderAuto = 0, kSliderNone = 1, kSliderAlways = 2 };

    ScrollView();
    ~ScrollView() override;

    // A child's transform centre becomes its top-left corner; it joins the content.
    void addChild(Widget* child, int z = kDefaultZOrder, bool sort = false) override;
    void removeChild(Widget* child) override;
    Widget* findChild(const std::string& name, bool recursive) override;
    void setButtonDelegate(JButtonDelegate* delegate, bool recursive) override;
    const std::vector<Widget*>& getChildren() const override;
    std::vector<Widget*>& getChildren() override;
    // Removes (and deletes where owned) every child of the content.
    virtual void removeAllChildren();

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void activate() override;
    void deactivate() override;
    void unloadResources() override;
    void loadOwnResources(bool deferred) override;
    void unloadOwnResources() override;
    void update(double& dt) override;
    void updateLayout() override;
    // Stacks the visible children when auto layout is on and fits the content to them.
    bool fitToContent(bool visibleOnly) override;

    void drawSelf() override;
    virtual void drawSlider();
    virtual void drawArrows();

    bool touchDown(const ofPoint& p) override;
    void touchMoved(const ofPoint& p) override;
    void touchUp(const ofPoint& p) override;
    // Over the view the wheel is always taken, also when the content is at the end it turns to.
    bool mouseWheel(const ofPoint& p) override;

    // Sets the content to be re-stacked; never consumes the event.
    bool onEvent(Event* event) override;

    // Starts a glide that ends with the child's top (left) edge at the offset from the view's
    // start. Nothing while dragging or for a widget that is not a direct child of the content.
    void scrollToWidget(Widget* child);

    Widget* getContent() const { return content_; }
    bool isDragging() const { return dragging_; }
    bool isVertical() const { return vertical_; }
    bool isHorizontal() const { return horizontal_; }
    void setScrollAxes(bool vertical, bool horizontal) {
        vertical_ = vertical;
        horizontal_ = horizontal;
    }
    bool hasAutoLayout() const { return autoLayout_; }
    void setAutoLayout(bool on) { autoLayout_ = on; }
    bool drawsWhole() const { return clip_; }
    bool forcesBorder() const { return forceBorder_; }
    int getYOffset() const { return yOffset_; }
    float getSpeedX() const { return speedX_; }
    float getSpeedY() const { return speedY_; }
    // Starts a glide at these speeds, in units per second.
    void setSpeed(float x, float y) {
        speedX_ = x;
        speedY_ = y;
    }
    int getSliderMode() const { return sliderMode_; }
    const std::string& getSliderPath() const { return sliderImagePath_; }
    const std::string& getArrowPath() const { return arrowImagePath_; }
    bool showsArrow() const { return arrowShow_; }
    ScalingImage* getSliderImage() const { return sliderImage_; }
    ScalingImage* getArrowImage() const { return arrowImage_; }
    const ofPoint& getSliderPosition() const { return sliderPosition_; }
    double getSliderTimer() const { return sliderTimer_; }
    double getArrowTimer() const { return arrowTimer_; }
    bool hasUserScrolled() const { return userScrolled_; }
    bool isContentDirty() const { return contentDirty_; }
    // The arrow that says there is more is drawn (in its bright or its dark phase): the content
    // is longer than the view, its end was not in sight at the last draw and no drag hid it.
    bool showsMoreCue() const;
    // Where that arrow stands, in the view's own units.
    ofRectangle moreCueRect() const;
    // Found by the last draw.
    bool isAtEnd() const { return atEnd_; }
    Widget* getLastChild() const { return lastChild_; }

  private:
    // One axis of the glide and spring-back.
    void glide(float& position, float& speed, float contentSize, float viewSize, double dt) const;
    // Draws one child of the content squeezed into the part of it inside the view.
    void drawSqueezed(Widget* child, const ofRectangle& moved);
    // The oldest scroll request on the board meant for this view, taken and carried out.
    void takeScrollRequest();
    void releaseImages();

    Widget* content_ = nullptr;
    bool dragging_ = false;
    int yOffset_ = 0;
    int xOffset_ = 0;
    bool clip_ = false;
    std::string sliderImagePath_;
    ScalingImage* sliderImage_ = nullptr;  // the image manager's
    std::string heldSlider_;               // the name the slider was fetched under
    ofPoint sliderPosition_;
    double sliderTimer_ = 0.0;
    int sliderMode_ = kSliderAuto;
    ofPoint lastTouch_{-1.0f, -1.0f, 0.0f};
    float speedX_ = 0.0f;
    float speedY_ = 0.0f;
    int dragDistance_ = 0;
    bool vertical_ = true;
    bool horizontal_ = true;
    bool autoLayout_ = true;
    bool contentDirty_ = false;
    bool childHasTouch_ = false;
    double lastMoveInterval_ = 0.0;
    double sinceLastMove_ = 0.0;
    ofPoint lastDelta_;
    ScalingImage* arrowImage_ = nullptr;  // the image manager's
    std::string heldArrow_;
    std::string arrowImagePath_;
    double arrowTimer_ = 0.0;
    bool userScrolled_ = false;
    bool arrowShow_ = true;
    bool forceBorder_ = false;
    Widget* lastChild_ = nullptr;
    bool atEnd_ = false;
};
