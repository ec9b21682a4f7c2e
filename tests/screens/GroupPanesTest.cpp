// The portrait groups screen's icons and panes: the grid and side tables, the places of a pane's
// elements, the moves between arrangements frame by frame, and the hit tests.
#include <gtest/gtest.h>

#include "GroupsScreenSupport.h"
#include "PicturesTestSupport.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/StringStringProperty.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/ImageManager.h"
#include "graphics/RecordingGlBackend.h"
#include "screens/landscape/NewNotificationCount.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/JImage.h"

namespace {

using namespace groupstest;

// Adds nothing to the shared fixture and only gives these tests their own suite name. The usual
// course is start, enterGroups, then settle to let the running move finish before positions are
// read.
class GroupPanesTest : public GroupsScreenTest {};

struct GridCase {
    int groups;
    std::string group;
    ofRectangle rect;
};

TEST_F(GroupPanesTest, GridFollowsTheTableAndCentresTheLastColumn) {
    // The table is centred on (384, 512), and each column is centred by its own length. Seven
    // groups at 60: the columns start at 384 - 60 = 324, the first of four rows at 512 - 120 =
    // 392, and the shorter column of three at 512 - 90 = 422. With twenty, g19 is the fifth in the
    // fourth column: 284 + 3 * 50 = 434 and 387 + 4 * 50 = 587.
    const std::vector<GridCase> cases = {
        {3, "g00", {349, 407, 70, 70}},  // 0.7, one column of three
        {3, "g02", {349, 547, 70, 70}},
        {7, "g00", {324, 392, 60, 60}},  // 0.6, two columns of four
        {7, "g03", {324, 572, 60, 60}},
        {7, "g04", {384, 422, 60, 60}},  // the second column of three is centred on its own
        {7, "g06", {384, 542, 60, 60}},
        {20, "g00", {284, 387, 50, 50}},  // 0.5, four columns of five
        {20, "g19", {434, 587, 50, 50}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.groups) + " " + c.group);
        start(manyGroups(c.groups));
        screen->enterGroups();
        settle();
        EXPECT_EQ(screen->getPaneMode(), LayoutGroups::kGrid);
        EXPECT_EQ(screen->getGroupIcons().size(), static_cast<size_t>(c.groups));
        EXPECT_EQ(iconRect(c.group), c.rect);
        // Ends this case's screen before start is called for the next one.
        screen.reset();
    }
}

TEST_F(GroupPanesTest, SideTableWithOnePaneOpen) {
    struct SideCase {
        int groups;
        std::string group;
        ofRectangle rect;
    };
    // Icons at the right of the field while the left pane is open.
    const std::vector<SideCase> cases = {
        {4, "g00", {698, 372, 70, 70}},
        {20, "g00", {642, 365, 42, 42}},  // 0.42, three columns of seven
        {20, "g07", {684, 365, 42, 42}},
        {20, "g19", {726, 596, 42, 42}},  // last column of six centred
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.groups) + " " + c.group);
        start(manyGroups(c.groups));
        screen->enterGroups();
        settle();
        // The second argument asks for the left pane, which pushes the icons over to the right.
        screen->openGroup("g01", true);
        settle();
        EXPECT_EQ(screen->getPaneMode(), LayoutGroups::kLeftPane);
        EXPECT_EQ(iconRect(c.group), c.rect);
        screen.reset();
    }
}

