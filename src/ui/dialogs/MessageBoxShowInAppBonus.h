#pragma once

#include <optional>
#include <string>

#include "ui/UiHost.h"
#include "ui/dialogs/JMessageBox.h"

// The offer box of the best in-app bundle: of its variant children, named by three digits that
// tell whether the bundle gives dotted, gray and mana ("001" mana only, "111" all three), it shows
// the one that fits, with the amounts in its labels "mana_amount", "mana_amount_shadow",
// "gray_time" and "dotted_time". Any button closes it; all but close lead to "ShopMoney".
class MessageBoxShowInAppBonus : public JMessageBox {
  public:
    static constexpr char kLayout[] = "message_box/message_box_inapp_bonus.xml";

    explicit MessageBoxShowInAppBonus(const std::string& layoutFile);

    // The box's own refresh, then the variant of the best bundle shown and filled; every button
    // answers to this box.
    void refresh() override;
    // The box's answer, closed whatever the button, then the shop unless it was closed.
    void buttonClicked(JButton* button) override;
};

// Among the products that carry a bonus pack, the one whose id is "inapp" with the greatest number
// 0 to 19 (any other id counts below those); the first in the shop's order among equals. None when
// no product carries a pack.
std::optional<InAppBonusPack> findBestInAppBundle();

// Whether the box is worth showing: it is switched on ("messagebox_inapp_bonus_show"), at least 8
// elements of the main games are open, a best bundle exists, is no starter kit while fewer than 15
// are open, and gives some mana, gray or dotted.
bool shouldShowInAppBonus();
