/*
 * Drives the cloud save dialog from the counts it is given to the result its delegate receives,
 * and checks the form, the button answers and the label texts on the way. The fixture registers
 * three layout files built by dialogXml, and the dialog queue of its Layout shows a posted dialog
 * as updates of that Layout pass time. Tests that press buttons or read labels therefore wait with
 * showUp first, and with answered before they read the listener. The badge rule at the end is a
 * static function of its arguments and needs no fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ImageWidgetSupport.h"
#include "foundation/ObjectFactory.h"
#include "online/CloudWidgets.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Label.h"

namespace {

// One layout per form: the no-login form has grey buttons and the login button.
std::string dialogXml(const char* upload, const char* download, bool facebook) {
    // The raw literal is cut in the middle of a name attribute, so the button name lands between
    // its quotes. The cloud_progress group has no puzzles text while current_progress has one, and
    // the label test relies on that difference.
    std::string xml = R"(<Dialog name="cloud" x="100" y="50" width="400" height="300">
  <Image name="black" x="0" y="0" width="10" height="10"/>
  <Button name="close_button" x="360" y="0" width="40" height="40"/>
  <Button name=")" + std::string(upload) + R"(" x="20" y="220" width="100" height="50"/>
  <Button name=")" + std::string(download) + R"(" x="150" y="220" width="100" height="50"/>
  <Button name="other" x="280" y="220" width="50" height="50"/>
  <CloudSyncProgressLabel name="current_progress" x="20" y="20" width="360" height="60">
    <Text name="main_game" x="0" y="0" width="360" height="20"/>
    <Text name="quests" x="0" y="20" width="360" height="20"/>
    <Text name="puzzles" x="0" y="40" width="360" height="20"/>
  </CloudSyncProgressLabel>
  <CloudSyncProgressLabel name="cloud_progress" x="20" y="100" width="360" height="60">
    <Text name="main_game" x="0" y="0" width="360" height="20"/>
    <Text name="quests" x="0" y="20" width="360" height="20"/>
  </CloudSyncProgressLabel>)";
    if (facebook) xml += R"(<Button name="facebook_button" x="280" y="160" width="100" height="50"/>)";
    return xml + "</Dialog>";
}

class ResultListener : public DialogDelegate {
  public:
    void onDialogResult(Dialog* dialog, DialogTag tag) override {
        // A dialog of another type is recorded as -1 instead of being read through a null pointer.
        auto* cloud = dynamic_cast<CloudSaveDialog*>(dialog);
        results.push_back(cloud != nullptr ? cloud->getResult() : -1);
        tags.push_back(tag);
    }
    std::vector<int> results;
    std::vector<DialogTag> tags;
};

class CloudSaveDialogTest : public ImageWidgetTest {
  protected:
    void SetUp() override {
        ImageWidgetTest::SetUp();
        ObjectFactory::registerEffectors();
        // The dialog queue stands still while the host names no current layout, so without this
        // line showUp would run out of frames.
        host.currentLayout = &screen;
        host.addFile(CloudSaveDialog::kNoLoginLayout, dialogXml("upload_button_gray", "download_button_gray", true));
        host.addFile(CloudSaveDialog::kNoCopyLayout, dialogXml("upload_button", "download_button_gray", false));
        host.addFile(CloudSaveDialog::kCopyLayout, dialogXml("upload_button", "download_button", false));
        picture(CloudSaveDialog::kBackdropImage, 8, 8);
    }
    void frame(double ms = 50.0) {
        double dt = ms;
        screen.update(dt);
    }
    // Runs up to 20 frames, one second at the default 50 ms, and stops as soon as the dialog is
    // active. A dialog that never comes up gives false for the caller's ASSERT_TRUE rather than an
    // endless loop.
    bool showUp(CloudSaveDialog& dialog) {
        for (int i = 0; i < 20 && !dialog.isActive(); ++i) frame();
        return dialog.isActive();
    }
    // Waits for n answers in total since the list was last cleared. The delegate is told only when
    // the dialog is taken off, which takes further frames after the press.
    bool answered(size_t n) {
        for (int i = 0; i < 20 && listener.results.size() < n; ++i) frame();
        return listener.results.size() >= n;
    }
    // Searches the group first, since both groups use label names such as main_game. A missing
    // group, a missing label or a widget of another type gives "(none)", so a test can compare
    // absence like any other text.
    static std::string text(Widget& parent, const char* group, const char* label) {
        Widget* found = parent.findChild(group, true);
        auto* l = found != nullptr ? dynamic_cast<Label*>(found->findChild(label, true)) : nullptr;
        return l != nullptr ? l->getText() : std::string("(none)");
    }

    ScalerScope scaler{1024, 768};
    Layout screen;
    ResultListener listener;
};

}  // namespace

TEST_F(CloudSaveDialogTest, TheCloudCountsChooseTheForm) {
    struct Case {
        cloud::ProgressSummary cloudSide;
        const char* layout;
        bool uploadAllowed;
        bool noCloudCopy;
    };
    // The counts stand in the order main game, quests, puzzles. All -1 gives the no-login form,
    // all 0 the form without a copy. One positive count is enough for the copy form, as {1, 0, 0}
    // shows, and a -1 beside positive counts, as in {25, -1, 4}, does not change that.
    const Case cases[] = {
        {{-1, -1, -1}, CloudSaveDialog::kNoLoginLayout, false, true},
        {{0, 0, 0}, CloudSaveDialog::kNoCopyLayout, true, true},
        {{25, -1, 4}, CloudSaveDialog::kCopyLayout, true, false},
        {{1, 0, 0}, CloudSaveDialog::kCopyLayout, true, false},
    };
    for (const Case& c : cases) {
        CloudSaveDialog dialog;
        EXPECT_EQ(dialog.getName(), "cloud_save_dialog");
        dialog.setCounts({12, 3, 0}, c.cloudSide);
        EXPECT_EQ(dialog.getPendingXmlFile(), c.layout) << c.cloudSide.main;
        EXPECT_EQ(dialog.isUploadAllowed(), c.uploadAllowed) << c.cloudSide.main;
        EXPECT_EQ(dialog.hasNoCloudCopy(), c.noCloudCopy) << c.cloudSide.main;
    }
}

TEST_F(CloudSaveDialogTest, EachButtonAnswersByTheForm) {
    struct Case {
        cloud::ProgressSummary cloudSide;
        const char* pressed;
        int result;
    };
    const Case cases[] = {
        {{-1, -1, -1}, "upload_button_gray", CloudSaveDialog::kUploadNotAllowed},
        {{-1, -1, -1}, "download_button_gray", CloudSaveDialog::kDownloadNotAllowed},
        {{-1, -1, -1}, "facebook_button", CloudSaveDialog::kLogin},
        {{-1, -1, -1}, "close_button", CloudSaveDialog::kClose},
        {{0, 0, 0}, "upload_button", CloudSaveDialog::kUpload},
        {{0, 0, 0}, "download_button_gray", CloudSaveDialog::kDownloadNotAllowed},
        {{25, -1, 4}, "upload_button", CloudSaveDialog::kUpload},
        {{25, -1, 4}, "download_button", CloudSaveDialog::kDownload},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pressed) + " " + std::to_string(c.cloudSide.main));
        // The listener is shared by all cases; with an old result left in it, answered(1) would be
        // true before this dialog had closed.
        listener.results.clear();
        listener.tags.clear();
        CloudSaveDialog dialog;
        dialog.setCounts({12, 3, 0}, c.cloudSide);
        screen.getDialogQueue().postDialog(&dialog, &screen, &listener, 4);
        ASSERT_TRUE(showUp(dialog));
        // Another button of the layout answers 0 and keeps the dialog.
        dynamic_cast<JButton*>(dialog.findChild("other", true))->press();
        EXPECT_EQ(dialog.getResult(), CloudSaveDialog::kOther);
        EXPECT_FALSE(dialog.isClosing());
        auto* button = dynamic_cast<JButton*>(dialog.findChild(c.pressed, true));
        ASSERT_NE(button, nullptr);
        button->press();
        EXPECT_TRUE(dialog.isClosing());
        // A second press while closing changes nothing.
        if (auto* close = dynamic_cast<JButton*>(dialog.findChild("close_button", true))) close->press();
        ASSERT_TRUE(answered(1));
        EXPECT_EQ(listener.results, std::vector<int>{c.result});
        EXPECT_EQ(listener.tags, std::vector<DialogTag>{4});
        // Hidden, the dialog drops its children for the next form.
        EXPECT_EQ(dialog.findChild("close_button", true), nullptr);
        // The backdrop hangs on the screen and not under the dialog, so dropping the children does
        // not remove it; it has to be detached separately.
        EXPECT_EQ(dialog.getBackdrop().getParent(), nullptr);
    }
}

TEST_F(CloudSaveDialogTest, TheBackKeyClosesAndTheBackdropCoversTheWindow) {
    ScalerScope wide(1024, 768, 1280, 768);  // 128 design units of letterbox on each side
    CloudSaveDialog dialog;
    dialog.setCounts({12, 3, 0}, {25, 2, 4});
    screen.getDialogQueue().postDialog(&dialog, &screen, &listener, 4);
    ASSERT_TRUE(showUp(dialog));
    for (int i = 0; i < 4; ++i) frame();  // the 200 ms fade-in has run
    EXPECT_EQ(dialog.getBackdrop().getParent(), &screen);
    EXPECT_EQ(dialog.getBackdrop().getZOrder(), CloudSaveDialog::kBackdropZOrder);
    EXPECT_FLOAT_EQ(dialog.getBackdrop().getAlpha(), 1.0f);
    // The window is 256 units wider than the design, half of it on each side. The cover therefore
    // starts at -128 and ends at -128 + 1280 = 1152, which is 1024 + 128; the heights are equal,
    // so nothing is added there.
    const ofRectangle cover = dialog.getBackdrop().getRect();
    EXPECT_FLOAT_EQ(cover.x, -128.0f);
    EXPECT_FLOAT_EQ(cover.width, 1280.0f);
    EXPECT_FLOAT_EQ(cover.height, 768.0f);
    dialog.keyPressed(Widget::kBackKey);
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(listener.results, std::vector<int>{CloudSaveDialog::kClose});
}

TEST_F(CloudSaveDialogTest, TheLabelsShowBothCopiesCounts) {
    CloudSaveDialog dialog;
    dialog.setCounts({12, 3, 0}, {25, -1, 4});
    screen.getDialogQueue().postDialog(&dialog, &screen, &listener, 4);
    ASSERT_TRUE(showUp(dialog));
    // Without localisation tables the keys stand for the texts.
    EXPECT_EQ(text(dialog, "current_progress", "main_game"), "12 ELEMENTS MESSAGEBOX_CLOUD_MAIN_GAME_ELEMENTS");
    EXPECT_EQ(text(dialog, "current_progress", "quests"), "3 ELEMENTS MESSAGEBOX_CLOUD_QUESTS_ELEMENTS");
    EXPECT_EQ(text(dialog, "current_progress", "puzzles"), "0 ELEMENTS MESSAGEBOX_CLOUD_PUZZLES_ELEMENTS");
    EXPECT_EQ(text(dialog, "cloud_progress", "main_game"), "25 ELEMENTS MESSAGEBOX_CLOUD_MAIN_GAME_ELEMENTS");
    // A count of -1 is shown as a question mark, while a count of 0, as for the puzzles above, is
    // shown as a number.
    EXPECT_EQ(text(dialog, "cloud_progress", "quests"), "? MESSAGEBOX_CLOUD_ELEMENTS MESSAGEBOX_CLOUD_QUESTS_ELEMENTS");
    // A label the layout lacks is skipped.
    EXPECT_EQ(text(dialog, "cloud_progress", "puzzles"), "(none)");
}

TEST(CloudSyncControl, BadgeRule) {
    struct Case {
        bool blink;
        const char* game;
        int32_t opened;
        bool shown;
    };
    // Each game has its own limit: ZentriAlto shows at 5 but not at 4, ZentriCello at 6 but not at
    // 5, ZentriBrio at 3 but not at 2, and ZentriMezzo already at 0. With blink off the badge
    // stays hidden even at a count of 50.
    const Case cases[] = {
        {true, "ZentriAlto", 5, true},   {true, "ZentriAlto", 4, false},  {true, "ZentriCello", 5, false},
        {true, "ZentriCello", 6, true},  {true, "ZentriBrio", 3, true},   {true, "ZentriBrio", 2, false},
        {true, "ZentriMezzo", 0, true},  {true, "ZentriAlto", -7, false}, {false, "ZentriAlto", 50, false},
        {false, "ZentriMezzo", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CloudSyncControl::badgeWanted(c.blink, c.game, c.opened), c.shown) << c.game << " " << c.opened;
}
