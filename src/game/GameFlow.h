#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/IReload.h"
#include "foundation/IUpdatable.h"
#include "foundation/SimpleMessageQueue.h"
#include "game/Game.h"
#include "game/GameFlowServices.h"
#include "game/GamePackageList.h"
#include "game/ProgressServices.h"

// Answers the not-enough-mana box: its first button leads to the bank.
class GotoBankHandler : public FlowDialogDelegate {
  public:
    explicit GotoBankHandler(FlowShell*& shell) : shell_(shell) {}
    void onDialogResult(int result) override;

  private:
    FlowShell*& shell_;
};

// The keeper of every game: one per package of the package list, the current one, switching,
// resets, unlocks, reactions, hints, progress counts and the episode actions of the current game.
//
// Threads: `load` may run once on the splash's worker thread while no other thread touches the
// flow; every other operation, and every load after the first, runs on the main thread. The flow
// shows nothing while it loads (no boxes, no screens, no notifications), so nothing has to be
// handed over to the main thread; what the games post during the first load reaches the listeners
// on the loading thread. The reload registry's call does nothing until the first load has finished.
class GameFlow : public IUpdatable, public IReload {
  public:
    using GameMap = std::map<std::string, std::unique_ptr<Game>>;

    struct ProgressSummary {
        uint32_t mainOpened = 0;
        uint32_t questOpened = 0;
        uint32_t puzzleOpened = 0;
    };

    GameFlow();
    ~GameFlow() override;
    GameFlow(const GameFlow&) = delete;
    GameFlow& operator=(const GameFlow&) = delete;

    // Services left empty take the defaults described in GameFlowServices. Set before loading.
    void setServices(const GameFlowServices& services);
    // The opened-element records that the flow owns from now on; none when null. Until this is
    // called the flow keeps OpenedElementsRecords over the services' files, user folder and store.
    void setOpenedElements(std::unique_ptr<FlowOpenedElements> records);
    FlowOpenedElements* getOpenedElements() const { return openedElements.get(); }

    // --- lifecycle ------------------------------------------------------------------------------
    // Loads the package list and every package's game. Called once when the game starts.
    void load();
    // The reload registry's call (language or active user changed): unload and load again, only
    // when games are loaded.
    void reload() override;
    void unload();
    // Per frame while a game screen is shown: the records' save, the current game's update and its
    // due episode actions.
    void update(double& dt) override;

    // --- games ----------------------------------------------------------------------------------
    // Null for an empty name or a name without a game.
    Game* getCurrentGame(const std::string& name) const;
    const std::string& getCurrentName() const { return currentName; }
    Game* currentGame() const { return getCurrentGame(currentName); }
    void switchToGame(const std::string& name);
    void resetCurrentGame(const std::string& name);
    std::string getProgressGroupName();
    std::set<std::string> getUnlockedGames() const;
    Game* sendUnlockNotification(const std::string& name, bool silent);
    void clearNewFlag(const std::string& gameType);
    bool isAdultEpisode(const std::string& name);
    void applyAdultFilter();

    // --- play -----------------------------------------------------------------------------------
    // Always 0.
    uint8_t react(const ReactionSource& sources, const ReactionResult& results);
    LogicReactionInfo chooseHint();
    uint32_t getHintCount(int level);
    void useHint(int level);
    bool isFinalMarkOn();
    bool isNonPairedMarkOn();
    bool buyGhostElement(const std::string& elementName, uint32_t price);

    // --- progress -------------------------------------------------------------------------------
    // (opened, total) over the main storyline.
    std::pair<uint32_t, uint32_t> countOpenedElements(const std::string& upTo, bool countStart);
    // (opened, total) over every quest, resp. puzzle; a locked one adds only to the total.
    std::pair<uint32_t, uint32_t> countQuestElements();
    std::pair<uint32_t, uint32_t> countPuzzleElements();
    ProgressSummary getProgressSummary();

    // --- locations ------------------------------------------------------------------------------
    void showLocation();
    void notifyEpisodeSwitched();

