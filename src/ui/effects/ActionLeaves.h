#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "kit/ofPoint.h"
#include "ui/effects/Action.h"
#include "ui/effects/CatmullRomSpline.h"
#include "ui/effects/EffectorGroup.h"
#include "ui/widgets/JImage.h"

// The leaves of action trees. Each runs its time whether or not it has a target of its kind; the
// widget operations are skipped while it has none.

// Moves the target along a Catmull-Rom curve through the points, built on the first apply; with
// centre mode the curve gives the widget's middle rather than its corner. Finished once the eased
// value reaches 1.
class ActionMoveSpline : public Action {
  public:
    // "center" (non-zero: centre mode); "Point" children with "coor_x" and "coor_y" (0).
    bool loadXml(TiXmlElement* element) override;

    // Add the points before the first update; later ones are not part of the curve.
    void addPoint(const ofPoint& point) { points_.push_back(point); }
    const std::vector<ofPoint>& getPoints() const { return points_; }
    void setCenter(bool center) { center_ = center; }
    bool isCentered() const { return center_; }

  protected:
    void apply(float value) override;

  private:
    std::vector<ofPoint> points_;
    std::unique_ptr<CatmullRomSpline> spline_;
    bool center_ = false;
};

// Turns the target from `from` to `to` degrees, the angle brought into [0, 360). Finished at the
// time end without a final assignment.
// Shows frames of an animated image in turn: "Frame" children, each with "idx" (0 when missing),
// in document order; the eased value picks one of them. Other pictures are left alone.
class ActionAniImage : public ActionTarget<JImage> {
  public:
    bool loadXml(TiXmlElement* element) override;

    const std::vector<int>& getFrames() const { return frames_; }

  protected:
    void apply(float value) override;

  private:
    std::vector<int> frames_;
};

class ActionRotate : public ActionTarget<Widget> {
  public:
    // "from" (a number, or a range "a, b" drawn once), "to" (0) and "by": when "by" is not 0 the
    // end is from + by.
    bool loadXml(TiXmlElement* element) override;

    float getFrom() const { return from_; }
    float getTo() const { return to_; }

  protected:
    void apply(float value) override;

  private:
    float from_ = 0.0f;
    float to_ = 0.0f;
};

// Does nothing for its delay plus its duration. "range" ("-1 0"), two numbers: when the first is 0
// or more the delay becomes a random time of up to |second| seconds (none when |first| + second is
// not above 0); a negative first keeps "delay".
class ActionWait : public Action {
  public:
    bool loadXml(TiXmlElement* element) override;

  protected:
    void apply(float value) override;
};

// Scales the target's transform from `from` to `to` and sets `to` at the time end; z stays 0
// except for the uniform scale, which scales all three axes. Made without loading both points are
// (0, 0, 0); loaded they default to 1.
class ActionScale : public ActionTarget<Widget> {
  public:
    ActionScale() = default;
    ActionScale(const ofPoint& from, const ofPoint& to) : from_(from), to_(to) {}
    // The same scale on every axis, over the duration with the easing, on the target.
    ActionScale(Widget* target, float from, float to, double durationMs, EasingFunction easing)
        : from_(from, from, from), to_(to, to, to), allAxes_(true) {
        setTarget(target);
        setDuration(durationMs);
        setEasing(easing);
    }

    // "from_x", "from_y", "to_x", "to_y" (1).
    bool loadXml(TiXmlElement* element) override;
    void reverse() override;

    const ofPoint& getFrom() const { return from_; }
    const ofPoint& getTo() const { return to_; }

  protected:
    void apply(float value) override;
    // The scale for the eased value.
    ofPoint scaleAt(float value) const;

    ofPoint from_{0.0f, 0.0f, 0.0f};
    ofPoint to_{0.0f, 0.0f, 0.0f};
    bool allAxes_ = false;
};

// A button's press animation: drives the press scale of a button target (which its drawing
// multiplies in) instead of its transform. Finished at the time end without a final assignment; on
// any other target it only runs its time.
class ActionButtonScale : public ActionScale {
  protected:
    void apply(float value) override;
};

