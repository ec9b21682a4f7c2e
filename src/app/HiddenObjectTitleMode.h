#pragma once

#include "app/TitleModes.h"
#include "shop/UnlockGameWidget.h"

class HOGGameMng;

// The hidden-object mode as the title controller and the unlock offer's promotion gate see it:
// both talk to the mode's game manager.
class HiddenObjectTitleMode : public HiddenObjectMode, public HiddenObjectGames {
  public:
    // Null: the program's manager, made at the first use.
    explicit HiddenObjectTitleMode(HOGGameMng* manager = nullptr) : manager_(manager) {}

    void registerClasses() override;
    void start() override;
    void stopListening() override;
    void saveGames() override;
    void unlockReadyGames() override;
    std::optional<std::vector<std::string>> requiredElements(const std::string& gameId) override;
    bool isNewlyUnlocked(const std::string& gameId) override;
    void takeNewlyUnlocked(const std::string& gameId) override;
    // Shows the game's picture ("info_bkg") in the box's "level_picture".
    void fillGameInfo(Dialog* dialog, const std::string& gameId) override;
    std::unique_ptr<HiddenObjectUnlockOffer> makeUnlockOffer() override;
    // "tut_hog_1" and "tut_hog_2" are the mode's own; any other id a plain tutorial.
    std::unique_ptr<ATutorial> makeTutorial(const std::string& id, const std::string& screen) override;

    bool readGame(const std::string& id, bool& unlocked, int32_t& visitedCount) override;

  private:
    HOGGameMng& manager();

    HOGGameMng* manager_ = nullptr;
};

// Plugs the program's hidden-object mode into the title controller and the promotion gate, where
// nothing else is plugged in.
void plugHiddenObjectMode();
// Takes out what plugHiddenObjectMode plugged in, leaving anything else plugged.
void unplugHiddenObjectMode();
