#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/dialogs/JMessageBox.h"

// The box that asks the player to rate the game with one to five stars. "rate" with no star chosen
// makes the stars blink (the command "play" to the handler "blink"); with four or five it asks the
// Application to open the store's review page ("rate_game"); with one to three it closes and a
// second box, read from kFollowUpLayout, offers to write to the support page instead. That box's
// "complain" button, and any answer of it but close, open the support page.
//
// Layout children, all optional and found recursively: "star1" .. "star5" (buttons, each with the
// children "star_full" and "star_empty"), "gray" (shown while no star is chosen), "red" (shown
// once one is), and the buttons "rate", "close" and "complain".
class MessageBoxRateNew : public JMessageBox, public DialogDelegate {
  public:
    static constexpr char kLayout[] = "message_box/message_box_rate_new.xml";
    static constexpr char kFollowUpLayout[] = "message_box/message_box_rate2_new.xml";

    explicit MessageBoxRateNew(const std::string& layoutFile);
    // Follow-up boxes still out go with this one.
    ~MessageBoxRateNew() override;

    // No star chosen; the box's own refresh; every button of the box answers to this box.
    void refresh() override;
    // By the button's name: a star, "rate", "close" or "complain"; the stars are shown afresh.
    void buttonClicked(JButton* button) override;

    // A follow-up box is shown: its "complain" button answers to this box.
    void onDialogShow(Dialog* dialog, DialogTag tag) override;
    // A follow-up box has gone: the support page opens unless it was closed; the box is deleted,
    // the queue having let go of it.
    void onDialogResult(Dialog* dialog, DialogTag tag) override;
    bool holdsDialogs() const override { return followUp_ != nullptr || !departing_.empty(); }

    int getRating() const { return rating_; }
    JMessageBox* getFollowUp() const { return followUp_.get(); }

  private:
    void updateStars();
    void rate();
    // "support_url" + "?" + the common server query, opened in the browser; nothing when the
    // setting is empty or is no http or https link.
    void openSupportPage();

    int rating_ = 0;
    std::unique_ptr<JMessageBox> followUp_;
    // Follow-up boxes replaced while still in the queue, kept until it lets go of them.
    std::vector<std::unique_ptr<JMessageBox>> departing_;
};
