// The artifacts menu and the artifact screen of the bundled data, run by the Application in every
// screen shape: the menu reached from the play menu and from the notification, the states of the
// artifacts, an artifact assembled by taps (wrongly, then rightly) and the hints of its dialog.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/BundledPlayFixture.h"
#include "app/LinuxZAApp.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/Localization.h"
#include "foundation/SharedNames.h"
#include "foundation/TextTemplate.h"
#include "game/Game.h"
#include "game/GameFlowServices.h"
#include "game/ProgressServices.h"
#include "graphics/ScreenScaler.h"
#include "modes/artifacts/ArtHintItem.h"
#include "modes/artifacts/ArtifactMng.h"
#include "modes/artifacts/ArtifactsDesc.h"
#include "modes/artifacts/LayoutArtifact.h"
#include "modes/artifacts/LayoutArtifactsMenu.h"
#include "screens/ScreenNames.h"
#include "screens/hints/HintDialog.h"
#include "screens/widgets/ElementImage.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/WidgetTransform.h"

namespace {

struct Shape {
    int width;
    int height;
};

// A hint good that counts what is spent.
class CountedGood : public FlowCommodity {
  public:
    explicit CountedGood(uint32_t held) : held_(held) {}
    uint32_t count() override { return held_; }
    void add(uint32_t amount, bool) override { held_ += amount; }
    void use(uint32_t amount) override { held_ -= std::min(held_, amount); }

  private:
    uint32_t held_;
};

// The Application with hint goods of the test's own, as the shop will give them.
class GoodsApplication : public Application {
  public:
    FlowCommodity* findCommodity(const std::string& name) const override {
        const auto found = goods.find(name);
        return found != goods.end() ? found->second.get() : nullptr;
    }
    std::map<std::string, std::unique_ptr<CountedGood>> goods;
};

// Counts the events of the given names and keeps the submitted elements of each attempt.
class ArtifactEvents : public EventListener {
  public:
    explicit ArtifactEvents(std::vector<std::string> names) : names_(std::move(names)) {
        for (const std::string& name : names_) EventDispatcher::instance()->addListener(name, this);
    }
    ~ArtifactEvents() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    bool onEvent(Event* event) override {
        ++counts[std::string(event->name)];
        if (event->name == event_names::kEventArtifactCreationAttempt && event->userData != nullptr)
            attempts.push_back(*static_cast<const std::vector<std::string>*>(event->userData));
        return false;
    }
    std::map<std::string, int> counts;
    std::vector<std::vector<std::string>> attempts;

  private:
    std::vector<std::string> names_;
};

// The notification log, until the game has its own.
class RecordingLog : public NotificationLog {
  public:
    RecordingLog() : previous_(notificationLog()) { setNotificationLog(this); }
    ~RecordingLog() override { setNotificationLog(previous_); }
    void addNotification(const NotificationInfo& info) override { entries.push_back(info); }
    std::vector<NotificationInfo> getNotifications() const override { return entries; }
    std::vector<NotificationInfo> entries;

