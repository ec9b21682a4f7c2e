// The alphabet view panes and the encyclopedia: the list wired to the game widget or the screen, the
// letter index, the portrait hand-over to the groups screen, the list of opened elements of the
// unlocked games, the pages and their turning, and the share box with its toggles.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ApplicationServices.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/Localization.h"
#include "foundation/ObjectFactory.h"
#include "foundation/Random.h"
#include "foundation/SimpleMessageQueue.h"
#include "foundation/TextTemplate.h"
#include "game/FlowFixtures.h"
#include "platform/desktop/SteamDevice.h"
#include "screens/encyclopedia/LayoutAlphabetView.h"
#include "screens/encyclopedia/LayoutEncyclopedia.h"
#include "screens/landscape/GroupLandscapeGameWidget.h"
#include "screens/landscape/PaneControllerWidget.h"
#include "screens/pictures/ElementImagesManager2.h"
#include "screens/pictures/GroupImagesManager.h"
#include "screens/widgets/AlphabetWidget.h"
#include "screens/widgets/ElementImage.h"
#include "screens/widgets/GroupImage.h"
#include "screens/widgets/ScreenPictures.h"
#include "ui/LanguageTestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/WidgetFromXml.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ScrollView.h"

namespace {

using flowtest::FlowWorld;
using flowtest::PackageSpec;

// Texts of one language of the bundled data (its alphabet and its strings), with extra entries over
// them; current while it lives.
class Texts : public CurrentLanguage {
  public:
    // Reads the real language folder, so titles not given in the extra entries are the bundled
    // ones.
    Texts(const std::string& language, const std::map<std::string, std::string>& extra = {})
        : CurrentLanguage(std::string(ZENTRI_DATA_DIR) + "/localization", language, hostFor(extra)) {}

  private:
    static LocalizationHost hostFor(const std::map<std::string, std::string>& extra) {
        LocalizationHost host;
        // The extra entries are copied into the function, because it outlives the argument it was
        // made from.
        host.readFile = [extra](const std::string& path, std::string& text) {
            if (!readLocalTextFile(path, text)) return false;
            // Only the interface texts are extended. Other files of the language, such as its
            // alphabet, pass through as they are.
            if (path.find("interface.xml") == std::string::npos || extra.empty()) return true;
            std::string entries;
            // Names and values go into the XML unescaped, so they must hold no characters with a
            // meaning there, such as "<" or "&".
            for (const auto& [name, value] : extra)
                entries += "<String name=\"" + name + "\">" + value + "</String>";
            // Ahead of the file's own entries, which they replace.
            const size_t start = text.find("<Localization>");
            // A file without this tag is handed on unchanged, and the read still counts as
            // successful.
            if (start != std::string::npos)
                text.insert(start + std::string("<Localization>").size(), entries);
            return true;
        };
        return host;
    }
};

// The test host with picture keepers and a quote table.
class EncyclopediaHost : public FakeUiHost {
  public:
    EncyclopediaHost() {
        // Set by hand, since no description is loaded into the two managers and they would
        // otherwise have no sizes to lay pictures out with.
        groups.groupSize = {80.0f, 80.0f, 0.0f};
        elements.elementSize = {60.0f, 60.0f, 0.0f};
    }
    // The host interface is const but hands out pointers that can be written through, hence the
    // cast. The host objects in these tests are not const themselves.
    ElementImagesManager2* getElementPictures() const override {
        return const_cast<ElementImagesManager2*>(&elements);
    }
    GroupImagesManager* getGroupPictures() const override { return const_cast<GroupImagesManager*>(&groups); }
    QuoteTable* getQuoteTable() const override { return const_cast<QuoteTable*>(&quotes); }

    GroupImagesManager groups;
    ElementImagesManager2 elements;
    QuoteTable quotes;
};

// Keeps the commands sent to one handler name while it is registered there.
class CommandLog : public CommandHandler {
  public:
    // Takes over the handler name for its lifetime. The lines go to a vector of the caller, which
    // must outlive the log; several logs can share one vector to record the order across names.
    CommandLog(std::string name, std::vector<std::string>& lines) : name_(std::move(name)), lines_(lines) {
        CommandDispatcher::instance()->handlerSlot(name_) = this;
    }
    // Passes itself along with the name, to remove its own registration.
    ~CommandLog() override { CommandDispatcher::instance()->removeHandler(name_, this); }
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override {
        // A line reads "name:command first second". A command for the empty handler name therefore
        // starts with the colon, as in ":layout back".
        std::string line = name_ + ":" + cmd;
        for (const std::string& p : params) line += " " + p;
        lines_.push_back(line);
        return true;
    }

