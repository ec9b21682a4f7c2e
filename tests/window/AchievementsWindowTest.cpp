// The achievements screen drawn for real in a 768 x 1024 window, before and after two achievements
// are earned, and the box of one, each frame read back from the window. The pictures are written
// to ZENTRI_TEST_SHOT_FOLDER when it is set, else to a scratch folder removed afterwards.
#include "InProcessWindow.h"
#include "foundation/CommandDispatcher.h"
#include "game/AchievementsMng.h"
#include "screens/achievements/AchievementsLayout.h"

namespace fs = std::filesystem;

namespace {

using inprocess::colourCount;

constexpr int kWidth = 768;
constexpr int kHeight = 1024;

class AchievementsWindowTest : public inprocess::WindowTest {
  protected:
    AchievementsWindowTest() : WindowTest("achievements", kWidth, kHeight) {}
};

TEST_F(AchievementsWindowTest, TheListWithEarnedMedalsAndTheBoxOfOneAreDrawn) {
    launch();
    if (HasFatalFailure()) return;
    CommandDispatcher::instance()->send(Command("layout", {"Achievements"}, ""));
    ASSERT_TRUE(reach("Achievements"));
    frames(30);
    const fs::path none = shot("achievements_none");
    auto* screen = dynamic_cast<AchievementsLayout*>(app->getCurrentLayout());
    ASSERT_NE(screen, nullptr);
    app->getAchievements()->completeAchievement("740512");
    app->getAchievements()->completeAchievement("605732");
    screen->buildList();
    frames(30);
    const fs::path earned = shot("achievements_earned");
    Widget* row = screen->findChild("a740512", true);
    ASSERT_NE(row, nullptr);
    Widget* medal = row->findChild("icon", false);
    ASSERT_NE(medal, nullptr);
    const ofRectangle r = row->getRect();
    const ofRectangle m = medal->getRect();
    const ofPoint medalAt(r.x + m.x + m.width / 2, r.y + m.y + m.height / 2);
    Widget* open = screen->findChild("a605862", true);
    ASSERT_NE(open, nullptr);
    const ofPoint openAt(open->getRect().x + m.x + m.width / 2, open->getRect().y + m.y + m.height / 2);
    app->touchDown(centre(r));
    frames(1);
    app->touchUp(centre(r));
    frames(60);
    const fs::path box = shot("achievement_box");
    for (const fs::path& file : {none, earned, box}) EXPECT_GT(colourCount(file), 8u) << file;
    // The earned medal shows where the row keeps its icon; an open row keeps its ring.
    EXPECT_TRUE(differs(none, earned, medalAt)) << medalAt.x << "," << medalAt.y;
    EXPECT_FALSE(differs(none, earned, openAt)) << openAt.x << "," << openAt.y;
    // The box over the middle of the list: an earned one can be shared, its Yes button on the left.
    EXPECT_TRUE(differs(earned, box, ofPoint(kWidth / 2 - 150, kHeight / 2 + 110)));
}

}  // namespace
