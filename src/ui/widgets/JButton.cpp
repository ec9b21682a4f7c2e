/*
 * Runs a clickable picture from layout reading to drawing. Loading fills a table of picture paths
 * by state name, the resource calls turn those paths into held pictures, and the current state
 * picks the one on screen. Touches drive one pressed flag: a press inside sets it, leaving the
 * bounds clears it, and a release inside while it is still set leads to the click. The click sends
 * its outputs in a fixed order and checks after the steps that run foreign handlers whether the
 * button still exists. Hover is tracked apart from touches and feeds a glow level that update
 * moves and drawing reads.
 */
#include "ui/widgets/JButton.h"

#include <tinyxml.h>

#include <algorithm>

#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/SimpleMessageQueue.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "graphics/ImageLoaderThread.h"
#include "graphics/ImageManager.h"
#include "kit/ofGraphics.h"
#include "sound/SoundManager.h"
#include "ui/UiHost.h"
#include "ui/effects/AnimationController.h"

namespace {

// Glow strength gained per second while hovered, and lost per second otherwise.
constexpr double kGlowRise = 2.5;
constexpr double kGlowFall = -2.0;
// Share of the widget's alpha that the glow's second, additive drawing of the picture gets.
constexpr float kGlowAlpha = 0.3f;
// At or below this level the second drawing is skipped; its alpha would come to 0 there anyway
// (255 * 0.001 * 0.3 is under 1).
constexpr float kGlowVisible = 0.001f;

constexpr char kHoverSoundProperty[] = "sfx_btn_hover";
constexpr char kDownEffectFile[] = "interface/button_down_effect.xml";
constexpr char kUpEffectFile[] = "interface/button_up_effect.xml";

// Both sides must be zero: a rectangle of 100 by 0 counts as having a size.
bool noSize(const ofRectangle& r) {
    return r.width == 0.0f && r.height == 0.0f;
}

}  // namespace

JButton::JButton() = default;

JButton::JButton(const std::string& name) : JImage(name) {}

JButton::~JButton() = default;

// --- loading ----------------------------------------------------------------------------------------

void JButton::load(const std::string& file, const TiXmlElement* element) {
    // The widget's attributes only: a button has no source rectangle and no load priority.
    Widget::load(file, element);
    // Must be taken right after the base load, while the rectangle still holds what was read; a
    // picture shown later may change it.
    if (noSize(getRect())) autoSize_ = true;
    if (element == nullptr) return;

    const std::string image = getXmlString(element, "image");
    // The attributes use emplace, which leaves an existing entry alone, while the State children
    // below assign and so win over an attribute for the same state.
    if (!image.empty()) statePaths_.emplace("", normalizePath(file, image));
    const std::string pressed = getXmlString(element, "pressed");
    if (!pressed.empty()) {
        statePaths_.emplace(kStatePressed, normalizePath(file, pressed));
        pressedFromAttribute_ = true;
    }
    // The current sound is the fallback, so an element without the attribute keeps the one already
    // set.
    sound_ = getXmlString(element, "sound", sound_);
    if (element->Attribute("hoverable") != nullptr) hoverable_ = getXmlInt(element, "hoverable") != 0;
    readXmlCommands(element, clickCommands_, "Click");
    for (const TiXmlElement* state = element->FirstChildElement("State"); state != nullptr;
         state = state->NextSiblingElement("State")) {
        const std::string name = getXmlString(state, "name");
        const std::string path = getXmlString(state, "image");
        if (name.empty() || path.empty()) continue;
        statePaths_[name] = normalizePath(file, path);
        // A State child named "pressed" takes over from the attribute and turns the overlay look
        // off. With pressed="a.png" and such a child naming b.png, the path is b.png and a touch
        // is shown by the press effects, if the flag allows them.
        if (name == kStatePressed) pressedFromAttribute_ = false;
    }
    if (element->Attribute("flip_x") != nullptr) setFlipX(getXmlInt(element, "flip_x") != 0);
    if (element->Attribute("flip_y") != nullptr) setFlipY(getXmlInt(element, "flip_y") != 0);
    EventDispatcher::readXmlEvents(element, clickEvents_, this);
    // Cleared first, so loading again replaces the messages and does not append to them.
    clickMessages_.clear();
    for (const TiXmlElement* message = element->FirstChildElement("Message"); message != nullptr;
         message = message->NextSiblingElement("Message")) {
        const char* name = message->Attribute("name");
        const char* value = message->Attribute("value");
        // An empty value is kept as a message; a missing value, or a missing or empty name, drops
        // the entry.
        if (name == nullptr || value == nullptr || *name == '\0') continue;
        clickMessages_.emplace_back(name, value);
    }
    bindEffect(downEffect_, downEffectCreated_, kDownEffectName, kDownEffectFile);
    bindEffect(upEffect_, upEffectCreated_, kUpEffectName, kUpEffectFile);
}