TEST_F(GroupPanesTest, PaneElementsTakeTheTenPlaces) {
    struct PaneCase {
        int count;
        bool left;
        ofRectangle header;
        // Pairs with the indices chosen in the loop below: places[i] belongs to element
        // indices[i], not to element i.
        std::vector<ofPoint> places;  // by index
    };
    // The header is centred on the screen edge, so half of it is outside: -80 + 80 = 0 on the
    // left, 688 + 80 = 768 on the right. Elements are 80 high and stacked around y 512: four start
    // at 512 - 160 = 352 and the last is at 352 + 3 * 80 = 592. In the edge column, rows 2 and 3
    // would lie at 432 and 512, just where the header is, so rows 0, 1, 4 and 5 are used.
    const std::vector<PaneCase> cases = {
        {4, true, {-80, 432, 160, 160}, {{80, 352}, {80, 592}}},
        {4, false, {688, 432, 160, 160}, {{608, 352}, {608, 592}}},
        // six inside, then rows 0, 1 and 4 of the edge column
        {9, true, {-80, 432, 160, 160}, {{80, 272}, {80, 672}, {0, 272}, {0, 352}, {0, 592}}},
        // the eleventh and twelfth at y 0 of the edge column
        {12, true, {-80, 432, 160, 160}, {{80, 272}, {0, 672}, {0, 0}, {0, 0}}},
    };
    for (const PaneCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + (c.left ? " left" : " right"));
        GameSpec spec;
        spec.groups["g_big"] = names(c.count, "p");
        spec.groups["g_other"] = {"x"};
        start(spec);
        screen->enterGroups();
        settle();
        screen->openGroup("g_big", c.left);
        settle();
        const GroupPane& pane = c.left ? screen->getLeftPane() : screen->getRightPane();
        ASSERT_EQ(pane.elements.size(), static_cast<size_t>(c.count));
        EXPECT_EQ(pane.header.getRect(), c.header);
        EXPECT_EQ(pane.group(), "g_big");
        std::vector<int> indices;
        // These pick the first element and those where the placing changes. For nine, 5 is the
        // last inside and 6 to 8 are on the edge; for twelve, 9 takes the tenth place and 10 and
        // 11 have none left. A new count needs its own line here, or no place is checked for it.
        if (c.count == 4) indices = {0, 3};
        if (c.count == 9) indices = {0, 5, 6, 7, 8};
        if (c.count == 12) indices = {0, 9, 10, 11};
        for (size_t i = 0; i < indices.size(); ++i) {
            const ofRectangle r = pane.elementImageAt(indices[i])->getRect();
            EXPECT_EQ(ofPoint(r.x, r.y), c.places[i]) << "index " << indices[i];
            EXPECT_EQ(r.width, 80);
        }
        EXPECT_EQ(pane.elementNameAt(0), "pa");
        screen.reset();
    }
}

TEST_F(GroupPanesTest, EnteringInterpolatesFromBeyondTheEdges) {
    start(manyGroups(4));
    // A frame of zero length starts the queued move without advancing it, so the starting places
    // can be read.
    frames(1, 0);  // the refresh queued the entering
    EXPECT_TRUE(screen->isTransitionRunning());
    // A press now would be set aside, and the screen says so.
    EXPECT_FALSE(screen->takesTouches());
    // first half beyond the left edge, second beyond the right one
    EXPECT_EQ(iconRect("g00").x, -70);
    // 768 is the right edge of the field, so the icon is just out of sight there, as g00 is at
    // minus its own width of 70.
    EXPECT_EQ(iconRect("g03").x, 768);
    frames(2);  // 100 of 200 ms
    // Movement is linear, so half the time gives the midpoint: (-70 + 349) / 2 = 139.5.
    EXPECT_FLOAT_EQ(iconRect("g00").x, (-70 + 349) / 2.0f);
    EXPECT_FLOAT_EQ(iconRect("g03").x, (768 + 349) / 2.0f);
    // The mode changes when the move ends, not when it starts; half way through, the screen still
    // reports the arrangement it is leaving.
    EXPECT_EQ(screen->getPaneMode(), LayoutGroups::kOffscreen);
    frames(2);
    EXPECT_FALSE(screen->isTransitionRunning());
    EXPECT_TRUE(screen->takesTouches());
    EXPECT_EQ(screen->getPaneMode(), LayoutGroups::kGrid);
    // Four rows of 70 around y 512 start at 372, and the fourth is at 372 + 210 = 582.
    EXPECT_EQ(iconRect("g03"), ofRectangle(349, 582, 70, 70));
}

TEST_F(GroupPanesTest, InitialRectanglesAreTakenOnceOnEntering) {
    start(manyGroups(4));
    // An entry here replaces the place beyond the edge as the starting point of that one icon.
    screen->getInitialGroupRects()["g01"] = {10, 20, 30, 40};
    screen->enterGroups();
    // Read with no frame run after enterGroups, so this is the start of the move and not a point
    // along it.
    EXPECT_EQ(iconRect("g01"), ofRectangle(10, 20, 30, 40));
    // Entering uses the rectangles up, so a later entering does not start from them again.
    EXPECT_TRUE(screen->getInitialGroupRects().empty());
}

