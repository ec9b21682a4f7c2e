#pragma once

#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "ui/dialogs/Dialog.h"
#include "ui/widgets/EditWidget.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Widget.h"

class JMessageBox;
class ProfileStore;

// What the profile screens need of the Application: its profiles and its message boxes.
class ProfileScreenHost {
  public:
    virtual ~ProfileScreenHost() = default;
    virtual ProfileStore* getProfileStore() = 0;
    // A box of that layout (the default box for the empty name), posted with delegate and tag.
    virtual JMessageBox* showProfileBox(const std::string& layout, DialogDelegate* delegate, DialogTag tag,
                                        const std::string& message, const std::string& first,
                                        const std::string& second) = 0;
};

// The Application's, unless a host was set (null gives the Application's back).
ProfileScreenHost* getProfileScreenHost();
void setProfileScreenHost(ProfileScreenHost* host);

// Runs the profile dialogs: the user board, where the player picks, deletes or adds a profile, and
// the enter-name box for a new profile's name (at the first start, while only "default" exists).
class ProfileController : public Widget,
                          public EventListener,
                          public DialogDelegate,
                          public JButtonDelegate,
                          public EditListener {
  public:
    static constexpr DialogTag kUserBoardTag = 1;
    static constexpr DialogTag kEnterNameTag = 2;
    static constexpr DialogTag kDeleteTag = 3;
    static constexpr DialogTag kNameUsedTag = 4;
    static constexpr DialogTag kFirstNameTag = 5;
    static constexpr const char* kUserBoardLayout = "/profile/userboard.xml";
    static constexpr const char* kEnterNameLayout = "/profile/entername.xml";

    ProfileController() = default;
    ~ProfileController() override;

    void refresh() override;
    bool onEvent(Event* event) override;
    void onDialogShow(Dialog* dialog, DialogTag tag) override;
    void onDialogResult(Dialog* dialog, DialogTag tag) override;
    void buttonClicked(JButton* button) override;

    // A name's characters: '!' to '~' less the folder separators, at most 12.
    bool isCharAllowed(int key) override;
    int maxLength() override;
    void onTextChanged(EditWidget& field) override;
    void onReturn(EditWidget& field) override;

    Dialog* getBox() const { return static_cast<Dialog*>(box_.get()); }
    const std::string& getSelectedName() const { return selectedName_; }
    bool isEnterNameOpen() const { return enterNameOpen_; }

  private:
    void openUserBoard();
    void openEnterName(DialogTag tag);
    void fillUserBoard();
    void prepareEnterName();
    void applyName(const std::string& name, DialogTag tag);
    // False when the controller is gone afterwards: a change of the active player reloads the
    // game, which unloads the screens not shown and this controller with them.
    bool deleteProfile(const std::string& id);
    void dismissBox();
    // Remembers a widget that now calls this controller.
    void hook(Widget* widget);
    // No profile besides "default".
    bool onlyDefault() const;
    JButton* middleButton() const;

    // The box outlives the controller when the screen goes while it is up.
    WidgetRef box_;
    std::string selectedName_;
    bool enterNameOpen_ = false;
    std::vector<JButton*> slots_;
    // The buttons and fields of the boxes that call this controller: the boxes outlive it.
    std::vector<WidgetRef> hooked_;
};

// A greeting with the active profile's name in its child label (the attribute "widget" names it).
class UserName : public Widget, public EventListener {
  public:
    ~UserName() override;
    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    bool onEvent(Event* event) override;
    const std::string& getLabelName() const { return labelName_; }

  private:
    void updateGreeting();

    std::string labelName_ = "txt";
};
