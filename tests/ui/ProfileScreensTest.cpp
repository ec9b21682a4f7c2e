/*
 * Plays the player-profile dialogs without the application: the controller asks a fake host for
 * boxes, the host builds them from the layouts below and records them, and the tests press buttons
 * and pass each answer back to the controller. The profiles are real folders and a profile.json in
 * a scratch directory, so results are checked both in the store and on disk. A box must be handed
 * to the controller with onDialogShow before it is used, and its button must be clicked before
 * onDialogResult. Several tests destroy a controller while its boxes are still up, since boxes and
 * controllers have separate owners.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ProfileController.h"
#include "app/ProfileTestSupport.h"
#include "foundation/EventNames.h"
#include "foundation/IReload.h"
#include "foundation/Localization.h"
#include "ui/ImageWidgetSupport.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/Label.h"

namespace fs = std::filesystem;

namespace {

// Four slots, each with its name, its delete button and its mark, and the centred button.
const char kBoardXml[] = R"(<Dialog name="board" x="0" y="0" width="640" height="460">
  <Button name="slot_0" x="40" y="90" width="270" height="72">
    <Text name="text" x="0" y="0" width="270" height="68"/><Button name="del" x="226" y="12" width="40" height="40"/>
    <Image name="mark" x="12" y="16" width="40" height="40"/>
  </Button>
  <Button name="slot_1" x="330" y="90" width="270" height="72">
    <Text name="text" x="0" y="0" width="270" height="68"/><Button name="del" x="226" y="12" width="40" height="40"/>
    <Image name="mark" x="12" y="16" width="40" height="40"/>
  </Button>
  <Widget name="row" x="0" y="180" width="640" height="90">
    <Button name="slot_2" x="40" y="0" width="270" height="72">
      <Text name="text" x="0" y="0" width="270" height="68"/><Button name="del" x="226" y="12" width="40" height="40"/>
    <Image name="mark" x="12" y="16" width="40" height="40"/>
    </Button>
    <Button name="slot_3" x="330" y="0" width="270" height="72">
      <Text name="text" x="0" y="0" width="270" height="68"/><Button name="del" x="226" y="12" width="40" height="40"/>
    <Image name="mark" x="12" y="16" width="40" height="40"/>
    </Button>
  </Widget>
  <Button name="middle" x="180" y="356" width="280" height="80"><Text name="middle_text" x="0" y="0" width="280" height="75"/></Button>
</Dialog>)";

// The controller and the helpers find these children by name, so edit, middle and close must stay
// as they are. The field starts empty, which is why the middle button starts disabled.
const char kEnterNameXml[] = R"(<Dialog name="enter" x="0" y="0" width="640" height="360">
  <EditWidget name="edit" def_txt="" x="130" y="130" width="380" height="60"/>
  <Button name="middle" x="180" y="250" width="280" height="80"><Text name="middle_text" x="0" y="0" width="280" height="75"/></Button>
  <Button name="close" x="580" y="12" width="48" height="48"/>
</Dialog>)";

// Serves the plain message boxes. In the deletion question left is the button that confirms; the
// notice about a taken name is answered with middle.
const char kDefaultBoxXml[] = R"(<Dialog name="box" x="0" y="0" width="400" height="300">
  <Button name="left" x="20" y="220" width="100" height="50"/>
  <Button name="middle" x="150" y="220" width="100" height="50"/>
  <Button name="right" x="280" y="220" width="100" height="50"/>
</Dialog>)";

// What one request for a box asked for, together with the box made for it.
struct Opened {
    std::string layout;
    DialogTag tag;
    std::string message;
    // Not owned: ScreenHost::boxes holds the box, and keeps it after it has been answered or
    // dismissed.
    JMessageBox* box;
};

// Boxes made from their layouts and shown at once; the store of a scratch folder.
class ScreenHost : public ProfileScreenHost {
  public:
    ProfileStore* getProfileStore() override { return store; }
    // The delegate is ignored, so no box reports back by itself. Each test chooses which
    // controller hears of the showing and of the result, and when.
    JMessageBox* showProfileBox(const std::string& layout, DialogDelegate*, DialogTag tag,
                                const std::string& message, const std::string&, const std::string&) override {
        boxes.push_back(std::make_unique<JMessageBox>(layout));
        JMessageBox* box = boxes.back().get();
        // Loads the layout, so that the children can be found as soon as the box is returned.
        box->refresh();
        opened.push_back({layout, tag, message, box});
        return box;
    }
    // Not owned; null until makeStore() sets it.
    ProfileStore* store = nullptr;
    std::vector<std::unique_ptr<JMessageBox>> boxes;
    std::deque<Opened> opened;  // references stay valid as boxes are added
};

// The order of the members matters. The scratch folder comes before the folder host built from its
// path. The controller comes last and is therefore destroyed first, while the store and the boxes
// it may still be attached to exist.
class ProfileScreensTest : public ImageWidgetTest {
  protected:
    void SetUp() override {
        ImageWidgetTest::SetUp();
        host.currentLayout = &screen;
        host.addFile(ProfileController::kUserBoardLayout, kBoardXml);
        host.addFile(ProfileController::kEnterNameLayout, kEnterNameXml);
        host.addFile(JMessageBox::kDefaultLayout, kDefaultBoxXml);
        // The host is a global pointer to a member of this fixture, so TearDown has to clear it
        // before the fixture goes.
        setProfileScreenHost(&screens);
    }
    void TearDown() override {
        setProfileScreenHost(nullptr);
        ImageWidgetTest::TearDown();
    }
    // The store brings a profile named default of its own; extra lists those to add to it. A
    // second call replaces the store but works on the same scratch folder, so pointers to the old
    // store or its users are dead afterwards.
    ProfileStore& makeStore(const std::vector<std::string>& extra) {
        store = std::make_unique<ProfileStore>(folders);
        for (const std::string& name : extra) store->addUser(name);
        screens.store = store.get();
        return *store;
    }
    // The last box opened, shown to the controller.
    Opened& shown() {
        // Needs at least one opened box, as back() of an empty deque is undefined. The reference
        // stays good when further boxes open, so a test can hold a board and the box above it
        // together.
        Opened& last = screens.opened.back();
        controller.onDialogShow(last.box, last.tag);
        return last;
    }
    // Presses the box's button of that name and hands the answer to the controller.
    void answer(Opened& opened, const char* button) {
        // The click comes first because it leaves the answer in the box, which the controller then
        // reads. A name the layout lacks would give a null button here.
        opened.box->buttonClicked(dynamic_cast<JButton*>(opened.box->findChild(button, true)));
        controller.onDialogResult(opened.box, opened.tag);
    }
    // Only for the enter-name box: the cast is followed unchecked, and the other layouts have no
    // edit child.
    static EditWidget& field(Opened& opened) {
        return *dynamic_cast<EditWidget*>(opened.box->findChild("edit", true));
    }
    // The search covers everything below the given widget. Since del, text and mark occur once in
    // each slot, pass the slot rather than the board to reach the right one.
    static JButton& button(Widget* in, const std::string& name) {
        return *dynamic_cast<JButton*>(in->findChild(name, true));
    }
    static void type(EditWidget& edit, const std::string& text) {
        // Unsigned, so that a byte such as 0xE9 arrives as key 233 and not as a negative number.
        for (unsigned char c : text) {
            edit.keyPressed(c);
            edit.keyReleased(c);
        }
    }

    ScalerScope scaler{1024, 768};
    Layout screen;
    ProfileScratch scratch;
    // Takes its root from scratch, so it must be declared after it.
    FolderProfileHost folders{scratch.str()};
    std::unique_ptr<ProfileStore> store;
    ScreenHost screens;
    ProfileController controller;
};

TEST_F(ProfileScreensTest, TheFirstStartAsksForANameAndMakesThatProfileActive) {
    // Only default exists, which does not count as a named player; that is what makes the refresh
    // ask.
    makeStore({});
    controller.refresh();
    ASSERT_EQ(screens.opened.size(), 1u);
    Opened& enter = shown();
    EXPECT_EQ(enter.layout, ProfileController::kEnterNameLayout);
    EXPECT_EQ(enter.tag, ProfileController::kFirstNameTag);
    // The first name cannot be declined, so there is no way to close the box.
    EXPECT_FALSE(enter.box->findChild("close", true)->isVisible());
    JButton& middle = button(enter.box, "middle");
    EXPECT_FALSE(middle.isEnabled());
    EXPECT_EQ(middle.getState(), "disable");

    // A second refresh while the box waits opens no other.
    controller.refresh();
    EXPECT_EQ(screens.opened.size(), 1u);

    type(field(enter), "Ann");
    // The button follows the field: one character or more enables it and clears its state.
    EXPECT_TRUE(middle.isEnabled());
    EXPECT_EQ(middle.getState(), "");
    answer(enter, "middle");

    ASSERT_NE(store->getActive(), nullptr);
    EXPECT_EQ(store->getActive()->getName(), "Ann");
    // Making a profile active also moves the folder that later saves go to, and the list is
    // written to disk at once.
    EXPECT_EQ(folders.userFolder, scratch.str("Ann"));
    EXPECT_TRUE(fs::is_directory(scratch.path / "Ann"));
    EXPECT_NE(readText(scratch.path / "profile.json").find("\"Ann\""), std::string::npos);
    controller.refresh();
    EXPECT_EQ(screens.opened.size(), 1u) << "a profile besides \"default\" exists now";
}

// Only the very first name inherits. Someone may have played before giving a name, and that
// progress has to move with them; the next test shows the opposite for later names.
TEST_F(ProfileScreensTest, TheFirstNameTakesOverTheProgressMadeInDefault) {
    makeStore({});
    writeText(scratch.path / "default" / "main_game_1_save.xml", "<save>hiss</save>");
    controller.refresh();
    Opened& enter = shown();
    type(field(enter), "Ann");
    answer(enter, "middle");

    ASSERT_NE(store->getActive(), nullptr);
    EXPECT_EQ(store->getActive()->getName(), "Ann");
    EXPECT_EQ(readText(scratch.path / "Ann" / "main_game_1_save.xml"), "<save>hiss</save>");
}

TEST_F(ProfileScreensTest, ANameAddedLaterStartsEmpty) {
    makeStore({"ann"});
    // The save is put into the active profile, so that a wrong takeover would have something to
    // copy.
    store->setActive("default");
    writeText(scratch.path / "default" / "main_game_1_save.xml", "<save>hiss</save>");
    controller.refresh();
    EventDispatcher::instance()->sendEvent(event_names::kEUsers, nullptr, nullptr);
    Opened& board = shown();
    // ann fills slot_0, which leaves slot_1 as the first free one. Clicking a free slot asks for a
    // name under kEnterNameTag instead of kFirstNameTag, and it is this route that must not copy
    // the save.
    controller.buttonClicked(&button(board.box, "slot_1"));
    Opened& enter = shown();
    ASSERT_EQ(enter.tag, ProfileController::kEnterNameTag);
    type(field(enter), "Bo");
    answer(enter, "middle");
    ASSERT_NE(store->findUser("Bo"), nullptr);
    EXPECT_FALSE(fs::exists(scratch.path / "Bo" / "main_game_1_save.xml"));
}

// The main menu and the options both hold a controller; the first start asks once, and the board
// comes from the screen that is shown.
TEST_F(ProfileScreensTest, TwoScreensWithControllersAskTheFirstNameOnceAndOpenOneBoard) {
    makeStore({});
    Layout menu;
    Layout options;
    ProfileController onMenu;
    ProfileController onOptions;
    // The layouts are how a controller can tell whether its own screen is the current one. The
    // controllers are local objects, so they are taken out again at the end of the test.
    menu.addChild(&onMenu);
    options.addChild(&onOptions);

    host.currentLayout = &menu;
    onMenu.refresh();
    ASSERT_EQ(screens.opened.size(), 1u);
    // shown() and answer() talk to the fixture's controller, so here the calls to onMenu are
    // written out.
    Opened& enter = screens.opened.back();
    onMenu.onDialogShow(enter.box, enter.tag);
    host.currentLayout = &options;
    // Refreshed while the menu's box is still waiting: the question is shared between controllers,
    // not kept by each for itself.
    onOptions.refresh();
    onMenu.refresh();
    EXPECT_EQ(screens.opened.size(), 1u) << "the first name is asked once";
    EXPECT_FALSE(onOptions.isEnterNameOpen());

    type(field(enter), "Ann");
    enter.box->buttonClicked(&button(enter.box, "middle"));
    onMenu.onDialogResult(enter.box, enter.tag);
    ASSERT_NE(store->getActive(), nullptr);
    EXPECT_EQ(store->getActive()->getName(), "Ann");

    // "Players" on the options: only the options' controller answers.
    EventDispatcher::instance()->sendEvent(event_names::kEUsers, nullptr, nullptr);
    ASSERT_EQ(screens.opened.size(), 2u);
    EXPECT_EQ(screens.opened.back().tag, ProfileController::kUserBoardTag);
    // Both controllers receive the event, and just the one on the current layout may open a box.
    EXPECT_NE(onOptions.getBox(), nullptr);
    EXPECT_EQ(onMenu.getBox(), nullptr);
    // The controllers are declared after the layouts and destroyed before them; removing them
    // first leaves no layout with a child that is gone.
    onMenu.removeFromParent();
    onOptions.removeFromParent();
}

// A first-start box whose screen goes away without an answer lets the next screen ask.
TEST_F(ProfileScreensTest, TheFirstNameIsAskedAgainWhenTheAskingScreenIsGone) {
    makeStore({});
    {
        // Destroyed at the end of the block without an answer. Its destructor has to give up the
        // claim on the first-name question, or the next refresh would stay silent.
        ProfileController gone;
        gone.refresh();
        ASSERT_EQ(screens.opened.size(), 1u);
    }
    controller.refresh();
    ASSERT_EQ(screens.opened.size(), 2u);
    EXPECT_EQ(screens.opened.back().tag, ProfileController::kFirstNameTag);
}

// The boxes live in the Application's registry; the screen that held a controller can go first.
TEST_F(ProfileScreensTest, TheBoxesCallNoControllerThatIsGone) {
    makeStore({"ann"});
    // On the heap, so that the test can destroy it while both boxes are still held by the host.
    auto gone = std::make_unique<ProfileController>();
    gone->refresh();
    EventDispatcher::instance()->sendEvent(event_names::kEUsers, nullptr, nullptr);
    Opened& board = screens.opened.back();
    gone->onDialogShow(board.box, board.tag);
    // With ann in slot_0, slot_1 is free. Clicking it opens the name box while the board remains,
    // so the controller is attached to two boxes at once.
    JButton& free = button(board.box, "slot_1");
    gone->buttonClicked(&free);
    Opened& enter = screens.opened.back();
    ASSERT_EQ(enter.tag, ProfileController::kEnterNameTag);
    gone->onDialogShow(enter.box, enter.tag);
    JButton& taken = button(board.box, "slot_0");
    // These checks make the later ones meaningful: the controller really was attached before it
    // was destroyed.
    ASSERT_EQ(taken.getDelegate(), gone.get());
    ASSERT_EQ(&field(enter).listener(), gone.get());

    // The destructor must detach from the slots, from the delete buttons inside them and from the
    // name field, in both boxes.
    gone.reset();
    EXPECT_EQ(taken.getDelegate(), nullptr);
    EXPECT_EQ(free.getDelegate(), nullptr);
    EXPECT_EQ(button(&taken, "del").getDelegate(), nullptr);
    // A field with no outside listener is its own listener, so the pointer is set back to the
    // field and not to null.
    EXPECT_EQ(&field(enter).listener(), &field(enter));
    // Reaches nobody.
    taken.click();
    type(field(enter), "Bo");
    // The typing reached the field, but no profile came of it.
    EXPECT_EQ(store->findUser("Bo"), nullptr);
}

// The filter works on single keys. Space, control characters, bytes beyond ASCII and both slashes
// are dropped while the rest of the name goes on; 13 letters keep their first 12. Dots pass, so a
// name such as \"..\" can be typed and has to be refused when the box is answered.
TEST_F(ProfileScreensTest, TheNameFieldTakesOnlyTwelvePrintableCharactersWithoutSeparators) {
    makeStore({});
    controller.refresh();
    EditWidget& edit = field(shown());
    struct Case {
        std::string typed;
        std::string kept;
    };
    // The letter after each hexadecimal escape is no hex digit, which ends the escape: y after 7F,
    // z after E9.
    const std::vector<Case> cases = {
        {"a b", "ab"},
        {"x\x7Fy\xE9z", "xyz"},
        {"..//up\\", "..up"},
        {"abcdefghijklm", "abcdefghijkl"},
        {"Tab\tBell\x07", "TabBell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // One box serves all cases, so the text is emptied first; otherwise the limit of twelve
        // would count what the previous case left.
        edit.setText(false, "");
        edit.beginEditing();
        type(edit, c.typed);
        EXPECT_EQ(edit.getText(), c.kept);
    }
}

TEST_F(ProfileScreensTest, ANameThatCannotBeAFolderIsAskedForAgain) {
    makeStore({});
    controller.refresh();
    Opened& enter = shown();
    // Two dots would name the parent of the profile's folder. The text is set directly, so this
    // checks the answer rather than the key filter.
    field(enter).setText(false, "..");
    answer(enter, "middle");
    EXPECT_EQ(store->findUser(".."), nullptr);
    EXPECT_EQ(screens.opened.back().layout, ProfileController::kEnterNameLayout);
    EXPECT_TRUE(controller.isEnterNameOpen());
}

TEST_F(ProfileScreensTest, TheBoardListsTheProfilesBesidesDefaultAndFreeSlots) {
    makeStore({"ann", "bob"});
    store->setActive("bob");
    controller.refresh();
    EventDispatcher::instance()->sendEvent(event_names::kEUsers, nullptr, nullptr);
    ASSERT_FALSE(screens.opened.empty());
    Opened& board = shown();
    EXPECT_EQ(board.tag, ProfileController::kUserBoardTag);
    // Profiles fill the slots in order, default is left out, and the remaining slots of the four
    // show dashes.
    const std::vector<std::string> texts = {"ann", "bob", "---", "---"};
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        JButton& slot = button(board.box, "slot_" + std::to_string(i));
        EXPECT_EQ(dynamic_cast<Label*>(slot.findChild("text", true))->getText(), texts[i]);
        const bool selected = texts[i] == "bob";
        // The selected slot is disabled because it cannot be picked again, and it alone shows its
        // delete button. At first the selection is the active player, bob; the selection and the
        // mark part only after a click.
        EXPECT_EQ(slot.isEnabled(), !selected);
        EXPECT_EQ(slot.getState(), selected ? "disable" : "");
        EXPECT_EQ(slot.findChild("del", true)->isVisible(), selected);
        EXPECT_EQ(slot.findChild("mark", true)->isVisible(), texts[i] == "bob");
    }

    // Picking "ann" and applying makes her active and writes the list; until then the mark stays
    // with the player playing now.
    controller.buttonClicked(&button(board.box, "slot_0"));
    // The click changes the selection inside the controller; the store still has bob as active
    // until the middle button is pressed.
    EXPECT_EQ(controller.getSelectedName(), "ann");
    EXPECT_FALSE(button(board.box, "slot_0").isEnabled());
    EXPECT_FALSE(button(board.box, "slot_0").findChild("mark", true)->isVisible());
    EXPECT_TRUE(button(board.box, "slot_1").findChild("mark", true)->isVisible());
    answer(board, "middle");
    EXPECT_EQ(store->getActive()->getName(), "ann");
    EXPECT_EQ(folders.userFolder, scratch.str("ann"));
    EXPECT_EQ(folders.lastSavePath, scratch.str("profile.json"));
}

TEST_F(ProfileScreensTest, DeletingTheLastProfileBesidesDefaultAsksForANewName) {
    makeStore({"ann"});
    store->setActive("ann");
    // Something to lose in the folder, so that its removal covers a folder with contents.
    writeText(scratch.path / "ann" / "config.txt", "saved");
    controller.refresh();
    EventDispatcher::instance()->sendEvent(event_names::kEUsers, nullptr, nullptr);
    Opened& board = shown();
    // The delete button is looked up inside slot_0, as every slot has a child of that name.
    controller.buttonClicked(&button(&button(board.box, "slot_0"), "del"));
    Opened& confirm = screens.opened.back();
    EXPECT_EQ(confirm.tag, ProfileController::kDeleteTag);
    // No localization is set in this test, so the message is the bare key.
    EXPECT_EQ(confirm.message, "MSGBOX_CONFIRM_DEL_USER");

    answer(confirm, "left");

    EXPECT_EQ(store->findUser("ann"), nullptr);
    EXPECT_FALSE(fs::exists(scratch.path / "ann"));
    // The saves that follow go to the player left, not loose into the root.
    ASSERT_NE(store->getActive(), nullptr);
    EXPECT_EQ(store->getActive()->getName(), "default");
    EXPECT_EQ(folders.userFolder, scratch.str("default"));
    Opened& enter = shown();
    // With ann gone only default is left, so the controller goes straight on to ask for a name. It
    // uses the ordinary tag, not the first-start one, but hides the close button as there is no
    // named player to return to.
    EXPECT_EQ(enter.layout, ProfileController::kEnterNameLayout);
    EXPECT_EQ(enter.tag, ProfileController::kEnterNameTag);
    EXPECT_FALSE(enter.box->findChild("close", true)->isVisible());
}

// The question before a deletion names the player, in each bundled language.
TEST_F(ProfileScreensTest, TheDeleteQuestionNamesThePlayer) {
    struct Case {
        const char* language;
        const char* asked;
    };
    for (const Case& c : {Case{"EN", "Delete the player ann and all of their progress?"},
                          Case{"DE", "Den Spieler ann mit seinem ganzen Fortschritt löschen?"}}) {
        LocalizationHost texts;
        // An empty list keeps the languages of the machine out of the result.
        texts.preferredLanguages = [] { return std::vector<std::string>{}; };
        Localization localization(std::string(ZENTRI_DATA_DIR) + "/localization", "EN", texts);
        CharacterSet glyphs;
        localization.loadLanguage(glyphs, c.language);
        // A global pointer to a local object: it is set back to null at the end of the round,
        // before the object goes out of scope.
        gLocalization = &localization;
        // Made in the first round only. The deletion is never confirmed, so ann and bob are both
        // there for the second language.
        if (store == nullptr) makeStore({"ann", "bob"});
        // bob plays while ann is to be deleted, so the question must take its name from the slot
        // and not from the active player.
        store->setActive("bob");
        controller.refresh();
        EventDispatcher::instance()->sendEvent(event_names::kEUsers, nullptr, nullptr);
        Opened& board = shown();
        controller.buttonClicked(&button(&button(board.box, "slot_0"), "del"));
        EXPECT_EQ(screens.opened.back().tag, ProfileController::kDeleteTag) << c.language;
        EXPECT_EQ(screens.opened.back().message, c.asked) << c.language;
        gLocalization = nullptr;
    }
}

// Deleting the active player makes another one active, which reloads the game and with it unloads
// the screens not shown: the controller of such a screen is gone before its call returns, and
// nothing of it is touched afterwards.
TEST_F(ProfileScreensTest, AControllerUnloadedByTheChangeOfPlayerItMadeTouchesNothingAfterwards) {
    makeStore({"ann", "bo"});
    store->setActive("ann");
    // Held by a unique_ptr that the reload below can empty while one of the controller's own
    // methods is still running.
    auto hidden = std::make_unique<ProfileController>();
    // What the game's reload does to the screens not shown.
    struct ScreenUnloader : IReload {
        // Registering puts the object among those told to reload; the destructor takes it out
        // again, so the registry keeps no pointer to this local. It holds hidden by reference
        // because it has to empty the test's own pointer.
        explicit ScreenUnloader(std::unique_ptr<ProfileController>& held) : held(held) { registerInstance(this); }
        ~ScreenUnloader() override { unregisterInstance(this); }
        void reload() override { held.reset(); }
        std::unique_ptr<ProfileController>& held;
    } unloader(hidden);
    hidden->refresh();
    EventDispatcher::instance()->sendEvent(event_names::kEUsers, nullptr, nullptr);
    Opened& board = screens.opened.back();
    hidden->onDialogShow(board.box, board.tag);
    hidden->buttonClicked(&button(&button(board.box, "slot_0"), "del"));
    Opened& confirm = screens.opened.back();
    ASSERT_EQ(confirm.tag, ProfileController::kDeleteTag);
    // Counted before the answer, so that a board reopened after the deletion would show as one
    // more.
    const size_t boxes = screens.opened.size();

    confirm.box->buttonClicked(dynamic_cast<JButton*>(confirm.box->findChild("left", true)));
    // Deletes ann, makes another player active and thereby triggers the reload, which destroys the
    // controller in the middle of this call. After that point the method may not use its members;
    // hidden is null when it returns.
    hidden->onDialogResult(confirm.box, confirm.tag);

    EXPECT_EQ(hidden, nullptr);
    EXPECT_EQ(store->findUser("ann"), nullptr);
    ASSERT_NE(store->getActive(), nullptr);
    EXPECT_EQ(screens.opened.size(), boxes) << "a board opened by a controller that is gone";
}

// The screen holding the controller can be unloaded while one of its boxes is up (a focus loss
// unloads screens not shown): the box is dismissed and its field and buttons call the controller
// no more.
TEST_F(ProfileScreensTest, ABoxThatOutlivesItsControllerIsDismissedAndNeverCallsIt) {
    for (const bool board : {false, true}) {
        SCOPED_TRACE(board ? "user board" : "enter-name box");
        // The profiles decide which box opens: with none the refresh asks for the first name, with
        // ann and bob the event brings the board.
        makeStore(board ? std::vector<std::string>{"ann", "bob"} : std::vector<std::string>{});
        if (board) store->setActive("bob");
        auto gone = std::make_unique<ProfileController>();
        gone->refresh();
        if (board) EventDispatcher::instance()->sendEvent(event_names::kEUsers, nullptr, nullptr);
        ASSERT_FALSE(screens.opened.empty());
        Opened& open = screens.opened.back();
        gone->onDialogShow(open.box, open.tag);
        // Shows that the box was still open, so its closing afterwards is due to the controller's
        // destruction.
        ASSERT_FALSE(open.box->isClosing());
        gone.reset();

        EXPECT_TRUE(open.box->isClosing());
        if (board) {
            // ann, bob and one free slot, so that both kinds of slot are covered.
            for (const char* name : {"slot_0", "slot_1", "slot_2"}) {
                JButton& slot = button(open.box, name);
                EXPECT_EQ(slot.getDelegate(), nullptr) << name;
                EXPECT_EQ(button(&slot, "del").getDelegate(), nullptr) << name;
            }
        } else {
            EditWidget& edit = field(open);
            // The field goes on working by itself after the controller is detached.
            type(edit, "ann");
            EXPECT_EQ(edit.getText(), "ann") << "typed with the field's own rules";
        }
        // Empties the record so that the next round cannot pass by finding the old box. The boxes
        // themselves stay with the host.
        screens.opened.clear();
    }
}

TEST_F(ProfileScreensTest, ATakenNameIsRefusedAndAskedForAgain) {
    makeStore({"ann", "bob"});
    controller.refresh();
    EventDispatcher::instance()->sendEvent(event_names::kEUsers, nullptr, nullptr);
    Opened& board = shown();
    // ann and bob take the first two slots, so this is the first free one.
    controller.buttonClicked(&button(board.box, "slot_2"));
    Opened& enter = shown();
    EXPECT_EQ(enter.tag, ProfileController::kEnterNameTag);
    // Here the box can be closed, since named players exist to go back to.
    EXPECT_TRUE(enter.box->findChild("close", true)->isVisible());
    field(enter).setText(false, "bob");
    answer(enter, "middle");

    Opened& used = screens.opened.back();
    EXPECT_EQ(used.tag, ProfileController::kNameUsedTag);
    EXPECT_EQ(used.message, "MSGBOX_USER_ALREADY_EXISTS");
    // default, ann and bob: the refused name added nobody.
    EXPECT_EQ(store->getUsers().size(), 3u);
    answer(used, "middle");
    // Dismissing the notice leads back to the question instead of dropping the player at the
    // board.
    EXPECT_EQ(screens.opened.back().tag, ProfileController::kEnterNameTag);
}

// The greeting has two forms: a text key while no named player is active, and finished text once
// there is one. The second is no longer a key because the name has to be put into the translated
// sentence first.
TEST_F(ProfileScreensTest, TheGreetingFollowsTheActiveProfile) {
    makeStore({"ann"});
    auto greeting = make<UserName>(
        R"(<UserName widget="hello"><Text name="hello" x="0" y="0" width="100" height="20"/></UserName>)");
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(greeting->getLabelName(), "hello");
    greeting->refresh();
    auto* label = dynamic_cast<Label*>(greeting->findChild("hello", true));
    EXPECT_EQ(label->getText(), "USER_DEF_NAME");
    EXPECT_TRUE(label->isTextKey());

    // The label is checked without another refresh, so the change has to reach it within this
    // call.
    store->setActive("ann");  // tells everyone of the change
    EXPECT_EQ(label->getText(), "HELLO_USERNAME");
    EXPECT_FALSE(label->isTextKey());
}

}  // namespace
