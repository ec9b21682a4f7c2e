// Form-encoded token answers of any bytes: the microblog's request and access token answers and
// the Facebook token answer. Every stored text is one the answer decodes to; nothing crashes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/Config.h"
#include "online/social/FaceBookHandler.h"
#include "online/social/LoginBrowser.h"
#include "online/social/TwitterHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    Config config;
    SocialServices services;
    services.config = &config;
    setSocialServices(services);
    const QueryFields fields = parseQueryFields(body);
    SocialRequest connect;
    connect.assign("twitter", "connect", "", "");

    // The request token answer opens no login here (no browser): the handler stays ours.
    auto* first = new TwitterHandler();
    first->setRequest(connect, nullptr);
    first->onRequestToken(body);
    delete first;
    auto expect = [&](const char* key, const char* field) {
        auto found = fields.find(field);
        if (config.getString(key) != (found != fields.end() ? found->second : std::string())) std::abort();
    };
    expect(TwitterHandler::kTokenKey, "oauth_token");
    expect(TwitterHandler::kSecretKey, "oauth_token_secret");

    int calls = 0;
    auto* second = new TwitterHandler();  // ends itself
    second->setRequest(connect, [&calls](const SocialRequest&, bool, const std::string&) { ++calls; });
    second->onAccessToken(body);
    if (calls != 1) std::abort();
    expect(TwitterHandler::kUserKey, "user_id");
    expect(TwitterHandler::kUserNameKey, "screen_name");

    const std::string token = FaceBookHandler::parseTokenAnswer(body);
    if (!token.empty() && body.find('{') == std::string::npos && fields.at("access_token") != token) std::abort();
    setSocialServices(SocialServices());
    return 0;
}
