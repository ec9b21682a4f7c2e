#pragma once

#include <string>

#include "menus/CheatCodeTable.h"

// What the menu screens ask of the running game beyond the interface host: the automatic offers of
// the shop, the language reload and the debug codes of the PIN screen. The Application's stands in
// until a test or the shop installs another.
class MenuHost {
  public:
    virtual ~MenuHost() = default;
    // Starts the low-mana offer when it is due; true when it was.
    virtual bool checkLowManaOffer();
    // Asks the game server for the player's reward.
    virtual void requestServerReward();
    // Loads the language of "options_language" again and lays every screen's texts out anew; the
    // current wait screen is hidden afterwards.
    virtual void reloadLanguage();
    // The table of debug codes; null without one.
    virtual const CheatCodes* getCheatCodes();
    // Whether the promotion box after reactions is due, and shows it.
    virtual bool isPromoAfterReactionDue();
    virtual void showPromoAfterReaction();
};

// The host in use: the one installed last, else the stand-in that asks the Application.
MenuHost& menuHost();
// Installs a host (null puts back the stand-in); returns the one installed before. Not owned.
MenuHost* setMenuHost(MenuHost* host);
