#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/IReload.h"
#include "ui/dialogs/Dialog.h"

class HOGGame;

// The one manager of the hidden-object games: reads "data/hog/hog.xml", owns the games, loads and
// saves them, unlocks those whose required elements are open and announces each with a play box,
// and starts a game on the scene screen.
class HOGGameMng : public IReload, public DialogDelegate, public EventListener {
  public:
    static constexpr const char* kListFile = "data/hog/hog.xml";
    static constexpr const char* kKindName = "hog";

    // The program's manager, made (and the list read) at the first call; never destroyed.
    static HOGGameMng* instance();

    // A manager of its own (tests); reads the list at once.
    HOGGameMng();
    // Leaves the event bus and the reload registry and deletes the games; writes no file.
    ~HOGGameMng() override;
    HOGGameMng(const HOGGameMng&) = delete;
    HOGGameMng& operator=(const HOGGameMng&) = delete;

    void init();
    void readGameList();
    void clearGames();
    HOGGame* getGame(const std::string& id) const;
    void loadGames();
    void saveGames();
    void unlockReadyGames();
    bool isPlayPending(const std::string& id) const;
    void playPending(const std::string& id);
    void showPlayBox(HOGGame* game);
    void showNextPlayBox();
    void startGame(const std::string& id);
    // Leaves "e_layout_groups_will_appear".
    void stopListening();

    bool onEvent(Event* event) override;
    void onDialogResult(Dialog* dialog, DialogTag tag) override { switchLayout(dialog, tag); }
    void switchLayout(Dialog* dialog, DialogTag tag);
    void reload() override;

    const std::map<std::string, HOGGame*>& getGames() const { return games_; }
    const std::string& getCurrentGameId() const { return currentGameId_; }
    HOGGame* getCurrentGame() const { return getGame(currentGameId_); }
    const std::vector<std::string>& getPendingList() const { return pending_; }
    const std::string& getPlayBoxGameId() const { return playBoxGameId_; }

  private:
    std::map<std::string, HOGGame*> games_;
    std::string currentGameId_;
    std::vector<std::string> pending_;
    std::string playBoxGameId_;
    bool listening_ = false;
};
