/*
 * Builds the online objects around one HTTP client and takes them down in a fixed order.
 * Statistics go from the listener to the queue, then through the send hook to the game-server
 * client, which signs them; picture requests go to the HTTP client directly.
 */
#include "online/OnlineServices.h"

namespace {

HttpSettings httpSettingsOf(const OnlineSettings& settings) {
    HttpSettings http;
    http.caFile = settings.get(OnlineSettings::kCaFile);
    return http;
}

}  // namespace

OnlineStatistics::~OnlineStatistics() {
    // The listener stops recording before the queue goes.
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(&listener_);
    queue_.reset();
}

// A second call is ignored. Until the first, focus changes and updates do nothing.
void OnlineStatistics::start() {
    if (queue_) return;
    queue_ = std::make_unique<StatisticsManager>(queueServices_);
    listener_.init(queue_.get());
}

void OnlineStatistics::onFocusLost() {
    if (queue_) queue_->onApplicationClose();
}

void OnlineStatistics::onFocusRegained() {
    if (queue_) queue_->onResume();
}

void OnlineStatistics::update(double frameMs) {
    if (queue_) queue_->update(frameMs);
}

OnlineServices::OnlineServices(const OnlineSettings& settings, NetworkingServices services,
                               StatisticsServices statistics, StatisticsListenerServices listener)
    : http_(std::make_unique<ofxHttpUtils>(httpSettingsOf(settings))) {
    services.http = http_.get();
    services.serverBaseUrl = settings.get(OnlineSettings::kServerBaseUrl);
    services.signatureSalt = settings.get(OnlineSettings::kSignatureSalt);
    services.socialAppPageUrl = settings.get(OnlineSettings::kSocialAppPageUrl);
    networking_ = std::make_unique<Networking>(std::move(services));
    pictures_ = std::make_unique<PictureDownloads>(*http_);
    // Both hooks reach through this into networking_ and http_, so the statistics must be
    // destroyed before either.
    statistics.send = [this](const ofxHttpForm& record) { networking_->sendSignedForm(record); };
    statistics.detach = [this](ofxHttpEventListener* listener) { http_->removeListener(listener); };
    statistics_ = std::make_unique<OnlineStatistics>(std::move(statistics), std::move(listener));
}

OnlineServices::~OnlineServices() {
    // The worker is stopped while its listeners still exist; pictures_, a listener of the client,
    // outlives it.
    http_->stop();
    statistics_.reset();
    networking_.reset();
    http_.reset();
    pictures_.reset();
}

void PictureDownloads::download(const std::string& url, Done done) {
    {
        // Queued before the request, since the answer may arrive before addUrl returns.
        std::lock_guard<std::mutex> lock(lock_);
        waiting_.push_back(std::move(done));
    }
    http_.addUrl(url, this, ofxHttpUtils::kPictureBodyLimit);
}

// The callback is taken under the lock but run after it, so it may call download again without
// deadlock.
PictureDownloads::Done PictureDownloads::next() {
    std::lock_guard<std::mutex> lock(lock_);
    if (waiting_.empty()) return nullptr;
    Done done = std::move(waiting_.front());
    waiting_.pop_front();
    return done;
}

void PictureDownloads::onResponse(const ofxHttpResponse& response) {
    if (Done done = next()) done(response.status, response.body);
}

void PictureDownloads::onError(const ofxHttpResponse& response) {
    if (Done done = next()) done(0, std::string());
    (void)response;
}
