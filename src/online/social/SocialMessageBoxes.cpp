/*
 * Turns the player's answers in the connect invitation and the share box into requests on the
 * shared social queue. A share box is created by the reaction sharing object, filled from its
 * layout in refresh, toggled by clicks, and read once more when the dialog is confirmed, which
 * sends one request per ticked network. Device support and the way to close the top dialog are
 * process-wide hooks that other code installs. A flag shared between the sharing object and its
 * box keeps a second box from opening while one is unanswered.
 */
#include "online/social/SocialMessageBoxes.h"

#include <memory>

#include "foundation/EventDispatcher.h"
#include "game/Game.h"
#include "online/social/SocialPosts.h"
#include "screens/widgets/ReactionLogWidget.h"
#include "ui/UiHost.h"
#include "ui/UiNames.h"
#include "ui/widgets/JButton.h"

// The functions in it start out empty, and an empty one counts as "not supported" when the share
// box asks.
SocialBoxSupport& socialBoxSupport() {
    static SocialBoxSupport support;
    return support;
}

namespace {
std::function<void()>& dismisser() {
    static std::function<void()> dismiss;
    return dismiss;
}
}  // namespace

void setTopDialogDismisser(std::function<void()> dismiss) { dismisser() = std::move(dismiss); }

// Has the parameters of a request's result callback but uses none of them, so the dialog closes
// whether the connect succeeded or failed. Without a dismisser installed it does nothing.
void dismissTopDialog(const SocialRequest& /*request*/, bool /*failed*/, const std::string& /*message*/) {
    if (dismisser()) dismisser()();
}

// --- the greeting -----------------------------------------------------------------------------------

MessageBoxFacebookGreeting::MessageBoxFacebookGreeting(const std::string& layoutFile)
    : JMessageBox(layoutFile.empty() ? std::string(kLayout) : layoutFile) {}

void MessageBoxFacebookGreeting::refresh() {
    JMessageBox::refresh();
    for (const char* name : {"connect_facebook", "connect_googleplus", "close_button"}) {
        // A layout may leave out some of these buttons; those it has report their clicks to this
        // box.
        if (auto* button = dynamic_cast<JButton*>(findChild(name, true))) button->setDelegate(this);
    }
}

void MessageBoxFacebookGreeting::buttonClicked(JButton* button) {
    const std::string name = button != nullptr ? button->getName() : std::string();
    if (name == "connect_facebook") {
        connectSocialNetwork(SocialRequestQueue::instance(), "facebook", dismissTopDialog);
    } else if (name == "connect_googleplus") {
        // The event carries only a pointer to the callback. Being static, the callback stays valid
        // after this handler returns, even for a listener that keeps the pointer.
        static SocialResultCallback dismiss = dismissTopDialog;
        Event event("event_gamecenter_connect", this);
        event.setPayload(&dismiss);
        EventDispatcher::instance()->dispatch(&event);
    } else if (name == "close_button") {
        JMessageBox::dismiss();
    }
    JMessageBox::buttonClicked(button);
}

void MessageBoxFacebookGreeting::onDialogResult(Dialog* dialog, DialogTag /*tag*/) {
    // Result 1 is the confirming answer, and it starts the same connect as the Facebook button.
    // Results of other dialogs are ignored.
    if (dialog == this && getResult() == 1)
        connectSocialNetwork(SocialRequestQueue::instance(), "facebook", dismissTopDialog);
}

// --- the share box ----------------------------------------------------------------------------------

MessageBoxShareReaction::MessageBoxShareReaction() : JMessageBox(kLayout) {}

// May be called before the layout is loaded: the reaction is then only stored, and refresh hands
// it to the line once that is found.
void MessageBoxShareReaction::setReaction(const LogicReactionInfo& reaction) {
    reaction_ = reaction;
    if (line_ != nullptr) line_->setReaction(reaction);
}

const LogicReactionInfo& MessageBoxShareReaction::getReaction() const {
    return line_ != nullptr ? line_->getReaction() : reaction_;
}

// The index follows kButtons and kNetworks, so the order of the cases must change together with
// those arrays. Facebook needs no device support; the others need an installed function that
// answers true.
bool MessageBoxShareReaction::supported(size_t index) {
    const SocialBoxSupport& support = socialBoxSupport();
    switch (index) {
        case 0: return true;
        case 1: return support.twitter && support.twitter();
        case 2: return support.googlePlus && support.googlePlus();
        default: return support.systemShare && support.systemShare();
    }
}

namespace {

// The button when it has a picture of its own for the tick's "ON" state.
JButton* stateToggle(Widget* button) {
    auto* toggle = dynamic_cast<JButton*>(button);
    return toggle != nullptr && toggle->getStatePaths().count("ON") != 0 ? toggle : nullptr;
}

}  // namespace

void MessageBoxShareReaction::setTick(Widget* button, bool on) {
    if (Widget* shown = button->findChild("ON", false)) shown->setVisible(on);
    if (Widget* hidden = button->findChild("OFF", false)) hidden->setVisible(!on);
    if (JButton* toggle = stateToggle(button)) toggle->setState(on ? "ON" : "OFF");
}

