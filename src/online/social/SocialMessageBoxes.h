#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/LogicReactionInfo.h"
#include "online/social/SocialRequest.h"
#include "screens/reaction/ReactionSharing.h"
#include "ui/dialogs/JMessageBox.h"

class BaseReactionLogItem;

// What the boxes ask of the device: which networks beside Facebook it shares to.
struct SocialBoxSupport {
    std::function<bool()> twitter;
    std::function<bool()> googlePlus;
    std::function<bool()> systemShare;
};
SocialBoxSupport& socialBoxSupport();

// Closes the dialog shown on top (the result callback of the greeting's connect).
void dismissTopDialog(const SocialRequest& request, bool failed, const std::string& message);
// How the top dialog is closed; set by the Application (it moves the work to the main thread).
void setTopDialogDismisser(std::function<void()> dismisser);

// The invitation to connect Facebook.
class MessageBoxFacebookGreeting : public JMessageBox, public DialogDelegate {
  public:
    static constexpr char kLayout[] = "message_box/message_box_connect_facebook.xml";

    explicit MessageBoxFacebookGreeting(const std::string& layoutFile = "");

    void refresh() override;
    void buttonClicked(JButton* button) override;
    void onDialogResult(Dialog* dialog, DialogTag tag) override;
};

// A reaction the player has just made, with a tick per network to share it to; confirming shares
// it to every ticked network.
class MessageBoxShareReaction : public JMessageBox, public DialogDelegate {
  public:
    static constexpr char kLayout[] = "message_box/message_box_share_reaction.xml";
    // The check buttons in their order, with their networks.
    static constexpr const char* kButtons[4] = {"facebook_button", "twitter_button", "googleplus_button",
                                                "winshare_button"};
    static constexpr const char* kNetworks[4] = {"facebook", "twitter", "googleplus", "ms_share"};

    MessageBoxShareReaction();

    void setPreferredNetwork(const std::string& network) { preferred_ = network; }
    // The reaction shown and shared (the reaction line's, when the layout has one).
    void setReaction(const LogicReactionInfo& reaction);
    const LogicReactionInfo& getReaction() const;

    void refresh() override;
    void buttonClicked(JButton* button) override;
    void onDialogResult(Dialog* dialog, DialogTag tag) override;

    // Whether the network's button shows its tick.
    bool isTicked(const std::string& network);

  private:
    static bool supported(size_t index);
    // A tick is the button's own "ON" or "OFF" state picture when it has one, else its "ON" and
    // "OFF" children.
    static void setTick(Widget* button, bool on);
    static bool showsTick(Widget* button);

    BaseReactionLogItem* line_ = nullptr;
    LogicReactionInfo reaction_;
    std::string preferred_;
};

// The reaction screens' sharing: the share box of a reaction (one at a time), the post of a
// discovered element and the score.
class SocialReactionSharing : public ReactionSharing {
  public:
    SocialReactionSharing();
    ~SocialReactionSharing() override;
    SocialReactionSharing(const SocialReactionSharing&) = delete;
    SocialReactionSharing& operator=(const SocialReactionSharing&) = delete;

    // Takes each posted box, which is its own listener, and deletes it once the dialog queue is done
    // with it (the Application's queue). Without one the last box is kept here.
    void setAdopter(std::function<void(std::unique_ptr<Dialog>)> adopter) { adopter_ = std::move(adopter); }

    // Posts a box through the Application's dialog queue, unless the last one is not answered yet.
    void showShareBox(const LogicReactionInfo& reaction, const std::string& network) override;
    void discoverElement(const std::string& name) override;
    void postScore(uint32_t opened) override;

    // The box posted last, while it lives.
    MessageBoxShareReaction* box() { return *open_ ? last_ : nullptr; }

  private:
    std::function<void(std::unique_ptr<Dialog>)> adopter_;
    std::unique_ptr<MessageBoxShareReaction> kept_;
    MessageBoxShareReaction* last_ = nullptr;
    // True from the post until the box's answer (or its end).
    std::shared_ptr<bool> open_ = std::make_shared<bool>(false);
    ReactionSharing* before_ = nullptr;
};