  private:
    std::string name_;
    std::vector<std::string>& lines_;
};

// The social side: who is logged in, and the posts made.
class RecordingSocial : public SocialService {
  public:
    void connect(const std::string&) override {}
    bool isConnected(const std::string& network) override { return connected.count(network) != 0; }
    // Joins the call into "network|message|element" and reports success without sending anything.
    bool shareElement(const std::string& network, const std::string& message,
                      const std::string& element) override {
        posts.push_back(network + "|" + message + "|" + element);
        return true;
    }
    std::set<std::string> connected;
    std::vector<std::string> posts;
};

// The index has three buttons named by position, the first for the first letter of the list and so
// on. The header and label files are given without a folder and are found beside the pane's own
// file.
const char kPane[] = R"(<LayoutAlphabetView name="search_panel" width="300" height="600">
  <AlphabetWidget name="search" width="300" height="200" header_xml="letter.xml" header_label="letter"
      index_label_xml="index_label.xml"/>
  <Widget name="index" x="0" y="560" width="300" height="40">
    <Button name="1" x="0" width="30" height="40"/><Button name="2" x="30" width="30" height="40"/>
    <Button name="3" x="60" width="30" height="40"/>
  </Widget>
</LayoutAlphabetView>)";

// The property gives Twitter its own text id for posts; a network without such a property uses the
// general share message. The list sits in a pane that the controller attaches later, while the
// page area is there from the start.
const char kScreen[] = R"(<LayoutEncyclopedia name="Encyclopedia">
  <Properties><Property key="twitter">SHARE_ON_TWITTER</Property></Properties>
  <PaneController name="left" x="0" y="0" width="300" height="600">
    <LayoutAlphabetView name="search_panel" width="300" height="600">
      <AlphabetWidget name="search" width="300" height="600"/>
    </LayoutAlphabetView>
  </PaneController>
  <ScrollView name="element_info" x="300" y="0" width="700" height="600" auto_layout="1"/>
</LayoutEncyclopedia>)";

// The two placeholders receive the group and element pictures of the shown element. The five
// buttons are the ones whose visibility depends on settings and device.
const char kHeader[] = R"(<Widget width="700" height="200">
  <Widget name="group_placeholder" x="0" y="0" width="100" height="100"/>
  <Widget name="element_placeholder" x="120" y="0" width="100" height="100"/>
  <Button name="wiki" x="0" y="120" width="60" height="40"/>
  <Button name="facebook" x="70" y="120" width="60" height="40"/>
  <Button name="twitter" x="140" y="120" width="60" height="40"/>
  <Button name="googleplus" x="210" y="120" width="60" height="40"/>
  <Button name="win8" x="280" y="120" width="60" height="40"/>
</Widget>)";

// The author stands at y 0 here, above the text. The page has to move it below the text, so the
// test can tell a placed author from an untouched one.
const char kQuote[] = R"(<Widget width="700" height="60">
  <Text name="quote" x="0" y="4" width="700" height="30"/>
  <Text name="author" x="400" y="0" width="300" height="20"/>
</Widget>)";

// "left" is the yes button and "right" the no button. Each network toggle is named after its page
// button with "_button" added, except that "win8" on the page belongs to "winshare_button" here.
const char kShareBox[] = R"(<Dialog name="ShareBox" x="200" y="100" width="600" height="400">
  <Widget name="artifact" width="10" height="10"/>
  <Widget name="element" width="10" height="10"/>
  <Widget name="element_placeholder" x="250" y="20" width="100" height="100"/>
  <Widget name="message_field" x="0" y="130" width="600" height="60"><Text name="message"/></Widget>
  <Button name="facebook_button" width="40" height="40"/><Button name="twitter_button" width="40" height="40"/>
  <Button name="googleplus_button" width="40" height="40"/><Button name="winshare_button" width="40" height="40"/>
  <Button name="left" x="50" y="300" width="200" height="60"/>
  <Button name="right" x="350" y="300" width="200" height="60"/>
</Dialog>)";

// --- the alphabet view ---------------------------------------------------------------------------

class AlphabetViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ObjectFactory::registerWidgets();
        ObjectFactory::registerLayouts();
        // Stored under "screens/" because the pane is loaded as "screens/search_panel.xml" and its
        // files are resolved from there.
        host.addFile("screens/letter.xml",
                     R"(<Widget width="300" height="20"><Text name="letter"/></Widget>)");
        host.addFile("screens/index_label.xml", R"(<Text width="20" height="20"/>)");
        // A global hook that the list asks for the size of a picture. The tear-down resets it, or
        // it would leak into other tests.
        screenPictures().elementSize = [] { return ofPoint(100, 100); };
        // The pane searches the current layout for a game widget; this one is empty until a test
        // adds one.
        host.currentLayout = &screen;
    }
    void TearDown() override { screenPictures() = ScreenPictures(); }

    // Returns the pane loaded but not refreshed, so a test can still change the language, the
    // delegate or the screen before the list is built.
    std::unique_ptr<LayoutAlphabetView> makePane(const std::vector<std::string>& elements) {
        auto pane = widgetFromXml<LayoutAlphabetView>(kPane, "screens/search_panel.xml");
        pane->getList()->elementProvider = [elements] {
            Game::ElementMap map;
            // Entries without a record: these tests need only the names.
            for (const std::string& name : elements) map[name] = nullptr;
            return map;
        };
        return pane;
    }
    // The letter of each header, in list order.
    static std::vector<std::string> headers(AlphabetWidget& list) {
        // Children without a "letter" label, such as those with pictures, are skipped.
        std::vector<std::string> out;
        for (Widget* child : list.getContent()->getChildren()) {
            if (auto* label = dynamic_cast<Label*>(child->findChild("letter", false)))
                out.push_back(label->getText());
        }
        return out;
    }

    EncyclopediaHost host;
    ScalerScope scaler{1024, 768};
    Layout screen;
};

