#pragma once

#include <memory>

#include "foundation/OnlineSettings.h"
#include "online/HttpUtils.h"
#include "online/Networking.h"
#include "online/StatisticsEventListener.h"
#include "online/StatisticsManager.h"

// The statistics queue and its listener, made when the game starts.
class OnlineStatistics : public StatisticsService {
  public:
    OnlineStatistics(StatisticsServices queue, StatisticsListenerServices listener)
        : queueServices_(std::move(queue)), listener_(std::move(listener)) {}
    ~OnlineStatistics() override;
    void start() override;
    void onFocusLost() override;
    void onFocusRegained() override;
    void update(double frameMs) override;
    StatisticsManager* queue() { return queue_.get(); }

  private:
    StatisticsServices queueServices_;
    std::unique_ptr<StatisticsManager> queue_;
    StatisticsEventListener listener_;
};

// The online services of one run: the HTTP client, the game-server client and the statistics on it. Made only
// when the online settings name a game server. The game-server client goes before the HTTP
// client, whose worker is joined when it goes.
class OnlineServices {
  public:
    // services.http, serverBaseUrl, signatureSalt and socialAppPageUrl are filled from here.
    OnlineServices(const OnlineSettings& settings, NetworkingServices services,
                   StatisticsServices statistics = {}, StatisticsListenerServices listener = {});
    ~OnlineServices();

    ofxHttpUtils& http() { return *http_; }
    Networking& networking() { return *networking_; }
    OnlineStatistics& statistics() { return *statistics_; }

  private:
    std::unique_ptr<ofxHttpUtils> http_;
    std::unique_ptr<Networking> networking_;
    std::unique_ptr<OnlineStatistics> statistics_;
};
