#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/EventDispatcher.h"
#include "ui/dialogs/Dialog.h"
#include "ui/widgets/Widget.h"

class JMessageBox;
class JsonDocument;
class TiXmlDocument;
struct InAppStoreRecord;

// The sale a box shows: kind -1 none, 1 a good of the shop at a reduced mana price, 2 an in-app
// product with the goods of its bonus.
struct ActionRecord {
    int32_t kind = -1;
    std::unique_ptr<JsonDocument> json;
    std::string name;
    uint32_t price = 0;
};

// An invisible widget that owns the shop-sale and bank-sale boxes, fills the one being shown from
// its record and carries out the sale when the player accepts with "left". Keeps the product
// pictures of "data/inapp.xml".
class ActionNotification : public Widget, public DialogDelegate, public EventListener {
  public:
    static constexpr char kName[] = "ActionNotification";
    static constexpr char kBankLayout[] = "message_box/message_box_action_bank.xml";
    static constexpr char kShopLayout[] = "message_box/message_box_action_shop.xml";
    static constexpr char kPicturesFile[] = "data/inapp.xml";
    static constexpr char kBuyText[] = "ACTION_BUY";
    static constexpr char kLaterText[] = "ACTION_LATER";

    ActionNotification();
    ~ActionNotification() override;

    // The screen's one ActionNotification, made when its tree has none.
    static ActionNotification* create(Widget* screen);

    void refresh() override;
    void loadOwnResources(bool deferred) override;
    bool onEvent(Event* event) override;
    void onDialogShow(Dialog* dialog, DialogTag tag) override;
    void onDialogResult(Dialog* dialog, DialogTag tag) override;

    // Fills the record and posts the matching box with this widget as its listener; false when
    // the kind has no box or the box was not posted.
    bool postSale(int32_t kind, const std::string& name, const std::string& json);

    static void setPicture(Widget* widget, const std::string& picture);
    // A x D / B: D the digits of the base item's price, B and A the first amounts of the packs named
    // by the two store ids; 0 when an item or a pack is missing.
    static int32_t scaledPrice(const InAppStoreRecord* base, const InAppStoreRecord* item);
    // The shop sale's price after the discount (its absolute value in percent).
    static uint32_t discountedPrice(uint32_t price, int32_t discount);

    const ActionRecord& record() const { return action_; }
    bool isShowRequested() const { return showRequested_; }
    JMessageBox* bankBox() const { return bankBox_.get(); }
    JMessageBox* shopBox() const { return shopBox_.get(); }
    // The picture path of a product key from "data/inapp.xml"; empty when none.
    std::string productPicture(const std::string& productKey) const;

  private:
    void fillShopSale(Widget* dialog);
    void fillBankSale(Widget* dialog);
    void buyGood();

    std::unique_ptr<JMessageBox> bankBox_;
    std::unique_ptr<JMessageBox> shopBox_;
    ActionRecord action_;
    std::unique_ptr<TiXmlDocument> productPictures_;
    bool showRequested_ = false;
};