TEST_F(AlphabetViewTest, TheIndexJumpsToTheHeaderOfItsLetter) {
    // The words sort the elements, not their ids. Two of the four start with M, so they share a
    // header and the list has three.
    Texts texts("DE", {{"e_ash", "Asche"}, {"e_mud", "Matsch"}, {"e_zinc", "Zink"}, {"e_moss", "Moos"}});
    auto pane = makePane({"e_ash", "e_mud", "e_zinc", "e_moss"});
    pane->refresh();
    AlphabetWidget* list = pane->getList();
    ASSERT_EQ(list->getIndexWidget(), pane->findChild("index", false));
    ASSERT_EQ(headers(*list), (std::vector<std::string>{"A", "M", "Z"}));

    // Each index button, pressed, glides the list until its letter's header is at the top.
    const std::pair<const char*, const char*> jumps[] = {{"3", "Z"}, {"1", "A"}, {"2", "M"}};
    // The order Z, A, M makes the list glide down, all the way up and then part of the way down.
    for (const auto& [button, letter] : jumps) {
        SCOPED_TRACE(letter);
        auto* pressed = dynamic_cast<JButton*>(pane->findChild("index", false)->findChild(button, false));
        ASSERT_NE(pressed, nullptr);
        ASSERT_TRUE(pressed->isVisible());
        // Only starts the glide; the position changes in the updates that follow.
        pressed->notifyDelegate();
        // 300 steps of 16 are 4800 in all, enough for the glide and the spring at the end to come
        // to rest.
        for (int i = 0; i < 300; ++i) {
            double dt = 16.0;
            list->update(dt);
        }
        Widget* header = nullptr;
        for (Widget* child : list->getContent()->getChildren()) {
            auto* label = dynamic_cast<Label*>(child->findChild("letter", false));
            if (label != nullptr && label->getText() == letter) header = child;
        }
        ASSERT_NE(header, nullptr);
        // The end springs back: the last letter rests where the content ends.
        const float top = list->getContent()->getRect().y + header->getRect().y;
        // The offset at which the content's end meets the list's end. It is negative when the
        // content is taller: a list of 200 with a content of 500 gives -300.
        const float lowest = list->getRect().height - list->getContent()->getRect().height;
        // The target is the header's position negated, held between the lowest offset and 0. With
        // the numbers above a header at 400 rests at -300, not -400, and so stays below the top. A
        // content shorter than the list gives a positive lowest offset, and the result is then 0.
        EXPECT_NEAR(list->getContent()->getRect().y, std::min(0.0f, std::max(-header->getRect().y, lowest)),
                    2.0f)
            << "header at " << top;
    }
}

TEST_F(AlphabetViewTest, ALanguageWithoutAnIndexHidesItAndLeavesTheListAlone) {
    Texts texts("DE", {{"e_ash", "Asche"}, {"e_zinc", "Zink"}});
    // Has to be set before the refresh, which is where the pane decides about its index.
    texts.get().setAlphabetIndex(false);
    auto pane = makePane({"e_ash", "e_zinc"});
    pane->refresh();
    EXPECT_FALSE(pane->findChild("index", false)->isVisible());
    // The list must not keep a hidden index and go on filling it.
    EXPECT_EQ(pane->getList()->getIndexWidget(), nullptr);
    EXPECT_EQ(pane->getList()->getElementImages().size(), 2u);
}

TEST_F(AlphabetViewTest, TheListsPicturesReportToTheCurrentScreensGameWidget) {
    auto pane = makePane({"e_ash", "e_mud"});
    // Without a game widget the delegate stays as it was.
    struct Other : ElementTouchDelegate {
        void onElementDown(Widget*, const ofPoint&) override {}
        void onElementDrag(Widget*, const ofPoint&) override {}
        void onElementUp(Widget*, const ofPoint&) override {}
    } other;
    // Serves as a marker: if it is still there after a refresh, the pane did not touch the
    // delegate.
    pane->getList()->outerDelegate = &other;
    pane->refresh();
    EXPECT_EQ(pane->getList()->outerDelegate, &other);
    EXPECT_EQ(pane->getGame(), nullptr);
    EXPECT_FALSE(pane->getList()->dragsPictures());

    // Plain pointers are enough here because both widgets are marked as owned and the parent they
    // are added to deletes them.
    auto* game = new GroupLandscapeGameWidget();
    game->setName("game");
    game->setOwned(true);
    game->setRect({0, 0, 1024, 768});
    // Puts the game widget one level down, so the pane has to search below the direct children of
    // the screen.
    auto* holder = new Widget("field");
    holder->setOwned(true);
    holder->addChild(game);
    screen.addChild(holder);
    // The game widget is looked up at refresh, so adding it alone has no effect on the pane.
    pane->refresh();
    EXPECT_EQ(pane->getGame(), game);
    ASSERT_NE(pane->getList()->outerDelegate, &other);
    EXPECT_TRUE(pane->getList()->dragsPictures());

    // A press on a listed element is a press on one of the game's pictures: it starts a drag of it.
    Widget* picture = pane->getList()->getElementImages().at(1);
    // Calls the list as its picture would. The press must travel through the list to the game
    // widget, which remembers the listed picture itself and drags a copy while the original is
    // hidden.
    pane->getList()->onElementDown(picture, ofPoint(5, 5));
    EXPECT_EQ(game->getPressedElement(), picture);
    EXPECT_FALSE(picture->isVisible());
    ASSERT_NE(game->getDragPicture(), nullptr);
    // The drag layer lets go of the copy without deleting it; here it owns it, so it goes.
    game->getDragPicture()->setOwned(true);
    pane->getList()->onElementUp(picture, ofPoint(5, 5));
    EXPECT_EQ(game->getPressedElement(), nullptr);

    // No current screen: nothing is wired anew.
    host.currentLayout = nullptr;
    // Puts the marker back, since the earlier refresh replaced it with a delegate of the game's.
    pane->getList()->outerDelegate = &other;
    pane->refresh();
    EXPECT_EQ(pane->getList()->outerDelegate, &other);
}

