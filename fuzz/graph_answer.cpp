// Graph answers of any bytes through each listener of the Facebook handler: no crash, a check's
// answer is only "true", "false" or empty, and the stored token changes only to the answer's token.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/Config.h"
#include "online/social/FaceBookHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const int statuses[] = {200, 200, 400, 403, 404, 500, 302, 0};
    // The first byte serves twice: its low three bits pick the status, and bits 0 and 1 also fill
    // the two request fields below. A byte of 3 gives 403 with both fields set, 8 gives 200 with
    // both empty.
    const int status = statuses[data[0] % 8];
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    Config config;
    SocialServices services;
    services.config = &config;
    setSocialServices(services);
    for (const char* action : {"check_like", "share", "opengraph", "score", "connect"}) {
        // The store is shared by all five actions and an answer may replace the token, so each one
        // starts from the same value.
        config.setString(FaceBookHandler::kTokenKey, "old");
        // Still "unset" after the answer means the callback never ran, which the check below
        // accepts.
        std::string value = "unset";
        auto* handler = new FaceBookHandler();  // ends itself
        SocialRequest request;
        request.assign("facebook", action, data[0] & 1 ? "page" : "", data[0] & 2 ? "ZentriAltoGame" : "");
        handler->setRequest(request, [&value](const SocialRequest& answered, bool, const std::string&) {
            value = answered.value;
        });
        ofxHttpResponse response;
        response.status = status;
        response.body = body;
        response.url = "http://127.0.0.1/me/likes/page?access_token=old";
        handler->onResponse(response);
        if (value != "unset" && value != "true" && value != "false" && !value.empty()) std::abort();
    }
    // Put back so that the last check sees only what the two listeners below do to the token.
    config.setString(FaceBookHandler::kTokenKey, "old");
    ofxHttpResponse response;
    response.status = status;
    response.body = body;
    (new FBUserIdSaver())->onResponse(response);
    (new FBExtendListener())->onResponse(response);
    const std::string token = config.getString(FaceBookHandler::kTokenKey);
    if (token != "old" && token != FaceBookHandler::parseTokenAnswer(body)) std::abort();
    // The services point at the local config, so they are replaced before it goes out of scope.
    setSocialServices(SocialServices());
    return 0;
}
