// A fresh profile's first screen of play drawn for real in a 768 x 1024 window: the create
// tutorial's first arrow beside the group to open, read back from the window; and in every shape
// the texts of the create, hint and search arrows inside the screen. The pictures are written to
// ZENTRI_TEST_SHOT_FOLDER when it is set, else to a scratch folder removed afterwards.
#include <algorithm>
#include <cmath>

#include "InProcessWindow.h"
#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/Localization.h"
#include "foundation/TextLayout.h"
#include "game/Game.h"
#include "game/LogicEpisode.h"
#include "screens/groups/LayoutGroups.h"
#include "screens/landscape/GroupLandscapeGameWidget.h"
#include "screens/landscape/GroupLandscapeWidgetElements.h"
#include "screens/landscape/GroupLandscapeWidgetGroups.h"
#include "screens/landscape/PaneControllerWidget.h"
#include "screens/tutorials/MainGameTutorials.h"
#include "screens/widgets/ElementImage.h"
#include "screens/widgets/GroupImage.h"
#include "ui/widgets/Label.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 768;
// pixelAt turns rows over with this height, so its pictures must come from a window of exactly
// this size.
constexpr int kHeight = 1024;

// The colour of the picture at p (y counted from the top).
RGBQUAD pixelAt(const fs::path& file, const ofPoint& p) {
    RGBQUAD pixel{};
    FIBITMAP* image = FreeImage_Load(FIF_PNG, file.c_str(), PNG_DEFAULT);
    if (image == nullptr) return pixel;
    // FreeImage counts rows from the bottom, so the row is turned over: y 0 from the top becomes
    // row 1023, and y 1023 becomes row 0. The pixel keeps its zeros when the picture cannot be
    // loaded.
    FreeImage_GetPixelColor(image, static_cast<unsigned>(p.x), static_cast<unsigned>(kHeight - 1 - int(p.y)),
                            &pixel);
    FreeImage_Unload(image);
    return pixel;
}

// Sum of the three channel differences, from 0 for equal colours to 765 for black against white.
// The bytes are widened to int before the subtraction, so a negative difference does not wrap. For
// example (250, 180, 40) against (200, 180, 60) gives 50 + 0 + 20 = 70.
int distance(const RGBQUAD& a, const RGBQUAD& b) {
    return std::abs(a.rgbRed - b.rgbRed) + std::abs(a.rgbGreen - b.rgbGreen) +
           std::abs(a.rgbBlue - b.rgbBlue);
}

class TutorialWindowTest : public inprocess::WindowTest {
  protected:
    TutorialWindowTest() : WindowTest("tutorial", kWidth, kHeight) {}
    // Looks the condition up afresh at each call and returns a plain pointer that the episode's
    // table goes on owning. The result is null while there is no game or episode, when the id is
    // absent, or when the condition has another type.
    TutorialCreateLava* tutorial() {
        Game* game = app->getGameFlowRef().getCurrentGame("main_game_1");
        if (game == nullptr || game->episode == nullptr) return nullptr;
        auto found = game->episode->conditions.find("tutorial_create");
        return found != game->episode->conditions.end()
                   ? dynamic_cast<TutorialCreateLava*>(found->second.get())
                   : nullptr;
    }
};