TEST(AlphabetViewPortraitTest, APickedElementGoesToTheGroupsScreenAndTheScreenGoesBack) {
    FakeUiHost host;
    std::vector<std::string> sent;
    // Listens under the empty name, which is where the screen sends its "layout back".
    CommandLog app("", sent);
    LayoutAlphabetViewPortrait screen;
    SimpleMessageQueue& board = host.getMessageBoard();

    EXPECT_TRUE(screen.handleCommand("selectElement", {"e_mud"}));
    // Only the first parameter counts as the element.
    EXPECT_TRUE(screen.handleCommand("selectElement", {"e_ash", "extra"}));
    // Without a parameter the command is still handled and the screen goes back, but no element is
    // handed over: three "layout back" lines stand against two messages.
    EXPECT_TRUE(screen.handleCommand("selectElement", {}));
    // An unknown command is refused and sends nothing.
    EXPECT_FALSE(screen.handleCommand("select", {"e_moss"}));
    EXPECT_EQ(sent, (std::vector<std::string>{":layout back", ":layout back", ":layout back"}));
    // The messages come out in the order in which they were posted.
    EXPECT_EQ(board.popMessage("SELECT_ELEMENT"), "e_mud");
    EXPECT_EQ(board.popMessage("SELECT_ELEMENT"), "e_ash");
    EXPECT_FALSE(board.hasMessage("SELECT_ELEMENT"));
}

// --- the encyclopedia ----------------------------------------------------------------------------

// A device that reports its share support as the test sets it and keeps the links it opens.
class ShareDevice : public SteamDevice {
  public:
    // Becomes the global device for its lifetime and remembers the one before, so the destructor
    // can put it back.
    ShareDevice() { previous_ = gDevice, gDevice = this; }
    ~ShareDevice() override { gDevice = previous_; }
    bool hasTwitterSupport() override { return twitter; }
    bool hasGooglePlusSupport() override { return googlePlus; }
    bool hasShareSupport() override { return systemShare; }
    // Keeps the link in place of opening a browser.
    void openURL(const std::string& link) override { links.push_back(link); }

    bool twitter = true;
    bool googlePlus = false;
    bool systemShare = false;
    std::vector<std::string> links;

  private:
    Device* previous_ = nullptr;
};

class EncyclopediaTest : public ::testing::Test {
  protected:
    // Builds three games. The first two are unlocked and have the four start elements in common;
    // the second adds lava and rain, of which only lava gets opened.
    EncyclopediaTest() {
        PackageSpec main("main");
        main.listAttributes = "unlocked=\"1\"";
        PackageSpec second("second");
        second.listAttributes = "unlocked=\"1\"";
        second.elements = {"fire", "water", "earth", "air", "lava", "rain"};
        second.reactions = {"fire+earth=lava", "water+air=rain"};
        // Locked, though it may be opened: what is open in it stays out of the list.
        PackageSpec locked("locked");
        locked.elements = {"fire", "water", "earth", "air", "glass"};
        locked.reactions = {"fire+earth=glass"};
        world = std::make_unique<FlowWorld>(std::vector<PackageSpec>{main, second, locked});
    }
    void SetUp() override {
        ObjectFactory::registerWidgets();
        ObjectFactory::registerLayouts();
        world->flow.load();
        world->flow.switchToGame("main");
        // Opens one element beyond the start elements in each game, so every game contributes a
        // name that shows whether it was counted.
        world->flow.getCurrentGame("main")->openElement("steam", 0, false);
        world->flow.getCurrentGame("second")->openElement("lava", 0, false);
        world->flow.getCurrentGame("locked")->openElement("glass", 0, false);
        host.gameFlow = &world->flow;
        // Header, quote block and share box are files of their own, which the screen loads when it
        // needs them; they have to be known to the host by then.
        host.addFile(LayoutEncyclopedia::kHeaderLayout, kHeader);
        host.addFile(LayoutEncyclopedia::kQuoteLayout, kQuote);
        host.addFile(LayoutEncyclopedia::kShareBoxLayout, kShareBox);
        screenPictures().elementSize = [] { return ofPoint(60, 60); };
        screen = widgetFromXml<LayoutEncyclopedia>(kScreen, "encyclopedia.xml");
        screen->setSocialService(&social);
        host.currentLayout = screen.get();
        // The dialog queue and the dialog host belong to the screen, so share boxes appear on it
        // and move on with its updates.
        host.dialogQueue = &screen->getDialogQueue();
        host.dialogHost = screen.get();
    }
    void TearDown() override {
        // The screen goes while the host, the device and the picture hooks it works with are all
        // still in place.
        screen.reset();
        screenPictures() = ScreenPictures();
    }

