/*
 * Checks what a plain Layout does by itself: it covers the design area, hands out its resume
 * target once, refuses commands and ignores focus changes. The scaler sets the design area to 1024
 * by 768, and the expected rectangles follow from it. Screens that need content load it from the
 * in-memory host at refresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ObjectFactory.h"
#include "graphics/ScreenScaler.h"
#include "ui/UiTestSupport.h"
#include "ui/layouts/Layout.h"

namespace {

class LayoutTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ObjectFactory::registerWidgets(); }

    ScalerScope scaler{1024, 768, 1280, 720};
    FakeUiHost host;
};

TEST_F(LayoutTest, CoversTheDesignAreaBeforeAndAfterLoading) {
    Layout screen;
    EXPECT_EQ(screen.getRect(), ofRectangle(0, 0, 1024, 768));
    EXPECT_EQ(screen.getBounds(), ofRectangle(0, 0, 1024, 768));

    // Loading covers the design area in force then; the file's own rectangle applies on top.
    host.addFile("plain.xml", R"(<Layout name="plain"><Widget name="child"/></Layout>)");
    host.addFile("narrow.xml", R"(<Layout name="narrow" x="10" width="500"/>)");
    // Changed after the screen was built, so the new width can only come from the load. The odd
    // rectangle set next must be overwritten too.
    ScreenScaler::instance().designWidth = 1366;
    screen.setRect(ofRectangle(5, 5, 10, 10));
    screen.setXml("plain.xml");
    screen.refresh();
    EXPECT_EQ(screen.getName(), "plain");
    EXPECT_EQ(screen.getRect(), ofRectangle(0, 0, 1366, 768));
    EXPECT_EQ(screen.getLoadedRect(), ofRectangle(0, 0, 1366, 768));

    Layout narrow;
    narrow.setXml("narrow.xml");
    narrow.refresh();
    // Only x and width are given in the file; y and the height of 768 remain from the design area.
    EXPECT_EQ(narrow.getRect(), ofRectangle(10, 0, 500, 768));
}

TEST_F(LayoutTest, ResumeTargetIsHandedOutOnce) {
    Layout screen;
    // A non-empty start value shows that the call clears the output when no target is set, rather
    // than leaving it alone.
    std::string out = "stale";
    screen.takeResumeTarget(out);
    EXPECT_EQ(out, "");

    screen.setResumeTarget("Groups");
    screen.takeResumeTarget(out);
    EXPECT_EQ(out, "Groups");
    out = "stale";
    screen.takeResumeTarget(out);
    EXPECT_EQ(out, "");
}

TEST_F(LayoutTest, PlainLayoutHandlesNoCommand) {
    Layout screen;
    const std::vector<std::pair<std::string, std::vector<std::string>>> commands = {
        {"", {}}, {"layout", {"Groups"}}, {"back", {}}, {"close", {"1", "2"}}};
    for (const auto& [name, params] : commands) EXPECT_FALSE(screen.handleCommand(name, params)) << name;
}

TEST_F(LayoutTest, FocusHooksOfAPlainLayoutChangeNothing) {
    host.addFile("menu.xml", R"(<Layout name="menu"><Widget name="a" width="10" height="10"/></Layout>)");
    Layout screen;
    screen.setXml("menu.xml");
    screen.refresh();
    screen.activate();
    // Set before the hooks run, so that a hook which took or replaced the target would be noticed
    // at the end.
    screen.setResumeTarget("back");

    screen.onFocusLost();
    screen.onFocusGained();
    screen.onFocusLost();

    EXPECT_TRUE(screen.isActive());
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(screen.getChildren().size(), 1u);
    EXPECT_EQ(screen.getRect(), ofRectangle(0, 0, 1024, 768));
    std::string out;
    screen.takeResumeTarget(out);
    EXPECT_EQ(out, "back");  // neither set nor taken by the hooks
}

}  // namespace
