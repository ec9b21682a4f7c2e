#pragma once

#include <cstdint>
#include <string>

#include "foundation/EventDispatcher.h"
#include "foundation/ObjectFactory.h"
#include "foundation/StringStringProperty.h"
#include "ui/dialogs/Dialog.h"

class Commodity;
class JMessageBox;
class JsonDocument;

// The hidden-object games as the promotion gate reads them; answers "no game" until the
// hidden-object mode plugs its manager in.
class HiddenObjectGames {
  public:
    virtual ~HiddenObjectGames() = default;
    // Reads the game's save again; false when no game has the id.
    virtual bool readGame(const std::string& id, bool& unlocked, int32_t& visitedCount) = 0;
};

// The gate in use; null puts back the one that knows no game. Not owned.
void setHiddenObjectGames(HiddenObjectGames* games);
HiddenObjectGames& hiddenObjectGames();
bool isHiddenObjectGamesPlugged();

// Sells a locked game for mana. It hears "quest_unlock" (a JSON payload naming the "game") and
// "promote_game" (the package name), reads the game's "unlock_params", checks the parents' PIN
// lock and whether this edition sells the game, asks the price of the configuration, offers the
// unlock with its price, spends the mana and unlocks the game, or leads to the bank (the command
// "show_bank") when mana is short and finishes the unlock on "event_bank_finished". A promotion shows once per
// game and run. The game flow makes one and keeps it for the run.
class UnlockGameWidget : public im::FactoryObject,
                         public EventListener,
                         public DialogDelegate,
                         public StringStringProperty {
  public:
    static constexpr std::intptr_t kOfferTag = 1;
    static constexpr std::intptr_t kBankTag = 2;
    static constexpr std::intptr_t kNoBankTag = 3;
    static constexpr std::intptr_t kPromoTag = 4;
    static constexpr uint32_t kDefaultPrice = 50;

    UnlockGameWidget();
    ~UnlockGameWidget() override;

    bool onEvent(Event* event) override;
    virtual void init() {}
    // The "unlock_params" of the game's episode; empty when there is no such game or property.
    virtual std::string getUnlockParams(const std::string& name);
    virtual bool isGameUnlocked(const std::string& name);
    // The "GameType" of the game's episode; empty when there is no such game.
    virtual std::string getGameKind(const std::string& name);
    // Unlocks the game (and schedules its notification once), then "e_game_unlocked_for_mana".
    virtual void unlockGame(const std::string& name);
    virtual bool isAdultLocked(const JsonDocument& record);
    virtual void offerUnlock(const JsonDocument& record);
    // The offer's box with its text and two buttons, tag kOfferTag; the box or null.
    virtual JMessageBox* showOfferBox(const std::string& text);
    // A game not sold in this edition: a plain box with the "unlockMsg".
    virtual void showLockedBox(const JsonDocument& record);

    void onQuestUnlock(const JsonDocument& request);
    bool isSoldInThisEdition(const JsonDocument& record) const;
    // The first known of the six price keys, 50 when none is known or it holds 0.
    uint32_t getUnlockPrice(const std::string& name);
    // Spends the price (nothing with unlimited mana) and unlocks; false when mana is short.
    bool completeUnlock();
    void onPromoteGame(const std::string& name);
    void onDialogResult(Dialog* dialog, DialogTag tag) override;

    const std::string& getGameName() const { return gameName_; }
    uint32_t getPrice() const { return price_; }
    bool isPromoMode() const { return promoMode_; }
    bool isPromoShown() const { return promoShown_; }

  protected:
    std::string buyEventName_;
    std::string promoEventName_;

  private:
    Commodity* mana();

    bool promoShown_ = false;
    std::string gameName_;
    uint32_t price_ = 0;
    Commodity* mana_ = nullptr;
    bool promoMode_ = false;
    std::string noManaText_ = "ENOUGH_MANA";
    std::string buyText_ = "UNLOCK_PUZZLE_BY_MANA";
    std::string bankText_;
    bool waitingForBank_ = false;
};
