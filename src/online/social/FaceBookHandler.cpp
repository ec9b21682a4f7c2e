/*
 * Turns a social request into Graph calls and reports the outcome through the request's callback.
 * run() picks the call from the action; share and connect open a browser login when no token is
 * stored, while opengraph and score just finish. A login goes from openLogin through the code
 * exchange to onLoginSucceeded, which stores nothing itself but runs the waiting request again.
 * Exchange answers and request answers both arrive at onResponse or onError, and step_ tells them
 * apart. The token and user id live in the configuration store, where two self-deleting listeners
 * also write them. finish() is the last call on the paths that end a request.
 */
#include "online/social/FaceBookHandler.h"

#include <ctime>

#include "foundation/Config.h"
#include "foundation/JsonDocument.h"
#include "foundation/StringUtils.h"
#include "online/social/LoginBrowser.h"

namespace {

constexpr char kPayload[] = "facebook";

// Events are dropped without notice when no event sink is set.
void post(const std::string& name, const std::string& payload) {
    const SocialServices& services = socialServices();
    if (services.postEvent) services.postEvent(name, payload);
}

// The services' clock comes first, so a caller can supply its own time; the system time is the
// fallback.
int64_t now() {
    const SocialServices& services = socialServices();
    return services.clock ? services.clock() : static_cast<int64_t>(time(nullptr));
}

}  // namespace

FaceBookHandler::FaceBookHandler() {
    // The HTTP object is shared through the services, so this setting reaches its other users too.
    if (ofxHttpUtils* http = socialServices().http) http->setVerbose(false);
}

FaceBookHandler::~FaceBookHandler() {
    // The login callbacks hold a bare pointer to this handler. abandon() marks the login so that
    // its end is not told to a handler that is gone.
    if (listening_ && socialServices().login != nullptr) socialServices().login->abandon();
}

// Without a configuration store every key reads as empty, which isConnected() takes as logged out.
std::string FaceBookHandler::stored(const std::string& key) const {
    Config* config = socialServices().config;
    return config != nullptr ? config->getString(key) : std::string();
}

void FaceBookHandler::postEvent(const std::string& name) { post(name, kPayload); }

void FaceBookHandler::postConnectionFailEvents() {
    postEvent("event_social_net_connection_fail");
    postEvent("event_social_net_id_received_fail");
}

bool FaceBookHandler::isConnected() { return !stored(kTokenKey).empty(); }

std::string FaceBookHandler::getUserId() { return stored(kUserKey); }

void FaceBookHandler::run() {
    const std::string& action = request_.action;
    if (action == "check_like") {
        checkLike();
    } else if (action == "opengraph") {
        postOpenGraph();
    } else if (action == "score") {
        postScore();
    } else {
        // Actions not named above, such as share and connect, are left to the base class.
        SocialHandler::run();
    }
}

void FaceBookHandler::share() {
    if (!isConnected()) {
        // Nothing is lost by returning here: request_ keeps the post, and onLoginSucceeded() calls
        // run() again once a token is stored.
        openLogin();
        return;
    }
    sendGraph("/me/feed",
              {{"message", urlEncode(request_.message)},
               {"picture", urlEncode(request_.picture)},
               {"link", urlEncode(request_.link)},
               {"access_token", stored(kTokenKey)}},
              1, this);
}

void FaceBookHandler::connect() {
    if (isConnected()) {
        finish();
        return;
    }
    openLogin();
}

// Replaces both request_ and callback_, so the former request can't be resumed afterwards. It
// reports but does not call finish(); onLoginFailed() does that itself.
void FaceBookHandler::disconnect(SocialResultCallback callback) {
    request_ = SocialRequest::makeDisconnect("facebook");
    callback_ = std::move(callback);
    if (Config* config = socialServices().config) {
        // Empty strings stand for logged out, since isConnected() only tests whether the token is
        // empty.
        config->setString(kTokenKey, "");
        config->setString(kUserKey, "");
        config->setUInt(kLastLogoutKey, static_cast<uint32_t>(now()));
    }
    report(false, "disconnected");
}

