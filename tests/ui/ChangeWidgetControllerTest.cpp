#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ImageWidgetSupport.h"

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/ObjectFactory.h"
#include "ui/layouts/ChangeWidgetController.h"
#include "ui/layouts/Layout.h"
#include "ui/layouts/LayoutManager.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/JImage.h"

namespace {

using Log = std::vector<std::string>;

// A screen that writes its lifecycle calls into a shared log.
class Screen : public Layout {
  public:
    Screen(const std::string& name, Log& log) : log_(log) { setName(name); }
    void refresh() override {
        log_.push_back(getName() + ".refresh");
        Layout::refresh();
    }
    void activate() override {
        log_.push_back(getName() + ".activate");
        Layout::activate();
    }
    void deactivate() override {
        log_.push_back(getName() + ".deactivate");
        Layout::deactivate();
    }
    void unloadResources() override {
        log_.push_back(getName() + ".unload");
        Layout::unloadResources();
    }
    void update(double& dt) override {
        log_.push_back(getName() + ".update " + std::to_string(static_cast<int>(dt)));
        Layout::update(dt);
    }
    void drawSelf() override { log_.push_back(getName() + ".draw"); }

  private:
    Log& log_;
};

// Owns the screens, counts the controller's references and logs what the controller asks.
class Owner : public ChangeWidgetControllerDelegate {
  public:
    explicit Owner(Log& log) : log_(log) {}

    Screen* add(const std::string& name) {
        auto screen = std::make_unique<Screen>(name, log_);
        Screen* raw = screen.get();
        screens_[name] = std::move(screen);
        return raw;
    }
    void onWidgetWillChange(ChangeWidgetController*, const std::string& name) override {
        log_.push_back("will " + name);
    }
    void onWidgetDidChange(ChangeWidgetController*, const std::string& name) override {
        log_.push_back("did " + name);
    }
    Widget* getWidget(ChangeWidgetController*, const std::string& name) override {
        const auto found = screens_.find(name);
        return found != screens_.end() && refs[name] > 0 ? found->second.get() : nullptr;
    }
    Widget* acquireWidget(ChangeWidgetController*, const std::string& name) override {
        const auto found = screens_.find(name);
        if (found == screens_.end()) return nullptr;
        ++refs[name];
        ++acquires[name];
        return found->second.get();
    }
    void releaseWidget(ChangeWidgetController*, const std::string& name) override {
        --refs[name];
        ++releases[name];
    }

    std::map<std::string, int> refs;
    std::map<std::string, int> acquires;
    std::map<std::string, int> releases;

  private:
    Log& log_;
    std::map<std::string, std::unique_ptr<Screen>> screens_;
};

// Hears "event_widget_did_change" and keeps the names it carried.
struct DidChangeListener : EventListener {
    DidChangeListener() { EventDispatcher::instance()->addListener(event_names::kEventWidgetDidChange, this); }
    bool onEvent(Event* event) override {
        names.push_back(*static_cast<std::string*>(event->userData));
        return false;
    }
    std::vector<std::string> names;
};

class ChangeWidgetControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ObjectFactory::registerLayoutSwitchAnimations();
        for (const char* name : {"A", "B", "C", "Pop"}) owner.add(name);
        controller.setDelegate(&owner);
    }

    void step(double ms = 16.0) {
        double dt = ms;
        controller.update(dt);
    }
    // Requests name and runs the update that takes it up.
    void go(const std::string& name, const std::string& animation = "") {
        controller.changeWidget(name, animation);
        step();
    }
    std::vector<std::string> history() const {
        return {controller.history().begin(), controller.history().end()};
    }
    bool logged(const std::string& entry) const {
        for (const std::string& e : log)
            if (e == entry) return true;
        return false;
    }

    ScalerScope scaler{1366, 768};
    FakeUiHost host;
    Log log;
    Owner owner{log};
    DidChangeListener didChange;
    ChangeWidgetController controller;
};

