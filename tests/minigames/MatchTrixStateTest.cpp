// The falling-blocks game's saved state, its refusals, and the guards around starting and leaving.
#include "MatchTrixFixtures.h"
#include "foundation/KeyValueText.h"
#include "minigames/matchtrix/Tutorial.h"

namespace mttest {
namespace {

// Each case edits the text that the game itself writes rather than a hand-written one, so keys a
// case does not name keep the values of a fresh save.
class TrixState : public TrixTest {
  protected:
    // A state text of a fresh save with some keys replaced (an empty value removes the key).
    std::string stateWith(const std::vector<std::pair<std::string, std::string>>& changes) {
        // This runs on the fixture's own game, so a call changes trix as well as returning a
        // string. Anything a test has set up in trix belongs after it.
        prepare();
        KeyValueText text(trix.stateText());
        // The map lets a change replace a key, add one the save does not have (such as
        // "formatVersion") or erase one. The text is then written back in key order, not in the
        // order of the save.
        std::map<std::string, std::string> entries(text.entries().begin(), text.entries().end());
        for (const auto& [key, value] : changes) {
            if (value.empty())
                entries.erase(key);
            else
                entries[key] = value;
        }
        std::string out;
        for (const auto& [key, value] : entries) out += key + " = " + value + ";";
        return out;
    }
};

// The state goes from one game object to a second through the shared "userData" property. The
// second game then writes its own state, which must equal the first text exactly, so a field lost
// on either way shows up even without its own check.
TEST_F(TrixState, BoardScoreLevelAndFlagsRoundTrip) {
    prepare();
    place(6, 0, "Fire");
    RenderedFallingElement* steam = place(6, 1, "Steam");
    steam->markReplaced();
    place(5, 1, "Mud");
    trix.score.score = 345;
    trix.levelTime = 12.5f;
    // The level is stored counting from 1: with levels[0] done the text says "2", and the loader
    // must then make levels[1] the current one.
    trix.levels[0].done = true;
    trix.levelStartFound = {"Air", "Fire"};
    trix.levelStartScore = 200;
    // Only the flags are set here; foundList and foundCount are left alone. The loaded count of 6,
    // four starting elements plus Steam and Rock, therefore shows that the save follows the flags.
    trix.findElement("Steam")->found = true;
    trix.findElement("Rock")->found = true;
    trix.swapElement = "Water";
    const std::string saved = trix.stateText();
    KeyValueText text(saved);
    EXPECT_EQ(text.getString("version", ""), "1.6");
    EXPECT_EQ(text.getString("level", ""), "2");
    EXPECT_EQ(text.getString("survivalMode", ""), "0");
    EXPECT_EQ(text.getString("tutorial", ""), "startup");

    game.setProperty("userData", saved);
    TestGame other;
    other.gameInUse = &game;
    other.start = &startEpisode;
    // The text holds elements by name, so the element data has to be there before loadState looks
    // the names up.
    other.rebuildElementData();
    ASSERT_TRUE(other.loadState());
    EXPECT_EQ(other.score.score, 345);
    EXPECT_FLOAT_EQ(other.levelTime, 12.5f);
    EXPECT_EQ(other.currentLevel(), &other.levels[1]);
    EXPECT_EQ(other.levelStartFound, (std::vector<std::string>{"Air", "Fire"}));
    EXPECT_EQ(other.levelStartScore, 200);
    EXPECT_EQ(other.swapElement, "Water");
    EXPECT_EQ(other.foundCount, 6);
    // Rock is found but never queued: it reacts with nothing.
    EXPECT_TRUE(other.findElement("Rock")->found);
    EXPECT_EQ(other.foundList, (std::vector<std::string>{"Air", "Earth", "Fire", "Steam", "Water"}));
    ASSERT_NE(other.board.at(6, 1).occupant, nullptr);
    EXPECT_EQ(other.board.at(6, 1).occupant->name(), "Steam");
    EXPECT_TRUE(other.board.at(6, 1).occupant->isReplaced());
    EXPECT_FLOAT_EQ(other.board.at(6, 1).occupant->getAlpha(), 127.0f);
    EXPECT_FALSE(other.board.at(6, 0).occupant->isReplaced());
    EXPECT_EQ(other.board.at(5, 1).occupant->name(), "Mud");
    EXPECT_EQ(other.board.at(5, 1).occupant->getCenter(), other.cellCenter(5, 1));
    EXPECT_EQ(other.tutorial.doneStepsText("`"), "");  // no steps built without the anchors
    // The second game never went through startSession, so the session flag and the finished
    // tutorial step are set by hand. Without the step its text would lack the "startup" that the
    // first one holds, and the comparison would fail.
    other.sessionStarted = true;
    other.tutorial.initFromAnchors("{}", false);
    other.tutorial.markDone("startup");
    EXPECT_EQ(other.stateText(), saved);
}

// The board has 7 rows of 6 cells, and 42 empty entries need 41 separators between them. The
// default "x" tells a missing key from an empty one.
TEST_F(TrixState, EmptyBoardIsFortyOneSeparators) {
    prepare();
    KeyValueText text(trix.stateText());
    EXPECT_EQ(text.getString("contents", "x"), std::string(41, '`'));
    EXPECT_EQ(text.getString("flags", "x"), std::string(41, '`'));
}

TEST_F(TrixState, VersionSizeAndLevelChecks) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::string>> changes;
        bool loads;
        int levelsDone;
    };
    // A stored level n marks the n - 1 levels before it as done, so "3" gives 2. A number past the
    // last level and survival mode both give 3, even when survival comes with level 1. The old key
    // counts only once "version" is removed, and its value is checked in the same way.
    const std::vector<Case> cases{
        {"as saved", {}, true, 0},
        {"older key", {{"version", ""}, {"formatVersion", "1.6"}}, true, 0},
        {"older version", {{"version", "1.5"}}, false, 0},
        {"older version in the old key", {{"version", ""}, {"formatVersion", "1.5"}}, false, 0},
        {"narrow", {{"gridWidth", "5"}}, false, 0},
        {"short", {{"gridHeight", "8"}}, false, 0},
        {"third level", {{"level", "3"}}, true, 2},
        {"unknown level", {{"level", "9"}}, true, 3},
        {"survival", {{"survivalMode", "1"}, {"level", "1"}}, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        game.setProperty("userData", stateWith(c.changes));
        EXPECT_EQ(trix.loadState(), c.loads);
        // For a refused state the 0 in levelsDone is only a filler and is not compared.
        if (!c.loads) continue;
        int done = 0;
        for (const auto& level : trix.levels) done += level.done ? 1 : 0;
        EXPECT_EQ(done, c.levelsDone);
    }
}

TEST_F(TrixState, NumbersOutOfRangeAreTakenAsMissingOrAtTheRangeEnd) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::string>> changes;
        float playedTime;
        int32_t score;
        int32_t levelStartScore;
    };
    // What is no finite number, or is below zero, ends as 0. The two scores have different upper
    // ends: the score stops at INT32_MAX, the level's start score at 2000000000.
    const std::vector<Case> cases{
        {"as saved", {{"playedTime", "42.5"}, {"score", "700"}, {"scoresAtLevelStart", "300"}}, 42.5f, 700, 300},
        {"nan", {{"playedTime", "nan"}, {"score", "7"}, {"scoresAtLevelStart", "nan"}}, 0.0f, 7, 0},
        {"inf", {{"playedTime", "inf"}, {"score", "7"}, {"scoresAtLevelStart", "-inf"}}, 0.0f, 7, 0},
        {"negative", {{"playedTime", "-30"}, {"score", "-5"}, {"scoresAtLevelStart", "-200"}}, 0.0f, 0, 0},
        {"beyond the range", {{"playedTime", "1"}, {"score", "99999999999"}, {"scoresAtLevelStart", "1e30"}}, 1.0f,
         INT32_MAX, 2000000000},
        {"at the limit", {{"playedTime", "1"}, {"score", "2147483647"}, {"scoresAtLevelStart", "5"}}, 1.0f, INT32_MAX, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        game.setProperty("userData", stateWith(c.changes));
        ASSERT_TRUE(trix.loadState());
        EXPECT_FLOAT_EQ(trix.levelTime, c.playedTime);
        EXPECT_EQ(trix.score.score, c.score);
        EXPECT_EQ(trix.levelStartScore, c.levelStartScore);
        // The fall period stays a number between its ends.
        trix.difficulty = trix.computeDifficulty();
        // The period runs from 3.5 at difficulty 0 down to 1.2 at difficulty 1. A NaN that got
        // through would fail both checks, since every ordered comparison with it is false.
        const float period = trix.lerpFloat(3.5f, 1.2f);
        EXPECT_GE(period, 1.2f);
        EXPECT_LE(period, 3.5f);
    }
}

