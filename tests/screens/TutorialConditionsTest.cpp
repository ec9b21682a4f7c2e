// The tutorial conditions of the main game: their names in the episode data, the evaluation cycle
// driven by events and the game flow's polling, their state in the game save, and the steps of
// the hint, search and hint-dialog tutorials and the create tutorial's rules that need no screen.

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "game/GameFixtures.h"
#include "game/ProgressServices.h"
#include "planet/PlanetLayout.h"
#include "screens/PlanetView.h"
#include "screens/groups/LayoutGroups.h"
#include "screens/tutorials/MainGameTutorials.h"
#include "shop/CommodityHint.h"
#include "ui/MemoryUiHost.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/layouts/Layout.h"

namespace {

using gametest::GameTest;

// The current game and its package name, as the game flow would give them.
class OneGameFlow : public GameFlowView {
  public:
    // Hands out the game only under the current package name, so a test can switch to another game
    // by changing that name alone.
    Game* getCurrentGame(const std::string& name) override { return name == current ? game : nullptr; }
    std::string getCurrentName() override { return current; }
    std::pair<uint32_t, uint32_t> countOpenedElements(const std::string&, bool) override { return {0, 0}; }
    Game* game = nullptr;
    std::string current = "main_game_1";
};

// A hint whose stock and recharging are set independently, so a test can have one that is used up
// but does not recharge.
class FakeHint : public CommodityHint {
  public:
    uint32_t count() override { return amount; }
    void add(uint32_t n, bool) override { amount += n; }
    void use(uint32_t n) override { amount -= n; }
    bool canRecharge() const override { return recharging; }
    int64_t rechargeStamp() const override { return 0; }
    int64_t rechargeInterval() const override { return 60; }
    uint32_t amount = 0;
    bool recharging = true;
};

// What a request for a message box carried, kept for the tests to compare.
struct ShownBox {
    DialogDelegate* delegate;
    std::string message, button;
};

// The screen, the settings, the goods and the message boxes the tutorials reach through the host.
class TutorialHost : public MemoryUiHost {
  public:
    Layout* getCurrentLayout() const override { return layout; }
    bool isLandscapeLayoutSet() const override { return landscape; }
    Config* getConfigStore() const override { return config; }
    FlowCommodity* findCommodity(const std::string& name) const override {
        auto found = goods.find(name);
        return found != goods.end() ? found->second : nullptr;
    }
    JMessageBox* showMessageBox(DialogDelegate* delegate, std::intptr_t, const std::string& message,
                                const std::string& first, const std::string& = "") override {
        // No box is built, so nobody can press its button. A test answers by calling the delegate
        // itself.
        boxes.push_back({delegate, message, first});
        return nullptr;
    }
    Layout* layout = nullptr;
    bool landscape = false;
    Config* config = nullptr;
    std::map<std::string, FlowCommodity*> goods;
    std::vector<ShownBox> boxes;
};

// Gives the tutorials a current screen, a host and a game flow, all of them members of the
// fixture. The first two conditions for an arrow to appear are met here: a screen is current, and
// it has the widgets the arrows point at.
class TutorialConditionsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        prepareInterface(768, 1024);
        // The host and the flow are global, so the previous ones are remembered and put back in
        // TearDown.
        previousHost = setUiHost(&host);
        previousFlow = gameFlowView();
        setGameFlowView(&flow);
        host.config = &config;
        host.layout = &screen;
        // The hint button in the toolbar of a portrait screen.
        auto* toolbar = owned(new Widget("toolbar"));
        auto* hints = owned(new Widget("hints"));
        // This rectangle and the search button's lie within the 768 x 1024 screen; the first is
        // repeated as the portrait target in the test of the hint arrow.
        hints->setRect(ofRectangle(600, 900, 80, 80));
        toolbar->addChild(hints);
        screen.addChild(toolbar);
        auto* search = owned(new Widget("search_button_left"));
        search->setRect(ofRectangle(10, 900, 60, 60));
        screen.addChild(search);
    }
    void TearDown() override {
        // The conditions go first, while the host and the flow they work with are still in place.
        episode.conditions.clear();
        setGameFlowView(previousFlow);
        setUiHost(previousHost);
        GameTest::TearDown();
    }
    // Sets the owned flag and hands the widget back, so it can be made and attached in one go. The
    // tests do not delete these widgets themselves.
    static Widget* owned(Widget* widget) {
        widget->setOwned(true);
        return widget;
    }
    // Conditions read from an "Actions" element into the episode.
    void loadEpisodeConditions(const std::string& xml) {
        // Creating a condition by its class name needs the names registered. Doing it on every
        // call is harmless, since registering twice is allowed.
        registerTutorialConditions();
        TiXmlDocument document;
        document.Parse(("<Actions>" + xml + "</Actions>").c_str());
        loadConditions(document.RootElement(), episode.conditions);
    }
    // Gives null both for an unknown id and for a condition of another type. After the episode's
    // conditions are cleared it has to be called again, as the old pointer no longer belongs to
    // the episode.
    template <class T>
    T* condition(const std::string& id) {
        auto found = episode.conditions.find(id);
        return found != episode.conditions.end() ? dynamic_cast<T*>(found->second.get()) : nullptr;
    }
    static void post(const char* name) {
        Event event(name);
        EventDispatcher::instance()->dispatch(&event);
    }
    // A failed combination arrives as a JSON event that carries the shape of the screen it
    // happened on. The hint tutorial takes its portrait setting from it.
    static void fail(const char* aspect = "portrait") {
        EventDispatcher::instance()->sendJsonEvent(std::string(R"({"aspect":")") + aspect + "\"}", nullptr);
    }
    // The arrows the popup keeps that are shown.
    // The planet screen made the current one, with its back button.
    Widget* showPlanet(Layout& planet) {
        planet.setRegistryName("Planet");
        Widget* back = owned(new Widget("back"));
        back->setRect(ofRectangle(20, 30, 100, 40));
        planet.addChild(back);
        // The planet is a local of the calling test, so the caller must make the fixture's screen
        // current again before the planet goes away.
        host.layout = &planet;
        return back;
    }
    // Hidden arrows are left out, so an arrow that the popup keeps but has hidden counts as taken
    // down.
    static std::vector<std::string> shownArrows(TutorialCondition& tutorial) {
        std::vector<std::string> names;
        for (TutorialArrow* arrow : tutorial.getPopup().getArrows())
            if (arrow->isVisible()) names.push_back(arrow->getName());
        return names;
    }

    TutorialHost host;
    UiHost* previousHost = nullptr;
    OneGameFlow flow;
    GameFlowView* previousFlow = nullptr;
    Config config;
    Layout screen;
};

