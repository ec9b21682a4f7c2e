// A fresh profile's first screen of play drawn for real in a 768 x 1024 window: the create
// tutorial's first arrow beside the group to open, read back from the window. The pictures are
// written to ZENTRI_TEST_SHOT_FOLDER when it is set, else to a scratch folder removed afterwards.
#include "InProcessWindow.h"
#include "game/Game.h"
#include "game/LogicEpisode.h"
#include "screens/groups/LayoutGroups.h"
#include "screens/tutorials/MainGameTutorials.h"
#include "screens/widgets/GroupImage.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 768;
constexpr int kHeight = 1024;

// The colour of the picture at p (y counted from the top).
RGBQUAD pixelAt(const fs::path& file, const ofPoint& p) {
    RGBQUAD pixel{};
    FIBITMAP* image = FreeImage_Load(FIF_PNG, file.c_str(), PNG_DEFAULT);
    if (image == nullptr) return pixel;
    FreeImage_GetPixelColor(image, static_cast<unsigned>(p.x), static_cast<unsigned>(kHeight - 1 - int(p.y)),
                            &pixel);
    FreeImage_Unload(image);
    return pixel;
}

int distance(const RGBQUAD& a, const RGBQUAD& b) {
    return std::abs(a.rgbRed - b.rgbRed) + std::abs(a.rgbGreen - b.rgbGreen) +
           std::abs(a.rgbBlue - b.rgbBlue);
}

class TutorialWindowTest : public inprocess::WindowTest {
  protected:
    TutorialWindowTest() : WindowTest("tutorial", kWidth, kHeight) {}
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
    EXPECT_NEAR(middle.y, icon.y + icon.height / 2, icon.height);
    const fs::path withArrow = shot("tutorial_first_arrow");

    // The same screen without the arrow.
    tutorial()->getPopup().removeAll();
    double dt = 16.0;
    app->update(dt);
    ASSERT_TRUE(tutorial()->getPopup().getArrows().empty());
    const fs::path without = shot("tutorial_without_arrow");
    const RGBQUAD drawn = pixelAt(withArrow, middle);
    EXPECT_GT(distance(drawn, pixelAt(without, middle)), 60) << middle.x << "," << middle.y;
    // The arrow's amber: more red than blue.
    EXPECT_GT(drawn.rgbRed, drawn.rgbBlue + 60);
}

}  // namespace
