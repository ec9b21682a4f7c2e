// The progress, score and next-episode widgets, the power label and gauge, and the quote.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ProgressTestSupport.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "screens/widgets/GameProgressWidget.h"
#include "screens/widgets/PercentPentagram.h"
#include "screens/widgets/QuoteWidget.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ProgressBar.h"

using namespace progress_test;
using flowtest::PackageSpec;

namespace {

// Six elements beyond the four start ones.
PackageSpec sixToFind(const std::string& name, const std::string& type = "quest") {
    PackageSpec spec(name, type);
    // Ten names less the four start elements leave a total of 6, the divisor behind the
    // percentages in the tests: two opened elements give 200 / 6 = 33 after truncation.
    spec.elements = {"fire", "water", "earth", "air", "steam", "mud", "lava", "dust", "rain", "ash"};
    return spec;
}

// Only start elements: nothing counts towards the total.
PackageSpec nothingToFind(const std::string& name) {
    PackageSpec spec(name, "quest");
    // With the list cut down to the start elements there is nothing left to open, so the total of
    // the package is 0. The reactions are emptied too, which leaves none that could name an
    // element outside the list.
    spec.elements = spec.start;
    spec.reactions = {};
    return spec;
}

Label* valueOf(Widget& widget) {
    // Gives null when the child is missing or is not a Label. The tests use the result without a
    // check, so the XML of a widget passed here must hold a Text named "value".
    return dynamic_cast<Label*>(widget.findChild("value", true));
}

}  // namespace

TEST(ProgressPercent, IsTruncatedAndZeroWithoutTotal) {
    struct Case {
        uint32_t done, total, percent;
    };
    // 2 of 3 is 66.67 and must give 66, and 1 of 6 is 16.67 and must give 16, so a switch to
    // rounding fails here. A total of 0 is tried with 0 and with 5 done: the result hangs on the
    // total alone, and there must be no division by it.
    for (const Case& c :
         {Case{0, 10, 0}, Case{2, 3, 66}, Case{1, 6, 16}, Case{10, 10, 100}, Case{0, 0, 0}, Case{5, 0, 0}}) {
        EXPECT_EQ(progressPercent(c.done, c.total), c.percent) << c.done << " of " << c.total;
    }
}

using GameProgressWidgetTest = ProgressTest;

TEST_F(GameProgressWidgetTest, ShowsThePercentOfItsGameAtNoPartialAndFullProgress) {
    PackageSpec quest = sixToFind("q1");
    // The widget hides a locked game even with hide="0", so without this attribute the visibility
    // checks below would not tell what hide does.
    quest.listAttributes = "unlocked=\"1\"";
    start({quest});
    auto widget = makeWidget<GameProgressWidget>(
        R"(<GameProgressWidget game="q1" hide="0"><Text name="value"/></GameProgressWidget>)");
    widget->refresh();
    EXPECT_EQ(valueOf(*widget)->getText(), "0%");
    EXPECT_TRUE(widget->isVisible());
    // Two of the six elements that count: 200 / 6 = 33. The label is read after another refresh,
    // the call that brings the new progress into the text.
    open({"steam", "mud"});
    widget->refresh();
    EXPECT_EQ(valueOf(*widget)->getText(), "33%");
    // Four elements are still closed at this point, yet the label must read 100%: the completed
    // state wins over the counted share, which would still give 33%.
    game()->setCompleted(true);
    widget->refresh();
    EXPECT_EQ(valueOf(*widget)->getText(), "100%");
    EXPECT_TRUE(widget->isVisible()) << "hide=0 keeps a completed game shown";
}

TEST_F(GameProgressWidgetTest, HidesCompletedGamesByDefaultAndLockedOnesAlways) {
    PackageSpec locked = sixToFind("q2");
    PackageSpec done = sixToFind("q1");
    done.listAttributes = "unlocked=\"1\"";
    // The finished package comes first because start() makes the front one current, and game()
    // below must reach q1, not q2.
    start({done, locked});
    game()->setCompleted(true);
    auto completed = makeWidget<GameProgressWidget>(
        R"(<GameProgressWidget game="q1"><Text name="value"/></GameProgressWidget>)");
    completed->refresh();
    EXPECT_FALSE(completed->isVisible());
    auto lockedWidget = makeWidget<GameProgressWidget>(
        R"(<GameProgressWidget game="q2" hide="0"><Text name="value"/></GameProgressWidget>)");
    // Both the game's own flag and that of its episode are cleared, and the assertion confirms
    // that the game now counts as locked. With hide="0" and no completion set on q2, the lock is
    // the reason left for the widget to be hidden.
    world->game("q2")->canOpened = false;
    world->game("q2")->getEpisode()->canOpen = false;
    ASSERT_FALSE(world->game("q2")->isUnlocked());
    lockedWidget->refresh();
    EXPECT_FALSE(lockedWidget->isVisible());
}

