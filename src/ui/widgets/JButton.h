#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "ui/widgets/JImage.h"

class AnimationController;
class JButton;

// Told when a button is clicked.
class JButtonDelegate {
  public:
    virtual ~JButtonDelegate() = default;
    virtual void buttonClicked(JButton* button) = 0;
};

// The clickable picture: one picture per named state, a pressed look while a touch is held on it,
// and on a click (press and release inside, no move outside between) its sound, commands, events,
// message-board messages, delegate and finally "e_user_interaction". While the pointer rests on it
// an additive glow fades in.
//
// The normal state has the empty name; "pressed" and "disabled" are the names the button itself
// knows. Pictures come from the host's image manager and are held between loadOwnResources and
// unloadOwnResources.
//
// A button read from XML has two press animations, child animation controllers that run on the
// button: "button_down_effect" plays while a touch is held, "button_up_effect" when it ends. A
// declared child of that name is used; otherwise one is made from the interface file of that name.
// They show the press only without a "pressed" picture and with the flag kPressEffects.
class JButton : public JImage {
  public:
    // Bits of the button flags.
    static constexpr uint32_t kHoverTracking = 0x100;
    static constexpr uint32_t kPressEffects = 0x200;
    static constexpr char kStatePressed[] = "pressed";
    static constexpr char kStateDisabled[] = "disabled";

    JButton();
    explicit JButton(const std::string& name);
    ~JButton() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void unloadResources() override;
    void loadOwnResources(bool deferred) override;
    void unloadOwnResources() override;
    void update(double& dt) override;
    void beginDraw() override;
    void drawSelf() override;
    bool touchDown(const ofPoint& p) override;
    void touchMoved(const ofPoint& p) override;
    void touchUp(const ofPoint& p) override;
    void touchCancel(const ofPoint& p) override;
    bool hover(const ofPoint& p) override;
    void onChildResized() override;

    // The picture of the normal state; set from code, later loads and unloads leave it alone.
    void setImage(ScalingImage* image) override;
    ScalingImage* getImage() const override;

    // Switches to the state and shows its picture when it has one (else the picture stays).
    void setState(const std::string& state);
    const std::string& getState() const { return state_; }
    // The fetched picture of the state, or null.
    ScalingImage* findStateImage(const std::string& state) const;

    // Performs a click: look, sound, commands, events, messages, delegate, "e_user_interaction".
    void click();
    // Presses and clicks from code. With a "pressed" picture the button stays pressed afterwards.
    void press();
    void addCommand(const std::string& cmd, const std::vector<std::string>& params,
                    const std::string& handler);
    // Forgets every click command.
    void clearCommands() { clickCommands_.clear(); }
    // Tells the delegate of the click.
    virtual void notifyDelegate();

    JButtonDelegate* getDelegate() const { return delegate_; }
    void setDelegate(JButtonDelegate* delegate) { delegate_ = delegate; }
    // A disabled button passes touches to its children, never clicks and keeps its glow as it is.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // A touch that began on the button is held inside it.
    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }
    bool isHoverable() const { return hoverable_; }
    void setHoverable(bool hoverable) { hoverable_ = hoverable; }
    // Strength of the hover glow, 0 to 1.
    float getHoverLevel() const { return hoverLevel_; }
    const std::string& getSound() const { return sound_; }
    void setSound(const std::string& sound) { sound_ = sound; }
    // When not empty at click time it replaces the sound.
    void setClickSoundOverride(const std::string& sound) { clickSoundOverride_ = sound; }
    uint32_t getButtonFlags() const { return buttonFlags_; }
    void setButtonFlags(uint32_t flags) { buttonFlags_ = flags; }
    // Extra scale applied while drawing, for press effects.
    const ofPoint& getPressScale() const { return pressScale_; }
    void setPressScale(const ofPoint& scale) { pressScale_ = scale; }
    // The pressed look is the "pressed" picture laid over the button.
    bool isPressedFromAttribute() const { return pressedFromAttribute_; }
    // The child that shows the "pressed" picture while pressed; null otherwise.
    JImage* getPressedOverlay() const;
    // The press and release animations; null until loaded, or when gone.
    AnimationController* getDownEffect() const;
    AnimationController* getUpEffect() const;

    static constexpr char kDownEffectName[] = "button_down_effect";
    static constexpr char kUpEffectName[] = "button_up_effect";

    const std::map<std::string, std::string>& getStatePaths() const { return statePaths_; }
    const std::vector<Command>& getClickCommands() const { return clickCommands_; }
    const std::vector<std::unique_ptr<Event>>& getClickEvents() const { return clickEvents_; }
    const std::vector<std::pair<std::string, std::string>>& getClickMessages() const {
        return clickMessages_;
    }

  protected:
    void acceptButtonDelegate(JButtonDelegate* delegate) override { delegate_ = delegate; }

  private:
    // Shows a picture and, for a button read without a size, takes its size.
    void showPicture(ScalingImage* picture);
    // The current state's picture, when it has one.
    void showStatePicture();
    void pressLook();
    void releaseLook();
    void removeOverlay();
    // The press animations show the press.
    bool usesPressEffects() const;
    void playDownEffect();
    void playUpEffect();
    // The declared child of that name, else one made from the file; null when the declared child
    // of that name is no animation controller.
    void bindEffect(WidgetRef& effect, bool& created, const char* name, const char* file);
    // The point, in the parent's coordinates, lies inside the bounds.
    bool contains(const ofPoint& p);
    void playSound(const std::string& name) const;

    std::string clickSoundOverride_;
    std::vector<Command> clickCommands_;
    std::string sound_ = "click";
    bool hoverable_ = true;
    JButtonDelegate* delegate_ = nullptr;
    WidgetRef downEffect_;
    WidgetRef upEffect_;
    bool downEffectCreated_ = false;
    bool upEffectCreated_ = false;
    std::map<std::string, std::string> statePaths_;
    std::map<std::string, ScalingImage*> stateImages_;  // the image manager's
    bool enabled_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
    float hoverLevel_ = 0.0f;
    ofPoint pressScale_{1.0f, 1.0f, 0.0f};
    std::string state_;
    uint32_t buttonFlags_ = kHoverTracking | kPressEffects;
    std::vector<std::unique_ptr<Event>> clickEvents_;
    WidgetRef pressedOverlay_;
    std::vector<std::pair<std::string, std::string>> clickMessages_;
    bool pressedFromAttribute_ = false;
    bool autoSize_ = false;  // read from XML without a size: takes the picture's
};