TEST_F(TutorialWindowTest, AFreshProfileSeesTheFirstArrowBesideTheGroupToOpen) {
    launch();
    // A fatal assertion inside a helper leaves only that helper, so the test has to stop itself
    // here.
    if (HasFatalFailure()) return;
    playMainGame();
    ASSERT_TRUE(reach("Groups"));
    frames(30);
    ASSERT_NE(tutorial(), nullptr);
    ASSERT_EQ(tutorial()->getPopup().getArrows().size(), 1u);
    TutorialArrow* arrow = tutorial()->getPopup().getArrows().front();
    ASSERT_TRUE(arrow->isVisible());
    Widget* picture = arrow->findChild("arrow", true);
    ASSERT_NE(picture, nullptr);
    Layout* screen = app->getCurrentLayout();
    const ofPoint middle = picture->pointToWidget(
        screen, ofPoint(picture->getBounds().width / 2, picture->getBounds().height / 2));
    // Beside the group, to its right, pointing left at it.
    GroupImage* primal = dynamic_cast<LayoutGroups*>(screen)->findGroupIcon("Primal");
    ASSERT_NE(primal, nullptr);
    const ofRectangle& icon = primal->getRect();
    EXPECT_GT(middle.x, icon.x + icon.width / 2);
    // The arrow may sit up to one icon height above or below the icon's centre: with an icon at y
    // 100 and 80 high, the centre is 140 and 60 to 220 is accepted.
    EXPECT_NEAR(middle.y, icon.y + icon.height / 2, icon.height);
    const fs::path withArrow = shot("tutorial_first_arrow");

    // The same screen without the arrow.
    tutorial()->getPopup().removeAll();
    // The list is checked after an update rather than straight after removeAll, so an arrow put
    // back during that step fails the test before the second picture is taken.
    double dt = 16.0;
    app->update(dt);
    ASSERT_TRUE(tutorial()->getPopup().getArrows().empty());
    const fs::path without = shot("tutorial_without_arrow");
    const RGBQUAD drawn = pixelAt(withArrow, middle);
    // Both pictures are read at the same point, so a clear change of colour there comes from the
    // arrow and not from the background. If the first picture cannot be read, its pixel is all
    // zeros and the amber check below fails.
    EXPECT_GT(distance(drawn, pixelAt(without, middle)), 60) << middle.x << "," << middle.y;
    // The arrow's amber: more red than blue.
    EXPECT_GT(drawn.rgbRed, drawn.rgbBlue + 60);
}

// --- the arrow texts in every shape ----------------------------------------------------------------

struct Shape {
    int width;
    int height;
    // Language code as the options store it. The test takes EN as the starting language and
    // switches for any other code.
    const char* language;
};

// GoogleTest finds this by the namespace of Shape and uses it to print the parameter in messages,
// so it must stay beside the struct.
void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.width << "x" << shape.height << " " << shape.language;
}

class TutorialTextWindowTest : public inprocess::WindowTest, public ::testing::WithParamInterface<Shape> {
  protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam can already be
    // used here.
    TutorialTextWindowTest() : WindowTest("tutorial-text", GetParam().width, GetParam().height) {}

    TutorialCondition* condition(const std::string& id) {
        Game* game = app->getGameFlowRef().getCurrentGame("main_game_1");
        if (game == nullptr || game->episode == nullptr) return nullptr;
        auto found = game->episode->conditions.find(id);
        return found != game->episode->conditions.end()
                   ? dynamic_cast<TutorialCondition*>(found->second.get())
                   : nullptr;
    }
    // Null on the portrait screens, which have no such widget called "game"; the test and the
    // helpers below tell the two arrangements apart by this result.
    BaseGroupLandscapeGameWidget* field() const {
        Layout* layout = app->getCurrentLayout();
        return layout != nullptr
                   ? dynamic_cast<BaseGroupLandscapeGameWidget*>(layout->findChild("game", true))
                   : nullptr;
    }
    LayoutGroups* portraitGroups() const { return dynamic_cast<LayoutGroups*>(app->getCurrentLayout()); }
    // Taps the middle of the widget's place on the screen and lets forty frames pass before the
    // caller looks at the next arrow. A null widget is recorded as a fatal failure and nothing is
    // tapped.
    void click(Widget* widget) {
        ASSERT_NE(widget, nullptr);
        tap(centre(TutorialPopup::screenRectOf(widget)));
        frames(40);
    }

    // The element pictures of the open panes, in the screen's units.
    std::vector<ofRectangle> elementCards() const {
        std::vector<ofRectangle> cards;
        std::vector<Widget*> open;
        // Landscape panes are searched as widget trees, with a list of widgets still to visit
        // instead of recursion.
        if (BaseGroupLandscapeGameWidget* game = field()) {
            for (int side = 0; side < 2; ++side)
                if (Widget* pane = game->elementsPane(side)) open.push_back(pane);
        }
        while (!open.empty()) {
            Widget* w = open.back();
            open.pop_back();
            // A hidden widget drops its whole subtree, so pictures in a closed part of a pane do
            // not count as covered.
            if (!w->isVisible()) continue;
            if (dynamic_cast<BaseElementImage*>(w) != nullptr) {
                cards.push_back(TutorialPopup::screenRectOf(w));
                // A picture is taken as a whole; its own children are not searched.
                continue;
            }
            for (Widget* child : w->getChildren()) open.push_back(child);
        }
        // Portrait panes keep their pictures in entries instead of a widget tree, and an entry may
        // have no image.
        if (LayoutGroups* groups = portraitGroups()) {
            for (const GroupPane* pane : {&groups->getLeftPane(), &groups->getRightPane()})
                for (const GroupPane::Entry& entry : pane->elements)
                    if (entry.image != nullptr) cards.push_back(entry.image->getRect());
        }
        return cards;
    }

