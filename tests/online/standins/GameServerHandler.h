#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "online/standins/StandInServer.h"

namespace standins {

// The game server: checks "sig" as the MD5 of the query from "?cmd=" up to the signature, followed
// by the salt; answers get_config with its configuration text, start_game with its banner list,
// reward with the running total, stat with 200 (or the switched status), check_email with 1 and
// ask_xsolla_items through the receipt poll it is given. The offer wall's unsigned "get_ads_reward"
// answers the mana credited since the last poll (once; 0 after that); the control command
// "credit_ads_reward" with "amount" credits it, as creditAdsReward does.
// A request whose signature does not match is answered 403.
class GameServerHandler {
  public:
    explicit GameServerHandler(std::string salt) : salt_(std::move(salt)) {}

    StandInServer::Handler handler();
    Answer answer(const RecordedRequest& request);

    void setConfigText(const std::string& text);
    void setBannerList(const std::string& text);
    void setRewardTotal(const std::string& total);
    void setStatStatus(int status);
    // Who answers the unsigned "ask_xsolla_items" poll (404 without one).
    void setReceiptPoll(std::function<Answer(const RecordedRequest&)> poll);
    // Mana the next "get_ads_reward" poll answers.
    void creditAdsReward(int amount);
    // Whether the query's "sig" is right.
    bool signatureMatches(const RecordedRequest& request) const;

    static std::string md5Hex(const std::string& text);

  private:
    std::string salt_;
    mutable std::mutex lock_;
    std::string config_;
    std::string banners_ = "<Banners/>";
    std::string reward_ = "0";
    int statStatus_ = 200;
    std::function<Answer(const RecordedRequest&)> receiptPoll_;
    long long adsReward_ = 0;
};

}  // namespace standins
