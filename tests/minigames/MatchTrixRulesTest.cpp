// The falling-blocks game's board rules, spawning, queue and bonus target.
#include <set>

#include "MatchTrixFixtures.h"

namespace mttest {
namespace {

class TrixRules : public TrixTest {};

TEST_F(TrixRules, CellGeometryClampsToTheBoard) {
    prepare();
    EXPECT_EQ(trix.cellCenter(0, 0), ofPoint(30.0f, 74.0f, 0.0f));
    EXPECT_EQ(trix.cellCenter(6, 5), ofPoint(290.0f, 386.0f, 0.0f));
    struct Case {
        float x, y;
        Cell cell;
    };
    for (const Case& c : {Case{30, 74, {0, 0}}, Case{82, 126, {1, 1}}, Case{-100, -100, {0, 0}}, Case{1000, 1000, {6, 5}},
                          Case{49, 93, {0, 0}}, Case{50, 94, {1, 1}}, Case{1e30f, -1e30f, {0, 5}}}) {
        EXPECT_EQ(trix.cellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
    }
}

TEST_F(TrixRules, CellTestsRestingSteadyAndFallStart) {
    prepare();
    place(6, 0, "Rock");
    EXPECT_TRUE(trix.isRestingPlace({5, 0}));   // above an occupied cell
    EXPECT_TRUE(trix.isRestingPlace({6, 1}));   // bottom row
    EXPECT_FALSE(trix.isRestingPlace({5, 1}));  // above a free cell
    trix.board.at(6, 2).blockTime = 0.5f;
    EXPECT_TRUE(trix.isRestingPlace({5, 2}));  // a blocked cell is not free

    RenderedFallingElement* hanging = place(3, 4, "Rock");
    EXPECT_TRUE(trix.isSteady({3, 4}));  // not yet falling
    EXPECT_EQ(trix.startFall({3, 4}), 0);
    EXPECT_TRUE(hanging->isFalling());
    EXPECT_EQ(trix.board.at(4, 4).incoming, hanging);
    EXPECT_FALSE(trix.isSteady({3, 4}));
    place(2, 4, "Rock");
    EXPECT_FALSE(trix.isSteady({2, 4}));  // above a falling element
    EXPECT_EQ(trix.startFall({2, 4}), 1);  // the cell below is taken

    // The steered element's cell counts as taken: nothing falls into it.
    place(3, 1, "Rock");
    fall(4, 1, "Fire");
    EXPECT_EQ(trix.startFall({3, 1}), 1);
    EXPECT_EQ(trix.board.at(4, 1).incoming, nullptr);
}

TEST_F(TrixRules, ReachabilityPassesIncomingAndBlockedCells) {
    prepare();
    for (int c = 0; c < 6; ++c) place(1, c, "Rock");
    delete trix.board.at(1, 2).occupant;
    trix.board.at(1, 2).occupant = nullptr;
    trix.board.at(1, 2).blockTime = 1.0f;  // a blocked hole in the wall
    place(3, 0, "Fire");
    std::vector<Cell> out;
    trix.collectReachable({{0, 0}}, out);
    // The wall row is reached, and through the hole the element below it.
    EXPECT_EQ(out.size(), 6u);
    EXPECT_NE(std::find(out.begin(), out.end(), Cell{3, 0}), out.end());

    std::vector<Cell> near;
    trix.collectReachableNear({0, 0}, 1, near);
    EXPECT_EQ(near, (std::vector<Cell>{{1, 0}, {1, 1}}));
}

// Fire lands at (5, 2); its neighbours above, right, below and left.
struct LandingCase {
    const char* label;
    const char* above;
    const char* right;
    const char* below;
    const char* left;
    int points;
    bool blast;
};

TEST_F(TrixRules, LandingPointsAndRowBlast) {
    for (const LandingCase& c : {LandingCase{"one of one", "", "", "Rock", "Water", 10, false},
                                 LandingCase{"two of two", "", "Earth", "", "Water", 180, true},
                                 LandingCase{"two of three", "", "Earth", "Rock", "Water", 30, false},
                                 LandingCase{"three of four", "Mud", "Earth", "Rock", "Water", 0, false}}) {
        SCOPED_TRACE(c.label);
        prepare();
        trix.score = {};
        trix.target.name.clear();
        place(6, 0, "Rock");
        place(5, 0, "Rock");
        place(5, 5, "Rock");
        place(5, 2, "Fire");
        if (*c.above) place(4, 2, c.above);
        if (*c.right) place(5, 3, c.right);
        if (*c.below) place(6, 2, c.below);
        if (*c.left) place(5, 1, c.left);
        trix.reactAt({5, 2});
        EXPECT_EQ(trix.score.score, c.points);
        if (c.blast) {
            for (int col = 0; col < 6; ++col) {
                EXPECT_EQ(nameAt(5, col), "") << col;
                // Cleared cells stay unusable a while; the one that was empty is not touched.
                if (col == 4)
                    EXPECT_EQ(trix.board.at(5, col).blockTime, 0.0f);
                else
                    EXPECT_GE(trix.board.at(5, col).blockTime, 1.2f);
            }
            EXPECT_EQ(nameAt(6, 0), "Rock");
            EXPECT_EQ(trix.soundCount("match_blast"), 1);
        } else {
            EXPECT_EQ(nameAt(5, 1), "Steam");
            EXPECT_TRUE(trix.board.at(5, 1).occupant->isReplaced());
            EXPECT_EQ(nameAt(5, 0), "Rock");
        }
        trix.sounds.clear();
    }
}

TEST_F(TrixRules, MergeAndChainTurnConnectedEqualElements) {
    prepare();
    trix.score = {};
    trix.target.name.clear();
    placeChain();
    place(6, 5, "Rock");
    EXPECT_EQ(trix.reactAt({6, 2}), 2);
    for (auto [r, c] : kChainTurns) EXPECT_EQ(nameAt(r, c), "Steam") << r << c;
    EXPECT_EQ(nameAt(6, 2), "");
    EXPECT_EQ(nameAt(6, 5), "Rock");
    EXPECT_EQ(trix.score.score, 10);
    EXPECT_GE(trix.board.at(6, 2).blockTime, 1.2f);
}

TEST_F(TrixRules, WeightsTargetBonusAndVoidOnce) {
    prepare();
    trix.score = {};
    trix.target.name.clear();
    place(6, 0, "Water")->setWeight(3);
    place(6, 1, "Fire");
    trix.reactAt({6, 1});
    EXPECT_EQ(trix.score.score, 10 + 30);
    EXPECT_EQ(trix.board.at(6, 0).occupant->weight(), 4);

    // Making the target: 300 more, and a new target at once.
    clearBoard();
    trix.score = {};
    trix.target.name = "Mud";
    place(6, 0, "Water");
    place(6, 1, "Earth");
    trix.reactAt({6, 1});
    EXPECT_EQ(trix.score.score, 310);
    EXPECT_NE(trix.target.name, "Mud");

    // The 100th find brings "Void" too, once.
    clearBoard();
    trix.foundCount = 99;
    place(6, 0, "Air");
    place(6, 1, "Steam");
    trix.reactAt({6, 1});
    EXPECT_TRUE(trix.findElement("Void")->found);
    EXPECT_EQ(trix.foundCount, 101);  // Cloud, then Void
    place(6, 3, "Air");
    place(6, 4, "Air");
    trix.reactAt({6, 4});
    EXPECT_EQ(trix.foundCount, 102);  // Wind only
}

TEST_F(TrixRules, AScoreAtTheTopOfItsRangeStaysThere) {
    prepare();
    trix.target.name = "Mud";
    trix.score.score = INT32_MAX - 5;
    trix.score.pending = INT32_MAX - 5;
    place(6, 0, "Water")->setWeight(3);
    place(6, 1, "Earth");
    trix.reactAt({6, 1});  // 10 for the reaction, 300 for the target, 40 for the weight
    EXPECT_EQ(trix.score.score, INT32_MAX);
    // The points shown over the board are held at the top as well.
    trix.score.pending = INT32_MAX - 1;
    trix.score.addPoints(2);
    EXPECT_EQ(trix.score.score, INT32_MAX);
    EXPECT_EQ(trix.score.pending, INT32_MAX);
}

TEST_F(TrixRules, FoundListKeepsOnlyElementsThatMayStillLeadSomewhere) {
    prepare();
    trix.foundList = {"Earth", "Fire"};
    for (auto& [name, e] : trix.elements) e.found = name == "Earth" || name == "Fire" || name == "Water" || name == "Mud";
    // Fire + Earth makes Lava; Earth still has the unfound partner Air, Fire none after Brick.
    trix.findElement("Brick")->found = true;
    trix.findElement("Steam")->found = true;
    ReactionRecord lava{"Earth", "Fire", "Lava", "", ""};
    trix.registerResults({"Lava"}, &lava);
    EXPECT_TRUE(trix.findElement("Lava")->found);
    EXPECT_EQ(trix.foundList, std::vector<std::string>{"Earth"});  // Lava has no partners
}

TEST_F(TrixRules, DifficultyIsTheCappedMeanOfFourFactors) {
    prepare();
    trix.levelTime = 90.0f;                       // 0.5
    trix.foundCount = 5;                          // 5 / 10
    trix.moveRate.counts[0].previous = 5.0f;      // 2 * 5 / 5
    EXPECT_FLOAT_EQ(trix.computeDifficulty(), 0.3f);  // mean 1.0, first level's cap
    trix.levels[0].done = true;                   // threshold 40, cap 1
    EXPECT_FLOAT_EQ(trix.computeDifficulty(), (0.5f + 5.0f / 40.0f + 2.0f + 1.0f) / 4.0f);
    trix.moveRate.counts[0].previous = 0.0f;
    for (int c = 0; c < 6; ++c) place(0, c, "Rock");  // nothing free from the top
    EXPECT_FLOAT_EQ(trix.computeDifficulty(), (0.5f + 5.0f / 40.0f) / 4.0f);
    trix.difficulty = 0.5f;
    EXPECT_FLOAT_EQ(trix.lerpFloat(3.5f, 1.2f), 2.35f);
    EXPECT_EQ(trix.lerpInt(5, 2), 3);
    trix.difficulty = 2.0f;
    EXPECT_FLOAT_EQ(trix.lerpFloat(3.5f, 1.2f), 1.2f);
    EXPECT_EQ(trix.lerpInt(5, 2), 2);
}

TEST_F(TrixRules, NextElementGroupsFollowTheDifficulty) {
    prepare();
    place(6, 0, "Water");
    const std::vector<std::string> candidates{"Rock", "Fire"};
    struct Case {
        float difficulty;
        const char* expected;
    };
    for (const Case& c : {Case{0.0f, "Fire"}, Case{1.0f, "Rock"}}) {
        trix.difficulty = c.difficulty;
        for (unsigned seed = 1; seed < 40; ++seed) {
            zentriSeed(seed);
            EXPECT_EQ(trix.chooseNextElement(&candidates), c.expected) << c.difficulty << " seed " << seed;
        }
    }
    // Without candidates any element of the map, found or not.
    std::set<std::string> drawn;
    const std::vector<std::string> none;
    for (unsigned seed = 1; seed < 200; ++seed) {
        zentriSeed(seed);
        const std::string name = trix.chooseNextElement(&none);
        EXPECT_NE(trix.findElement(name), nullptr);
        drawn.insert(name);
    }
    EXPECT_EQ(drawn.size(), trix.elements.size());
}

TEST_F(TrixRules, SpawnColumnAndGameOver) {
    prepare();
    std::set<int> columns;
    for (unsigned seed = 1; seed < 200; ++seed) {
        zentriSeed(seed);
        const Cell c = trix.chooseSpawnCell();
        EXPECT_EQ(c.row, 0);
        columns.insert(c.col);
    }
    EXPECT_EQ(columns.size(), 6u);  // empty board: any column

    // Column 1 has two free cells at its top: the deepest columns (2 and 4) win.
    for (int c = 0; c < 6; ++c)
        for (int r = (c == 2 || c == 4) ? 5 : (c == 1 ? 2 : 4); r < 7; ++r) place(r, c, "Rock");
    columns.clear();
    for (unsigned seed = 1; seed < 100; ++seed) {
        zentriSeed(seed);
        columns.insert(trix.chooseSpawnCell().col);
    }
    EXPECT_EQ(columns, (std::set<int>{2, 4}));

    for (int c = 0; c < 6; ++c) place(0, c, "Rock");
    EXPECT_EQ(trix.chooseSpawnCell(), (Cell{0, 3}));
    trix.spawnNextPiece();
    EXPECT_EQ(trix.gameState, MatchTrixGame::kGameOver);
    EXPECT_EQ(trix.falling, nullptr);
    EXPECT_EQ(nameAt(0, 3), "");  // the board went to the leaving animation
}

TEST_F(TrixRules, QueueExclusionsSlotsAndSwap) {
    prepare();
    EventLog log;
    trix.foundList = {"Air", "Earth", "Fire", "Water"};
    fall(0, 0, "Fire");
    trix.nextQueue.clear();
    for (int i = 0; i < 3; ++i) trix.enqueueNextElement();
    ASSERT_EQ(trix.nextQueue.size(), 3u);
    EXPECT_EQ(std::set<std::string>(trix.nextQueue.begin(), trix.nextQueue.end()),
              (std::set<std::string>{"Air", "Earth", "Water"}));
    // Slot 2 shows the next one, slot 0 the last.
    const auto slot = [&](int n) {
        const auto texts = log.named("e_mt_slot_" + std::to_string(n));
        return texts.empty() ? std::string() : JsonDocument(texts.back()).find("element").find("name").asString();
    };
    EXPECT_EQ(slot(2), trix.nextQueue[0]);
    EXPECT_EQ(slot(0), trix.nextQueue[2]);

    const std::string next = trix.nextQueue[0];
    trix.swapWithNext();
    EXPECT_EQ(trix.falling->name(), next);
    EXPECT_EQ(trix.aimSprite->name(), next);
    EXPECT_EQ(trix.nextQueue[0], "Fire");
    EXPECT_EQ(slot(2), "Fire");

    // Without a falling element the swap is ignored.
    const auto before = trix.nextQueue;
    clearBoard();
    trix.swapWithNext();
    EXPECT_EQ(trix.nextQueue, before);
}

TEST_F(TrixRules, BonusTargetIsTwoReactionsAway) {
    prepare();
    EventLog log;
    std::set<std::string> targets;
    for (unsigned seed = 1; seed < 60; ++seed) {
        zentriSeed(seed);
        trix.target.choose({"Air", "Earth", "Fire", "Water"});
        targets.insert(trix.target.name);
    }
    EXPECT_EQ(targets, (std::set<std::string>{"Brick", "Cloud"}));
    ASSERT_FALSE(log.named("e_mt_bonus_ele").empty());
    JsonDocument doc(log.named("e_mt_bonus_ele").back());
    EXPECT_EQ(doc.find("text").find("msg").asString(), "150");
    log.entries.clear();
    trix.target.choose({"Rock"});
    EXPECT_EQ(trix.target.name, "");
    EXPECT_TRUE(log.named("e_mt_bonus_ele").empty());
}

}  // namespace
}  // namespace mttest

namespace mttest {
namespace {

TEST_F(TrixRules, KidsSafeKeepsAdultElementsOutOfQueueAndPartnersAndReactions) {
    host.kidsSafe = "1";
    prepare();
    trix.target.name.clear();
    trix.foundList = {"Air", "Wine"};
    fall(0, 0, "Earth");
    for (unsigned seed = 1; seed < 30; ++seed) {
        zentriSeed(seed);
        trix.nextQueue.clear();
        trix.enqueueNextElement();
        ASSERT_EQ(trix.nextQueue.size(), 1u);
        EXPECT_EQ(trix.nextQueue[0], "Air") << seed;
    }
    // Air + Earth would make the Adult "Wine": no reaction, no points.
    clearBoard();
    place(6, 0, "Air");
    place(6, 1, "Earth");
    trix.score = {};
    trix.reactAt({6, 1});
    EXPECT_EQ(nameAt(6, 0), "Air");
    EXPECT_EQ(trix.score.score, 0);
    const auto* wine = trix.findElement("Wine");
    EXPECT_TRUE(wine == nullptr || !wine->found);
}

TEST_F(TrixRules, HintShakesAReachablePartnerBesideARestingPlace) {
    prepare();
    fall(0, 0, "Fire");
    trix.partnerNames = trix.partnersOf("Fire");
    EXPECT_EQ(std::set<std::string>(trix.partnerNames.begin(), trix.partnerNames.end()),
              (std::set<std::string>{"Water", "Earth", "Mud"}));
    trix.difficulty = 0.0f;
    place(4, 0, "Rock");
    RenderedFallingElement* water = place(3, 0, "Water");
    RenderedFallingElement* rock = place(4, 1, "Rock");
    trix.selectHint();
    EXPECT_EQ(water->getEffectors().size(), 2u);  // two shakes
    EXPECT_TRUE(rock->getEffectors().empty());
    // While a candidate still moves, nothing more is shaken.
    trix.selectHint();
    EXPECT_EQ(water->getEffectors().size(), 2u);
}

}  // namespace
}  // namespace mttest