TEST_F(TutorialConditionsTest, TheFourKindsAreMadeByTheirNamesOnce) {
    registerTutorialConditions();
    // The second call must neither fail nor disturb the names of the first.
    registerTutorialConditions();
    const struct {
        const char* name;
        bool (*isKind)(LogicCondition*);
    } kinds[] = {
        {"tutorial_show_search",
         [](LogicCondition* c) { return dynamic_cast<TutorialShowSearch*>(c) != nullptr; }},
        {"tutorial_create_lava",
         [](LogicCondition* c) { return dynamic_cast<TutorialCreateLava*>(c) != nullptr; }},
        {"tutorial_hint_dialog",
         [](LogicCondition* c) { return dynamic_cast<TutorialHintDialog*>(c) != nullptr; }},
        {"tutorial_show_hint",
         [](LogicCondition* c) { return dynamic_cast<TutorialShowHint*>(c) != nullptr; }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<LogicCondition> made(createCondition(kind.name));
        ASSERT_NE(made, nullptr);
        // The type is checked as well as the pointer, so two names swapped in the registration
        // would be found.
        EXPECT_TRUE(kind.isKind(made.get()));
        EXPECT_EQ(made->isMet(), false);
    }
}

TEST_F(TutorialConditionsTest, TheCreateTutorialReadsItsElementsAndGroupsWithTheDefaultsForTheRest) {
    // The first condition leaves out only second_group, the second one leaves out everything but
    // its id.
    loadEpisodeConditions(
        R"(<Condition class="tutorial_create_lava" id="create" final_element="Hiss" first_element="Fire"
                      second_element="Water" first_group="Primal"/>
           <Condition class="tutorial_create_lava" id="plain"/>)");
    auto* create = condition<TutorialCreateLava>("create");
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->getFinalElement(), "Hiss");
    EXPECT_EQ(create->getFirstElement(), "Fire");
    EXPECT_EQ(create->getSecondElement(), "Water");
    EXPECT_EQ(create->getFirstGroup(), "Primal");
    // Filled in by the default although the other attributes are given: each one falls back by
    // itself.
    EXPECT_EQ(create->getSecondGroup(), "Earth");
    auto* plain = condition<TutorialCreateLava>("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getFinalElement(), "Lava");
    EXPECT_EQ(plain->getFirstElement(), "Fire");
    EXPECT_EQ(plain->getFirstGroup(), "Fire");
}

TEST_F(TutorialConditionsTest, StatesTravelThroughTheGameSave) {
    loadEpisodeConditions(R"(<Condition class="tutorial_show_hint" id="hint"/>
                             <Condition class="tutorial_show_search" id="search"/>)");
    auto game = makeGame();
    // Both tutorials get a state other than 0, since 0 is also what a new one has and would not
    // show that anything was read.
    condition<TutorialShowHint>("hint")->setState(1);
    TiXmlElement hintState("Condition");
    condition<TutorialShowHint>("hint")->saveState(&hintState);
    EXPECT_STREQ(hintState.Attribute("state"), "1");
    EXPECT_STREQ(hintState.Attribute("index_amount"), "0");
    condition<TutorialShowSearch>("search")->setState(TutorialCondition::kDone);
    ASSERT_TRUE(game->save());
    const std::string saved = files.files[kSave];
    // The finished state is an ordinary number in the file, 999, which old saves also rely on
    // being read back.
    EXPECT_NE(saved.find(R"(<Condition id="search" state="999")"), std::string::npos) << saved;

    // A new game over the same episode starts from the save.
    episode.conditions.clear();
    // The conditions are new objects, so their states can come only from the saved file.
    loadEpisodeConditions(R"(<Condition class="tutorial_show_hint" id="hint"/>
                             <Condition class="tutorial_show_search" id="search"/>)");
    auto again = makeGame();
    // Making the game is what hands the saved states to the conditions; no separate load is
    // called.
    EXPECT_EQ(condition<TutorialShowHint>("hint")->getState(), 1u);
    auto* search = condition<TutorialShowSearch>("search");
    EXPECT_EQ(search->getState(), TutorialCondition::kDone);
    // Done from the start: the game flow no longer asks it, and it shows nothing.
    EXPECT_TRUE(search->areActionsDone());
    // Neither condition is ready: search is finished, and hint has nothing to ask for.
    EXPECT_EQ(findReadyCondition(episode.conditions), nullptr);
    // The player's reset of the game starts the tutorials again.
    again->reset(1);
    EXPECT_EQ(search->getState(), 0u);
}

TEST_F(TutorialConditionsTest, ASavedStateIsReadOnlyWhenItIsAWholeDecimalNumber) {
    const struct {
        const char* attributes;
        uint32_t state;
        int index;
    } cases[] = {
        {R"(state="999")", 999, 0},
        {R"(state="12x")", 0, 0},
        {R"(state="-1")", 0, 0},
        {R"(state="")", 0, 0},
        {R"(state="2" index_amount="2")", 2, 2},
        // Beyond the thresholds reads as the first.
        {R"(state="1" index_amount="7")", 1, 0},
        {R"(index_amount="3")", 5, 3},
    };
    // A bad state becomes 0 as a whole: "12x" is not read as 12. A state that is missing
    // altogether keeps what was there, which is why the last case expects 5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        TutorialShowHint hint;
        // Any number other than 0 would do; it tells a state left alone from one reset by a bad
        // attribute.
        hint.setState(5);
        TiXmlDocument document;
        document.Parse((std::string("<Condition ") + c.attributes + "/>").c_str());
        hint.loadState(document.RootElement());
        EXPECT_EQ(hint.getState(), c.state);
        EXPECT_EQ(hint.getIndex(), c.index);
        // After loading, the step has yet to be shown, whatever the state.
        EXPECT_FALSE(hint.isDrawn());
    }
}

