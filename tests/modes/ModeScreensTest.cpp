// The puzzle screens' boxes, the artifact description screen and badge, and the achievements
// screen's texts, headless over screens made in memory.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/Localization.h"
#include "foundation/ObjectFactory.h"
#include "game/AchievementsMng.h"
#include "game/GameFixtures.h"
#include "modes/artifacts/ArtifactMng.h"
#include "modes/artifacts/ArtifactsDesc.h"
#include "modes/puzzles/PuzzleLayout.h"
#include "modes/puzzles/PuzzlePortraitLayout.h"
#include "screens/achievements/AchievementsLayout.h"
#include "screens/groups/LayoutGroups.h"
#include "screens/widgets/Badge.h"
#include "screens/widgets/StatusBarWidgets.h"
#include "ui/LanguageTestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/Label.h"

namespace {

// Both puzzle screens answer msg_box only when the single parameter matches one of two lower-case
// names exactly. "NO_FREE_SLOT", an empty list and "no_free_slot" with a second parameter are all
// refused, and no box is filled for them. LayoutGroups gets the same command in each row to show
// that the boxes belong to the puzzle screens alone.
TEST(PuzzleScreensTest, OnlyThePuzzleScreensShowABoxForTheirTwoLimits) {
    struct Case {
        std::vector<std::string> params;
        bool shown;
        const char* message;
        const char* layout;
    };
    const Case cases[] = {
        {{"no_free_slot"}, true, "PUZ_NO_FREE_SLOT", "message_box/message_box_no_free_slot.xml"},
        {{"no_enough_ele"}, true, "PUZ_NO_ENOUGH_ELE", "message_box/message_box_no_enough_ele.xml"},
        {{"NO_FREE_SLOT"}, false, "", ""},
        {{}, false, "", ""},
        {{"no_free_slot", "again"}, false, "", ""},
    };
    for (const Case& c : cases) {
        const std::string trace = c.params.empty() ? "(none)" : c.params[0];
        // A new host for each row starts with an empty filledBoxes, so the count below belongs to
        // this row only.
        FakeUiHost host;
        PuzzlePortraitLayout portrait;
        PuzzleLayout landscape;
        LayoutGroups groups;
        EXPECT_EQ(portrait.handleCommand("msg_box", c.params), c.shown) << trace;
        EXPECT_EQ(landscape.handleCommand("msg_box", c.params), c.shown) << trace;
        EXPECT_FALSE(groups.handleCommand("msg_box", c.params)) << trace;
        // Two boxes are expected for a known name, one from the portrait screen and one from the
        // landscape screen. A third would mean that the groups screen had shown one too.
        ASSERT_EQ(host.filledBoxes.size(), c.shown ? 2u : 0u) << trace;
        if (!c.shown) continue;
        for (const auto& box : host.filledBoxes) {
            EXPECT_EQ(box.message, c.message);
            EXPECT_EQ(box.first, "DISMISS");
            EXPECT_EQ(box.second, "");
        }
        // The host records only texts, so the layout file is read from the box that each screen
        // made for itself.
        const PuzzleBoxes* boxes[] = {&portrait.getBoxes(), &landscape.getBoxes()};
        for (const PuzzleBoxes* b : boxes) {
            JMessageBox* made =
                c.params[0] == "no_free_slot" ? b->getNoFreeSlotBox() : b->getNoEnoughElementsBox();
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->getLayoutFile(), c.layout);
        }
    }
}

// A box is made the first time it is asked for and then kept. The second command fills it again,
// so the host counts two fillings while the pointer stays the same. The other box stays null
// because nothing asked for it.
TEST(PuzzleScreensTest, TheSameBoxIsUsedAgain) {
    FakeUiHost host;
    PuzzlePortraitLayout screen;
    screen.handleCommand("msg_box", {"no_free_slot"});
    JMessageBox* first = screen.getBoxes().getNoFreeSlotBox();
    screen.handleCommand("msg_box", {"no_free_slot"});
    EXPECT_EQ(screen.getBoxes().getNoFreeSlotBox(), first);
    EXPECT_EQ(screen.getBoxes().getNoEnoughElementsBox(), nullptr);
    EXPECT_EQ(host.filledBoxes.size(), 2u);
}

