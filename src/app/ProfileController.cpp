/*
 * Runs the dialogs in which players are chosen, named and deleted, and writes the greeting for the
 * active one. Each box is shown through the ProfileScreenHost with a tag: onDialogShow fills the
 * box for its tag, and onDialogResult acts on the answer, often by opening the next box. Between
 * boxes the state lives in box_, selectedName_, enterNameOpen_ and a property on the controller.
 * Changes go to the ProfileStore, which is then told to save. UserName is separate and rewrites
 * its label when the active player changes.
 */
#include "app/ProfileController.h"

#include <tinyxml.h>

#include <algorithm>

#include "app/AppNames.h"
#include "app/ProfileStore.h"
#include "foundation/EventNames.h"
#include "foundation/Localization.h"
#include "foundation/TextTemplate.h"
#include "ui/UiHost.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/Label.h"

namespace {

// Not owned; while null, the application's host is used.
ProfileScreenHost* gProfileScreenHost = nullptr;
// The controller whose first-start box is out: the screens share one box, which is asked once.
const ProfileController* gFirstNameAsker = nullptr;

// Property on a slot and on its "del" button holding the player's name; empty marks a free slot.
const char kUserId[] = "user_id";
// Property on the controller itself that carries the name from the click on "del" to the answer of
// the question box.
const char kDelUserId[] = "del_user_id";
const char kDisabledState[] = "disable";

void setSelectable(JButton& button, bool enabled) {
    button.setEnabled(enabled);
    button.setState(enabled ? "" : kDisabledState);
}

// Gives null for a null parent, a missing child or a child of another type, so callers need a
// single test.
template <class T>
T* findBelow(Widget* widget, const std::string& name) {
    return widget == nullptr ? nullptr : dynamic_cast<T*>(widget->findChild(name, true));
}

// A widget on a screen that is not the one shown.
bool onHiddenScreen(const Widget* widget) {
    // Climbs from the widget itself to the nearest Layout, and that one decides. A widget under no
    // Layout does not count as hidden.
    for (const Widget* w = widget; w != nullptr; w = w->getParent()) {
        if (dynamic_cast<const Layout*>(w) != nullptr) return w != uiHost().getCurrentLayout();
    }
    return false;
}

// A null dialog or one that is not a JMessageBox gives kNone, so onDialogResult takes none of its
// button branches.
int resultOf(Dialog* dialog) {
    const auto* box = dynamic_cast<JMessageBox*>(dialog);
    return box != nullptr ? box->getResult() : JMessageBox::kNone;
}

}  // namespace

void setProfileScreenHost(ProfileScreenHost* host) {
    gProfileScreenHost = host;
}

ProfileScreenHost* applicationProfileScreenHost();

ProfileScreenHost* getProfileScreenHost() {
    return gProfileScreenHost != nullptr ? gProfileScreenHost : applicationProfileScreenHost();
}

// --- the profile dialogs ----------------------------------------------------------------------------

ProfileController::~ProfileController() {
    if (gFirstNameAsker == this) gFirstNameAsker = nullptr;
    // The boxes stay in the Application's registry after the screen of this controller is gone.
    for (const WidgetRef& ref : hooked_) {
        // A widget already gone gives null, and both casts then skip it. The comparison with this
        // matters because another controller may have taken the widget over since; its connection
        // must stay.
        Widget* widget = ref.get();
        auto* button = dynamic_cast<JButton*>(widget);
        if (button != nullptr && button->getDelegate() == this) button->setDelegate(nullptr);
        auto* field = dynamic_cast<EditWidget*>(widget);
        if (field != nullptr && &field->listener() == this) field->setListener(nullptr);
    }
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
    // The screen goes while its box is up: the box goes too.
    if (Dialog* box = getBox(); box != nullptr && !box->isClosing()) box->dismiss();
}

// Can run again while a box is up: with the name box open it leaves everything as it is. When two
// screens each hold a controller, the first to refresh opens the first-name box, and the second
// finds gFirstNameAsker set and stays quiet.
void ProfileController::refresh() {
    Widget::refresh();
    EventDispatcher::instance()->addListener(event_names::kEUsers, this);
    if (enterNameOpen_) return;
    box_ = nullptr;
    if (onlyDefault() && gFirstNameAsker == nullptr) openEnterName(kFirstNameTag);
}