TEST_F(GameProgressWidgetTest, AGameWithNothingToFindShowsZero) {
    PackageSpec empty = nothingToFind("q1");
    empty.listAttributes = "unlocked=\"1\"";
    start({empty});
    // Makes sure that the total really is 0. Otherwise the "0%" below could just as well come from
    // a normal total with nothing opened yet.
    ASSERT_EQ(game()->getProgress(false, false).second, 0u);
    auto widget = makeWidget<GameProgressWidget>(
        R"(<GameProgressWidget game="q1"><Text name="value"/></GameProgressWidget>)");
    widget->refresh();
    EXPECT_EQ(valueOf(*widget)->getText(), "0%");
}

// --- score ---------------------------------------------------------------------------------------

class ScoreWidgetTest : public ::testing::Test {
  protected:
    // Records what the score widget sends under its "score_play" name. It listens from
    // construction to destruction, so as a fixture member it covers exactly one test.
    class PlayLog : public EventListener {
      public:
        PlayLog() { EventDispatcher::instance()->addListener("score_play", this); }
        // The dispatcher is shared by all tests and holds a plain pointer to this listener, so it
        // has to be taken out before the object goes, or a later "score_play" would reach a
        // destroyed one.
        ~PlayLog() override { EventDispatcher::instance()->removeListenerFromAll(this); }
        bool onEvent(Event* event) override {
            // The cast is unchecked and relies on the sender passing a vector of strings or null.
            // An event without parameters is still recorded, as an empty entry, so the size of
            // plays equals the number of events received.
            const auto* params = static_cast<const std::vector<std::string>*>(event->userData);
            plays.push_back(params != nullptr && !params->empty() ? params->front() : "");
            return false;
        }
        std::vector<std::string> plays;
    };

    void post(const std::string& json) {
        // The score widget takes its numbers from a JEvent; a plain event of the same name is
        // ignored, as the last score test shows.
        JEvent event("score_changed", json);
        EventDispatcher::instance()->dispatch(&event);
    }

    FakeUiHost host;
    PlayLog log;
};

TEST_F(ScoreWidgetTest, ShowsTheZeroStateAtRefreshAndTheNumbersOfEachEvent) {
    // With two="1" the text has two number places, "%d/%d"; without it there is one, which is why
    // the other tests start from "0" and not "0/0".
    auto widget = makeWidget<ScoreWidget>(
        R"(<ScoreWidget two="1" catch="score_changed" send="score_play"><Text name="value"/></ScoreWidget>)");
    widget->refresh();
    EXPECT_EQ(valueOf(*widget)->getText(), "0/0");
    EXPECT_TRUE(log.plays.empty()) << "the zero state plays nothing";
    post(R"({"value":[7, 12]})");
    EXPECT_EQ(valueOf(*widget)->getText(), "7/12");
    // One number for two places: 7 fills the first, and the second stays as the literal "%d".
    // Neither a 0 nor the 12 of the previous event may turn up there.
    post(R"({"value":[7]})");
    EXPECT_EQ(valueOf(*widget)->getText(), "7/%d") << "a missing number leaves its place as written";
    // Unloading has to end the listening. If it did not, the next event would change the label to
    // "1/1".
    widget->unloadResources();
    post(R"({"value":[1, 1]})");
    EXPECT_EQ(valueOf(*widget)->getText(), "7/%d") << "a left screen no longer listens";
}

TEST_F(ScoreWidgetTest, PlaysWhenPlayAniIsTrueAbsentOrNullOnly) {
    auto widget = makeWidget<ScoreWidget>(
        R"(<ScoreWidget catch="score_changed" send="score_play"><Text name="value"/></ScoreWidget>)");
    widget->refresh();
    struct Case {
        const char* json;
        bool plays;
    };
    // The rule is about JSON types, not truthiness: the number 1 is not the value true and plays
    // nothing, while a missing key or null counts as a wish to play.
    for (const Case& c :
         {Case{R"({"value":[1],"playAni":true})", true}, Case{R"({"value":[1]})", true},
          Case{R"({"value":[1],"playAni":null})", true}, Case{R"({"value":[1],"playAni":false})", false},
          Case{R"({"value":[1],"playAni":1})", false}}) {
        // One widget and one log serve all the cases, so the log is emptied to make the count that
        // of a single event.
        log.plays.clear();
        post(c.json);
        EXPECT_EQ(log.plays.size(), c.plays ? 1u : 0u) << c.json;
        // A failed EXPECT_EQ does not stop the test, so the emptiness is checked again before
        // front(), which is undefined on an empty vector.
        if (c.plays && !log.plays.empty()) EXPECT_EQ(log.plays.front(), "play");
    }
}

