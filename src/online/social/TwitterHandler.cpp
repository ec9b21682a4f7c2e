/*
 * Logs in to the microblog with OAuth 1.0a and sends signed requests for posts, follows and
 * notifications. An action that finds no login starts one: a listener is opened, a request token
 * fetched, the browser sent to the login page, and the verifier it brings back exchanged for the
 * access token. finishStep then either ends the request or runs the original action again, now
 * connected. Answers arrive in onResponse, which picks the next step by path, and errors in
 * onError. The credentials live in the config, while the verifier and callback address belong to
 * the one handler that is logging in.
 */
#include "online/social/TwitterHandler.h"

#include <ctime>

#include "foundation/Config.h"
#include "foundation/JsonDocument.h"
#include "foundation/StringUtils.h"
#include "online/social/LoginBrowser.h"

namespace {

// "scheme://host[:port]" split in two; plain http when no scheme is written.
void splitBase(const std::string& base, std::string& scheme, std::string& host) {
    const size_t mark = base.find("://");
    if (mark == std::string::npos) {
        scheme = "http";
        host = base;
    } else {
        scheme = base.substr(0, mark);
        host = base.substr(mark + 3);
    }
    while (!host.empty() && host.back() == '/') host.pop_back();
}

// Without a "?" find gives npos, and substr then keeps the whole text.
std::string pathOf(const std::string& answered) { return answered.substr(0, answered.find('?')); }

// {"device": "true"} and {"screen_name": "abc"} give "device=true&screen_name=abc"; no parameters
// give an empty text. The result serves as the query of a GET and the body of a POST.
std::string joinQuery(const oauth1::Params& params) {
    std::string text;
    for (const auto& [key, value] : params) {
        if (!text.empty()) text += '&';
        text += urlEncode(key) + "=" + urlEncode(value);
    }
    return text;
}

}  // namespace

TwitterHandler::TwitterHandler() {
    if (ofxHttpUtils* http = socialServices().http) http->setVerbose(true);
}

// The listener's callback holds this handler's address, so a login still being listened for has to
// be abandoned before the object goes.
TwitterHandler::~TwitterHandler() {
    if (listening_ && socialServices().login != nullptr) socialServices().login->abandon();
}

// Without a config each key reads as empty, so the handler counts as not connected.
std::string TwitterHandler::stored(const std::string& key) const {
    Config* config = socialServices().config;
    return config != nullptr ? config->getString(key) : std::string();
}

void TwitterHandler::store(const std::string& key, const std::string& value) {
    if (Config* config = socialServices().config) config->setString(key, value);
}

std::string TwitterHandler::getAccountName(const std::string& accountAddress) {
    const size_t slash = accountAddress.rfind('/');
    return slash == std::string::npos ? std::string() : accountAddress.substr(slash + 1);
}

void TwitterHandler::run() {
    const std::string& action = request_.action;
    if (action == "check_follow") {
        checkFollow();
    } else if (action == "follow") {
        follow();
    } else if (action == "enable_device_notification") {
        enableDeviceNotification();
    } else {
        SocialHandler::run();
    }
}

// Both keys are needed: the token key already holds the temporary request token during a login,
// while the user key is filled only by onAccessToken. A login broken off halfway therefore does
// not count as connected.
bool TwitterHandler::isConnected() { return !stored(kTokenKey).empty() && !stored(kUserKey).empty(); }

std::string TwitterHandler::getUserId() { return stored(kUserKey); }

// Without a login this only starts one. Once the access token is stored, finishStep calls run,
// which comes back here and sends the post. The follow and notification actions work the same way.
void TwitterHandler::share() {
    if (!isConnected()) {
        connect();
        return;
    }
    sendRequest("POST", "/1.1/statuses/update.json",
                {{"status", request_.message + " " + request_.link}, {"include_entities", "true"}});
}

void TwitterHandler::connect() {
    if (isConnected()) {
        finish();
        return;
    }
    // An old token left in the config would be put into the header of the request for a new one.
    clearCredentials();
    requestToken();
}

// Replaces the request, so the callback sees the action "disconnect" and not the one it was given
// for. The handler is not ended here; the login steps that give up call finish afterwards.
void TwitterHandler::disconnect(SocialResultCallback callback) {
    request_ = SocialRequest::makeDisconnect("twitter");
    callback_ = std::move(callback);
    clearCredentials();
    report(false, "");
}

// The account address under kAccountKey is not a credential and stays, as the follow actions still
// need it after a new login.
void TwitterHandler::clearCredentials() {
    for (const char* key : {kTokenKey, kSecretKey, kUserKey, kUserNameKey, kVerifierKey}) store(key, "");
}

void TwitterHandler::checkFollow() {
    if (!isConnected()) {
        connect();
        return;
    }
    sendRequest("GET", "/1.1/friendships/lookup.json", {{"screen_name", getAccountName(stored(kAccountKey))}});
}