void JButton::bindEffect(WidgetRef& effect, bool& created, const char* name, const char* file) {
    // Only a controller made here may be removed later. Keeping it apart from declared children
    // also stops the search below from taking it for a declared one on a second load.
    Widget* made = created ? effect.get() : nullptr;
    Widget* declared = nullptr;
    for (Widget* child : getChildren()) {
        if (child != made && child->getName() == name) {
            declared = child;
            break;
        }
    }
    if (declared != nullptr) {
        // Read again with a child of that name of its own (a file the button includes had none).
        if (made != nullptr) removeChild(made);
        effect = dynamic_cast<AnimationController*>(declared) != nullptr ? declared : nullptr;
        created = false;
        return;
    }
    // No declared child, but an effect from an earlier load is still alive: it is kept, so
    // repeated loads do not stack up controllers.
    if (effect.get() != nullptr) return;
    auto* controller = new AnimationController(name);
    loadXmlFile(controller, file);
    controller->setOwned(true);
    addChild(controller, kDefaultZOrder, true);
    controller->refresh();
    effect = controller;
    created = true;
}

void JButton::addCommand(const std::string& cmd, const std::vector<std::string>& params,
                         const std::string& handler) {
    clickCommands_.emplace_back(cmd, params, handler);
}

// --- pictures ---------------------------------------------------------------------------------------

void JButton::loadOwnResources(bool deferred) {
    ImageManager* images = uiHost().getImageManager();
    if (images == nullptr) return;
    for (const auto& [state, path] : statePaths_) {
        if (path.empty()) continue;
        // A deferred call only queues the path with the loader thread and stores nothing. A later
        // call with deferred false puts the picture in the table, and the count check keeps a
        // repeated call from fetching it twice, which matches the single release in
        // unloadOwnResources.
        if (deferred) {
            if (ImageLoaderThread* loader = images->getLoader()) loader->requestLoad(path);
        } else if (stateImages_.count(state) == 0) {
            if (ScalingImage* picture = images->getImage(path)) stateImages_[state] = picture;
        }
    }
}

void JButton::unloadOwnResources() {
    // The pressed overlay shows the pressed picture without a reference of its own: it goes before
    // the picture is given back (a press whose release never came would leave it pointing there).
    removeOverlay();
    ImageManager* images = uiHost().getImageManager();
    if (images == nullptr) return;
    // Walks the paths, not the held pictures, so a picture handed in through setImage, whose path
    // was erased, is neither released nor dropped.
    for (const auto& [state, path] : statePaths_) {
        if (path.empty()) continue;
        const auto held = stateImages_.find(state);
        if (held == stateImages_.end()) continue;
        // The picture on screen is given back too; refresh shows it again.
        if (held->second != nullptr && JImage::getImage() == held->second) clearImage();
        if (held->second != nullptr) images->releaseImage(path);
        stateImages_.erase(held);
    }
}

void JButton::refresh() {
    JImage::refresh();
    // JImage holds one picture, the one on screen, while this class holds one for each state; the
    // current state has to be put back on screen after an unload.
    ScalingImage* picture = findStateImage(state_);
    // A state without a picture showed the normal one; unloading took that off the screen.
    if (picture == nullptr && JImage::getImage() == nullptr) picture = findStateImage("");
    if (picture != nullptr) showPicture(picture);
    pressScale_ = ofPoint(1.0f, 1.0f, 0.0f);
}

void JButton::unloadResources() {
    JImage::unloadResources();
    pressed_ = false;
}

ScalingImage* JButton::findStateImage(const std::string& state) const {
    const auto found = stateImages_.find(state);
    return found != stateImages_.end() ? found->second : nullptr;
}

void JButton::setImage(ScalingImage* image) {
    const auto path = statePaths_.find("");
    if (path != statePaths_.end()) {
        // A picture fetched for that path is given back: nothing would release it later.
        ScalingImage* fetched = findStateImage("");
        ImageManager* images = uiHost().getImageManager();
        if (fetched != nullptr && fetched != image && images != nullptr && !path->second.empty())
            images->releaseImage(path->second);
        // Without a path, loadOwnResources has nothing to fetch for the normal state and cannot
        // replace the picture given here.
        statePaths_.erase(path);
    }
    stateImages_[""] = image;
    const auto shown = stateImages_.find(state_);
    if (shown != stateImages_.end()) showPicture(shown->second);
}

ScalingImage* JButton::getImage() const {
    return findStateImage("");
}

void JButton::showPicture(ScalingImage* picture) {
    JImage::setImage(picture);
    // The size follows the picture only when neither the layout nor the loaded rectangle gave one;
    // a null picture leaves the size as it was.
    if (autoSize_ && picture != nullptr && noSize(getLoadedRect())) updateSize(true);
}