TEST_F(TutorialConditionsTest, ATutorialLooksAgainOnlyAfterOneOfItsEvents) {
    TutorialShowSearch search;
    // Called for its effect: it evaluates the current step and marks it as drawn, even when the
    // step has no arrow to show.
    search.isMet();
    EXPECT_TRUE(search.isDrawn());
    // Another event leaves it alone; its own clears drawn without being consumed.
    post(event_names::kEventElementReaction);
    EXPECT_TRUE(search.isDrawn());
    Event own(event_names::kEventGroupLayoutChanged);
    // A false result means that the event was not consumed, so the listeners after this one still
    // get it.
    EXPECT_FALSE(EventDispatcher::instance()->dispatch(&own));
    EXPECT_FALSE(search.isDrawn());
    // Without a screen the step waits for the next frame.
    host.layout = nullptr;
    search.isMet();
    // If the step were marked as drawn without a screen, it would wait for another event and the
    // arrow could be missed. Left undrawn, it is tried again on the next call.
    EXPECT_FALSE(search.isDrawn());
    host.layout = &screen;
    search.isMet();
    EXPECT_TRUE(search.isDrawn());
}

TEST_F(TutorialConditionsTest, TheHintArrowComesAtTheThirdFailureInARowThenTheFifthTenthAndEveryTwentieth) {
    // Stands outside the episode, so this test evaluates it by calling isMet itself where the game
    // flow would poll.
    TutorialShowHint hint;
    // Two failures and a success: three more are needed.
    fail();
    fail();
    // The success sets the count back to 0. Without that, the next failure would be the third and
    // would bring the arrow too early.
    post(event_names::kEventElementReaction);
    hint.isMet();
    fail();
    hint.isMet();
    fail();
    hint.isMet();
    EXPECT_TRUE(shownArrows(hint).empty());
    fail();
    hint.isMet();
    // The third failure since the success reaches the first threshold.
    ASSERT_EQ(shownArrows(hint), std::vector<std::string>{"tutorial_arrow_hint"});
    EXPECT_EQ(hint.getState(), 1u);
    // Taken from the last failure, which was sent with the portrait aspect.
    EXPECT_TRUE(hint.isPortrait());

    // Counts the failures that arrive in state 0 until the next threshold shows the arrow.
    auto failuresToArrow = [&]() {
        int failures = 0;
        // The event after the arrow brings it back to state 0, uncounted.
        fail();
        ++failures;
        hint.isMet();
        EXPECT_EQ(hint.getState(), 0u);
        // The limit ends the loop when the arrow fails to come, so the test reports a wrong number
        // instead of hanging.
        while (hint.getState() == 0 && failures < 100) {
            fail("landscape");
            ++failures;
            hint.isMet();
        }
        // Takes off the failure that only closed the previous arrow. For the threshold 5 that is
        // one closing failure and five counted ones, 6 in all, and 6 - 1 = 5.
        return failures - 1;
    };
    EXPECT_EQ(failuresToArrow(), 5);
    // The failures inside the counting were sent as landscape, so the setting has changed with
    // them.
    EXPECT_FALSE(hint.isPortrait());
    EXPECT_EQ(failuresToArrow(), 10);
    EXPECT_EQ(failuresToArrow(), 20);
    // The last threshold repeats: once 20 is reached, the next arrow takes 20 again.
    EXPECT_EQ(failuresToArrow(), 20);
    // The hint dialog takes the arrow down.
    post(event_names::kEventOpenHintDialog);
    hint.isMet();
    EXPECT_TRUE(shownArrows(hint).empty());
    // It never finishes by itself.
    EXPECT_FALSE(hint.areActionsDone());
}