  private:
    NotificationLog* previous_;
};

std::string text(const std::string& key) {
    return gLocalization->getText(key);
}

class ArtifactScreensTest : public BundledPlayTest, public ::testing::WithParamInterface<Shape> {
  protected:
    ArtifactScreensTest() : BundledPlayTest("artifact-screens") {}
    void SetUp() override {
        BundledPlayTest::SetUp();
        ScreenScaler::instance().screenWidth = GetParam().width;
        ScreenScaler::instance().screenHeight = GetParam().height;
    }
    void start() {
        auto core = std::make_unique<GoodsApplication>();
        shop = core.get();
        firstName = "Ada";
        ASSERT_NO_FATAL_FAILURE(startOnBundledData(std::move(core)));
        ASSERT_TRUE(reach("MainMenu", 500));
    }
    using BundledPlayTest::tap;
    // A tap in the middle of the widget, as the player's.
    void tap(Widget* widget) {
        ASSERT_NE(widget, nullptr);
        const ofRectangle b = widget->getBounds();
        tap(WidgetTransform::transformPoint(widget->getGlobalTransform(),
                                            ofPoint(b.x + b.width / 2, b.y + b.height / 2)));
        frames(1);
    }
    // Opens the elements of the weather vane in its game.
    void openVaneElements() {
        Game* game = app->getGameFlowRef().getCurrentGame("main_game_1");
        ASSERT_NE(game, nullptr);
        for (const char* name : {"Gust", "Drizzle", "Haze"}) {
            ASSERT_NE(game->findElement(name), nullptr) << name;
            game->openElement(name, 0, false);
        }
    }
    template <class T>
    T* current() {
        return dynamic_cast<T*>(app->getCurrentLayout());
    }
    JMessageBox* box() { return dynamic_cast<JMessageBox*>(app->getDialogManager().getCurrentDialog()); }
    std::string boxMessage() {
        JMessageBox* shown = box();
        if (shown == nullptr) return "";
        const auto found = shown->getFieldTexts().find(JMessageBox::kMessage);
        return found != shown->getFieldTexts().end() ? found->second : "";
    }
    void closeBox() {
        app->getDialogManager().clear();
        frames(30);
    }
    std::string stateOf(LayoutArtifactsMenu& menu, const std::string& id) {
        Widget* tile = menu.findChild("list", true)->findChild(id, false);
        if (tile == nullptr) return "(no tile)";
        auto* state = dynamic_cast<Label*>(tile->findChild("state", true));
        return state != nullptr ? state->getText() : "(no state)";
    }
    Widget* listed(LayoutArtifact& screen, const std::string& element) {
        return screen.findChild("elements", true)->findChild(element, true);
    }
    Widget* slotElement(LayoutArtifact& screen, int index) {
        Widget* slot = screen.findChild("slots", true)->findChild("slot_" + std::to_string(index), false);
        return slot != nullptr ? slot->findChild("element", false) : nullptr;
    }
    // From the main menu through the play menu's artifacts button to the artifacts menu.
    void openMenuFromPlayMenu() {
        app->gotoLayout("PlayMenu", "");
        ASSERT_TRUE(reach("PlayMenu"));
        tap(app->getCurrentLayout()->findChild("artifacts", true));
        ASSERT_TRUE(reach(screen_names::kArtifactsMenu)) << app->getNavigation().currentName();
    }