// Sends its command once, on the first update after its delay, and is finished then.
class ActionSendCmd : public Action {
  public:
    // "handler", "cmd", "tag", "param" and "Param" children with "value", as commands are read.
    bool loadXml(TiXmlElement* element) override;
    void update(double& dtMs) override;
    void finish() override;

    const Command& getCommand() const { return command_; }
    void setCommand(const Command& command) { command_ = command; }

  private:
    // Finished, then the command; reports the end only when the action survived the command.
    void fire();

    Command command_;
};

// Posts its event once, on the first update after its delay, and is finished then: with a payload
// object an event carrying it; else with JSON text an event carrying the parsed document; else an
// event carrying the list of texts. The action is the sender of the first and the last kind.
class ActionSendEvent : public Action {
  public:
    // "event", "param" (texts cut at "," and ";", empty pieces dropped) and the element's text as
    // JSON. Loading drops a payload object.
    bool loadXml(TiXmlElement* element) override;
    void update(double& dtMs) override;
    void finish() override;

    const std::string& getEventName() const { return event_; }
    void setEventName(const std::string& name) { event_ = name; }
    const std::vector<std::string>& getParams() const { return params_; }
    void setParams(const std::vector<std::string>& params) { params_ = params; }
    const std::string& getJson() const { return json_; }
    void setJson(const std::string& json) { json_ = json; }
    Event::UserData* getPayload() const { return payload_.get(); }
    void setPayload(std::unique_ptr<Event::UserData> payload) { payload_ = std::move(payload); }

  private:
    // Finished, then the event; reports the end only when the action survived the posting.
    void fire();

    std::string event_;
    std::vector<std::string> params_;
    std::string json_;
    // Shared with a posting that runs, which a listener destroying the action must not cut short.
    std::shared_ptr<Event::UserData> payload_;
};

// Blends the target's colour from `from` to `to` channel by channel and sets `to` at the time end.
class ActionColor : public ActionTarget<IColor> {
  public:
    ActionColor() = default;
    ActionColor(uint32_t from, uint32_t to) : from_(from), to_(to) {}

    // "from", "to" (hexadecimal AARRGGBB, 0).
    bool loadXml(TiXmlElement* element) override;

    uint32_t getFrom() const { return from_; }
    uint32_t getTo() const { return to_; }

  protected:
    void apply(float value) override;

  private:
    uint32_t from_ = 0;
    uint32_t to_ = 0;
};

// Plays a sound effect, or with voice a voice line, once its delay has passed, when the sound
// manager's switch for that kind is on; finished then in any case.
class ActionPlaySound : public Action {
  public:
    // "sound", "voice" (non-zero plays a voice).
    bool loadXml(TiXmlElement* element) override;

    const std::string& getSound() const { return sound_; }
    void setSound(const std::string& sound) { sound_ = sound; }
    bool isVoice() const { return voice_; }
    void setVoice(bool voice) { voice_ = voice; }

  protected:
    void apply(float value) override;

  private:
    std::string sound_;
    bool voice_ = false;
};

// Marks the target for deletion once its delay has passed, so its parent removes it at its next
// update; finished then.
class ActionMarkedForDelete : public Action {
  protected:
    void apply(float value) override;
};

// Fades the target in while it grows from half size: an alpha fade from 0 to 1 and a scale from
// 0.5 to 1, run side by side with the popup's duration and easing (copied when the target is bound,
// so bind after loading). The popup's own delay is not used.
class EffectorWidgetPopup : public EffectorWidget {
  public:
    EffectorWidgetPopup();
    ~EffectorWidgetPopup() override;

    void update(double& dtMs) override;
    bool isFinished() const override;
    // Rewinds both parts.
    void restart() override;
    void setTarget(Widget* target) override;
    void reverse() override;

    EffectorWidgetAlpha* getAlphaPart() const { return alphaPart_.get(); }
    ActionScale* getScalePart() const { return scalePart_.get(); }

  private:
    // The group that runs the parts; it does not own them.
    EffectorGroup parts_;
    std::unique_ptr<EffectorWidgetAlpha> alphaPart_;
    std::unique_ptr<ActionScale> scalePart_;
};