    // The screen refreshed as the navigation shows it; its pane controller attaches the list's pane
    // in the first frame.
    void show() {
        screen->refresh();
        frames(2);
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            double dt = 50.0;
            screen->update(dt);
        }
    }
    // Sorted by name, so the comparison does not depend on the titles, which decide the order in
    // the list.
    std::vector<std::string> listed() {
        std::vector<std::string> names;
        for (Widget* picture : screen->findList()->getElementImages()) names.push_back(picture->getName());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Gives null for a name that is not listed. The pointer belongs to the list and is good only
    // until the list is built again.
    Widget* listed(const std::string& name) {
        for (Widget* picture : screen->findList()->getElementImages()) {
            if (picture->getName() == name) return picture;
        }
        return nullptr;
    }
    ScrollView* page() { return dynamic_cast<ScrollView*>(screen->findChild("element_info", true)); }
    // The element shown in the page's header; empty without a header.
    std::string pageElement() {
        Widget* header = page()->findChild("header", false);
        auto* element =
            header != nullptr ? dynamic_cast<ElementImage*>(header->findChild("element", true)) : nullptr;
        return element != nullptr ? element->getElementName() : std::string();
    }
    // A button that does not exist counts as not shown.
    bool shown(const std::string& name) {
        Widget* child = screen->findChild(name, true);
        return child != nullptr && child->isVisible();
    }
    // The point is in the picture's own coordinates; the default lies inside it. A failing ASSERT
    // ends just this helper, and the test goes on.
    void release(const std::string& element, const ofPoint& local = {5, 5}) {
        Widget* picture = listed(element);
        ASSERT_NE(picture, nullptr) << element;
        screen->onElementUp(picture, local);
    }
    JButton* button(Widget* root, const std::string& name) {
        return dynamic_cast<JButton*>(root->findChild(name, true));
    }
    // Opens the share box from a page button and frames until it is up.
    JMessageBox* openBox(const std::string& pageButton) {
        // Goes straight to the screen's button handler. The box is queued, not shown at once, so
        // the loop gives it up to 40 frames to become current and active.
        screen->buttonClicked(button(screen.get(), pageButton));
        JMessageBox* box = screen->getShareBox();
        for (int i = 0; i < 40 && !(screen->getDialogQueue().getCurrentDialog() == box && box->isActive());
             ++i)
            frames();
        EXPECT_EQ(screen->getDialogQueue().getCurrentDialog(), box);
        return box;
    }
    // Waits until the box is neither the current nor the previous dialog of the queue. Opening the
    // next box earlier could meet one that is still leaving.
    void settle() {
        for (int i = 0; i < 40 && (screen->getDialogQueue().getCurrentDialog() != nullptr ||
                                   screen->getDialogQueue().getPreviousDialog() != nullptr);
             ++i)
            frames();
    }

    std::unique_ptr<FlowWorld> world;
    EncyclopediaHost host;
    ScalerScope scaler{1024, 768};
    ShareDevice device;
    RecordingSocial social;
    std::unique_ptr<LayoutEncyclopedia> screen;
};

TEST_F(EncyclopediaTest, TheListHoldsTheElementsOpenedInUnlockedGamesEachOnce) {
    show();
    // "fire" and the other start elements are open in both unlocked games; "glass" only in the
    // locked one.
    EXPECT_EQ(listed(), (std::vector<std::string>{"air", "earth", "fire", "lava", "steam", "water"}));
    EXPECT_EQ(screen->findList()->outerDelegate, static_cast<ElementTouchDelegate*>(screen.get()));

    // Unlocked, the third game's elements join at the next showing.
    world->flow.getCurrentGame("locked")->unlock();
    // Unlocking does not change a list already built; it has to be released and shown again to
    // collect the games anew.
    screen->unloadResources();
    show();
    EXPECT_EQ(listed(),
              (std::vector<std::string>{"air", "earth", "fire", "glass", "lava", "steam", "water"}));
}

