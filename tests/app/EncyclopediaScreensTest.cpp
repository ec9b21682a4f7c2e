// The encyclopedia and the alphabet screens of the bundled data, loaded by the running Application in
// every screen shape: the list of the sample game's opened elements, a page, the share box, and in
// portrait the alphabet screen handing a picked element to the groups screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/BundledPlayFixture.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/Localization.h"
#include "foundation/SimpleMessageQueue.h"
#include "game/Game.h"
#include "graphics/ScreenScaler.h"
#include "screens/encyclopedia/LayoutAlphabetView.h"
#include "screens/encyclopedia/LayoutEncyclopedia.h"
#include "screens/landscape/GroupLandscapeGameWidget.h"
#include "screens/landscape/GroupLandscapeWidgetElements.h"
#include "screens/landscape/LayoutGroupsLandscape.h"
#include "screens/widgets/AlphabetWidget.h"
#include "screens/widgets/ElementImage.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ScrollView.h"

namespace {

struct Shape {
    int width;
    int height;
};

// The names of the list's pictures; the picture of that name, or null.
std::vector<std::string> names(const AlphabetWidget& list) {
    std::vector<std::string> out;
    for (Widget* picture : list.getElementImages()) out.push_back(picture->getName());
    return out;
}
bool has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}
Widget* pictureNamed(const AlphabetWidget& list, const std::string& name) {
    Widget* found = nullptr;
    for (Widget* picture : list.getElementImages()) {
        if (picture->getName() == name) found = picture;
    }
    return found;
}

class EncyclopediaScreensTest : public BundledPlayTest, public ::testing::WithParamInterface<Shape> {
  protected:
    EncyclopediaScreensTest() : BundledPlayTest("encyclopedia-screens") {}
    void SetUp() override {
        BundledPlayTest::SetUp();
        ScreenScaler::instance().screenWidth = GetParam().width;
        ScreenScaler::instance().screenHeight = GetParam().height;
    }
};

