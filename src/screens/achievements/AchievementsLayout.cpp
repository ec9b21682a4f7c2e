/*
 * Fills the achievements screen from the keeper's records and runs the dialog that a click on a
 * row opens. refresh() builds the rows and subscribes to the game center event, and
 * unloadResources() undoes both the subscription and the icon references. A click turns the
 * achievement's address into a dialog tag; onDialogShow() and onDialogResult() turn it back into a
 * record through achievementOf(). Tag 0 stands for the reset question instead. Pictures taken from
 * the image manager are paired with a release, so the names they were taken under are kept in
 * icons_ and boxImagePath_.
 */
#include "screens/achievements/AchievementsLayout.h"

#include <tinyxml.h>

#include <cstdio>

#include "foundation/CommandDispatcher.h"
#include "foundation/Localization.h"
#include "foundation/StringUtils.h"
#include "foundation/TextTemplate.h"
#include "foundation/XmlValues.h"
#include "game/AchievementsMng.h"
#include "graphics/ImageManager.h"
#include "platform/Device.h"
#include "screens/SocialService.h"
#include "ui/UiHost.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/widgets/CentredRow.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

namespace {

AchievementsMng* gAchievementsKeeper = nullptr;

constexpr char kStateOn[] = "ON";
constexpr char kStateOff[] = "OFF";
constexpr char kGameCenterAppeared[] = "game_center_appeared";

// Falls back to the key itself while no localization is set up, so callers get some text in either
// case.
std::string localised(const std::string& key) {
    return gLocalization != nullptr ? gLocalization->getText(key) : key;
}

template <class T>
T* directChild(Widget& parent, const std::string& name) {
    // A child of that name but of another class gives null as well, so callers need a single null
    // test.
    return dynamic_cast<T*>(parent.findChild(name, false));
}

template <class T>
T* descendant(Widget& parent, const std::string& name) {
    return dynamic_cast<T*>(parent.findChild(name, true));
}

// The running game's social networks; null without a game or without networks.
SocialService* runningSocial() {
    return uiHost().getSocialService();
}

}  // namespace

AchievementsMng* achievementsKeeper() {
    return gAchievementsKeeper;
}

// Stores the bare pointer and takes no ownership: whoever sets it must set null or another keeper
// before the old one is destroyed.
void setAchievementsKeeper(AchievementsMng* keeper) {
    gAchievementsKeeper = keeper;
}

// --- SocialCheck -----------------------------------------------------------------------------------

void SocialCheck::load(const std::string& file, const TiXmlElement* element) {
    JButton::load(file, element);
    if (element != nullptr) socialId_ = getXmlString(element, "social_id");
}

void SocialCheck::refresh() {
    JButton::refresh();
    // The state is taken anew from the log-in, so a refresh discards what the player toggled by
    // hand. Without a social service the check is OFF.
    SocialService* social = runningSocial();
    setState(social != nullptr && social->isConnected(socialId_) ? kStateOn : kStateOff);
}

bool SocialCheck::touchDown(const ofPoint& p) {
    // The base button decides first whether the touch is its own; a refused touch leaves the state
    // alone.
    if (!JButton::touchDown(p)) return false;
    setState(getState() == kStateOn ? kStateOff : kStateOn);
    return true;
}

// --- SocialSelector --------------------------------------------------------------------------------

void SocialSelector::refresh() {
    Widget::refresh();
    // The list is rebuilt from scratch, so it follows changes in visibility only after another
    // refresh. Hidden checks are left out here and therefore take no part in selectedNetworks()
    // either.
    checks_.clear();
    int total = 0;
    for (Widget* child : getChildren()) {
        auto* check = dynamic_cast<SocialCheck*>(child);
        if (check == nullptr || !check->isVisible()) continue;
        checks_.push_back(check);
        total = static_cast<int>(static_cast<float>(total) + check->getBounds().width);
    }
    // Half of the free width goes to the left of the group. With a width of 320 and two checks of
    // 60 the total is 120, x starts at 100, and the checks land at 100 and 160. The vertical
    // position of each check is kept.
    int x = static_cast<int>((getBounds().width - static_cast<float>(total)) * 0.5f);
    for (SocialCheck* check : checks_) {
        const ofRectangle r = check->getRect();
        check->setPositionXY(static_cast<float>(x), r.y);
        x = static_cast<int>(static_cast<float>(x) + r.width);
    }
}

std::vector<std::string> SocialSelector::selectedNetworks() const {
    std::vector<std::string> out;
    for (const SocialCheck* check : checks_) {
        if (check->getState() == kStateOn) out.push_back(check->getSocialId());
    }
    return out;
}

// --- AchievementsLayout ----------------------------------------------------------------------------

AchievementsLayout::AchievementsLayout() = default;

AchievementsLayout::~AchievementsLayout() {
    box_.reset();
    // Static destruction can take the event bus down before the last layout, so the bus is touched
    // only while the flag says it is alive.
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
    releaseIcons();
}

AchievementsMng* AchievementsLayout::keeper() const {
    return keeper_ != nullptr ? keeper_ : gAchievementsKeeper;
}