TEST_F(EncyclopediaTest, EachShowingStartsOnARandomPageOfAListedElement) {
    std::set<std::string> starts;
    for (int seed = 1; seed <= 12; ++seed) {
        // Fixed seeds make the run repeatable. One seed alone could not show that the start
        // varies, so twelve are tried and more than one start is demanded.
        zentriSeed(static_cast<unsigned>(seed));
        show();
        // The first picture is made by the screen itself and belongs to it. After a touch the
        // current picture is one of the list's, and the screen must not delete it.
        ASSERT_TRUE(screen->ownsCurrentPicture());
        const std::string shown = pageElement();
        EXPECT_NE(listed(shown), nullptr) << shown;
        EXPECT_EQ(shown, screen->getCurrentPicture()->getElementName());
        starts.insert(shown);
        screen->unloadResources();
        // Leaving the screen has to drop the current picture, since the list it may come from is
        // released as well.
        EXPECT_EQ(screen->getCurrentPicture(), nullptr);
    }
    EXPECT_GT(starts.size(), 1u);
}

TEST_F(EncyclopediaTest, TouchingAListedElementTurnsThePageAndSlidesItIn) {
    // Three handlers write to one vector, so the order of the animations is checked along with
    // their names.
    std::vector<std::string> played;
    CommandLog a("move_it_left", played), b("show_button_that_goes_left", played),
        c("hide_button_that_goes_back", played);
    show();

    release("lava");
    EXPECT_EQ(pageElement(), "lava");
    EXPECT_FALSE(screen->ownsCurrentPicture());
    // The very picture from the list, not a copy, so that selecting it shows in the list.
    EXPECT_EQ(screen->getCurrentPicture(), listed("lava"));
    EXPECT_TRUE(screen->getCurrentPicture()->isSelected());
    EXPECT_EQ(played, (std::vector<std::string>{"move_it_left:play", "show_button_that_goes_left:play",
                                                "hide_button_that_goes_back:play"}));
    auto* header = page()->findChild("header", false);
    ASSERT_NE(header, nullptr);
    auto* group = dynamic_cast<GroupImage*>(header->findChild("group", true));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getParent()->getName(), "group_placeholder");

    release("steam");
    EXPECT_EQ(pageElement(), "steam");
    // The earlier picture has to lose its selection, as just one element is open at a time.
    EXPECT_FALSE(static_cast<BaseElementImage*>(listed("lava"))->isSelected());
    EXPECT_TRUE(static_cast<BaseElementImage*>(listed("steam"))->isSelected());
    // One page at a time: the old header went with its page.
    EXPECT_EQ(page()->getContent()->getChildren().size(), 1u);

    // A release outside the picture's left or top edge changes nothing.
    played.clear();
    // One unit beyond the left edge, then one beyond the top: the finger has left the picture, so
    // the release is no pick and neither the page nor the animations may move.
    release("fire", {-1, 5});
    release("fire", {5, -1});
    EXPECT_EQ(pageElement(), "steam");
    EXPECT_TRUE(played.empty());
}

TEST_F(EncyclopediaTest, APageHasAQuoteBlockPerQuoteWithTheAuthorBelowItsText) {
    // The table is keyed by element, and each row becomes a block of its own, in the order of the
    // table.
    host.quotes["lava"] = {{"lava", "Hot rock flows.", "A. Smith"},
                           {"lava", "It glows.", "B. Jones"},
                           {"lava", "Mind your feet.", "C. Brown"}};
    show();
    release("lava");
    std::vector<std::string> blocks;
    for (Widget* child : page()->getContent()->getChildren()) {
        blocks.push_back(child->getName());
        // The header has no quote labels, so only its name is recorded.
        if (child->getName() != "quote") continue;
        auto* text = dynamic_cast<Label*>(child->findChild("quote", false));
        auto* author = dynamic_cast<Label*>(child->findChild("author", false));
        ASSERT_NE(text, nullptr);
        ASSERT_NE(author, nullptr);
        // Quotes are finished texts; treated as a key they would be looked up for translation.
        EXPECT_FALSE(text->isTextKey());
        // The author goes 5 units under the end of the text. A text at y 4 with a height of 30
        // puts it at 39, in place of the 0 from the layout file. Its x stays as the file has it.
        EXPECT_FLOAT_EQ(author->getRect().y, text->getRect().y + text->getRect().height + 5.0f);
        EXPECT_FLOAT_EQ(author->getRect().x, 400.0f);
        blocks.back() += " " + text->getText() + " / " + author->getText();
    }
    EXPECT_EQ(blocks,
              (std::vector<std::string>{"header", "quote Hot rock flows. / A. Smith",
                                        "quote It glows. / B. Jones", "quote Mind your feet. / C. Brown"}));
    EXPECT_FLOAT_EQ(page()->getContent()->getRect().x, 0.0f);
    // No frame has run since the release, so this is the speed the page is given when it is built.
    EXPECT_FLOAT_EQ(page()->getSpeedY(), -3.0f);
}