    // --- episode actions ------------------------------------------------------------------------
    void runAction(ConditionAction* action);
    void runPendingActions();
    void setPendingAction(const std::string& layout, const std::string& param, ConditionAction* action);
    void confirmPendingAction();
    // The game of `to` takes over the opened elements of the game of `from`.
    void inheritProgress(const std::string& from, const std::string& to);

    const std::string& getPendingLayout() const { return pendingLayout; }
    const std::string& getPendingParam() const { return pendingParam; }
    ConditionAction* getPendingAction() const { return pendingAction; }

    const GamePackageList& getPackageList() const { return *packageList; }
    // The shop's goods; null without a shop.
    FlowGoods* getGoods() const { return services_.goods; }
    // Writes the opened-element records when they changed; false when a file could not be written.
    bool saveOpenedElements();
    // What reads the "$" symbols of the package list's conditions; null: "$device" symbols only.
    SymbolResolver* getResolver() const { return services_.resolver; }
    const GameMap& getGames() const { return games; }
    im::FactoryObject* getUnlockWidget() const { return unlockWidget.get(); }
    // The shell in use: the services' one, or the flow's own that does nothing.
    FlowShell& shell() const { return *shell_; }
    // The flow as the condition kinds and the achievements read it (install it with
    // setGameFlowView).
    GameFlowView& view() { return view_; }

  private:
    class Lookup : public GameLookup {
      public:
        explicit Lookup(GameFlow& flow) : flow_(flow) {}
        Game* findGame(const std::string& name) override { return flow_.getCurrentGame(name); }

      private:
        GameFlow& flow_;
    };

    class View : public GameFlowView {
      public:
        explicit View(GameFlow& flow) : flow_(flow) {}
        Game* getCurrentGame(const std::string& name) override { return flow_.getCurrentGame(name); }
        std::string getCurrentName() override { return flow_.getCurrentName(); }
        std::pair<uint32_t, uint32_t> countOpenedElements(const std::string& upTo, bool countStart) override {
            return flow_.countOpenedElements(upTo, countStart);
        }

      private:
        GameFlow& flow_;
    };

    void makeDefaultRecords();
    void createGame(const std::string& name);
    void applyFinishedUnlocks();
    bool isGameUnlocked(const Game& game) const;
    std::pair<uint32_t, uint32_t> countByType(const std::string& type);
    // Settings, read through the configuration store when there is one.
    bool configBool(const std::string& key) const;
    uint32_t configUInt(const std::string& key) const;
    std::string configString(const std::string& key) const;
    FlowCommodity* findCommodity(const std::string& name) const;

    std::unique_ptr<GamePackageList> packageList;
    std::string currentName;
    GameMap games;
    std::string pendingLayout;
    std::string pendingParam;
    ConditionAction* pendingAction = nullptr;
    std::unique_ptr<FlowOpenedElements> openedElements;
    std::unique_ptr<im::FactoryObject> unlockWidget;

    GameFlowServices services_;
    FlowShell* shell_ = nullptr;
    std::unique_ptr<FlowShell> ownShell_;
    Lookup lookup_{*this};
    View view_{*this};
    bool recordsPlugged_ = false;
    GotoBankHandler bankHandler_{shell_};
    // The waiting "open_element" action whose message and element were already given; it gives
    // them once, not on every run of the driver.
    ConditionAction* announcedAction_ = nullptr;
    // Set once the first load has finished.
    std::atomic<bool> loaded_{false};
};

// The hand-over from a game screen to the screen that the current game asks for (the
// Application's "game_layout" command): updates the flow with a zero step, then, for a game that
// is neither completed nor openable, leaves "show_a_msg" = the package name on the board and goes
// to "MainGameMenu"; otherwise gives the pending layout its file, goes there (or, for "Groups"
// with a "firstShowPlanet" message on the board, leaves a "planetGoTo" message and goes to the
// planet), and confirms the pending action. params: p0 name handed to the quest-open event, p1
// switch animation. With no current game it goes to "MainMenu" and reports false.
bool runGameLayout(GameFlow& flow, const std::vector<std::string>& params);