TEST_F(TutorialConditionsTest, TheHintArrowPointsAtTheToolbarButtonOfTheScreensShape) {
    // The toolbar now holds both "hint" and "hints", at different places, so an arrow on the wrong
    // one would miss the expected position.
    auto* hintButton = owned(new Widget("hint"));
    hintButton->setRect(ofRectangle(20, 20, 50, 50));
    screen.findChild("toolbar", false)->addChild(hintButton);
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape);
        host.landscape = landscape;
        TutorialShowHint hint;
        // Three failures reach the first threshold, so the arrow comes at the first evaluation.
        for (int i = 0; i < 3; ++i) fail();
        hint.isMet();
        ASSERT_EQ(shownArrows(hint).size(), 1u);
        TutorialArrow* arrow = hint.getPopup().getArrows().front();
        EXPECT_EQ(arrow->getParent(), &screen);
        const ofRectangle target = landscape ? ofRectangle(20, 20, 50, 50) : ofRectangle(600, 900, 80, 80);
        // The arrow stands at the centre of its target, moved by an offset that depends on its
        // direction and on the target's size. The portrait centre is (600 + 40, 900 + 40) = (640,
        // 940), the landscape one (45, 45).
        const ofPoint displacement = TutorialPopup::getDisplacement(
            landscape ? tutorial_direction::kLeft : tutorial_direction::kDown, target.width, target.height);
        EXPECT_FLOAT_EQ(arrow->getBasePosition().x, target.x + target.width / 2 + displacement.x);
        EXPECT_FLOAT_EQ(arrow->getBasePosition().y, target.y + target.height / 2 + displacement.y);
        // The arrow is a child of the fixture's screen, which both turns share. It has to be taken
        // out here, before its tutorial goes away and the next turn starts.
        hint.getPopup().removeAll();
        screen.removeMarkedChildren();
    }
}

