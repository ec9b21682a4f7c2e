#include "online/OnlineServices.h"

namespace {

HttpSettings httpSettingsOf(const OnlineSettings& settings) {
    HttpSettings http;
    http.caFile = settings.get(OnlineSettings::kCaFile);
    return http;
}

}  // namespace

OnlineServices::OnlineServices(const OnlineSettings& settings, NetworkingServices services)
    : http_(std::make_unique<ofxHttpUtils>(httpSettingsOf(settings))) {
    services.http = http_.get();
    services.serverBaseUrl = settings.get(OnlineSettings::kServerBaseUrl);
    services.signatureSalt = settings.get(OnlineSettings::kSignatureSalt);
    services.socialAppPageUrl = settings.get(OnlineSettings::kSocialAppPageUrl);
    networking_ = std::make_unique<Networking>(std::move(services));
}

OnlineServices::~OnlineServices() {
    http_->stop();
    networking_.reset();
    http_.reset();
}