TEST_F(ScoreWidgetTest, AFormatFromDataIsNeverUsedAsPrintfFormat) {
    auto widget = makeWidget<ScoreWidget>(
        R"(<ScoreWidget alias="%s scored %d of %n %x%%" catch="score_changed"><Text name="value"/></ScoreWidget>)");
    widget->refresh();
    // Traced through the alias: the first %d takes 7, and 9 finds no place and is dropped. %s, %n
    // and %x stay as written, and %% becomes a single percent sign. Given to printf as its format,
    // the same text would read arguments nobody passed and write through one at %n.
    post(R"({"value":[7, 9]})");
    EXPECT_EQ(valueOf(*widget)->getText(), "%s scored 7 of %n %x%");
}

TEST_F(ScoreWidgetTest, APlainEventUnderTheCaughtNameIsIgnored) {
    auto widget =
        makeWidget<ScoreWidget>(R"(<ScoreWidget catch="score_changed"><Text name="value"/></ScoreWidget>)");
    widget->refresh();
    // The data is a vector of strings and not JSON, although it comes under the caught name. The
    // label must keep its zero state instead of picking up the 7.
    std::vector<std::string> notJson = {"7"};
    EventDispatcher::instance()->post("score_changed", nullptr, &notJson);
    EXPECT_EQ(valueOf(*widget)->getText(), "0");
}

// --- next episode --------------------------------------------------------------------------------

class NextEpisodeTest : public ProgressTest {
  protected:
    // Writes down commands as text, the name and then its parameters, and reports them as handled.
    // The fixture uses two of these so that a test can tell which handler a command went to.
    class Recorder : public CommandHandler {
      public:
        bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override {
            std::string entry = cmd;
            // A parameter adds a space even when it is empty itself, so "back" with one empty
            // parameter is recorded as "back " with a trailing space. The expectations in the test
            // depend on this.
            for (const std::string& p : params) entry += " " + p;
            commands.push_back(entry);
            return true;
        }
        std::vector<std::string> commands;
    };
    void SetUp() override {
        CommandDispatcher::instance()->handlerSlot("") = &app;
        CommandDispatcher::instance()->handlerSlot("cur_layout") = &screen;
    }
    void TearDown() override {
        // The slots point at members of this fixture, while the dispatcher lives on, so both have
        // to be emptied before the fixture is destroyed.
        CommandDispatcher::instance()->removeHandler("", &app);
        CommandDispatcher::instance()->removeHandler("cur_layout", &screen);
    }
    // Goes through the dispatcher as a button's command would, and the result is false when nobody
    // answers to "next_episode". The test uses that to see whether the widget is still registered.
    bool sendNext() { return CommandDispatcher::instance()->send(Command("next", {}, "next_episode")); }

    Recorder app;
    Recorder screen;
};

TEST_F(NextEpisodeTest, PlaysTheNextPackageOrLeavesAtTheEndOfTheChain) {
    PackageSpec first("m1", "main");
    first.listAttributes = "next=\"m2\" unlocked=\"1\"";
    // The packages stand for the three outcomes. m1 names a next package and plays it; m2 is a
    // main package at the end of the chain and leads to the GameOver layout; q1 is a quest without
    // a next one and sends the current screen back.
    start({first, PackageSpec("m2", "main"), sixToFind("q1")});
    auto widget = makeWidget<NextEpisodeWidget>(
        R"(<NextEpisodWidget><Widget name="hints"/><Widget name="next_episide"/></NextEpisodWidget>)");
    widget->refresh();
    EXPECT_TRUE(widget->findChild("hints", false)->isVisible());
    EXPECT_FALSE(widget->findChild("next_episide", false)->isVisible());
    EXPECT_TRUE(sendNext());
    world->flow.switchToGame("m2");
    sendNext();
    world->flow.switchToGame("q1");
    // The event must lead the same way as the "next" command. It is sent while the quest is
    // current, so its trace is the one "back " in the screen's record.
    Event event("e_next_episode");
    EventDispatcher::instance()->dispatch(&event);
    EXPECT_EQ(app.commands, (std::vector<std::string>{"play_episode m2 crossfade 1", "layout GameOver"}));
    EXPECT_EQ(screen.commands, std::vector<std::string>{"back "});

    // Unloading has to close both ways in: the command goes unanswered, and the event must not add
    // a second "back ".
    widget->unloadResources();
    EXPECT_FALSE(sendNext()) << "a left screen no longer answers";
    EventDispatcher::instance()->dispatch(&event);
    EXPECT_EQ(screen.commands.size(), 1u);
}

