/*
 * Checks the rules inside a single game: which combinations react, what they open, and what is
 * counted, marked, hinted, posted and saved as a result. makeGame() builds the game from the
 * fixture's shared episode, so tests change the episode or the services first when the game has to
 * start with the change. They then act through calls such as react() or openElement() and read the
 * game's sets, the posted events and the number of saves. log.take() also empties the log, so a
 * later expectation covers just what came after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "GameFixtures.h"

using namespace gametest;

TEST_F(GameTest, FindReactionAnswersEitherOrderAndUnknownPairsWithTheSharedEmptyResult) {
    auto game = makeGame();
    EXPECT_EQ(game->findReaction(sources("water+fire")).toString(), "steam");
    EXPECT_EQ(game->findReaction(sources("fire+water")).toString(), "steam");
    EXPECT_EQ(game->findReaction(sources("water+water")).toString(), "sea");
    const ReactionResult& none = game->findReaction(sources("air+fire"));
    EXPECT_TRUE(none.names.empty());
    // Both misses return a reference to one shared object, so callers test names for being empty;
    // there is no null to look for.
    EXPECT_EQ(&none, &game->findReaction(sources("no+such")));
    // A source given once does not match the self-combination.
    EXPECT_TRUE(game->findReaction(sources("water")).names.empty());
}

TEST_F(GameTest, ReactionsOpenEveryResultPostInOrderCountAndSave) {
    auto game = makeGame();
    EventLog log;
    const int savesBefore = files.saves;

    // The openings are posted first and the reaction with its running count last, so a listener
    // hears of mud and sea before the reaction. The whole reaction costs one save, not one for
    // each element.
    game->react(sources("water+earth"));
    EXPECT_EQ(log.take(), (std::vector<std::string>{"event_element_opened:mud", "event_element_opened:sea",
                                                    "event_element_reaction:earth,water = mud,sea x1"}));
    EXPECT_EQ(game->newElements, (std::set<std::string>{"mud", "sea"}));
    EXPECT_EQ(files.saves, savesBefore + 1);

    // Made again: counted twice, results counted up, no second opening.
    game->react(sources("earth+water"));
    EXPECT_EQ(log.take(), (std::vector<std::string>{"event_element_reaction:earth,water = mud,sea x2"}));
    EXPECT_EQ(game->findElement("mud")->count, 2u);
    EXPECT_EQ(game->findElement("sea")->count, 2u);
    ASSERT_EQ(game->allReactions.size(), 1u);
    EXPECT_EQ(game->allReactions.begin()->count, 2u);
    // newElements describes the latest reaction alone: it held mud and sea after the first one,
    // and the repeat, which opened nothing, empties it.
    EXPECT_TRUE(game->newElements.empty());

    // Another reaction yields an already opened element: its count grows.
    game->react(sources("water+water"));
    EXPECT_EQ(game->findElement("sea")->count, 3u);
    EXPECT_EQ(game->allReactions.size(), 2u);
}

TEST_F(GameTest, ReactionsThatAreNotAvailableDoNothing) {
    auto game = makeGame();
    game->setHideAdult(true);
    // Steam is opened first, so that fire+steam fails below because its result wine is hidden and
    // not because a source is missing. This call is also the one entry left in lastReactions.
    game->react(sources("fire+water"));
    EventLog log;
    const int savesBefore = files.saves;
    for (const char* pair : {"air+fire", "fire+steam", "unknown+fire"}) game->react(sources(pair));
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(files.saves, savesBefore);
    EXPECT_EQ(game->findElement("wine")->isOpened(), false);
    EXPECT_EQ(game->lastReactions.size(), 1u);
}

TEST_F(GameTest, LastReactionsKeepAHundredAndSkipAnImmediateRepeat) {
    auto game = makeGame();
    host.clock = 1234;
    game->react(sources("fire+water"));
    game->react(sources("fire+water"));
    ASSERT_EQ(game->lastReactions.size(), 1u);
    EXPECT_EQ(game->lastReactions.back().getTime(), 1234);
    game->react(sources("earth+fire"));
    // A pair is compared with the latest entry alone: fire+water right after itself was skipped,
    // but with earth+fire in between it is recorded again, which makes 3.
    game->react(sources("fire+water"));
    EXPECT_EQ(game->lastReactions.size(), 3u);

    for (int i = 0; i < 120; ++i) {
        // The names differ from round to round, so the repeat rule skips none. The 3 older entries
        // and x0 to x19 fall off the front, leaving x20 to x119, which is 100.
        LogicReactionInfo reaction(sources("x" + std::to_string(i) + "+y"));
        game->addLastReaction(reaction);
    }
    ASSERT_EQ(game->lastReactions.size(), Game::kLastReactionsLimit);
    EXPECT_EQ(game->lastReactions.front().sources.toString(), "x20,y");
    EXPECT_EQ(game->lastReactions.back().sources.toString(), "x119,y");
}

TEST_F(GameTest, FinalAndHasPairMarksFollowTheAvailableReactions) {
    auto game = makeGame();
    game->react(sources("fire+water"));
    struct Case {
        const char* element;
        bool final;
        bool hasPair;
    };
    // air is in no reaction; steam's partner fire is opened, but wine is an adult result and
    // the filter is off, so fire+steam is available.
    const Case cases[] = {
        {"air", true, false},   {"earth", false, true}, {"fire", false, true},
        {"water", false, true}, {"steam", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(game->findElement(c.element)->Final, c.final);
        EXPECT_EQ(game->findElement(c.element)->HasPair, c.hasPair);
    }
    // Hiding adult results takes away fire+steam, the one reaction left to steam. The marks are
    // stored on the elements, so updateFinalFlags() works them out again before they are read.
    game->setHideAdult(true);
    game->updateFinalFlags();
    EXPECT_TRUE(game->findElement("steam")->Final);
    EXPECT_FALSE(game->findElement("steam")->HasPair);
}

TEST_F(GameTest, HintsRotateThroughHelpfulReactionsBeforeAnyRepeat) {
    auto game = makeGame();
    // Helpful with the start elements: fire+water, earth+water, earth+fire, water+water,
    // earth+earth; life+sea and fire+steam lack sources.
    const std::set<std::string> helpful = {"fire,water", "earth,water", "earth,fire", "water,water",
                                           "earth,earth"};
    for (int round = 0; round < 2; ++round) {
        // The set starts empty in each round, so the second round shows that the rotation begins
        // again once the five are used up. No reaction is made in between, and the candidates stay
        // the same.
        std::set<std::string> given;
        for (size_t i = 0; i < helpful.size(); ++i) {
            const LogicReactionInfo hint = game->chooseHintReaction();
            EXPECT_TRUE(given.insert(hint.sources.toString()).second) << hint.toString();
        }
        EXPECT_EQ(given, helpful);
    }
}

TEST_F(GameTest, HintsSkipMadeReactionsAndGhostSourcesAndCanRunOut) {
    auto game = makeGame();
    for (const char* pair : {"fire+water", "earth+water", "earth+fire", "water+water", "earth+earth"}) {
        game->react(sources(pair));
    }
    game->openElement("life", 1900000000, false);  // a ghost
    // Only life+sea and fire+steam are left; life is a ghost.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(game->chooseHintReaction().sources.toString(), "fire,steam");
    std::set<std::string> any;
    // This variant accepts ghost sources, so it has two candidates, and it rotates as well: four
    // draws bring up both.
    for (int i = 0; i < 4; ++i) any.insert(game->chooseAnyHintReaction().sources.toString());
    EXPECT_EQ(any, (std::set<std::string>{"fire,steam", "life,sea"}));

    game->makeElementReady("life");
    game->react(sources("fire+steam"));
    game->react(sources("life+sea"));
    // With nothing left to suggest the answer is a reaction with empty sources and results, which
    // callers have to check for.
    const LogicReactionInfo none = game->chooseHintReaction();
    EXPECT_TRUE(none.sources.names.empty());
    EXPECT_TRUE(none.results.names.empty());
}

TEST_F(GameTest, ProgressCountsReadyElements) {
    struct Case {
        const char* name;
        bool includeStart;
        int32_t specTotal;
        bool completed;
        int32_t saveVersion;
        std::pair<uint32_t, uint32_t> expected;
    };
    // After fire+water and a ghost life: 12 elements, 4 start (initial), steam ready, life a ghost.
    const Case cases[] = {
        {"without start", false, 0, false, 2, {1, 8}},    {"with start", true, 0, false, 2, {5, 12}},
        {"spec total", false, 40, false, 2, {1, 40}},     {"completed", false, 0, true, 2, {1, 1}},
        {"old save version", false, 0, false, 1, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in each round, also back to 0, since the episode is shared by the games made here.
        episode.specTotal = c.specTotal;
        auto game = makeGame();
        game->react(sources("fire+water"));
        game->openElement("life", 1900000000, false);
        game->completed = c.completed;
        game->saveVersion = c.saveVersion;
        // Leaving out the 4 start elements gives a total of 8 with steam as the 1 opened; counting
        // them gives 5 of 12. The ghost life is in the total but not in the opened number. A
        // specTotal of 40 replaces the counted total.
        EXPECT_EQ(game->getProgress(c.includeStart, false), c.expected);
        // Either flag alone brings the start elements in.
        EXPECT_EQ(game->getProgress(false, c.includeStart), c.expected);
    }
}

TEST_F(GameTest, ProgressIsCompleteOnceEveryQuestElementIsReady) {
    // Adding an element under an existing name changes it in place, as the total of 8 below shows.
    // The last argument marks steam and mud as quest elements; once both are ready the result is 1
    // of 1, although other elements are still closed.
    EpisodeBuilder(episode).element("steam", "nature", false, true).element("mud", "nature", false, true);
    auto game = makeGame();
    game->saveVersion = 2;
    game->react(sources("fire+water"));
    EXPECT_EQ(game->getProgress(false, false), (std::pair<uint32_t, uint32_t>{1, 8}));
    game->react(sources("earth+water"));
    EXPECT_EQ(game->getProgress(false, false), (std::pair<uint32_t, uint32_t>{1, 1}));
}

TEST_F(GameTest, HiddenAdultElementsOpenSilentlyAndAppearWhenShown) {
    auto game = makeGame();
    game->saveVersion = 2;
    game->react(sources("fire+water"));
    game->setHideAdult(true);
    EventLog log;
    game->openElement("wine", 0, false);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_TRUE(game->findElement("wine")->isOpened());
    EXPECT_EQ(game->getOpenedElements().count("wine"), 0u);
    EXPECT_EQ(game->getAvailableGroups().count("night"), 0u);
    EXPECT_EQ(game->getProgress(true, true).second, 11u);

    // Turning the filter off is enough to bring wine back without a second opening: 4 start
    // elements, steam and wine make 6 of 12.
    game->setHideAdult(false);
    EXPECT_EQ(game->getOpenedElements().count("wine"), 1u);
    EXPECT_EQ(game->getOpenedGroups().count("night"), 1u);
    EXPECT_EQ(game->getProgress(true, true), (std::pair<uint32_t, uint32_t>{6, 12}));
}

TEST_F(GameTest, GroupsOpenOncePerGameStateAndStrayGroupsNever) {
    EpisodeBuilder(episode).strayElement("comet", "sky").reaction("air+fire", "comet");
    // The log has to exist before the game, because the start elements post their events while
    // makeGame() runs. Air is the first of nature and announces the group; the other three follow
    // without a second announcement.
    EventLog log;
    auto game = makeGame();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"event_element_opened:air", "e_group_opened:nature",
                                                    "event_element_opened:earth", "event_element_opened:fire",
                                                    "event_element_opened:water"}));
    game->react(sources("air+fire"));
    EXPECT_EQ(log.take(), (std::vector<std::string>{"event_element_opened:comet",
                                                    "event_element_reaction:air,fire = comet x1"}));
    EXPECT_EQ(game->openedGroups.count("sky"), 0u);

    // After a filter change the caches are rebuilt before they grow: nature is not announced again.
    game->setHideAdult(true);
    game->react(sources("fire+water"));
    EXPECT_EQ(log.take(), (std::vector<std::string>{"event_element_opened:steam",
                                                    "event_element_reaction:fire,water = steam x1"}));

    // The reset forgets which groups were announced, so nature is posted again, once.
    game->reset(1);
    const auto afterReset = log.take();
    EXPECT_EQ(std::count(afterReset.begin(), afterReset.end(), "e_group_opened:nature"), 1);
    EXPECT_EQ(std::count(afterReset.begin(), afterReset.end(), "e_group_opened:life"), 1);
}

TEST_F(GameTest, GroupElementsAreSortedByTheLanguageOrderAndCanSkipUncounted) {
    class Reverse : public NameOrder {
      public:
        // Turns the usual order round, so an ascending result would show that the game did not
        // sort through services.order.
        bool less(const std::string& a, const std::string& b) override { return b < a; }
    } reverse;
    services.order = &reverse;
    auto game = makeGame();
    std::vector<Game::ElementInfo*> out;
    game->setHideAdult(true);
    game->getGroupElements("nature", false, out);
    EXPECT_TRUE(out.empty());  // the emptied opened-by-group cache is not filled here
    game->getOpenedElementsByGroup();
    game->getGroupElements("nature", false, out);
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out.front()->name, "water");
    EXPECT_EQ(out.back()->name, "air");
    // out is refilled and not appended to: 4 elements remain, not 12. The full list of 8 holds
    // closed elements too, since no reaction has been made.
    game->getGroupElements("nature", true, out);
    EXPECT_EQ(out.size(), 4u);
    game->getGroupElements("mineral", false, out);
    EXPECT_TRUE(out.empty());
}

TEST_F(GameTest, GhostElementsRipenOnUpdateOnlyInThePaidEdition) {
    auto game = makeGame();
    game->openElement("life", 1900000000, false);
    game->ghostQueue.emplace(1900000000, "life");
    EXPECT_FALSE(game->isElementReady("life"));
    double frame = 16;

    host.paid = false;
    // Without the paid edition the queued entry stays where it is, so the same ghost can still
    // ripen once paid is set.
    game->update(frame);
    EXPECT_EQ(game->ghostQueue.size(), 1u);
    EXPECT_FALSE(game->isElementReady("life"));

    host.paid = true;
    EventLog log;
    const int savesBefore = files.saves;
    game->update(frame);
    EXPECT_TRUE(game->isElementReady("life"));
    EXPECT_TRUE(game->ghostQueue.empty());
    EXPECT_EQ(log.take(), (std::vector<std::string>{"event_element_opened:life"}));
    EXPECT_EQ(files.saves, savesBefore + 1);
    // The queue is empty now, so a further frame writes nothing; the save belongs to the ripening
    // and not to each update.
    game->update(frame);
    EXPECT_EQ(files.saves, savesBefore + 1);
}

TEST_F(GameTest, MakeElementReadyClearsTheTimeAndSavesOnlyForOpenedElements) {
    auto game = makeGame();
    game->openElement("life", 1900000000, false);
    const int savesBefore = files.saves;
    game->makeElementReady("fish");
    game->makeElementReady("nothing");
    EXPECT_EQ(files.saves, savesBefore);
    game->makeElementReady("life");
    EXPECT_TRUE(game->isElementReady("life"));
    EXPECT_EQ(files.saves, savesBefore + 1);
}

TEST_F(GameTest, UnlockPostsOnceMarksNewAndSaves) {
    auto game = makeGame();
    EventLog log;
    const int savesBefore = files.saves;
    // unlock() posts the start elements again before its own event, although makeGame() has
    // already opened them.
    game->unlock();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"event_element_opened:air", "event_element_opened:earth",
                                                    "event_element_opened:fire", "event_element_opened:water",
                                                    "e_game_unlocked"}));
    EXPECT_EQ(game->getProperty("new"), "1");
    EXPECT_EQ(files.saves, savesBefore + 1);
    game->setProperty("new", "0");
    game->unlock();
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(files.saves, savesBefore + 1);
    EXPECT_EQ(game->getProperty("new"), "0");
}

TEST_F(GameTest, IsUnlockedFollowsTheOpenFlagsNotTheUnlockedMember) {
    auto game = makeGame();
    game->unlocked = true;
    episode.canOpen = false;
    // The unlocked member is true here and is not asked. canOpened on the game is enough by itself
    // while the episode's canOpen is off.
    EXPECT_FALSE(game->isUnlocked());
    game->canOpened = true;
    EXPECT_TRUE(game->isUnlocked());
}

TEST_F(GameTest, CompletionPostsTellsTheStoryOfItsKindAndSaves) {
    struct Case {
        const char* gameType;
        const char* story;
    };
    const Case cases[] = {
        {"main", "episode:og1"}, {"puzzle", "puzzle:og1"}, {"quest", "quest:og1"}, {"bejoined", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameType);
        episode.gameType = c.gameType;
        episode.setProperty("openGraphId", "og1");
        stories.stories.clear();
        auto game = makeGame();
        EventLog log;
        // The story joins the game's kind with its openGraphId, and the kind "bejoined" tells
        // none. Taking completion back posts nothing but is saved as well.
        game->setCompleted(true);
        EXPECT_EQ(log.take(), (std::vector<std::string>{"event_game_complete", "event_check_achievement"}));
        EXPECT_EQ(stories.stories,
                  c.story[0] ? std::vector<std::string>{c.story} : std::vector<std::string>{});
        EXPECT_NE(files.files[kSave].find("completed=\"1\""), std::string::npos);
        game->setCompleted(false);
        EXPECT_TRUE(log.entries.empty());
        EXPECT_NE(files.files[kSave].find("completed=\"0\""), std::string::npos);
    }
}

TEST_F(GameTest, RememberedElementIsTheLatestOpenedWithItsMark) {
    auto game = makeGame();
    // Empty although the start elements are open, so those are not remembered.
    EXPECT_TRUE(game->rememberedElement.empty());
    game->react(sources("earth+earth"));
    EXPECT_EQ(game->rememberedElement, "stone");
}

TEST_F(GameTest, UserDataScoreReadsThePackedText) {
    // The answer 0 stands for no game, no userData and no score entry alike, so it cannot be told
    // from a real score of 0.
    EXPECT_EQ(Game::getUserDataScore(nullptr), 0);
    auto game = makeGame();
    EXPECT_EQ(Game::getUserDataScore(game.get()), 0);
    game->setProperty("userData", "level = 3; score = 120;");
    EXPECT_EQ(Game::getUserDataScore(game.get()), 120);
    // The later of two score entries wins, and its number ends at the first character that is not
    // a digit, so "9x" gives 9. The entry "flag" has no equals sign and is passed over.
    game->setProperty("userData", "score=5;score = 9x;flag;");
    EXPECT_EQ(Game::getUserDataScore(game.get()), 9);
    game->setProperty("userData", "level = 3;");
    EXPECT_EQ(Game::getUserDataScore(game.get()), 0);
}

TEST(NewElementMngTest, CountsPerGroup) {
    NewElementMng counters;
    EXPECT_EQ(counters.getNewCount("nature"), 0u);
    counters.addNew("nature");
    counters.addNew("nature");
    counters.addNew("life");
    EXPECT_EQ(counters.getNewCount("nature"), 2u);
    // Drops the group's whole count, from 2 to 0, not one mark at a time; life keeps its own.
    counters.eraseNew("nature");
    EXPECT_EQ(counters.getNewCount("nature"), 0u);
    EXPECT_EQ(counters.getNewCount("life"), 1u);
}

TEST_F(GameTest, FactoryMakesGamesUnderBothNames) {
    // Registration has to come before create(), which finds the class by name. The caller owns the
    // game it gets, hence the unique_ptr.
    registerGameClasses();
    for (const char* name : {"Game", "main"}) {
        std::unique_ptr<Game> made(ObjectFactory::instance()->create<Game>(name));
        EXPECT_NE(made, nullptr) << name;
    }
}
