#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "ui/dialogs/Dialog.h"
#include "ui/widgets/Widget.h"

class Label;
class JsonDocument;
struct InAppStoreRecord;

// One offer tile for a product bought for real money; its name is the product's configuration key
// ("inapp2"). Shows the store's price (or "---" while prices are not ready), the old price when the
// product is cheaper than the base product, the pack's mana, the extra bonus with its countdown, the
// sale badge, and the buy button; the button's "msg_box_buy_inapp" asks for confirmation and then
// sends the purchase command.
class InAppWidget : public Widget, public CommandHandler, public DialogDelegate, public EventListener {
  public:
    ~InAppWidget() override;
    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    bool onEvent(Event* event) override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    void onDialogResult(Dialog* dialog, DialogTag tag) override;
    void rebuild();

    // The percentage by which the product (jsonB, store id idB) is cheaper per unit of the good than
    // the base product under keyA; 0 when either pack or price is unknown.
    static int32_t salePercent(const std::string& keyA, const JsonDocument& jsonB, const std::string& idB,
                               const std::string& good);
    // Writes the price shortened: "RUB" and "руб." as "p.", a ",00" or ".00" not followed by a digit
    // dropped.
    static void setPriceLabel(Label* label, const std::string& price);
    static std::string shortPrice(const std::string& price);
    const std::string& pendingCommand() const { return pending_; }

  private:
    std::string pending_;
    std::string defaultProductId_;
};

// The old price a product would cost at the base product's price per unit: A x D / B with D the
// digits of the base's price, B and A the first amounts of the packs named by the two store ids.
int32_t scaledPrice(const InAppStoreRecord* base, const InAppStoreRecord* item);

// Base of the countdown widgets.
class TimerWidget : public Widget {
  public:
    virtual bool isActive() = 0;
    virtual bool isTimerVisible() { return isVisible(); }
    virtual void showIfActive() {
        if (isActive() && !isTimerVisible()) setVisible(true);
    }
    virtual void hideIfVisible() {
        if (isTimerVisible()) setVisible(false);
    }
    virtual void tick(double& dt) = 0;
};

// The countdown to the end of a product's extra bonus, in its "time" label.
class InappTimer : public TimerWidget {
  public:
    bool isActive() override;
    void tick(double& dt) override;
    void refresh() override;
    void update(double& dt) override;

    int64_t endTime = 0;
    int64_t remaining = 0;

  private:
    Label* time_ = nullptr;
};

// Shows its "inappStarterKit" child while the starter kit is offered, its other children otherwise.
class StarterKitControl : public Widget, public EventListener {
  public:
    ~StarterKitControl() override;
    void refresh() override;
    bool onEvent(Event* event) override;
    void updateOffer();
};

// The starter-kit offer's countdown in its "time" label.
class StarterKitTimer : public Widget {
  public:
    void refresh() override;
    void start();
    void tick();
    void update(double& dt) override;
    bool running() const { return running_; }

  private:
    int64_t elapsed() const;
    Label* time_ = nullptr;
    bool running_ = false;
};