    // The Application, with the test's hint goods.
    GoodsApplication* shop = nullptr;
};

TEST_P(ArtifactScreensTest, TheMenuShowsEveryArtifactInItsStateAndOpensTheAvailableOne) {
    start();
    ArtifactEvents heard({event_names::kEventArtifactListOpen});
    openMenuFromPlayMenu();
    EXPECT_EQ(heard.counts[event_names::kEventArtifactListOpen], 1);
    auto* menu = current<LayoutArtifactsMenu>();
    ASSERT_NE(menu, nullptr);
    ArtifactMng* artifacts = app->getArtifacts();
    ASSERT_EQ(menu->findChild("list", true)->getChildren().size(), artifacts->getArtifacts().size());
    // Nothing of the sample game's start opens an artifact: all locked, shown with their game.
    const std::string locked =
        formatTemplate(text(artifact_texts::kStateLocked), {text("EPISODE_MAIN_GAME_1")});
    EXPECT_EQ(locked.find('%'), std::string::npos);
    for (const auto& artifact : artifacts->getArtifacts()) EXPECT_EQ(stateOf(*menu, artifact->id), locked);
    auto* count = dynamic_cast<Label*>(menu->findChild("count", true));
    ASSERT_NE(count, nullptr);
    // The count is of all the artifacts listed, not of those that can be assembled now.
    ASSERT_GT(artifacts->getArtifacts().size(), 1u);
    EXPECT_EQ(count->getText(),
              formatTemplate(text(artifact_texts::kCount), {0, static_cast<int>(artifacts->getArtifacts().size())}));
    // A locked artifact leads nowhere.
    tap(menu->findChild("list", true)->findChild("weather_vane", false));
    frames(20);
    EXPECT_EQ(app->getNavigation().currentName(), screen_names::kArtifactsMenu);

    // Its elements opened, the weather vane can be assembled; the menu says so when shown again.
    openVaneElements();
    CommandDispatcher::instance()->send(Command("layout", {"back"}, ""));
    ASSERT_TRUE(reach("PlayMenu"));
    tap(app->getCurrentLayout()->findChild("artifacts", true));
    ASSERT_TRUE(reach(screen_names::kArtifactsMenu));
    EXPECT_EQ(heard.counts[event_names::kEventArtifactListOpen], 2);
    menu = current<LayoutArtifactsMenu>();
    EXPECT_EQ(stateOf(*menu, "weather_vane"), text(artifact_texts::kStateAvailable));
    EXPECT_EQ(stateOf(*menu, "storm_bottle"), locked);
    EXPECT_EQ(count->getText(),
              formatTemplate(text(artifact_texts::kCount), {0, static_cast<int>(artifacts->getArtifacts().size())}));
    tap(menu->findChild("list", true)->findChild("weather_vane", false));
    ASSERT_TRUE(reach(screen_names::kArtifact)) << app->getNavigation().currentName();
    auto* screen = current<LayoutArtifact>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getArtifactId(), "weather_vane");
    EXPECT_EQ(screen->getSlots(), std::vector<std::string>(3));
    // Back returns to the menu.
    tap(screen->findChild("back", true));
    EXPECT_TRUE(reach(screen_names::kArtifactsMenu)) << app->getNavigation().currentName();
}

TEST_P(ArtifactScreensTest, TheNotificationOfAnAvailableArtifactLeadsToTheMenu) {
    start();
    RecordingLog log;
    openVaneElements();
    ArtifactMng* artifacts = app->getArtifacts();
    ASSERT_EQ(artifacts->showLockNotices(), 1);
    bool found = false;
    for (const NotificationInfo& info : log.getNotifications()) {
        if (info.message != ArtifactMng::kNoticeKey) continue;
        found = true;
        CommandDispatcher::instance()->send(Command(info.clickCommand, {info.clickParam}, info.clickHandler));
    }
    ASSERT_TRUE(found);
    EXPECT_TRUE(reach(screen_names::kArtifactsMenu)) << app->getNavigation().currentName();
}