void AchievementsLayout::refresh() {
    Layout::refresh();
    progressLabel_ = directChild<Label>(*this, "achi_percent");
    // The label's own colour is remembered here because buildList() writes it into the progress
    // text as a colour tag. White is used when there is no label.
    progressColor_ = progressLabel_ != nullptr ? progressLabel_->getTextColor() : 0xFFFFFFFF;
    // Icons of an earlier refresh are given back before the list takes new ones.
    releaseIcons();
    buildList();
    EventDispatcher::instance()->addListener(kGameCenterAppeared, this);
}

void AchievementsLayout::releaseIcon(IconEntry& entry) {
    // An entry without an image holds no reference, so a second release of the same entry does
    // nothing. The name must still be the one the image was fetched under.
    if (entry.image == nullptr) return;
    if (ImageManager* images = uiHost().getImageManager()) images->releaseImage(entry.name);
    entry.image = nullptr;
}

void AchievementsLayout::releaseIcons() {
    for (auto& [id, entry] : icons_) releaseIcon(entry);
    icons_.clear();
}

void AchievementsLayout::buildList() {
    // Counted from zero on each build, since the list is also rebuilt after a reset.
    doneCount_ = 0;
    AchievementsMng* achievements = keeper();
    size_t total = 0;
    if (achievements != nullptr) {
        total = achievements->getAchievements().size();
        ImageManager* images = uiHost().getImageManager();
        for (const auto& [id, achievement] : achievements->getAchievements()) {
            // Counted before the row is looked up, so an achievement without a row still adds to
            // the progress.
            if (achievement->done) ++doneCount_;
            Widget* row = findChild("a" + id, true);
            if (row == nullptr) continue;
            if (auto* button = dynamic_cast<JButton*>(row)) button->setDelegate(this);
            if (auto* name = directChild<Label>(*row, "atext_name")) name->setText(true, achievement->name);
            if (auto* desc = directChild<Label>(*row, "atext")) desc->setText(true, achievement->desc);
            IconEntry& entry = icons_[id];
            // The old reference goes back under the old name, so this must come before entry.name
            // is overwritten.
            releaseIcon(entry);
            // An achievement not yet done gets an empty name, hence no image, and its icon is
            // cleared below.
            entry.name = achievement->done ? achievement->image : std::string();
            entry.image = !entry.name.empty() && images != nullptr ? images->getImage(entry.name) : nullptr;
            if (auto* icon = directChild<JImage>(*row, "icon")) icon->setImage(entry.image);
        }
    }
    // 64 bytes are enough: the tags, eight hex digits and a count of at most ten digits come to 38
    // characters. Three done in white gives "{{color=ffffffff}}3{{/color}}".
    char done[64];
    std::snprintf(done, sizeof done, "{{color=%08lx}}%u{{/color}}",
                  static_cast<unsigned long>(progressColor_), doneCount_);
    // The translated text is a template: only its two "%s" places are filled.
    const std::string text =
        formatTemplate(localised(kProgressKey), {std::string(done), std::to_string(total)});
    if (progressLabel_ != nullptr) progressLabel_->setText(false, text);
    // There is nothing to forget while none is done. The button's visibility is settled before the
    // row is centred.
    if (Widget* reset = findChild("reset", false)) reset->setVisible(doneCount_ > 0);
    centreVisibleRow({findChild("back", false), findChild("reset", false)});
}

void AchievementsLayout::buttonClicked(JButton* button) {
    AchievementsMng* achievements = keeper();
    if (button == nullptr || achievements == nullptr || button->getName().empty()) return;
    // Row names are "a" plus the id, as buildList() looks them up, so dropping the first character
    // of "a12" gives the id "12". The empty name was refused above, which keeps substr(1) in
    // range.
    Achievement* achievement = achievements->findAchievement(button->getName().substr(1));
    if (achievement == nullptr) return;
    // One box is created at the first click and reused for later ones.
    if (!box_) box_ = std::make_unique<JMessageBox>(kBoxLayout);
    // The address of a real record is not zero, so this tag can't be confused with the reset
    // question's 0.
    const auto tag = reinterpret_cast<DialogTag>(achievement);
    if (achievement->done)
        uiHost().fillMessageBox(box_.get(), this, tag, "", "MESSAGEBOX_YES", "MESSAGEBOX_NO");
    else
        uiHost().fillMessageBox(box_.get(), this, tag, "", "DISMISS", "");
}

Achievement* AchievementsLayout::achievementOf(DialogTag tag) const {
    AchievementsMng* achievements = keeper();
    if (tag == 0 || achievements == nullptr) return nullptr;
    // The tag is compared with the addresses the keeper holds now and is not dereferenced, so a
    // tag whose record is gone gives null.
    for (const auto& [id, achievement] : achievements->getAchievements()) {
        if (reinterpret_cast<DialogTag>(achievement.get()) == tag) return achievement.get();
    }
    return nullptr;
}