// Looks in the same order as setTick writes, the state picture before the children, so a tick that
// was set reads back the same. A button with neither form reads as not ticked.
bool MessageBoxShareReaction::showsTick(Widget* button) {
    if (JButton* toggle = stateToggle(button)) return toggle->getState() == "ON";
    Widget* on = button->findChild("ON", false);
    return on != nullptr && on->isVisible();
}

void MessageBoxShareReaction::refresh() {
    JMessageBox::refresh();
    line_ = dynamic_cast<BaseReactionLogItem*>(findChild("reaction_line", true));
    // Without result names there is no reaction to show yet, and the line keeps what it has.
    if (line_ != nullptr && !reaction_.results.names.empty()) line_->setReaction(reaction_);
    for (size_t i = 0; i < 4; ++i) {
        Widget* widget = findChild(kButtons[i], true);
        if (widget == nullptr) continue;
        if (auto* button = dynamic_cast<JButton*>(widget)) button->setDelegate(this);
        if (i != 0) widget->setVisible(supported(i));
        // The handler is made only to ask whether the network is connected, and is deleted at the
        // end of the pass.
        std::unique_ptr<SocialHandler> handler(createSocialHandler(*ObjectFactory::instance(), kNetworks[i]));
        const bool connected = handler != nullptr && handler->isConnected();
        // Every refresh sets the ticks anew, replacing what the player toggled. With "twitter"
        // preferred and only Facebook connected, those two are ticked and the others are not; with
        // no preference all four are.
        setTick(widget, connected || preferred_ == kNetworks[i] || preferred_.empty());
    }
    if (Widget* center = findChild("reaction_line_center", true); center != nullptr && line_ != nullptr) {
        const ofRectangle& line = line_->getRect();
        const ofRectangle& mark = center->getRect();
        line_->setPositionXY(mark.x + mark.width * 0.5f - line.width * 0.5f, mark.y + mark.height * 0.5f - line.height * 0.5f);
    }
}

void MessageBoxShareReaction::buttonClicked(JButton* button) {
    for (const char* name : kButtons) {
        if (button != nullptr && button->getName() == name) {
            // A tick button only flips its own tick; the return keeps the click from the base
            // class, which handles the rest.
            setTick(button, !showsTick(button));
            return;
        }
    }
    JMessageBox::buttonClicked(button);
}

bool MessageBoxShareReaction::isTicked(const std::string& network) {
    for (size_t i = 0; i < 4; ++i) {
        if (network != kNetworks[i]) continue;
        Widget* button = findChild(kButtons[i], true);
        // A hidden button may still carry a tick from refresh, so visibility is checked before the
        // tick counts.
        if (button == nullptr || !button->isVisible()) return false;
        return showsTick(button) && supported(i);
    }
    return false;
}

void MessageBoxShareReaction::onDialogResult(Dialog* dialog, DialogTag /*tag*/) {
    if (dialog != this || getResult() != 1) return;
    Game::ReactionInfo reaction(getReaction());
    for (const char* network : kNetworks)
        if (isTicked(network)) shareReaction(network, reaction, SocialRequestQueue::instance());
}

// --- the reaction screens' sharing --------------------------------------------------------------------

namespace {

// A share box that says when it is answered or gone.
class TrackedShareBox : public MessageBoxShareReaction {
  public:
    // The flag is shared because either side may go first: the box can outlive the sharing object,
    // and the other way round.
    explicit TrackedShareBox(std::shared_ptr<bool> open) : open_(std::move(open)) { *open_ = true; }
    ~TrackedShareBox() override { *open_ = false; }
    void onDialogResult(Dialog* dialog, DialogTag tag) override {
        if (dialog == this) *open_ = false;
        MessageBoxShareReaction::onDialogResult(dialog, tag);
    }

  private:
    std::shared_ptr<bool> open_;
};

}  // namespace

// Keeps what setReactionSharing returned and gives it back on destruction, so nested instances
// must end in reverse order.
SocialReactionSharing::SocialReactionSharing() : before_(setReactionSharing(this)) {}

SocialReactionSharing::~SocialReactionSharing() {
    setReactionSharing(before_);
    // Only a box kept here and not yet answered is closed; one given to the adopter belongs to its
    // new owner.
    if (kept_ && *open_) kept_->closeNow();
}

void SocialReactionSharing::showShareBox(const LogicReactionInfo& reaction, const std::string& network) {
    if (*open_) return;
    // The old box must go before the new one is made, because its destructor clears the shared
    // flag. Deleted later, it would mark the new box as closed.
    kept_.reset();
    auto box = std::make_unique<TrackedShareBox>(open_);
    box->setReaction(reaction);
    box->setPreferredNetwork(network);
    // The box is both the dialog and its own listener. If it cannot be filled, leaving here
    // deletes it, and its destructor clears the flag so that the next call can try again.
    if (uiHost().fillMessageBox(box.get(), box.get(), 0, "", ui_texts::kYes, ui_texts::kNo) == nullptr) return;
    last_ = box.get();
    if (adopter_) adopter_(std::move(box));
    else kept_ = std::move(box);
}

void SocialReactionSharing::discoverElement(const std::string& name) { postOpenGraphDiscoverElement(name); }

void SocialReactionSharing::postScore(uint32_t opened) { postFacebookScore(opened); }
