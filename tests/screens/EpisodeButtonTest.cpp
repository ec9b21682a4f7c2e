// The episode tile: its children by the package's state, the click-me rule along the main line,
// and the update when a game is unlocked.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>

#include "foundation/ObjectFactory.h"
#include "game/FlowFixtures.h"
#include "screens/widgets/EpisodeButton.h"
#include "ui/UiTestSupport.h"
#include "ui/effects/AnimationController.h"
#include "ui/widgets/JButton.h"

namespace {

using flowtest::FlowWorld;
using flowtest::PackageSpec;

// "main" leads to the quests "q1", "q2", "q3"; "q1" is declared unlocked; "adult" is an adult quest.
std::vector<PackageSpec> packages() {
    PackageSpec main("main");
    main.listAttributes = "next=\"q1\" unlocked=\"1\"";
    PackageSpec q1("q1", "quest");
    q1.listAttributes = "next=\"q2\" unlocked=\"1\"";
    PackageSpec q2("q2", "quest");
    q2.listAttributes = "next=\"q3\"";
    PackageSpec q3("q3", "quest");
    // No other package names this one as its next, so it stays off the main line, and its tile is
    // expected not to click even when it is unlocked.
    PackageSpec adult("adult", "quest");
    adult.properties = "<Property key=\"adult\">1</Property>";
    return {main, q1, q2, q3, adult};
}

// The two placeholders take the package name and any extra attributes, in that order. The
// animation has autoPlay off, so a playing state after loading comes from the tile and not from
// the markup.
const char kTile[] = R"(<EpisodeControl name="%s" %s>
  <Button name="play"/>
  <Widget name="ready"/>
  <Widget name="locked"/>
  <Widget name="icon_locked"/>
  <Widget name="icon"/>
  <Widget name="unloced_progress"/>
  <Widget name="unloced_reset"/>
  <Widget name="icon_buy"/>
  <AnimController name="anim_click_me" autoPlay="0"><EfxWait range="10 10"/></AnimController>
</EpisodeControl>)";

class EpisodeButtonTest : public ::testing::Test {
  protected:
    // Registration has to come first because make() creates the tile by its registered type name,
    // and the flow must be loaded before a game can be looked up in it.
    void SetUp() override {
        ObjectFactory::registerWidgets();
        ObjectFactory::registerEffectors();
        world.flow.load();
        // The main line's first episode is done, so the click-me looks at the quests.
        world.game("main")->completed = true;
        host.gameFlow = &world.flow;
    }

    // Returns a tile that is already loaded and refreshed, or null when the factory gives some
    // other type. Ownership is released only after the cast succeeds, so a wrong type is still
    // freed. The filled template must fit the buffer, since snprintf cuts longer text.
    std::unique_ptr<EpisodeButton> make(const std::string& package, const std::string& attributes = "") {
        char xml[1024];
        std::snprintf(xml, sizeof(xml), kTile, package.c_str(), attributes.c_str());
        TiXmlDocument document;
        document.Parse(xml);
        std::unique_ptr<Widget> made(ObjectFactory::instance()->create<Widget>("EpisodeControl"));
        auto* tile = dynamic_cast<EpisodeButton*>(made.get());
        if (tile == nullptr) return nullptr;
        made.release();
        tile->load("menus/episodes.xml", document.RootElement());
        tile->refresh();
        return std::unique_ptr<EpisodeButton>(tile);
    }

    // The lookup result is used unchecked, so the name must belong to a child that is still in the
    // tile.
    static bool shown(EpisodeButton& tile, const char* name) {
        return tile.findChild(name, true)->isVisible();
    }
    static bool clicking(EpisodeButton& tile) {
        return static_cast<AnimationController*>(tile.findChild("anim_click_me", true))->getState() ==
               AnimationController::kPlaying;
    }

    FakeUiHost host;
    ScalerScope scaler{1024, 768};
    FlowWorld world{packages()};
};