void TwitterHandler::follow() {
    if (!isConnected()) {
        connect();
        return;
    }
    sendRequest("POST", "/1.1/friendships/create.json",
                {{"screen_name", getAccountName(stored(kAccountKey))}, {"follow", "true"}});
}

void TwitterHandler::enableDeviceNotification() {
    if (!isConnected()) {
        connect();
        return;
    }
    sendRequest("POST", "/1.1/friendships/update.json",
                {{"screen_name", getAccountName(stored(kAccountKey))}, {"device", "true"}});
}

void TwitterHandler::requestToken() {
    LoginBrowser* login = socialServices().login;
    if (login == nullptr) {
        disconnect(callback_);
        finish();
        return;
    }
    // The loopback listener waits from now on; its address is the callback the interface redirects to.
    listening_ = true;
    // listening_ is set before this call, so a callback that came before listen returned would
    // still leave it false.
    const bool listening = login->listen([this](bool accepted, const QueryFields& query) {
        // Cleared first, because onLoginFailed ends in the deletion of this handler, whose
        // destructor would otherwise abandon the login from inside its own callback.
        listening_ = false;
        auto token = query.find("oauth_token");
        auto verifier = query.find("oauth_verifier");
        // The answer must carry the very token that onRequestToken stored; one that belongs to
        // another login is refused.
        if (!accepted || token == query.end() || verifier == query.end() || token->second != stored(kTokenKey)) {
            onLoginFailed();
            return;
        }
        params["oauth_verifier"] = verifier->second;
        onLoginSucceeded();
    });
    if (!listening) {
        listening_ = false;
        disconnect(callback_);
        finish();
        return;
    }
    // Has to be set before the request is sent, since sendRequest signs it into the header as
    // oauth_callback.
    loginCallback_ = login->redirectUri() + "?state=" + login->state();
    sendRequest("POST", "/oauth/request_token", {});
}

// Control returns to the caller once the page is opened; the login goes on in the callback given
// to listen.
void TwitterHandler::openLogin() {
    const SocialServices& services = socialServices();
    params["url"] = services.twitterApiUrl + "/oauth/authenticate?oauth_token=" + urlEncode(stored(kTokenKey));
    params["end_point"] = loginCallback_;
    if (services.login != nullptr) services.login->open(params["url"]);
}

void TwitterHandler::onLoginSucceeded() {
    // Success is reported once, when the access token is stored (finishStep).
    requestAccessToken();
}

void TwitterHandler::requestAccessToken() {
    // Indexing the map yields an empty text for a missing entry, so a missing and an empty
    // verifier are handled alike.
    const std::string verifier = params["oauth_verifier"];
    if (verifier.empty()) {
        disconnect(callback_);
        finish();
        return;
    }
    // Signed with the request token and its secret, which stay in the config until onAccessToken
    // overwrites them.
    sendRequest("POST", "/oauth/access_token", {{"oauth_verifier", verifier}});
}

void TwitterHandler::onRequestToken(const std::string& body) {
    const QueryFields fields = parseQueryFields(body);
    auto token = fields.find("oauth_token");
    auto secret = fields.find("oauth_token_secret");
    // Stored before openLogin, which reads the token back for the page address; the listener
    // compares against it later.
    store(kTokenKey, token != fields.end() ? token->second : std::string());
    store(kSecretKey, secret != fields.end() ? secret->second : std::string());
    openLogin();
}

void TwitterHandler::onAccessToken(const std::string& body) {
    const QueryFields fields = parseQueryFields(body);
    auto field = [&fields](const char* name) {
        auto found = fields.find(name);
        return found != fields.end() ? found->second : std::string();
    };
    store(kTokenKey, field("oauth_token"));
    store(kSecretKey, field("oauth_token_secret"));
    store(kUserKey, field("user_id"));
    store(kUserNameKey, field("screen_name"));
    finishStep("connect");
}

// For a "connect" request the end of the login is the end of the request. For "share",
// finishStep("connect") finds a different action and calls run again, which now posts; the report
// follows with the answer to that post.
void TwitterHandler::finishStep(const std::string& stepAction) {
    if (request_.action != stepAction) {
        run();
        return;
    }
    report(false, "");
    finish();
}

void TwitterHandler::onFollowLookup(const std::string& body) {
    JsonDocument document(body);
    const JsonNode followed = document.find("relationship").find("target").find("followed_by");
    // Only a JSON true counts: a missing field, or a text such as "true", gives "false". The
    // answer travels to the callback in request_.value.
    request_.value = !followed.isNull() && followed.node()->kind == JsonKind::Bool && followed.asBool() ? "true"
                                                                                                      : "false";
    finishStep("check_follow");
}