void JButton::showStatePicture() {
    if (ScalingImage* picture = findStateImage(state_)) showPicture(picture);
}

void JButton::setState(const std::string& state) {
    // Setting the current state again does nothing, so an overlay from a running touch stays.
    if (state == state_) return;
    removeOverlay();
    state_ = state;
    showStatePicture();
}

void JButton::onChildResized() {
    if (autoSize_ && noSize(getLoadedRect())) fitToContent(false);
}

// --- pressed look -----------------------------------------------------------------------------------

JImage* JButton::getPressedOverlay() const {
    return dynamic_cast<JImage*>(pressedOverlay_.get());
}

AnimationController* JButton::getDownEffect() const {
    return dynamic_cast<AnimationController*>(downEffect_.get());
}

AnimationController* JButton::getUpEffect() const {
    return dynamic_cast<AnimationController*>(upEffect_.get());
}

bool JButton::usesPressEffects() const {
    // The overlay and the animations exclude each other: a "pressed" attribute silences the
    // animations even when the flag is set.
    return !pressedFromAttribute_ && (buttonFlags_ & kPressEffects) != 0;
}

void JButton::playDownEffect() {
    if (!usesPressEffects()) return;
    if (AnimationController* down = getDownEffect()) down->play(true);
}

void JButton::playUpEffect() {
    if (!usesPressEffects()) return;
    AnimationController* down = getDownEffect();
    AnimationController* up = getUpEffect();
    // Both controllers are needed. With only one of them the release plays nothing and a running
    // press animation is not stopped here.
    if (down == nullptr || up == nullptr) return;
    down->stop();
    up->play(true);
}

// Without a "pressed" picture the press effects show the press, when a button has them.
void JButton::pressLook() {
    if (!pressedFromAttribute_ || getPressedOverlay() != nullptr) return;
    auto* overlay = new JImage(kStatePressed);
    overlay->setImage(findStateImage(kStatePressed));
    // Child coordinates start at the button's own corner, so the overlay begins at 0, 0 whatever
    // the button's position.
    overlay->setRect(ofRectangle(0.0f, 0.0f, getRect().width, getRect().height));
    overlay->setOwned(true);
    addChild(overlay, 0, true);
    pressedOverlay_ = overlay;
}

void JButton::releaseLook() {
    if (!pressedFromAttribute_) return;
    removeOverlay();
    showStatePicture();
}

void JButton::removeOverlay() {
    Widget* overlay = pressedOverlay_.get();
    // The reference is cleared before the removal, so a call that comes back during removeChild
    // finds no overlay.
    pressedOverlay_ = WidgetRef();
    if (overlay != nullptr) removeChild(overlay);
}

// --- touches ----------------------------------------------------------------------------------------

bool JButton::contains(const ofPoint& p) {
    return getBounds().inside(toLocal(p));
}

bool JButton::touchDown(const ofPoint& p) {
    // The base class goes first, and before the enabled check: a touch it takes never presses the
    // button, and a disabled button still passes touches on.
    if (JImage::touchDown(p)) return true;
    if (!enabled_) return false;
    pressed_ = contains(p);
    if (!pressed_) return false;
    pressLook();
    playDownEffect();
    return true;
}

void JButton::touchMoved(const ofPoint& p) {
    if (!pressed_ || !enabled_) {
        JImage::touchMoved(p);
        return;
    }
    // Leaving the bounds ends the press for good. Later moves go to the base class, so sliding
    // back in does not press again and the release does not click.
    pressed_ = contains(p);
    if (pressed_) return;
    releaseLook();
    playUpEffect();
    // press() can leave the button in the "pressed" state; a drag out returns it to normal, but
    // must not wake a disabled button.
    if (pressedFromAttribute_ && state_ != kStateDisabled) setState("");
}

void JButton::touchUp(const ofPoint& p) {
    if (!pressed_ || !enabled_) {
        JImage::touchUp(p);
        return;
    }
    // Cleared before the click, so handlers already see the button as released.
    pressed_ = false;
    if (contains(p)) {
        const std::weak_ptr<Widget*> alive = getLifeLink();
        click();  // plays the release animation
        if (alive.expired()) return;  // a click may close the screen that held the button
    } else {
        playUpEffect();
    }
    // Runs after the click, so a state set by a handler is the one whose picture appears once the
    // overlay is gone.
    releaseLook();
}

void JButton::touchCancel(const ofPoint& p) {
    if (!pressed_ || !enabled_) {
        JImage::touchCancel(p);
        return;
    }
    pressed_ = false;
    releaseLook();
    playUpEffect();
}

// --- click ------------------------------------------------------------------------------------------

