/*
 * Plays the game server in memory: a request is dispatched on its "cmd" parameter and answered
 * from fields the tests set. Server threads and tests share these fields, so both sides take
 * lock_. Unsigned commands are handled first, and the rest must pass the signature check.
 */
#include "online/standins/GameServerHandler.h"

#include <Poco/DigestEngine.h>
#include <Poco/MD5Engine.h>

#include <cstdlib>

namespace standins {

std::string GameServerHandler::md5Hex(const std::string& text) {
    Poco::MD5Engine engine;
    engine.update(text);
    return Poco::DigestEngine::digestToHex(engine.digest());
}

bool GameServerHandler::signatureMatches(const RecordedRequest& request) const {
    // Searches from the end because the signature covers everything before it, so it has to be the
    // last parameter.
    const size_t at = request.query.rfind("&sig=");
    if (at == std::string::npos) return false;
    // The recorded query lacks its question mark, but the signed text starts with one.
    const std::string signedText = "?" + request.query.substr(0, at);
    return request.query.substr(at + 5) == md5Hex(signedText + salt_);
}

StandInServer::Handler GameServerHandler::handler() {
    // The returned handler captures this, so the object must outlive the server using it.
    return [this](const RecordedRequest& request) { return answer(request); };
}

Answer GameServerHandler::answer(const RecordedRequest& request) {
    const auto cmd = request.params.find("cmd");
    const std::string command = cmd == request.params.end() ? std::string() : cmd->second;
    std::unique_lock<std::mutex> guard(lock_);
    if (command == "check_email") return Answer{200, "1"};
    if (command == "get_ads_reward") {
        // Read and cleared under one lock, so the same mana is not paid out twice.
        const long long due = adsReward_;
        adsReward_ = 0;
        return Answer{200, std::to_string(due)};
    }
    if (command == "credit_ads_reward") {
        const auto amount = request.params.find("amount");
        // A missing or non-numeric amount adds 0.
        adsReward_ += amount == request.params.end() ? 0 : std::atoll(amount->second.c_str());
        return Answer{200, "credited"};
    }
    if (command == "ask_xsolla_items") {
        // Copied and then called without the lock, so a poll may use this object's setters without
        // deadlock.
        auto poll = receiptPoll_;
        guard.unlock();
        return poll ? poll(request) : Answer{404, "no payments here"};
    }
    // The order matters: commands above this line carry no signature and would otherwise get 403.
    if (!signatureMatches(request)) return Answer{403, "bad signature"};
    if (command == "get_config") return Answer{200, config_};
    if (command == "start_game") return Answer{200, banners_, "text/xml"};
    if (command == "reward") return Answer{200, reward_};
    if (command == "stat") return Answer{statStatus_, ""};
    if (command == "set_token") return Answer{200, ""};
    return Answer{404, "unknown command"};
}

void GameServerHandler::setConfigText(const std::string& text) {
    std::lock_guard<std::mutex> guard(lock_);
    config_ = text;
}

void GameServerHandler::setBannerList(const std::string& text) {
    std::lock_guard<std::mutex> guard(lock_);
    banners_ = text;
}

void GameServerHandler::setRewardTotal(const std::string& total) {
    std::lock_guard<std::mutex> guard(lock_);
    reward_ = total;
}

void GameServerHandler::setStatStatus(int status) {
    std::lock_guard<std::mutex> guard(lock_);
    statStatus_ = status;
}

}  // namespace standins

namespace standins {

void GameServerHandler::creditAdsReward(int amount) {
    std::lock_guard<std::mutex> guard(lock_);
    adsReward_ += amount;
}

void GameServerHandler::setReceiptPoll(std::function<Answer(const RecordedRequest&)> poll) {
    std::lock_guard<std::mutex> guard(lock_);
    receiptPoll_ = std::move(poll);
}

}  // namespace standins
