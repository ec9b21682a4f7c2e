#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/KeyValueText.h"
#include "minigames/common/MiniGameShared.h"
#include "minigames/matchtrix/BoardPieces.h"
#include "minigames/matchtrix/Tutorial.h"
#include "ui/dialogs/Dialog.h"
#include "ui/effects/EffectorGroup.h"
#include "ui/widgets/Widget.h"

class Game;
class LogicEpisode;
class ScalingImage;

namespace za_matchtrix {

class MatchTrixGame;

// What the helpers of the game reach it through.
class IMTGame {
  public:
    virtual ~IMTGame() = default;
    virtual HudElements& getHud() = 0;
    virtual ElementMap& getElementMap() = 0;
    virtual MatchTrixGame* getGame() = 0;
    virtual MatchTrixElement* findElement(const std::string& name) = 0;
};

// An element two reactions away from the found ones (not one), worth a bonus when made.
class TargetElement {
  public:
    explicit TargetElement(MatchTrixGame* game) : game_(game) {}
    virtual ~TargetElement() = default;

    void choose(const std::vector<std::string>& present);
    std::vector<std::string> collectResults(const std::vector<std::string>& known) const;
    bool isUsable(const ReactionRecord& reaction, const std::vector<std::string>& known) const;
    // "e_mt_bonus_ele".
    void announce() const;

    std::string name;
    int32_t depth = 2;

  private:
    MatchTrixGame* game_;
};

// The falling-blocks element game without its screen ties: elements fall one at a time into a
// board of 7 rows of 6 columns, the player steers and drops them, and where one comes to rest it
// reacts with its neighbours. Runs without a window; the scene is stepped by update.
class MatchTrixGame : public Widget, public Pause, public IMTGame, public DialogDelegate {
  public:
    static constexpr const char* kGameName = "matchtrix";
    static constexpr const char* kStartEpisode = "main_game_1";
    static constexpr int32_t kLevelUpBox = 2;
    static constexpr int32_t kGameEndBox = 1;

    enum State : int32_t { kPlaying = 0, kLevelPassed = 1, kGameOver = 2, kFinished = 3, kClosed = 5 };

    MatchTrixGame();
    ~MatchTrixGame() override;

    // --- IMTGame
    HudElements& getHud() override { return hud; }
    ElementMap& getElementMap() override { return elements; }
    MatchTrixGame* getGame() override { return this; }
    MatchTrixElement* findElement(const std::string& name) override;

    // --- seams to the rest of the program
    virtual Game* currentGame() const;
    virtual LogicEpisode* startEpisode() const;
    virtual void playSound(const std::string& name);
    bool isKidsSafe() const;

    // --- session and games
    // False (nothing started) when the game has no elements.
    bool startSession();
    void rebuildElementData();
    void initLayoutAnchors();
    void removeHudGraphics(const std::string& name);
    void startGame(int32_t mode);
    void newGame();
    void saveAndClose();
    void closeGame();
    void clearFoundFlags();
    bool allLevelsDone() const;

    // --- levels
    void buildLevels();
    MatchTrixLevel* currentLevel();
    void checkLevels();
    void levelUp(MatchTrixLevel& level);
    void finishGame();
    void fadeStrayGraphics();
    void spinBoardAway(float duration, float fromAngle, float toAngle);
    void dropBoardAway(float duration);

    // --- frame
    void update(double& dt) override;
    void moveFallingPiece(float s);
    void updateBoard(float s);
    void updateAim();
    void selectHint();
    void shakeHint(RenderedFallingElement* sprite);
    void drawSelf() override;
    void drawBoard();
    bool hasNoPartners(const std::string& name) const;

    // --- queue, spawning, target
    void enqueueNextElement();
    void spawnNextPiece();
    void setFallingPiece(RenderedFallingElement* sprite);
    Cell chooseSpawnCell();
    void columnDepths(std::vector<int32_t>& depths, int32_t& minimum, int32_t& maximum);
    void swapWithNext();
    void announceSlot(const std::string& name, int32_t n);
    void announceQueue();
    std::vector<std::string> partnersOf(const std::string& name) const;
    // The first candidate reaction of the two names in either order; null when none.
    const ReactionRecord* findReaction(const std::string& a, const std::string& b) const;
    void indexReactions();

    // --- geometry
    ofPoint cellCenter(int32_t row, int32_t col) const;
    Cell cellAt(float x, float y) const;

    // --- board rules
    void initBoard();
    bool isFree(const Cell& c);
    bool isRestingPlace(const Cell& c);
    bool isSteady(const Cell& c);
    std::vector<Cell> neighbours(const Cell& c) const;
    int32_t startFall(const Cell& c);
    void collectReachable(const std::vector<Cell>& seeds, std::vector<Cell>& out, const Cell* centre = nullptr,
                          int32_t radius = 0);
    void collectReachableNear(const Cell& centre, int32_t radius, std::vector<Cell>& out);
    int32_t reactAt(const Cell& p);
    // reactAt without its hold on the game's saves.
    int32_t reactNeighbours(const Cell& p);
    bool blastRows(const Cell& p, const std::vector<Cell>& reacting);
    void applyReaction(const ReactionRecord& record);
    void registerResults(const std::vector<std::string>& names, const ReactionRecord* record);
    bool markFound(const std::string& name);
    bool hasUnfoundPartner(const std::string& name) const;
    bool isReactionAllowed(const ReactionRecord& record);
    void onTargetMade();
    void addWeightPoints(RenderedFallingElement* replaced);
    void collectFoundNames(std::vector<std::string>& out) const;
    void restoreFoundList(const std::vector<std::string>& names);
    float computeDifficulty();
    float lerpFloat(float a, float b) const;
    int32_t lerpInt(int32_t a, int32_t b) const;
    std::string chooseNextElement(const std::vector<std::string>* candidates);

