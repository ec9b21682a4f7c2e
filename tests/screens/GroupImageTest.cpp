/*
 * Checks a picture that shows a group's cell from a shared sheet, with a badge for new elements
 * and a halo behind a size threshold. The fixture puts small pictures and a group table in a host,
 * and the tests then set up a picture, call refresh to load it, and read its state or the quads
 * recorded by the GL backend. Tests with a badge also load the flow, switch to game A and hand the
 * flow to the host, because the count comes from the current game. The badge changes only through
 * update, so a frame is run before it is read.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "ScreenWidgetsSupport.h"
#include "game/FlowFixtures.h"
#include "screens/widgets/GroupImage.h"

using namespace pictures_test;
using namespace screens_test;

namespace {

// Group cells of 120 x 120; the halo is 150 x 150 and the badges 24 x 24.
class GroupImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sheet is two cells wide: x="0" in the table below picks the left 120 pixels and
        // x="1" the right ones.
        host.addPicture("groups/sheet", 240, 120);
        host.addPicture("interface/group_select", 150, 150);
        for (const char* badge : {"new1", "new2", "new3"})
            host.addPicture(std::string("interface/") + badge, 24, 24);
        // Only g_fire has a bgcolor, so the two groups cover both a given and a default group
        // colour.
        host.addFile("groups/groups.xml", R"(<Background><Size width="120" height="120"/>
              <Layer name="g_fire" x="0" path="sheet" bgcolor="FF336699"/>
              <Layer name="g_water" x="1" path="sheet"/>
            </Background>)");
        // The manager reads the table written just above, so loading has to follow it. The host
        // gets a plain pointer to the fixture's own manager.
        groups.load(host.getResolutionPath("groups/groups.xml", 0));
        host.groups = &groups;
    }

    // Sets the current game's new-element count of a group.
    void setNew(const std::string& group, uint32_t count) {
        // Needs a game to be current already. The assertion leaves only this helper when there is
        // none; the calling test runs on, marked as failed.
        Game* game = world.flow.currentGame();
        ASSERT_NE(game, nullptr);
        // Clearing first makes count the total, not an addition: going from 5 to 3 leaves 3, not
        // 8.
        game->eraseNew(group);
        for (uint32_t i = 0; i < count; ++i) game->addNew(group);
    }
    void frame(GroupImage& picture) {
        double dt = 16.0;
        picture.update(dt);
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    ScratchDir dir;
    WidgetsHost host;
    GroupImagesManager groups;
    RecordingGlBackend gl;
    flowtest::FlowWorld world{{flowtest::PackageSpec("A")}};
};

TEST_F(GroupImageTest, APictureOfAGroupShowsItsCellAtTheIconSize) {
    GroupImage picture("g_water", "");
    EXPECT_EQ(picture.getName(), "g_water");
    EXPECT_EQ(picture.getRect(), ofRectangle(0, 0, 120, 120));
    picture.refresh();
    // The qualified call reads the image JImage itself holds, whatever GroupImage declares under
    // that name.
    EXPECT_EQ(picture.JImage::getImage(), groups.getGroupFrame("g_water").image);
    EXPECT_EQ(picture.getTexRect(), groups.getGroupFrame("g_water").rect);
    EXPECT_FALSE(picture.isHoverable());
    // The mask leaves a nonzero value if either flag is set, so zero proves both are off.
    EXPECT_EQ(picture.getButtonFlags() & (JButton::kHoverTracking | JButton::kPressEffects), 0u);
}

TEST_F(GroupImageTest, TheBadgeFollowsTheNewElementCountEveryFrame) {
    world.flow.load();
    world.flow.switchToGame("A");
    host.flow = &world.flow;
    GroupImage picture("g_fire", "icon");
    picture.refresh();
    // One picture goes through all the counts in this order. Three and more share the third badge,
    // zero takes it away, and the last 2 shows that it comes back after that.
    const struct {
        uint32_t count;
        const char* image;
    } cases[] = {{1, "interface/new1.png"},
                 {2, "interface/new2.png"},
                 {5, "interface/new3.png"},
                 {3, "interface/new3.png"},
                 {0, ""},
                 {2, "interface/new2.png"}};
    for (const auto& c : cases) {
        setNew("g_fire", c.count);
        frame(picture);
        EXPECT_EQ(picture.getBadgeImageName(), c.image) << c.count;
        EXPECT_EQ(picture.getBadge().getImage() != nullptr, c.count != 0) << c.count;
        // Only the picture shown is held.
        for (const char* name : {"interface/new1", "interface/new2", "interface/new3"}) {
            const bool shown = std::string(c.image) == std::string(name) + ".png";
            // A picture without a reference count reads as 0, the same as one that was released.
            EXPECT_EQ(host.references(std::string(name) + ".png").value_or(0), shown ? 1u : 0u) << name;
        }
    }
    // The last case left new2 showing, so there is a reference here for unloading to give back.
    picture.unloadResources();
    EXPECT_EQ(picture.getBadgeImageName(), "");
    EXPECT_EQ(host.references("interface/new2.png").value_or(0), 0u);
}

TEST_F(GroupImageTest, WithoutAGameOrWithTheBadgeOffNothingShows) {
    // The host has not been given a flow at this point, so there is no count to show.
    GroupImage noGame("g_fire", "");
    noGame.refresh();
    frame(noGame);
    EXPECT_EQ(noGame.getBadgeImageName(), "");

    world.flow.load();
    world.flow.switchToGame("A");
    host.flow = &world.flow;
    // A count of 2 would show a badge, so its absence below comes from the flag alone.
    setNew("g_fire", 2);
    GroupImage off("g_fire", "");
    off.setShowBadge(false);
    off.refresh();
    frame(off);
    EXPECT_EQ(off.getBadgeImageName(), "");
    GroupImage detached;
    detached.setGroup("g_fire");
    frame(detached);
    EXPECT_TRUE(detached.getChildren().empty()) << "the default picture has no badge to show";
}

TEST_F(GroupImageTest, TheBadgeSitsTopRightAndScalesWithTheIcon) {
    world.flow.load();
    world.flow.switchToGame("A");
    host.flow = &world.flow;
    setNew("g_fire", 1);
    GroupImage picture("g_fire", "");
    picture.refresh();
    frame(picture);
    frame(picture);
    // Flush with the right edge of the 120 wide icon: 120 - 24 = 96.
    EXPECT_EQ(picture.getBadge().getRect(), ofRectangle(96, 0, 24, 24));
    picture.setRect(ofRectangle(0, 0, 60, 90));
    frame(picture);
    // Each axis scales on its own: 60/120 halves the width to 12 and 90/120 makes the height 18,
    // and x becomes 60 - 12 = 48.
    EXPECT_EQ(picture.getBadge().getRect(), ofRectangle(48, 0, 12, 18));
}

TEST_F(GroupImageTest, TheHaloFadesInBetweenEightyAndAHundredPercent) {
    struct Case {
        float side;
        int alpha;
    };
    // Opacity rises linearly from 96 (80% of 120) to 120: side 108 is 90%, half way, so about 127
    // of 255. Larger sides stay at 255.
    const Case cases[] = {{60, 0}, {96, 0}, {108, 127}, {120, 255}, {180, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        GroupImage picture("g_fire", "");
        picture.setShowHalo(true);
        picture.refresh();
        ASSERT_NE(picture.getHaloImage(), nullptr);
        EXPECT_EQ(picture.getGroupColour(), 0xFF336699u);
        picture.setRect(ofRectangle(0, 0, c.side, c.side));
        // Drops what was recorded earlier, so the quads counted below come from this one draw.
        gl.reset();
        picture.draw();
        const std::vector<ofRectangle> drawn = drawnQuads(gl);
        ASSERT_EQ(drawn.size(), 2u) << "the icon, then the halo";
        // The halo keeps its 150 to 120 ratio and is centred on the icon: side 60 gives a halo of
        // 75 placed at -7.5.
        const float halo = 150.0f * c.side / 120.0f;
        EXPECT_EQ(drawn[1], ofRectangle((c.side - halo) / 2, (c.side - halo) / 2, halo, halo));
        const std::vector<RecordingGlBackend::Draw> draws = gl.draws();
        ASSERT_GE(draws.back().colours.size(), 4u);
        // The halo is drawn last and tinted with the group colour: 0x33 is the red of FF336699 and
        // 0x99 its blue. The fourth value is the opacity, with a tolerance of 1 for rounding.
        EXPECT_EQ(draws.back().colours[0], 0x33);
        EXPECT_EQ(draws.back().colours[2], 0x99);
        EXPECT_NEAR(draws.back().colours[3], c.alpha, 1);
        // What the picture covers: the halo around it once the halo is seen.
        EXPECT_EQ(picture.drawnRect(), c.alpha > 0 ? drawn[1] : ofRectangle(0, 0, c.side, c.side));
    }
}

TEST_F(GroupImageTest, LandscapeScreensLoadNoHalo) {
    // Set before refresh, which is when the halo would be loaded; the halo stays switched on, so
    // only the orientation keeps it out.
    host.landscape = true;
    GroupImage picture("g_fire", "");
    picture.setShowHalo(true);
    picture.refresh();
    EXPECT_EQ(picture.getHaloImage(), nullptr);
    gl.reset();
    picture.draw();
    EXPECT_EQ(drawnQuads(gl).size(), 1u);
}

TEST_F(GroupImageTest, ChangingTheGroupReloadsOnlyForAnotherName) {
    GroupImage picture("g_fire", "");
    picture.setShowHalo(true);
    picture.refresh();
    ASSERT_EQ(host.references("interface/group_select.png"), 1u);
    picture.setGroup("g_fire");
    EXPECT_EQ(host.references("interface/group_select.png"), 1u);
    picture.setGroup("g_water");
    EXPECT_EQ(picture.getGroup(), "g_water");
    // No refresh comes in between: setGroup itself loads the new cell.
    EXPECT_EQ(picture.getTexRect(), groups.getGroupFrame("g_water").rect);
    // g_water has no bgcolor in the table, which gives opaque white.
    EXPECT_EQ(picture.getGroupColour(), 0xffffffffu);
    EXPECT_EQ(host.references("interface/group_select.png"), 1u) << "released and taken again";
}

TEST_F(GroupImageTest, ACopyTakesGroupPlaceAlphaRotationAndFlags) {
    GroupImage original("g_water", "");
    original.setRect(ofRectangle(30, 40, 90, 90));
    original.setAlpha(0.5f);
    original.setRotation(15.0f);
    original.setShowHalo(true);
    original.setShowBadge(false);
    original.refresh();
    // The target starts with another group already loaded, so the copy has to replace live
    // resources and not just fill in blanks.
    GroupImage copy("g_fire", "copy");
    copy.refresh();
    copy.copyFrom(&original);
    EXPECT_EQ(copy.getGroup(), "g_water");
    EXPECT_EQ(copy.getRect(), ofRectangle(30, 40, 90, 90));
    EXPECT_FLOAT_EQ(copy.getAlpha(), original.getAlpha());
    EXPECT_EQ(copy.getTransform().getRotation(), 15.0f);
    EXPECT_TRUE(copy.getShowHalo());
    EXPECT_FALSE(copy.getShowBadge());
    EXPECT_NE(copy.getHaloImage(), nullptr);

    // Copying onto itself must leave the group as it was.
    copy.copyFrom(&copy);
    EXPECT_EQ(copy.getGroup(), "g_water");
}

TEST_F(GroupImageTest, LayoutFilesNameTheGroupAndTheFlags) {
    // The factory can only make a widget by its tag name once the widget types are registered.
    ObjectFactory::registerWidgets();
    TiXmlDocument document;
    document.Parse(
        R"(<GroupImage name="icon" x="5" y="6" width="60" height="60" group="g_fire" show_badge="0" show_halo="1"/>)");
    std::unique_ptr<Widget> made(ObjectFactory::instance()->create<Widget>("GroupImage"));
    auto* picture = dynamic_cast<GroupImage*>(made.get());
    ASSERT_NE(picture, nullptr);
    picture->load("screens/main.xml", document.RootElement());
    EXPECT_EQ(picture->getGroup(), "g_fire");
    EXPECT_FALSE(picture->getShowBadge());
    EXPECT_TRUE(picture->getShowHalo());
    // load takes in the attributes; the cell's image is checked after refresh.
    picture->refresh();
    EXPECT_EQ(picture->JImage::getImage(), groups.getGroupFrame("g_fire").image);
}

}  // namespace