void JButton::click() {
    // Expires when the button is destroyed. Once it has, no member may be touched, hence the
    // immediate returns below.
    const std::weak_ptr<Widget*> alive = getLifeLink();
    if (pressedFromAttribute_) showStatePicture();
    playUpEffect();

    // The override is written into the sound itself: with "click" and an override "buy", "buy"
    // remains even after the override is emptied.
    if (!clickSoundOverride_.empty()) sound_ = clickSoundOverride_;
    playSound(sound_);

    // Handlers may change the button's lists or delete the button.
    const std::vector<Command> commands = clickCommands_;
    for (const Command& command : commands) {
        CommandDispatcher::instance()->send(command);
        if (alive.expired()) return;
    }
    // The events are uniquely owned and cannot be copied like the commands, so the loop goes by
    // index and reads the size anew in each round.
    for (size_t i = 0; i < clickEvents_.size(); ++i) {
        EventDispatcher::instance()->dispatch(clickEvents_[i].get());
        if (alive.expired()) return;
    }
    const auto messages = clickMessages_;
    SimpleMessageQueue& board = uiHost().getMessageBoard();
    for (const auto& [name, value] : messages) board.addMessage(name, value);

    notifyDelegate();
    if (alive.expired()) return;

    // Lives on the stack for the length of the dispatch. No check follows, since nothing uses the
    // button afterwards.
    JEvent interaction(event_names::kEUserInteraction, "{}", this);
    EventDispatcher::instance()->dispatch(&interaction);
}

void JButton::press() {
    pressed_ = true;
    // Comes before click(), which shows the current state's picture again and would otherwise show
    // the old one.
    if (pressedFromAttribute_) setState(kStatePressed);
    playDownEffect();
    click();
}

void JButton::notifyDelegate() {
    if (delegate_ != nullptr) delegate_->buttonClicked(this);
}

void JButton::playSound(const std::string& name) const {
    SoundManager* sounds = uiHost().getSoundManager();
    if (sounds != nullptr && sounds->soundOn && !name.empty()) sounds->playSound(name);
}

// --- hover and glow ---------------------------------------------------------------------------------

bool JButton::hover(const ofPoint& p) {
    if ((buttonFlags_ & kHoverTracking) == 0) return false;
    const bool was = hovered_;
    hovered_ = contains(p);
    // The sound plays on entry only, not on each hover call while the pointer stays inside.
    if (hovered_ && !was && hoverable_) {
        if (const std::string* sound = StringStringProperty::findProperty(kHoverSoundProperty)) playSound(*sound);
    }
    return hovered_ && hoverable_;
}

void JButton::update(double& dt) {
    // A disabled button keeps its glow as it is.
    if (hoverable_ && enabled_) {
        if (hovered_) {
            // The pointer may have left without a hover call.
            const ofPoint local = WidgetTransform::transformPoint(WidgetTransform::inverse(getGlobalTransform()),
                                                                  uiHost().getPointerPosition());
            // The pointer position is taken back through the whole global transform, unlike in
            // contains(), whose point is in the parent's coordinates.
            if (!getBounds().inside(local)) hovered_ = false;
        }
        const bool glowing = hovered_ && (buttonFlags_ & kHoverTracking) != 0;
        // dt is in milliseconds. A frame of 16 ms adds 0.04 while hovered, so a full rise takes
        // 400 ms and a full fall 500 ms.
        const double level = hoverLevel_ + dt / 1000.0 * (glowing ? kGlowRise : kGlowFall);
        hoverLevel_ = static_cast<float>(std::clamp(level, 0.0, 1.0));
    }
    JImage::update(dt);
}

// --- drawing ----------------------------------------------------------------------------------------

void JButton::beginDraw() {
    WidgetTransform& transform = getTransform();
    const ofPoint own = transform.getScale();
    // The press scale is mixed in only for the base call and taken out after it, so it cannot
    // build up over frames: 2.0 with a press scale of 0.9 draws at 1.8 and is 2.0 again
    // afterwards.
    transform.setScale(ofPoint(own.x * pressScale_.x, own.y * pressScale_.y, own.z));
    JImage::beginDraw();
    transform.setScale(own);
}

void JButton::drawSelf() {
    JImage::drawSelf();
    if (!hoverable_ || hoverLevel_ <= kGlowVisible) return;
    // The top byte of the colour is its alpha. Opaque at full glow gives 255 * 1.0 * 0.3, cut to
    // 76; at half glow it is 38.
    const auto alpha = static_cast<int>(static_cast<float>(getColor() >> 24) * hoverLevel_ * kGlowAlpha);
    const ofBlendMode before = ofGetStyle().blendMode;
    pushColorModulation(255, 255, 255, alpha);
    ofEnableBlendMode(OF_BLENDMODE_ADD);
    JImage::drawSelf();
    ofEnableBlendMode(before);
    popColorModulation();
}