    // --- effects and head-up events
    void postScoreChanged(bool animate);
    void postFoundChanged(bool animate);
    void showPoints(const std::vector<Cell>& cells);
    float animateMerge(RenderedFallingElement* e, RenderedFallingElement* o, RenderedFallingElement* n);
    void animateSplit(RenderedFallingElement* o, RenderedFallingElement* x, RenderedFallingElement* n, float t,
                      int32_t direction);
    void holdSprite(RenderedFallingElement* s, float t);
    void blastFlight(RenderedFallingElement* s, int32_t dir);
    void showDropTrace(const Cell& landing);
    void setHighlight(RenderedFallingElement* graphic, bool on);
    void smokePuff(const ofPoint& at, float from, float to, float peakAlpha, float turn1, float turn2);
    void onDialogResult(Dialog* dialog, DialogTag tag) override;
    void onBoxAnswered(DialogTag id);

    // --- touch input
    bool press(int32_t x, int32_t y);
    bool moveTouch(int32_t x, int32_t y);
    bool release(int32_t x, int32_t y);
    int32_t moveFallingTo(float tx, float ty);
    bool tutorialTouch(int32_t x, int32_t y);

    // --- saved state
    // Nothing before the session has started: the stored progress stays.
    void saveState();
    std::string stateText();
    bool loadState();
    static bool checkSaveVersion(const KeyValueText& state);
    static const char* formatVersion() { return "1.6"; }
    int32_t countNonAdultElements() const;

    int32_t gameState = kPlaying;
    float stateTime = 0.0f;
    bool initialised = false;
    int32_t boxState = 0;
    float levelTime = 0.0f;
    float difficulty = 0.0f;
    ElementMap elements;
    int32_t foundCount = 0;
    int32_t nonAdultCount = 0;
    std::vector<ReactionRecord> reactions;
    // The first reaction of each unordered pair of sources, by both orders: an index into reactions.
    std::map<std::string, std::map<std::string, size_t, std::less<>>, std::less<>> reactionIndex;
    MoveRateMeter moveRate;
    std::vector<std::string> foundList;
    std::vector<std::string> levelStartFound;
    int32_t levelStartScore = 0;
    std::vector<std::string> nextQueue;
    int32_t queueLength = 3;
    int32_t cellWidth = 64;
    int32_t cellHeight = 64;
    int32_t colGap = -12;
    int32_t rowGap = -12;
    EltsGrid board;
    float originX = -2.0f;
    float originY = 42.0f;
    // Touch tracking.
    bool dragging = false;
    int32_t downElementX = 0;
    int32_t downElementY = 0;
    int32_t downX = 0;
    int32_t downY = 0;
    int32_t prevX = 0;
    int32_t prevY = 0;
    int32_t curX = 0;
    int32_t curY = 0;
    float pressTime = 0.0f;
    float tapTimeLimit = 0.3f;
    bool touchDownSeen = false;
    float boardFallSpeed = 150.0f;
    std::vector<std::string> partnerNames;
    float fallPeriod = 1.5f;
    float fallPeriodSlow = 3.5f;
    float fallPeriodFast = 1.2f;
    float stepAccumulator = 0.0f;
    int32_t stepsPerCell = 2;
    int32_t lastStep = 0;
    float hintPeriod = 1.5f;
    float hintAccumulator = 0.0f;
    int32_t hintRadiusFrom = 5;
    int32_t hintRadiusTo = 2;
    RenderedFallingElement* falling = nullptr;
    RenderedFallingElementAim* aimSprite = nullptr;
    std::vector<graphic::Graphic*> transientA;
    std::vector<graphic::Graphic*> transientB;
    std::vector<ScalingImage*> smokeImages;
    ScalingImage* fallTraceImage = nullptr;
    float holdLength = 0.5f;
    int32_t freshAlpha = 127;
    int32_t lastDirection = 0;
    HudElements hud;
    std::vector<MatchTrixLevel> levels;
    std::string swapElement;
    float autosaveAccumulator = 0.0f;
    float autosavePeriod = 5000.0f;
    MatchTrixTut tutorial;
    bool startPending = false;
    Game* game = nullptr;
    EffectorGroup effects;
    MatchTrixScore score;
    TargetElement target{this};
    // The session has started (a board exists worth saving).
    bool sessionStarted = false;
    // The game has no elements to play with.
    bool refused = false;
    // Without pictures (the tutorial renderer), for runs without a window.
    bool headless = false;

  protected:
    void deleteTransients();
    // Starts the fall of every cell that can, bottom row first.
    void placeOnBoard(const Cell& c, RenderedFallingElement* sprite);
};

}  // namespace za_matchtrix
