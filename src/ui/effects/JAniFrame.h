#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ObjectFactory.h"
#include "kit/ofPoint.h"

class JEvent;
class TiXmlElement;
class Widget;

// One key of a keyframe animation's target: a time and what happens to the target widget while
// this key is the latest one. Keys that change a widget do nothing while there is no widget.
//
// XML: "time" (seconds, default 0), held in milliseconds.
class JAniFrame : public im::FactoryObject {
  public:
    virtual void load(const TiXmlElement* element);
    // fraction1000 is how far the time has gone from this key towards next, times 1000; next is
    // the following key of the target, of any kind, or null.
    virtual void apply(Widget* target, double fraction1000, const JAniFrame* next) = 0;
    // Re-arms a one-shot key; nothing for the others.
    virtual void reset() {}

    double getTime() const { return time_; }

  protected:
    double time_ = 0.0;
};

// Sets the widget's colour; towards a next colour key, each channel moves by the fraction and
// keeps its integer part. XML: "color" (hexadecimal ARGB, default FFFFFFFF).
class JColorFrame : public JAniFrame {
  public:
    void load(const TiXmlElement* element) override;
    void apply(Widget* target, double fraction1000, const JAniFrame* next) override;
    uint32_t getColor() const { return color_; }

  private:
    uint32_t color_ = 0xFFFFFFFFu;
};

// Sets the widget's position; towards a next position key, x and y are interpolated.
// XML: "pos", x then y separated by blanks or commas (default 0 0).
class JPositionFrame : public JAniFrame {
  public:
    void load(const TiXmlElement* element) override;
    void apply(Widget* target, double fraction1000, const JAniFrame* next) override;
    const ofPoint& getPosition() const { return position_; }

  private:
    ofPoint position_;
};

// Sets the scale of the widget's transform; towards a next scale key, x and y are interpolated.
// XML: "scale", as "pos" (default 1 1).
class JScaleFrame : public JAniFrame {
  public:
    void load(const TiXmlElement* element) override;
    void apply(Widget* target, double fraction1000, const JAniFrame* next) override;
    const ofPoint& getScale() const { return scale_; }

  private:
    ofPoint scale_{1.0f, 1.0f, 0.0f};
};

// Sets the rotation of the widget's transform, interpolated numerically towards a next rotation
// key and then brought into [0, 360). XML: "angle" (degrees, default 0).
class JRotateFrame : public JAniFrame {
  public:
    void load(const TiXmlElement* element) override;
    void apply(Widget* target, double fraction1000, const JAniFrame* next) override;
    float getAngle() const { return angle_; }

  private:
    float angle_ = 0.0f;
};

// Posts its event once, with or without a widget: the name "id" and the element's text as the JSON
// payload ("{}" when empty). A key with an empty id never fires.
class JEventFrame : public JAniFrame {
  public:
    JEventFrame();
    ~JEventFrame() override;

    void load(const TiXmlElement* element) override;
    void apply(Widget* target, double fraction1000, const JAniFrame* next) override;
    void reset() override { fired_ = false; }

    const std::string& getId() const { return id_; }
    bool hasFired() const { return fired_; }

  private:
    std::string id_;
    std::unique_ptr<JEvent> event_;
    bool fired_ = false;
};

// Shows or hides the widget once. XML: "visible" (integer, default 1).
class JVisibleFrame : public JAniFrame {
  public:
    void load(const TiXmlElement* element) override;
    void apply(Widget* target, double fraction1000, const JAniFrame* next) override;
    void reset() override { applied_ = false; }

    bool getVisible() const { return visible_; }
    bool isApplied() const { return applied_; }

  private:
    bool visible_ = true;
    bool applied_ = false;
};

// Gives a skeleton widget one command, once; on any other widget it waits, armed.
// XML: "cmd" and "param" (cut at blanks, "/" and ","). Commands: "play" (animation name, then
// the loop flag as an integer), "flip" (horizontal, then vertical, as integers); a flag that is
// not given is off. Other commands do nothing.
class JSkeletonFrame : public JAniFrame {
  public:
    void load(const TiXmlElement* element) override;
    void apply(Widget* target, double fraction1000, const JAniFrame* next) override;
    void reset() override { fired_ = false; }

    const std::string& getCommand() const { return cmd_; }
    const std::vector<std::string>& getParams() const { return params_; }
    bool hasFired() const { return fired_; }

  private:
    std::string cmd_;
    std::vector<std::string> params_;
    bool fired_ = false;
};
