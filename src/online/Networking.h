#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "online/GameServerClient.h"
#include "online/HttpUtils.h"

class Config;
class Device;

// The device's identity as the game server's queries carry it.
struct ServerIdentity {
    std::string udid;
    std::string version;
    std::string platform;
    std::string store;
    std::string gameType;  // the edition's upper-case name
    std::string gameId;
    std::string shortGameId;
    std::string pushToken;
    std::string region;
    std::string timeZone;
    std::string deviceDesc;
    std::string resolution;
};
ServerIdentity serverIdentityOf(Device& device);

// What the game-server client takes of the running program.
struct NetworkingServices {
    ofxHttpUtils* http = nullptr;
    Config* config = nullptr;  // the reward totals
    std::string serverBaseUrl;
    std::string signatureSalt;
    std::string socialAppPageUrl;
    std::function<ServerIdentity()> identity;
    std::function<std::string()> language;        // the current language code, upper case
    std::function<uint32_t()> openedElements;     // the count of opened elements
    // Runs the work on the main thread at its next frame (the Application's mailbox).
    std::function<void(std::function<void()>)> toMainThread;
    // Adds free mana (main thread).
    std::function<void(uint32_t)> grantMana;
    // Shows the reward box for mana already granted (main thread); null while there is no box:
    // the amount then stays pending.
    std::function<void(uint32_t)> showReward;
    // Tells the rest of the game of a received reward (main thread).
    std::function<void(uint32_t)> rewardReceived;
};

// The client of the game server: signed GET commands on one base address, their answers handed to
// the main thread before they touch anything, the configuration and start answers passed to the
// delegate there, the server's reward total granted once.
class Networking : public GameServerClient, public ofxHttpEventListener {
  public:
    static constexpr char kRewardTotalKey[] = "social_net_reward_mana_total";
    static constexpr char kRewardPendingKey[] = "social_net_reward_mana_temp";

    explicit Networking(NetworkingServices services);
    ~Networking() override;
    Networking(const Networking&) = delete;
    Networking& operator=(const Networking&) = delete;

    // --- GameServerClient (main thread) -----------------------------------------------------------
    void setDelegate(NetworkingDelegate* delegate) override { delegate_ = delegate; }
    void sendStartGame() override;
    void requestConfig() override;
    void requestReward() override;

    void sendPushToken(const std::string& token);
    // Signs a copy of the record, whose action holds the query from "?cmd=", and queues it.
    void sendSignedForm(const ofxHttpForm& record);

    // "udid=...&version=...&platform=...&store=...&game_type=...&game_id=...", values unencoded.
    std::string makeCommonQuery() const;
    // "&sig=" and the lower-case hexadecimal MD5 of the query followed by the salt.
    std::string signQuery(const std::string& query) const;
    std::string makeShareLink() const;

    // --- answers (worker thread) ------------------------------------------------------------------
    void onResponse(const ofxHttpResponse& response) override;
    void onError(const ofxHttpResponse& response) override;

    // Applies a reward total on the main thread: grants what exceeds the stored total, once.
    void applyRewardTotal(const std::string& body);

  private:
    void send(const std::string& query);
    void onMainThread(std::function<void()> work);
    void showPendingReward();

    NetworkingServices services_;
    NetworkingDelegate* delegate_ = nullptr;
};
