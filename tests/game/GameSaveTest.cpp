/*
 * Exercises how a game's progress is written to, read from, and recovered in its XML save
 * document. Most tests put a document into the in-memory files under kSave, build a game with
 * makeGame, which loads it, and then check the opened elements, reaction lists and rewritten text.
 * The episode, services and file store belong to the fixture and are shared by every game in a
 * test, so they must be prepared before the game is built. Loops over case tables clear or replace
 * the stored file on each pass to keep one case out of the next.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameFixtures.h"
#include "foundation/Config.h"
#include "game/LogicCondition.h"
#include "platform/FileAccess.h"

using namespace gametest;

namespace {

// The result of the read is not passed on, so a test that depends on the fixture has to check the
// text itself, as the read-back test does.
std::string readFixture(const std::string& name) {
    std::string text;
    fileaccess::readWhole(std::string(ZENTRI_FIXTURES_DIR) + "/game/" + name, text);
    return text;
}

// A save document with the given root attributes and body.
std::string saveDoc(const std::string& attributes, const std::string& body) {
    // Both parts are pasted in unescaped, so callers must pass ready XML. Empty attributes are
    // fine: the root becomes "<Save >".
    return "<Save " + attributes + ">" + body + "</Save>";
}

// The extra text is raw attributes, so elementEntry("mud", "count=\"3\"") gives <Element
// name="mud" count="3"/>.
std::string elementEntry(const std::string& name, const std::string& extra = "") {
    return "<Element name=\"" + name + "\" " + extra + "/>";
}

// Names are split by sources(), so "fire+water" becomes two Element children of Source. An empty
// time leaves the Time element out altogether, which is how a test gets an entry with no time.
std::string reactionEntry(const std::string& from, const std::string& to, const std::string& attributes = "",
                          const std::string& time = "") {
    std::string text = "<Reaction " + attributes + "><Source>";
    for (const auto& name : sources(from).names) text += "<Element name=\"" + name + "\"/>";
    text += "</Source><Result>";
    for (const auto& name : sources(to).names) text += "<Element name=\"" + name + "\"/>";
    text += "</Result>";
    if (!time.empty()) text += "<Time>" + time + "</Time>";
    return text + "</Reaction>";
}

// Saves that contain this list load without the extra "life" element that a save short of the
// start elements is given.
const std::string kStartList = elementEntry("air", "initial=\"1\"") + elementEntry("earth", "initial=\"1\"") +
                               elementEntry("fire", "initial=\"1\"") + elementEntry("water", "initial=\"1\"");

}  // namespace

// Adds conditions and a ready-played game to the common fixture. Both helpers change the shared
// episode, so a test that loads condition states must add the conditions before it builds the
// game.
class GameSaveTest : public GameTest {
  protected:
    // "intro" has two actions with ids, so a save can hold one completed and one open. "later" is
    // a plain condition, which lets the reset tests tell it from an initial one.
    void addConditions() {
        auto intro = std::make_unique<Conditions::Initial>();
        intro->id = "intro";
        for (const char* id : {"a1", "a2"}) {
            ConditionAction action(Command("set_status", {id}, ""));
            action.id = id;
            intro->actions.push_back(action);
        }
        // The episode takes ownership and the local pointer is null afterwards, so later code
        // reaches the condition through episode.conditions.
        episode.conditions["intro"] = std::move(intro);
        auto later = std::make_unique<LogicCondition>();
        later->id = "later";
        later->actions.emplace_back(Command("finish", {}, ""));
        episode.conditions["later"] = std::move(later);
    }

    // A game with something of every kind of saved state.
    std::unique_ptr<Game> playedGame() {
        addConditions();
        auto game = makeGame();
        // 5000000000 lies above both 2^31 and 2^32 (4294967296), so a time passed through 32 bits
        // anywhere would come back changed.
        host.clock = 5000000000;  // after 2038
        // earth+water runs twice on purpose: it yields mud with a count of 2 and one reaction
        // entry counted twice, not two entries.
        for (const char* pair : {"fire+water", "earth+water", "earth+water", "earth+earth"})
            game->react(sources(pair));
        game->openElement("life", 4300000000, false);
        game->markInitial("life");
        game->episodeVersion = 0;
        game->saveVersion = 2;
        game->canOpened = true;
        game->setProperty("HINT_USED", "3");
        game->setProperty("userData", "score = 7;");
        // Only the first of the two intro actions is completed, so the save has to record actions
        // one by one rather than whole conditions.
        episode.conditions["intro"]->actions[0].completed = true;
        episode.conditions["later"]->actions[0].completed = true;
        // unlock writes the save file, so the marks and everything else that belongs in it must be
        // set before that call.
        game->updateFinalFlags();
        game->unlock();
        return game;
    }
};

TEST_F(GameSaveTest, GoldenSaveFileIsWrittenByteForByte) {
    auto game = playedGame();
    const std::string text = game->saveText();
    const std::string golden = readFixture("golden_save.xml");
    if (text != golden) {
        // On a mismatch the whole text is left in the test's temporary folder, where it can be
        // compared with the fixture using a diff tool.
        std::ofstream(testing::TempDir() + "golden_save.actual.xml") << text;
    }
    EXPECT_EQ(text, golden);
    EXPECT_EQ(files.files[kSave], golden);  // unlock saved last
}

// The counterpart of the writing test: the expected values are those playedGame sets up, found
// again in a game that knows them only from the file.
TEST_F(GameSaveTest, GoldenSaveFileReadsBackIntoTheSameState) {
    addConditions();
    files.files[kSave] = readFixture("golden_save.xml");
    // Stops here if the fixture was not found, since the checks below would otherwise fail for a
    // misleading reason.
    ASSERT_FALSE(files.files[kSave].empty());
    auto game = makeGame();
    // Nothing was put aside, so the document was accepted as undamaged.
    EXPECT_TRUE(files.asides.empty());

    EXPECT_EQ(opened(*game), (std::set<std::string>{"air", "earth", "fire", "life", "mud", "sea", "steam",
                                                    "stone", "water"}));
    EXPECT_EQ(game->findElement("mud")->count, 2u);
    // 4300000000 is also above 2^32, so the ghost time has to survive at full width both in the
    // element and as the key of the queue.
    EXPECT_EQ(game->findElement("life")->ghost_time, 4300000000);
    EXPECT_EQ(game->findElement("life")->initial, 1u);
    EXPECT_EQ(game->ghostQueue, (std::multimap<int64_t, std::string>{{4300000000, "life"}}));
    // Four reactions were played, but both lists hold three entries because earth+water was
    // repeated.
    ASSERT_EQ(game->lastReactions.size(), 3u);
    EXPECT_EQ(game->lastReactions.front().getTime(), 5000000000);
    ASSERT_EQ(game->allReactions.size(), 3u);
    EXPECT_EQ(game->allReactions.find(sources("earth+water"))->count, 2u);
    EXPECT_EQ(game->rememberedElement, "stone");
    EXPECT_TRUE(game->unlocked);
    EXPECT_TRUE(game->canOpened);
    EXPECT_EQ(game->saveVersion, 2);
    EXPECT_EQ(game->getProperty("HINT_USED"), "3");
    EXPECT_TRUE(episode.conditions["intro"]->actions[0].completed);
    // The action left open in playedGame must stay open; loading may not complete the condition as
    // a whole.
    EXPECT_FALSE(episode.conditions["intro"]->actions[1].completed);
    EXPECT_TRUE(episode.conditions["later"]->actions[0].completed);
    // Once the marks are recomputed, the game writes the same document.
    ASSERT_TRUE(game->save());
    EXPECT_EQ(files.files[kSave], readFixture("golden_save.xml"));
}

// Covers three distinct answers: a game started without a file stores -1, a readable document
// without the attribute counts as 0, and a missing or damaged file gives 2.
TEST_F(GameSaveTest, NewGameWritesVersionMinusOneAndReadsItBack) {
    auto game = makeGame();
    EXPECT_NE(files.files[kSave].find("save_version=\"-1\""), std::string::npos);
    EXPECT_EQ(files.files[kSave].find("<?xml"), std::string::npos);
    EXPECT_EQ(game->getSaveVersion(), -1);

    struct Case {
        const char* name;
        const char* file;
        int version;
    };
    const Case cases[] = {
        {"no file", nullptr, 2},
        {"without save_version", "<Save completed=\"0\"/>", 0},
        {"version 2", "<Save save_version=\"2\"/>", 2},
        {"damaged", "<Save", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Game for each case, so no version found for an earlier document can be returned
        // for this one.
        Game other;
        other.setServices(services);
        other.init(&episode);
        other.saveFileName = "/saves/other.xml";
        // Removes the document of the previous case; without this the "no file" case would depend
        // on its place in the table.
        files.files.erase(other.saveFileName);
        if (c.file != nullptr) files.files[other.saveFileName] = c.file;
        EXPECT_EQ(other.getSaveVersion(), c.version);
        EXPECT_EQ(other.getSaveVersion(), c.version);  // determined once
    }
}

TEST_F(GameSaveTest, OldFormatReportsNoProgressUntilConverted) {
    files.files[kSave] =
        saveDoc("completed=\"0\"", "<ElementList>" + kStartList + elementEntry("steam") + "</ElementList>");
    auto game = makeGame();
    // The document has no save_version, so the opened steam is not counted yet. With the version
    // set to 2 below, the same elements give 1 of 8: steam counts, the four start elements do not.
    EXPECT_EQ(game->getProgress(false, false), (std::pair<uint32_t, uint32_t>{0, 1}));
    game->saveVersion = 2;
    EXPECT_EQ(game->getProgress(false, false), (std::pair<uint32_t, uint32_t>{1, 8}));
}

// "nothing" and the smoke reaction are dropped on loading, while the lava reaction stays although
// lava itself is not among the opened elements.
TEST_F(GameSaveTest, ReactionEntriesKeepTheirCountsAndDropWhatIsNotAvailable) {
    files.files[kSave] =
        saveDoc("save_version=\"2\"",
                "<ElementList>" + kStartList + elementEntry("steam") + elementEntry("nothing") +
                    "</ElementList><AllReactions>" + reactionEntry("fire+water", "steam", "count=\"7\"") +
                    reactionEntry("earth+fire", "lava", "count=\"x\"") +
                    reactionEntry("earth+fire", "lava", "count=\"3\"") +
                    reactionEntry("fire+air", "smoke", "count=\"4\"") + "<Other/></AllReactions>");
    auto game = makeGame();
    EXPECT_EQ(opened(*game), (std::set<std::string>{"air", "earth", "fire", "steam", "water"}));
    ASSERT_EQ(game->allReactions.size(), 2u);
    // The entries come in order of their sources, not in file order: earth,fire precedes
    // fire,water although it was listed later.
    EXPECT_EQ(game->allReactions.begin()->sources.toString(), "earth,fire");
    // The unreadable count "x" is taken as 1, and the second earth+fire entry with count 3 neither
    // replaces it nor is added to it.
    EXPECT_EQ(game->allReactions.begin()->count, 1u);
    EXPECT_EQ(std::next(game->allReactions.begin())->count, 7u);
    // Building the game also wrote the file again, so the kept count and the removal of smoke show
    // in the stored text.
    EXPECT_NE(files.files[kSave].find("<Reaction count=\"7\">"), std::string::npos);
    EXPECT_EQ(files.files[kSave].find("smoke"), std::string::npos);
}

TEST_F(GameSaveTest, LastReactionsLoadWholeAndTrimAtTheNextReaction) {
    std::string last;
    for (int i = 0; i < 150; ++i)
        last += reactionEntry("a" + std::to_string(i) + "+b", "c", "", std::to_string(i));
    files.files[kSave] =
        saveDoc("save_version=\"2\"",
                "<ElementList>" + kStartList + "</ElementList><LastReactions>" + last + "</LastReactions>");
    auto game = makeGame();
    ASSERT_EQ(game->lastReactions.size(), 150u);
    // Each entry's time equals its index, so this shows that file order is kept.
    EXPECT_EQ(game->lastReactions[149].getTime(), 149);
    game->react(sources("fire+water"));
    // The new reaction makes 151 entries, of which the oldest 51 go; the newest stays at the back.
    EXPECT_EQ(game->lastReactions.size(), 100u);
    EXPECT_EQ(game->lastReactions.back().sources.toString(), "fire,water");
}

TEST_F(GameSaveTest, ElementEntriesReadCountsInitialMarksAndTimesOfBothWidths) {
    struct Case {
        const char* name;
        const char* attributes;
        uint32_t count;
        uint32_t initial;
        int64_t ghost;
    };
    // An old negative time is read as an unsigned 32-bit value: -2 becomes 4294967296 - 2 =
    // 4294967294. An unreadable count falls back to 1 and an unreadable time to 0, and only an
    // initial value of 1 sets the mark.
    const Case cases[] = {
        {"plain", "count=\"3\" initial=\"1\"", 3, 1, 0},
        {"count above 2^31", "count=\"3000000000\"", 3000000000u, 0, 0},
        {"initial 2 is not initial", "count=\"x\" initial=\"2\"", 1, 0, 0},
        {"64-bit ghost time", "ghost_time=\"5000000000\"", 1, 0, 5000000000},
        {"old 32-bit ghost time after 2038", "ghost_time=\"-2\"", 1, 0, 4294967294},
        {"unreadable ghost time", "ghost_time=\"soon\"", 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.files[kSave] =
            saveDoc("save_version=\"2\"",
                    "<ElementList>" + kStartList + elementEntry("mud", c.attributes) + "</ElementList>");
        auto game = makeGame();
        const Game::ElementInfo* mud = game->findElement("mud");
        ASSERT_TRUE(mud->isOpened());
        EXPECT_EQ(mud->count, c.count);
        EXPECT_EQ(mud->initial, c.initial);
        EXPECT_EQ(mud->ghost_time, c.ghost);
        // Only an element with a ghost time above 0 is queued; 0 means there is nothing to wait
        // for.
        EXPECT_EQ(game->ghostQueue.size(), c.ghost > 0 ? 1u : 0u);
        EXPECT_NE(files.files[kSave].find("count=\"" + std::to_string(c.count) + "\""), std::string::npos);
    }
    // Reaction times of old files likewise.
    files.files[kSave] = saveDoc("", "<LastReactions>" + reactionEntry("fire+water", "steam", "", "-100") +
                                         reactionEntry("fire+water", "steam", "", "") + "</LastReactions>");
    auto game = makeGame();
    // Loading keeps both entries although their sources are the same; repeats are not merged here.
    ASSERT_EQ(game->lastReactions.size(), 2u);
    // The same conversion as for ghost times: 4294967296 - 100 = 4294967196. The entry without a
    // Time element gets 0.
    EXPECT_EQ(game->lastReactions[0].getTime(), 4294967196);
    EXPECT_EQ(game->lastReactions[1].getTime(), 0);
}

// A missing file is a normal start, but one that is empty, cut short, has another root or cannot
// be read is kept aside and logged before a new state is written. A valid save with too few
// elements is neither put aside nor logged.
TEST_F(GameSaveTest, DamagedAndMissingSaveFilesStartCleanAndKeepTheDamagedFileAside) {
    struct Case {
        const char* name;
        const char* file;  // null: no file
        bool unreadable;
        bool setAside;
    };
    const Case cases[] = {
        {"missing", nullptr, false, false},
        {"not XML", "\x01\x02 garbage", false, true},
        {"cut short", "<Save completed=\"1\"><ElementList>", false, true},
        {"another root", "<Elements><Element name=\"steam\"/></Elements>", false, true},
        {"empty", "", false, true},
        {"unreadable", "<Save/>", true, true},
        {"a save short of the start", "<Save><ElementList><Element name=\"fire\" count=\"1\"/></ElementList></Save>",
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three containers outlive a pass, so files, asides and unreadable marks of the
        // previous case must be cleared.
        files.files.clear();
        files.asides.clear();
        files.unreadable.clear();
        if (c.file != nullptr) files.files[kSave] = c.file;
        if (c.unreadable) files.unreadable.insert(kSave);
        testing::internal::CaptureStdout();
        auto game = makeGame();
        const std::string log = testing::internal::GetCapturedStdout();

        // A file that was read, damaged or not, also gives the Reset element; a missing one or one
        // the device refused gives the Start elements alone.
        const bool read = c.file != nullptr && !c.unreadable;
        EXPECT_EQ(opened(*game), read ? (std::set<std::string>{"air", "earth", "fire", "life", "water"})
                                      : (std::set<std::string>{"air", "earth", "fire", "water"}));
        EXPECT_FALSE(game->completed);
        if (c.setAside) {
            ASSERT_EQ(files.asides.size(), 1u);
            // The copy put aside must hold the original content unchanged, including in the case
            // where reading was refused.
            EXPECT_EQ(files.files[files.asides[0]], c.file);
            EXPECT_NE(log.find(kSave), std::string::npos) << log;
        } else {
            EXPECT_TRUE(files.asides.empty());
            EXPECT_TRUE(log.empty()) << log;
        }
        // The fresh state was written in place of the damaged file.
        Game check;
        // This game has no services or episode, so the check only asks whether load accepts the
        // stored text as a save.
        EXPECT_TRUE(check.load(files.files[kSave]));
    }
}

// Runs the same recovery on real files through DeviceSaveFileStore. Two damaged files in a row
// must end up under two names, the second with a number added.
TEST_F(GameSaveTest, DamagedFilesOnDiskAreRenamedNeverOverwritten) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "game_damaged_saves";
    // Leftovers of an interrupted run would already occupy the ".damaged" names and shift the
    // numbering checked below.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "nature.xml").string();
    DeviceSaveFileStore disk;
    services.files = &disk;

    for (const char* damaged : {"first damage", "second damage"}) {
        ASSERT_TRUE(fileaccess::replaceWhole(path, damaged));
        testing::internal::CaptureStdout();
        // Built by hand because the save path must be set before reset(0) reads the file, and it
        // has to point into the temporary folder.
        auto game = std::make_unique<Game>();
        game->setServices(services);
        game->init(&episode);
        game->saveFileName = path;
        game->reset(0);
        testing::internal::GetCapturedStdout();
        // The Start elements and the Reset one.
        EXPECT_EQ(opened(*game).size(), 5u);
    }
    std::string text;
    ASSERT_TRUE(fileaccess::readWhole(path + ".damaged", text));
    EXPECT_EQ(text, "first damage");
    ASSERT_TRUE(fileaccess::readWhole(path + ".damaged.2", text));
    EXPECT_EQ(text, "second damage");
    ASSERT_TRUE(fileaccess::readWhole(path, text));
    // rfind with position 0 can only match at the very start, so this tests that the new file
    // begins with a Save root.
    EXPECT_EQ(text.rfind("<Save ", 0), 0u);
    std::filesystem::remove_all(folder);
}

// A write that fails is returned as false from save and logged with the path, and the text stored
// earlier stays as it was. Playing on with react must not change it either.
TEST_F(GameSaveTest, FailedSavesAreLoggedAndReported) {
    auto game = makeGame();
    EXPECT_TRUE(game->save());
    const std::string before = files.files[kSave];
    files.failSaves = true;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(game->save());
    game->react(sources("fire+water"));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("could not write the save file /saves/nature.xml"), std::string::npos) << log;
    EXPECT_EQ(files.files[kSave], before);
}

// Mode 0 loads the save and writes it back, filling in start elements where there is little
// progress. Mode 1 discards the progress, inherits from the earlier episode, counts the reset and
// posts the event. Mode 2 reloads without writing.
TEST_F(GameSaveTest, ResetModes) {
    addConditions();
    // The name is the key under which the earlier game is entered in lookup.games below.
    episode.inheritProgress = "earlier";
    LogicEpisode earlierEpisode("earlier");
    EpisodeBuilder(earlierEpisode).element("fish", "life").element("stone", "mineral").start("fish");
    Game earlier;
    earlier.setServices(services);
    earlier.init(&earlierEpisode);
    earlier.reset(0);
    // The ghost time is set so that mode 1 can be seen to clear it: stone must arrive with 0.
    earlier.openElement("stone", 4300000000, false);
    lookup.games["earlier"] = &earlier;

    const std::string progress = saveDoc(
        "save_version=\"2\"", "<ElementList>" + kStartList + elementEntry("steam") + "</ElementList>");
    // With steam alone the save is short of the start, so mode 0 adds the four start elements and
    // life.
    const std::string little =
        saveDoc("save_version=\"2\"", "<ElementList>" + elementEntry("steam") + "</ElementList>");
    struct Case {
        const char* name;
        int mode;
        const char* file;  // null: none
        bool unlockedAtStart;
        std::set<std::string> opened;
        bool saves;
        bool resetEvent;
    };
    const std::string withProgress = progress;
    const Case cases[] = {
        {"0 without a file", 0, nullptr, false, {"air", "earth", "fire", "water"}, true, false},
        {"0 with progress",
         0,
         withProgress.c_str(),
         false,
         {"air", "earth", "fire", "steam", "water"},
         true,
         false},
        {"0 with little progress",
         0,
         little.c_str(),
         false,
         {"air", "earth", "fire", "life", "steam", "water"},
         true,
         false},
        {"1 restarts and inherits",
         1,
         withProgress.c_str(),
         false,
         {"air", "earth", "fire", "fish", "life", "stone", "water"},
         true,
         true},
        {"2 reloads",
         2,
         withProgress.c_str(),
         false,
         {"air", "earth", "fire", "steam", "water"},
         false,
         false},
        {"2 without a file, locked", 2, nullptr, false, {}, false, false},
        {"2 without a file, open at start",
         2,
         nullptr,
         true,
         {"air", "earth", "fire", "water"},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.files.erase(kSave);
        episode.unlockedAtStart = c.unlockedAtStart;
        auto game = makeGame(-1);
        // The properties, hints, completed flag and conditions are all set to used values, so that
        // each thing a reset clears was there to be cleared.
        game->setProperty("HINT_USED", "4");
        game->setProperty("other", "x");
        game->givenHints.insert(LogicReactionInfo(sources("fire+water")));
        game->completed = true;
        for (auto& [id, condition] : episode.conditions) condition->markActionsDone();
        // The file is stored only after the game was built, so the reset under test is the first
        // to read it.
        if (c.file != nullptr) files.files[kSave] = c.file;
        // Taken after the preparations, as is the event log, so that saves and events caused by
        // them are not credited to the reset.
        const int savesBefore = files.saves;
        const uint32_t resetsBefore = settings.getUInt("nature_reset_count");
        EventLog log;

        game->reset(c.mode);

        EXPECT_EQ(opened(*game), c.opened);
        EXPECT_FALSE(game->completed);
        EXPECT_EQ(files.saves > savesBefore, c.saves);
        const bool resetPosted =
            std::count(log.entries.begin(), log.entries.end(), std::string("event_game_reset")) == 1;
        EXPECT_EQ(resetPosted, c.resetEvent);
        EXPECT_EQ(settings.getUInt("nature_reset_count"), resetsBefore + (c.mode == 1 ? 1 : 0));
        if (c.mode == 1) {
            // "other" is gone and the hint counter is back from "4" to "0"; it is kept as a
            // property, not removed.
            EXPECT_EQ(game->getProperties(), (StringMap{{"HINT_USED", "0"}}));
            EXPECT_TRUE(game->givenHints.empty());
            EXPECT_EQ(game->findElement("stone")->ghost_time, 0);  // inherited ready
            EXPECT_EQ(game->findElement("fish")->initial, 1u);
        }
        // Mode 1 resets every condition, mode 2 only the initial ones.
        EXPECT_EQ(episode.conditions["intro"]->areActionsDone(), c.mode == 0);
        EXPECT_EQ(episode.conditions["later"]->areActionsDone(), c.mode != 1);
    }
}

// In the default game type the same save with steam alone would gain the four start elements and
// life. A puzzle keeps just steam, and without a file it gets the start elements but no life.
TEST_F(GameSaveTest, PuzzlesGetTheirStartElementsOnlyWhenNothingIsOpened) {
    episode.gameType = "puzzle";
    files.files[kSave] =
        saveDoc("save_version=\"2\"", "<ElementList>" + elementEntry("steam") + "</ElementList>");
    auto game = makeGame();
    EXPECT_EQ(opened(*game), (std::set<std::string>{"steam"}));
    files.files.erase(kSave);
    game->reset(0);
    EXPECT_EQ(opened(*game), (std::set<std::string>{"air", "earth", "fire", "water"}));
}

// No game is entered under "nowhere", so mode 1 must carry on with the start elements and life
// alone.
TEST_F(GameSaveTest, ResetWithAMissingInheritedPackageBehavesAsWithout) {
    episode.inheritProgress = "nowhere";
    auto game = makeGame();
    game->reset(1);
    EXPECT_EQ(opened(*game), (std::set<std::string>{"air", "earth", "fire", "life", "water"}));
}

// Calling inheritOpenedElements directly keeps a ghost time of 5000000000, unlike reset(1), after
// which inherited elements are ready. What is inherited is marked initial in both cases.
TEST_F(GameSaveTest, InheritedElementsKeepTheirGhostTimes) {
    LogicEpisode otherEpisode("other");
    EpisodeBuilder(otherEpisode).element("fish", "life").element("steam", "nature");
    Game other;
    other.setServices(services);
    other.init(&otherEpisode);
    other.openElement("fish", 5000000000, false);
    other.openElement("steam", 0, false);
    auto game = makeGame();
    // A null source must be accepted and leave the game usable for the next call.
    game->inheritOpenedElements(nullptr);
    game->inheritOpenedElements(&other);
    EXPECT_EQ(game->findElement("fish")->ghost_time, 5000000000);
    EXPECT_EQ(game->findElement("fish")->initial, 1u);
    EXPECT_EQ(game->findElement("steam")->initial, 1u);
}

// The save is one version behind the episode and lacks air, so loading opens air, marks it initial
// and stores version 3. Elements the player had opened keep their own marks.
TEST_F(GameSaveTest, OlderEpisodeVersionsGetTheirNewStartElements) {
    episode.version = 3;
    files.files[kSave] =
        saveDoc("save_version=\"2\" episode_version=\"2\"",
                "<ElementList>" + elementEntry("earth", "initial=\"1\"") +
                    elementEntry("fire", "initial=\"1\"") + elementEntry("water", "initial=\"1\"") +
                    elementEntry("steam") + elementEntry("mud") + "</ElementList>");
    auto game = makeGame();
    EXPECT_EQ(game->episodeVersion, 3);
    EXPECT_TRUE(game->findElement("air")->isOpened());
    EXPECT_EQ(game->findElement("air")->initial, 1u);
    EXPECT_EQ(game->findElement("steam")->initial, 0u);
    EXPECT_NE(files.files[kSave].find("episode_version=\"3\""), std::string::npos);

    // The same version: nothing converted.
    files.files[kSave] = saveDoc("save_version=\"2\" episode_version=\"3\"",
                                 "<ElementList>" + elementEntry("earth") + elementEntry("fire") +
                                     elementEntry("water") + elementEntry("steam") + "</ElementList>");
    game->reset(0);
    // Air is missing again, but the versions match and four elements are open, so nothing fills it
    // in. It was the version step that opened it above.
    EXPECT_FALSE(game->findElement("air")->isOpened());
}

namespace {

// Leaves the episode version untouched, so a loop that waits for it to advance would never end.
// The counter is static because the test registers only the class and has no instance to ask.
class StuckConverter : public EpisodeConverter {
  public:
    void convert(Game*) override { ++calls; }
    static inline int calls = 0;
};

// Notes the version it was called with before raising it by one, so steps shows each starting
// version in order.
class StepConverter : public EpisodeConverter {
  public:
    void convert(Game* game) override {
        steps.push_back(game->episodeVersion);
        ++game->episodeVersion;
    }
    static inline std::vector<int> steps;
};

}  // namespace

// Going from version 1 to 4 takes three calls, which see 1, 2 and 3. The converters must be
// registered before the game is built, because conversion is part of loading.
TEST_F(GameSaveTest, ConvertersStepThroughVersionsAndOneThatStallsIsStopped) {
    ObjectFactory::instance()->registerClass<StepConverter>("episode_converter_stepping");
    ObjectFactory::instance()->registerClass<StuckConverter>("episode_converter_stuck_1");
    episode.version = 4;

    episode.name = "stepping";
    files.files[kSave] = saveDoc("save_version=\"2\" episode_version=\"1\"", "");
    auto game = makeGame();
    EXPECT_EQ(StepConverter::steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(game->episodeVersion, 4);

    episode.name = "stuck";
    files.files[kSave] = saveDoc("save_version=\"2\" episode_version=\"1\"", "");
    testing::internal::CaptureStdout();
    game->reset(0);
    const std::string log = testing::internal::GetCapturedStdout();
    // One call without progress is enough to stop: the version stays at 1 although the episode is
    // at 4, and the log says why.
    EXPECT_EQ(StuckConverter::calls, 1);
    EXPECT_EQ(game->episodeVersion, 1);
    EXPECT_NE(log.find("does not advance"), std::string::npos) << log;
}

TEST_F(GameSaveTest, ReadingTheSameDocumentTwiceGivesTheSameText) {
    auto game = playedGame();
    const std::string first = game->saveText();
    Game copy;
    copy.setServices(services);
    copy.init(&episode);
    ASSERT_TRUE(copy.load(first));
    // The final marks have to be recomputed after loading, before the two texts can be compared.
    copy.updateFinalFlags();
    EXPECT_EQ(copy.saveText(), first);
    // A rejected document must leave the loaded state alone, which the unchanged text below
    // confirms.
    EXPECT_FALSE(copy.load("<Other/>"));
    EXPECT_FALSE(copy.load(""));
    EXPECT_EQ(copy.saveText(), first);
}

// A single entry goes out and back without a document around it. The count needs an unsigned
// 32-bit value and the time needs 64 bits; HasPair was never set and must read back as false.
TEST_F(GameSaveTest, ElementRecordsWriteAndReadTheirOwnEntry) {
    Game::ElementInfo element;
    element.name = "steam";
    element.group = "nature";
    element.count = 3000000000u;
    element.initial = 1;
    element.ghost_time = 5000000000;
    element.Final = true;
    TiXmlElement entry("Element");
    element.saveXml(&entry);
    Game::ElementInfo back;
    back.loadXml(&entry);
    EXPECT_EQ(back.name, "steam");
    EXPECT_EQ(back.group, "nature");
    EXPECT_EQ(back.count, 3000000000u);
    EXPECT_EQ(back.initial, 1u);
    EXPECT_EQ(back.ghost_time, 5000000000);
    EXPECT_TRUE(back.Final);
    EXPECT_FALSE(back.HasPair);
}

// Uses a real Config behind the settings interface, so the count is read where it is stored. Only
// the two player resets count; building the game adds nothing.
TEST_F(GameSaveTest, PlayerResetsAreCountedInTheConfigurationStore) {
    Config config;
    ConfigGameSettings counters(config);
    services.settings = &counters;
    auto game = makeGame();
    game->reset(1);
    game->reset(1);
    EXPECT_EQ(config.getUInt("nature_reset_count"), 2u);
}

TEST_F(GameSaveTest, TextsThatAreNotUtf8NeverMakeTheSaveUnreadable) {
    // The byte 0xE9 with no continuation bytes after it is not valid UTF-8, so this name cannot go
    // into the save as it is.
    EpisodeBuilder(episode).element("caf\xE9", "nature").reaction("air+air", "caf\xE9");
    auto game = makeGame();
    game->react(sources("air+air"));
    game->setProperty("note", "ol\xE9\xE9");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(game->save());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("not UTF-8"), std::string::npos);

    Game back;
    back.setServices(services);
    back.init(&episode);
    ASSERT_TRUE(back.load(files.files[kSave]));
    // The replaced name no longer matches the episode's element, so that element is not opened
    // again, while the rest of the save still loads.
    EXPECT_EQ(opened(back), (std::set<std::string>{"air", "earth", "fire", "water"}));
    // Each bad byte becomes one U+FFFD, written EF BF BD, so two of them give two replacement
    // characters.
    EXPECT_EQ(back.getProperty("note"), "ol\xEF\xBF\xBD\xEF\xBF\xBD");
    ASSERT_EQ(back.lastReactions.size(), 1u);
    // The list of last reactions keeps the entry even though its result names no element of the
    // episode.
    EXPECT_EQ(back.lastReactions.back().results.toString(), "caf\xEF\xBF\xBD");
}