TEST_F(TrixState, UnknownCellsBecomeFoundElements) {
    // "Ghost", 40 separators and one more before "Fire" make the 41 a full board needs, so the two
    // names fall on the first and the last cell. "Nothing" is no element and is dropped from the
    // found ones, leaving 2.
    game.setProperty("userData", stateWith({{"contents", "Ghost" + std::string(40, '`') + "`Fire"},
                                            {"foundElts", "Fire`Nothing`Water"}}));
    ASSERT_TRUE(trix.loadState());
    EXPECT_EQ(trix.foundCount, 2);
    // The replacement may be either found element, so the check accepts both rather than depend on
    // the draw.
    const std::string first = nameAt(0, 0);
    EXPECT_TRUE(first == "Fire" || first == "Water") << first;
    EXPECT_EQ(nameAt(6, 5), "Fire");
}

// "kept" is no state the game could write, so a save made at the wrong moment would show as a
// changed property.
TEST_F(TrixState, NothingIsSavedBeforeTheSessionStartsOrWithoutElements) {
    game.setProperty("userData", "kept");
    trix.saveAndClose();
    EXPECT_EQ(*game.findProperty("userData"), "kept");

    // An empty element map refuses to start and keeps the stored progress.
    LogicEpisode empty{"matchtrix"};
    Game bare;
    bare.setServices(services);
    bare.init(&empty);
    bare.reset(0);
    bare.setProperty("userData", "kept");
    TestGame refused;
    refused.gameInUse = &bare;
    EXPECT_FALSE(refused.startSession());
    EXPECT_TRUE(refused.refused);
    // After a refusal the owner may still call these, so each must cope with a game that has no
    // elements and no falling piece.
    double dt = 16.0;
    refused.update(dt);
    refused.swapWithNext();
    refused.saveAndClose();
    EXPECT_EQ(*bare.findProperty("userData"), "kept");
    EXPECT_TRUE(refused.nextQueue.empty());
}

