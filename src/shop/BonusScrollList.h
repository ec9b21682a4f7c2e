#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "ui/dialogs/Dialog.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Widget.h"

class BonusPack;
class Commodities;
class Config;
class JsonDocument;

// What the free-bonus list takes of the running program; missing parts do nothing.
struct BonusListServices {
    Config* config = nullptr;
    Commodities* goods = nullptr;
    std::function<int64_t()> clock;                              // seconds since 1970
    std::function<bool()> canSendMail;
    std::function<bool(const std::string&)> isConnected;         // a network by name
    std::function<void(const std::string&)> connect;             // starts a connection, no callback
    std::function<void(const std::string&)> openUri;             // the device's link opener
    std::function<void()> startChecker;
    std::function<void()> reopenLayout;                          // the layout shown now, again
    std::function<void(const BonusPack*, const std::string&)> showBonus;  // shows and grants
    // A box with the text key and YES (answer 1) / NO, the delegate told of its answer.
    std::function<void(const std::string&, DialogDelegate*, DialogTag)> showConnectError;
};
BonusListServices& bonusListServices();

// The shop's list of free bonuses ("BonusList"): fills the items "free0", "free1", ... of its
// container from the shop bonus records, runs a bonus when its button is pressed and hands the
// bonuses that must be verified to the checker.
class BonusScrollList : public Widget, public JButtonDelegate, public DialogDelegate, public EventListener {
  public:
    BonusScrollList();
    ~BonusScrollList() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void unloadResources() override;

    void buttonClicked(JButton* button) override;
    void onDialogResult(Dialog* dialog, DialogTag tag) override;
    bool onEvent(Event* event) override;

    void rebuild();
    // The keys of the listed bonuses, in order.
    std::vector<std::string> shownKeys() const;
    bool isWaitingForConnection() const { return waiting_; }
    // The icon of a kind whose picture cannot be had.
    static constexpr char kIconFallback[] = "shop_money/sign_viewads.png";

  private:
    struct Shown {
        std::unique_ptr<JsonDocument> json;
        std::string key;
    };
    void collect();
    void fill();
    void press(const Shown& bonus);
    void showConnectError(const std::string& network);
    // The picture of a bonus kind, cached by its property name; "kIconFallback" when it cannot be had.
    std::string iconFor(const std::string& kind);

    std::string containerName_;
    std::string showButtonName_;
    Widget* container_ = nullptr;
    JButton* showButton_ = nullptr;
    std::vector<Shown> shown_;
    std::map<JButton*, size_t> buttons_;
    // "ICON_" + kind to the picture shown, each holding one reference until the unload.
    std::map<std::string, std::string> icons_;
    bool waiting_ = false;
    std::string offerText_;
};
