#pragma once

#include "foundation/CommandDispatcher.h"
#include "minigames/matchtrix/MatchTrixGame.h"

// The falling-blocks game as a screen widget: shown, it makes the game "matchtrix" current and
// starts play at the next update; touches that begin inside its bounds steer the falling element.
// While its screen is shown the command "swap" of the handler "matchtrix" swaps the falling
// element with the next one.
class MatchTrix : public za_matchtrix::MatchTrixGame, public CommandHandler {
  public:
    static constexpr const char* kHandlerName = "matchtrix";

    ~MatchTrix() override;
    // Never reports a command as consumed.
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;

    void refresh() override;
    void deactivate() override;
    void unloadResources() override;
    bool touchDown(const ofPoint& p) override;
    void touchMoved(const ofPoint& p) override;
    void touchUp(const ofPoint& p) override;

  private:
    ofPoint toLocal(const ofPoint& p);
};
