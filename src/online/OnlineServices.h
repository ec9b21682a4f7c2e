#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/OnlineSettings.h"
#include "online/HttpUtils.h"
#include "online/Networking.h"
#include "online/StatisticsEventListener.h"
#include "online/StatisticsManager.h"
#include "online/StatisticsService.h"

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

// Picture downloads through the transport, capped at its picture size; each caller is told once,
// in the order of its request, on the transport's thread.
class PictureDownloads : public ofxHttpEventListener {
  public:
    using Done = std::function<void(int status, const std::string& body)>;
    explicit PictureDownloads(ofxHttpUtils& http) : http_(http) {}
    void download(const std::string& url, Done done);
    void onResponse(const ofxHttpResponse& response) override;
    void onError(const ofxHttpResponse& response) override;

  private:
    Done next();

    ofxHttpUtils& http_;
    std::mutex lock_;
    std::deque<Done> waiting_;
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
    PictureDownloads& pictures() { return *pictures_; }

  private:
    std::unique_ptr<ofxHttpUtils> http_;
    std::unique_ptr<PictureDownloads> pictures_;
    std::unique_ptr<Networking> networking_;
    std::unique_ptr<OnlineStatistics> statistics_;
};