TEST_F(GroupPanesTest, StepSequenceThroughEveryArrangement) {
    // what is both the trace label and the command the loop parses; the other fields are the state
    // expected once the move has ended.
    struct Step {
        std::string what;
        int mode;
        size_t icons;
        std::string left, right;
        std::string sound;
    };
    start(manyGroups(4));
    screen->enterGroups();
    settle();
    // The steps build on each other, so their order matters. Pane 1 is the left one and pane 2 the
    // right one. A step without "left" asks for the right pane, yet with the right pane taken, as
    // in "open g02" and the later "open g00", the group goes to the left. With both panes open no
    // icons remain, and closing one brings all four back.
    const std::vector<Step> steps = {
        {"open g00 left", LayoutGroups::kLeftPane, 4, "g00", "", "group_open"},
        {"open g01", LayoutGroups::kTwoPanes, 0, "g00", "g01", "group_open"},
        {"close 1", LayoutGroups::kRightPane, 4, "", "g01", "group_close"},
        {"open g02", LayoutGroups::kTwoPanes, 0, "g02", "g01", "group_open"},
        {"close 2", LayoutGroups::kLeftPane, 4, "g02", "", "group_close"},
        {"close 1", LayoutGroups::kGrid, 4, "", "", "group_close"},
        {"open g03 right", LayoutGroups::kRightPane, 4, "", "g03", "group_open"},
        {"close 2", LayoutGroups::kGrid, 4, "", "", "group_close"},
        {"open g03 right", LayoutGroups::kRightPane, 4, "", "g03", "group_open"},
        {"open g00", LayoutGroups::kTwoPanes, 0, "g00", "g03", "group_open"},
        {"close both", LayoutGroups::kGrid, 4, "", "", ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Each step is checked against its own sounds only.
        screen->sounds.clear();
        // The search starts after "open ", which is five characters long. "open g00 left" has its
        // next space at 8, giving 8 - 5 = 3 characters; "open g01" has none, and the fixed length
        // 3 is used instead.
        const size_t space = step.what.find(' ', 5);
        if (step.what.rfind("open", 0) == 0) {
            const std::string group = step.what.substr(5, space == std::string::npos ? 3 : space - 5);
            screen->openGroup(group, step.what.find("left") != std::string::npos);
        } else if (step.what == "close 1") {
            screen->closeGroupPane1();
        } else if (step.what == "close 2") {
            screen->closeGroupPane2();
        } else {
            screen->closeBothGroups();
        }
        // Every step starts a move at once, before any frame has run.
        EXPECT_TRUE(screen->isTransitionRunning());
        settle();
        EXPECT_EQ(screen->getPaneMode(), step.mode);
        EXPECT_EQ(screen->getGroupIcons().size(), step.icons);
        EXPECT_EQ(screen->getLeftPane().group(), step.left);
        EXPECT_EQ(screen->getRightPane().group(), step.right);
        if (step.mode == LayoutGroups::kTwoPanes) {
            EXPECT_FLOAT_EQ(screen->getLeftPane().header.getAlpha(), 1.0f);
            EXPECT_FLOAT_EQ(screen->getRightPane().header.getAlpha(), 1.0f);
        }
        // The step that closes both panes lists no sound, so nothing is checked about sounds
        // there.
        if (!step.sound.empty()) EXPECT_EQ(screen->sounds, std::vector<std::string>{step.sound});
    }
}

TEST_F(GroupPanesTest, OpeningPaneSlidesInFromItsEdge) {
    GameSpec spec;
    spec.groups["g_a"] = {"pa"};
    spec.groups["g_b"] = {"pb"};
    start(spec);
    screen->enterGroups();
    settle();
    screen->openGroup("g_a", true);
    // hidden: header one width beyond the edge, elements transparent
    EXPECT_EQ(screen->getLeftPane().header.getRect().x, -240);
    EXPECT_FLOAT_EQ(screen->getLeftPane().elementImageAt(0)->getAlpha(), 0.0f);
    frames(2);
    // Two frames are half of the move, so the header is midway between -240 and -80, and the
    // elements are half faded in.
    EXPECT_FLOAT_EQ(screen->getLeftPane().header.getRect().x, -160);
    EXPECT_NEAR(screen->getLeftPane().elementImageAt(0)->getAlpha(), 0.5f, 0.01f);
    settle();
    EXPECT_EQ(screen->getLeftPane().header.getRect().x, -80);
}

TEST_F(GroupPanesTest, HitTestsOnBordersAndPanes) {
    GameSpec spec;
    spec.groups["g_a"] = {"pa", "pb"};
    spec.groups["g_b"] = {"pc"};
    start(spec);
    screen->enterGroups();
    settle();
    // g_a at (349, 442, 70, 70), g_b below it
    bool left = false;
    // The call also fills in left: true for the first of the two groups and false for the second.
    EXPECT_EQ(screen->groupNameAt({360, 450}, &left), "g_a");
    EXPECT_TRUE(left);
    // An icon's hit area leaves out its border: x 349 is exactly the left edge, so the point
    // misses although y is well inside.
    EXPECT_EQ(screen->groupNameAt({349, 450}), "");  // on the border
    EXPECT_EQ(screen->groupNameAt({400, 520}, &left), "g_b");
    EXPECT_FALSE(left);
    EXPECT_FALSE(screen->isGroupIconAt({10, 10}));

    screen->openGroup("g_a", true);
    settle();
    const GroupPane& pane = screen->getLeftPane();
    const ofRectangle header = pane.header.getRect();
    // Headers differ from icons here: a point exactly on the right edge and top corner still hits,
    // and one pixel further right misses.
    EXPECT_TRUE(screen->isGroupHeaderHit(pane, {header.x + header.width, header.y}));
    EXPECT_FALSE(screen->isGroupHeaderHit(pane, {header.x + header.width + 1, header.y}));
    const ofRectangle second = pane.elementImageAt(1)->getRect();
    // Elements follow the icons' rule, with the border left out. One pixel in from the corner
    // hits, and the corner itself, tried below, misses.
    const LayoutGroups::ElementHit hit = screen->hitElement({second.x + 1, second.y + 1});
    EXPECT_TRUE(hit.found);
    // Panes are numbered from 1, the left one being 1, while the element index counts from 0.
    EXPECT_EQ(hit.pane, 1);
    EXPECT_EQ(hit.index, 1);
    EXPECT_FALSE(screen->hitElement({second.x, second.y}).found);
    // Lookups that find nothing answer -1 for a name and null for an index; the pane has two
    // elements, so index 5 is past its end.
    EXPECT_EQ(pane.indexOfElement("zz"), -1);
    EXPECT_EQ(pane.elementImageAt(5), nullptr);
}

TEST_F(GroupPanesTest, OpeningPostsInteractionAndClearsTheNewMark) {
    start(manyGroups(2));
    world->flow.currentGame()->addNew("g00");
    // Listening starts before the group is opened, so that the event is caught.
    flowtest::FlowEvents events({"e_user_interaction"});
    screen->enterGroups();
    settle();
    screen->openGroup("g00", false);
    // Checked without running a frame: opening posts the event and clears the count right away,
    // not when the pane has arrived.
    EXPECT_EQ(events.count("e_user_interaction"), 1);
    EXPECT_EQ(events.senders("e_user_interaction")[0], screen.get());
    EXPECT_EQ(world->flow.currentGame()->getNewCount("g00"), 0u);
}

TEST_F(GroupPanesTest, APressOnAnIconAloneIsNotTakenAndItsReleaseStillOpensTheGroup) {
    start(manyGroups(3));
    // The first frame starts the entering that start's refresh queued, and settle lets it finish;
    // there is no icon at rest to press before that.
    frames(1);
    settle();
    const ofRectangle icon = iconRect("g00");
    const ofPoint centre{icon.x + icon.width / 2, icon.y + icon.height / 2};
    // The refused press leaves nothing held, but the release at the same point must still open the
    // group.
    EXPECT_FALSE(screen->touchDown(centre));
    EXPECT_FALSE(screen->isHolding());
    screen->touchUp(centre);
    settle();
    // Joining both names accepts either side and still fails if neither pane or both of them hold
    // the group.
    EXPECT_EQ(screen->getLeftPane().group() + screen->getRightPane().group(), "g00");
}

TEST_F(GroupPanesTest, DrawerIsAddedOnce) {
    start(manyGroups(1));
    // start has already refreshed the screen once, so this second refresh would show up as a
    // second drawer.
    screen->refresh();
    int drawers = 0;
    for (Widget* child : screen->getChildren()) drawers += child->getName() == "groupsdrawer" ? 1 : 0;
    EXPECT_EQ(drawers, 1);
}

}  // namespace

