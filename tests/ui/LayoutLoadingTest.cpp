/*
 * Follows one screen from its XML file to a touch. The host serves two in-memory files, one
 * including the other; the first refresh reads them and the first update places the anchored
 * children. The checks then cover order, names, rectangles and paths.
 */
#include <gtest/gtest.h>

#include "foundation/ObjectFactory.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/Widget.h"
#include "ui/UiTestSupport.h"

namespace {

class LayoutLoadingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ObjectFactory::registerWidgets();
        ObjectFactory::registerLayouts();
    }
    ScalerScope scaler{1366, 768};
    FakeUiHost host;
};

// A screen made of an included panel and anchored buttons-to-be: loaded at the first refresh,
// laid out at the first update, and hit-tested through its transforms.
TEST_F(LayoutLoadingTest, ScreenLoadsIncludesLaysOutAndRoutesATouch) {
    host.addFile("menu/panel.xml", R"(<Widget name="file_name" width="300" height="100">
        <Widget name="left" width="50" height="20" anchor="W"/>
        <Widget name="right" width="70" height="20" anchor="E"/>
      </Widget>)");
    host.addFile("menu/main.xml", R"(<Layout>
        <Widget xml="panel.xml" name="panel" x="100" y="200" z="150"/>
        <ClipWidget name="back" x="0" y="0" width="1366" height="768" z="50"/>
        <NoSuchWidget name="skipped"/>
      </Layout>)");

    Layout* screen = ObjectFactory::instance()->createOrDefault<Layout>("Layout");
    screen->setXml("menu/main.xml");
    EXPECT_EQ(screen->getRect(), ofRectangle(0, 0, 1366, 768));
    screen->refresh();
    double dt = 16.0;
    screen->update(dt);

    // Three elements are declared, but the one of unknown class is skipped without failing the
    // load. The rest are ordered by z, so back (50) comes before panel (150) despite its later
    // place in the file.
    ASSERT_EQ(screen->getChildren().size(), 2u);
    EXPECT_EQ(screen->getChildren()[0]->getName(), "back");
    Widget* panel = screen->getChildren()[1];
    // The name on the including element wins over file_name from the included file.
    EXPECT_EQ(panel->getName(), "panel");
    EXPECT_EQ(panel->getRect(), ofRectangle(100, 200, 300, 100));
    Widget* right = panel->findChild("right", false);
    ASSERT_NE(right, nullptr);
    // Anchor E puts the child at the right edge, 300 - 70 = 230, and centres it vertically, (100 -
    // 20) / 2 = 40.
    EXPECT_EQ(right->getRect().x, 230.0f);
    EXPECT_EQ(right->getRect().y, 40.0f);
    EXPECT_EQ(right->getPath(), ".panel.right.");
    EXPECT_EQ(host.readCount("menu/panel.xml"), 1);

    // The base widget only routes touches: nothing accepts them.
    EXPECT_FALSE(screen->touchDown({150, 250}));
    delete screen;
}

}  // namespace