TEST_F(TrixState, ContinueRestoresTheTutorialAsSeen) {
    prepare();
    trix.saveAndClose();
    TestGame again;
    again.gameInUse = &game;
    again.start = &startEpisode;
    ASSERT_TRUE(again.startSession());
    double dt = 16.0;
    // The tutorial is looked at after one frame, so that one opened by update() would be noticed
    // too.
    again.update(dt);
    EXPECT_FALSE(again.tutorial.showing);
    EXPECT_EQ(again.tutorial.doneStepsText("`"), "startup");
}

TEST(TutorialFrame, BoxArrowAndTextGeometry) {
    using za_matchtrix::FrameRect;
    // Up arrow at the middle: the box hangs below the anchor.
    const FrameRect anchor{100, 200, 30, 30};  // centre (115, 215)
    const auto g = za_matchtrix::frameGeometry(anchor, 0.5f, 2, 20, 10, 60, 30, 100, 20);
    // The text of 100 by 20 gives a box of 145 by 35.
    const float w = 100 * 1.25f + 20;
    const float h = 20 * 1.25f + 10;
    EXPECT_FLOAT_EQ(static_cast<float>(g.box.width), w);
    EXPECT_FLOAT_EQ(static_cast<float>(g.box.height), h);
    // Here x is 115 - 72.5 - 10 = 32.5 and y is 215 + 10 - 5.075 = 219.925. The arrow reaches from
    // 215 to 225, so the box overlaps its lower end by 0.145 of the box height.
    EXPECT_FLOAT_EQ(static_cast<float>(g.box.x), 115 - w / 2 - 10);
    EXPECT_FLOAT_EQ(static_cast<float>(g.box.y), 215 + 10 - 0.145f * h);
    EXPECT_FLOAT_EQ(g.arrowX, 105);
    EXPECT_FLOAT_EQ(g.arrowY, 215);  // its tip at the anchor
    EXPECT_FLOAT_EQ(g.textX, static_cast<float>(g.box.x) + (w - 100) / 2);
    EXPECT_FLOAT_EQ(g.textY, static_cast<float>(g.box.y) + (h - 20) / 2);
    struct Case {
        int kind;
        float arrowX, arrowY;
    };
    // The arrow is 20 by 10 and a different edge touches the centre (115, 215) for each kind: the
    // left edge for 0, the right for 1 (115 - 20 = 95), the bottom for 3 (215 - 10 = 205).
    for (const Case& c : {Case{0, 115, 210}, Case{1, 95, 210}, Case{3, 105, 205}}) {
        const auto k = za_matchtrix::frameGeometry(anchor, 0.5f, c.kind, 20, 10, 60, 30, 100, 20);
        EXPECT_FLOAT_EQ(k.arrowX, c.arrowX) << c.kind;
        EXPECT_FLOAT_EQ(k.arrowY, c.arrowY) << c.kind;
    }
    // A very short text still gets the frame picture's size.
    const auto tiny = za_matchtrix::frameGeometry(anchor, 0.5f, 3, 20, 10, 60, 30, 4, 2);
    EXPECT_FLOAT_EQ(static_cast<float>(tiny.box.width), 60);
    EXPECT_FLOAT_EQ(static_cast<float>(tiny.box.height), 30);
    EXPECT_FLOAT_EQ(static_cast<float>(tiny.box.y), 215 - 10 - 0.855f * 30);
}