TEST_P(ArtifactScreensTest, AnArtifactIsAssembledByTapsAfterAWrongTry) {
    start();
    openVaneElements();
    ArtifactEvents heard({event_names::kEventArtifactCreation, event_names::kEventArtifactCreationAttempt});
    openMenuFromPlayMenu();
    tap(current<LayoutArtifactsMenu>()->findChild("list", true)->findChild("weather_vane", false));
    ASSERT_TRUE(reach(screen_names::kArtifact));
    auto* screen = current<LayoutArtifact>();
    ASSERT_NE(screen, nullptr);
    // The list holds the game's opened elements: the vane's and the start's.
    for (const char* name : {"Gust", "Drizzle", "Haze", "Fire"})
        EXPECT_NE(listed(*screen, name), nullptr) << name;

    // Fire, Gust and Drizzle fill the three slots in turn; a fourth finds none free.
    for (const char* name : {"Fire", "Gust", "Drizzle"}) tap(listed(*screen, name));
    EXPECT_EQ(screen->getSlots(), (std::vector<std::string>{"Fire", "Gust", "Drizzle"}));
    tap(listed(*screen, "Haze"));
    EXPECT_EQ(screen->getSlots(), (std::vector<std::string>{"Fire", "Gust", "Drizzle"}));

    tap(screen->findChild("assemble", true));
    frames(30);
    EXPECT_EQ(boxMessage(), artifact_texts::kWrong);
    EXPECT_EQ(heard.counts[event_names::kEventArtifactCreation], 0);
    ASSERT_EQ(heard.attempts.size(), 1u);
    EXPECT_EQ(heard.attempts[0], (std::vector<std::string>{"Fire", "Gust", "Drizzle"}));
    EXPECT_EQ(app->getArtifacts()->findArtifact("weather_vane")->state, Artifact::kAvailable);
    closeBox();
    EXPECT_EQ(app->getNavigation().currentName(), screen_names::kArtifact);
    EXPECT_EQ(screen->getSlots(), (std::vector<std::string>{"Fire", "Gust", "Drizzle"}));

    // A tap on Fire's slot empties it; Haze takes its place.
    tap(slotElement(*screen, 0));
    EXPECT_EQ(screen->getSlots(), (std::vector<std::string>{"", "Gust", "Drizzle"}));
    EXPECT_EQ(slotElement(*screen, 0), nullptr);
    // An element already in a slot is not put in twice.
    tap(listed(*screen, "Gust"));
    EXPECT_EQ(screen->getSlots(), (std::vector<std::string>{"", "Gust", "Drizzle"}));
    tap(listed(*screen, "Haze"));
    EXPECT_EQ(screen->getSlots(), (std::vector<std::string>{"Haze", "Gust", "Drizzle"}));
    ASSERT_NE(slotElement(*screen, 0), nullptr);
    EXPECT_EQ(dynamic_cast<ElementImage*>(slotElement(*screen, 0))->getElementName(), "Haze");

    tap(screen->findChild("assemble", true));
    ASSERT_TRUE(reach(screen_names::kArtifactDesc)) << app->getNavigation().currentName();
    frames(20);
    EXPECT_EQ(boxMessage(), artifact_texts::kAssembled);
    EXPECT_EQ(heard.counts[event_names::kEventArtifactCreation], 1);
    EXPECT_EQ(app->getArtifacts()->findArtifact("weather_vane")->state, Artifact::kOpened);
    auto* desc = current<ArtifactsDesc>();
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->getArtifactId(), "weather_vane");
    closeBox();

    // Back from the description, the artifact stands assembled and cannot be taken apart.
    tap(desc->findChild("back", true));
    ASSERT_TRUE(reach(screen_names::kArtifact)) << app->getNavigation().currentName();
    EXPECT_EQ(screen->getSlots(), (std::vector<std::string>{"Gust", "Drizzle", "Haze"}));
    EXPECT_FALSE(screen->findChild("assemble", true)->isVisible());
    EXPECT_FALSE(screen->findChild("hints", true)->isVisible());
    tap(slotElement(*screen, 0));
    EXPECT_EQ(screen->getSlots(), (std::vector<std::string>{"Gust", "Drizzle", "Haze"}));
    CommandDispatcher::instance()->send(Command("layout", {"back"}, ""));
    ASSERT_TRUE(reach(screen_names::kArtifactsMenu)) << app->getNavigation().currentName();

    // The menu shows it assembled and opens its description.
    auto* menu = current<LayoutArtifactsMenu>();
    EXPECT_EQ(stateOf(*menu, "weather_vane"), text(artifact_texts::kStateOpened));
    EXPECT_EQ(dynamic_cast<Label*>(menu->findChild("count", true))->getText(),
              formatTemplate(text(artifact_texts::kCount),
                             {1, static_cast<int>(app->getArtifacts()->getArtifacts().size())}));
    tap(menu->findChild("list", true)->findChild("weather_vane", false));
    EXPECT_TRUE(reach(screen_names::kArtifactDesc)) << app->getNavigation().currentName();
}