void AchievementsLayout::onDialogShow(Dialog* dialog, DialogTag tag) {
    Achievement* achievement = achievementOf(tag);
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    // The reset question arrives with tag 0, finds no achievement and is left as it was filled.
    if (achievement == nullptr || box == nullptr) return;
    auto* sharing = descendant<SocialSelector>(*box, "sharing");
    // The checks are listed by SocialSelector::refresh(), so the selector must have been refreshed
    // by now; an empty list counts as nothing to share on.
    const bool canShare = sharing != nullptr && !sharing->getChecks().empty();
    CommandDispatcher* commands = CommandDispatcher::instance();
    box->clearFields();
    if (achievement->done && canShare) {
        commands->send(Command("play", {}, "move_back"));
        sharing->setVisible(true);
        box->setButtonsMode(JMessageBox::kButtonsLeftRight);
        box->setFieldText(JMessageBox::kLeftText, "MESSAGEBOX_YES");
        box->setFieldText(JMessageBox::kRightText, "MESSAGEBOX_NO");
    } else {
        // Here the choice made at the click may be overruled: a done achievement with no network
        // to share on also gets the single dismiss button.
        commands->send(Command("play", {}, "move_icon"));
        if (sharing != nullptr) sharing->setVisible(false);
        box->setButtonsMode(JMessageBox::kButtonsMiddle);
        box->setFieldText(JMessageBox::kMiddleText, "DISMISS");
    }
    if (auto* icon = descendant<JImage>(*box, "icon")) {
        boxImagePath_ = achievement->image;
        const std::string* twice = box->StringStringProperty::findProperty("use_2x");
        // Any non-empty "use_2x" selects the larger picture by putting a folder before the file
        // name: "icons/star.png" becomes "icons/2x/star.png", and "star.png" becomes
        // "2x/star.png". The finished path stays in boxImagePath_, because onDialogResult() must
        // release the same name.
        if (twice != nullptr && !twice->empty() && !boxImagePath_.empty()) {
            const size_t slash = boxImagePath_.rfind('/');
            boxImagePath_.insert(slash == std::string::npos ? 0 : slash + 1, "2x/");
        }
        ImageManager* images = uiHost().getImageManager();
        icon->setImage(!boxImagePath_.empty() && images != nullptr ? images->getImage(boxImagePath_)
                                                                   : nullptr);
    }
    if (auto* caption = descendant<Label>(*box, "caption")) caption->setText(true, achievement->name);
    if (auto* desc = descendant<Label>(*box, "desc")) desc->setText(true, achievement->desc);
}

void AchievementsLayout::onDialogResult(Dialog* dialog, DialogTag tag) {
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (tag == 0) {
        // Only the left button confirms the reset; other results leave the achievements as they
        // are.
        if (box == nullptr || box->getResult() != JMessageBox::kLeft || keeper() == nullptr) return;
        keeper()->resetAll();
        // The rows, icons and progress must follow the cleared records before the screen goes
        // back.
        buildList();
        CommandDispatcher::instance()->send(Command("back", {}, "crossfade"));
        return;
    }
    Achievement* achievement = achievementOf(tag);
    if (achievement == nullptr || box == nullptr) return;
    // The widget lets go of the picture before its reference is returned, so it does not keep
    // pointing at a released image. This runs for every button, ahead of the test for the left
    // one.
    if (auto* icon = descendant<JImage>(*box, "icon")) icon->setImage(nullptr);
    if (!boxImagePath_.empty()) {
        if (ImageManager* images = uiHost().getImageManager()) images->releaseImage(boxImagePath_);
        boxImagePath_.clear();
    }
    if (box->getResult() != JMessageBox::kLeft) return;
    auto* sharing = descendant<SocialSelector>(*box, "sharing");
    SocialService* social = social_ != nullptr ? social_ : runningSocial();
    if (sharing == nullptr || social == nullptr) return;
    for (const std::string& network : sharing->selectedNetworks()) social->shareAchievement(network, *achievement);
}

bool AchievementsLayout::handleCommand(const std::string& cmd, const std::vector<std::string>& params) {
    if (cmd == "reset") {
        if (!params.empty())
            uiHost().showMessageBox(this, 0, "RESET_ACHIEVEMENTS", "MESSAGEBOX_YES", "MESSAGEBOX_NO");
        // The command counts as handled even without parameters, when no question is asked.
        return true;
    }
    if (cmd == "goto_game_center") {
        EventDispatcher::instance()->sendEvent("event_gamecenter_open", this, nullptr);
        // The event is sent, yet the command is reported as not handled, so the caller sees false.
        return false;
    }
    return Layout::handleCommand(cmd, params);
}

bool AchievementsLayout::onEvent(Event* event) {
    if (event == nullptr || event->name != kGameCenterAppeared) return false;
    // The button's visibility follows the device's answer at the moment the event arrives.
    if (Widget* center = findChild("game_center", true))
        center->setVisible(gDevice != nullptr && gDevice->hasSocialNetwork() != nullptr);
    return true;
}

void AchievementsLayout::unloadResources() {
    // refresh() subscribes again, so a layout that is unloaded and shown once more keeps receiving
    // the event.
    EventDispatcher::instance()->removeListenerFromAll(this);
    Layout::unloadResources();
    releaseIcons();
}