TEST(TutorialFrame, StepsFromAnchorsOrFixedPlaces) {
    za_matchtrix::MatchTrixTut tut;
    tut.initFromAnchors(R"({"MT_TUT_01":{"x":5,"y":6},"MT_TUT_03":{"x":7.5,"y":8}})", false);
    ASSERT_EQ(tut.steps.count("startup"), 1u);
    const auto& frames = tut.steps["startup"]->frames;
    ASSERT_EQ(frames.size(), 3u);
    struct Want {
        double x, y;
        int kind;
        float place;
        const char* text;
    };
    // "MT_TUT_02" has no anchor in the text: its frame stays in the sequence at (0, 0) instead of
    // being dropped.
    const Want want[] = {{5, 6, 2, 0.08f, "MT_TUT_01"}, {0, 0, 2, 0.88f, "MT_TUT_02"}, {7.5, 8, 3, 0.8f, "MT_TUT_03"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(frames[i].rect.x, want[i].x) << i;
        EXPECT_DOUBLE_EQ(frames[i].rect.y, want[i].y) << i;
        EXPECT_DOUBLE_EQ(frames[i].rect.width, 30.0) << i;
        EXPECT_EQ(frames[i].arrowKind, want[i].kind) << i;
        EXPECT_FLOAT_EQ(frames[i].textPlace, want[i].place) << i;
        EXPECT_EQ(frames[i].text, want[i].text) << i;
    }
    // The scaler is shared by the whole process, so its size is put back for later tests. That
    // happens before the checks, so the places must have been worked out inside initDefault.
    ScreenScaler& scaler = ScreenScaler::instance();
    const uint32_t w = scaler.designWidth;
    const uint32_t h = scaler.designHeight;
    scaler.designWidth = 1366;
    scaler.designHeight = 768;
    tut.initDefault(false);
    scaler.designWidth = w;
    scaler.designHeight = h;
    // The frames are fetched again because initDefault sets the step up anew; still three of them
    // means that nothing was appended to the earlier ones.
    const auto& fixed = tut.steps["startup"]->frames;
    ASSERT_EQ(fixed.size(), 3u);
    EXPECT_DOUBLE_EQ(fixed[0].rect.x, 3);
    // On a screen of 1366 by 768 this is 30 from the right edge; the last frame lies 80 from the
    // right and 85 from the bottom.
    EXPECT_DOUBLE_EQ(fixed[1].rect.x, 1336);
    EXPECT_DOUBLE_EQ(fixed[2].rect.x, 1286);
    EXPECT_DOUBLE_EQ(fixed[2].rect.y, 683);
}

// The far edges are 10 + 30 = 40 and 20 + 40 = 60 and lie outside, so two rectangles that touch
// never both contain a point.
TEST(TutorialFrame, RectContainsLeftAndTopEdgesOnly) {
    const za_matchtrix::FrameRect r{10, 20, 30, 40};
    struct Case {
        double x, y;
        bool inside;
    };
    for (const Case& c : {Case{10, 20, true}, Case{39.9, 59.9, true}, Case{40, 30, false}, Case{20, 60, false},
                          Case{9.9, 30, false}, Case{20, 19.9, false}})
        EXPECT_EQ(za_matchtrix::rectContains(r, c.x, c.y), c.inside) << c.x << "," << c.y;
}

}  // namespace
}  // namespace mttest
