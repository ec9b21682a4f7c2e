#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/ObjectFactory.h"
#include "online/XmlHttpRequest.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Widget.h"

class BonusPack;
class Commodities;
class RewardBox;

// base, then first, then name=value pairs joined by "&" in name order; the base alone for no pairs.
// Values are percent-encoded.
std::string buildQueryUrl(const std::string& base, const std::map<std::string, std::string>& parameters,
                          const std::string& first);

// What the offer wall takes of the running program.
struct OfferWallServices {
    // "game_id", "game_type", "platform", "store" and "udid" of the device.
    std::function<std::map<std::string, std::string>()> identity;
    // Runs the work on the main thread at its next frame.
    std::function<void(std::function<void()>)> toMainThread;
    // The goods and the reward box; either may be missing (nothing is granted then).
    std::function<Commodities*()> goods;
    std::function<RewardBox*()> rewardBox;
    // The pause between two polls; returns true when the poller is to stop. Empty: a wait of the
    // given length that stop() cuts short.
    std::function<bool(std::chrono::milliseconds)> pause;
};

// Asks the game server every 10 s how much mana the offer wall owes ("get_ads_reward") and grants
// it through the reward box on the main thread. The server is expected to answer each completed
// offer once: the answer carries no id and is not acknowledged.
class TrialpayMng : public ofxHttpEventListener {
  public:
    static constexpr std::chrono::milliseconds kPollInterval{10000};
    // Nothing past this is read of an answer.
    static constexpr size_t kAnswerLimit = 4096;

    TrialpayMng(std::string serverBaseUrl, HttpSettings http, OfferWallServices services);
    ~TrialpayMng() override;
    TrialpayMng(const TrialpayMng&) = delete;
    TrialpayMng& operator=(const TrialpayMng&) = delete;

    // The poller's thread; start runs once, stop joins it.
    void start();
    void stop();
    // The poller's loop on the caller's thread: a poll, then a pause, until the pause says stop.
    void threadedFunction();
    // One poll: the request, its answer handed to the main thread.
    void pollOnce();
    std::string buildPollUrl() const;

    void onResponse(const ofxHttpResponse& response) override;
    void onError(const ofxHttpResponse&) override {}

    // Makes the mana pack and shows it in the reward box, which grants it. Main thread.
    void grantMana(int32_t amount);
    // The mana an answer's body holds: a decimal number after leading white space; 0 otherwise.
    static int32_t parseAmount(const std::string& body);

    size_t keptPacks() const { return packs_.size(); }
    XmlHttpClient& client() { return client_; }

  private:
    bool waitOrStop(std::chrono::milliseconds pause);

    std::string serverBaseUrl_;
    OfferWallServices services_;
    XmlHttpClient client_;
    std::vector<std::unique_ptr<BonusPack>> packs_;  // main thread

    std::mutex threadLock_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

// The offer wall's button: its child "btn" opens the offer wall's page with the player's id.
class Trialpay : public Widget, public JButtonDelegate {
  public:
    void refresh() override;
    void buttonClicked(JButton* button) override;

    // The page's address for the device: offerWallUrl?game_id=G&game_type=T&sid=U; empty when the
    // page is not an http or https address.
    static std::string offerWallAddress(const std::string& offerWallUrl, const std::string& udid,
                                        const std::string& gameId, const std::string& gameType);
};

// Where the button finds the page and the device: set by the application; empty opens nothing.
struct OfferWallPage {
    std::string url;
    std::function<void(const std::string&)> open;
    std::function<std::map<std::string, std::string>()> identity;  // "udid", "game_id", "game_type"
};
OfferWallPage& offerWallPage();

void registerOfferWallClasses(ObjectFactory::Group group);
