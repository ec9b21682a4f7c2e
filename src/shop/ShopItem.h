#pragma once

#include <cstdint>
#include <string>

#include "ui/dialogs/Dialog.h"
#include "ui/effects/EffectorGroup.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Widget.h"

class Commodity;
class JImage;
class ScalingImage;

// One entry of the shop screen: sells one good for mana. Shows the good's picture, texts, quantity
// and price (with the discount of the configuration or a running offer), picks its state button
// from the good's state every frame, asks for confirmation and then buys, or sells a good in force
// back for part of its price.
class ShopItem : public Widget, public JButtonDelegate, public DialogDelegate {
  public:
    // The good's state codes as the shop reads them.
    enum State { kBuyable = 0, kInForce = 1, kOwned = 2, kUnavailable = 3 };
    static constexpr char kMessagePrefix[] = "shop_item_";
    static constexpr char kParticleFile[] = "shop/win8_buy_in_shop.ps";

    ~ShopItem() override;
    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    // The item's picture on the "icon" button and on its flying copy "anim_icon", held while the
    // item's resources are loaded.
    void loadOwnResources(bool deferred) override;
    void unloadOwnResources() override;
    void update(double& dt) override;
    void buttonClicked(JButton* button) override;
    void onDialogResult(Dialog* dialog, DialogTag tag) override;

    void updateState();
    // The confirmation text of a purchase: the localized message with the good's title in its "%s".
    std::string buyMessage() const;
    void showInfo();
    void playBuyEffect();

    // The configured discount of the good in the "price_shop_discounts" JSON text, clamped to
    // -100 .. 0; 0 for a missing or unreadable entry.
    static int32_t configuredDiscount(const std::string& json, const std::string& good);
    // The price after a discount (a negative percentage, clamped to -100 .. 0), never below 0.
    static uint32_t discountedPrice(uint32_t price, int32_t discount);
    // The whole part of price x factor, kept within the unsigned range.
    static uint32_t scaled(uint32_t price, float factor);

    const std::string& goodName() const { return goodName_; }
    const std::string& image() const { return image_; }
    int32_t quantity() const { return quantity_; }
    uint32_t price() const { return price_; }
    uint32_t fullPrice() const { return fullPrice_; }
    const std::string& buySound() const { return buySound_; }
    EffectorGroup& effects() { return effects_; }

  private:
    struct Amounts {
        int32_t state = -1;
        float factor = 1.0f;
        uint32_t cost = 0;
        uint32_t amount = 0;
        bool enough = false;
    };
    Amounts amounts() const;
    void showPicture(ScalingImage* picture);
    void showBox(const std::string& message, const std::string& first, const std::string& second, bool price);
    void buy(const Amounts& a);
    void sell(const Amounts& a);

    std::string goodName_;
    std::string image_;
    int32_t quantity_ = 0;
    uint32_t price_ = 0;
    uint32_t fullPrice_ = 0;
    std::string buyMessage_;
    std::string sellMessage_;
    std::string boughtMessage_;
    std::string longDesc_;
    JButton* buyButton_ = nullptr;
    JButton* sellButton_ = nullptr;
    JButton* timerButton_ = nullptr;
    JButton* disabledButton_ = nullptr;
    JButton* iconButton_ = nullptr;
    JImage* glow_ = nullptr;
    ScalingImage* picture_ = nullptr;
    EffectorGroup effects_;
    std::string buySound_ = "hint_buy";
    Commodity* good_ = nullptr;
    Commodity* mana_ = nullptr;
    std::string statistic_;
};
