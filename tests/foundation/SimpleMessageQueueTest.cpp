/*
 * Tests a board that keeps a queue of texts for each name, read oldest first. "REACTION_RESULT" is
 * special: it holds one unread text, and adding another replaces it and sends a statistics event
 * through the global dispatcher. Listeners registered there let the tests observe that event and
 * even call back into the board while it is being sent.
 */
#include "foundation/SimpleMessageQueue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"

namespace {

struct StatRecorder : EventListener {
    StatRecorder() {
        EventDispatcher::instance()->addListener(event_names::kEventCommonSendStatCstring, this);
    }
    // The event carries sender and userData as untyped pointers, read here as C strings. They are
    // copied into a std::string, so the record does not depend on how long the event's data lives.
    bool onEvent(Event* event) override {
        records.push_back(std::string(static_cast<const char*>(event->sender)) + " " +
                          static_cast<const char*>(event->userData));
        return true;
    }
    std::vector<std::string> records;
};

TEST(SimpleMessageQueueTest, TextsComeOutInOrder) {
    SimpleMessageQueue board;
    board.addMessage("REACTION_ELEMENTS", "a");
    board.addMessage("REACTION_ELEMENTS", "b");
    EXPECT_TRUE(board.hasMessage("REACTION_ELEMENTS"));
    EXPECT_EQ(board.popMessage("REACTION_ELEMENTS"), "a");
    EXPECT_EQ(board.popMessage("REACTION_ELEMENTS"), "b");
    // An empty queue and an unknown name both give "", the same as a stored empty text would;
    // hasMessage tells them apart.
    EXPECT_EQ(board.popMessage("REACTION_ELEMENTS"), "");
    EXPECT_FALSE(board.hasMessage("REACTION_ELEMENTS"));
    EXPECT_EQ(board.popMessage("never"), "");
}

TEST(SimpleMessageQueueTest, ClearEmptiesOneName) {
    SimpleMessageQueue board;
    board.addMessage("PLAY_MENU", "x");
    board.addMessage("PLAY_MENU", "y");
    board.addMessage("PLAY_MENU_RIGHT", "z");
    board.clearMessages("PLAY_MENU");
    // Clearing a name that was never used has no effect.
    board.clearMessages("missing");
    EXPECT_FALSE(board.hasMessage("PLAY_MENU"));
    EXPECT_EQ(board.popMessage("PLAY_MENU"), "");
    EXPECT_EQ(board.popMessage("PLAY_MENU_RIGHT"), "z");
    board.addMessage("PLAY_MENU", "again");
    EXPECT_EQ(board.popMessage("PLAY_MENU"), "again");
}

TEST(SimpleMessageQueueTest, UnreadReactionResultIsReplacedAndReported) {
    StatRecorder stats;
    SimpleMessageQueue board;
    board.addMessage("REACTION_RESULT", "first");
    EXPECT_TRUE(stats.records.empty());
    // "first" is still unread, so it is dropped and reported once, and only "second" remains.
    board.addMessage("REACTION_RESULT", "second");
    EXPECT_EQ(stats.records, (std::vector<std::string>{"STAT_ERROR addMessage(REACTION_RESULT)"}));
    EXPECT_EQ(board.popMessage("REACTION_RESULT"), "second");
    EXPECT_FALSE(board.hasMessage("REACTION_RESULT"));

    // Taken before the next one: nothing to report.
    board.addMessage("REACTION_RESULT", "third");
    EXPECT_EQ(stats.records.size(), 1u);
}

TEST(SimpleMessageQueueTest, OtherNamesKeepEveryTextSilently) {
    StatRecorder stats;
    SimpleMessageQueue board;
    // Names are case-sensitive: the lower-case spelling is an ordinary queue that keeps both texts
    // and reports nothing.
    for (const char* name : {"REACTION_ELEMENTS", "reaction_result"}) {
        board.addMessage(name, "1");
        board.addMessage(name, "2");
        EXPECT_EQ(board.popMessage(name), "1");
        EXPECT_EQ(board.popMessage(name), "2");
    }
    EXPECT_TRUE(stats.records.empty());
}

TEST(SimpleMessageQueueTest, StatisticsListenerMayUseTheBoard) {
    SimpleMessageQueue board;
    struct Reader : EventListener {
        SimpleMessageQueue* board = nullptr;
        std::string took;
        bool onEvent(Event*) override {
            // Runs inside the second addMessage and removes the very text being replaced. It gets
            // "old", so the event goes out before the old text is dropped and the new one stored.
            // addMessage must therefore cope with a queue that the listener has just emptied.
            took = board->popMessage("REACTION_RESULT");
            return false;
        }
    } reader;
    reader.board = &board;
    EventDispatcher::instance()->addListener(event_names::kEventCommonSendStatCstring, &reader);
    board.addMessage("REACTION_RESULT", "old");
    board.addMessage("REACTION_RESULT", "new");
    EXPECT_EQ(reader.took, "old");
    EXPECT_EQ(board.popMessage("REACTION_RESULT"), "new");
    EXPECT_FALSE(board.hasMessage("REACTION_RESULT"));
}

TEST(SimpleMessageQueueTest, TakeRemovesOnlyTheOldestAcceptedText) {
    struct Case {
        const char* what;
        std::vector<std::string> texts;
        std::string wanted;  // the first letter of the texts taken
        // No value means that nothing was accepted, which an empty string could not express
        // clearly.
        std::optional<std::string> taken;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"the oldest accepted one", {"a1", "b1", "b2", "a2"}, "b", "b1", {"a1", "b2", "a2"}},
        {"the first one", {"b1", "a1"}, "b", "b1", {"a1"}},
        {"none accepted", {"a1", "a2"}, "b", std::nullopt, {"a1", "a2"}},
        {"an empty list", {}, "b", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimpleMessageQueue board;
        for (const std::string& text : c.texts) board.addMessage("q", text);
        board.addMessage("other", "b9");
        // From a1, b1, b2, a2 with wanted "b", the scan passes over a1, takes b1 and leaves a1,
        // b2, a2 in their order. The predicate reads the first letter, so the table uses non-empty
        // texts.
        const auto taken =
            board.takeMessage("q", [&c](const std::string& text) { return text[0] == c.wanted[0]; });
        EXPECT_EQ(taken, c.taken);
        std::vector<std::string> left;
        while (board.hasMessage("q")) left.push_back(board.popMessage("q"));
        EXPECT_EQ(left, c.left);
        // "b9" would satisfy the predicate in the "b" rows, but it sits under another name and
        // must stay.
        EXPECT_EQ(board.popMessage("other"), "b9");
    }
}

}  // namespace