// --- power ---------------------------------------------------------------------------------------

TEST(PercentPentagramTest, IsShownForItsPowerTypeOnly) {
    FakeUiHost host;
    auto typed =
        makeWidget<PercentPentagram>(R"(<PercentPentagram type="3"><Text name="value"/></PercentPentagram>)");
    // No type at all must not pass for the shown type 3, so this label has to stay hidden just
    // like the one of type 2.
    auto untyped =
        makeWidget<PercentPentagram>(R"(<PercentPentagram><Text name="value"/></PercentPentagram>)");
    // Has no "value" child, so its refresh must also cope with a missing label.
    auto other = makeWidget<PercentPentagram>(R"(<PercentPentagram type="2"/>)");
    typed->refresh();
    untyped->refresh();
    other->refresh();
    EXPECT_TRUE(typed->isVisible());
    EXPECT_EQ(valueOf(*typed)->getText(), "100%");
    EXPECT_FALSE(untyped->isVisible());
    EXPECT_FALSE(other->isVisible());
}

TEST(SynergyWidgetTest, AFullPowerKeepsTheMaskEmptyThroughTheDrain) {
    FakeUiHost host;
    ObjectFactory::registerWidgets();
    auto gauge =
        makeWidget<SynergyWidget>(R"(<SynergyWidget><ProgressBarWidget name="_mask"/></SynergyWidget>)");
    auto* mask = dynamic_cast<ProgressBarWidget*>(gauge->findChild("_mask", false));
    ASSERT_NE(mask, nullptr);
    // A value other than 0 is put in first, so that the 0 after refresh() proves that refresh
    // wrote it and was not merely the bar's starting value.
    mask->setValue(0.5);
    gauge->refresh();
    EXPECT_DOUBLE_EQ(mask->getValue(), 0.0);
    // After this pair of events the gauge is in its drain. The power is full throughout, so the
    // mask has to stay at 0 while the drain runs, not jump or creep up.
    EventDispatcher::instance()->sendEvent("pentagram_power_changed", nullptr, nullptr);
    EventDispatcher::instance()->sendEvent("pentagram_power_changed_d", nullptr, nullptr);
    EXPECT_TRUE(gauge->isDraining());
    for (int i = 0; i < 10; ++i) {
        // Declared inside the loop, so a step begins with 16 ms whatever update() did to the
        // variable before. Ten steps make 160 ms.
        double dt = 16;
        gauge->update(dt);
    }
    EXPECT_NEAR(mask->getValue(), 0.0, 1e-6);
    gauge->deactivate();
    EXPECT_FALSE(gauge->isDraining());
}

// --- quote ---------------------------------------------------------------------------------------

class QuoteWidgetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The host keeps a pointer to the table, which is still empty here. The tests add their
        // entries later and the widget finds them when setQuote() looks them up.
        host.quotes = &table;
        widget = makeWidget<QuoteWidget>(R"(<Quote><Widget name="quote_container" width="400" height="300">)"
                                         R"(<Text name="quote_text" x="0" y="0" width="400" height="40"/>)"
                                         R"(<Text name="quote_author" x="0" y="50" width="200" height="20"/>)"
                                         R"(</Widget></Quote>)");
    }
    void setQuote(const std::string& reaction, const std::set<std::string>& elements) {
        JsonDocument document(reaction);
        widget->setQuote(document.rootNode(), elements);
    }
    Label* label(const char* name) { return dynamic_cast<Label*>(widget->findChild(name, true)); }

    QuoteHost host;
    QuoteTable table;
    std::unique_ptr<QuoteWidget> widget;
};

