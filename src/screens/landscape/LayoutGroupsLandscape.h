#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "game/Game.h"
#include "screens/groups/GroupsScreenShared.h"
#include "ui/layouts/Layout.h"

class BaseGroupLandscapeGameWidget;

// The landscape groups screen: the game field "game" with its two panes, and the toolbar. While
// shown it is the command handler "layout_groups"; it keeps the toolbar buttons in step with the
// field and the game, turns the hint events into hints, shows the count of new notifications on
// the "log" button and handles the back key and the end of an episode. Main thread only.
class LayoutGroupsLandscape : public Layout, public EventListener {
  public:
    using Operation = std::function<bool(const std::vector<std::string>&)>;

    LayoutGroupsLandscape();
    ~LayoutGroupsLandscape() override;

    void refresh() override;
    void unloadResources() override;
    void unloadOwnResources() override;
    void update(double& dt) override;
    void onBackKey() override;
    // No press is taken while a pane turns to another page.
    bool takesTouches() override;
    // Runs the entry of the command table; always false, whatever the entry answered.
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    bool onEvent(Event* event) override;

    // The reaction the game flow chooses for a hint; the kind is not used.
    virtual void chooseHintReaction(Game::ReactionInfo& reaction, int kind);
    // Puts the element on the board for the hint page.
    virtual void postHintElement(const std::string& element, const Game::ReactionInfo& reaction);
    // Hint 1 (an element), 2 (a pair opened) or 3 (a reaction shown).
    virtual void useHint(int kind);

    // Runs one entry of the table as the command would; its own answer, false for no entry.
    bool runCommand(const std::string& cmd, const std::vector<std::string>& params);
    void updateToolbarButtons();
    void setLogBadge(const std::string& image);
    void resetLogBadge();

    BaseGroupLandscapeGameWidget* getGameWidget() const { return gameWidget; }
    const std::string& getLogBadgeImage() const { return logBadge.image(); }
    void setShowLogBadge(bool show) { showLogBadge = show; }
    const std::map<std::string, Operation>& getCommands() const { return commands; }
    // The badge picture for a count of new notifications; empty for none.
    static std::string logBadgeFor(unsigned count);

  protected:
    Game* currentGame() const;
    // Plays a sound effect when sounds are on.
    virtual void playSound(const std::string& name);
    // The first two sources of the hint reaction, looked up among the available elements; false
    // (logged) when there is no such pair.
    bool hintPair(const Game::ReactionInfo& reaction, Game::ElementInfo*& first, Game::ElementInfo*& second);
    void showReactionOf(const Game::ReactionInfo& reaction);
    void nextEpisode();

    std::map<std::string, Operation> commands;
    BaseGroupLandscapeGameWidget* gameWidget = nullptr;
    LogBadge logBadge;
    bool showLogBadge = true;
    bool subscribed = false;
};
