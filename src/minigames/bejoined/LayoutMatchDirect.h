#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "minigames/bejoined/BoardSprites.h"
#include "minigames/bejoined/Tutorial.h"
#include "minigames/common/MiniGameShared.h"
#include "ui/dialogs/Dialog.h"
#include "ui/effects/EffectorGroup.h"
#include "ui/widgets/Widget.h"

class Game;

namespace za_directmatch {

class FieldAction;

// One entry of the weighted draw of new elements.
struct OpenedEntry {
    std::string name;
    int32_t weight = 0;
    int32_t cumulative = 0;
    bool dead = false;
    bool excluded = false;
};

struct LevelRecord {
    int32_t threshold = 0;
    std::string text;
};

// The match game's board: 6 x 7 cells of element sprites. Neighbours that react are swapped into
// their results; results that react with their neighbours chain; new elements fall in from above,
// drawn by weight from the opened ones. Runs without a window: the scene is stepped by update.
// The widget "Bejoined" puts it on a screen.
class LayoutMatchDirect : public Widget, public Pause, public DialogDelegate {
  public:
    LayoutMatchDirect();
    ~LayoutMatchDirect() override;

    // --- geometry
    ofPoint cellCenter(int32_t x, int32_t y) const;
    Cell cellAt(int32_t px, int32_t py) const;

    // --- element and reaction tables
    void buildElementTables();
    const ReactionRecord* findReaction(const std::string& a, const std::string& b) const;
    // The same with the kids-safe switch read by the caller (once for a whole search).
    const ReactionRecord* findReaction(const std::string& a, const std::string& b, bool kidsSafe) const;
    const ReactionRecord* findReactionFor(const RenderedMatch2Element* a, const RenderedMatch2Element* b) const;
    bool hasNoAdultResult(const ReactionRecord& record) const;
    ElementEntry* findElementEntry(const std::string& name);
    ElementEntry* firstOpenedEntry();
    // "options_kids_safe" reads as a non-zero number.
    bool isKidsSafe() const;

    // --- opened elements
    void newGame();
    int openResults(const ReactionRecord& record, bool announce);
    void setOpenedElements();
    void grantVoid();

    // --- board mechanics
    bool isCellFree(int32_t x, int32_t y);
    Cell landingCell(int32_t x, int32_t y);
    void applyGravity();
    void dropColumn(int32_t x);
    void startFall(RenderedMatch2Element* sprite, const ofPoint& from, int32_t x, int32_t y, float delay);
    void spawnFalling(RenderedMatch2Element* sprite, int32_t x, int32_t y, float delay);
    // The name a refill draw gives; empty when no entry qualifies.
    std::string drawWeightedName();
    void refill();
    bool landFinished();
    bool anyFalling();
    bool noActionsRunning() const { return actions.empty() && shuffleActions.empty(); }
    std::vector<BoardMove> findPossibleMoves();
    void checkNoReactions();
    void startNoReactionsShuffle();
    // By value: callers pass the selection, which the attempt clears.
    void trySwap(Cell a, Cell b);
    void snapAll();
    static bool areAdjacent(const Cell& a, const Cell& b);
    // An action that is already finished is completed and deleted at once; any other is kept.
    void enqueueAction(FieldAction* action);
    // Completes and deletes the finished actions of the list.
    void reapActions(std::list<FieldAction*>& list);
    void copyGrid(BoardGrid& source, BoardGrid& target);
    // The waiting time before a falling sprite's fall starts; 0 when it has no fall.
    static float waitingTime(const RenderedMatch2Element* sprite);
    // One click for landings closer than clickInterval.
    void landingClick();

