#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/dialogs/JMessageBox.h"

class BonusPack;

// The reward box: the goods of one bonus pack in up to three rows ("pos_1" to "pos_3" inside
// "bonus_content", each with its labels "pos_desc" and "pos_amount"), or the unlimited-mana row
// "pos_unlim", over the text in "message". The box holds its own copy of the pack.
class ShopBonusMessageBox : public JMessageBox {
  public:
    static constexpr char kLayout[] = "message_box/message_box_shop_bonus.xml";
    static constexpr int kRows = 3;

    explicit ShopBonusMessageBox(const std::string& layoutFile = kLayout);
    ~ShopBonusMessageBox() override;

    // Fills the box: with a purchased pack, a copy of it with the free pack's items added (amounts
    // of the same good summed), granted as bought goods; with only a free pack, a copy of it with
    // its header over the text, granted as free goods; with neither, the text alone. Posts
    // "event_mana_bonus_received" with the free mana it shows.
    void setBonus(const BonusPack* purchased, const BonusPack* bonus, const std::string& textKey);
    // Grants the box's pack when its needApply flag is set; false when nothing was granted.
    bool grant() const;

    void refresh() override;
    // Forgets the pack, then dismisses as the generic box does.
    void dismiss() override;
    void unloadResources() override;

    const BonusPack* getPack() const { return pack_.get(); }
    const std::string& getMessageText() const { return message_; }
    bool isBought() const { return bought_; }
    bool isUnlimited() const { return unlimited_; }

  private:
    void layoutItems(Widget& content);
    void releaseIcons();

    std::unique_ptr<BonusPack> pack_;
    std::string message_;
    bool bought_ = false;
    bool unlimited_ = false;
    std::vector<std::string> heldIcons_;
};

// The text of the repetition refusal's row: the format (as the localized "TIMER_HOURS_MINUTES")
// with its first conversion given the hours, its second the colour and its third 0. Only %d, %x
// and %% with an optional zero-padded width are read; anything else is kept as written.
std::string formatRefusalTime(const std::string& format, int32_t hours);
