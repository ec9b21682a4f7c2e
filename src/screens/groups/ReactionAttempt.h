#pragma once

#include <functional>
#include <string>

#include "kit/ofRectangle.h"

// One element of a pair a groups screen combines: its name and where its picture is.
struct ReactionPick {
    std::string name;
    ofRectangle rect;
};

// The rules both groups screens apply to a chosen pair: a repeated pair refused while the
// repetition-refusing good is active, the lookup in the current game, the game's own limits, and
// then either the reaction applied to the game (its description put on the board for the
// "Reaction" screen, before the achievements and the artifact notices hear of it) or the failure
// feedback. The screen shakes its own pictures and switches screens itself.
class ReactionAttempt {
  public:
    enum class Outcome {
        kNoGame,   // no game flow or no current game: nothing happened
        kFailed,   // no reaction (or refused as repeated): failure feedback given
        kRefused,  // the game refused the sources or had no room: "msg_box" sent to the screen
        kMade,     // applied to the game; description holds the reaction's JSON text, on the board
    };
    struct Result {
        Outcome outcome = Outcome::kNoGame;
        std::string description;
    };

    // sender is the screen or widget named as the events' sender; aspect goes into the failure
    // payload.
    ReactionAttempt(const void* sender, std::string aspect);

    // Runs just before the pair is looked up (not when a repeated pair is refused unseen).
    std::function<void()> beforeLookup;
    // Runs first on a failure, before the failure event: the screen shakes both pictures.
    std::function<void()> onFailure;
    // Sound effects and voices; by default through the sound manager when they are on.
    std::function<void(const std::string&)> playSound;
    std::function<void(const std::string&)> playVoice;
    // In the main game, a reaction that opens a group earns the configured mana.
    bool rewardNewGroups = false;

    Result run(const ReactionPick& first, const ReactionPick& second);

    // A text as a JSON string, quotes, backslashes and control characters escaped.
    static std::string jsonString(const std::string& text);

  private:
    void fail(const std::string& first, const std::string& second);

    const void* sender_;
    std::string aspect_;
};
