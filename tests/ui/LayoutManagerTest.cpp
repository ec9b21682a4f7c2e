/*
 * Checks the registry that creates screens by declared name, counts their holders and deletes
 * them. SetUp declares the screens from an in-memory file, and a test then acquires and releases
 * them by name. Releasing the last holder does not delete a screen; that takes an unload call, an
 * aspect change or the end of the registry. CountingLayout records each teardown step in static
 * counters, which can still be read after the screen is gone.
 */
#include <gtest/gtest.h>

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/ObjectFactory.h"
#include "ui/layouts/Layout.h"
#include "ui/layouts/LayoutManager.h"
#include "ui/UiTestSupport.h"

namespace {

// A screen class that counts how often it is taken down and destroyed.
struct CountingLayout : Layout {
    // Shared by all instances and kept between tests, so SetUp must set them to zero.
    static inline int destroyed = 0;
    static inline int deactivated = 0;
    static inline int unloaded = 0;
    ~CountingLayout() override { ++destroyed; }
    void deactivate() override {
        ++deactivated;
        // Forwards to the base, so counting does not change how the screen is taken down.
        Layout::deactivate();
    }
    void unloadResources() override {
        ++unloaded;
        Layout::unloadResources();
    }
};

// The registry is declared last and so destroyed first, while the host and scaler that its screens
// were made under still exist.
class LayoutManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ObjectFactory::registerWidgets();
        ObjectFactory::registerLayouts();
        ObjectFactory::instance()->registerClass<CountingLayout>("TestCountingLayout");
        CountingLayout::destroyed = CountingLayout::deactivated = CountingLayout::unloaded = 0;
        host.addFile("layouts.xml", R"(<Layouts aspect="landscape">
            <Layout name="Groups" xml="groups.xml" class="TestCountingLayout"/>
            <Layout name="Menu" xml="menu.xml"/>
            <Layout name="Odd" xml="odd.xml" class="NoSuchLayoutClass"/>
            <Layout name="Widgetish" xml="odd.xml" class="Widget"/>
            <Layout xml="nameless.xml"/>
            <Layout name="Menu" xml="second.xml" class="TestCountingLayout"/>
          </Layouts>)");
        host.addFile("groups.xml", R"(<Layout><Widget name="field"/></Layout>)");
        host.addFile("odd.xml", R"(<Layout><Widget name="inside"/></Layout>)");
        registry.loadLayoutsXml("layouts.xml");
    }

    ScalerScope scaler{1366, 768};
    FakeUiHost host;
    LayoutManager registry;
};

TEST_F(LayoutManagerTest, DeclarationsKeepTheFirstNameSkipNamelessAndDefaultTheClass) {
    const auto& entries = registry.getEntries();
    // Six declarations leave four entries: the nameless one is skipped and the second Menu is
    // dropped, so its file and class do not replace those of the first.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries.at("Menu").file, "menu.xml");
    EXPECT_EQ(entries.at("Menu").className, "Layout");
    EXPECT_EQ(entries.at("Groups").className, "TestCountingLayout");
    EXPECT_TRUE(registry.isLandscape());
}

TEST_F(LayoutManagerTest, AspectAttributeDecidesLandscape) {
    struct Case {
        const char* text;
        bool landscape;
    };
    // The comparison is exact. A missing attribute counts as landscape, but "Landscape" with a
    // capital does not.
    const Case cases[] = {{"<Layouts/>", true},
                          {R"(<Layouts aspect="landscape"/>)", true},
                          {R"(<Layouts aspect="portrait"/>)", false},
                          {R"(<Layouts aspect="Landscape"/>)", false}};
    for (const Case& c : cases) {
        host.addFile("aspect.xml", c.text);
        // Each case rewrites the same file name, so the cached XML has to go or a later case could
        // see an earlier text.
        Widget::clearXmlCache();
        LayoutManager fresh;
        fresh.loadLayoutsXml("aspect.xml");
        EXPECT_EQ(fresh.isLandscape(), c.landscape) << c.text;
    }
}

TEST_F(LayoutManagerTest, MissingOrBrokenFileDeclaresNothing) {
    host.addFile("broken.xml", "<Layouts><Layout name=\"A\"");
    for (const char* file : {"absent.xml", "broken.xml"}) {
        LayoutManager fresh;
        fresh.loadLayoutsXml(file);
        EXPECT_TRUE(fresh.getEntries().empty()) << file;
        // The broken file names "A" before it breaks off, yet nothing of it is kept: a file that
        // fails to parse declares no screens at all.
        EXPECT_EQ(fresh.acquire("A"), nullptr);
    }
}

