#pragma once

#include <functional>
#include <string>

#include "foundation/EventDispatcher.h"
#include "ui/widgets/JButton.h"

class JCheckButton;

// Asked to confirm a change of a check button. It answers through the callback, at once or later:
// true completes the change, false undoes it.
class JCheckButtonDelegate {
  public:
    virtual ~JCheckButtonDelegate() = default;
    virtual void checkButtonChanging(JCheckButton* button, std::function<void(bool)> confirm) = 0;
};

// A button with an on/off state shown by its direct children "on" and "off". A click does not flip
// the state: the button becomes pending, dims the shown child and asks its delegate, whose answer
// makes the change final. Pending buttons refuse touches. Without any delegate the change is
// confirmed at once.
class JCheckButton : public JButton {
  public:
    enum CheckState : int {
        kOn = 0,
        kOnPending = 1,
        kOff = 2,
        kOffPending = 3,
    };
    static constexpr char kOnChild[] = "on";
    static constexpr char kOffChild[] = "off";

    JCheckButton() = default;
    explicit JCheckButton(const std::string& name) : JButton(name) {}

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    bool touchDown(const ofPoint& p) override;
    void touchUp(const ofPoint& p) override;
    // Asks the check delegate instead of telling the button delegate, while the state is pending.
    void notifyDelegate() override;

    // Asks the delegate to confirm the pending change; confirms it at once when there is none.
    virtual void notifyCheckDelegate();
    // On a pending state true completes the change and false undoes it; on a settled state true
    // switches on and false off. The children then show the new state.
    virtual void confirmChange(bool accept);
    // Shows "on" in the on states and "off" in the off states, dimmed while pending; only when both
    // children exist.
    void updateStateImages();

    int getCheckState() const { return checkState_; }
    bool isPending() const { return checkState_ == kOnPending || checkState_ == kOffPending; }
    JCheckButtonDelegate* getCheckDelegate() const { return checkDelegate_; }
    void setCheckDelegate(JCheckButtonDelegate* delegate) { checkDelegate_ = delegate; }
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    Widget* getOnWidget() const { return onWidget_.get(); }
    Widget* getOffWidget() const { return offWidget_.get(); }

  protected:
    void setCheckState(int state) { checkState_ = state; }
    // Hands the delegate this button and a callback to confirmChange; the callback does nothing once
    // the button is gone.
    void askDelegate(JCheckButtonDelegate* delegate);

  private:
    int checkState_ = kOff;
    JCheckButtonDelegate* checkDelegate_ = nullptr;
    WidgetRef onWidget_;
    WidgetRef offWidget_;
    bool readOnly_ = false;
};

// A check button that, once switched on, switches off the other radio buttons of its layout and
// group through "event_radio_button_change". Only the user switches it on; a button that is on
// refuses touches.
class JRadioButton : public JCheckButton, public EventListener {
  public:
    static constexpr char kCurrentLayout[] = "current";

    JRadioButton();
    explicit JRadioButton(const std::string& name);
    ~JRadioButton() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    bool touchDown(const ofPoint& p) override;
    void touchUp(const ofPoint& p) override;
    // Asks the radio delegate, else the check delegate; confirms at once when neither is set.
    void notifyCheckDelegate() override;
    // The check button's rule; an accepted change is posted to the group.
    void confirmChange(bool accept) override;
    bool onEvent(Event* event) override;

    const std::string& getLayoutScope() const { return layoutScope_; }
    const std::string& getGroup() const { return group_; }
    JCheckButtonDelegate* getRadioDelegate() const { return radioDelegate_; }
    void setRadioDelegate(JCheckButtonDelegate* delegate) { radioDelegate_ = delegate; }

  private:
    std::string layoutScope_;
    std::string group_;
    JCheckButtonDelegate* radioDelegate_ = nullptr;
};
