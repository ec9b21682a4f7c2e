// The encyclopedia drawn for real in a 1366 x 768 window (its list, a page, the share box over it)
// and the portrait alphabet screen in a 768 x 1024 one, each frame read back from the window. The
// pictures are written to ZENTRI_TEST_SHOT_FOLDER when it is set, else to a scratch folder removed
// afterwards.
#include "InProcessWindow.h"
#include "screens/encyclopedia/LayoutAlphabetView.h"
#include "screens/encyclopedia/LayoutEncyclopedia.h"
#include "screens/landscape/GroupLandscapeGameWidget.h"
#include "screens/landscape/LayoutGroupsLandscape.h"
#include "screens/widgets/AlphabetWidget.h"
#include "screens/widgets/ElementImage.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/widgets/JButton.h"

namespace fs = std::filesystem;

namespace {

using inprocess::colourCount;

// How many of the sampled points of the rectangle differ clearly between the two pictures.
int differingPoints(const fs::path& a, const fs::path& b, const ofRectangle& r, int height) {
    FIBITMAP* first = FreeImage_Load(FIF_PNG, a.c_str(), PNG_DEFAULT);
    FIBITMAP* second = FreeImage_Load(FIF_PNG, b.c_str(), PNG_DEFAULT);
    int count = 0;
    if (first != nullptr && second != nullptr) {
        for (float y = r.y; y < r.y + r.height; y += 8) {
            for (float x = r.x; x < r.x + r.width; x += 8) {
                RGBQUAD pa{}, pb{};
                const auto px = static_cast<unsigned>(x);
                const auto py = static_cast<unsigned>(height - 1 - static_cast<int>(y));
                if (!FreeImage_GetPixelColor(first, px, py, &pa) ||
                    !FreeImage_GetPixelColor(second, px, py, &pb))
                    continue;
                const int distance = std::abs(pa.rgbRed - pb.rgbRed) + std::abs(pa.rgbGreen - pb.rgbGreen) +
                                     std::abs(pa.rgbBlue - pb.rgbBlue);
                if (distance > 60) ++count;
            }
        }
    }
    if (first != nullptr) FreeImage_Unload(first);
    if (second != nullptr) FreeImage_Unload(second);
    return count;
}

// Each test picks its window's size when it starts the program.
class EncyclopediaWindowTest : public inprocess::WindowTest {
  protected:
    EncyclopediaWindowTest() : WindowTest("encyclopedia", 0, 0) {}
    void start(int w, int h) {
        useSize(w, h);
        launch();
    }
    // The centre of a widget in screen coordinates.
    ofPoint centreOf(Widget* widget) {
        const ofRectangle& r = widget->getRect();
        return app->getCurrentLayout()->pointFromWidget(widget, ofPoint(r.width / 2, r.height / 2));
    }
    static Widget* picture(AlphabetWidget* list, const std::string& name) {
        for (Widget* p : list->getElementImages()) {
            if (p->getName() == name) return p;
        }
        return nullptr;
    }
};

TEST_F(EncyclopediaWindowTest, TheEncyclopediaItsPageAndTheShareBoxAreDrawn) {
    start(1366, 768);
    app->gotoLayout("Encyclopedia", "");
    ASSERT_TRUE(reach("Encyclopedia"));
    frames(30);
    auto* screen = dynamic_cast<LayoutEncyclopedia*>(app->getCurrentLayout());
    ASSERT_NE(screen, nullptr);
    const fs::path first = shot("encyclopedia");
    // The page of an element in view other than the first page's, touched.
    const std::string before = screen->getCurrentPicture()->getElementName();
    const std::string chosen = before == "Air" ? "Aurorin" : "Air";
    Widget* touched = picture(screen->findList(), chosen);
    ASSERT_NE(touched, nullptr);
    tap(centreOf(touched));
    frames(30);
    ASSERT_NE(screen->getCurrentPicture(), nullptr);
    ASSERT_EQ(screen->getCurrentPicture()->getElementName(), chosen);
    const fs::path page = shot("encyclopedia_page");
    Widget* share = screen->findChild("facebook", true);
    ASSERT_NE(share, nullptr);
    screen->buttonClicked(dynamic_cast<JButton*>(share));
    frames(30);
    const fs::path box = shot("encyclopedia_share");
    for (const fs::path& file : {first, page, box}) EXPECT_GT(colourCount(file), 8u) << file;
    // The page of another element looks different; the box covers the middle of the screen.
    Widget* header = screen->findChild("element_info", true);
    const ofPoint at = app->getCurrentLayout()->pointFromWidget(header, ofPoint(0, 0));
    EXPECT_GT(differingPoints(first, page, {at.x, at.y, 260, 160}, height), 10);
    EXPECT_GT(differingPoints(page, box, {363, 164, 640, 440}, height), 100);
}

TEST_F(EncyclopediaWindowTest, ThePortraitAlphabetScreenIsDrawn) {
    start(768, 1024);
    playMainGame();
    ASSERT_TRUE(reach("Groups"));
    frames(10);
    const fs::path groups = shot("groups_portrait");
    app->gotoLayout("AlphabetViewPortrait", "");
    ASSERT_TRUE(reach("AlphabetViewPortrait"));
    frames(30);
    const fs::path alphabet = shot("alphabet_portrait");
    EXPECT_GT(colourCount(alphabet), 8u);
    auto* pane = dynamic_cast<LayoutAlphabetView*>(app->getCurrentLayout()->findChild("search_panel", true));
    ASSERT_NE(pane, nullptr);
    Widget* fire = picture(pane->getList(), "Fire");
    ASSERT_NE(fire, nullptr);
    const ofPoint at = centreOf(fire);
    EXPECT_GT(differingPoints(groups, alphabet, {at.x - 40, at.y - 50, 80, 100}, height), 10);
    tap(at);
    ASSERT_TRUE(reach("Groups"));
}

TEST_F(EncyclopediaWindowTest, TheAlphabetPageOfASidePaneIsDrawn) {
    start(1366, 768);
    playMainGame();
    ASSERT_TRUE(reach("Groups"));
    frames(30);
    const fs::path groups = shot("groups_landscape");
    auto* screen = dynamic_cast<LayoutGroupsLandscape*>(app->getCurrentLayout());
    ASSERT_NE(screen, nullptr);
    BaseGroupLandscapeGameWidget* field = screen->getGameWidget();
    ASSERT_NE(field, nullptr);
    JButton* search = field->searchButton(0);
    ASSERT_NE(search, nullptr);
    tap(centreOf(search));
    frames(40);
    ASSERT_EQ(field->currentPage(0), "search_panel");
    const fs::path alphabet = shot("groups_alphabet_page");
    EXPECT_GT(colourCount(alphabet), 8u);
    auto* pane = dynamic_cast<LayoutAlphabetView*>(field->pane(0)->getWidget("search_panel"));
    ASSERT_NE(pane, nullptr);
    Widget* air = picture(pane->getList(), "Air");
    ASSERT_NE(air, nullptr);
    const ofPoint at = centreOf(air);
    EXPECT_GT(differingPoints(groups, alphabet, {at.x - 40, at.y - 50, 80, 100}, height), 10);
}

}  // namespace
