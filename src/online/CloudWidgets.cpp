/*
 * Shows the player's side of the cloud exchange: a modal dialog that sets local progress against
 * the cloud copy, labels that print the counts, and a menu button with a badge. setCounts picks
 * the dialog's layout, the next refresh wires its buttons and fills its labels, and a press
 * becomes a result code before the dialog closes. The dimming backdrop hangs on the current layout
 * instead of the dialog, so it is added, faded and taken off separately. The menu button runs an
 * action shared by its instances.
 */
#include "online/CloudWidgets.h"

#include <utility>

#include "foundation/Config.h"
#include "foundation/Localization.h"
#include "game/ProgressServices.h"
#include "graphics/ImageManager.h"
#include "graphics/ScreenScaler.h"
#include "platform/Device.h"
#include "ui/UiHost.h"
#include "ui/effects/EffectorWidget.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

namespace {

constexpr float kBackdropFadeInSeconds = 0.2f;
constexpr float kBackdropFadeOutSeconds = 0.1f;
constexpr char kBlinkKey[] = "social_net_cloud_blink";

// Gives null both when no child has the name and when the child is of another type, so one null
// test covers both.
template <class T>
T* findTyped(Widget& parent, const char* name) {
    return dynamic_cast<T*>(parent.findChild(name, true));
}

std::string localised(const std::string& key) {
    return gLocalization != nullptr ? gLocalization->getText(key) : key;
}

// The function-local static is built on first use and outlives the single buttons, so an action
// set once serves controls created later.
std::function<void()>& cloudAction() {
    static std::function<void()> action;
    return action;
}

}  // namespace

// --- the dialog ----------------------------------------------------------------------------------

CloudSaveDialog::CloudSaveDialog() : Dialog("cloud_save_dialog") {}

CloudSaveDialog::~CloudSaveDialog() {
    releaseBackdropImage();
}

void CloudSaveDialog::setCounts(const cloud::ProgressSummary& local, const cloud::ProgressSummary& cloudSide) {
    localCounts_ = local;
    cloudCounts_ = cloudSide;
    // The first cloud count decides everything: -1 forbids both transfers and picks the login
    // form, 0 allows the upload alone, and 12 allows both.
    uploadAllowed_ = cloudSide.main >= 0;
    noCloudCopy_ = cloudSide.main <= 0;
    setXml(cloudSide.main < 0 ? kNoLoginLayout : cloudSide.main == 0 ? kNoCopyLayout : kCopyLayout);
}

// A gray button fills the same pointer as its normal twin, so its press still arrives in
// buttonClicked, where the flags of setCounts choose the refusal.
void CloudSaveDialog::findButtons() {
    closeButton_ = findTyped<JButton>(*this, "close_button");
    uploadButton_ = findTyped<JButton>(*this, "upload_button");
    if (uploadButton_ == nullptr) uploadButton_ = findTyped<JButton>(*this, "upload_button_gray");
    downloadButton_ = findTyped<JButton>(*this, "download_button");
    if (downloadButton_ == nullptr) downloadButton_ = findTyped<JButton>(*this, "download_button_gray");
    facebookButton_ = findTyped<JButton>(*this, "facebook_button");
}

