// The landscape game drawn for real in a 1366 x 768 window: the groups screen with its two panes, a
// reaction dragged from one pane onto the other, its reaction screen and its result, each frame read
// back from the window. The pictures are written to ZENTRI_TEST_SHOT_FOLDER when it is set, else to
// a scratch folder removed afterwards.
#include "InProcessWindow.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "screens/landscape/GroupLandscapeGameWidget.h"
#include "screens/landscape/GroupLandscapeWidgetElements.h"
#include "screens/landscape/LayoutGroupsLandscape.h"
#include "screens/widgets/ElementImage.h"
#include "ui/widgets/Label.h"

namespace fs = std::filesystem;

namespace {

using inprocess::colourCount;

constexpr int kWidth = 1366;
constexpr int kHeight = 768;

class LandscapeScreensWindowTest : public inprocess::WindowTest {
  protected:
    LandscapeScreensWindowTest() : WindowTest("landscape", kWidth, kHeight) {}
    LayoutGroupsLandscape* screen() const {
        return dynamic_cast<LayoutGroupsLandscape*>(app->getCurrentLayout());
    }
    BaseElementImage* picture(int side, const std::string& element) const {
        BaseGroupLandscapeGameWidget* field = screen() != nullptr ? screen()->getGameWidget() : nullptr;
        BaseGroupLandscapeWidgetElements* pane = field != nullptr ? field->elementsPane(side) : nullptr;
        return pane != nullptr ? pane->findElementButton(element) : nullptr;
    }
    ofPoint centreOf(int side, const std::string& element) const {
        const BaseElementImage* image = picture(side, element);
        if (image == nullptr) return {-1, -1};
        ofPoint p(image->getBounds().width / 2, image->getBounds().height / 2);
        for (const Widget* w = image; w != nullptr; w = w->getParent())
            p += ofPoint(w->getRect().x, w->getRect().y);
        return p;
    }
    // The first child of the screen's widget of that name, or null.
    Widget* firstChildOf(const std::string& name) const {
        Widget* parent = app->getCurrentLayout()->findChild(name, true);
        return parent != nullptr && !parent->getChildren().empty() ? parent->getChildren().front() : nullptr;
    }
    void openGroup(const std::string& group, const std::string& side) {
        std::vector<std::string> texts{group, side};
        Event open("e_open_group", nullptr);
        open.setPayload(&texts);
        EventDispatcher::instance()->dispatch(&open);
        frames(40);
    }
};

TEST_F(LandscapeScreensWindowTest, TheGroupsTheReactionAndItsResultAreDrawn) {
    launch();
    if (HasFatalFailure()) return;
    playMainGame();
    ASSERT_TRUE(reach("Groups"));
    frames(30);
    ASSERT_NE(screen(), nullptr);
    const fs::path home = shot("groups");
    // The first hint shows the element to make next on the right pane's hint page.
    std::string kind = "hint1";
    Event hint("event_artifact_use_hint", nullptr);
    hint.setPayload(&kind);
    EventDispatcher::instance()->dispatch(&hint);
    frames(40);
    const fs::path hinted = shot("groups_hint");
    screen()->getGameWidget()->showPanePage(1, "back", "crossfade2");
    frames(40);
    openGroup("Primal", "left");
    openGroup("Primal", "right");
    const fs::path panes = shot("groups_panes");
    const ofPoint earth = centreOf(0, "Earth");
    const ofPoint fire = centreOf(1, "Fire");
    ASSERT_GE(earth.x, 0);
    ASSERT_GE(fire.x, 0);
    app->touchDown(earth);
    frames(2);
    for (int step = 1; step <= 8; ++step) {
        app->touchMove(earth + (fire - earth) * (static_cast<float>(step) / 8.0f));
        frames(1);
    }
    const fs::path hover = shot("groups_drag");
    app->touchUp(fire);
    ASSERT_TRUE(reach("Reaction"));
    frames(30);
    const fs::path reaction = shot("reaction");
    ASSERT_TRUE(reach("ReactionResult"));
    const fs::path resultFirst = shot("reaction_result_first");
    const ofRectangle card = inprocess::windowRect(firstChildOf("elements"));
    frames(60);
    // Earth and Fire have a quote: it shows, in a font the game has.
    Widget* quote = app->getCurrentLayout()->findChild("quote", true);
    ASSERT_NE(quote, nullptr);
    auto* quoteText = dynamic_cast<Label*>(quote->findChild("quote_text", true));
    ASSERT_NE(quoteText, nullptr);
    EXPECT_TRUE(quote->isVisible());
    EXPECT_FALSE(quoteText->getText().empty());
    EXPECT_NE(quoteText->findFont(), nullptr) << "no font " << quoteText->getFontName();
    frames(10);
    const fs::path result = shot("reaction_result");
    // The new element's picture reads the same from the first frame on: neither the flash nor the
    // glitter around it covers it.
    const ofRectangle picture = inprocess::innerPart(card);
    ASSERT_GT(picture.width, 10.0f);
    EXPECT_LT(inprocess::pixelsThatDiffer(resultFirst, result, picture, kWidth, kHeight),
              static_cast<int>(picture.width * picture.height / 50));
    // Back leads through the planet, which shows the new element's news.
    CommandDispatcher::instance()->send(Command("back", {}, "cur_layout"));
    fs::path planet;
    ASSERT_TRUE(fromThePlanetToTheGroups([&] { planet = shot("planet"); }));
    ASSERT_TRUE(reach("Groups"));
    frames(30);
    openGroup("Stone", "left");
    const fs::path back = shot("groups_after");
    const ofPoint made = centreOf(0, "Emberock");
    // The log button shows the reactions made on the right pane.
    CommandDispatcher::instance()->send(Command("right_pane", {"log_panel"}, "layout_groups"));
    frames(40);
    const fs::path log = shot("groups_log");
    for (const fs::path& file : {home, hinted, panes, hover, reaction, result, planet, back, log})
        EXPECT_GT(colourCount(file), 8u) << file;
    // The element pictures where the pane puts them, the drag copy over its target, the new element
    // in its group's pane: each differs there from the screen without it.
    EXPECT_TRUE(differs(home, panes, earth)) << earth.x << "," << earth.y;
    EXPECT_TRUE(differs(home, back, made)) << made.x << "," << made.y;
    EXPECT_TRUE(differs(home, hinted, ofPoint(kWidth * 3 / 4, 280)));
}

}  // namespace
