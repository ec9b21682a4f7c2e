// The profile boxes of the bundled data, shown by the Application on the bundled data, headless: a
// second player is made by typed input, and the first player's progress stays where it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Application.h"
#include "app/BundledDataFixture.h"
#include "app/LinuxZAApp.h"
#include "app/ProfileController.h"
#include "app/ProfileStore.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/EditWidget.h"

namespace fs = std::filesystem;

namespace {

class BundledProfilesTest : public BundledProgramTest {
  protected:
    BundledProfilesTest() : BundledProgramTest("profiles") { firstName.clear(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            double dt = 16.0;
            app->update(dt);
        }
    }
    // Frames until the controller's box of that layout is up and shown.
    JMessageBox* waitForBox(ProfileController& controller, const std::string& layout) {
        for (int i = 0; i < 200; ++i) {
            auto* box = dynamic_cast<JMessageBox*>(controller.getBox());
            if (box != nullptr && box->getLayoutFile() == layout && box->isActive()) return box;
            frames(1);
        }
        return nullptr;
    }
};

TEST_F(BundledProfilesTest, ASecondPlayerIsMadeByTypingAndTheFirstKeepsItsProgress) {
    startOnBundledData();
    ProfileStore& players = *app->getProfiles();
    ASSERT_NE(players.getActive(), nullptr);
    ASSERT_EQ(players.getActive()->getName(), "default");
    ASSERT_TRUE(app->saveProgress());
    const fs::path first = user / "default" / "main_game_1_save.xml";
    ASSERT_TRUE(fs::exists(first));
    const auto firstWritten = fs::last_write_time(first);
    const auto firstSize = fs::file_size(first);

    // The main menu asks at the first start.
    auto* controller = dynamic_cast<ProfileController*>(app->getCurrentLayout()->findChild("profiles", true));
    ASSERT_NE(controller, nullptr);
    JMessageBox* enter = waitForBox(*controller, ProfileController::kEnterNameLayout);
    ASSERT_NE(enter, nullptr) << "the first start asks for a name";
    EXPECT_FALSE(enter->getCloseButton() != nullptr && enter->getCloseButton()->isVisible());
    auto* field = dynamic_cast<EditWidget*>(enter->findChild("edit", true));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getText(), "");
    for (char c : std::string("Ann")) {
        field->keyPressed(c);
        field->keyReleased(c);
    }
    field->keyPressed(EditWidget::kKeyReturn);
    field->keyReleased(EditWidget::kKeyReturn);
    for (int i = 0; i < 200 && players.getActive()->getName() != "Ann"; ++i) frames(1);

    ASSERT_EQ(players.getActive()->getName(), "Ann");
    EXPECT_EQ(app->getUserFolder(), (user / "Ann").string());
    EXPECT_TRUE(fs::is_directory(user / "Ann"));
    ASSERT_TRUE(app->saveProgress());
    EXPECT_TRUE(fs::exists(user / "Ann" / "main_game_1_save.xml"));
    EXPECT_EQ(fs::last_write_time(first), firstWritten);
    EXPECT_EQ(fs::file_size(first), firstSize);

    // Back to the first player through the board.
    EventDispatcher::instance()->sendEvent(event_names::kEUsers, nullptr, nullptr);
    JMessageBox* board = waitForBox(*controller, ProfileController::kUserBoardLayout);
    ASSERT_NE(board, nullptr);
    players.setActive("default");
    EXPECT_EQ(app->getUserFolder(), (user / "default").string());
    EXPECT_EQ(fs::file_size(first), firstSize);
}

}  // namespace
