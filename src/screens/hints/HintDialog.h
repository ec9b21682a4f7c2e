#pragma once

#include <string>

#include "foundation/EventDispatcher.h"
#include "ui/dialogs/Dialog.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Widget.h"

// Told which kind of hint the player chose in a hint dialog: 1, 2 or 3, the goods "hint1",
// "hint2" and "hint3".
class HintDialogDelegate {
  public:
    virtual ~HintDialogDelegate() = default;
    virtual void onHintChosen(int kind) = 0;
};

// The box of the three hints: its direct children "1", "2" and "3" are the entries. It closes on
// a tap outside it and on "event_kill_hint_dialog", and posts "event_open_hint_dialog" each time
// it is refreshed.
class HintDialog : public Dialog, public EventListener {
  public:
    static constexpr char kDefaultFile[] = "hint/hint.xml";

    HintDialog();
    // Empty file: the default layout.
    explicit HintDialog(const std::string& file);
    ~HintDialog() override;

    // Hands the delegate to the entries, then listens for the kill event and posts the open event.
    void refresh() override;
    // Off screen it stops listening, so a hidden dialog takes no kill event from the screen.
    void unloadResources() override;
    // Dismisses on "event_kill_hint_dialog" (once: a dialog already closing stays as it is); takes
    // every event it hears.
    bool onEvent(Event* event) override;
    // Nothing while animating; a touch no child takes outside the bounds dismisses. Always handled.
    bool touchDown(const ofPoint& p) override;

    void setDelegate(HintDialogDelegate* delegate) { delegate_ = delegate; }
    HintDialogDelegate* getDelegate() const { return delegate_; }

  private:
    HintDialogDelegate* delegate_ = nullptr;
};

// One entry of the hint dialog, named after its kind ("1", "2", "3"), showing the good "hint" +
// name: its count, "use_enable" while there is a hint, otherwise "use_disable", the time to the
// next free hint and the recharge bar. "use_enable" reports the kind to the delegate; "buy" and
// "use_disable" open the shop at that hint.
class StaticHintItem : public Widget, public JButtonDelegate {
  public:
    StaticHintItem();
    explicit StaticHintItem(const std::string& name);
    ~StaticHintItem() override;

    // Becomes the delegate of its three buttons, then updates its view.
    void refresh() override;
    // Follows the good every frame.
    void update(double& dt) override;
    virtual void updateView();
    void buttonClicked(JButton* button) override;

    void setDelegate(HintDialogDelegate* delegate) { delegate_ = delegate; }
    HintDialogDelegate* getDelegate() const { return delegate_; }

  private:
    HintDialogDelegate* delegate_ = nullptr;
};