bool ProfileController::onEvent(Event* event) {
    if (event->name != event_names::kEUsers) return false;
    // The controller of the screen behind opens no second board.
    if (onHiddenScreen(this)) return false;
    ProfileStore* store = getProfileScreenHost()->getProfileStore();
    // Each opening starts from the active player, so a choice left over from an earlier board is
    // dropped.
    selectedName_ =
        store != nullptr && store->getActive() != nullptr ? store->getActive()->getName() : std::string();
    openUserBoard();
    return false;
}

// True for an empty list as well as for "default" alone. Without a store it is false, so no name
// is asked that could not be stored.
bool ProfileController::onlyDefault() const {
    ProfileStore* store = getProfileScreenHost()->getProfileStore();
    if (store == nullptr) return false;
    const auto& users = store->getUsers();
    return users.empty() || (users.size() == 1 && users.front()->getName() == ProfileStore::kDefaultName);
}

void ProfileController::openUserBoard() {
    box_ = getProfileScreenHost()->showProfileBox(kUserBoardLayout, this, kUserBoardTag, "",
                                                  app_texts::kApply, "");
}

// The tag decides what the name leads to: a first name takes over the default saves and becomes
// active, any other only joins the list. enterNameOpen_ keeps refresh from opening a second box on
// top.
void ProfileController::openEnterName(DialogTag tag) {
    box_ = getProfileScreenHost()->showProfileBox(kEnterNameLayout, this, tag, "", app_texts::kApply, "");
    enterNameOpen_ = true;
    if (tag == kFirstNameTag) gFirstNameAsker = this;
}

void ProfileController::dismissBox() {
    if (Dialog* box = getBox()) box->dismiss();
    box_ = nullptr;
}

void ProfileController::onDialogShow(Dialog* dialog, DialogTag tag) {
    // Set before the box is filled, because the fillers search below getBox() and the call that
    // shows the box may not have returned its result yet.
    box_ = dialog;
    if (tag == kUserBoardTag) fillUserBoard();
    if (tag == kEnterNameTag || tag == kFirstNameTag) prepareEnterName();
}

// Remembers a widget that points back at this controller, so the destructor can detach it. The
// board is refilled over the same buttons many times, and the search keeps each one listed once.
void ProfileController::hook(Widget* widget) {
    const auto known = std::find_if(hooked_.begin(), hooked_.end(),
                                    [widget](const WidgetRef& ref) { return ref.get() == widget; });
    if (known == hooked_.end()) hooked_.emplace_back(widget);
}

// Writes every slot anew, so it can be repeated after each click. With four slots, the users
// "default", Ann and Bob, and Ann selected, slot_0 shows Ann with her "del" button, slot_1 shows
// Bob, and slot_2 and slot_3 show "---".
void ProfileController::fillUserBoard() {
    slots_.clear();
    // Numbers must run from 0 without a gap: with slot_0, slot_1 and slot_3 only the first two are
    // used.
    for (int i = 0;; ++i) {
        auto* slot = findBelow<JButton>(getBox(), "slot_" + std::to_string(i));
        if (slot == nullptr) break;
        slot->setDelegate(this);
        hook(slot);
        slots_.push_back(slot);
    }
    ProfileStore* store = getProfileScreenHost()->getProfileStore();
    size_t next = 0;
    const std::string active =
        store != nullptr && store->getActive() != nullptr ? store->getActive()->getName() : std::string();
    if (store != nullptr) {
        for (const auto& user : store->getUsers()) {
            // Players beyond the number of slots are not shown.
            if (next >= slots_.size()) break;
            const std::string name = user->getName();
            // Skipped before next advances, so "default" leaves no hole in the board.
            if (name == ProfileStore::kDefaultName) continue;
            JButton& slot = *slots_[next++];
            const bool selected = name == selectedName_;
            if (auto* text = findBelow<Label>(&slot, "text")) text->setText(false, name);
            slot.setProperty(kUserId, name);
            // The selected slot is disabled, as clicking it again would change nothing; its "del"
            // button is the one shown.
            setSelectable(slot, !selected);
            // The player playing now carries the mark.
            if (auto* mark = findBelow<Widget>(&slot, "mark")) mark->setVisible(name == active);
            if (auto* del = findBelow<JButton>(&slot, "del")) {
                del->setVisible(selected);
                del->setProperty(kUserId, name);
                del->setDelegate(this);
                hook(del);
            }
        }
    }
    // The remaining slots become free ones. They stay enabled, because a click on an empty id
    // opens the name box, and they are cleared fully, since a slot may have shown a player before
    // a deletion.
    for (; next < slots_.size(); ++next) {
        JButton& slot = *slots_[next];
        if (auto* text = findBelow<Label>(&slot, "text")) text->setText(false, "---");
        slot.setProperty(kUserId, "");
        setSelectable(slot, true);
        if (auto* mark = findBelow<Widget>(&slot, "mark")) mark->setVisible(false);
        if (auto* del = findBelow<JButton>(&slot, "del")) {
            del->setVisible(false);
            del->setProperty(kUserId, "");
            del->setDelegate(nullptr);
        }
    }
}

