#pragma once

#include <memory>

#include <cstdint>
#include <string>

#include "kit/ofRectangle.h"
#include "ui/effects/Effector.h"
#include "ui/effects/EffectorChain.h"
#include "ui/widgets/Widget.h"

class Dialog;
class DialogManager;

// The value a poster hands over with a dialog (a number or a pointer); passed on unchanged.
using DialogTag = std::intptr_t;

// Told when a posted dialog is shown and when it has gone. Both do nothing here.
class DialogDelegate {
  public:
    DialogDelegate() = default;
    // A copy is another listener: it gets a life of its own.
    DialogDelegate(const DialogDelegate&) {}
    DialogDelegate& operator=(const DialogDelegate&) { return *this; }
    virtual ~DialogDelegate() = default;
    virtual void onDialogShow(Dialog* /*dialog*/, DialogTag /*tag*/) {}
    virtual void onDialogResult(Dialog* /*dialog*/, DialogTag /*tag*/) {}
    // Expires when the listener is destroyed, so that queued dialogs never call a listener that is
    // gone (a screen unloaded while its box waits).
    std::weak_ptr<const void> dialogDelegateLife() const { return life_; }

  private:
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

// Puts a dialog on screen and takes it off again, without deleting it. Both do nothing here.
class DialogLayoutDelegate {
  public:
    DialogLayoutDelegate() = default;
    DialogLayoutDelegate(const DialogLayoutDelegate&) {}
    DialogLayoutDelegate& operator=(const DialogLayoutDelegate&) { return *this; }
    virtual ~DialogLayoutDelegate() = default;
    // Expires when the host is destroyed.
    std::weak_ptr<const void> dialogHostLife() const { return life_; }
    virtual void showDialog(Dialog* /*dialog*/, DialogTag /*tag*/) {}
    virtual void hideDialog(Dialog* /*dialog*/, DialogTag /*tag*/) {}

  private:
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

// A widget shown over a screen for a while: posted to a DialogManager with a host and a listener,
// it animates in, takes the touches while its host's widgets get none, animates out when
// dismissed, and the queue then takes it off and tells the listener. The host and the queue never
// delete it; its owner does, or posts it again.
//
// Both animations are made from one effector class named by "animate" (none when empty or not a
// widget effector). The property "sfx_dlg_appear" / "sfx_dlg_dismiss" names the sound of each;
// "play_list" names music played while the dialog is up.
//
// The constructors touch nothing outside the dialog, so a dialog may be built on another thread
// and posted from there; everything else runs on the main thread.
class Dialog : public Widget, public EffectorDelegate {
  public:
    Dialog();
    explicit Dialog(const std::string& name);
    ~Dialog() override;

    // The widget's load, then "animate" (kept when absent) and "play_list"; the rectangle loaded
    // is where the dialog rests.
    void load(const std::string& file, const TiXmlElement* element) override;
    // Shows the dialog from its starting state: at its resting rectangle, the appear animation
    // started, "e_dialog_show" posted, its sound and play list started.
    void refresh() override;
    // Puts the music back, unloads as every widget does and posts "e_dialog_hide".
    void unloadResources() override;
    // Handled and ignored while the dialog animates.
    bool touchDown(const ofPoint& p) override;
    // The animation, then the children.
    void update(double& dt) override;
    // The back key cancels the dialog (once: nothing while it closes); other keys go to the
    // children.
    void keyPressed(int key) override;

    // Starts the dismiss animation and lets the queue move on to the next dialog; the queue takes
    // this one off once the animation has ended. Does nothing while the dialog is already closing.
    virtual void dismiss();
    // Deactivates and unloads at once, without animation and without telling the queue.
    virtual void closeNow();
    // A hook for subclasses that record why they were cancelled.
    virtual void onCancel();
    // onCancel, then dismiss.
    virtual void cancel();

    // The appear animation has ended: back to the resting rectangle.
    void effectorFinished(Effector* effector) override;

    // True while dialogs this one made and listens to are still to come back from their queue; a
    // queue that owns this dialog keeps it until then.
    virtual bool holdsDialogs() const { return false; }

    bool isAnimating() const { return !effects_.isFinished(); }
    // The animation that runs now, or null.
    const Effector* runningAnimation() const { return effects_.running(); }
    bool isClosing() const { return closing_; }
    // The queue whose current dialog this is; null otherwise. Set and cleared by the queue.
    DialogManager* getManager() const { return manager_; }
    void setManager(DialogManager* manager) { manager_ = manager; }
    const std::string& getAnimate() const { return animate_; }
    const std::string& getPlayList() const { return playList_; }
    const ofRectangle& getRestRect() const { return restRect_; }

  private:
    // Appends the effector class of animate_, bound to this dialog, to effects_; nothing when the
    // class is unknown or is not a widget effector.
    void startAnimation(EasingFunction easing, double durationMs, bool reversed);
    // Plays the sound named by that property, when sounds are on.
    void playPropertySound(const std::string& property);

    DialogManager* manager_ = nullptr;
    std::string animate_;
    EffectorChain effects_;
    bool closing_ = false;
    ofRectangle restRect_;
    std::string playList_;
    std::string previousPlayList_;
};