// Each value is percent-encoded because the redirect address contains ":" and "/" and would
// otherwise blur into the dialog's own address.
std::string FaceBookHandler::buildLoginAddress(const std::string& loginBase, const std::string& appId,
                                               const std::string& redirectUri, const std::string& state,
                                               const std::string& challenge) {
    return loginBase + "/dialog/oauth?client_id=" + urlEncode(appId) + "&redirect_uri=" + urlEncode(redirectUri) +
           "&response_type=code&state=" + urlEncode(state) + "&code_challenge=" + urlEncode(challenge) +
           "&code_challenge_method=S256";
}

void FaceBookHandler::openLogin() {
    LoginBrowser* login = socialServices().login;
    if (login == nullptr) {
        onLoginFailed();
        return;
    }
    // Two tokens of 32 hexadecimal digits give a verifier of 64 characters, within the 43 to 128
    // that PKCE allows. It must stay unchanged until onCodeReceived() sends it.
    verifier_ = LoginBrowser::randomToken() + LoginBrowser::randomToken();
    // Set before begin(), because begin() may call the second callback at once when no port can be
    // had, and that callback clears the flag.
    listening_ = true;
    login->begin(
        [this](const std::string& redirectUri, const std::string& state) {
            // Kept for the exchange: OAuth requires the redirect address sent with the code to
            // equal the one given to the login page.
            redirectUri_ = redirectUri;
            // The page address carries only the challenge; the verifier itself goes out later with
            // the code.
            return buildLoginAddress(socialServices().facebookLoginUrl, stored(kAppIdKey), redirectUri, state,
                                     LoginBrowser::pkceChallenge(verifier_));
        },
        [this](bool accepted, const QueryFields& query) {
            // From here on there is no wait left to abandon. This callback normally runs on the
            // listener's thread, which is why the flag is atomic.
            listening_ = false;
            auto code = query.find("code");
            // A redirect with the right path and state can still be a refusal:
            // "error=access_denied&state=..." arrives as accepted but carries no code. A present
            // but empty code counts as a failure as well.
            if (!accepted || query.count("error") != 0 || code == query.end() || code->second.empty()) {
                onLoginFailed();
                return;
            }
            onCodeReceived(code->second);
        });
}

void FaceBookHandler::onCodeReceived(const std::string& code) {
    // Must precede sendGraph(): without an HTTP object that call runs onError() before it returns,
    // and onError() has to see the exchange step to end the login.
    step_ = Step::kCodeExchange;
    std::vector<std::pair<std::string, std::string>> fields = {{"client_id", stored(kAppIdKey)},
                                                               {"redirect_uri", redirectUri_},
                                                               {"code", code},
                                                               {"code_verifier", verifier_}};
    const std::string& secret = socialServices().facebookClientSecret;
    // The secret is optional here; when none is configured the field is left out and the verifier
    // alone backs the exchange.
    if (!secret.empty()) fields.emplace_back("client_secret", secret);
    sendGraph("/oauth/access_token", fields, 2, this);
}

std::string FaceBookHandler::parseTokenAnswer(const std::string& body) {
    // Leading blanks are skipped so that an indented JSON answer is still recognised by its "{".
    size_t first = body.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && body[first] == '{') {
        JsonDocument document(body.substr(first));
        const JsonNode token = document.find("access_token");
        // A token of another JSON kind, such as a number, yields an empty string, which callers
        // treat as no token.
        return token.isNull() || token.node()->kind != JsonKind::String ? std::string() : token.asString();
    }
    // Form answers take this path: "access_token=abc&expires=60" gives "abc".
    const QueryFields fields = parseQueryFields(body);
    auto token = fields.find("access_token");
    return token != fields.end() ? token->second : std::string();
}

