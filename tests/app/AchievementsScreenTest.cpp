// The achievements screen over the bundled data: the earned and the open achievements listed in
// English and in German, the count, and the box of one achievement.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/Application.h"
#include "app/BundledDataFixture.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/Config.h"
#include "foundation/Localization.h"
#include "game/AchievementsMng.h"
#include "graphics/ImageManager.h"
#include "screens/achievements/AchievementsLayout.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

namespace {

// Each test drives the running application frame by frame and reads the screen back through its
// widgets. Pointers to layouts and widgets come from the current layout, so they must be fetched
// again after a change of screen.
class AchievementsScreenTest : public BundledProgramTest {
  protected:
    AchievementsScreenTest() : BundledProgramTest("achievements-screen") {}
    // Runs n updates of 16 ms each, so frames(60) is 960 ms of game time. The step is set afresh
    // on every pass, so nothing update does to it can reach the next frame.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            double dt = 16.0;
            app->update(dt);
        }
    }
    // Looks before it runs a frame, so a screen already reached costs none. The name alone is not
    // enough: the navigation must also have stopped being busy. After 400 frames, 6.4 s of game
    // time, it gives up.
    bool reach(const std::string& name) {
        for (int i = 0; i < 400; ++i) {
            if (app->getNavigation().currentName() == name && !app->getNavigation().isBusy()) return true;
            frames(1);
        }
        return false;
    }
    // What a label shows once laid out.
    std::string shown(const std::string& row, const std::string& label) {
        // The wrapped text belongs to the drawn label, so a draw comes before the read. A missing
        // row, a missing label or a child of another type all give "(none)", which fails the
        // comparison with a readable value instead of a crash.
        app->draw();
        Widget* parent = app->getCurrentLayout()->findChild(row, true);
        auto* text = parent != nullptr ? dynamic_cast<Label*>(parent->findChild(label, false)) : nullptr;
        return text != nullptr ? text->getWrappedText() : std::string("(none)");
    }
    // Null means there is no such row or no image widget in it. That differs from a widget whose
    // getImage() is null, so the caller checks the widget before asking for its picture.
    const JImage* icon(const std::string& row) {
        Widget* parent = app->getCurrentLayout()->findChild(row, true);
        return parent != nullptr ? dynamic_cast<const JImage*>(parent->findChild("icon", false)) : nullptr;
    }
};