TEST_F(EncyclopediaTest, TheSettingsAndTheDeviceDecideWhichPageButtonsShow) {
    struct Case {
        const char* hidden;
        const char* kidsSafe;
        bool twitter, googlePlus, systemShare;
        std::vector<bool> expected;  // wiki, facebook, twitter, googleplus, win8
    };
    // Hiding the social networks hides all five buttons, the article link included, even with full
    // device support. The kids mode takes away only the article link. Otherwise Twitter, Google
    // Plus and the system share follow the device, while Facebook needs no support from it.
    const Case cases[] = {
        {"0", "0", true, false, false, {true, true, true, false, false}},
        {"1", "0", true, true, true, {false, false, false, false, false}},
        {"0", "1", true, false, false, {false, true, true, false, false}},
        {"0", "0", false, true, true, {true, true, false, true, true}},
    };
    const char* names[] = {"wiki", "facebook", "twitter", "googleplus", "win8"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hidden) + c.kidsSafe + (c.twitter ? "t" : "") + (c.googlePlus ? "g" : "") +
                     (c.systemShare ? "s" : ""));
        host.config["social_net_config_hidden"] = c.hidden;
        host.config["options_kids_safe"] = c.kidsSafe;
        device.twitter = c.twitter;
        device.googlePlus = c.googlePlus;
        device.systemShare = c.systemShare;
        show();
        release("fire");
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(shown(names[i]), c.expected[i]) << names[i];
        // Releases the page so that the next case builds its buttons from the new settings.
        screen->unloadResources();
    }
}