// Artifacts from memory, with the given ones opened in the data's game.
std::unique_ptr<ArtifactMng> sampleArtifacts(gametest::FakeFiles& files, std::set<std::string>& opened) {
    ProgressServices services;
    services.files = &files;
    // The path is ignored and reading always succeeds, so whatever resource the manager asks for,
    // it gets this list: "vane" made from Gust and "bell" made from Iron.
    services.readResource = [](const std::string&, std::string& text) {
        text = R"(<Artifacts>
          <Artifact id="vane" Name="ART_VANE" Desc="ART_VANE_DESC" game="g"><Element>Gust</Element></Artifact>
          <Artifact id="bell" Name="ART_BELL" Desc="ART_BELL_DESC" game="g"><Element>Iron</Element></Artifact>
        </Artifacts>)";
        return true;
    };
    // The manager keeps a reference to the caller's set, not a copy. The set and the files must
    // therefore outlive the manager, which is why the tests declare them before it.
    return std::make_unique<ArtifactMng>(services, [&opened](const std::string&, const std::string& element) {
        return opened.count(element) != 0;
    });
}

// Collects the names posted for the header. The dispatcher is shared by the whole process and
// holds a plain pointer to this listener, so the destructor has to remove it.
class HeaderLog : public EventListener {
  public:
    HeaderLog() { EventDispatcher::instance()->addListener(ArtDescHeaderEvent::kName, this); }
    ~HeaderLog() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    bool onEvent(Event* event) override {
        auto* header = dynamic_cast<ArtDescHeaderEvent*>(event);
        // An event of another type is logged as "?", so it spoils the comparison of the names
        // instead of passing unseen.
        names.push_back(header != nullptr ? header->name : "?");
        return false;
    }
    std::vector<std::string> names;
};

TEST(ArtifactsDescTest, ShowsTheArtifactOfTheBoardAndPostsItsNameForTheHeader) {
    FakeUiHost host;
    ObjectFactory::registerWidgets();
    gametest::FakeFiles files;
    std::set<std::string> opened;
    auto artifacts = sampleArtifacts(files, opened);
    // The screen finds the manager through this global pointer, which doesn't own it. It is set
    // back to null at the end, before the local manager is destroyed.
    setArtifactMng(artifacts.get());
    host.addFile("desc.xml",
                 R"(<Widget><Text name="name"/><Text name="desc"/><Image name="image"/></Widget>)");
    HeaderLog headers;
    ArtifactsDesc screen;
    Widget::loadXmlFile(&screen, "desc.xml");
    screen.refresh();
    EXPECT_TRUE(headers.names.empty());  // nothing to show yet

    // Two messages wait under the same key, and the later one wins: the screen shows "bell", not
    // "vane".
    host.board.addMessage(ArtifactsDesc::kBoardKey, "vane");
    host.board.addMessage(ArtifactsDesc::kBoardKey, "bell");
    screen.refresh();
    EXPECT_EQ(screen.getArtifactId(), "bell");
    auto* name = dynamic_cast<Label*>(screen.findChild("name", true));
    auto* desc = dynamic_cast<Label*>(screen.findChild("desc", true));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(name->getText(), "ART_BELL");
    EXPECT_EQ(desc->getText(), "ART_BELL_DESC");
    // Shown again, it keeps its artifact and tells the header again.
    screen.refresh();
    // Three refreshes give two names: the first had no artifact and posted nothing, the second
    // took "bell" from the board, and the third posted it again with no new message.
    EXPECT_EQ(headers.names, (std::vector<std::string>{"ART_BELL", "ART_BELL"}));
    setArtifactMng(nullptr);
}

