/*
 * Takes particle widgets from layout XML or code through loading, updating, hiding, deactivating,
 * unloading and removal, with effect files kept in the fake host's memory. A widget has no
 * particle system until its first refresh, so the tests refresh before they look at emitters or
 * particles. Time moves only through explicit updates in milliseconds, while the effect texts give
 * their times in seconds. The particle templates and the shared renderer outlive a single widget,
 * so the fixture clears the templates around each test and one test follows the renderer's life.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "foundation/Random.h"
#include "graphics/ParticleTestSupport.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/particles/ParticleSystemAPI.h"
#include "ui/ImageWidgetSupport.h"
#include "ui/widgets/ParticleWidget.h"

namespace {

// Plain squares that stand still and live 50 ms, three every 10 ms.
const EmitterText kStill{
    "timeForGenerate=\"0.01\" numGenerateParticle=\"3\" minLifeTime=\"0.05\" maxLifeTime=\"0.05\"",
    "partType=\"0\" posX=\"5\" posY=\"7\" quadRespSizeX=\"0\" quadRespSizeY=\"0\" "
    "spriteName=\"none.png\" startSize0=\"8\" startSize1=\"8\" endSize=\"8\" blendType=\"0\"",
    "startSpeed0=\"0\" startSpeed1=\"0\" acceleration0=\"0\" acceleration1=\"0\"", ""};

// Supplies two effects with opposite needs: still.ps, whose particles die within a few updates,
// and long.ps, whose particles live 100 seconds, so that a count in a test changes only by births
// or by a restart.
class ParticleWidgetTest : public ImageWidgetTest {
  protected:
    void SetUp() override {
        // The base goes first because file() below writes into its host. Clearing the templates
        // keeps an effect parsed by an earlier test from standing in for the text stored here, and
        // the fixed seed makes runs repeatable.
        ImageWidgetTest::SetUp();
        ParticleSystem::clearTemplates();
        zentriSeed(1);
        file("particles/still.ps", particleFile({kStill}));
        EmitterText longLived = kStill;
        longLived.general =
            "timeForGenerate=\"0.01\" numGenerateParticle=\"1\" minLifeTime=\"100\" maxLifeTime=\"100\"";
        file("particles/long.ps", particleFile({longLived}));
    }
    void TearDown() override {
        ParticleSystem::clearTemplates();
        ImageWidgetTest::TearDown();
    }
    void file(const std::string& name, const std::string& text) {
        // The key is the resolved path, not the bare name, so that a lookup by the resolved path
        // finds the text.
        host.files[host.getResolutionPath(name)] = text;
    }

    // A widget made in code as the screens make theirs, loaded.
    std::unique_ptr<ParticleWidget> timed(const std::string& name, double lifetime) {
        auto w = std::make_unique<ParticleWidget>("fx");
        w->setFile(name);
        // Both values are needed: lifetime says that the widget is timed at all, remaining is what
        // the updates count down. Zero means no time limit.
        w->lifetime = w->remaining = lifetime;
        w->refresh();
        return w;
    }
    static void step(Widget& w, double ms) {
        double dt = ms;
        w.update(dt);
    }
    // Counts over all emitters. The widget must have a loaded system, as the pointer is followed
    // without a check.
    static size_t live(const ParticleWidget& w) {
        size_t n = 0;
        for (const auto& e : w.getSystem()->emitters) n += e->particles.size();
        return n;
    }
};

// A leading slash takes the path from the data root and is dropped; without it the path is
// relative to the layout's folder, so fx.ps becomes screens/fx.ps. A missing localpos counts as
// true, and 2 is as true as 1. The centre changes only when both coordinates are given:
// center_x="3" alone leaves 5, 5, -1, the middle of the default 10 by 10 size.
TEST_F(ParticleWidgetTest, LayoutAttributes) {
    struct Case {
        const char* xml;
        std::string file;
        bool localpos;
        ofPoint centre;
    };
    const Case cases[] = {
        {R"(<Particles file="/particles/still.ps" x="30" y="40"/>)", "particles/still.ps", true, {5, 5, -1}},
        {R"(<Particles file="fx.ps" localpos="0" x="30" y="40"/>)", "screens/fx.ps", false, {5, 5, -1}},
        {R"(<Particles file="fx.ps" localpos="2" center_x="3" center_y="4"/>)",
         "screens/fx.ps",
         true,
         {3, 4, 0}},
        {R"(<Particles center_x="3"/>)", "", true, {5, 5, -1}},
    };
    for (const Case& c : cases) {
        auto w = make<ParticleWidget>(c.xml);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getFile(), c.file) << c.xml;
        EXPECT_EQ(w->isLocalPos(), c.localpos) << c.xml;
        EXPECT_EQ(w->getTransform().getCenter().x, c.centre.x) << c.xml;
        EXPECT_EQ(w->getTransform().getCenter().y, c.centre.y) << c.xml;
        EXPECT_EQ(w->getTransform().getCenter().z, c.centre.z) << c.xml;
        EXPECT_EQ(w->getRect().width, 10.0f) << c.xml;
        EXPECT_EQ(w->getRect().height, 10.0f) << c.xml;
    }
    auto placed = make<ParticleWidget>(cases[0].xml);
    EXPECT_EQ(placed->getRect().x, 30.0f);
    EXPECT_EQ(placed->getRect().y, 40.0f);
}

TEST_F(ParticleWidgetTest, TheFirstRefreshLoadsTheSystemInTheWidgetsMode) {
    for (const char* local : {"1", "0"}) {
        auto w = make<ParticleWidget>(std::string(R"(<Particles file="/particles/still.ps" localpos=")") +
                                      local + R"("/>)");
        // Parsing the layout only keeps the file name; the system is made by the refresh.
        ASSERT_EQ(w->getSystem(), nullptr);
        w->refresh();
        ASSERT_NE(w->getSystem(), nullptr);
        ASSERT_EQ(w->getSystem()->emitters.size(), 1u);
        // The widget's mode overrides the emitter: posType 0 goes with local positions, 1 with
        // positions in the screen's frame.
        EXPECT_EQ(w->getSystem()->emitters[0]->posType, local[0] == '1' ? 0 : 1);
    }
}

TEST_F(ParticleWidgetTest, AMissingOrDamagedFileLeavesTheWidgetEmpty) {
    // Neither element is closed, so the text is found but does not parse.
    file("particles/broken.ps", "<Fx><ParticleEmitter>");
    for (const char* name : {"particles/absent.ps", "particles/broken.ps"}) {
        // The capture has to surround timed(), because its refresh does the loading and writes the
        // message that must name the file.
        testing::internal::CaptureStdout();
        auto w = timed(name, 100.0);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(w->getSystem(), nullptr) << name;
        EXPECT_NE(log.find(name), std::string::npos) << log;
        // Forgets earlier draw calls, so that the empty list speaks for this draw alone.
        gl.reset();
        w->draw();
        EXPECT_TRUE(gl.draws().empty());
        step(*w, 500.0);  // the lifetime alone never removes it
        EXPECT_FALSE(w->isMarkedForDelete()) << name;
        // With no particles to wait for, a timed widget is removed by deactivation, though 500 ms,
        // five times its lifetime, did not remove it.
        w->deactivate();
        EXPECT_TRUE(w->isMarkedForDelete()) << name;
    }
}

TEST_F(ParticleWidgetTest, ATimedWidgetStopsThenRemovesItselfAfterItsLastParticle) {
    Widget parent;
    WidgetRef ref;
    {
        auto w = timed("particles/still.ps", 100.0);
        // The parent becomes the owner and deletes the widget later, hence the release() below.
        // The WidgetRef turns empty on that deletion, which makes it the test for whether the raw
        // pointer may still be used.
        w->setOwned(true);
        ref = w.get();
        parent.addChild(w.release());
    }
    auto* w = static_cast<ParticleWidget*>(ref.get());
    for (int i = 0; i < 4; ++i) step(parent, 20.0);  // 80 ms
    EXPECT_TRUE(w->getSystem()->emitters[0]->generating);
    step(parent, 20.0);  // 100 ms: the lifetime is used up
    EXPECT_FALSE(w->getSystem()->emitters[0]->generating);
    EXPECT_GT(live(*w), 0u);
    EXPECT_FALSE(w->isMarkedForDelete());
    // It stays exactly as long as particles live; the parent removes it in the update in which the
    // last one dies (the newest were 20 ms old).
    int updates = 0;
    // The limit of 100 ends the loop if the widget is never removed.
    while (ref && updates < 100) {
        step(parent, 10.0);
        ++updates;
        if (ref) EXPECT_GT(live(*w), 0u) << updates;
    }
    EXPECT_FALSE(ref);
    // Particles live 50 ms and the newest had 30 ms left, which is three updates of 10 ms; a
    // fourth is allowed for the comparison at the very end of a life.
    EXPECT_GE(updates, 3);
    EXPECT_LE(updates, 4);
}

TEST_F(ParticleWidgetTest, AWidgetWithoutLifetimeKeepsEmitting) {
    auto w = timed("particles/still.ps", 0.0);
    // 10 seconds in all, 200 times the life of one particle, so the live ones must be newly made.
    for (int i = 0; i < 500; ++i) step(*w, 20.0);
    EXPECT_TRUE(w->getSystem()->emitters[0]->generating);
    EXPECT_GT(live(*w), 0u);
    EXPECT_FALSE(w->isMarkedForDelete());
}

TEST_F(ParticleWidgetTest, AHiddenWidgetNeitherRunsNorCountsDown) {
    auto w = timed("particles/still.ps", 100.0);
    w->setVisible(false);
    // 200 ms, twice the lifetime, yet remaining must still be exactly 100.
    for (int i = 0; i < 10; ++i) step(*w, 20.0);
    EXPECT_EQ(live(*w), 0u);
    EXPECT_EQ(w->remaining, 100.0);
    EXPECT_TRUE(w->getSystem()->emitters[0]->generating);
    EXPECT_FALSE(w->isMarkedForDelete());
}

// Calling setVisible(true) on a widget that is already visible is a restart, not a no-op: the
// particles are dropped and emission begins again.
TEST_F(ParticleWidgetTest, ShowingARunningWidgetStartsItOver) {
    auto w = timed("particles/long.ps", 0.0);
    for (int i = 0; i < 5; ++i) step(*w, 20.0);
    // One particle for each update, although 20 ms is twice the emitter's interval of 10 ms.
    ASSERT_EQ(live(*w), 5u);
    w->setVisible(true);
    EXPECT_EQ(live(*w), 0u);
    step(*w, 20.0);
    EXPECT_EQ(live(*w), 1u);
}

// The parent stands at 100, 50 and the widget moves from 10, 20 to 60, 20 between two births. On
// the screen that is 110, 70 and then 160, 70, so the older particle keeps x 110 while the newer
// one has 160.
TEST_F(ParticleWidgetTest, LocalParticlesFollowTheWidgetOthersStayWhereTheyWereBorn) {
    for (bool local : {true, false}) {
        Widget parent;
        parent.setPositionXY(100.0f, 50.0f);
        auto* w = new ParticleWidget("fx");
        w->setFile("particles/long.ps");
        w->setLocalPos(local);
        w->setOwned(true);
        parent.addChild(w);
        w->refresh();
        w->setPositionXY(10.0f, 20.0f);
        step(parent, 20.0);
        w->setPositionXY(60.0f, 20.0f);
        step(parent, 20.0);
        const ParticleEmitter& e = *w->getSystem()->emitters[0];
        ASSERT_EQ(e.particles.size(), 2u);
        if (local) {
            // Relative to the emitter at its file position, drawn in the widget's frame.
            EXPECT_EQ(e.posX, 5.0f);
            EXPECT_EQ(e.particles.front().x, 0.0f);
        } else {
            // In the screen's frame: the older particle was born where the widget was.
            EXPECT_EQ(e.posX, 160.0f);
            EXPECT_EQ(e.posY, 70.0f);
            EXPECT_EQ(e.particles.front().x, 110.0f);
            EXPECT_EQ(e.particles.back().x, 160.0f);
        }
    }
}

// A timed widget is a one-shot effect, so deactivation marks it for deletion and drops its system
// at once. One without a lifetime keeps both its place and its system and can be activated again.
TEST_F(ParticleWidgetTest, DeactivatingRemovesOnlyATimedWidget) {
    struct Case {
        double lifetime;
        bool removed;
    };
    for (const Case c : {Case{0.0, false}, Case{100.0, true}}) {
        auto w = timed("particles/still.ps", c.lifetime);
        w->activate();
        w->deactivate();
        EXPECT_EQ(w->isMarkedForDelete(), c.removed) << c.lifetime;
        EXPECT_EQ(w->getSystem() == nullptr, c.removed) << c.lifetime;
    }
}

TEST_F(ParticleWidgetTest, UnloadingDestroysTheSystemAndTheNextRefreshLoadsAFreshOne) {
    auto w = timed("particles/long.ps", 0.0);
    step(*w, 20.0);
    ASSERT_EQ(live(*w), 1u);
    w->unloadResources();
    EXPECT_EQ(w->getSystem(), nullptr);
    w->refresh();
    ASSERT_NE(w->getSystem(), nullptr);
    // No particle of the old system is carried over.
    EXPECT_EQ(live(*w), 0u);
}

TEST_F(ParticleWidgetTest, TheRendererIsSharedAndGoesWithTheLastWidget) {
    // Holds only if no particle widget is left alive from elsewhere, since the renderer exists as
    // long as one does.
    ASSERT_EQ(ParticleSystemAPI::shared(), nullptr);
    auto a = std::make_unique<ParticleWidget>("a");
    auto b = std::make_unique<ParticleWidget>("b");
    ParticleSystemAPI* first = ParticleSystemAPI::shared();
    ASSERT_NE(first, nullptr);
    a.reset();
    // The same pointer, so losing one of two widgets neither destroys nor rebuilds the renderer.
    EXPECT_EQ(ParticleSystemAPI::shared(), first);
    b.reset();
    EXPECT_EQ(ParticleSystemAPI::shared(), nullptr);
    auto c = std::make_unique<ParticleWidget>("c");
    EXPECT_NE(ParticleSystemAPI::shared(), nullptr);
}

TEST_F(ParticleWidgetTest, FactoryNameMakesTheWidget) {
    std::unique_ptr<Widget> made(ObjectFactory::instance()->create<Widget>("Particles"));
    ASSERT_NE(made, nullptr);
    // typeid on the dereferenced object gives its dynamic type, so a class derived from
    // ParticleWidget would fail here, where a dynamic_cast would pass.
    EXPECT_EQ(typeid(*made), typeid(ParticleWidget));
}

}  // namespace