TEST_F(EncyclopediaTest, TheArticleButtonOpensTheElementsLink) {
    // Texts with an article link, in a scratch language folder.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("zentri-encyclopedia-" + std::to_string(::getpid()));
    // The process id in the folder name keeps test runs at the same time apart.
    std::filesystem::create_directories(root / "en");
    std::ofstream(root / "en" / "interface.xml") << "<Localization/>";
    // Only "lava" gets a link, so "fire" can show what the button does without one.
    std::ofstream(root / "en" / "knowledge.xml")
        << "<Links><String name=\"lava\">https://en.wikipedia.org/wiki/Lava</String></Links>";
    {
        Localization texts(root.string(), "EN");
        CharacterSet glyphs;
        texts.loadLanguage(glyphs, "EN");
        Localization* previous = gLocalization;
        gLocalization = &texts;
        show();
        release("fire");
        screen->buttonClicked(button(screen.get(), "wiki"));
        // An element without an article opens nothing, not even an empty link.
        EXPECT_TRUE(device.links.empty());
        release("lava");
        screen->buttonClicked(button(screen.get(), "wiki"));
        EXPECT_EQ(device.links, std::vector<std::string>{"https://en.wikipedia.org/wiki/Lava"});
        // Must happen before the block ends and the texts are destroyed.
        gLocalization = previous;
    }
    // With an error code the clean-up does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

TEST_F(EncyclopediaTest, TheShareBoxTogglesStartFromThePressedNetworkAndTheLogIns) {
    host.config["social_net_config_hidden"] = "0";
    // A toggle starts on if its network was pressed or is logged in. Facebook is on for the first
    // reason, Twitter for the second, and the other two are off.
    social.connected = {"twitter"};
    show();
    release("lava");

    JMessageBox* box = openBox("facebook");
    // The host recorded how the box was filled: its tag, by which the answer is recognised later,
    // and the two button texts.
    ASSERT_FALSE(host.filledBoxes.empty());
    EXPECT_EQ(host.filledBoxes.back().tag, LayoutEncyclopedia::kShareBoxTag);
    EXPECT_EQ(host.filledBoxes.back().first, "MESSAGEBOX_YES");
    EXPECT_EQ(host.filledBoxes.back().second, "MESSAGEBOX_NO");
    EXPECT_EQ(button(box, "facebook_button")->getState(), "ON");
    EXPECT_EQ(button(box, "twitter_button")->getState(), "ON");
    EXPECT_EQ(button(box, "googleplus_button")->getState(), "OFF");
    EXPECT_EQ(button(box, "winshare_button")->getState(), "OFF");
    // Shown: the element's picture in the box, the element's message, only the supported toggles.
    auto* copy = dynamic_cast<ElementImage*>(box->findChild("element_template", true));
    // The box shows a copy of its own, so the list's picture stays where it is.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getElementName(), "lava");
    EXPECT_EQ(dynamic_cast<Label*>(box->findChild("message", true))->getText(), "MESSAGEBOX_SHARE_ELEMENT");
    EXPECT_FALSE(box->findChild("artifact", true)->isVisible());
    // Visibility follows the device, not the toggle's state: Google Plus and the system share have
    // no support here.
    EXPECT_TRUE(box->findChild("twitter_button", true)->isVisible());
    EXPECT_FALSE(box->findChild("googleplus_button", true)->isVisible());
    EXPECT_FALSE(box->findChild("winshare_button", true)->isVisible());

    // A toggle flips between on and off.
    screen->buttonClicked(button(box, "twitter_button"));
    EXPECT_EQ(button(box, "twitter_button")->getState(), "OFF");
    screen->buttonClicked(button(box, "twitter_button"));
    EXPECT_EQ(button(box, "twitter_button")->getState(), "ON");
    // The right button declines, so nothing is posted although two toggles are on.
    box->getRightButton()->press();
    settle();
    EXPECT_TRUE(social.posts.empty());

    // From "twitter" without any log-in only its own toggle is on.
    social.connected.clear();
    // Facebook was on in the last box. It must be off now, which shows that the toggles are set
    // afresh each time and not carried over.
    box = openBox("twitter");
    EXPECT_EQ(button(box, "facebook_button")->getState(), "OFF");
    EXPECT_EQ(button(box, "twitter_button")->getState(), "ON");
    box->getRightButton()->press();
    settle();
}

TEST_F(EncyclopediaTest, YesPostsOnEveryToggledNetworkInOrderAndTheBoxIsResetEitherWay) {
    // Twitter takes its text from the id in the screen's property and the other networks from the
    // general message, so the two posts differ in their wording.
    Texts texts("EN", {{"SHARE_ON_TWITTER", "Tweet: %s!"}, {"MESSAGE_SHARE_ELEMENT", "Found %s"}});
    host.config["social_net_config_hidden"] = "0";
    show();
    release("lava");
    const std::string lava = gLocalization->getText("lava");

    for (const char* answer : {"right", "left"}) {
        SCOPED_TRACE(answer);
        social.posts.clear();
        JMessageBox* box = openBox("facebook");
        // Nobody is logged in, so only Facebook starts on and this one press switches Twitter on.
        screen->buttonClicked(button(box, "twitter_button"));
        ASSERT_EQ(button(box, "twitter_button")->getState(), "ON");
        button(box, answer)->press();
        settle();
        // One answer posts once for each toggle that is on, Facebook ahead of Twitter, each with
        // its own text and the translated element name.
        if (std::string(answer) == "left") {
            EXPECT_EQ(social.posts, (std::vector<std::string>{"facebook|Found " + lava + "|lava",
                                                              "twitter|Tweet: " + lava + "!|lava"}));
        } else {
            EXPECT_TRUE(social.posts.empty());
        }
        // The box still exists after it closes and is used again, so the picture and the element
        // message have to be taken out whichever way it was answered.
        EXPECT_TRUE(box->findChild("element_placeholder", true)->getChildren().empty());
        EXPECT_EQ(dynamic_cast<Label*>(box->findChild("message", true))->getText(),
                  "MESSAGEBOX_SHARE_ARTIFACT");
    }
}

TEST_F(EncyclopediaTest, AShareTextIsNeverUsedAsAPrintfFormat) {
    // A translation with conversions that take no text, or more than one, is shown as it stands.
    Texts texts("EN", {{"MESSAGE_SHARE_ELEMENT", "%n%d %s %s %x"}});
    show();
    release("lava");
    // Posts directly, without the box and its toggles.
    screen->shareElementOn("facebook");
    ASSERT_EQ(social.posts.size(), 1u);
    // The first %s takes the element's title; the conversions before and after it stay as plain
    // characters. Given to a printf function the same text would write to memory and read
    // arguments that do not exist.
    EXPECT_EQ(social.posts[0], "facebook|%n%d " + gLocalization->getText("lava") + " %s %x|lava");
}

TEST_F(EncyclopediaTest, ThePostsAreInTheLanguageOfTheGame) {
    for (const char* language : {"EN", "DE"}) {
        SCOPED_TRACE(language);
        // Current for this round only. The page is built and released inside the round, so it does
        // not carry texts of one language into the next.
        Texts texts(language);
        social.posts.clear();
        show();
        release("lava");
        screen->shareElementOn("facebook");
        // Built from the loaded texts and not written out, so the test holds whatever the bundled
        // translation says.
        const std::string expected =
            formatTemplate(gLocalization->getText("MESSAGE_SHARE_ELEMENT"), {gLocalization->getText("lava")});
        ASSERT_EQ(social.posts.size(), 1u);
        EXPECT_EQ(social.posts[0], "facebook|" + expected + "|lava");
        screen->unloadResources();
    }
}

TEST_F(EncyclopediaTest, AListedElementWithoutARecordLeavesThePageAsItWas) {
    // Replaces the maker of the list's pictures. It has to be set before the list is built, and
    // the tear-down restores it.
    screenPictures().makeElementPicture = [](const Game::ElementInfo*, const std::string& name,
                                             ElementTouchDelegate* owner) {
        // Pictures by name alone, as for an element no game knows.
        struct Named : ElementImage {
            // Made from the name alone, so the picture carries no element record for the page to
            // read.
            Named(const std::string& n, ElementTouchDelegate*) : ElementImage(n, n) {}
        };
        return std::unique_ptr<Widget>(std::make_unique<Named>(name, owner));
    };
    show();
    // The random start meets the same lack of a record and opens no page either.
    EXPECT_EQ(pageElement(), "");
    release("lava");
    EXPECT_EQ(pageElement(), "");
    EXPECT_EQ(page()->getContent()->getChildren().size(), 0u);
}

TEST_F(EncyclopediaTest, AnEmptyListShowsNoPage) {
    // Without a game flow there are no games to collect from. The random choice then has nothing
    // to pick and must be skipped, not made on an empty list.
    host.gameFlow = nullptr;
    show();
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(screen->getCurrentPicture(), nullptr);
    EXPECT_EQ(page()->getContent()->getChildren().size(), 0u);
}

}  // namespace
