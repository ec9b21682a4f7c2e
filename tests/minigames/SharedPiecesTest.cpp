/*
 * Covers the pieces the mini games share: the element widget and its state words, the record of a
 * reaction, the pause switch, and the events that mark a visit's start and finish. Most tests work
 * on one object alone. The queue test goes through the UI host's message board, the event test
 * swaps in a host with a set clock and reads the posted JSON back from a log, and one test builds
 * a whole Game to show that a reaction made from a record opens its result there.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "BoardFixtures.h"
#include "foundation/SimpleMessageQueue.h"
#include "minigames/common/ElementWidget.h"
#include "minigames/common/MiniGameShared.h"

namespace {

TEST(ElementStateWords, MatchExactly) {
    // The wrong words are one slip away from right ones (a capital, a lower-case p, a trailing
    // space), so a comparison that trimmed or ignored case would fail here.
    struct {
        const char* word;
        ElementState state;
    } words[] = {{"solid", kElementStateSolid},   {"noPair", kElementStateNoPair},
                 {"final", kElementStateFinal},   {"ghost", kElementStateGhost},
                 {"transparency", kElementStateTransparency}, {"Solid", kElementStateNone},
                 {"nopair", kElementStateNone},   {"", kElementStateNone},
                 {"solid ", kElementStateNone}};
    for (const auto& w : words) EXPECT_EQ(parseElementState(w.word), w.state) << '"' << w.word << '"';
}

// The document is gone when this returns, so the widget may keep nothing that points into it. The
// caller owns the result. The XML must have a root element, since RootElement gives null without
// one.
ElementWidget* loaded(const char* xml) {
    TiXmlDocument document;
    document.Parse(xml);
    auto* widget = new ElementWidget();
    widget->load("", document.RootElement());
    return widget;
}

TEST(ElementWidgetTest, ReadsItsAttributes) {
    std::unique_ptr<ElementWidget> plain(new ElementWidget());
    EXPECT_TRUE(plain->getShowName());
    EXPECT_EQ(plain->getState(), kElementStateSolid);

    std::unique_ptr<ElementWidget> w(
        loaded(R"(<ElementWidget name="e" element="Water" show_name="0" queue_key="Q" frame="ghost"/>)"));
    EXPECT_EQ(w->getElementName(), "Water");
    EXPECT_FALSE(w->getShowName());
    EXPECT_EQ(w->getQueueKey(), "Q");
    EXPECT_EQ(w->getState(), kElementStateGhost);

    // A show_name of 7 reads as true, so the flag is not tied to the value 1.
    std::unique_ptr<ElementWidget> capital(loaded(R"(<ElementWidget frame="Solid" show_name="7"/>)"));
    EXPECT_EQ(capital->getState(), kElementStateNone);
    EXPECT_TRUE(capital->getShowName());
    // A missing frame leaves the widget solid, while an unknown word such as "Solid" above gives
    // no state: absent and wrong are separate cases.
    std::unique_ptr<ElementWidget> unframed(loaded(R"(<ElementWidget/>)"));
    EXPECT_EQ(unframed->getState(), kElementStateSolid);
}

TEST(ElementWidgetTest, ANameSetInCodeShowsAfterTheRefresh) {
    ElementWidget widget;
    widget.setElementName("Fire");
    widget.refresh();
    EXPECT_EQ(widget.getNameText(), "Fire");
    // The name changes at once but the shown text is rebuilt by refresh, so the two disagree in
    // between.
    widget.setElementName("Water");
    EXPECT_EQ(widget.getElementName(), "Water");
    EXPECT_EQ(widget.getNameText(), "Fire") << "not rebuilt yet";
    widget.refresh();
    EXPECT_EQ(widget.getNameText(), "Water");
}

TEST(ElementWidgetTest, TakesOneQueuedNameAtEachRefresh) {
    SimpleMessageQueue& board = uiHost().getMessageBoard();
    // The message board belongs to the host, not to this test; names left under "Q" earlier would
    // be taken first.
    board.clearMessages("Q");
    board.addMessage("Q", "Earth");
    board.addMessage("Q", "Air");
    ElementWidget widget;
    // A queued name wins over one set in code: Fire is replaced at the first refresh.
    widget.setElementName("Fire");
    widget.setQueueKey("Q");
    widget.refresh();
    EXPECT_EQ(widget.getElementName(), "Earth");
    EXPECT_EQ(widget.getNameText(), "Earth");
    widget.refresh();
    EXPECT_EQ(widget.getElementName(), "Air");
    widget.refresh();
    EXPECT_EQ(widget.getElementName(), "Air") << "an empty list leaves the name";
}

TEST(ReactionRecordTest, KeepsTwoSourcesAndThreeResults) {
    LogicReactionInfo reaction(gametest::sources("b+a"), gametest::namesOf<ReactionResult>("w+x+y+z"));
    const ReactionRecord record = fillReactionSource(reaction);
    EXPECT_EQ(record.source1, "a");
    EXPECT_EQ(record.source2, "b");
    // The record has room for three results, so z, the fourth, is left out.
    EXPECT_EQ(record.result1 + record.result2 + record.result3, "wxy");
    const ReactionRecord single = fillReactionSource(
        LogicReactionInfo(gametest::sources("a+a"), gametest::namesOf<ReactionResult>("q")));
    EXPECT_EQ(single.source2, "a");
    EXPECT_EQ(single.result2, "");
    // The record came from "b+a" yet matches "a+b", so the order in which sources were written
    // does not matter.
    EXPECT_EQ(makeReactionSource(record), gametest::sources("a+b"));
}

TEST(ReactionRecordTest, CompleteWhenBothSourcesAreListed) {
    // An element reacting with itself needs its name in the list just once. An empty source makes
    // the record incomplete even when the list holds an empty name too.
    struct {
        const char* s1;
        const char* s2;
        std::vector<std::string> names;
        bool complete;
    } cases[] = {
        {"Water", "Water", {"Water"}, true}, {"Fire", "Water", {"Water", "Fire"}, true},
        {"Fire", "Water", {"Fire"}, false}, {"", "Water", {"Water", ""}, false},
        {"Fire", "Water", {}, false},
    };
    for (const auto& c : cases) {
        ReactionRecord r;
        r.source1 = c.s1;
        r.source2 = c.s2;
        EXPECT_EQ(isReactionComplete(r, c.names), c.complete) << c.s1 << "+" << c.s2;
    }
    EXPECT_TRUE(containsName({"a", "b"}, "b"));
    EXPECT_FALSE(containsName({"a", "b"}, "c"));
}

TEST(ReactionRecordTest, AReactionMadeInTheGameOpensItsResults) {
    LogicEpisode episode{"g"};
    bjtest::buildMatchEpisode(gametest::EpisodeBuilder(episode));
    gametest::FakeFiles files;
    gametest::FakeHost host;
    MemoryGameSettings settings;
    GameServices services;
    services.files = &files;
    services.host = &host;
    services.settings = &settings;
    Game game;
    game.setServices(services);
    game.init(&episode);
    game.saveFileName = "/saves/g.xml";
    game.reset(0);
    // The record names no result: Steam has to come from the episode's own reaction of Fire and
    // Water.
    ReactionRecord r;
    r.source1 = "Fire";
    r.source2 = "Water";
    EXPECT_FALSE(game.findElement("Steam")->isOpened());
    reactInGame(&game, r);
    EXPECT_TRUE(game.findElement("Steam")->isOpened());
    // A null game is accepted; the call has only to return.
    reactInGame(nullptr, r);
}

// Adds one letter per hook call, so the log shows both the number of calls and their order.
class RecordingPause : public Pause {
  public:
    void onResumed() override { log += "r"; }
    void onPaused() override { log += "p"; }
    std::string log;
};

TEST(PauseTest, TogglesBetweenRunningAndPaused) {
    RecordingPause pause;
    EXPECT_FALSE(pause.isPaused());
    pause.togglePause();
    EXPECT_TRUE(pause.isPaused());
    pause.togglePause();
    EXPECT_FALSE(pause.isPaused());
    // Toggling at depth 2 leaves the game paused and calls neither hook, which is why the log ends
    // at "pr".
    pause.pauseDepth = 2;
    pause.togglePause();
    EXPECT_TRUE(pause.isPaused());
    EXPECT_EQ(pause.log, "pr");
}

TEST(MiniGameEventsTest, CarryTheGameTheTimeAndTheScore) {
    bjtest::TestHost host;
    // 4294968530 in all: dropping the 4294967296 leaves 1234. A small clock value would not show
    // the cut.
    host.clock = (int64_t{1} << 32) + 1234;
    UiHost* previous = setUiHost(&host);
    bjtest::JsonLog log;
    postStartMiniGames("bejoined");
    postFinishMiniGames("bejoined", 0);
    // Restored before the checks, because a failed ASSERT returns at once and would leave the
    // global host pointing at a dead local.
    setUiHost(previous);
    ASSERT_EQ(log.entries.size(), 2u);
    JsonDocument start(log.entries[0].second);
    EXPECT_EQ(start.find("game").asString(), "bejoined");
    EXPECT_EQ(start.find("time").asInt(), 1234) << "the low 32 bits";
    EXPECT_TRUE(start.find("score").isNull());
    JsonDocument finish(log.entries[1].second);
    EXPECT_EQ(finish.find("score").asInt(), 0);
    // Checks the kind as well, so a score of zero must be present as a number and not left out as
    // in the start event.
    EXPECT_EQ(finish.find("score").node()->kind, JsonKind::Int);
}

TEST(MiniGameEventsTest, AGameWithoutAStateReportsZero) {
    Game game;
    EXPECT_EQ(Game::getUserDataScore(&game), 0);
    // The score stands before the version here, so reading it does not depend on the order of
    // fields.
    game.setProperty("userData", "score = 12;version = 1.0;");
    EXPECT_EQ(Game::getUserDataScore(&game), 12);
}

}  // namespace
