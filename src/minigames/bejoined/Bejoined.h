#pragma once

#include "foundation/CommandDispatcher.h"
#include "minigames/bejoined/LayoutMatchDirect.h"

// The match game's board as a screen widget: shown, it makes the game "bejoined" current and
// starts the board at the next update; touches inside its bounds go to the board. While its screen
// is shown the screen's head-up buttons reach it as the commands "help", "log", "hint" and "back"
// of the handler "bejoined". In the log view (the "log" button) the screen's widget "log_view"
// shows, its reaction log listing the reactions of this visit.
class Bejoined : public za_directmatch::LayoutMatchDirect, public CommandHandler {
  public:
    static constexpr const char* kGameName = "bejoined";
    static constexpr const char* kHandlerName = "bejoined";
    static constexpr const char* kLogView = "log_view";

    ~Bejoined() override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;

    void refresh() override;
    void activate() override;
    void deactivate() override;
    void unloadResources() override;
    void drawSelf() override;
    void update(double& dt) override;
    bool touchDown(const ofPoint& p) override;
    void touchMoved(const ofPoint& p) override;
    void touchUp(const ofPoint& p) override;

    bool isStartPending() const { return startPending_; }

  private:
    ofPoint toLocal(const ofPoint& p);
    // Shows or hides the screen's log view; shown, its log is built anew.
    void showLogView(bool shown);

    bool startPending_ = false;
    // A visit has begun and its end is not reported yet.
    bool visiting_ = false;
    // When this visit began (the Application's clock, seconds).
    int64_t visitStart_ = 0;
};
