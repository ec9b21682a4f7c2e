#pragma once

#include <memory>
#include <string>

#include "foundation/EventDispatcher.h"
#include "kit/ofRectangle.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Widget.h"

class OGLVertexBuffer;
class ScalingImage;

// A value between a minimum and a maximum. The setters keep minimum <= maximum and the value inside
// the range, and call onValueChanged when the number given differs from the one it replaces.
class ProgressBar {
  public:
    virtual ~ProgressBar() = default;

    // value = v clamped to the range.
    void setValue(double v);
    // The minimum follows a maximum set below it; the value is clamped.
    void setMaximum(double v);
    // The maximum follows a minimum set above it; the value is clamped.
    void setMinimum(double v);

    double getValue() const { return value_; }
    double getMinimum() const { return minimum_; }
    double getMaximum() const { return maximum_; }
    // (value - minimum) / (maximum - minimum); 0 for an empty range or a value outside it.
    double getFraction() const;

  protected:
    virtual void onValueChanged() {}

    double minimum_ = 0.0;
    double maximum_ = 1.0;
    double value_ = 0.0;
};

// Directions a bar fills in; the part kept is the bottom, left, top and right one.
enum FillDirection : int {
    kFillUp = 0,
    kFillRight = 1,
    kFillDown = 2,
    kFillLeft = 3,
};

// The direction named by the first letter of text: N, S or W (either case), else rightward.
int parseFillDirection(const std::string& text);

// One picture child of a bar, with its picture, texture rectangle and rectangle as they were when
// the part was set up; cutting always starts from those.
struct ProgressBarPart {
    // Captures the child; a null child leaves the part empty.
    void setUp(JImage* child);
    // Shows the fraction of the captured picture and rectangle kept by the direction: the picture
    // is cropped, not squeezed. Nothing for an empty part; an unknown direction keeps the whole.
    void cut(double fraction, int direction) const;
    // Gives the child its captured texture rectangle and rectangle back.
    void restore() const;

    JImage* widget = nullptr;
    ScalingImage* image = nullptr;
    ofRectangle origTexRect;
    ofRectangle origRect;
};

// A bar of two picture children, a bar and a background, cut to the value: the bar shows the
// filled fraction from one side, the background the rest from the other. Set up at refresh from
// its properties: "needInit" (0 skips the set-up; set to "0" after it), "bkg" and "bar" (names of
// descendants, "bkg" and "bar"), "dir" (N, E, S or W; "E") and "val" (1). With "event" in XML it
// follows that event's JSON payload {"min", "max", "val"} from its refresh until deactivation.
class ProgressBarWidget : public Widget, public ProgressBar, public EventListener {
  public:
    ProgressBarWidget() = default;
    explicit ProgressBarWidget(const std::string& name) : Widget(name) {}
    ~ProgressBarWidget() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void deactivate() override;
    // Applies "max", "min" and "val" of the payload, in that order; never consumes the event.
    bool onEvent(Event* event) override;

    // Gives both children their captured sizes back (the bar first).
    void restoreParts();

    const ProgressBarPart& getBarPart() const { return barPart_; }
    const ProgressBarPart& getBkgPart() const { return bkgPart_; }
    int getFillDirection() const { return fillDirection_; }
    const std::string& getEventName() const { return eventName_; }

  protected:
    void onValueChanged() override;

  private:
    ProgressBarPart bkgPart_;
    ProgressBarPart barPart_;
    int fillDirection_ = kFillRight;
    std::string eventName_;
};

// A picture drawn as a pie slice of the value's fraction, growing clockwise from twelve o'clock in
// whole degrees, through a vertex buffer of the platform device.
class RadialProgressBarWidget : public JImage, public ProgressBar {
  public:
    RadialProgressBarWidget();
    explicit RadialProgressBarWidget(const std::string& name);
    ~RadialProgressBarWidget() override;

    void refresh() override;
    void drawSelf() override;

    float getStartAngle() const { return startAngle_; }
    float getSweepAngle() const { return sweepAngle_; }

  private:
    static constexpr int kVertexCapacity = 361;

    std::unique_ptr<OGLVertexBuffer> vertexBuffer_;
    float startAngle_ = -90.0f;
    float sweepAngle_ = 360.0f;
};

// Fills its bounds in its own colour.
class RectWidget : public Widget {
  public:
    RectWidget() = default;
    explicit RectWidget(const std::string& name) : Widget(name) {}

    void drawSelf() override;
};
