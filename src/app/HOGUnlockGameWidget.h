#pragma once

#include <string>

#include "app/TitleModes.h"
#include "shop/UnlockGameWidget.h"

class HOGGameMng;
class JsonDocument;

// The mode's answer to a tap on a locked game ("e_buy_hog_game"): the need-to-create box, which
// lists the elements still to make in the main game above the game's picture; where the game's
// "unlock_params" sell it in this edition, the same box offers the unlock for mana.
class HOGUnlockGameWidget : public UnlockGameWidget, public HiddenObjectUnlockOffer {
  public:
    static constexpr DialogTag kNeedToCreateTag = 5;
    static constexpr const char* kBoxLayout = "/message_box/message_box_hog_need_to_create.xml";

    // Null: the program's manager.
    explicit HOGUnlockGameWidget(HOGGameMng* manager = nullptr);

    // Listens for "e_buy_hog_game" and "e_promo_hog_game".
    void start() override { subscribe(); }
    void subscribe();
    bool onEvent(Event* event) override;

    std::string getUnlockParams(const std::string& name) override;
    bool isGameUnlocked(const std::string& name) override;
    std::string getGameKind(const std::string& /*name*/) override { return "hog"; }
    void unlockGame(const std::string& name) override;
    bool isAdultLocked(const JsonDocument& record) override;
    // The sale: the need-to-create box with the price and two buttons.
    void offerUnlock(const JsonDocument& record) override;
    JMessageBox* showOfferBox(const std::string& text) override;
    // Not for sale: the need-to-create box with one button.
    void showLockedBox(const JsonDocument& record) override;

    void onDialogShow(Dialog* dialog, DialogTag tag) override;
    void fillBox(const std::string& id, Dialog* box);

  private:
    HOGGameMng& manager();
    // Takes the parameters' game as the box's game; false when there is no box to show.
    bool showBox(const JsonDocument& record);

    HOGGameMng* manager_ = nullptr;
};