void FaceBookHandler::onLoginSucceeded() {
    postEvent("event_social_net_connection_success");
    // One copy serves both requests, so the extension answer can replace the stored token without
    // changing what was sent.
    const std::string token = stored(kTokenKey);
    // The user id and the token extension go to their own listeners, not to this handler. Their
    // answers therefore can't be mistaken for the answer of the request that run() sends below.
    sendGraph("/me", {{"access_token", token}}, 1, new FBUserIdSaver());
    sendGraph("/oauth/access_token",
              {{"access_token", token},
               {"grant_type", "fb_exchange_token"},
               {"client_id", stored(kAppIdKey)},
               {"client_secret", socialServices().facebookClientSecret},
               {"fb_exchange_token", token}},
              2, new FBExtendListener());
    // For a plain connect the login was the whole job. Any other action still waits in request_
    // and is run now with the new token.
    if (request_.action == "connect") {
        report(false, "");
        finish();
        return;
    }
    run();
}

void FaceBookHandler::onLoginFailed() {
    postConnectionFailEvents();
    // disconnect() takes its callback by value, so passing callback_ keeps the same receiver. The
    // caller hears "disconnected" with the error flag off, and a stored token or user id is wiped.
    disconnect(callback_);
    finish();
}

void FaceBookHandler::checkLike() {
    // With a message the user's likes are asked about that id; without one the link itself is
    // looked up, with no token. onResponse() reads the two answers differently.
    if (!request_.message.empty()) {
        sendGraph("/me/likes/" + request_.message, {{"access_token", stored(kTokenKey)}}, 1, this);
    } else {
        sendGraph("/" + request_.link, {}, 1, this);
    }
}

// The message is JSON: {"action":"x:win","params":{"level":3}} goes to "/me/x:win" with a field
// named level. Without a login or an action name the request ends without a report, and no login
// is opened.
void FaceBookHandler::postOpenGraph() {
    if (!isConnected()) {
        finish();
        return;
    }
    JsonDocument document(request_.message);
    const JsonNode action = document.find("action");
    const std::string name = action.isNull() ? std::string() : action.asString();
    if (name.empty()) {
        finish();
        return;
    }
    std::vector<std::pair<std::string, std::string>> fields;
    const JsonNode params = document.find("params");
    if (!params.isNull() && params.node()->kind == JsonKind::Object) {
        for (JsonNodeData* child = params.node()->firstChild; child != nullptr; child = child->next) {
            // Building a std::string from a null name is undefined behaviour, so unnamed members
            // are passed over.
            if (child->name == nullptr) continue;
            fields.emplace_back(child->name, urlEncode(jsonValueToText(JsonNode(child, &document), "")));
        }
    }
    fields.emplace_back("access_token", stored(kTokenKey));
    sendGraph("/me/" + name, fields, 1, this);
}

void FaceBookHandler::postScore() {
    if (!isConnected()) {
        finish();
        return;
    }
    sendGraph("/me/scores", {{"score", request_.value}, {"access_token", stored(kTokenKey)}}, 1, this);
}

// Without an HTTP object the listener is told of the error before this returns. State must
// therefore be set before the call, and a self-deleting listener must not be used after it.
void FaceBookHandler::sendGraph(const std::string& path,
                                const std::vector<std::pair<std::string, std::string>>& fields, int method,
                                ofxHttpEventListener* listener) {
    ofxHttpUtils* http = socialServices().http;
    if (http == nullptr) {
        listener->onError(ofxHttpResponse());
        return;
    }
    ofxHttpForm form;
    form.action = socialServices().facebookGraphUrl + path;
    form.method = method;
    form.listener = listener;
    form.bodyLimit = ofxHttpUtils::kCommandBodyLimit;
    for (const auto& [id, value] : fields) form.addField(id, value);
    http->addForm(std::move(form));
}