TEST_F(TutorialConditionsTest, TheSearchArrowComesAtTheTenthGroupChangeWithoutASelectionAndOnlyOnce) {
    loadEpisodeConditions(R"(<Condition class="tutorial_show_search" id="search"/>)");
    auto game = makeGame();
    flow.game = game.get();
    auto* search = condition<TutorialShowSearch>("search");
    for (int i = 0; i < 9; ++i) post(event_names::kEventGroupLayoutChanged);
    // Selecting an element puts the count back to 0, so the changes must come in a row.
    post(event_names::kEventElementSelected);
    EXPECT_EQ(search->getGroupChanges(), 0);
    for (int i = 0; i < 9; ++i) post(event_names::kEventGroupLayoutChanged);
    // Stands for the game flow's polling. By now 18 changes were posted, but only 9 since the
    // selection, which is one short.
    findReadyCondition(episode.conditions);
    EXPECT_TRUE(shownArrows(*search).empty());
    post(event_names::kEventGroupLayoutChanged);
    findReadyCondition(episode.conditions);
    EXPECT_EQ(shownArrows(*search), std::vector<std::string>{"tutorial_arrow_search"});
    EXPECT_EQ(search->getState(), 1u);
    // The next event finishes it: saved, deaf to its events, never asked again.
    files.saves = 0;
    post(event_names::kEventElementSelected);
    findReadyCondition(episode.conditions);
    EXPECT_TRUE(search->areActionsDone());
    EXPECT_TRUE(shownArrows(*search).empty());
    EXPECT_EQ(files.saves, 1);
    for (int i = 0; i < 20; ++i) post(event_names::kEventGroupLayoutChanged);
    // One of its events would normally clear this flag. That it stays set after 20 changes, twice
    // the threshold, shows that the finished tutorial no longer listens.
    EXPECT_TRUE(search->isDrawn());
}

TEST_F(TutorialConditionsTest, TheRechargeBoxShowsOnceWhenTheHintDialogOpensWithARechargingHintUsedUp) {
    // hint1 recharges but is still in stock, and hint2 is used up but does not recharge. Neither
    // alone fulfils both halves of the rule.
    FakeHint hint1, hint2;
    hint1.amount = 2;
    hint2.amount = 0;
    hint2.recharging = false;
    // The host keeps plain pointers to these locals, so changing an amount below is seen at the
    // next lookup.
    host.goods = {{"hint1", &hint1}, {"hint2", &hint2}};
    loadEpisodeConditions(R"(<Condition class="tutorial_hint_dialog" id="box"/>)");
    auto game = makeGame();
    flow.game = game.get();
    auto* tutorial = condition<TutorialHintDialog>("box");
    // No recharging hint is used up: nothing.
    post(event_names::kEventOpenHintDialog);
    findReadyCondition(episode.conditions);
    EXPECT_TRUE(host.boxes.empty());
    // Now one hint is both recharging and used up, and the next opening of the dialog must bring
    // the box.
    hint1.amount = 0;
    post(event_names::kEventOpenHintDialog);
    findReadyCondition(episode.conditions);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].message, "MESSAGEBOX_TUTORIAL_HINT_DIALOG_PAID");
    EXPECT_EQ(host.boxes[0].button, "MESSAGEBOX_CONTINUE");
    // The tutorial names itself as the delegate, so the answer comes back to it and can finish it.
    EXPECT_EQ(host.boxes[0].delegate, tutorial);
    // Opened again while the box is up: no second box.
    post(event_names::kEventOpenHintDialog);
    findReadyCondition(episode.conditions);
    EXPECT_EQ(host.boxes.size(), 1u);
    files.saves = 0;
    // Answers in place of the player. The box is null because the host did not build one;
    // finishing must not depend on it.
    tutorial->onDialogResult(nullptr, 0);
    EXPECT_TRUE(tutorial->areActionsDone());
    EXPECT_EQ(files.saves, 1);
    post(event_names::kEventOpenHintDialog);
    findReadyCondition(episode.conditions);
    EXPECT_EQ(host.boxes.size(), 1u);

    // After a save conversion the box is never shown.
    TutorialHintDialog converted;
    // Skips the tutorial to its end. The hint is still used up, so without this the event below
    // would bring a second box.
    converted.fastForward();
    post(event_names::kEventOpenHintDialog);
    converted.isMet();
    EXPECT_EQ(host.boxes.size(), 1u);
}

