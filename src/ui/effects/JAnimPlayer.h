#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/ObjectFactory.h"
#include "ui/effects/JAniFrame.h"
#include "ui/widgets/Widget.h"

class TiXmlElement;

// The keys of one widget of the current screen, ordered by time (one key per time). The widget is
// named by a path of names cut at blanks, "/" and ","; each name is searched below the widget
// found for the one before it, the first below the current screen.
//
// XML: "name" (the path); the children are keys, made by their element names. Keys whose time is
// not a finite number are skipped.
class JTarget : public im::FactoryObject {
  public:
    using FrameMap = std::map<double, std::unique_ptr<JAniFrame>>;

    virtual void load(const TiXmlElement* element);
    // Finds the widget on the screen shown now; none without a screen, with an empty path, or when
    // a name of the path is not found.
    void resolve();
    // Applies the latest key at or before timeMs, towards the key after it; nothing before the
    // first key.
    virtual void apply(double timeMs);
    // Re-arms every one-shot key.
    void reset();

    const std::string& getName() const { return name_; }
    // Null while unresolved, unfound, or once the widget is destroyed.
    Widget* getTarget() const { return target_.get(); }
    const FrameMap& getFrames() const { return frames_; }

  private:
    std::string name_;
    WidgetRef target_;
    FrameMap frames_;
};

// One named animation: targets in document order and the time played so far. It runs on past its
// last keys, which hold their values, and never starts over by itself.
//
// XML: "name"; the children are targets, made by their element names.
class JAnim : public im::FactoryObject {
  public:
    // The longest time one application of the targets may cover: a long frame is replayed in
    // sub-steps of at most this many milliseconds.
    static constexpr double kMaxStepMs = 1000.0 / 30.0;

    virtual void load(const TiXmlElement* element);
    // Advances the time by dtMs in sub-steps, applying every target after each.
    virtual void update(double dtMs);
    // Time 0, every one-shot key re-armed.
    void reset();
    // Finds every target's widget on the screen shown now.
    void resolveTargets();

    double getTime() const { return time_; }
    void setTime(double timeMs) { time_ = timeMs; }
    const std::string& getName() const { return name_; }
    const std::vector<std::unique_ptr<JTarget>>& getTargets() const { return targets_; }

  private:
    double time_ = 0.0;
    std::string name_;
    std::vector<std::unique_ptr<JTarget>> targets_;
};

// Plays keyframe animations on widgets of the current screen. An animation starts when the player
// is activated (the one named "auto") or when the event named "event" arrives with a JSON payload
// naming it in "name" (an unknown name stops playing) and setting "loop" (only the boolean true).
// Other payloads are logged and ignored. The current animation advances with every update.
//
// XML: the widget attributes, "auto", "loop" (integer, default 0), "event"; the children are
// animations, made by their element names (one per name, the first stays).
class JAnimPlayer : public Widget, public EventListener {
  public:
    JAnimPlayer() = default;
    ~JAnimPlayer() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    // Resolves every animation's targets and sets its time to 0, starts the "auto" animation, and
    // listens to the start event.
    void activate() override;
    // The children, then the current animation.
    void update(double& dt) override;
    // Never consumes the event.
    bool onEvent(Event* event) override;

    // The animation of that name; null when there is none.
    JAnim* findAnim(const std::string& name) const;
    JAnim* getCurrent() const { return current_; }
    bool isLooping() const { return loop_; }
    const std::string& getEventName() const { return eventName_; }
    const std::string& getAutoName() const { return autoName_; }
    const std::map<std::string, std::unique_ptr<JAnim>>& getAnims() const { return anims_; }

  private:
    // Makes the animation of name current (none for an unknown name) and restarts it.
    void start(const std::string& name);

    JAnim* current_ = nullptr;
    bool loop_ = false;
    std::map<std::string, std::unique_ptr<JAnim>> anims_;
    std::string eventName_;
    std::string autoName_;
};
