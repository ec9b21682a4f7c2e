#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "online/HttpUtils.h"
#include "shop/BonusChecker.h"
#include "shop/BonusPack.h"

class Commodities;
class Config;

// What the subscription bonus takes of the running program.
struct SubscribeServices {
    ofxHttpUtils* http = nullptr;
    Config* config = nullptr;
    Commodities* goods = nullptr;
    std::string serverBaseUrl;  // the game server's statistics script
    std::function<std::string()> udid;
    std::function<void(const std::string& recipient, const std::string& subject, const std::string& body)> sendMail;
    std::function<void()> startChecker;
    std::function<int64_t()> clock;
};
SubscribeServices& subscribeServices();

// The e-mail subscription bonus ("bonus_subscribe"): its button sends a subscription mail, the
// game server confirms the address ("check_email"), and the pack is granted once per installation.
class BonusHandlerSubscribe : public BonusHandler, public ofxHttpEventListener {
  public:
    static constexpr char kRecipientKey[] = "offer_subscribe_email";
    static constexpr char kGrantedKey[] = "offer_subscribe";

    BonusHandlerSubscribe() = default;
    ~BonusHandlerSubscribe() override;

    void init(const JsonDocument& bonus) override;
    const BonusPack* getBonusPack() const override { return pack_.get(); }
    std::string getButtonKey() const override { return "SHOP_BONUS_BTN_SUBSCRIBE"; }
    std::string getDescriptionKey() const override { return "SHOP_BONUS_DESC_SUBSCRIBE"; }
    std::string getIconKind() const override { return "SUBSCRIBE"; }
    std::string getMessageKey() const override { return "SHOP_BONUS_MESSAGEBOX_SUBSCRIBE"; }
    void activate(const std::string& key) override;
    void check(const std::string& key, std::function<void(int32_t result)> done) override;

    void onResponse(const ofxHttpResponse& response) override;
    void onError(const ofxHttpResponse& response) override;

    // The result of a "check_email" answer, with the store's state moved as it says.
    static int32_t judgeAnswer(int status, const std::string& body, Config& config, const std::string& key, int64_t now,
                               std::string& text);

  private:
    void deliver(int32_t result);

    std::unique_ptr<BonusPack> pack_;
    std::mutex lock_;
    std::string key_;
    std::function<void(int32_t)> done_;
    bool listening_ = false;
};
