#pragma once

#include "foundation/CommandDispatcher.h"
#include "minigames/bejoined/LayoutMatchDirect.h"

// The match game's board as a screen widget: shown, it makes the game "bejoined" current and
// starts the board at the next update; touches inside its bounds go to the board. While its screen
// is shown the screen's head-up buttons reach it as the commands "help", "log", "hint" and "back"
// of the handler "bejoined".
class Bejoined : public za_directmatch::LayoutMatchDirect, public CommandHandler {
  public:
    static constexpr const char* kGameName = "bejoined";
    static constexpr const char* kHandlerName = "bejoined";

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

    bool startPending_ = false;
    // A visit has begun and its end is not reported yet.
    bool visiting_ = false;
};