TEST_F(TutorialConditionsTest, AGameThatHasTheFinalElementFinishesTheCreateTutorialWithoutArrows) {
    loadEpisodeConditions(R"(<Condition class="tutorial_create_lava" id="create"/>)");
    auto game = makeGame();
    flow.game = game.get();
    // The element is opened before the condition under test exists, as in a game that was played
    // before the tutorial came.
    game->openElement("lava", 0, false);
    episode.conditions.clear();
    // The final element is written exactly as it was opened, in lower case; the default would be
    // "Lava".
    loadEpisodeConditions(R"(<Condition class="tutorial_create_lava" id="create" final_element="lava"/>)");
    auto* create = condition<TutorialCreateLava>("create");
    // The portrait groups screen is current.
    LayoutGroups groups;
    groups.setRegistryName("Groups");
    host.layout = &groups;
    // Collects the senders of the completion event. It listens from its construction to its
    // destruction and returns false, so it does not consume the event.
    struct Completion : EventListener {
        Completion() { EventDispatcher::instance()->addListener(event_names::kEventTutorialComplete, this); }
        ~Completion() override { EventDispatcher::instance()->removeListenerFromAll(this); }
        bool onEvent(Event* event) override {
            senders.push_back(event->sender);
            return false;
        }
        std::vector<const void*> senders;
    } completion;
    files.saves = 0;
    // One poll is enough: with the final element already open, the tutorial finishes at its first
    // evaluation.
    findReadyCondition(episode.conditions);
    EXPECT_TRUE(create->areActionsDone());
    EXPECT_TRUE(config.getBool(TutorialCreateLava::kCompleteKey));
    // A list with one entry checks two things at once, that the event was sent a single time and
    // that this condition sent it.
    EXPECT_EQ(completion.senders, std::vector<const void*>{create});
    EXPECT_TRUE(create->getPopup().getArrows().empty());
    EXPECT_EQ(files.saves, 1);
    // The groups screen is a local and ends with this test, so the host must not go on pointing at
    // it during TearDown.
    host.layout = &screen;
}

TEST_F(TutorialConditionsTest, AnyReactionMovesTheCreateTutorialOnAndAnotherGameTakesItsArrowsDown) {
    TutorialCreateLava create;
    // The event moves the state by itself; no evaluation is needed in between.
    post(event_names::kEventElementReaction);
    EXPECT_EQ(create.getState(), 1u);
    EXPECT_FALSE(create.isDrawn());
    // Off the groups screen nothing is shown and it waits.
    create.isMet();
    EXPECT_FALSE(create.isDrawn());

    // The arrow is put up by hand, since the plain screen would not bring one. Only its removal is
    // of interest here.
    create.getPopup().showAtRect("arrow_element", "TUTORIAL_TAP_ELEMENT", tutorial_direction::kUp,
                                 ofRectangle(10, 10, 40, 40), ofPoint(), nullptr);
    ASSERT_EQ(shownArrows(create).size(), 1u);
    // The tutorial belongs to the main game. With another package current, its next event has to
    // clear the arrows rather than start a new step.
    flow.current = "quest_1";
    post(event_names::kEventGroupLayoutChanged);
    EXPECT_TRUE(create.getPopup().getArrows().empty());
    // A converted save skips it.
    create.fastForward();
    EXPECT_TRUE(create.areActionsDone());
}

// A portrait groups screen whose panes and icons a test arranges by hand.
class ArrangedGroups : public LayoutGroups {
  public:
    ArrangedGroups() { setRegistryName("Groups"); }
    // An icon set again for the same group replaces the earlier one.
    void icon(const std::string& group, const ofRectangle& rect) {
        auto image = std::make_unique<GroupImage>(group);
        image->setRect(rect);
        groupIcons[group] = std::move(image);
    }
    void panes(const std::string& first, const std::string& second) {
        // Showing a group may fill its pane, so the elements are cleared afterwards. What a test
        // finds there is then just what it adds with element(), at the places it chose.
        showInPane(leftPane, first);
        showInPane(rightPane, second);
        leftPane.header.setRect(ofRectangle(0, 100, 200, 60));
        rightPane.header.setRect(ofRectangle(568, 100, 200, 60));
        leftPane.elements.clear();
        rightPane.elements.clear();
    }
    void element(bool left, const std::string& name, const ofRectangle& rect) {
        GroupPane& pane = left ? leftPane : rightPane;
        pane.elements.push_back({name, std::make_unique<ElementImage>(name)});
        pane.elements.back().image->setRect(rect);
    }
    // The element must have been added to that pane before, as it is looked up by name. The panes
    // are numbered 1 for the left and 2 for the right.
    void select(bool left, const std::string& name) {
        GroupPane& pane = left ? leftPane : rightPane;
        selectElement(left ? 1 : 2, pane.indexOfElement(name));
    }
};

