#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "ui/effects/Effector.h"
#include "ui/widgets/Widget.h"

// An invisible widget that runs one action tree on its parent and lets commands and events play,
// pause and stop it. It takes commands under its handler name from its refresh until it is
// deactivated, and listens to its events over the same span.
//
// Commands: "play" (with the parameter "force" it rewinds a playing action too), "stop" (rewinds
// and stops; the widget keeps the values last applied), "pause" (holds the action where it is).
// Events: a JSON payload names the command in "cmd" and forces with "force" true; a list of texts
// names it in its first text (the rest are its parameters); no payload, or an empty first text,
// plays.
class AnimationController : public Widget, public CommandHandler, public EventListener {
  public:
    enum State { kStopped = 0, kPlaying = 1, kPaused = 2 };

    AnimationController() = default;
    explicit AnimationController(const std::string& name) : Widget(name) {}
    ~AnimationController() override;

    // The widget's attributes, then "handler", "autoPlay" (1), "enabled" (1), "events" (names cut
    // at ","); the first child element that makes a loaded effector becomes the action.
    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void deactivate() override;
    void unloadResources() override;
    // Steps a playing action; once it has finished the controller stops. Children are not updated.
    void update(double& dt) override;

    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    // Only while enabled; never consumes the event.
    bool onEvent(Event* event) override;

    // Rewinds a stopped action (with force also a playing or paused one) and plays it.
    void play(bool force);
    // Rewinds the action and stops.
    void stop();
    void pause() { state_ = kPaused; }

    Effector* getAction() const { return action_.get(); }
    // Takes the action over, binding it to the parent when there is one.
    void setAction(std::unique_ptr<Effector> action);
    State getState() const { return state_; }
    const std::string& getHandlerName() const { return handler_; }
    bool isAutoPlay() const { return autoPlay_; }
    void setAutoPlay(bool autoPlay) { autoPlay_ = autoPlay; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    const std::vector<std::string>& getEvents() const { return events_; }

  private:
    void unsubscribe();

    std::string handler_;
    std::unique_ptr<Effector> action_;
    bool autoPlay_ = true;
    State state_ = kStopped;
    std::vector<std::string> events_;
    bool enabled_ = true;
};