TEST_F(QuoteWidgetTest, TakesTheQuoteOfTheJoinedSources) {
    // The key is the source names joined without a separator, "Earth" + "Fire". Lava has a quote
    // as well, so the test also shows that the joined sources go before the names of the elements.
    // A single quote per key keeps the choice fixed.
    table["EarthFire"] = {{"EarthFire", "Hot ground.", "A potter"}};
    table["Lava"] = {{"Lava", "Slow river.", "A guide"}};
    setQuote(R"({"sources":["Earth","Fire"]})", {"Lava"});
    EXPECT_EQ(widget->getSourceKeys(), std::vector<std::string>{"EarthFire"});
    EXPECT_EQ(label("quote_text")->getText(), "Hot ground.");
    EXPECT_EQ(label("quote_author")->getText(), "A potter");
}

TEST_F(QuoteWidgetTest, FallsBackToTheElementNamesAndWithoutAQuoteFadesInEmptyLabels) {
    table["Lava"] = {{"Lava", "Slow river.", "A guide"}};
    table["Mud"] = {{"Mud", "Wet ground.", ""}};
    struct Case {
        const char* reaction;
        std::set<std::string> elements;
        const char* sourceKey;
        const char* key;
        const char* text;
        const char* author;
    };
    // In order: EarthWater has no quote, so the element Lava supplies it; without sources Mud is
    // found by its element name; Sand is not in the table, so there is no quote and both labels
    // are blank; a lone source is its own joined key and needs no elements.
    const Case cases[] = {
        {R"({"sources":["Earth","Water"]})", {"Lava"}, "EarthWater", "Lava", "Slow river.", "A guide"},
        {R"({})", {"Mud"}, "", "Mud", "Wet ground.", ""},
        {R"({})", {"Sand"}, "", "", "", ""},
        {R"({"sources":["Lava"]})", {}, "Lava", "Lava", "Slow river.", "A guide"},
    };
    // The same widget takes all the cases in turn, so a quote must also replace the one before. In
    // the third case "Wet ground." has to disappear.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reaction) + " key " + c.key);
        setQuote(c.reaction, c.elements);
        EXPECT_EQ(widget->getSourceKeys(), std::vector<std::string>{c.sourceKey});
        EXPECT_EQ(widget->getQuote().key, c.key);
        EXPECT_EQ(label("quote_text")->getText(), c.text);
        EXPECT_EQ(label("quote_author")->getText(), c.author);
        // Both labels stay and have faded in, empty or not.
        double dt = 1100;
        // The later of the two fades, the author's, ends 1100 ms after the quote is set, so one
        // step of that length completes both.
        widget->update(dt);
        EXPECT_TRUE(widget->isVisible());
        for (const char* name : {"quote_text", "quote_author"}) {
            EXPECT_TRUE(label(name)->isVisible()) << name;
            EXPECT_NEAR(label(name)->getAlpha(), 1.0f, 1e-4f) << name;
        }
    }
}

TEST_F(QuoteWidgetTest, FadesTheTextThenTheAuthorAndKeepsOneSwayEach) {
    table["Lava"] = {{"Lava", "Slow river.", "A guide"}};
    setQuote(R"({"sources":[]})", {"Lava"});
    // The second call must drop the effects of the first. If they piled up there would be eight
    // entries instead of four, with two fades working on one label.
    setQuote(R"({"sources":[]})", {"Lava"});
    EXPECT_EQ(widget->getEffects().entries().size(), 4u) << "two labels, a fade and a sway each";
    struct Step {
        double atMs;
        float text, author;
    };
    // The fades ease as sin(t * pi / 2) over 500 ms.
    const auto eased = [](double t) { return static_cast<float>(std::sin(t * std::numbers::pi / 2.0)); };
    double now = 0;
    // The text fades from 500 to 1000 ms and the author from 600 to 1100 ms. At 600 the text is
    // 100 / 500 = 0.2 of the way, an alpha of about 0.31; at 1000 the author is at 400 / 500 =
    // 0.8, about 0.95.
    for (const Step& s : {Step{500, 0.0f, 0.0f}, Step{600, eased(0.2), 0.0f}, Step{1000, 1.0f, eased(0.8)},
                          Step{1100, 1.0f, 1.0f}}) {
        // update() takes the time since the last call, so the absolute times of the table become
        // steps of 500, 100, 400 and 100 ms.
        double dt = s.atMs - now;
        widget->update(dt);
        now = s.atMs;
        EXPECT_NEAR(label("quote_text")->getAlpha(), s.text, 0.05f) << "at " << s.atMs;
        EXPECT_NEAR(label("quote_author")->getAlpha(), s.author, 0.05f) << "at " << s.atMs;
    }
}
