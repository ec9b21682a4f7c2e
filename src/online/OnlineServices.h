#pragma once

#include <memory>

#include "foundation/OnlineSettings.h"
#include "online/HttpUtils.h"
#include "online/Networking.h"

// The online services of one run: the HTTP client and the game-server client on it. Made only
// when the online settings name a game server. The game-server client goes before the HTTP
// client, whose worker is joined when it goes.
class OnlineServices {
  public:
    // services.http, serverBaseUrl, signatureSalt and socialAppPageUrl are filled from here.
    OnlineServices(const OnlineSettings& settings, NetworkingServices services);
    ~OnlineServices();

    ofxHttpUtils& http() { return *http_; }
    Networking& networking() { return *networking_; }

  private:
    std::unique_ptr<ofxHttpUtils> http_;
    std::unique_ptr<Networking> networking_;
};