    // --- loop and input
    virtual void init();
    void startGame();
    void update(double& dt) override;
    void settleStep();
    void drawSelf() override;
    bool onTouchDown(int32_t x, int32_t y);
    bool onTouchMove(int32_t x, int32_t y);
    bool onTouchUp(int32_t x, int32_t y);
    void tapCell(const Cell& c);
    void onHudButton(const std::string& name);
    void keyPressed(int key) override;
    void showHint(const BoardMove& move);
    void showRandomHint();
    void removeHudItems(const std::string& name);
    void buildHelpText();
    // The plate's rectangle behind the help text, in the board's units; empty without the text.
    ofRectangle helpPlateRect();
    // Every sprite of both grids, column by column from the top, board before falling.
    template <class F>
    void forEachSprite(F&& f);

    // --- levels, score, events
    void buildLevels();
    LevelRecord& currentLevel();
    void advanceLevel();
    void checkLevel();
    void startLevelComplete();
    void showLevelUp();
    void onDialogResult(Dialog* dialog, DialogTag tag) override;
    // The level-up box has closed with this result.
    void onLevelUpClosed(int result);
    void postOpenedCount(bool playAni);
    void postScoreChanged(bool playAni);
    void submitScore();
    // score += points, then submitScore.
    void addScore(int points);

    // --- saved state
    virtual void save() { saveState(); }
    // Nothing before the session has started (the stored progress stays).
    void saveState();
    bool loadState();
    static const char* formatVersion() { return "1.0"; }
    // The state as it would be saved.
    std::string stateText();

    // The seams to the rest of the program: the current game, sounds and the millisecond clock.
    virtual Game* currentGame() const;
    virtual void playSound(const std::string& name);
    virtual uint32_t milliseconds() const;

    // Geometry.
    int32_t width = 6;
    int32_t height = 7;
    int32_t originX = 4;
    int32_t originY = 35;
    int32_t dragThreshold = 5;
    float hintDelay = 10.0f;
    int32_t cellWidth = 52;
    int32_t cellHeight = 52;
    float autosaveCountdown = 60.0f;

    HudElements hud;
    bool started = false;
    bool pressed = false;
    std::map<std::string, ElementEntry> elements;
    std::vector<ReactionRecord> reactions;
    std::map<std::string, std::map<std::string, const ReactionRecord*>> reactionIndex;
    std::vector<std::string> openedElements;
    int32_t touchStartX = 0;
    int32_t touchStartY = 0;
    float hintCountdown = 10.0f;
    std::vector<OpenedEntry> openedWeights;
    std::list<FieldAction*> actions;
    std::list<FieldAction*> shuffleActions;
    std::unique_ptr<graphic::BaseRenderedText> noReactionsText;
    std::unique_ptr<graphic::WrappedText> helpText;
    // The light plate behind the help text; not owned.
    ScalingImage* helpPlate = nullptr;
    int32_t score = 0;
    // 0 log view, 1 help view, 2 level-up box, 3 playing.
    int32_t state = 3;
    BoardMove hintMove;
    std::vector<LevelRecord> levels;
    int32_t level = 0;
    Cell selected;
    std::vector<Cell> neighbourOffsets;
    BoardGrid board;
    BoardGrid falling;
    BoardGrid scratch;
    Tutorial tutorial;
    Game* reactionGame = nullptr;
    float lastClickTime = 0.0f;
    float clickInterval = 0.1f;
    Game* game = nullptr;
    EffectorGroup effects;
    // Chain links since the last successful swap; sets the points of single results.
    int32_t chainCount = 0;
    // The game has no "Fire": the board was not started.
    bool refused = false;

  protected:
    // Deletes every sprite, text and action; empties the head-up items and the weights.
    void cleanUp();
};

template <class F>
void LayoutMatchDirect::forEachSprite(F&& f) {
    for (int32_t x = 0; x < board.width(); ++x) {
        for (int32_t y = 0; y < board.height(); ++y) {
            if (RenderedMatch2Element* s = board.at(x, y).sprite) f(s);
            if (x < falling.width() && y < falling.height())
                if (RenderedMatch2Element* s = falling.at(x, y).sprite) f(s);
        }
    }
}

}  // namespace za_directmatch