void CloudSaveDialog::refresh() {
    // Cleared first because reloading the layout may replace the buttons these pointers name.
    uploadButton_ = downloadButton_ = closeButton_ = facebookButton_ = nullptr;
    Dialog::refresh();
    findButtons();
    for (JButton* button : {closeButton_, uploadButton_, downloadButton_, facebookButton_}) {
        if (button != nullptr) button->setDelegate(this);
    }
    if (auto* label = findTyped<ICloudSyncProgressLabel>(*this, "current_progress"))
        label->setCounts(localCounts_.main, localCounts_.quests, localCounts_.puzzles);
    if (auto* label = findTyped<ICloudSyncProgressLabel>(*this, "cloud_progress"))
        label->setCounts(cloudCounts_.main, cloudCounts_.quests, cloudCounts_.puzzles);
    setNeedsLayout();

    // refresh can run again while the dialog is loaded; the flag keeps one getImage matched by one
    // releaseImage.
    if (!holdsBackdropImage_) {
        if (ImageManager* images = uiHost().getImageManager()) {
            backdrop_.setImage(images->getImage(kBackdropImage));
            holdsBackdropImage_ = true;
        }
    }
    const ScreenScaler& scaler = ScreenScaler::instance();
    backdrop_.setRect(scaler.screenToDesignRect(ofRectangle(
        0.0f, 0.0f, static_cast<float>(scaler.screenWidth), static_cast<float>(scaler.screenHeight))));
    effects_.add(new EffectorWidgetAlpha(&backdrop_, 0.0f, kBackdropFadeInSeconds, 0.0f, 1.0f), true);
    // The backdrop is a member, so the layout gets a pointer to something the dialog owns;
    // unloadResources takes it off again.
    if (Layout* layout = uiHost().getCurrentLayout()) layout->addChild(&backdrop_, kBackdropZOrder, true);
}

void CloudSaveDialog::releaseBackdropImage() {
    if (!holdsBackdropImage_) return;
    // Dropping the flag first makes a second call do nothing, as when the destructor follows
    // unloadResources.
    holdsBackdropImage_ = false;
    if (ImageManager* images = uiHost().getImageManager()) images->releaseImage(kBackdropImage);
    backdrop_.clearImage();
}

void CloudSaveDialog::updateLayout() {
    Widget::updateLayout();
    for (JButton* button : {closeButton_, uploadButton_, downloadButton_}) {
        if (button != nullptr) button->setVisible(true);
    }
    if (Widget* black = findChild("black", true)) {
        const ScreenScaler& scaler = ScreenScaler::instance();
        const ofRectangle& box = getRect();
        // Offset and size are doubled to leave a margin: before the conversion, a box at (300,
        // 200) in a 1024 by 768 window yields (-600, -400) and 2048 by 1536.
        black->setRect(scaler.screenToDesignRect(ofRectangle(-2.0f * box.x, -2.0f * box.y,
                                                             2.0f * static_cast<float>(scaler.screenWidth),
                                                             2.0f * static_cast<float>(scaler.screenHeight))));
    }
}

void CloudSaveDialog::update(double& dt) {
    Dialog::update(dt);
    double step = dt;
    effects_.update(step);
}

void CloudSaveDialog::dismiss() {
    if (isClosing()) return;
    Dialog::dismiss();
    effects_.add(new EffectorWidgetAlpha(&backdrop_, 0.0f, kBackdropFadeOutSeconds, 1.0f, 0.0f), true);
}

void CloudSaveDialog::onCancel() {
    result_ = kClose;
}

void CloudSaveDialog::unloadResources() {
    // The delegates are unset while the pointers still name live buttons; after removeAllChildren
    // they could not be used.
    for (JButton* button : {closeButton_, uploadButton_, downloadButton_, facebookButton_}) {
        if (button != nullptr) button->setDelegate(nullptr);
    }
    uploadButton_ = downloadButton_ = closeButton_ = facebookButton_ = nullptr;
    releaseBackdropImage();
    backdrop_.removeFromParent();
    Dialog::unloadResources();
    removeAllChildren();
}

void CloudSaveDialog::buttonClicked(JButton* button) {
    // The first choice stands: presses during the closing cannot overwrite its result.
    if (isClosing()) return;
    if (button != nullptr && button == closeButton_) {
        result_ = kClose;
    } else if (button != nullptr && button == uploadButton_) {
        result_ = uploadAllowed_ ? kUpload : kUploadNotAllowed;
    } else if (button != nullptr && button == downloadButton_) {
        result_ = noCloudCopy_ ? kDownloadNotAllowed : kDownload;
    } else if (button != nullptr && button == facebookButton_) {
        result_ = kLogin;
    } else {
        result_ = kOther;
        return;
    }
    dismiss();
}

// --- the count labels ----------------------------------------------------------------------------