TEST_F(AchievementsScreenTest, ListsEarnedAndOpenAchievementsInEnglishAndGerman) {
    struct Case {
        const char* language;
        const char* lamplighter;
        const char* lamplighterDesc;
        const char* firstSteps;
        const char* progress;
    };
    // The last column is a printf format: %s takes the count already wrapped in its colour tag,
    // %zu the number of all achievements.
    const Case cases[] = {
        {"EN", "Lamplighter", "Finish the quest of the lost lantern.", "First Steps", "Earned: %s of %zu"},
        {"DE", "Laternenträger", "Schließe das Abenteuer der verlorenen Laterne ab.", "Erste Schritte",
         "Erreicht: %s von %zu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Started again for each language, so the keeper, the screen and every widget below are
        // looked up anew in each pass.
        startOnBundledData();
        app->getConfig()->setString("options_language", c.language);
        // The reload is only queued here. The frames that follow carry it out, and the language is
        // checked before anything relies on it.
        app->queueLanguageReload(false);
        frames(60);
        ASSERT_EQ(app->getLocalization()->getCurrentLanguage(), c.language);
        AchievementsMng* keeper = app->getAchievements();
        ASSERT_NE(keeper, nullptr);
        // The free function and the application must give the same keeper, or the completions
        // below could land in an object the screen doesn't read.
        ASSERT_EQ(achievementsKeeper(), keeper);
        // Both are completed before the screen opens, so its first list already holds them and the
        // count below is 2.
        keeper->completeAchievement("740512");
        keeper->completeAchievement("605732");
        CommandDispatcher::instance()->send(Command("layout", {"Achievements"}, ""));
        ASSERT_TRUE(reach("Achievements")) << app->getNavigation().currentName();
        auto* screen = dynamic_cast<AchievementsLayout*>(app->getCurrentLayout());
        ASSERT_NE(screen, nullptr);
        frames(10);

        // The texts are the language's own.
        const Localization* texts = app->getLocalization();
        // Compared with the table first and with fixed words afterwards: the first pair ties the
        // label to its key, the second shows that the table holds the right language.
        EXPECT_EQ(shown("a740512", "atext_name"), texts->getText("ACH_LAMPLIGHTER"));
        EXPECT_EQ(shown("a740512", "atext"), texts->getText("ACH_LAMPLIGHTER_DESC"));
        EXPECT_EQ(shown("a740512", "atext_name"), c.lamplighter);
        EXPECT_EQ(shown("a740512", "atext"), c.lamplighterDesc);
        EXPECT_EQ(shown("a605732", "atext_name"), c.firstSteps);
        // The earned ones show their medal, the open ones none.
        ImageManager* images = app->getImageManager();
        ASSERT_NE(icon("a740512"), nullptr);
        EXPECT_NE(icon("a740512")->getImage(), nullptr);
        // This getImage call is paired with the releaseImage after it, so the comparison leaves no
        // extra use of the picture behind.
        EXPECT_EQ(icon("a740512")->getImage(), images->getImage("achievements/lamplighter.png"));
        images->releaseImage("achievements/lamplighter.png");
        EXPECT_NE(icon("a605732")->getImage(), nullptr);
        ASSERT_NE(icon("a605862"), nullptr);
        EXPECT_EQ(icon("a605862")->getImage(), nullptr);

        // How many of all are earned, the count in the label's colour.
        auto* percent = dynamic_cast<Label*>(screen->findChild("achi_percent", false));
        ASSERT_NE(percent, nullptr);
        char done[64];
        // The colour is written as eight hex digits with leading zeros: 0x00ff8040 gives
        // "{{color=00ff8040}}2{{/color}}". The cast makes the argument fit %lx.
        std::snprintf(done, sizeof done, "{{color=%08lx}}2{{/color}}",
                      static_cast<unsigned long>(percent->getTextColor()));
        char expected[128];
        std::snprintf(expected, sizeof expected, c.progress, done, keeper->getAchievements().size());
        EXPECT_EQ(percent->getText(), expected);
        EXPECT_EQ(screen->getDoneCount(), 2u);
        EXPECT_TRUE(screen->findChild("reset", false)->isVisible());

        // A row opens the achievement's box with its title.
        Widget* row = screen->findChild("a740512", true);
        const ofRectangle r = row->getRect();
        // The middle of the row: x 100 and width 300 give 250.
        const ofPoint at(r.x + r.width / 2, r.y + r.height / 2);
        app->touchDown(at);
        // One frame passes between touch and release, so the row sees them in separate updates.
        // The 40 frames afterwards give the box 640 ms to open.
        frames(1);
        app->touchUp(at);
        frames(40);
        auto* box = dynamic_cast<JMessageBox*>(app->getDialogManager().getCurrentDialog());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getLayoutFile(), AchievementsLayout::kBoxLayout);
        auto* caption = dynamic_cast<Label*>(box->findChild("caption", true));
        ASSERT_NE(caption, nullptr);
        // getText() gives the caption's key here, not the translated words, so the same check
        // holds for both languages.
        EXPECT_EQ(caption->getText(), "ACH_LAMPLIGHTER");
        // An earned one can be shared: the ticks of the networks (OFF, none is connected here)
        // over Yes and No.
        EXPECT_EQ(box->getButtonsMode(), JMessageBox::kButtonsLeftRight);
        auto* sharing = dynamic_cast<SocialSelector*>(box->findChild("sharing", true));
        ASSERT_NE(sharing, nullptr);
        EXPECT_TRUE(sharing->isVisible());
        ASSERT_EQ(sharing->getChecks().size(), 2u);
        for (const SocialCheck* check : sharing->getChecks()) EXPECT_EQ(check->getState(), "OFF");
        EXPECT_TRUE(sharing->selectedNetworks().empty());
        // The box is closed and given frames to go before the next language starts.
        app->getDialogManager().clear();
        frames(40);
    }
}

TEST_F(AchievementsScreenTest, NothingEarnedHidesTheResetButtonAndResetForgetsAll) {
    startOnBundledData();
    frames(30);
    CommandDispatcher::instance()->send(Command("layout", {"Achievements"}, ""));
    ASSERT_TRUE(reach("Achievements"));
    auto* screen = dynamic_cast<AchievementsLayout*>(app->getCurrentLayout());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getDoneCount(), 0u);
    EXPECT_FALSE(screen->findChild("reset", false)->isVisible());
    // Alone, Back stands in the middle of the screen; beside Reset, the pair does.
    Widget* back = screen->findChild("back", false);
    Widget* reset = screen->findChild("reset", false);
    ASSERT_NE(back, nullptr);
    const float middle = screen->getRect().width / 2;
    EXPECT_FLOAT_EQ(back->getRect().x + back->getRect().width / 2, middle);

    app->getAchievements()->completeAchievement("605732");
    // The list is rebuilt by hand after the completion, and this same screen object then has to
    // show the Reset button and move Back.
    screen->buildList();
    EXPECT_TRUE(screen->findChild("reset", false)->isVisible());
    // The middle of the pair lies between Back's left edge and Reset's right edge: Back at 300 and
    // Reset at 520 with width 180 give (300 + 520 + 180) / 2 = 500.
    EXPECT_FLOAT_EQ((back->getRect().x + reset->getRect().x + reset->getRect().width) / 2, middle);
    EXPECT_LT(back->getRect().x + back->getRect().width, reset->getRect().x);
    // The reset asks first; the first button forgets every achievement.
    screen->handleCommand("reset", {"ask"});
    frames(40);
    auto* box = dynamic_cast<JMessageBox*>(app->getDialogManager().getCurrentDialog());
    ASSERT_NE(box, nullptr);
    // Result 0 is handed straight to the screen while the box stays open, so the same box can
    // still take the real button press below.
    screen->onDialogResult(box, 0);  // closed without a button: nothing happens
    EXPECT_TRUE(app->getAchievements()->findAchievement("605732")->done);
    box->buttonClicked(box->getLeftButton());
    frames(60);
    EXPECT_FALSE(app->getAchievements()->findAchievement("605732")->done);
    EXPECT_EQ(screen->getDoneCount(), 0u);
}

}  // namespace
