/*
 * Turns presses on the stars and buttons into a rating and acts on it when "rate" is pressed. The
 * rating is kept in one number that each refresh clears and from which the star pictures are
 * derived. A low rating creates a second box owned here, with this object as its dialog delegate;
 * it is held until onDialogResult reports it gone, so this object has to outlive its own dismissal
 * while holdsDialogs is true.
 */
#include "ui/dialogs/MessageBoxRateNew.h"

#include <algorithm>
#include <cctype>

#include "foundation/CommandDispatcher.h"
#include "kit/ofUtils.h"
#include "platform/Device.h"
#include "ui/UiHost.h"
#include "ui/widgets/JButton.h"

namespace {

constexpr int kStars = 5;

// Only the text is lowered, so the prefix must be given in lower case.
bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return p == std::tolower(static_cast<unsigned char>(t)); });
}

void showIf(Widget* widget, bool visible) {
    if (widget != nullptr) widget->setVisible(visible);
}

}  // namespace

MessageBoxRateNew::MessageBoxRateNew(const std::string& layoutFile) : JMessageBox(layoutFile) {}

MessageBoxRateNew::~MessageBoxRateNew() = default;

void MessageBoxRateNew::refresh() {
    rating_ = 0;
    JMessageBox::refresh();
    updateStars();
    setButtonDelegate(this, true);
}

void MessageBoxRateNew::updateStars() {
    for (int i = 1; i <= kStars; ++i) {
        Widget* star = findChild("star" + std::to_string(i), true);
        if (star == nullptr) continue;
        // With a rating of 3, stars 1 to 3 show "star_full" and stars 4 and 5 "star_empty".
        showIf(star->findChild("star_full", true), i <= rating_);
        showIf(star->findChild("star_empty", true), i > rating_);
    }
    showIf(findChild("gray", true), rating_ == 0);
    showIf(findChild("red", true), rating_ > 0);
}

void MessageBoxRateNew::buttonClicked(JButton* button) {
    if (button == nullptr) return;
    const std::string& name = button->getName();
    // A follow-up box's "complain" comes after this box has closed; its own buttons answer once.
    if (isClosing() && name != "complain") return;
    // The length is tested first, so name[4] exists; "star0", "star6" and "star10" match no branch
    // and leave the rating alone.
    if (name.size() == 5 && name.compare(0, 4, "star") == 0 && name[4] >= '1' && name[4] <= '0' + kStars) {
        rating_ = name[4] - '0';
    } else if (name == "rate") {
        rate();
    } else if (name == "close") {
        cancel();
    } else if (name == "complain") {
        openSupportPage();
        if (followUp_ != nullptr) followUp_->dismiss();
    }
    updateStars();
}

void MessageBoxRateNew::rate() {
    if (rating_ == 0) {
        // With no star chosen the box stays open, so the player can still pick one.
        CommandDispatcher::instance()->send(Command("play", {}, "blink"));
        return;
    }
    if (rating_ >= 4) {
        CommandDispatcher::instance()->send(Command("rate_game", {std::string()}, std::string()));
        dismiss();
        return;
    }
    // One still in the queue is closed; it is deleted once the queue has let go of it.
    if (followUp_ != nullptr) {
        // Dismissed before the move, since the move leaves followUp_ null.
        followUp_->dismiss();
        departing_.push_back(std::move(followUp_));
    }
    followUp_ = std::make_unique<JMessageBox>(kFollowUpLayout);
    // A null answer deletes the new box at once; kept, it would make holdsDialogs stay true.
    if (uiHost().fillMessageBox(followUp_.get(), this, 0, "", "", "") == nullptr) followUp_.reset();
    dismiss();
}

void MessageBoxRateNew::onDialogShow(Dialog* dialog, DialogTag) {
    if (dialog == nullptr) return;
    // Its press then arrives in buttonClicked here, although the button belongs to the other box.
    if (auto* complain = dynamic_cast<JButton*>(dialog->findChild("complain", true)))
        complain->setDelegate(this);
}

void MessageBoxRateNew::onDialogResult(Dialog* dialog, DialogTag) {
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    // The result has to be read first, because the steps below delete the box and leave the dialog
    // pointer dangling.
    if (box != nullptr && box->getResult() != kClose) openSupportPage();
    if (followUp_ != nullptr && followUp_.get() == dialog) {
        followUp_.reset();
        return;
    }
    std::erase_if(departing_,
                  [dialog](const std::unique_ptr<JMessageBox>& old) { return old.get() == dialog; });
}

void MessageBoxRateNew::openSupportPage() {
    const std::string base = uiHost().getConfigString("support_url");
    if (base.empty()) return;
    // Anything without one of these two prefixes, in whatever letter case, is logged and never
    // reaches the device.
    if (!startsWithNoCase(base, "http://") && !startsWithNoCase(base, "https://")) {
        ofLog(OF_LOG_WARNING, "support page not opened: \"support_url\" is no web link");
        return;
    }
    if (gDevice != nullptr) gDevice->openURL(base + "?" + uiHost().getCommonServerQuery());
}