TEST_F(EpisodeButtonTest, ChildrenFollowTheGameState) {
    // The fields from unlockByPlay to attributes are the input, and the flags from play onwards
    // are the expected result.
    struct Case {
        const char* package;
        bool unlockByPlay, completed, kidsSafe;
        const char* attributes;
        bool play, ready, locked, iconLocked, icon, progress, reset, buy, clickMe;
    };
    // Row two has q1 open with no unlock by play, because its list attributes declare it unlocked;
    // main is done and q1 is not, so it clicks. In row three q2 is unlocked too, but q1 before it
    // is unfinished, so q2 stays still. Completing q1 hides its progress unless hide_progress is
    // "0". Kids-safe mode locks the adult quest despite its unlock and also hides its buy icon.
    const Case cases[] = {
        // package        unlock  done   kids   attrs                  play  ready  lock   icLk   icon   prog
        // reset  buy    click
        {"q2", false, false, false, "", false, false, true, true, false, false, false, true, false},
        {"q1", false, false, false, "", true, false, false, false, true, true, true, true, true},
        {"q2", true, false, false, "", true, false, false, false, true, true, true, true, false},
        {"q1", false, true, false, "", true, true, false, false, true, false, true, true, false},
        {"q1", false, true, false, "hide_progress=\"0\"", true, true, false, false, true, true, true, true,
         false},
        {"adult", true, false, true, "", false, false, true, true, false, false, false, false, false},
        {"adult", true, false, false, "", true, false, false, false, true, true, true, true, false},
        {"main", false, true, false, "", true, true, false, false, true, false, true, true, false},
        {"main", false, false, false, "", true, false, false, false, true, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.package) + " " + c.attributes);
        Game* game = world.game(c.package);
        ASSERT_NE(game, nullptr);
        game->unlocked = c.unlockByPlay;
        game->completed = c.completed;
        // The option is written to both the host and the flow's configuration, so the two cannot
        // disagree within a row.
        host.config["options_kids_safe"] = c.kidsSafe ? "1" : "0";
        world.config.setBool("options_kids_safe", c.kidsSafe);
        auto tile = make(c.package, c.attributes);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(shown(*tile, "play"), c.play);
        EXPECT_EQ(shown(*tile, "ready"), c.ready);
        EXPECT_EQ(shown(*tile, "locked"), c.locked);
        EXPECT_EQ(shown(*tile, "icon_locked"), c.iconLocked);
        EXPECT_EQ(shown(*tile, "icon"), c.icon);
        EXPECT_EQ(shown(*tile, "unloced_progress"), c.progress);
        EXPECT_EQ(shown(*tile, "unloced_reset"), c.reset);
        EXPECT_EQ(shown(*tile, "icon_buy"), c.buy);
        EXPECT_EQ(clicking(*tile), c.clickMe);
        // Puts the game back as SetUp left it, with only main completed, so that one row cannot
        // change the click-me result of the next.
        game->unlocked = false;
        game->completed = std::string(c.package) == "main";
    }
}

TEST_F(EpisodeButtonTest, WithoutIconLockedTheIconIsLeftAsItWas) {
    world.game("q1")->unlocked = true;
    auto tile = make("q1");
    ASSERT_NE(tile, nullptr);
    tile->removeChild(tile->findChild("icon_locked", false));
    // An unlocked q1 normally shows its icon, so hiding it by hand reveals whether updateState()
    // touches it.
    tile->findChild("icon", false)->setVisible(false);
    tile->updateState();
    EXPECT_FALSE(shown(*tile, "icon"));
}

TEST_F(EpisodeButtonTest, UnlockingMovesTheClickMeToTheNextEpisode) {
    auto first = make("q1");
    auto second = make("q2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(clicking(*first));
    EXPECT_FALSE(clicking(*second));
    EXPECT_FALSE(shown(*second, "play"));

    // Setting the flag directly leaves the tiles as they are, so it must precede the unlock, whose
    // event makes both tiles update. The first tile then shows "ready" although another game was
    // unlocked.
    world.game("q1")->completed = true;
    world.game("q2")->unlock();  // posts "e_game_unlocked"
    EXPECT_TRUE(shown(*second, "play"));
    EXPECT_TRUE(clicking(*second));
    EXPECT_TRUE(shown(*first, "ready"));
}

TEST_F(EpisodeButtonTest, ANameThatIsNoPackageLeavesTheTileAsLoaded) {
    auto tile = make("no_such_package");
    ASSERT_NE(tile, nullptr);
    // These children are never all visible together in a tile with a known package, so seeing them
    // all means no state was applied.
    for (const char* name : {"play", "locked", "icon", "unloced_progress", "icon_buy"})
        EXPECT_TRUE(shown(*tile, name)) << name;
    EXPECT_FALSE(clicking(*tile));
}

TEST_F(EpisodeButtonTest, DeactivatedTilesNoLongerFollowUnlocks) {
    auto tile = make("q2");
    ASSERT_NE(tile, nullptr);
    // The tile was built while q2 was locked, so "play" is already hidden. With the tile still
    // active, the same unlock would show it.
    tile->deactivate();
    world.game("q2")->unlock();
    EXPECT_FALSE(shown(*tile, "play"));
}

}  // namespace