std::string ZACloudSyncProgressLabel::countText(int32_t count, const std::string& headingKey) {
    // An unknown count has no plural form, so a fixed key supplies the noun; a count of 3 gives
    // "3", the ELEMENTS form for 3 and the heading.
    if (count < 0) return "? " + localised("MESSAGEBOX_CLOUD_ELEMENTS") + " " + localised(headingKey);
    return std::to_string(count) + " " + Localization::getPluralText(count, "ELEMENTS") + " " +
           localised(headingKey);
}

void ZACloudSyncProgressLabel::setLabelText(const std::string& label, const std::string& text) {
    auto* found = dynamic_cast<Label*>(findChild(label, true));
    if (found == nullptr) return;
    found->setText(false, text);
    found->setVisible(true);
}

// Run from both setCounts and refresh, so the counts may come before or after the child labels
// exist.
void ZACloudSyncProgressLabel::writeLabels() {
    setLabelText("main_game", countText(main_, "MESSAGEBOX_CLOUD_MAIN_GAME_ELEMENTS"));
    setLabelText("quests", countText(quests_, "MESSAGEBOX_CLOUD_QUESTS_ELEMENTS"));
    setLabelText("puzzles", countText(puzzles_, "MESSAGEBOX_CLOUD_PUZZLES_ELEMENTS"));
}

void ZACloudSyncProgressLabel::refresh() {
    Widget::refresh();
    writeLabels();
}

void ZACloudSyncProgressLabel::setCounts(int32_t main, int32_t quests, int32_t puzzles) {
    main_ = main;
    quests_ = quests;
    puzzles_ = puzzles;
    writeLabels();
}

// --- the cloud button ----------------------------------------------------------------------------

void CloudSyncControl::setAction(std::function<void()> action) {
    cloudAction() = std::move(action);
}

// The blink flag overrules the rest. For "ZentriAlto" 4 opened elements give no badge and 5 do; a
// title not named here needs no minimum.
bool CloudSyncControl::badgeWanted(bool blink, const std::string& gameId, int32_t opened) {
    if (!blink) return false;
    if (gameId == "ZentriAlto") return opened > 4;
    if (gameId == "ZentriBrio") return opened > 2;
    if (gameId == "ZentriCello") return opened > 5;
    return true;
}

void CloudSyncControl::refresh() {
    Widget::refresh();
    if (auto* button = findTyped<JButton>(*this, "cloud")) button->setDelegate(this);
    refreshBadge();
}

void CloudSyncControl::refreshBadge() {
    auto* badge = findTyped<JImage>(*this, "badge");
    if (badge == nullptr) return;
    Config* config = uiHost().getConfigStore();
    const bool blink = config != nullptr && config->getBool(kBlinkKey);
    int32_t opened = 0;
    // The elements are counted only when the flag is set, since badgeWanted ignores the number
    // otherwise. Without a flow the number stays 0, which keeps the badge off for the titles with
    // a minimum.
    if (blink) {
        if (GameFlowView* flow = gameFlowView())
            opened = static_cast<int32_t>(flow->countOpenedElements(std::string(), true).first);
    }
    badge->setVisible(badgeWanted(blink, gDevice != nullptr ? gDevice->getGameID() : std::string(), opened));
}

void CloudSyncControl::buttonClicked(JButton* /*button*/) {
    if (cloudAction()) cloudAction()();
    if (auto* badge = findTyped<JImage>(*this, "badge")) badge->setVisible(false);
    // Clearing the stored flag keeps the badge away at later refreshes, until something sets the
    // key again.
    if (Config* config = uiHost().getConfigStore()) config->setBool(kBlinkKey, false);
}

void registerCloudClasses(ObjectFactory::Group group) {
    if (group != ObjectFactory::Group::kWidgets) return;
    IM_REGISTER_CLASS("CloudSyncControl", CloudSyncControl);
    IM_REGISTER_CLASS("CloudSyncProgressLabel", ZACloudSyncProgressLabel);
}
