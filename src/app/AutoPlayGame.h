#pragma once

#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/SchedulerTime.h"
#include "foundation/Singleton.h"

class GameFlow;

// What automatic play takes of the running program. The default one is the Application.
class AutoPlayShell {
  public:
    virtual ~AutoPlayShell() = default;
    // Null without a game flow.
    virtual GameFlow* gameFlow() = 0;
    virtual SchedulerTime* timers() = 0;
    // An Application command, as a button would send it.
    virtual void execute(const std::string& cmd, const std::vector<std::string>& params) = 0;
    // A command to the current screen ("cur_layout").
    virtual void sendToScreen(const std::string& cmd) = 0;
    // The name of the current screen; empty when there is none.
    virtual std::string currentScreen() = 0;
    // Closes the shown and the queued dialogs, each reporting its result.
    virtual void closeAllDialogs() = 0;
};

// The shell of the running Application (gApplication); it does nothing without one.
AutoPlayShell& applicationAutoPlayShell();

// Plays the main game by itself through what a player could do, until the current progress group
// is finished or the player touches the groups screen.
class zaAutoPlayGame : public Singleton<zaAutoPlayGame>, public EventListener, public TimerListener {
  public:
    enum State { kIdle = 0, kStarting = 1, kPlaying = 2, kFinishing = 3 };

    ~zaAutoPlayGame() override;

    // Tests hand their own shell; null restores the Application's. Not owned.
    void setShell(AutoPlayShell* shell);

    void start();
    std::string chooseEpisode();
    void step();
    void makeMove();
    bool isDone();
    void scheduleMove();
    void finish();
    bool onEvent(Event* event) override;
    void onTimer(double* firedAt) override;

    bool isRunning() const { return running; }
    int getState() const { return state; }
    // Starts play when it is not running already.
    void begin();
    // Seconds before the next move, from two numbers uniform in [0, 1).
    static float moveDelay(float r, float u);

  private:
    friend class Singleton<zaAutoPlayGame>;
    zaAutoPlayGame();

    AutoPlayShell* shell_;
    bool running = false;
    int state = kIdle;
};

// The debug code's action.
void startAutoPlay();
