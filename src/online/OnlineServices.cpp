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
    statistics.send = [this](const ofxHttpForm& record) { networking_->sendSignedForm(record); };
    statistics.detach = [this](ofxHttpEventListener* listener) { http_->removeListener(listener); };
    statistics_ = std::make_unique<OnlineStatistics>(std::move(statistics), std::move(listener));
}

OnlineServices::~OnlineServices() {
    http_->stop();
    statistics_.reset();
    networking_.reset();
    http_.reset();
}
