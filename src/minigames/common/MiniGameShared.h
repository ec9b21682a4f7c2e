#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/Game.h"
#include "graphics/scene/Graphic.h"
#include "ui/effects/Action.h"  // makeActionRepeat, makeActionChain

// A reaction of the current game in the mini-games' form: two sources, up to three results (empty
// names where the reaction has fewer).
struct ReactionRecord {
    std::string source1;
    std::string source2;
    std::string result1;
    std::string result2;
    std::string result3;
};

// Sources and results in the sets' sorted order; a third source and a fourth result are dropped.
ReactionRecord fillReactionSource(const LogicReactionInfo& reaction);
ReactionSource makeReactionSource(const ReactionRecord& record);
// Makes the reaction in the game (it opens the results there and saves); nothing for a null game.
void reactInGame(Game* game, const ReactionRecord& record);
// Both sources non-empty and each found in a non-empty names.
bool isReactionComplete(const ReactionRecord& record, const std::vector<std::string>& names);
bool containsName(const std::vector<std::string>& names, const std::string& name);

// A score grown by points, held at the top of the 32-bit range instead of wrapping round.
int32_t addScorePoints(int32_t score, int64_t points);
// A score as a saved state gives it: a negative one is taken as none (0).
int32_t loadedScore(int32_t stored);

// Through the Application's sound manager, only while that sound class is on; empty names play
// nothing.
void playMiniGameSound(const std::string& name);
void playMiniGameVoice(const std::string& name);

// A picture drawn over (x, y, w, h) in nine parts: its corners kept, its edges and middle stretched
// (a third of its size each way). Nothing for a null picture.
void drawNineSlice(ScalingImage* image, float x, float y, float w, float h);

// The pause depth of a mini-game: 0 while it runs.
class Pause {
  public:
    virtual ~Pause() = default;
    // The depth came back to 0.
    virtual void onResumed() {}
    // The depth left 0.
    virtual void onPaused() {}

    // Down by one (not below 0) when paused, else up by one; runs the hook of the change.
    void togglePause();
    bool isPaused() const { return pauseDepth > 0; }

    int32_t pauseDepth = 0;
};

// The head-up graphics of a mini-game board. Items are found by property 1 (name), 2 (command) and
// 4 (group).
class HudElements : public graphic::GraphicsContainer {
  public:
    static constexpr int32_t kNameProperty = 1;
    static constexpr int32_t kCommandProperty = 2;
    static constexpr int32_t kGroupProperty = 4;
};

// "e_start_mini_games" {"game", "time"} and "e_finish_mini_games" {"game", "time", "score"}; time
// is the Application's clock in seconds, its low 32 bits.
void postStartMiniGames(const std::string& game);
void postFinishMiniGames(const std::string& game, int score);