TEST_F(ChangeWidgetControllerTest, SwitchWithoutAnimationRunsEveryStepInOneUpdate) {
    go("A");
    log.clear();
    controller.changeWidget("B", "");
    EXPECT_TRUE(controller.isBusy());
    step(20);
    EXPECT_EQ(log, (Log{"A.deactivate", "B.refresh", "will B", "B.update 0", "B.activate", "A.unload", "did B"}));
    EXPECT_EQ(controller.currentName(), "B");
    EXPECT_TRUE(controller.oldName().empty());
    EXPECT_FALSE(controller.isBusy());
    EXPECT_EQ(history(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(owner.refs["A"], 0);
    EXPECT_EQ(owner.refs["B"], 1);
    EXPECT_EQ(didChange.names, (std::vector<std::string>{"A", "B"}));

    log.clear();
    step(20);
    EXPECT_EQ(log, (Log{"B.update 20"}));
}

TEST_F(ChangeWidgetControllerTest, RequestForTheCurrentScreenOnlyQueuesItsLoading) {
    go("A");
    log.clear();
    controller.changeWidget("A", "crossfade");
    EXPECT_FALSE(controller.isBusy());
    EXPECT_EQ(controller.loadQueueSize(), 1u);
    step();
    EXPECT_EQ(log, (Log{"A.update 16"}));
    EXPECT_EQ(history(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(owner.refs["A"], 1);  // acquired once by the controller, whatever it asks
}

// A request that arrives while another one waits, or while an animation runs, is kept and taken
// up when the running switch has ended; a later one replaces it.
TEST_F(ChangeWidgetControllerTest, RequestsDuringASwitchWaitAndTheLastOneWins) {
    go("A");
    controller.changeWidget("B", "");
    controller.changeWidget("C", "");
    ASSERT_TRUE(controller.nextRequest().has_value());
    step();
    EXPECT_EQ(controller.currentName(), "B");
    step();
    EXPECT_EQ(controller.currentName(), "C");

    controller.changeWidget("A", "crossfade");
    step();
    ASSERT_TRUE(controller.isAnimating());
    controller.changeWidget("B", "");
    controller.changeWidget("Pop", "");
    EXPECT_EQ(controller.nextRequest()->first, "Pop");
    for (int i = 0; i < 40 && controller.currentName() != "Pop"; ++i) step(50);
    EXPECT_EQ(controller.currentName(), "Pop");
    EXPECT_EQ(history(), (std::vector<std::string>{"A", "B", "C", "A", "Pop"}));
    EXPECT_EQ(owner.refs["B"], 0);
}

TEST_F(ChangeWidgetControllerTest, CrossfadeDrawsTheOldScreenUnderTheNewUntilItEnds) {
    go("A");
    Widget* a = owner.getWidget(&controller, "A");
    controller.changeWidget("B", "crossfade");
    step(16);
    Widget* b = owner.getWidget(&controller, "B");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(controller.isBusy());
    EXPECT_EQ(controller.oldName(), "A");
    EXPECT_FLOAT_EQ(b->getAlpha(), 0.0f);
    EXPECT_EQ(didChange.names, (std::vector<std::string>{"A"}));

    log.clear();
    step(250);
    EXPECT_NEAR(b->getAlpha(), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(a->getAlpha(), 1.0f);
    EXPECT_EQ(log, (Log{"B.update 250", "A.update 250"}));  // the incoming screen first
    log.clear();
    controller.draw();
    EXPECT_EQ(log, (Log{"A.draw", "B.draw"}));

    step(250);  // the animation ends; the switch finishes in the same update
    EXPECT_FALSE(controller.isBusy());
    EXPECT_FLOAT_EQ(b->getAlpha(), 1.0f);
    EXPECT_EQ(owner.refs["A"], 0);
    EXPECT_EQ(didChange.names, (std::vector<std::string>{"A", "B"}));
    log.clear();
    controller.draw();
    EXPECT_EQ(log, (Log{"B.draw"}));
}

// A request counts as handled once taken to its end: a switch when its animation has ended, a
// back that only refreshes the current screen at once; one for the current screen is no request.
TEST_F(ChangeWidgetControllerTest, ARequestCountsAsHandledOnceTakenToItsEnd) {
    EXPECT_EQ(controller.handledCount(), 0);
    go("A");
    EXPECT_EQ(controller.handledCount(), 1);
    controller.changeWidget("B", "crossfade");
    step(16);
    step(250);
    EXPECT_TRUE(controller.isBusy());
    EXPECT_EQ(controller.handledCount(), 1);
    step(250);
    EXPECT_FALSE(controller.isBusy());
    EXPECT_EQ(controller.handledCount(), 2);

    controller.changeWidget("B", "");
    step();
    EXPECT_EQ(controller.handledCount(), 2);

    controller.changeWidgetNow("A");
    controller.replaceHistory({});
    go(ChangeWidgetController::kBack);
    EXPECT_EQ(controller.currentName(), "A");
    EXPECT_EQ(controller.handledCount(), 3);
}

TEST_F(ChangeWidgetControllerTest, CrossfadeTwoFadesBothAndRestoresTheirAlpha) {
    go("A");
    Widget* a = owner.getWidget(&controller, "A");
    controller.changeWidget("B", "crossfade2");
    step(16);
    step(125);
    Widget* b = owner.getWidget(&controller, "B");
    EXPECT_NEAR(a->getAlpha(), 0.75f, 0.01f);
    EXPECT_NEAR(b->getAlpha(), 0.25f, 0.01f);
    step(400);
    EXPECT_FLOAT_EQ(a->getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(b->getAlpha(), 1.0f);
}

TEST_F(ChangeWidgetControllerTest, UnknownOrInstantAnimationSwitchesInOneUpdate) {
    go("A");
    for (const char* animation : {"none", "no_such_animation", ""}) {
        const std::string target = controller.currentName() == "A" ? "B" : "A";
        controller.changeWidget(target, animation);
        step();
        EXPECT_EQ(controller.currentName(), target) << animation;
        EXPECT_FALSE(controller.isBusy()) << animation;
        EXPECT_FLOAT_EQ(owner.getWidget(&controller, target)->getAlpha(), 1.0f) << animation;
    }
}

TEST_F(ChangeWidgetControllerTest, HistoryRecordsEachEntryOnceInARow) {
    go("A");
    go("B");
    go("A");
    EXPECT_EQ(history(), (std::vector<std::string>{"A", "B", "A"}));

    go(ChangeWidgetController::kBack);
    EXPECT_EQ(controller.currentName(), "B");
    EXPECT_EQ(history(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(ChangeWidgetControllerTest, BackWithOnlyTheCurrentScreenRefreshesIt) {
    go("A");
    log.clear();
    go(ChangeWidgetController::kBack);
    EXPECT_EQ(controller.currentName(), "A");
    EXPECT_TRUE(controller.history().empty());
    EXPECT_EQ(log, (Log{"A.deactivate", "A.unload", "A.refresh", "A.activate"}));
    EXPECT_EQ(owner.refs["A"], 1);
}

TEST_F(ChangeWidgetControllerTest, IntermediateScreensAreNeverRecorded) {
    owner.add("Pause");
    go("A");
    go("B");
    host.board.addMessage("intermediate_Pause", "1");
    go("Pause");
    EXPECT_EQ(history(), (std::vector<std::string>{"A", "B"}));
    // Leaving it takes the message off the board, and back does not shorten the history.
    go(ChangeWidgetController::kBack);
    EXPECT_FALSE(host.board.hasMessage("intermediate_Pause"));
    EXPECT_EQ(controller.currentName(), "B");
    EXPECT_EQ(history(), (std::vector<std::string>{"A", "B"}));

    // The attribute does the same; going on to B again records B once.
    go("A");
    auto* pop = static_cast<Screen*>(owner.getWidget(&controller, "A"));
    ASSERT_NE(pop, nullptr);
    owner.add("Sheet");
    host.addFile("sheet.xml", R"(<Layout intermediate="1"/>)");
    controller.changeWidget("Sheet", "");
    owner.getWidget(&controller, "Sheet")->setXml("sheet.xml");
    step();
    EXPECT_TRUE(owner.getWidget(&controller, "Sheet")->isIntermediate());
    go("A");
    EXPECT_EQ(history(), (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(ChangeWidgetControllerTest, BackFromAnIntermediateScreenKeepsTheHistory) {
    owner.add("Pause");
    go("A");
    host.board.addMessage("intermediate_Pause", "1");
    go("Pause");
    go(ChangeWidgetController::kBack);
    EXPECT_EQ(controller.currentName(), "A");
    EXPECT_EQ(history(), (std::vector<std::string>{"A"}));
}

TEST_F(ChangeWidgetControllerTest, BackToAndPopTo) {
    go("A");
    go("B");
    go("C");
    go("Pop");
    controller.popTo({"A", "B"});
    EXPECT_EQ(history(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(controller.currentName(), "Pop");

    go("C");
    controller.backTo({"A"}, "");
    step();
    EXPECT_EQ(controller.currentName(), "A");
    EXPECT_EQ(history(), (std::vector<std::string>{"A"}));

    go("B");
    go("C");
    // No entry matches: the history runs empty and the oldest entry is entered and recorded.
    controller.backTo({"Nowhere"}, "");
    step();
    EXPECT_EQ(controller.currentName(), "A");
    EXPECT_EQ(history(), (std::vector<std::string>{"A"}));
}

TEST_F(ChangeWidgetControllerTest, WithoutHistoryNothingIsRecorded) {
    controller.setHistoryEnabled(false);
    go("A");
    go("B");
    EXPECT_TRUE(controller.history().empty());
    controller.backTo({"A"}, "");
    step();
    EXPECT_EQ(controller.currentName(), "B");  // backTo found nothing to enter
    // Back needs the history: the request is ignored, never taken as a screen name.
    log.clear();
    go(ChangeWidgetController::kBack);
    EXPECT_EQ(controller.currentName(), "B");
    EXPECT_EQ(log, (Log{"B.update 16"}));
}

TEST_F(ChangeWidgetControllerTest, ChangeWidgetNowSwitchesAtOnceWithoutHistory) {
    go("A");
    log.clear();
    controller.changeWidgetNow("B");
    EXPECT_EQ(log, (Log{"A.deactivate", "A.unload", "B.refresh", "B.activate"}));
    EXPECT_EQ(controller.currentName(), "B");
    EXPECT_EQ(history(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(owner.refs["A"], 0);
    EXPECT_EQ(owner.refs["B"], 1);
    controller.changeWidgetNow(ChangeWidgetController::kBack);
    controller.changeWidgetNow("");
    EXPECT_EQ(controller.currentName(), "B");
}

// Every screen the controller acquires is released once, when it has been current and is left.
TEST_F(ChangeWidgetControllerTest, EveryAcquiredScreenIsReleasedOnce) {
    go("A");
    controller.preload("C");
    go("B");
    EXPECT_EQ(owner.refs["C"], 1);  // preloaded: held until it has been current
    go("C");
    go("A");
    go("B");
    for (const char* name : {"A", "B", "C"}) EXPECT_EQ(owner.acquires[name], owner.releases[name] + owner.refs[name]) << name;
    EXPECT_EQ(owner.refs["A"], 0);
    EXPECT_EQ(owner.refs["B"], 1);
    EXPECT_EQ(owner.refs["C"], 0);
    EXPECT_EQ(controller.acquiredNames(), (std::set<std::string>{"B"}));
}

TEST_F(ChangeWidgetControllerTest, WithoutADelegateNamesAndHistoryStillChange) {
    ChangeWidgetController bare;
    double dt = 16.0;
    bare.changeWidget("A", "crossfade");
    bare.update(dt);
    EXPECT_TRUE(bare.isAnimating());
    bare.changeWidget("B", "");
    for (int i = 0; i < 3; ++i) {
        double late = 600.0;
        bare.update(late);
    }
    EXPECT_EQ(bare.currentName(), "B");
    EXPECT_EQ(std::vector<std::string>(bare.history().begin(), bare.history().end()),
              (std::vector<std::string>{"A", "B"}));
    bare.draw();
}

// --- loading in slices, with the registry as the owner ------------------------------------------

// A widget whose resource loading takes 2 ms of the host's clock.
struct SlowWidget : Widget {
    static inline FakeUiHost* host = nullptr;
    static inline int loads = 0;
    void loadOwnResources(bool) override {
        ++loads;
        host->clockMs += 2;
    }
};

// The registry answers for the controller, as the Application does.
class RegistryOwner : public ChangeWidgetControllerDelegate {
  public:
    explicit RegistryOwner(LayoutManager& registry) : registry_(registry) {}
    void onWidgetWillChange(ChangeWidgetController*, const std::string&) override {}
    void onWidgetDidChange(ChangeWidgetController*, const std::string&) override {}
    Widget* getWidget(ChangeWidgetController*, const std::string& name) override { return registry_.getLayout(name); }
    Widget* acquireWidget(ChangeWidgetController*, const std::string& name) override {
        return registry_.acquire(name);
    }
    void releaseWidget(ChangeWidgetController*, const std::string& name) override { registry_.release(name); }

  private:
    LayoutManager& registry_;
};

class NavigationLoadingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ObjectFactory::registerWidgets();
        ObjectFactory::registerLayouts();
        ObjectFactory::registerLayoutSwitchAnimations();
        ObjectFactory::instance()->registerClass<SlowWidget>("TestSlowWidget");
        SlowWidget::host = &host;
        SlowWidget::loads = 0;
        std::string heavy = "<Layout preload=\"Menu,Heavy\">";
        for (int i = 0; i < 10; ++i) heavy += "<TestSlowWidget/>";
        heavy += "</Layout>";
        host.addFile("heavy.xml", heavy);
        host.addFile("menu.xml", R"(<Layout preload="Heavy"/>)");
        registry.addLayoutEntry("Layout", "Menu", "menu.xml");
        registry.addLayoutEntry("Layout", "Heavy", "heavy.xml");
        registry.addLayoutEntry("Layout", "Other", "menu.xml");
        controller.setDelegate(&owner);
    }
    void step(double ms = 16.0) {
        double dt = ms;
        controller.update(dt);
    }

    ScalerScope scaler{1366, 768};
    FakeUiHost host;
    LayoutManager registry;
    RegistryOwner owner{registry};
    ChangeWidgetController controller;
};

TEST_F(NavigationLoadingTest, PreloadingSpendsAtMostTheBudgetPerUpdate) {
    controller.changeWidget("Menu", "");
    step();
    // The menu's preload list queued the heavy screen; each update loads until 5 ms have passed.
    ASSERT_TRUE(registry.isCreated("Heavy"));
    std::vector<int> perUpdate{SlowWidget::loads};
    int before = SlowWidget::loads;
    for (int i = 0; i < 6 && controller.loadQueueSize() > 0; ++i) {
        step();
        perUpdate.push_back(SlowWidget::loads - before);
        before = SlowWidget::loads;
    }
    for (int n : perUpdate) EXPECT_LE(n, 3);
    EXPECT_EQ(SlowWidget::loads, 10);
    EXPECT_GE(perUpdate.size(), 4u);
    // Deferred loads leave the resources pending, so showing the screen loads them again.
    controller.changeWidget("Heavy", "");
    step();
    EXPECT_EQ(SlowWidget::loads, 20);
}

TEST_F(NavigationLoadingTest, TheScreenSwitchedToFinishesTheQueueAtOnce) {
    controller.changeWidget("Menu", "");
    step();
    controller.changeWidget("Heavy", "");
    step();
    EXPECT_EQ(controller.currentName(), "Heavy");
    // Heavy's preload list names Menu, the screen just left: it goes, and is loaded again in slices
    // (a way back to it and forth again never loads in one frame).
    EXPECT_EQ(registry.refCount("Menu"), 1u);
    EXPECT_TRUE(registry.isCreated("Menu"));
    for (int i = 0; i < 10 && controller.loadQueueSize() > 0; ++i) step();
    EXPECT_EQ(controller.loadQueueSize(), 0u);
    // Back and forth again: the heavy screen, left for the menu that preloads it, is loaded in slices
    // too and the switch to it finds nothing left to load.
    controller.changeWidget("Menu", "");
    step();
    EXPECT_EQ(registry.refCount("Heavy"), 1u);
    const int before = SlowWidget::loads;
    step();
    EXPECT_LE(SlowWidget::loads - before, 3);
    for (int i = 0; i < 10 && controller.loadQueueSize() > 0; ++i) step();
    EXPECT_EQ(controller.loadQueueSize(), 0u);
}

// A screen deleted while it waits in the loading queue or while a switch animation holds it is
// skipped: the switch completes without touching it.
TEST_F(NavigationLoadingTest, ScreensDeletedWhileHeldAreSkipped) {
    controller.changeWidget("Menu", "");
    step();
    ASSERT_GT(controller.loadQueueSize(), 0u);
    registry.unloadAllExcept(registry.getLayout("Menu"));
    step();
    EXPECT_EQ(controller.loadQueueSize(), 0u);

    controller.changeWidget("Other", "crossfade2");
    step();
    ASSERT_TRUE(controller.isAnimating());
    registry.unloadAllExcept(registry.getLayout("Other"));  // the outgoing menu goes
    for (int i = 0; i < 40 && controller.isBusy(); ++i) step(50);
    EXPECT_FALSE(controller.isBusy());
    EXPECT_EQ(controller.currentName(), "Other");
    controller.draw();
}

}  // namespace

// Screens with pictures over a real image cache: the loader decodes what a budgeted preload asks
// for, and each picture's texture costs 3 ms on the host's clock.
class NavigationPicturesTest : public ImageWidgetTest {
  protected:
    struct TimedGl : RecordingGlBackend {
        explicit TimedGl(FakeUiHost& clock) : host(clock) {}
        void texImage2D(GLenum target, GLint internalFormat, GLsizei w, GLsizei h, GLenum format, GLenum type,
                        const void* data) override {
            host.clockMs += 3;
            RecordingGlBackend::texImage2D(target, internalFormat, w, h, format, type, data);
        }
        FakeUiHost& host;
    };

    void SetUp() override {
        ImageWidgetTest::SetUp();
        ObjectFactory::registerLayouts();
        for (const char* name : {"far", "near", "knob", "glow", "mist"}) picture(std::string("ui/") + name + ".png", 8, 8);
        host.addFile("menu.xml", R"(<Layout preload="Pictures"/>)");
        host.addFile("plain.xml", "<Layout/>");
        host.addFile("pictures.xml", R"(<Layout><Image name="far" image="ui/far.png"/>
            <Image name="near" image="ui/near.png"/><Button name="knob" image="ui/knob.png"/>
            <Widget><Image name="glow" image="ui/glow.png"/><Image name="mist" image="ui/mist.png"/></Widget></Layout>)");
        registry.addLayoutEntry("Layout", "Menu", "menu.xml");
        registry.addLayoutEntry("Layout", "Plain", "plain.xml");
        registry.addLayoutEntry("Layout", "Pictures", "pictures.xml");
        controller.setDelegate(&owner);
    }
    void step() {
        double dt = 16.0;
        controller.update(dt);
    }
    size_t textures() const { return timed.calls("texImage2D").size(); }
    // Updates until the preloading and its textures are done (bounded), with the textures each made.
    std::vector<size_t> stepUntilLoaded() {
        std::vector<size_t> perUpdate;
        for (int i = 0; i < 2000 && (controller.loadQueueSize() > 0 || controller.isMakingTextures()); ++i) {
            const size_t before = textures();
            step();
            perUpdate.push_back(textures() - before);
            if (textures() == before) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return perUpdate;
    }

    TimedGl timed{host};
    LayoutManager registry;
    RegistryOwner owner{registry};
    ChangeWidgetController controller;
};

// The pictures of a screen preloaded in slices get their textures in later slices, a few per
// update within the budget; the switch to the screen then decodes none of them again (their files
// are gone by then) and makes no texture.
TEST_F(NavigationPicturesTest, APreloadedScreensPicturesAreReadyBeforeTheSwitch) {
    controller.changeWidget("Menu", "");
    step();
    const std::vector<size_t> perUpdate = stepUntilLoaded();
    EXPECT_FALSE(controller.isMakingTextures());
    EXPECT_EQ(textures(), 5u);
    for (size_t made : perUpdate) EXPECT_LE(made, 2u) << "3 ms each, within 5 ms";
    for (const char* name : {"far", "near", "knob", "glow", "mist"}) {
        const std::string file = std::string("ui/") + name + ".png";
        const auto record = manager->findRecord(manager->cacheKeyOf(file, false, 0));
        ASSERT_TRUE(record) << name;
        EXPECT_EQ(record->state, ImageManager::kReady) << name;
        EXPECT_EQ(record->refCount, 0u) << name << ": held only once the screen takes it";
        std::filesystem::remove("resolution/A/" + file);
    }

    controller.changeWidget("Pictures", "");
    step();
    ASSERT_EQ(controller.currentName(), "Pictures");
    EXPECT_EQ(textures(), 5u);
    Widget* screen = registry.getLayout("Pictures");
    for (const char* name : {"far", "near", "knob", "glow", "mist"}) {
        auto* image = dynamic_cast<JImage*>(screen->findChild(name, true));
        ASSERT_NE(image, nullptr) << name;
        EXPECT_NE(image->getImage(), nullptr) << name;
        EXPECT_EQ(refs(std::string("ui/") + name + ".png"), 1u) << name;
    }
}

// A controller that preloaded nothing leaves the pictures decoded for others to whoever takes them.
TEST_F(NavigationPicturesTest, OnlyAPreloadingControllerMakesTextures) {
    ASSERT_TRUE(manager->loadInBackground("ui/far.png", false, false, 0));
    controller.changeWidget("Plain", "");
    for (int i = 0; i < 3; ++i) step();
    EXPECT_FALSE(controller.isMakingTextures());
    EXPECT_EQ(textures(), 0u);
    EXPECT_EQ(manager->findRecord(manager->cacheKeyOf("ui/far.png", false, 0))->state, ImageManager::kDecoded);
}