namespace {

using namespace groupstest;

// Separate suite for leaving and coming back, which the tests play through as unloadResources
// followed by refresh on the same screen.
class GroupPanesReturnTest : public GroupsScreenTest {};

TEST_F(GroupPanesReturnTest, ReturningReopensTheLastArrangementOnTheFirstFrame) {
    start(manyGroups(3));
    frames(1);
    settle();
    screen->openGroup("g01", true);
    settle();
    screen->unloadResources();
    screen->refresh();
    // A normal move takes 200 ms, so a single frame of 16 ms can only end at rest if the
    // arrangement is restored without a move.
    frames(1, 16);
    EXPECT_FALSE(screen->isTransitionRunning());
    EXPECT_EQ(screen->getPaneMode(), LayoutGroups::kLeftPane);
    EXPECT_EQ(screen->getLeftPane().group(), "g01");
    EXPECT_EQ(screen->getGroupIcons().size(), 3u);
}

TEST_F(GroupPanesReturnTest, ReturningBringsEveryPictureBackBeforeTheFirstFrame) {
    start(manyGroups(3));
    frames(1);
    settle();
    screen->openGroup("g01", true);
    settle();
    // What the screen draws: the icons, the open pane's header and its elements.
    auto drawn = [this] {
        std::vector<const Widget*> out;
        // The list is gathered afresh on each call, so widgets that were replaced in between are
        // covered and no old pointers are used.
        for (const auto& [name, icon] : screen->getGroupIcons()) out.push_back(icon.get());
        out.push_back(&screen->getLeftPane().header);
        for (const auto& entry : screen->getLeftPane().elements) out.push_back(entry.image.get());
        return out;
    };
    // Three icons, one header and the single element of g01. The count guards the loops below,
    // which would pass on an empty list.
    ASSERT_EQ(drawn().size(), 5u);
    screen->unloadResources();
    // Confirms that unloading really left the pictures pending; otherwise the check after refresh
    // would prove nothing.
    for (const Widget* picture : drawn()) ASSERT_TRUE(picture->areResourcesPending()) << picture->getName();
    screen->refresh();
    // No frame has run since refresh, so refresh alone has to bring the pictures back.
    for (const Widget* picture : drawn()) EXPECT_FALSE(picture->areResourcesPending()) << picture->getName();
}

TEST_F(GroupPanesReturnTest, GroupsInitialRowsGiveTheEnteringStart) {
    start(manyGroups(3));
    // A row gives a name, then x, y, width and height. The second row has a quoted comma in its
    // name and too few numbers, and it must not disturb the first.
    host.board.addMessage("GROUPS_INITIAL", "g01,10,20,50,60\n\"g,bad\",1,2\n");
    screen->unloadResources();
    screen->refresh();
    // With zero time passed, the icons are still at their starting places.
    frames(1, 0);
    EXPECT_EQ(iconRect("g01"), ofRectangle(10, 20, 50, 60));
    EXPECT_EQ(iconRect("g00").x, -70);  // no row: beyond the edge
}

}  // namespace

