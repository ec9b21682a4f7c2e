#pragma once

#include <string>

#include "kit/ofPoint.h"
#include "ui/UiNames.h"
#include "ui/dialogs/Dialog.h"
#include "ui/widgets/Widget.h"

// Slide to reset: the player drags the knob sideways onto the target; let go near enough, a box
// asks whether the game is to be reset, and "yes" resets the game named by "reset" and plays it
// again. Let go too early, or answered otherwise, the knob slides back to its start. The fading
// child turns transparent as the knob nears it. Knob, target and fader are direct children.
//
// XML: "drag", "target", "alpha" (names of the knob, target and fading children), "reset" (the
// game), "threshold" (the horizontal distance under which a release asks; 1 or less becomes 30 %
// of the target's width at refresh).
class DragResetWidget : public Widget, public DialogDelegate {
  public:
    enum State { kIdle = 0, kDragging = 1, kReturning = 2, kAsking = 3 };
    static constexpr double kThresholdShare = 0.3;
    static constexpr const char* kConfirmMessage = ui_texts::kResetConfirm;
    static constexpr char kPlayCommand[] = "play_episode";

    DragResetWidget() = default;

    void load(const std::string& file, const TiXmlElement* element) override;
    // Records the knob's start and sets a default threshold.
    void refresh() override;
    bool touchDown(const ofPoint& p) override;
    void touchMoved(const ofPoint& p) override;
    void touchUp(const ofPoint& p) override;
    // The knob's return and the fader's alpha, then the widget's update.
    void update(double& dt) override;
    // The confirmation box's answer.
    void onDialogResult(Dialog* dialog, DialogTag tag) override;

    int getState() const { return state_; }
    float getThreshold() const { return threshold_; }
    const ofPoint& getStart() const { return start_; }
    const std::string& getResetName() const { return resetName_; }
    Widget* getKnob() const { return knob_.get(); }
    Widget* getTarget() const { return target_.get(); }
    Widget* getFader() const { return fader_.get(); }

  private:
    ofPoint start_;
    ofPoint grabOffset_;
    WidgetRef knob_;
    WidgetRef target_;
    WidgetRef fader_;
    int state_ = kIdle;
    std::string resetName_;
    float threshold_ = 0.0f;
};