TEST_F(TutorialConditionsTest, ThePortraitArrowsFollowTheOpenGroupsAndThePickedElement) {
    ArrangedGroups groups;
    host.layout = &groups;
    // The icons stand apart from one another, so every case has an expected position of its own
    // for the group it points at.
    const ofRectangle fireIcon(300, 400, 120, 120), earthIcon(300, 600, 120, 120);
    const ofRectangle leftFire(20, 200, 100, 130), rightEarth(640, 200, 100, 130),
        leftEarth(20, 360, 100, 130);
    const ofRectangle firstHeader(0, 100, 200, 60), secondHeader(568, 100, 200, 60);
    groups.icon("Fire", fireIcon);
    groups.icon("Earth", earthIcon);
    groups.icon("Water", ofRectangle(300, 800, 120, 120));
    TutorialCreateLava create;
    // The selected element keeps the step at 2 and only moves the arrow: with Fire picked it
    // leaves Fire and goes to Earth. In step 4 the arrow goes to the header of the pane that holds
    // the wrong group, Water.
    const struct {
        const char* name;
        const char* first;
        const char* second;
        const char* selected;  // in the first pane when it holds it, else the second
        int step;
        const char* arrow;
        int direction;
        ofRectangle target;
    } cases[] = {
        {"nothing open", "", "", "", 0, "arrow_group_expand", tutorial_direction::kLeft, fireIcon},
        {"Fire in the first pane", "Fire", "", "", 1, "arrow_group_expand", tutorial_direction::kRight,
         earthIcon},
        {"Fire in the second pane", "", "Fire", "", 1, "arrow_group_expand", tutorial_direction::kLeft,
         earthIcon},
        {"both open", "Fire", "Earth", "", 2, "arrow_element", tutorial_direction::kUp, leftFire},
        {"Fire picked", "Fire", "Earth", "Fire", 2, "arrow_element", tutorial_direction::kUp, rightEarth},
        {"swapped, Fire picked", "Earth", "Fire", "Fire", 2, "arrow_element", tutorial_direction::kUp,
         leftEarth},
        {"Water beside Fire", "Fire", "Water", "", 4, "arrow_group_collapse", tutorial_direction::kRight,
         secondHeader},
        {"Fire beside Water", "Water", "Fire", "", 4, "arrow_group_collapse", tutorial_direction::kLeft,
         firstHeader},
        {"Water alone second", "", "Water", "", 4, "arrow_group_collapse", tutorial_direction::kRight,
         secondHeader},
        {"Water alone first", "Water", "", "", 4, "arrow_group_collapse", tutorial_direction::kLeft,
         firstHeader},
    };
    // One tutorial goes through all the cases, so each of them must also get rid of the arrow of
    // the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        groups.panes(c.first, c.second);
        // Elements are placed for Fire and Earth alone. A Water pane stays empty, since its arrow
        // points at the header.
        if (std::string(c.first) == "Fire") groups.element(true, "Fire", leftFire);
        if (std::string(c.second) == "Earth") groups.element(false, "Earth", rightEarth);
        if (std::string(c.first) == "Earth") groups.element(true, "Earth", leftEarth);
        if (std::string(c.second) == "Fire") groups.element(false, "Fire", ofRectangle(640, 360, 100, 130));
        // Picks the pane by comparing the group's name with the element's: with Earth first and
        // Fire second, "Fire" differs from the first and is selected in the second pane.
        if (*c.selected != '\0') groups.select(std::string(c.first) == c.selected, c.selected);
        // Clears the drawn mark. Without it the tutorial would keep the previous case's arrow and
        // not look at the new panes.
        post(event_names::kEventGroupLayoutChanged);
        create.isMet();
        EXPECT_EQ(create.getPortraitStep(), c.step);
        ASSERT_EQ(shownArrows(create), std::vector<std::string>{c.arrow});
        TutorialArrow* arrow = create.getPopup().getArrows().front();
        const ofPoint displacement =
            TutorialPopup::getDisplacement(c.direction, c.target.width, c.target.height);
        // For "nothing open" the target is the Fire icon, whose centre is (300 + 60, 400 + 60) =
        // (360, 460), before the offset for the left direction is added.
        EXPECT_FLOAT_EQ(arrow->getBasePosition().x, c.target.x + c.target.width / 2 + displacement.x);
        EXPECT_FLOAT_EQ(arrow->getBasePosition().y, c.target.y + c.target.height / 2 + displacement.y);
        // The pick would otherwise carry over to the next arrangement of the panes.
        groups.clearSelection();
    }
    // After a reaction an open group moves it on to its end.
    post(event_names::kEventElementReaction);
    create.isMet();
    EXPECT_EQ(create.getState(), 2u);
    post(event_names::kEventGroupLayoutChanged);
    // The end takes two rounds: the first evaluation goes from state 1 to 2, and the next event
    // with its evaluation goes from 2 to done.
    create.isMet();
    EXPECT_TRUE(create.areActionsDone());
    // The arrows hang in the local groups screen, so they are removed while it still exists, and
    // the host gets the fixture's screen back.
    create.getPopup().removeAll();
    groups.removeMarkedChildren();
    host.layout = &screen;
}