TEST_F(LayoutManagerTest, AcquireCreatesOnceWithTheFilePendingAndCountsHolders) {
    Layout* first = registry.acquire("Groups");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<CountingLayout*>(first), nullptr);
    EXPECT_EQ(first->getRegistryName(), "Groups");
    EXPECT_EQ(first->getName(), "Groups");
    EXPECT_TRUE(first->isXmlPending());
    EXPECT_EQ(first->getPendingXmlFile(), "groups.xml");
    EXPECT_EQ(host.readCount("groups.xml"), 0);  // read at the first refresh, not here

    EXPECT_EQ(registry.acquire("Groups"), first);
    EXPECT_EQ(registry.refCount("Groups"), 2u);
    registry.release("Groups");
    EXPECT_EQ(registry.getLayout("Groups"), first);
    registry.release("Groups");
    // With the count at zero the screen is no longer handed out by getLayout, but it still exists
    // until unloadUnused runs.
    EXPECT_EQ(registry.getLayout("Groups"), nullptr);
    EXPECT_TRUE(registry.isCreated("Groups"));
    // One release too many must leave the count at zero; an unsigned count that wrapped would keep
    // the screen from ever being unused.
    registry.release("Groups");
    EXPECT_EQ(registry.refCount("Groups"), 0u);

    registry.unloadUnused();
    EXPECT_FALSE(registry.isCreated("Groups"));
    EXPECT_EQ(CountingLayout::destroyed, 1);
}

TEST_F(LayoutManagerTest, UnknownNamesAndClassesDoNoHarm) {
    EXPECT_EQ(registry.acquire("Nowhere"), nullptr);
    EXPECT_FALSE(registry.isCreated("Nowhere"));
    registry.release("Nowhere");
    registry.release("Menu");  // declared but never acquired
    EXPECT_FALSE(registry.isCreated("Menu"));

    // A class that is not registered, or not a screen, gives a plain screen loaded from its file.
    for (const char* name : {"Odd", "Widgetish"}) {
        Layout* layout = registry.acquire(name);
        ASSERT_NE(layout, nullptr) << name;
        // Compares the exact type, since a cast to Layout would also accept a subclass.
        EXPECT_EQ(typeid(*layout), typeid(Layout)) << name;
        layout->refresh();
        EXPECT_NE(layout->findChild("inside", false), nullptr) << name;
    }
}

TEST_F(LayoutManagerTest, UnloadAllExceptKeepsOnlyThatScreenWhateverTheCounts) {
    Layout* groups = registry.acquire("Groups");
    registry.acquire("Menu");
    registry.acquire("Odd");
    // Groups now has no holder while Menu and Odd have one each, so a choice based on counts would
    // keep the wrong screens.
    registry.release("Groups");
    registry.unloadAllExcept(groups);
    EXPECT_TRUE(registry.isCreated("Groups"));
    EXPECT_FALSE(registry.isCreated("Menu"));
    EXPECT_FALSE(registry.isCreated("Odd"));
    // Of the three screens only Groups is a CountingLayout, so zero here means that the kept
    // screen was not destroyed and made again.
    EXPECT_EQ(CountingLayout::destroyed, 0);
}

TEST_F(LayoutManagerTest, AspectChangeTakesEveryScreenDownAndForgetsTheDeclarations) {
    EventDispatcher::instance()->addListener(event_names::kSystemAspectChangingEvent, &registry);
    registry.acquire("Groups");
    registry.acquire("Menu");
    Event event(event_names::kSystemAspectChangingEvent);
    // False means that the registry does not consume the event, so listeners after it are still
    // told.
    EXPECT_FALSE(EventDispatcher::instance()->dispatch(&event));
    // Menu is a plain Layout and is not counted, so one is the full number for Groups.
    EXPECT_EQ(CountingLayout::deactivated, 1);
    EXPECT_EQ(CountingLayout::unloaded, 1);
    EXPECT_EQ(CountingLayout::destroyed, 1);
    EXPECT_FALSE(registry.isCreated("Menu"));
    EXPECT_TRUE(registry.getEntries().empty());
    // The declarations went with the screens, so no name can be acquired until a file is loaded
    // again, as below.
    EXPECT_EQ(registry.acquire("Groups"), nullptr);

    registry.loadLayoutsXml("layouts.xml");
    EXPECT_NE(registry.acquire("Groups"), nullptr);
}

TEST_F(LayoutManagerTest, DestructionDeletesEveryScreen) {
    {
        LayoutManager local;
        local.addLayoutEntry("TestCountingLayout", "A", "");
        local.addLayoutEntry("TestCountingLayout", "B", "");
        local.acquire("A");
        local.acquire("B");
        // B has no holder left and A still has one, yet both must be deleted with the registry.
        local.release("B");
    }
    EXPECT_EQ(CountingLayout::destroyed, 2);
    // Destruction skips deactivate(), unlike the aspect change, which calls it on each screen
    // first.
    EXPECT_EQ(CountingLayout::deactivated, 0);
}

// Holders that keep a screen across frames see it go when the registry deletes it.
TEST_F(LayoutManagerTest, ReferencesToADeletedScreenTurnNull) {
    WidgetRef screen = registry.acquire("Menu");
    WidgetRef other = registry.acquire("Groups");
    ASSERT_TRUE(screen);
    // The reference yields a Widget pointer. The downcast holds because the object came from
    // acquire, which returns a Layout.
    registry.unloadAllExcept(static_cast<Layout*>(other.get()));
    EXPECT_FALSE(screen);
    EXPECT_EQ(screen.get(), nullptr);
    EXPECT_TRUE(other);
}

}  // namespace