// Both elements are open from the start, so both artifacts count as available. The badge picks its
// picture by that number, counted from zero: two artifacts give index 1, the file b2.
TEST(ArtifactsBadgeTest, ShowsHowManyArtifactsBecameAvailableWhenRefreshed) {
    FakeUiHost host;
    ObjectFactory::registerWidgets();
    gametest::FakeFiles files;
    std::set<std::string> opened{"Gust", "Iron"};
    auto artifacts = sampleArtifacts(files, opened);
    setArtifactMng(artifacts.get());
    host.addFile("badge.xml", R"(<Widget><ArtifactsBadge name="badge" events="NEW_ARTIFACTS">
        <File>b1</File><File>b2</File><File>b3</File></ArtifactsBadge></Widget>)");
    Widget root;
    Widget::loadXmlFile(&root, "badge.xml");
    root.refresh();
    auto* badge = dynamic_cast<Badge*>(root.findChild("badge", true));
    ASSERT_NE(badge, nullptr);
    // The second picture: two artifacts.
    EXPECT_EQ(badge->getCurrent(), 1);
    // The first number is 0 since no artifact itself has been opened; having its elements only
    // makes it available.
    EXPECT_EQ(artifacts->countOpenedAndAvailable(), std::make_pair(0u, 2u));
    setArtifactMng(nullptr);
}

// The translation is handled as plain text and not as a printf format, where a stray %n or %d
// would reach for arguments that were never passed. The first %s takes the completed count in the
// label's colour, the second takes the total, and %% becomes one percent sign. In the second row
// %d, %n, %x and the third %s stay as written, because there is no value left for them.
TEST(AchievementsLayoutTest, AProgressTextFromTheTranslationIsFilledOnlyAtItsTextPlaces) {
    struct Case {
        const char* translation;
        const char* shown;
    };
    const Case cases[] = {
        {"%s of %s", "{{color=ff102030}}1{{/color}} of 2"},
        {"%s/%s done, %d%% %n %x %s", "{{color=ff102030}}1{{/color}}/2 done, %d% %n %x %s"},
        {"no places", "no places"},
    };
    for (const Case& c : cases) {
        InterfaceTexts texts(TextEntries{{"ACHIEVEMENTS_PROGRESS", c.translation}});
        FakeUiHost host;
        ObjectFactory::registerWidgets();
        host.addFile("a.xml", R"(<Widget><Text name="achi_percent" color="FF102030"/><Widget name="reset"/>
            <Button name="a1"><Text name="atext_name"/><Text name="atext"/></Button></Widget>)");
        gametest::FakeFiles files;
        ProgressServices services;
        services.files = &files;
        services.readResource = [](const std::string&, std::string& text) {
            text = R"(<Achievements><Achievement openfeintid="1" name="A1" desc="A1_DESC"/>
                <Achievement openfeintid="2" name="A2" desc="A2_DESC"/></Achievements>)";
            return true;
        };
        AchievementsMng keeper(services);
        // One of the two listed achievements is completed before the refresh, which gives the 1
        // and the 2 in the expected texts.
        keeper.completeAchievement("1");
        AchievementsLayout screen;
        // The screen is handed a plain pointer; the keeper is declared first and so is destroyed
        // after it.
        screen.setKeeper(&keeper);
        Widget::loadXmlFile(&screen, "a.xml");
        screen.refresh();
        auto* percent = dynamic_cast<Label*>(screen.findChild("achi_percent", false));
        ASSERT_NE(percent, nullptr);
        EXPECT_EQ(percent->getText(), c.shown) << c.translation;
        auto* title = dynamic_cast<Label*>(screen.findChild("a1", true)->findChild("atext_name", false));
        EXPECT_EQ(title->getText(), "A1");
    }
}

}  // namespace
