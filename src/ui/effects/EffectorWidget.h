#pragma once

#include <string>

#include "kit/ofRectangle.h"
#include "ui/effects/Effector.h"
#include "ui/widgets/Widget.h"

// An effector that animates one property of one widget. The target is not owned: it is held by a
// reference that turns null when the widget is destroyed, and while there is no target every
// widget operation is skipped; the time still runs and the effector still finishes.
class EffectorWidget : public Effector {
  public:
    EffectorWidget() = default;
    explicit EffectorWidget(double durationMs) : Effector(durationMs) {}

    // Binds the animated widget; null unbinds it.
    virtual void setTarget(Widget* target) { target_ = target; }
    // Swaps the start and end values where the effector has them; nothing here.
    virtual void reverse() {}

    // The base attributes, then "widget", the name of the target, kept for owners that bind by name.
    bool loadXml(TiXmlElement* element) override;

    Widget* getTarget() const { return target_.get(); }
    const std::string& getTargetName() const { return targetName_; }

  protected:
    // The time past the delay has reached the duration.
    bool atTimeEnd() const { return getElapsedAfterDelay() >= duration_; }

    WidgetRef target_;
    std::string targetName_;
};

// Shows or hides the target on its first update after the delay and is finished at once.
// "visible": non-zero shows (default 1).
class EffectorWidgetSetVisible : public EffectorWidget {
  public:
    bool loadXml(TiXmlElement* element) override;
    bool getVisible() const { return visible_; }

  protected:
    void apply(float value) override;

    bool visible_ = true;
};

// Fades the target's alpha from `from` to `to`, clamped to [0, 1], and sets `to` at the time end.
// Made without loading it fades from 0 to 1; "from" and "to" default to 1 when loaded.
class EffectorWidgetAlpha : public EffectorWidget {
  public:
    EffectorWidgetAlpha() = default;
    // Delay and duration in seconds.
    EffectorWidgetAlpha(Widget* target, float delaySeconds, float durationSeconds, float from, float to);

    bool loadXml(TiXmlElement* element) override;
    void reverse() override;

    float getFrom() const { return from_; }
    float getTo() const { return to_; }

  protected:
    void apply(float value) override;
    // Sets `to` on the target and finishes once the time has run out.
    void finishAtTimeEnd();

    float from_ = 0.0f;
    float to_ = 1.0f;
};

// Dips the alpha from `from` by amp along half a sine wave (from - sin(e * pi) * amp, clamped to
// [0, 1]) and sets `to` at the time end. "amp" defaults to 0.
class EffectorWidgetAlphaAmp : public EffectorWidgetAlpha {
  public:
    bool loadXml(TiXmlElement* element) override;
    float getAmp() const { return amp_; }

  protected:
    void apply(float value) override;

    float amp_ = 0.0f;
};

// Moves the target's rectangle, each of its four values interpolated, and sets `to` at the time
// end. Built in code; 250 ms unless set.
class EffectorWidgetRectangle : public EffectorWidget {
  public:
    EffectorWidgetRectangle() : EffectorWidget(250.0) {}

    void setFrom(const ofRectangle& from) { from_ = from; }
    void setTo(const ofRectangle& to) { to_ = to; }
    const ofRectangle& getFrom() const { return from_; }
    const ofRectangle& getTo() const { return to_; }
    void reverse() override;

  protected:
    void apply(float value) override;

    ofRectangle from_;
    ofRectangle to_;
};

// Scales the target's rectangle about its middle from `from` to `to` times the base rectangle,
// the target's rectangle captured on the first apply that has a target (kept across restart).
// Finishes at the time end without a further assignment. 250 ms unless loaded; "from" and "to"
// default to 1.
class EffectorWidgetScale : public EffectorWidget {
  public:
    EffectorWidgetScale() : EffectorWidget(250.0) {}

    bool loadXml(TiXmlElement* element) override;
    void reverse() override;

    float getFrom() const { return from_; }
    float getTo() const { return to_; }
    void setRange(float from, float to) {
        from_ = from;
        to_ = to;
    }
    const ofRectangle& getBase() const { return base_; }

  protected:
    void apply(float value) override;

    float from_ = 1.0f;
    float to_ = 1.0f;
    ofRectangle base_;
};

// Pulses the target's uniform scale below `from` along half a sine wave (from - sin(e * pi) * amp,
// clamped to [0, 1], so never above full size) and sets `to` at the time end. Reads only "amp"
// (default 0); from and to stay 1.
class EffectorWidgetScaleAmp : public EffectorWidgetScale {
  public:
    bool loadXml(TiXmlElement* element) override;
    float getAmp() const { return amp_; }

  protected:
    void apply(float value) override;

    float amp_ = 0.0f;
};