TEST_P(ArtifactScreensTest, TheHintsOfTheDialogFillTheSlotsAndSpendTheirGoods) {
    start();
    openVaneElements();
    for (const char* name : {"hint1", "hint2", "hint3"}) shop->goods[name] = std::make_unique<CountedGood>(1);
    shop->goods["hint3"] = std::make_unique<CountedGood>(0);
    ArtifactEvents heard({event_names::kEventHintUse});
    openMenuFromPlayMenu();
    tap(current<LayoutArtifactsMenu>()->findChild("list", true)->findChild("weather_vane", false));
    ASSERT_TRUE(reach(screen_names::kArtifact));
    auto* screen = current<LayoutArtifact>();
    tap(listed(*screen, "Fire"));
    ASSERT_EQ(screen->getSlots(), (std::vector<std::string>{"Fire", "", ""}));

    const auto openHints = [&]() -> HintDialog* {
        tap(screen->findChild("hints", true));
        frames(40);
        auto* dialog = dynamic_cast<HintDialog*>(app->getDialogManager().getCurrentDialog());
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr) return nullptr;
        EXPECT_EQ(dialog, screen->getHintDialog());
        EXPECT_EQ(dialog->getDelegate(), screen);
        return dialog;
    };
    const auto item = [](HintDialog* dialog, const char* kind) {
        return dynamic_cast<ArtHintItem*>(dialog->findChild(kind, false));
    };

    // The first hint puts one missing element into the free slot and spends its good.
    HintDialog* dialog = openHints();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(item(dialog, "1"), nullptr);
    EXPECT_EQ(dynamic_cast<Label*>(item(dialog, "1")->findChild("count", true))->getText(), "1");
    tap(item(dialog, "1"));
    frames(40);
    EXPECT_EQ(screen->getSlots(), (std::vector<std::string>{"Fire", "Gust", ""}));
    EXPECT_EQ(shop->goods["hint1"]->count(), 0u);
    EXPECT_EQ(heard.counts[event_names::kEventHintUse], 1);
    EXPECT_EQ(app->getDialogManager().getCurrentDialog(), nullptr);

    // The second takes the wrong one out.
    dialog = openHints();
    ASSERT_NE(dialog, nullptr);
    tap(item(dialog, "2"));
    frames(40);
    EXPECT_EQ(screen->getSlots(), (std::vector<std::string>{"", "Gust", ""}));
    EXPECT_EQ(shop->goods["hint2"]->count(), 0u);
    EXPECT_EQ(heard.counts[event_names::kEventHintUse], 2);

    // With none of the third left it says that hints come with the shop; the slots stay.
    dialog = openHints();
    ASSERT_NE(dialog, nullptr);
    tap(item(dialog, "3"));
    frames(40);
    EXPECT_EQ(boxMessage(), artifact_texts::kHintsInShop);
    EXPECT_EQ(screen->getSlots(), (std::vector<std::string>{"", "Gust", ""}));
    EXPECT_EQ(heard.counts[event_names::kEventHintUse], 2);
    closeBox();

    // One more third hint fills every slot; the artifact is then assembled by the button.
    shop->goods["hint3"]->add(1, false);
    dialog = openHints();
    ASSERT_NE(dialog, nullptr);
    tap(item(dialog, "3"));
    frames(40);
    EXPECT_EQ(screen->getSlots(), (std::vector<std::string>{"Gust", "Drizzle", "Haze"}));
    EXPECT_EQ(shop->goods["hint3"]->count(), 0u);
    EXPECT_EQ(heard.counts[event_names::kEventHintUse], 3);

    // A hint with nothing left to do keeps its good.
    shop->goods["hint2"]->add(1, false);
    dialog = openHints();
    ASSERT_NE(dialog, nullptr);
    tap(item(dialog, "2"));
    frames(40);
    EXPECT_EQ(boxMessage(), artifact_texts::kHintNothing);
    EXPECT_EQ(shop->goods["hint2"]->count(), 1u);
    closeBox();

    tap(screen->findChild("assemble", true));
    EXPECT_TRUE(reach(screen_names::kArtifactDesc)) << app->getNavigation().currentName();
    EXPECT_EQ(app->getArtifacts()->findArtifact("weather_vane")->state, Artifact::kOpened);
}

INSTANTIATE_TEST_SUITE_P(EveryShape, ArtifactScreensTest,
                         ::testing::Values(Shape{1366, 768}, Shape{1024, 768}, Shape{768, 1024}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