namespace {

using namespace groupstest;

class GroupsScreenRefreshTest : public GroupsScreenTest {};

TEST_F(GroupsScreenRefreshTest, BackgroundNamesGoToTheGame) {
    struct Case {
        std::string image, game, reaction;
    };
    // The second property gets "reaction_" put in front of the file name, behind the folder. A
    // name without a folder is passed on unchanged.
    const std::vector<Case> cases = {
        {"bg/field.png", "bg/field.png", "bg/reaction_field.png"},
        {"field.png", "field.png", "field.png"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        start(manyGroups(1));
        if (!c.image.empty()) {
            auto* bkg = new JImage();
            bkg->setName("bkg");
            bkg->setImageName(c.image);
            // Nothing here deletes the image: it is marked as owned before the screen takes it as
            // a child.
            bkg->setOwned(true);
            screen->addChild(bkg);
        }
        // The refresh in start ran before the background was added, so another one is needed for
        // the screen to see it.
        screen->refresh();
        Game* game = world->flow.currentGame();
        // The fallback "?" matches none of the expected values, so a property that was not set
        // cannot pass.
        EXPECT_EQ(getString(*game, "game_background", "?"), c.game);
        EXPECT_EQ(getString(*game, "reaction_game_background", "?"), c.reaction);
    }
}

TEST_F(GroupsScreenRefreshTest, TellsOfTheEpisodeItWasSwitchedTo) {
    start(manyGroups(1));
    EXPECT_TRUE(world->shell.boxes.empty());
    // Goes on the shell's board, not the host's, which the other messages in these tests use.
    world->shell.board.addMessage("showLocation", "main");
    screen->refresh();
    ASSERT_EQ(world->shell.boxes.size(), 1u);
    EXPECT_EQ(world->shell.boxes[0].first, "MESSAGEBOX_CONTINUE");
    // The message is taken off when it is told, so the next refresh does not find it again.
    EXPECT_FALSE(world->shell.board.hasMessage("showLocation"));
}

TEST_F(GroupsScreenRefreshTest, AnnouncesItselfByWhereThePlayerCameFrom) {
    start(manyGroups(1));
    // Created after start, so the events of the refresh in there are not counted.
    flowtest::FlowEvents events({"e_ui_init", "e_show_scene", "e_ui_show", "e_layout_groups_will_appear"});
    screen->refresh();
    EXPECT_EQ(events.count("e_ui_init"), 1);
    EXPECT_EQ(events.count("e_layout_groups_will_appear"), 1);
    host.board.addMessage("msg_id_transition_from_planet", "1");
    screen->refresh();
    // Still 1 after two refreshes: coming from the planet, the screen sends the scene and show
    // events in place of this one.
    EXPECT_EQ(events.count("e_ui_init"), 1);
    EXPECT_EQ(events.count("e_show_scene"), 1);
    EXPECT_EQ(events.count("e_ui_show"), 1);
    EXPECT_FALSE(host.board.hasMessage("msg_id_transition_from_planet"));
}

}  // namespace

namespace {

using namespace groupstest;

// Stands in for the real source of the count; a test writes count between frames and the screen
// picks it up.
class FixedNotificationCount : public NewNotificationCount {
  public:
    unsigned newNotificationCount() const override { return count; }
    unsigned count = 0;
};

// The screen with a toolbar whose "log" button has a badge, and a picture cache over a scratch
// folder that holds the badge pictures.
class GroupsScreenLogBadgeTest : public GroupsScreenTest {
  protected:
    void SetUp() override {
        // Lookups relative to the current folder land in the scratch folder, where the badge
        // pictures are written a few lines further down.
        paths.root = ".";  // the scratch folder is the current one
        paths.manager = &images;
        images.setResolutionInfo(0, {"set", 1.0f});
        for (const char* name : kBadges) writeSolidPng(paths.getResolutionPath(name, 0), 24, 24);
        host.imageManager = &images;
        // The setter hands back the source that was in use, which TearDown puts back so that later
        // tests do not reach a destroyed object.
        before = setNewNotificationCount(&notifications);
        start(manyGroups(1));
        // Built after start, so the screen finds the badge while it is running. Each widget is
        // marked as owned before it is given to its parent.
        auto* toolbar = new Widget("toolbar");
        toolbar->setOwned(true);
        auto* log = new JButton("log");
        log->setOwned(true);
        badge = new JImage();
        badge->setName("badge");
        badge->setOwned(true);
        log->addChild(badge);
        toolbar->addChild(log);
        screen->addChild(toolbar);
    }
    void TearDown() override {
        // The base goes first, while the cache, the paths and the count that the screen works with
        // still exist.
        GroupsScreenTest::TearDown();
        setNewNotificationCount(before);
    }
    uint32_t references(const std::string& name) {
        // The key has to be made from the same arguments the screen's loading leads to, or the
        // lookup finds no record and reads as 0.
        const auto record = images.findRecord(images.cacheKeyOf(name, false, 0));
        return record ? record->refCount : 0;
    }