void TwitterHandler::onFollowCreated(const std::string& body) {
    JsonDocument document(body);
    const JsonNode name = document.find("screen_name");
    request_.value =
        !name.isNull() && name.asString() == getAccountName(stored(kAccountKey)) ? "true" : "false";
    finishStep("follow");
}

void TwitterHandler::onNotificationUpdated(const std::string& body) {
    JsonDocument document(body);
    const JsonNode name = document.find("relationship").find("target").find("screen_name");
    request_.value =
        !name.isNull() && name.asString() == getAccountName(stored(kAccountKey)) ? "true" : "false";
    finishStep("enable_device_notification");
}

// The paths must match those given to sendRequest, as nothing else links an answer to its step.
// The query is cut off first because the follow lookup, a GET, is sent with one.
void TwitterHandler::onResponse(const ofxHttpResponse& response) {
    const std::string path = pathOf(response.url);
    if (path == "/oauth/request_token") {
        onRequestToken(response.body);
    } else if (path == "/oauth/access_token") {
        onAccessToken(response.body);
    } else if (path == "/1.1/statuses/update.json") {
        report(false, "");
        finish();
    } else if (path == "/1.1/friendships/lookup.json") {
        onFollowLookup(response.body);
    } else if (path == "/1.1/friendships/create.json") {
        onFollowCreated(response.body);
    } else if (path == "/1.1/friendships/update.json") {
        onNotificationUpdated(response.body);
    } else {
        finish();
    }
}

void TwitterHandler::onError(const ofxHttpResponse& /*response*/) {
    // After an error in fetching the request token no page will be opened, so the listener would
    // wait for nothing.
    if (listening_) {
        listening_ = false;
        if (socialServices().login != nullptr) socialServices().login->abandon();
    }
    if (request_.action == "connect") disconnect(callback_);
    finish();
}

std::string TwitterHandler::buildAuthorizationHeader(const std::string& method, const std::string& url,
                                                     const oauth1::Params& params, const std::string& consumerKey,
                                                     const std::string& consumerSecret, const std::string& token,
                                                     const std::string& tokenSecret, const std::string& callback,
                                                     const std::string& nonce, int64_t timestamp) {
    oauth1::Params oauth;
    if (!callback.empty()) oauth["oauth_callback"] = callback;
    oauth["oauth_consumer_key"] = consumerKey;
    oauth["oauth_nonce"] = nonce;
    oauth["oauth_signature_method"] = "HMAC-SHA1";
    oauth["oauth_timestamp"] = std::to_string(timestamp);
    oauth["oauth_version"] = "1.0";
    // A token of one character or less is left out, as in the first login request, where
    // clearCredentials has just emptied it.
    const bool withToken = token.size() > 1;
    if (withToken) oauth["oauth_token"] = token;
    // The signature covers the OAuth fields and the request's own parameters, but the latter stay
    // out of the header: oauth_verifier, for example, is signed here and sent in the body.
    // oauth_signature is added last because it cannot cover itself.
    oauth1::Params signed_ = oauth;
    for (const auto& [key, value] : params) signed_.emplace(key, value);  // the OAuth value wins
    oauth["oauth_signature"] =
        oauth1::signature(method, url, signed_, consumerSecret, tokenSecret.size() > 1 ? tokenSecret : "");
    return oauth1::headerValue(oauth);
}

// Without an HTTP service this goes through onError to finish and deletes the handler, so callers
// must do nothing after it.
void TwitterHandler::sendRequest(const std::string& method, const std::string& path, const oauth1::Params& params) {
    const SocialServices& services = socialServices();
    if (services.http == nullptr) {
        onError(ofxHttpResponse());
        return;
    }
    std::string scheme;
    std::string host;
    splitBase(services.twitterApiUrl, scheme, host);
    const int64_t now = services.clock ? services.clock() : static_cast<int64_t>(time(nullptr));
    // The address is signed without the query, whose fields enter the signature through params.
    // What is sent below must therefore be the same pairs.
    const std::string header = buildAuthorizationHeader(
        method, scheme + "://" + host + path, params, services.twitterConsumerKey, services.twitterConsumerSecret,
        stored(kTokenKey), stored(kSecretKey), path == "/oauth/request_token" ? loginCallback_ : std::string(),
        oauth1::makeNonce(), now);
    const std::map<std::string, std::string> headers = {
        {"Authorization", header}, {"Content-Type", "application/x-www-form-urlencoded"}};
    const std::string query = joinQuery(params);
    const bool get = method == "GET";
    // A GET for screen_name "abc" goes to "/1.1/friendships/lookup.json?screen_name=abc" with an
    // empty body; a POST keeps the bare path and carries the pairs in the body.
    services.http->sendRequest(get ? 1 : 2, host, get && !query.empty() ? path + "?" + query : path, headers,
                               get ? std::string() : query, this, scheme, ofxHttpUtils::kCommandBodyLimit);
}
