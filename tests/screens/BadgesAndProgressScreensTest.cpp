// Badges by count and the quest progress screens over games in memory.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "ProgressTestSupport.h"
#include "foundation/CountEvent.h"
#include "screens/widgets/Badge.h"
#include "screens/widgets/LayoutQuestProgress.h"
#include "ui/ImageWidgetSupport.h"
#include "ui/widgets/JImage.h"

using namespace progress_test;
using flowtest::PackageSpec;

namespace {

// Gives every badge test three pictures of different widths (10, 12 and 14), so a badge that takes
// its size from a picture also shows which one it took. The pictures are registered after the base
// SetUp.
class BadgeTest : public ImageWidgetTest {
  protected:
    void SetUp() override {
        ImageWidgetTest::SetUp();
        picture("badge/one.png", 10, 10);
        picture("badge/two.png", 12, 12);
        picture("badge/three.png", 14, 14);
    }
    // The event lives on the stack and is gone when post returns, so nothing may keep a pointer to
    // it. The tests read the badge straight after this call and so depend on the dispatch being
    // synchronous.
    void post(const char* name, int32_t count) {
        CountEvent event(name, nullptr, count);
        EventDispatcher::instance()->dispatch(&event);
    }
    // The event list mixes a semicolon, a comma and spaces as separators, and the second File is
    // empty on purpose. Parsing has to yield three event names and three pictures from this
    // markup.
    static constexpr const char* kBadge =
        R"(<Badge events="news; more, other"><File>badge/one.png</File><File></File><File>badge/two.png</File>)"
        R"(<File>badge/three.png</File></Badge>)";
};

TEST_F(BadgeTest, ShowsThePictureOfTheCountAndTheLastForLargerCounts) {
    auto badge = make<Badge>(kBadge);
    EXPECT_EQ(badge->getEvents(), (std::vector<std::string>{"news", "more", "other"}));
    // The empty entry must leave no gap: if it kept a place, a count of 2 would land on it instead
    // of badge/two.png. The check stops the test, because the indices in the cases below assume
    // exactly three pictures.
    ASSERT_EQ(badge->getImages().size(), 3u) << "empty names are skipped";
    badge->refresh();
    struct Case {
        int32_t count;
        int32_t index;
        const char* picture;
    };
    // The index is the count less one, held at the last picture: 2 gives 1, and 7 would give 6 but
    // stays at 2. Zero and negative counts give -1 and no picture. The cases run in order on one
    // badge, so each also tests the change from the one before.
    for (const Case& c :
         {Case{1, 0, "badge/one.png"}, Case{2, 1, "badge/two.png"}, Case{3, 2, "badge/three.png"},
          Case{7, 2, "badge/three.png"}, Case{0, -1, nullptr}, Case{-3, -1, nullptr}}) {
        post("more", c.count);
        EXPECT_EQ(badge->getCurrent(), c.index) << c.count;
        EXPECT_EQ(badge->getImage() != nullptr, c.picture != nullptr) << c.count;
        // Checks the references of all three pictures, not just the shown one. A picture left
        // behind must drop to 0, and going from count 3 to 7, which shows the same picture, must
        // not take a second reference.
        for (const char* name : {"badge/one.png", "badge/two.png", "badge/three.png"})
            EXPECT_EQ(refs(name), c.picture != nullptr && std::string(name) == c.picture ? 1u : 0u)
                << c.count << " " << name;
    }
}

// Both badges show the same 12 wide picture. The one with a width in its markup stays at 30, the
// other takes 12.
TEST_F(BadgeTest, TakesTheSizeOfItsFirstPictureOnlyWithoutASize) {
    auto sized =
        make<Badge>(R"(<Badge width="30" height="30" events="news"><File>badge/two.png</File></Badge>)");
    auto unsized = make<Badge>(R"(<Badge events="news"><File>badge/two.png</File></Badge>)");
    sized->refresh();
    unsized->refresh();
    // One post serves both badges, since both listen to the same event.
    post("news", 1);
    EXPECT_EQ(sized->getRect().width, 30.0f);
    EXPECT_EQ(unsized->getRect().width, 12.0f);
}

TEST_F(BadgeTest, IgnoresPayloadsThatAreNoCountAndStopsListeningWhenLeft) {
    auto badge = make<Badge>(kBadge);
    badge->refresh();
    post("news", 2);
    // Read as a count, this text would move the badge from index 1 to 2, so an unchanged index
    // proves that the payload was ignored.
    std::vector<std::string> texts = {"3"};
    EventDispatcher::instance()->post("news", nullptr, &texts);
    EXPECT_EQ(badge->getCurrent(), 1) << "a text list is never read as a count";
    // After this the badge must not react any more: the count of 3 posted next would otherwise
    // give index 2. The index it had before is kept, not reset to -1.
    badge->unloadResources();
    post("news", 3);
    EXPECT_EQ(badge->getCurrent(), 1);
}

// --- badges over games ---------------------------------------------------------------------------

class GameBadgeTest : public ProgressTest {
  protected:
    // Fourteen elements are listed, but the first four are the ones a game starts with, which
    // leaves ten to find. Each opened element is therefore worth ten percent.
    PackageSpec tenToFind(const std::string& name, const std::string& type = "quest") {
        PackageSpec spec(name, type);
        spec.elements = {"fire", "water", "earth", "air", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
        return spec;
    }
};

// The badge turns the progress gained since the last view into whole steps of ten percent and uses
// them as its count. From 10 to 40 percent is three steps, which its single picture caps at index
// 0. From 35 it is only 5 percent, so no step, index -1 and a hidden badge; a last view of 50,
// ahead of the progress, gives the same.
TEST_F(GameBadgeTest, QuestProgressCountsTenPercentStepsSinceTheLastView) {
    start({tenToFind("q1")});
    open({"a", "b", "c", "d"});
    auto badge =
        makeWidget<QuestProgressBadge>(R"(<QuestProgressBadge><File>x.png</File></QuestProgressBadge>)");
    struct Case {
        const char* lastViewed;
        int32_t shown;
        bool visible;
    };
    // 40 percent done.
    for (const Case& c :
         {Case{nullptr, 0, true}, Case{"10", 0, true}, Case{"35", -1, false}, Case{"50", -1, false}}) {
        // The property stays set from one case to the next, so the case without it has to come
        // first.
        if (c.lastViewed != nullptr) game()->setProperty("last_viewed_progress", c.lastViewed);
        badge->refresh();
        EXPECT_EQ(badge->getCurrent(), c.shown) << (c.lastViewed ? c.lastViewed : "none");
        EXPECT_EQ(badge->isVisible(), c.visible) << (c.lastViewed ? c.lastViewed : "none");
    }
}

// At first only q1 counts: q2 is marked "0", q3 has no mark and m1 is of another type. One new
// game gives index 0; had m1 been counted, the index would already be 1.
TEST_F(GameBadgeTest, EpisodeBadgeCountsNewGamesOfItsType) {
    start({tenToFind("q1"), tenToFind("q2"), tenToFind("q3"), tenToFind("m1", "main")});
    world->game("q1")->setProperty("new", "1");
    world->game("q2")->setProperty("new", "0");
    world->game("m1")->setProperty("new", "1");
    auto badge = makeWidget<EpisodeBadge>(
        R"(<EpisodeBadge game_type="quest" events="e_change_flag_new"><File>a.png</File><File>b.png</File></EpisodeBadge>)");
    auto untyped = makeWidget<EpisodeBadge>(R"(<EpisodeBadge><File>a.png</File></EpisodeBadge>)");
    badge->refresh();
    untyped->refresh();
    EXPECT_EQ(badge->getCurrent(), 0);
    // Without a game_type the badge counts nothing, although new games exist.
    EXPECT_EQ(untyped->getCurrent(), -1);
    world->game("q3")->setProperty("new", "1");
    // The event carries no count, so the badge has to count the games again itself. The property
    // must be set before the event is sent; two new quests then give index 1.
    EventDispatcher::instance()->sendEvent("e_change_flag_new", nullptr, nullptr);
    EXPECT_EQ(badge->getCurrent(), 1);
}

// --- progress screens ----------------------------------------------------------------------------

class ProgressScreenTest : public ProgressTest {
  protected:
    // A quest with `total` elements to find beyond the four start ones.
    void startQuest(int total) {
        // The start elements are listed too, so they belong to the quest without adding to what is
        // left to find. With a total of 0 nothing is left to find, which lets the screens be
        // tested where a plain division would be by zero.
        PackageSpec spec("q1", "quest");
        spec.elements = spec.start;
        for (int i = 0; i < total; ++i) spec.elements.push_back("e" + std::to_string(i));
        spec.reactions = {};
        start({spec});
    }
    // Uses the names startQuest gives its elements, so count must not exceed the total passed
    // there.
    void openFirst(int count) {
        for (int i = 0; i < count; ++i) open({"e" + std::to_string(i)});
    }
    static std::string crosses(int count) {
        std::string xml = "<LayoutPrincessProgress><Widget name=\"objectives\"/><Widget name=\"complete\"/>";
        for (int i = 0; i < count; ++i) {
            // Indices have two digits, so 4 becomes cross_04_1 and cross_04_2.
            const std::string index = (i < 10 ? "0" : "") + std::to_string(i);
            xml += "<Widget name=\"cross_" + index + "_1\"/><Widget name=\"cross_" + index + "_2\"/>";
        }
        return xml + "</LayoutPrincessProgress>";
    }
    // A pair counts only if its done widget is shown and its plain one hidden; a pair showing both
    // or neither is not crossed.
    static int crossed(const LayoutPrincessProgress& screen) {
        int n = 0;
        for (const auto& [plain, done] : screen.getCrosses())
            n += done->isVisible() && !plain->isVisible() ? 1 : 0;
        return n;
    }
};

TEST_F(ProgressScreenTest, PrincessCrossesInProportionWithTheFirstAlwaysCrossed) {
    struct Case {
        int total, opened, crossed;
    };
    // With five crosses, 5 of 10 is 2.5 and three are expected. Nothing opened, or nothing to
    // find, still gives one.
    for (const Case& c : {Case{10, 0, 1}, Case{10, 5, 3}, Case{10, 10, 5}, Case{0, 0, 1}}) {
        startQuest(c.total);
        openFirst(c.opened);
        auto screen = makeWidget<LayoutPrincessProgress>(crosses(5));
        screen->refresh();
        EXPECT_EQ(crossed(*screen), c.crossed) << c.opened << " of " << c.total;
        // This holds for 10 of 10 as well: all crosses are set, yet the screen stays on its
        // objectives, as the test never marks the game completed.
        EXPECT_TRUE(screen->findChild("objectives", true)->isVisible());
        EXPECT_FALSE(screen->findChild("complete", true)->isVisible());
    }
}

TEST_F(ProgressScreenTest, AltoVsBrioTurnsTheArrowAndSwingsOnlyWhileUnderWay) {
    struct Case {
        int total, opened;
        float angle;
        size_t swings;
    };
    // The arrow sweeps 90 degrees, from 315 through 0 to 45, so half the progress points straight
    // up at 0. A quest with nothing to find stands at the start angle.
    for (const Case& c :
         {Case{10, 0, 315.0f, 0}, Case{10, 5, 0.0f, 1}, Case{10, 10, 45.0f, 0}, Case{0, 0, 315.0f, 0}}) {
        startQuest(c.total);
        openFirst(c.opened);
        auto screen = makeWidget<LayoutAltoVsBrioProgress>(
            R"(<LayoutAltoVsBrioProgress><Image name="arrow" width="10" height="40"/></LayoutAltoVsBrioProgress>)");
        screen->refresh();
        // The second refresh must not add another swing: the count of effects below stays at 1 for
        // the quest under way.
        screen->refresh();
        const float rotation = screen->findChild("arrow", true)->getTransform().getRotation();
        // Shifting by one degree before the modulo keeps angles near a full turn comparable with
        // 0: 359.9995 becomes -0.0005 rather than a difference of almost 360. A rotation of -45
        // would stay -45 and not match 315.
        EXPECT_NEAR(std::fmod(rotation + 1.0f, 360.0f) - 1.0f, c.angle, 1e-3f)
            << c.opened << " of " << c.total;
        EXPECT_EQ(screen->getEffects().entries().size(), c.swings) << c.opened << " of " << c.total;
    }
}

TEST_F(ProgressScreenTest, SurvivorShowsOneMarkerOrTheEndingOfTheRememberedElement) {
    const std::string xml =
        R"(<LayoutSurvivorProgress><Widget name="objectives"/><Widget name="progress">)"
        R"(<Widget name="pos_00"/><Widget name="pos_01"/><Widget name="pos_02"/><Widget name="pos_03"/>)"
        R"(<Widget name="pos_04"/></Widget><Widget name="complete_success"/><Widget name="complete_killed"/>)"
        R"(<Widget name="complete_torture"/></LayoutSurvivorProgress>)";
    // Gives the highest index among the visible markers, or -1 if none is visible.
    const auto shownMarker = [](const LayoutSurvivorProgress& screen) {
        int shown = -1;
        for (size_t i = 0; i < screen.getMarkers().size(); ++i)
            if (screen.getMarkers()[i]->isVisible()) shown = static_cast<int>(i);
        return shown;
    };
    // Five markers span four steps: 9 of 10 is 0.9 x 4 = 3.6, cut down to marker 3. An empty quest
    // shows marker 0.
    for (const auto& [total, opened, marker] :
         {std::tuple{10, 9, 3}, std::tuple{10, 0, 0}, std::tuple{0, 0, 0}}) {
        startQuest(total);
        openFirst(opened);
        auto screen = makeWidget<LayoutSurvivorProgress>(xml);
        screen->refresh();
        EXPECT_EQ(shownMarker(*screen), marker) << opened << " of " << total;
        EXPECT_FALSE(screen->findChild("complete_success", false)->isVisible());
    }
    for (const auto& [remembered, ending] :
         {std::pair{"Death", "complete_killed"}, std::pair{"Torture", "complete_torture"},
          std::pair{"", "complete_success"}}) {
        startQuest(10);
        // No element is opened here, so the ending depends on the completed flag and the
        // remembered element, not on progress. Both must be set before the refresh that reads
        // them.
        game()->setCompleted(true);
        game()->rememberedElement = remembered;
        auto screen = makeWidget<LayoutSurvivorProgress>(xml);
        screen->refresh();
        for (const char* name : {"complete_success", "complete_killed", "complete_torture"})
            EXPECT_EQ(screen->findChild(name, false)->isVisible(), std::string(name) == ending)
                << remembered << " " << name;
        EXPECT_FALSE(screen->findChild("progress", false)->isVisible());
        EXPECT_FALSE(screen->findChild("objectives", false)->isVisible());
    }
}

// Each racer stands at the start point's y less its score times the step of 4 from count_text. The
// angel's 12/40 counts as 12, giving 500 - 48 = 452; the demon's 3/100 counts as 30, giving 500 -
// 120 = 380.
TEST_F(ProgressScreenTest, QADRaisesTheRacersByScoreTimesStep) {
    startQuest(10);
    auto screen = makeWidget<LayoutQADProgress>(
        R"(<LayoutQADProgress><Widget name="start_point" y="500"/><Image name="angel" x="10" y="0" width="5" height="5"/>)"
        R"(<Image name="demon" x="50" y="0" width="5" height="5"/><Text name="count_text" text="4"/>)"
        R"(<Text name="number_1" text="12/40"/><Text name="number_2" text="3/100"/></LayoutQADProgress>)");
    screen->refresh();
    // Refreshing again must neither raise the racers a second time nor add to the two effects, one
    // for each racer.
    screen->refresh();
    EXPECT_EQ(screen->findChild("angel", true)->getPosition().y, 500.0f - 12 * 4);
    EXPECT_EQ(screen->findChild("demon", true)->getPosition().y, 500.0f - 30 * 4);
    EXPECT_EQ(screen->getEffects().entries().size(), 2u);
}

// The groups are set by hand before the refresh: e0 alone fills the first decade, e1 and e2 share
// the second. With e2 still closed, pos_01 stays without a state, while pos_00 is complete.
TEST_F(ProgressScreenTest, TwentiethCompletesDecadesWhoseAvailableElementsAreOpened) {
    startQuest(3);
    game()->findElement("e0")->group = "1900s";
    game()->findElement("e1")->group = "1910s";
    game()->findElement("e2")->group = "1910s";
    open({"e0", "e1"});
    auto screen = makeWidget<Layout20thProgress>(
        R"(<Layout20thProgress><Widget name="progress"><Button name="pos_00"/><Button name="pos_01"/>)"
        R"(<Button name="pos_02"/></Widget></Layout20thProgress>)");
    screen->refresh();
    const auto state = [&](const char* name) {
        return dynamic_cast<JButton*>(screen->findChild(name, true))->getState();
    };
    EXPECT_EQ(state("pos_00"), "complete");
    EXPECT_EQ(state("pos_01"), "");
    EXPECT_EQ(state("pos_02"), "complete") << "a decade without elements is complete";
}

}  // namespace