void ProfileController::prepareEnterName() {
    if (auto* field = findBelow<EditWidget>(getBox(), "edit")) {
        field->setListener(this);
        hook(field);
        field->beginEditing();
        // Called by hand to set the middle button for the text the field starts with, before any
        // typing reports a change.
        onTextChanged(*field);
    }
    if (auto* close = findBelow<Widget>(getBox(), "close")) {
        ProfileStore* store = getProfileScreenHost()->getProfileStore();
        // With "default" alone the box cannot be closed this way, so a name has to be given; with
        // "default" and Ann it can.
        close->setVisible(store != nullptr && store->getUsers().size() > 1);
    }
}

JButton* ProfileController::middleButton() const {
    return findBelow<JButton>(getBox(), "middle");
}

void ProfileController::buttonClicked(JButton* button) {
    if (button == nullptr) return;
    // Copied before dismissBox, since the button belongs to the box that goes.
    const std::string id = getString(*button, kUserId, "");
    if (button->getName() == "del") {
        dismissBox();
        setProperty(kDelUserId, id);
        // The question names the player it deletes.
        std::string question = app_texts::kConfirmDeleteUser;
        if (gLocalization != nullptr) question = gLocalization->getText(question);
        getProfileScreenHost()->showProfileBox("", this, kDeleteTag, formatTemplate(question, {id}),
                                               app_texts::kYes, app_texts::kNo);
    } else if (id.empty()) {
        dismissBox();
        openEnterName(kEnterNameTag);
    } else {
        // Selecting only redraws the board; the player becomes active when the board is confirmed
        // with its middle button.
        selectedName_ = id;
        fillUserBoard();
    }
}

void ProfileController::onDialogResult(Dialog* dialog, DialogTag tag) {
    const int result = resultOf(dialog);
    ProfileStore* store = getProfileScreenHost()->getProfileStore();
    // The result may come from a box that has already been replaced; box_ then names the newer box
    // and must be kept.
    if (dialog == getBox()) box_ = nullptr;
    switch (tag) {
        case kUserBoardTag:
            if (result == JMessageBox::kMiddle && store != nullptr) {
                // A copy: the change may unload this controller's screen, and this controller.
                const std::string chosen = selectedName_;
                // From here on only locals are used, because this may already be destroyed when
                // the call returns.
                store->setActive(chosen);
                store->save();
            }
            break;
        case kEnterNameTag:
        case kFirstNameTag: {
            // Cleared before applyName, which may open another name box and set both again;
            // clearing afterwards would lose that.
            enterNameOpen_ = false;
            if (gFirstNameAsker == this) gFirstNameAsker = nullptr;
            if (result == JMessageBox::kMiddle) {
                auto* field = findBelow<EditWidget>(dialog, "edit");
                applyName(field != nullptr ? field->getText() : std::string(), tag);
            } else if (result == JMessageBox::kClose) {
                openUserBoard();
            }
            break;
        }
        case kDeleteTag: {
            const std::string id = getString(*this, kDelUserId, "");
            // False from deleteProfile means this controller no longer exists, so the return must
            // come before any member is read. Any answer but the left button keeps the player and
            // goes back to the board.
            if (result == JMessageBox::kLeft && !deleteProfile(id)) return;
            // Deleting the last profile besides "default" asks for a new name instead.
            if (!enterNameOpen_) openUserBoard();
            break;
        }
        case kNameUsedTag:
            openEnterName(kEnterNameTag);
            break;
        default:
            break;
    }
}