    // Every arrow shown now: its text fits its box, and the text, wherever the arrow bobs, lies
    // inside the screen and does not cross the edge of a landscape pane; its plate covers no element
    // picture of the panes. Returns how many arrows with a text were looked at.
    int checkArrowTexts(const std::string& step) {
        SCOPED_TRACE(step);
        Layout* screen = app->getCurrentLayout();
        // The ASSERT macros need a function that returns void, so this one records the failure
        // with EXPECT and returns by hand.
        EXPECT_NE(screen, nullptr);
        if (screen == nullptr) return 0;
        const ofRectangle whole(0.0f, 0.0f, screen->getRect().width, screen->getRect().height);
        std::vector<ofRectangle> panes;
        // In portrait the list stays empty, and the pane rule at the end of the loop then has
        // nothing to test.
        if (BaseGroupLandscapeGameWidget* game = field()) {
            for (int side = 0; side < 2; ++side)
                if (Widget* pane = game->pane(side)) panes.push_back(TutorialPopup::screenRectOf(pane));
        }
        int looked = 0;
        for (const char* id : {"tutorial_create", "tutorial_hint", "tutorial_search"}) {
            TutorialCondition* tutorial = condition(id);
            // A condition that is absent is no failure here. Callers that need an arrow demand it
            // through the returned count, since a step without arrows would otherwise pass
            // unnoticed.
            if (tutorial == nullptr) continue;
            for (TutorialArrow* arrow : tutorial->getPopup().getArrows()) {
                // Besides hidden arrows this skips detached ones, because the resting place below
                // is worked out through the parent.
                if (!arrow->isVisible() || arrow->getParent() == nullptr) continue;
                auto* text = dynamic_cast<Label*>(arrow->findChild("text", true));
                if (text == nullptr || text->getText().empty()) continue;
                ++looked;
                SCOPED_TRACE(arrow->getName());
                // The bounds read below belong to the laid out text, so this call has to come
                // first.
                text->layoutText(0.0f);
                const ofRectangle& box = text->getRect();
                const ofRectangle& drawn = text->getTextBounds();
                // A text of no width would satisfy the limits that follow without showing
                // anything.
                EXPECT_GT(drawn.width, 0.0f);
                // Half a unit is allowed for rounding.
                EXPECT_LE(drawn.width, box.width + 0.5f);
                EXPECT_LE(drawn.height, box.height + 0.5f) << "the text runs out of its box";
                // Where the arrow rests, in the screen's units.
                const ofPoint rest =
                    arrow->getParent()->pointToWidget(screen, arrow->getBasePosition() + arrow->getOffset());
                // Top left corner of the text box on the screen. It is built from the resting
                // place and not from the arrow's position of the moment, so the result does not
                // depend on the frame in which the check runs.
                const ofPoint origin = rest + text->pointToWidget(arrow, ofPoint(0.0f, 0.0f, 0.0f));
                // Left edge of the drawn text inside its box, centred unless the alignment says
                // otherwise. With the origin at 50, a box 200 wide and a text 120 wide, centred
                // text starts at 90, left aligned text at 50 and right aligned text at 130.
                float left = origin.x + (box.width - drawn.width) / 2;
                const uint32_t horizontal = text->getTextAlign() & 0xF;
                if (horizontal == kTextAlignLeft) left = origin.x;
                if (horizontal != kTextAlignLeft && horizontal != kTextAlignHCenter)
                    left = origin.x + box.width - drawn.width;
                // The amplitude may be negative, but the swing goes equally far both ways. It
                // counts only on an axis along which the arrow has a speed.
                const float bob = std::fabs(arrow->getAmplitude());
                const float moves = arrow->getSpeed().x != 0.0f ? bob : 0.0f;
                const float rises = arrow->getSpeed().y != 0.0f ? bob : 0.0f;
                // Everything the text touches while bobbing. A text from 90 to 210 that swings 10
                // sideways reaches from 80 to 220. The height is that of the whole box, so the
                // vertical alignment need not be known.
                const ofRectangle reach(left - moves, origin.y - rises, drawn.width + 2 * moves,
                                        box.height + 2 * rises);
                EXPECT_GE(reach.x, whole.x) << "left of the screen: " << reach.x;
                EXPECT_LE(reach.x + reach.width, whole.width)
                    << "right of the screen: " << reach.x + reach.width;
                EXPECT_GE(reach.y, whole.y) << "above the screen: " << reach.y;
                EXPECT_LE(reach.y + reach.height, whole.height)
                    << "below the screen: " << reach.y + reach.height;
                Widget* plate = arrow->findChild("plate", true);
                if (plate != nullptr) {
                    const ofPoint corner = rest + plate->pointToWidget(arrow, ofPoint(0.0f, 0.0f, 0.0f));
                    // The plate moves with the arrow, so it is widened by the same swing as the
                    // text.
                    const ofRectangle covered(corner.x - moves, corner.y - rises, plate->getRect().width + 2 * moves,
                                              plate->getRect().height + 2 * rises);
                    for (const ofRectangle& card : elementCards()) {
                        // Overlap of plate and picture along each axis, zero or negative when they
                        // are apart. Both must exceed one unit to fail: a plate from 100 to 200
                        // and a picture from 195 to 260 share 5 across, which is accepted if their
                        // rows only touch.
                        const float w = std::min(covered.x + covered.width, card.x + card.width) -
                                        std::max(covered.x, card.x);
                        const float h = std::min(covered.y + covered.height, card.y + card.height) -
                                        std::max(covered.y, card.y);
                        EXPECT_FALSE(w > 1.0f && h > 1.0f)
                            << "the plate " << covered.x << "," << covered.y << " covers the element at " << card.x
                            << "," << card.y;
                    }
                }
                for (const ofRectangle& pane : panes) {
                    // One of three is enough: the text lies within the pane's sides, wholly to one
                    // side of it, or wholly above or below it. For a pane from 0 to 300, a text
                    // from 320 to 450 passes, while one from 280 to 350 passes only in other rows.
                    const bool inside = reach.x >= pane.x && reach.x + reach.width <= pane.x + pane.width;
                    const bool beside = reach.x + reach.width <= pane.x || reach.x >= pane.x + pane.width;
                    const bool crossesRows =
                        reach.y + reach.height <= pane.y || reach.y >= pane.y + pane.height;
                    EXPECT_TRUE(inside || beside || crossesRows)
                        << "the text " << reach.x << ".." << reach.x + reach.width << " crosses the pane "
                        << pane.x << ".." << pane.x + pane.width;
                }
            }
        }
        return looked;
    }
    // Puts shape and language before the name, as in 1366x768_EN_hint, so the runs do not
    // overwrite each other's pictures.
    std::string tagged(const std::string& name) const {
        return std::to_string(width) + "x" + std::to_string(height) + "_" + GetParam().language + "_" + name;
    }
};