void FaceBookHandler::onResponse(const ofxHttpResponse& response) {
    if (step_ == Step::kCodeExchange) {
        // Reset before the login goes on, because onLoginSucceeded() may run the waiting request,
        // whose answer must not be read as a token answer.
        step_ = Step::kRequest;
        // Any status but 200 is handled like an answer without a token: the login fails.
        const std::string token = response.status == 200 ? parseTokenAnswer(response.body) : std::string();
        if (token.empty()) {
            onLoginFailed();
            return;
        }
        // Stored first, since onLoginSucceeded() reads the token back from the store.
        if (Config* config = socialServices().config) config->setString(kTokenKey, token);
        onLoginSucceeded();
        return;
    }
    const bool likeCheck = request_.action == "check_like";
    const bool pageLookup = response.url.find(request_.link) != std::string::npos;
    if (likeCheck && !pageLookup && response.status == 200) {
        JsonDocument document(response.body);
        const JsonNode data = document.find("data");
        // Any entry under "data" means liked: {"data":[]} gives "false", {"data":[{"id":"1"}]}
        // gives "true". Both are reported as success, with the verdict in value.
        request_.value = !data.isNull() && data.node()->firstChild != nullptr ? "true" : "false";
        report(false, "");
        finish();
        return;
    }
    if (likeCheck && pageLookup) {
        if (response.status != 200) {
            report(true, "invalid link");
        } else {
            JsonDocument document(response.body);
            // A "username" member is the sign of a valid page here; an answer with status 200 but
            // without it is still an invalid link.
            if (!document.find("username").isNull()) {
                request_.value = "true";
                report(false, "");
            } else {
                report(true, "invalid link");
            }
        }
        finish();
        return;
    }
    if (response.status == 200) {
        report(false, "");
        if (request_.action == "share") {
            if (socialServices().showMessage) socialServices().showMessage("FACEBOOK_SENT_SUCCESS");
            post("event_check_achievement", "Follower");
        }
        finish();
        return;
    }
    // Client errors share the path of failed requests, so an expired share can lead to a new
    // login. For example, 404 reports the response's reason, while 500 falls through to "some
    // error".
    if (response.status >= 400 && response.status <= 499) {
        onError(response);
        return;
    }
    postConnectionFailEvents();
    report(true, "some error");
    finish();
}

void FaceBookHandler::onError(const ofxHttpResponse& response) {
    if (step_ == Step::kCodeExchange) {
        // A failed exchange ends the login instead of reporting on the waiting request, and the
        // step is reset so that later answers are read as request answers.
        step_ = Step::kRequest;
        onLoginFailed();
        return;
    }
    if (request_.action == "share") {
        JsonDocument document(response.body);
        const JsonNode code = document.find("error").find("code");
        // Only an integer 2500 under "error" reopens the login; a string "2500" fails the kind
        // test. Nothing is reported yet, because the share runs again after the login.
        if (!code.isNull() && code.node()->kind == JsonKind::Int && code.asInt() == 2500) {
            openLogin();
            return;
        }
        if (socialServices().showMessage) socialServices().showMessage("FACEBOOK_SENT_FAIL");
    }
    postConnectionFailEvents();
    report(true, response.reason);
    finish();
}

// --- the listeners after a login ------------------------------------------------------------------

void FBUserIdSaver::postEvent(const std::string& name) { post(name, kPayload); }

// Must be created with new and handed to one request: either callback destroys the object, so
// nothing may touch it afterwards.
void FBUserIdSaver::onResponse(const ofxHttpResponse& response) {
    if (response.status == 200) {
        JsonDocument document(response.body);
        const JsonNode id = document.find("id");
        if (Config* config = socialServices().config)
            config->setString(FaceBookHandler::kUserKey, id.isNull() ? std::string() : jsonValueToText(id, ""));
        postEvent("event_social_net_id_received_success");
    } else {
        postEvent("event_social_net_id_received_fail");
    }
    delete this;
}

void FBUserIdSaver::onError(const ofxHttpResponse& /*response*/) {
    postEvent("event_social_net_id_received_fail");
    delete this;
}

void FBExtendListener::onResponse(const ofxHttpResponse& response) {
    if (response.status == 200) {
        const std::string token = FaceBookHandler::parseTokenAnswer(response.body);
        // An answer without a token leaves the stored one in place, so the user stays logged in.
        if (!token.empty())
            if (Config* config = socialServices().config) config->setString(FaceBookHandler::kTokenKey, token);
        postEvent("event_social_net_extension_success");
    } else {
        postEvent("event_social_net_extension_fail");
    }
    delete this;
}

// A failed extension has no effect on the login; the token from the code exchange stays in use.
void FBExtendListener::onError(const ofxHttpResponse& /*response*/) {
    postEvent("event_social_net_extension_fail");
    delete this;
}