    static constexpr const char* kBadges[] = {"interface/new1.png", "interface/new2.png",
                                              "interface/new3.png"};
    ScratchDir dir;
    RecordingGlBackend gl;
    pictures_test::SetPaths paths;
    // Keeps a pointer to paths, so it is declared after it and destroyed before it.
    ImageManager images{&paths};
    FixedNotificationCount notifications;
    NewNotificationCount* before = nullptr;
    JImage* badge = nullptr;
};

TEST_F(GroupsScreenLogBadgeTest, TheBadgeShowsTheCountOfNewNotificationsAndIsGivenBackOnLeaving) {
    struct Case {
        unsigned count;
        std::string image;
    };
    // Three and more share the last picture, so 7 gives the same as 3 would. The final 2 follows a
    // 0, which shows the badge coming back and leaves a reference for the unloading below to
    // release.
    const Case cases[] = {{0, ""},         {1, kBadges[0]}, {2, kBadges[1]},
                          {7, kBadges[2]}, {0, ""},         {2, kBadges[1]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        notifications.count = c.count;
        frames(2);
        EXPECT_EQ(screen->getLogBadgeImage(), c.image);
        // Only the picture shown is held.
        for (const char* name : kBadges) EXPECT_EQ(references(name), c.image == name ? 1u : 0u) << name;
        if (c.image.empty()) {
            EXPECT_EQ(badge->getImage(), nullptr);
        } else {
            ASSERT_NE(badge->getImage(), nullptr);
            // The badge shows the cache's own image and not a second copy of it.
            EXPECT_EQ(badge->getImage(), images.findRecord(images.cacheKeyOf(c.image, false, 0))->image);
        }
    }
    screen->unloadResources();
    EXPECT_EQ(screen->getLogBadgeImage(), "");
    EXPECT_EQ(badge->getImage(), nullptr);
    EXPECT_EQ(references(kBadges[1]), 0u);
    // Shown again, the next frame sets it anew.
    screen->refresh();
    frames(1);
    EXPECT_EQ(screen->getLogBadgeImage(), kBadges[1]);
    EXPECT_EQ(references(kBadges[1]), 1u);
    // Gives the last reference back while the cache is alive: the members of this fixture are
    // destroyed before those of its bases, where the screen is kept.
    screen->unloadResources();
}

class RecordingHandler : public CommandHandler {
  public:
    // Joins the command and its parameters with spaces, so "layout" with the parameter "back" is
    // kept as "layout back". Returning true reports the command as handled.
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override {
        std::string line = cmd;
        for (const std::string& p : params) line += " " + p;
        commands.push_back(line);
        return true;
    }
    std::vector<std::string> commands;
};

class GroupsScreenLeaveTest : public GroupsScreenTest {};

TEST_F(GroupsScreenLeaveTest, BackLetsTheGroupsFlyOutThenGoesBack) {
    RecordingHandler app;
    // The slot takes a pointer to a local object, so the handler must be removed before the test
    // returns, as the last line does.
    CommandDispatcher::instance()->handlerSlot("") = &app;
    start(manyGroups(2));
    frames(1);
    settle();
    EXPECT_FALSE(screen->handleCommand("2groups", {}));
    // The call answers false even though it has started the groups flying out; the result does not
    // tell whether anything happened.
    EXPECT_FALSE(screen->handleCommand("back", {}));
    EXPECT_TRUE(screen->isTransitionRunning());
    // The command to go back is held until the move is over. Sent at once, it would already be in
    // the list here.
    EXPECT_TRUE(app.commands.empty());
    settle();
    EXPECT_EQ(screen->getPaneMode(), LayoutGroups::kOffscreen);
    EXPECT_TRUE(screen->getGroupIcons().empty());
    // Comparing the whole list also proves that the command was sent exactly once.
    EXPECT_EQ(app.commands, std::vector<std::string>{"layout back"});
    CommandDispatcher::instance()->removeHandler("", &app);
}

}  // namespace