TEST_P(TutorialTextWindowTest, EveryTutorialTextOfTheFirstEpisodeStaysInsideTheScreenAndItsPane) {
    launch();
    if (HasFatalFailure()) return;
    const std::string language = GetParam().language;
    if (language != "EN") {
        // The reload is only queued, so frames must run before the language is compared. This
        // happens before the game is opened, so that the tutorials are met in the chosen language.
        app->getConfig()->setString("options_language", language);
        app->queueLanguageReload(false);
        frames(60);
        ASSERT_EQ(app->getLocalization()->getCurrentLanguage(), language);
    }
    playMainGame();
    ASSERT_TRUE(reach("Groups"));
    frames(30);
    // The branch follows the layout actually shown, not the window's proportions. The assertion
    // below ensures that one of the two arrangements is there.
    const bool landscape = field() != nullptr;
    ASSERT_TRUE(landscape || portraitGroups() != nullptr);

    // The create tutorial: the first group, the same group in the second pane, the first element.
    EXPECT_GE(checkArrowTexts("first group"), 1);
    shot(tagged("create_1_first_group"));
    if (landscape) {
        // Each click answers the arrow just checked and brings the next one, so clicks and checks
        // must keep this order. The pane index 0 stands for the first choice and 1 for the second.
        click(field()->groupsPane(0)->buttonOf("Primal"));
        EXPECT_GE(checkArrowTexts("second group"), 1);
        shot(tagged("create_2_second_group"));
        click(field()->groupsPane(1)->buttonOf("Primal"));
        EXPECT_GE(checkArrowTexts("first element"), 1);
        shot(tagged("create_3_first_element"));
        click(field()->elementsPane(0)->findElementButton("Fire"));
        EXPECT_GE(checkArrowTexts("second element"), 1);
        shot(tagged("create_4_second_element"));
        click(field()->elementsPane(1)->findElementButton("Water"));
    } else {
        click(portraitGroups()->findGroupIcon("Primal"));
        EXPECT_GE(checkArrowTexts("second group"), 1);
        shot(tagged("create_2_second_group"));
        // The same icon is tapped a second time to open the group in the other pane; Fire is then
        // taken from the left pane and Water from the right.
        click(portraitGroups()->findGroupIcon("Primal"));
        EXPECT_GE(checkArrowTexts("first element"), 1);
        shot(tagged("create_3_first_element"));
        ElementImage* fire = portraitGroups()->getLeftPane().elementImageByName("Fire");
        ASSERT_NE(fire, nullptr);
        tap(centre(fire->getRect()));
        frames(20);
        EXPECT_GE(checkArrowTexts("second element"), 1);
        shot(tagged("create_4_second_element"));
        ElementImage* water = portraitGroups()->getRightPane().elementImageByName("Water");
        ASSERT_NE(water, nullptr);
        tap(centre(water->getRect()));
    }
    // The reaction, and back (through the planet with its news) on the groups the note at the new
    // element's group.
    ASSERT_TRUE(reach("ReactionResult", 900)) << app->getNavigation().currentName();
    frames(60);
    // Leaves the result by a command to the current layout instead of a tap, so no button has to
    // be found in each shape.
    CommandDispatcher::instance()->send(Command("back", {}, "cur_layout"));
    ASSERT_TRUE(fromThePlanetToTheGroups([&] { shot(tagged("create_5_planet")); }));
    ASSERT_TRUE(reach("Groups"));
    frames(60);
    // No minimum is asked here: arrows that are shown must fit, but a step without a text passes.
    checkArrowTexts("new element");
    shot(tagged("create_6_new_element"));

    // The hint arrow after three failed pairs in a row.
    const std::string aspect = landscape ? "landscape" : "portrait";
    for (int failure = 0; failure < 3; ++failure) {
        // The failures are announced as events, without dropping elements. In landscape the text
        // sent is {"aspect":"landscape"}.
        EventDispatcher::instance()->sendJsonEvent("{\"aspect\":\"" + aspect + "\"}", nullptr);
        frames(2);
    }
    frames(10);
    TutorialCondition* hint = condition("tutorial_hint");
    ASSERT_NE(hint, nullptr);
    // This must be fatal, as front() on an empty list is undefined.
    ASSERT_FALSE(hint->getPopup().getArrows().empty()) << "no hint arrow";
    EXPECT_TRUE(hint->getPopup().getArrows().front()->isVisible());
    EXPECT_GE(checkArrowTexts("hint"), 1);
    shot(tagged("hint"));

    // The search arrow after ten group changes without a pick (the portrait screens have no search
    // button, so no arrow).
    for (int change = 0; change < TutorialShowSearch::kChanges; ++change) {
        EventDispatcher::instance()->sendEvent(event_names::kEventGroupLayoutChanged, nullptr, nullptr);
        frames(2);
    }
    frames(10);
    TutorialCondition* search = condition("tutorial_search");
    ASSERT_NE(search, nullptr);
    if (landscape) {
        ASSERT_FALSE(search->getPopup().getArrows().empty()) << "no search arrow";
        EXPECT_TRUE(search->getPopup().getArrows().front()->isVisible());
    }
    // The count is ignored because zero is right in portrait; in landscape the arrow's presence
    // was asserted above.
    checkArrowTexts("search");
    shot(tagged("search"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, TutorialTextWindowTest,
                         ::testing::Values(Shape{1366, 768, "EN"}, Shape{1024, 768, "EN"},
                                           Shape{768, 1024, "EN"}, Shape{1366, 768, "DE"},
                                           Shape{1024, 768, "DE"}, Shape{768, 1024, "DE"}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique. The language keeps 768x1024_EN and 768x1024_DE apart.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height) + "_" + info.param.language;
                         });

}  // namespace
