// The artifacts menu and the artifact screen drawn for real in the main landscape and the portrait
// shape, each frame read back from the window: the menu with one artifact available and the others
// locked, the artifact screen before and after an element is tapped into a slot, and its hints.
// The pictures are written to ZENTRI_TEST_SHOT_FOLDER when it is set, else to a scratch folder
// removed afterwards.
#include "InProcessWindow.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/SharedNames.h"
#include "game/Game.h"
#include "modes/artifacts/LayoutArtifact.h"
#include "modes/artifacts/LayoutArtifactsMenu.h"
#include "ui/widgets/WidgetTransform.h"

namespace fs = std::filesystem;

namespace {

using inprocess::colourCount;

struct Shape {
    int width;
    int height;
};

class ArtifactsWindowTest : public inprocess::WindowTest, public ::testing::WithParamInterface<Shape> {
  protected:
    ArtifactsWindowTest() : WindowTest("artifacts", GetParam().width, GetParam().height) {}

    // The middle of the widget in window units.
    // Shots of both shapes may share a folder.
    fs::path shotOfShape(const std::string& name) {
        return shot(name + "_" + std::to_string(width) + "x" + std::to_string(height));
    }
    static ofPoint middle(Widget* widget) {
        const ofRectangle b = widget->getBounds();
        return WidgetTransform::transformPoint(widget->getGlobalTransform(),
                                               ofPoint(b.x + b.width / 2, b.y + b.height / 2));
    }
};

TEST_P(ArtifactsWindowTest, TheMenuAndTheArtifactScreenAreDrawn) {
    launch();
    if (HasFatalFailure()) return;
    Game* game = app->getGameFlowRef().getCurrentGame("main_game_1");
    ASSERT_NE(game, nullptr);
    for (const char* name : {"Gust", "Drizzle", "Haze"}) game->openElement(name, 0, false);

    CommandDispatcher::instance()->send(Command("layout", {screen_names::kArtifactsMenu}, ""));
    ASSERT_TRUE(reach(screen_names::kArtifactsMenu));
    frames(60);
    const fs::path menuShot = shotOfShape("artifacts_menu");
    EXPECT_GT(colourCount(menuShot), 24u);
    auto* menu = dynamic_cast<LayoutArtifactsMenu*>(app->getCurrentLayout());
    ASSERT_NE(menu, nullptr);
    Widget* vane = menu->findChild("weather_vane", true);
    Widget* bottle = menu->findChild("storm_bottle", true);
    ASSERT_NE(vane, nullptr);
    ASSERT_NE(bottle, nullptr);
    // Each tile shows its picture: the available one its own, the locked one the locked sign.
    const ofPoint vanePicture = middle(vane->findChild("image", true));
    const ofPoint bottlePicture = middle(bottle->findChild("image", true));

    tap(middle(vane));
    ASSERT_TRUE(reach(screen_names::kArtifact));
    frames(60);
    const fs::path emptyShot = shotOfShape("artifact_empty");
    EXPECT_TRUE(differs(menuShot, emptyShot, vanePicture) || differs(menuShot, emptyShot, bottlePicture));
    auto* screen = dynamic_cast<LayoutArtifact*>(app->getCurrentLayout());
    ASSERT_NE(screen, nullptr);
    Widget* slot = screen->findChild("slots", true)->findChild("slot_0", false);
    ASSERT_NE(slot, nullptr);
    const ofPoint slotAt = middle(slot);
    Widget* gust = screen->findChild("elements", true)->findChild("Gust", true);
    ASSERT_NE(gust, nullptr);
    tap(middle(gust));
    frames(30);
    ASSERT_EQ(screen->getSlots()[0], "Gust");
    const fs::path filledShot = shotOfShape("artifact_filled");
    // The element's picture now fills the slot's dashed place.
    EXPECT_TRUE(differs(emptyShot, filledShot, slotAt)) << slotAt.x << "," << slotAt.y;

    tap(middle(screen->findChild("hints", true)));
    frames(60);
    ASSERT_NE(screen->getHintDialog(), nullptr);
    const fs::path hintsShot = shotOfShape("artifact_hints");
    EXPECT_TRUE(differs(filledShot, hintsShot, middle(screen->getHintDialog()->findChild("1", false))));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ArtifactsWindowTest, ::testing::Values(Shape{1366, 768}, Shape{768, 1024}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