TEST_F(TutorialConditionsTest, AfterTheReactionThePlanetScreenGetsTheNoteInItsBackButtonOnceItHasAppeared) {
    PlanetLayout planet;
    Widget* back = showPlanet(planet);
    TutorialCreateLava create;
    post(event_names::kEventElementReaction);
    // The planet is now the current screen but is still coming in, as no event has told it that
    // its animation is over.
    planet.refresh();
    create.isMet();
    EXPECT_TRUE(shownArrows(create).empty());
    // Left undrawn, so the same step is tried again without waiting for another tutorial event.
    // The evaluation after the animation relies on this.
    EXPECT_FALSE(create.isDrawn());

    // The screen hears this event itself and remembers it; the tutorial then asks the screen.
    post(event_names::kEAppearAnimFinish);
    ASSERT_TRUE(planet.hasAppeared());
    create.isMet();
    ASSERT_EQ(shownArrows(create), std::vector<std::string>{"arrow_group_expand"});
    TutorialArrow* arrow = create.getPopup().getArrows().front();
    // The note is a child of the button, not of the screen, which is why the button's marked
    // children are the ones removed at the end.
    EXPECT_EQ(arrow->getParent(), back);
    EXPECT_TRUE(create.isDrawn());
    // Leaving the screen forgets the animation.
    planet.deactivate();
    EXPECT_FALSE(planet.hasAppeared());
    create.getPopup().removeAll();
    back->removeMarkedChildren();
    host.layout = &screen;
}

// A planet screen that has come in; whether its way back starts a hidden-object game is set.
class AppearedPlanet : public Layout, public PlanetView {
  public:
    // Reports itself as in place from the start, so this test needs no animation event.
    bool hasAppeared() const override { return true; }
    bool backStartsHiddenObjectGame() const override { return startsGame; }
    bool startsGame = false;
};

// While the planet's way back leads to a hidden-object scene (the planet's own hint at that button
// says so), the new element's note stays off it: it would stand over that hint and send the
// player the wrong way.
TEST_F(TutorialConditionsTest, ThePlanetsBackGetsTheNoteOnlyWhenItLeadsBackToTheGame) {
    for (const bool startsGame : {true, false}) {
        SCOPED_TRACE(startsGame ? "back starts a hidden-object game" : "back goes back");
        AppearedPlanet planet;
        planet.startsGame = startsGame;
        Widget* back = showPlanet(planet);
        TutorialCreateLava create;
        post(event_names::kEventElementReaction);
        create.isMet();
        // The two values must be equal: no arrow when the way back starts a game, and an arrow
        // when it does not.
        EXPECT_EQ(shownArrows(create).empty(), startsGame);
        // Drawn in both cases. Holding the note back counts as dealing with the step, unlike a
        // screen that is still coming in, where the step stays open for another try.
        EXPECT_TRUE(create.isDrawn());
        // Every turn has its own planet, so the note is taken off and the host is turned away from
        // the planet before the turn ends.
        create.getPopup().removeAll();
        back->removeMarkedChildren();
        host.layout = &screen;
    }
}

}  // namespace