TEST_P(EncyclopediaScreensTest, TheEncyclopediaListsTheOpenedElementsAndShowsTheirPages) {
    startOnBundledData();
    ASSERT_EQ(app->getNavigation().currentName(), "MainMenu");
    Game* game = app->getGameFlowRef().getCurrentGame("main_game_1");
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->isUnlocked());
    ASSERT_GT(game->getOpenedElements().count("Fire"), 0u);

    app->gotoLayout("Encyclopedia", "");
    ASSERT_TRUE(reach("Encyclopedia")) << app->getNavigation().currentName();
    frames(10);
    auto* screen = dynamic_cast<LayoutEncyclopedia*>(app->getCurrentLayout());
    ASSERT_NE(screen, nullptr);
    AlphabetWidget* list = screen->findList();
    ASSERT_NE(list, nullptr);
    const std::vector<std::string> listed = names(*list);
    for (const auto& [name, element] : game->getOpenedElements()) EXPECT_TRUE(has(listed, name)) << name;
    // A new player has opened the first episode only: what the locked episodes and quests start with
    // stays out of the list.
    EXPECT_EQ(listed.size(), game->getOpenedElements().size());
    EXPECT_FALSE(has(listed, "Aurorin"));
    // The index shows a letter for the list's first letter group.
    Widget* index = list->getIndexWidget();
    ASSERT_NE(index, nullptr);
    ASSERT_NE(index->findChild("1", false), nullptr);
    EXPECT_TRUE(index->findChild("1", false)->isVisible());

    // A random page at first, then the page of the element touched.
    auto* page = dynamic_cast<ScrollView*>(screen->findChild("element_info", true));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->findChild("header", false), nullptr);
    Widget* water = pictureNamed(*list, "Water");
    ASSERT_NE(water, nullptr);
    screen->onElementUp(water, ofPoint(5, 5));
    frames(5);
    auto* shown = dynamic_cast<ElementImage*>(page->findChild("header", false)->findChild("element", true));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getElementName(), "Water");
    EXPECT_NE(page->findChild("header", false)->findChild("group", true), nullptr);

    // The share box comes up over the screen with the element in it, and goes again.
    auto* share = dynamic_cast<JButton*>(page->findChild("header", false)->findChild("facebook", true));
    ASSERT_NE(share, nullptr);
    screen->buttonClicked(share);
    frames(20);
    JMessageBox* box = screen->getShareBox();
    ASSERT_TRUE(box->isActive());
    EXPECT_NE(box->findChild("element_template", true), nullptr);
    EXPECT_EQ(dynamic_cast<JButton*>(box->findChild("facebook_button", true))->getState(), "ON");
    box->getRightButton()->press();
    frames(30);
    EXPECT_FALSE(box->isActive());
    EXPECT_EQ(box->findChild("element_template", true), nullptr);

    // Leaving forgets the page; the menu is there again.
    CommandDispatcher::instance()->send(Command("layout", {"back"}, ""));
    ASSERT_TRUE(reach("MainMenu")) << app->getNavigation().currentName();
    EXPECT_EQ(screen->getCurrentPicture(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryShape, EncyclopediaScreensTest,
                         ::testing::Values(Shape{1366, 768}, Shape{1024, 768}, Shape{768, 1024}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// The page of "Fire" in each language: the screen's texts and the element's quotes of that language.
TEST_P(EncyclopediaScreensTest, PagesAreInTheLanguageOfTheGame) {
    startOnBundledData();
    struct Case {
        const char* language;
        const char* title;
        const char* quote;
    };
    for (const Case& c :
         {Case{"DE", "Lexikon", "Eine Flamme verlangt wenig und schenkt die ganze Nacht."},
          Case{"EN", "Encyclopedia", "A flame asks for little and gives back the whole night."}}) {
        SCOPED_TRACE(c.language);
        app->getConfig()->setString("options_language", c.language);
        app->queueLanguageReload(false);
        for (int i = 0; i < 50 && !app->isEmpty(); ++i) frames(1);
        ASSERT_EQ(app->getLocalization()->getCurrentLanguage(), c.language);
        app->gotoLayout("Encyclopedia", "");
        ASSERT_TRUE(reach("Encyclopedia")) << app->getNavigation().currentName();
        frames(10);
        auto* screen = dynamic_cast<LayoutEncyclopedia*>(app->getCurrentLayout());
        ASSERT_NE(screen, nullptr);
        Widget* fire = pictureNamed(*screen->findList(), "Fire");
        ASSERT_NE(fire, nullptr);
        screen->onElementUp(fire, ofPoint(5, 5));
        frames(2);
        app->draw();
        auto* title = dynamic_cast<Label*>(screen->findChild("title", false));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getWrappedText(), c.title);
        std::vector<std::string> quotes;
        Widget* page = screen->findChild("element_info", true);
        for (Widget* block : dynamic_cast<ScrollView*>(page)->getContent()->getChildren()) {
            if (auto* text = dynamic_cast<Label*>(block->findChild("quote", false)))
                quotes.push_back(text->getText());
        }
        ASSERT_EQ(quotes.size(), 2u);
        EXPECT_EQ(quotes[0], c.quote);
        CommandDispatcher::instance()->send(Command("layout", {"back"}, ""));
        ASSERT_TRUE(reach("MainMenu")) << app->getNavigation().currentName();
    }
}

// The alphabet page of a side pane of the landscape groups screen: its list reports to the game field,
// so that an element dragged from the list onto an element of the other pane combines the two.
class LandscapeAlphabetPageTest : public BundledPlayTest {
  protected:
    LandscapeAlphabetPageTest() : BundledPlayTest("landscape-alphabet") {}
    ofPoint centreOf(Widget* widget) {
        const ofRectangle& r = widget->getRect();
        return app->getCurrentLayout()->pointFromWidget(widget, ofPoint(r.width / 2, r.height / 2));
    }
};

TEST_F(LandscapeAlphabetPageTest, AnElementDraggedFromTheListCombinesWithOneOfTheOtherPane) {
    startOnBundledData();
    playEpisode();
    ASSERT_TRUE(showGameScreen()) << app->getNavigation().currentName();
    auto* screen = dynamic_cast<LayoutGroupsLandscape*>(app->getCurrentLayout());
    ASSERT_NE(screen, nullptr);
    BaseGroupLandscapeGameWidget* field = screen->getGameWidget();
    ASSERT_NE(field, nullptr);
    Game* game = app->getGameFlowRef().currentGame();
    ASSERT_NE(game, nullptr);

    std::vector<std::string> open{"Primal", "right"};
    Event request("e_open_group", nullptr);
    request.setPayload(&open);
    EventDispatcher::instance()->dispatch(&request);
    frames(40);
    BaseGroupLandscapeWidgetElements* right = field->elementsPane(1);
    ASSERT_NE(right, nullptr);
    BaseElementImage* fire = right->findElementButton("Fire");
    ASSERT_NE(fire, nullptr);

    field->buttonClicked(field->searchButton(0));
    frames(40);
    ASSERT_EQ(field->currentPage(0), "search_panel");
    auto* pane = dynamic_cast<LayoutAlphabetView*>(field->pane(0)->getWidget("search_panel"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->getGame(), field);
    Widget* earth = pictureNamed(*pane->getList(), "Earth");
    ASSERT_NE(earth, nullptr);
    EXPECT_EQ(pane->getList()->getElementImages().size(), game->getOpenedElements().size());

    const ofPoint from = centreOf(earth);
    const ofPoint to = centreOf(fire);
    ASSERT_EQ(game->getOpenedElements().count("Emberock"), 0u);
    press(from);
    EXPECT_EQ(field->getPressedElement(), earth);
    moveAndRelease(from, to);
    ASSERT_TRUE(reach("Reaction")) << app->getNavigation().currentName();
    EXPECT_EQ(game->getOpenedElements().count("Emberock"), 1u);
    EXPECT_TRUE(reach("ReactionResult", 600)) << app->getNavigation().currentName();
}

class AlphabetScreenTest : public BundledPlayTest {
  protected:
    AlphabetScreenTest() : BundledPlayTest("alphabet-screen") {}
    void SetUp() override {
        BundledPlayTest::SetUp();
        usePortraitWindow();
    }
};

TEST_F(AlphabetScreenTest, APickedElementIsHandedToTheGroupsScreenAndTheScreenGoesBack) {
    startOnBundledData();
    playEpisode();
    CommandDispatcher::instance()->send(Command("game_layout", {}, ""));
    ASSERT_TRUE(reach("Groups")) << app->getNavigation().currentName();
    app->gotoLayout("AlphabetViewPortrait", "");
    ASSERT_TRUE(reach("AlphabetViewPortrait")) << app->getNavigation().currentName();
    frames(10);
    auto* pane = dynamic_cast<LayoutAlphabetView*>(app->getCurrentLayout()->findChild("search_panel", true));
    ASSERT_NE(pane, nullptr);
    AlphabetWidget* list = pane->getList();
    ASSERT_NE(list, nullptr);
    Widget* fire = pictureNamed(*list, "Fire");
    ASSERT_NE(fire, nullptr);

    // A tap on the picture: the list's click command reaches the screen.
    const ofPoint at = app->getCurrentLayout()->pointFromWidget(fire, ofPoint(10, 10));
    app->touchDown(at);
    frames(1);
    app->touchUp(at);
    // The groups screen takes the name when it is shown again.
    EXPECT_TRUE(app->getMessageBoard().hasMessage("SELECT_ELEMENT"));
    ASSERT_TRUE(reach("Groups")) << app->getNavigation().currentName();
}

}  // namespace