void ProfileController::applyName(const std::string& name, DialogTag tag) {
    ProfileStore* store = getProfileScreenHost()->getProfileStore();
    if (store == nullptr) return;
    if (store->findUser(name) != nullptr) {
        getProfileScreenHost()->showProfileBox("", this, kNameUsedTag, app_texts::kUserExists,
                                               app_texts::kContinue, "");
        return;
    }
    // A name that cannot be a folder of its own is asked for again.
    if (!ProfileStore::isValidName(name)) {
        // The same tag is passed on, so a first name given at the second try still takes over the
        // default saves.
        openEnterName(tag);
        return;
    }
    store->addUser(name);
    // The saves are taken over before the player becomes active, so the switch finds them in
    // place. In the other branch the new player is only listed, and the active one and the
    // selection stay as they were.
    if (tag == kFirstNameTag) {
        // What was played before the first name was given stays with the player.
        store->takeOverDefaultSaves(name);
        store->setActive(name);
        store->save();
    } else {
        openUserBoard();
        store->save();
    }
}

// Returns whether this controller still exists, not whether a player was deleted: an empty id or a
// missing store gives true.
bool ProfileController::deleteProfile(const std::string& id) {
    ProfileStore* store = getProfileScreenHost()->getProfileStore();
    if (id.empty() || store == nullptr) return true;
    store->removeUser(id);
    // The list is written at once: a deleted player never comes back at the next start.
    store->save();
    // The active player was deleted: the first one left takes over, so that the saves that follow
    // go to a player's folder, never loose into the root.
    if (store->getActive() == nullptr && !store->getUsers().empty()) {
        selectedName_ = store->getUsers().front()->getName();
        // Changing the active player may destroy this controller. The reference and the name are
        // locals, so the test below works without touching a member.
        const WidgetRef self(this);
        const std::string chosen = selectedName_;
        store->setActive(chosen);
        store->save();
        if (!self) return false;
    }
    // Deleting Ann from "default" and Ann leaves one profile, so a name is asked for; with Bob
    // also there two remain and the board comes back.
    if (store->getUsers().size() <= 1) {
        dismissBox();
        openEnterName(kEnterNameTag);
        return true;
    }
    // Moves the selection off the deleted name, which would otherwise match no slot and leave no
    // "del" button visible.
    if (store->getActive() != nullptr) selectedName_ = store->getActive()->getName();
    fillUserBoard();
    return true;
}

// Printable ASCII without the space: 0x21 is '!' and 0x7E is '~', so a space (0x20) or an accented
// letter is refused. Both slashes are refused because the name becomes a folder.
bool ProfileController::isCharAllowed(int key) {
    return key >= 0x21 && key <= 0x7E && key != '/' && key != '\\';
}

int ProfileController::maxLength() {
    return static_cast<int>(ProfileStore::kMaxNameLength);
}

void ProfileController::onTextChanged(EditWidget& field) {
    JButton* middle = middleButton();
    if (middle == nullptr) return;
    setSelectable(*middle, !field.getText().empty());
}

// Return acts as a click on the middle button. The text is tested here again, so an empty name is
// not sent on even if click() ignores the disabled state.
void ProfileController::onReturn(EditWidget& field) {
    JButton* middle = middleButton();
    if (middle != nullptr && !field.getText().empty()) middle->click();
}

// --- the greeting -----------------------------------------------------------------------------------

UserName::~UserName() {
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

void UserName::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element == nullptr) return;
    // Without the attribute labelName_ keeps the value it had.
    if (const char* widget = element->Attribute("widget")) labelName_ = widget;
}

// The event reports later changes only, so the greeting is also written once at each refresh.
void UserName::refresh() {
    Widget::refresh();
    EventDispatcher::instance()->addListener(event_names::kEChangeActiveUser, this);
    updateGreeting();
}

bool UserName::onEvent(Event* event) {
    if (event->name == event_names::kEChangeActiveUser) updateGreeting();
    return false;
}

void UserName::updateGreeting() {
    auto* label = findBelow<Label>(this, labelName_);
    if (label == nullptr) return;
    ProfileStore* store = getProfileScreenHost()->getProfileStore();
    Profile* active = store != nullptr ? store->getActive() : nullptr;
    if (active == nullptr || active->getName() == ProfileStore::kDefaultName) {
        label->setText(true, app_texts::kDefaultUserName);
        return;
    }
    std::string greeting = app_texts::kHelloUser;
    std::string name = active->getName();
    if (gLocalization != nullptr) {
        greeting = gLocalization->getText(greeting);
        name = gLocalization->getText(name);
    }
    // The name takes the place of the text's "%s"; the text is never used as a format.
    const size_t mark = greeting.find("%s");
    // "Hello, %s!" with Ann becomes "Hello, Ann!". Only the first mark is replaced, a "%s" inside
    // the name stays as it is, and a text without the mark is shown without the name.
    if (mark != std::string::npos) greeting.replace(mark, 2, name);
    label->setText(false, greeting);
}
