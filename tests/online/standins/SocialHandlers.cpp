/*
 * Answers two sign-in services and the calls made with their tokens, all from memory. For
 * Facebook, the dialog stores a code with its challenge, the token call trades the code for a
 * token, and most Graph paths look that token up. For the microblog, a request token gets a secret
 * and a callback, authenticating adds a verifier, and the access call swaps them for an access
 * token whose secret signs later calls. Each answer holds its handler's mutex from start to end,
 * so nothing called from it may lock again.
 */
#include "online/standins/SocialHandlers.h"

#include <sstream>

#include <Poco/Base64Encoder.h>
#include <Poco/HMACEngine.h>
#include <Poco/SHA1Engine.h>
#include <Poco/SHA2Engine.h>

namespace standins {

namespace {

Answer json(int status, const std::string& body) { return Answer{status, body, "application/json", {}}; }

// Joins query and body fields into one map; on a shared name the body wins. The body is decoded as
// a form whatever its content type says.
std::map<std::string, std::string> formOf(const RecordedRequest& request) {
    std::map<std::string, std::string> fields = request.params;
    for (const auto& [key, value] : decodeQuery(request.body)) fields[key] = value;
    return fields;
}

std::string field(const std::map<std::string, std::string>& fields, const std::string& name) {
    auto found = fields.find(name);
    return found != fields.end() ? found->second : std::string();
}

// The url form, without padding, is what a PKCE challenge uses: a 32-byte digest gives 43
// characters. The plain form keeps the padding, so a 20-byte HMAC-SHA1 digest gives 28, the last
// one "=".
std::string base64(const unsigned char* bytes, size_t size, bool url) {
    std::ostringstream out;
    Poco::Base64Encoder encoder(out, url ? Poco::BASE64_URL_ENCODING | Poco::BASE64_NO_PADDING : 0);
    // Without this Poco breaks long output into lines, and a line break inside the text would
    // spoil a comparison.
    encoder.rdbuf()->setLineLength(0);
    encoder.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    // Writes out the last incomplete group of three bytes. A 32-byte digest leaves two bytes over,
    // which would otherwise be missing from the result.
    encoder.close();
    return out.str();
}

// Compares names without regard to case, as HTTP header names require, and gives an empty string
// when none matches. The casts matter because tolower is undefined for negative char values.
std::string header(const RecordedRequest& request, const std::string& name) {
    for (const auto& [key, value] : request.headers) {
        if (key.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < key.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(key[i])) != std::tolower(static_cast<unsigned char>(name[i])))
                same = false;
        if (same) return value;
    }
    return std::string();
}

}  // namespace

// --- Facebook -------------------------------------------------------------------------------------

StandInServer::Handler FacebookHandler::handler() {
    return [this](const RecordedRequest& request) { return answer(request); };
}

// Stays set until a share with a known token uses it up; other paths and shares with an unknown
// token leave it waiting.
void FacebookHandler::failNextShareWith2500() {
    std::lock_guard<std::mutex> guard(lock_);
    fail2500_ = true;
}

void FacebookHandler::setLoginRedirects(bool redirects) {
    std::lock_guard<std::mutex> guard(lock_);
    redirects_ = redirects;
}

void FacebookHandler::setUserId(const std::string& id) {
    std::lock_guard<std::mutex> guard(lock_);
    userId_ = id;
}

void FacebookHandler::addPage(const std::string& name) {
    std::lock_guard<std::mutex> guard(lock_);
    pages_.insert(name);
}

std::vector<std::string> FacebookHandler::postedMessages() const {
    std::lock_guard<std::mutex> guard(lock_);
    return posted_;
}

std::string FacebookHandler::lastToken() const {
    std::lock_guard<std::mutex> guard(lock_);
    return lastToken_;
}

Answer FacebookHandler::answer(const RecordedRequest& request) {
    std::lock_guard<std::mutex> guard(lock_);
    const auto fields = formOf(request);
    if (request.path == "/dialog/oauth") {
        const std::string redirect = field(fields, "redirect_uri");
        if (field(fields, "client_id") != appId_ || redirect.empty()) return json(400, "{\"error\":\"client\"}");
        if (!redirects_) return Answer{200, "<html>sign in</html>", "text/html", {}};
        // One counter numbers codes, tokens and posts alike, so a run may give code1, short2,
        // long3, post4.
        const std::string code = "code" + std::to_string(++counter_);
        // Empty when the client sent no challenge. No verifier can match that, so such a code can
        // be redeemed only with the secret.
        codes_[code] = field(fields, "code_challenge");
        // Facebook ends its redirects with this fragment. A client that reads to the end of the
        // address would take "#_=_" as part of the state.
        const std::string location = redirect + "?code=" + code + "&state=" + field(fields, "state") + "#_=_";
        return Answer{302, "", "text/plain", {{"Location", location}}};
    }
    if (request.path == "/oauth/access_token") {
        if (field(fields, "grant_type") == "fb_exchange_token") {
            const std::string old = field(fields, "fb_exchange_token");
            // The empty test is needed because an absent client_secret also reads as empty and
            // would equal an unset secret. The old token stays valid after the exchange.
            if (secret_.empty() || field(fields, "client_secret") != secret_ || tokens_.count(old) == 0)
                return json(400, "{\"error\":{\"code\":190}}");
            const std::string token = "long" + std::to_string(++counter_);
            tokens_.insert(token);
            lastToken_ = token;
            return json(200, "{\"access_token\":\"" + token + "\",\"token_type\":\"bearer\"}");
        }
        auto code = codes_.find(field(fields, "code"));
        if (code == codes_.end() || field(fields, "client_id") != appId_) return json(400, "{\"error\":{\"code\":100}}");
        // The verifier must hash to the dialog's challenge; a confidential client may send the secret instead.
        const std::string verifier = field(fields, "code_verifier");
        Poco::SHA2Engine sha(Poco::SHA2Engine::SHA_256);
        sha.update(verifier);
        const auto& digest = sha.digest();
        // An empty verifier is ruled out on its own, since SHA-256 gives a digest for empty input
        // as well.
        const bool pkce = !verifier.empty() && base64(digest.data(), digest.size(), true) == code->second;
        // Reached when the verifier is missing or wrong; the right secret then still passes. A
        // refusal leaves the code in place, so the client can try again with it.
        if (!pkce && (secret_.empty() || field(fields, "client_secret") != secret_))
            return json(400, "{\"error\":{\"code\":101}}");
        // A code works once. It is erased only now because the check above still reads the
        // challenge through this iterator.
        codes_.erase(code);
        const std::string token = "short" + std::to_string(++counter_);
        tokens_.insert(token);
        lastToken_ = token;
        return json(200, "{\"access_token\":\"" + token + "\",\"token_type\":\"bearer\"}");
    }
    // What follows is the Graph part, where the token may come from the query or the body.
    const std::string token = field(fields, "access_token");
    const bool known = tokens_.count(token) != 0;
    if (request.path == "/me") {
        if (!known) return json(400, "{\"error\":{\"code\":190}}");
        return json(200, "{\"id\":\"" + userId_ + "\",\"name\":\"Player\"}");
    }
    if (request.path == "/me/feed") {
        if (!known) return json(400, "{\"error\":{\"code\":190}}");
        if (fail2500_) {
            fail2500_ = false;
            // The token dies with the failed share, so a retry with it gets code 190 and the
            // client has to obtain a new one. The message is not recorded.
            tokens_.erase(token);
            return json(400, "{\"error\":{\"message\":\"token\",\"code\":2500}}");
        }
        posted_.push_back(field(fields, "message"));
        return json(200, "{\"id\":\"post" + std::to_string(++counter_) + "\"}");
    }
    if (request.path == "/me/scores" || request.path.rfind("/me/zentri-alto:", 0) == 0 ||
        request.path == "/me/achievements") {
        if (!known) return json(400, "{\"error\":{\"code\":190}}");
        return json(200, "{\"success\":true}");
    }
    if (request.path.rfind("/me/likes/", 0) == 0) {
        if (!known) return json(400, "{\"error\":{\"code\":190}}");
        // Ten is the length of "/me/likes/", so "/me/likes/abc" gives "abc".
        const std::string page = request.path.substr(10);
        return json(200, pages_.count(page) != 0 ? "{\"data\":[{\"id\":\"" + page + "\"}]}" : "{\"data\":[]}");
    }
    // Any other path is taken as a page name after its slash and needs no token. The path must not
    // be empty, or substr throws.
    const std::string page = request.path.substr(1);
    if (pages_.count(page) != 0) return json(200, "{\"id\":\"1\",\"username\":\"" + page + "\"}");
    return json(404, "{\"error\":{\"code\":803}}");
}

// --- the microblog --------------------------------------------------------------------------------

StandInServer::Handler MicroblogHandler::handler() {
    return [this](const RecordedRequest& request) { return answer(request); };
}

std::vector<std::string> MicroblogHandler::statuses() const {
    std::lock_guard<std::mutex> guard(lock_);
    return statuses_;
}

size_t MicroblogHandler::rejected() const {
    std::lock_guard<std::mutex> guard(lock_);
    return rejected_;
}

void MicroblogHandler::setFollowed(bool followed) {
    std::lock_guard<std::mutex> guard(lock_);
    followed_ = followed;
}

// Leaves only letters, digits and the four marks of RFC 3986 unencoded and works byte by byte: "/"
// is 0x2F and becomes "%2F", a space "%20" and not "+". The unsigned type keeps c >> 4 within 0 to
// 15 for bytes above 127.
std::string MicroblogHandler::percentEncode(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string MicroblogHandler::signature(const std::string& method, const std::string& url,
                                        const std::multimap<std::string, std::string>& params,
                                        const std::string& consumerSecret, const std::string& tokenSecret) {
    // RFC 5849 3.4.1.3.2: encode, then sort by encoded name and value.
    std::vector<std::pair<std::string, std::string>> encoded;
    for (const auto& [key, value] : params) encoded.emplace_back(percentEncode(key), percentEncode(value));
    // The multimap's order can't stand in for this sort: it goes by the raw names, and equal names
    // keep the order of insertion instead of that of their values.
    std::sort(encoded.begin(), encoded.end());
    std::string normalized;
    for (const auto& [key, value] : encoded) {
        if (!normalized.empty()) normalized += '&';
        normalized += key + "=" + value;
    }
    // Names and values end up encoded twice, as the standard wants: "a b" is "a%20b" in the
    // normalized text and "a%2520b" in the base string.
    const std::string base = method + "&" + percentEncode(url) + "&" + percentEncode(normalized);
    // The "&" stays even when there is no token secret, as in the call for a request token, where
    // the key is the consumer secret followed by "&".
    Poco::HMACEngine<Poco::SHA1Engine> hmac(percentEncode(consumerSecret) + "&" + percentEncode(tokenSecret));
    hmac.update(base);
    const auto& digest = hmac.digest();
    return base64(digest.data(), digest.size(), false);
}

std::map<std::string, std::string> MicroblogHandler::parseHeader(const std::string& text) {
    std::map<std::string, std::string> fields;
    // Another scheme or a missing header gives no fields, which then fails the signature check in
    // answer.
    if (text.rfind("OAuth ", 0) != 0) return fields;
    size_t pos = 6;
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == ',')) ++pos;
        const size_t eq = text.find("=\"", pos);
        if (eq == std::string::npos) break;
        const size_t close = text.find('"', eq + 2);
        // A field cut off before its closing quote ends the parsing; the fields read so far are
        // kept.
        if (close == std::string::npos) break;
        // Each half is completed to a full pair so that decodeQuery can decode it:
        // oauth_nonce="ab" becomes "oauth_nonce=x" and "x=ab", and the name is taken from the
        // first, the value from the second.
        const auto decodedKey = decodeQuery(text.substr(pos, eq - pos) + "=x");
        const auto decodedValue = decodeQuery("x=" + text.substr(eq + 2, close - eq - 2));
        if (!decodedKey.empty() && !decodedValue.empty())
            fields[decodedKey.begin()->first] = decodedValue.begin()->second;
        pos = close + 1;
    }
    return fields;
}

Answer MicroblogHandler::answer(const RecordedRequest& request) {
    std::lock_guard<std::mutex> guard(lock_);
    const auto fields = formOf(request);
    // Handled before the signature check, because a browser opens this address and signs nothing.
    if (request.path == "/oauth/authenticate") {
        const std::string token = field(fields, "oauth_token");
        auto callback = callbacks_.find(token);
        if (callback == callbacks_.end()) return Answer{400, "unknown token", "text/plain", {}};
        const std::string verifier = "verifier" + std::to_string(++counter_);
        // Authenticating again replaces the verifier, so only the latest one is accepted for this
        // token.
        verifiers_[token] = verifier;
        // A callback that already has a query is continued with "&", one without gets "?".
        const char join = callback->second.find('?') == std::string::npos ? '?' : '&';
        return Answer{302, "", "text/plain",
                      {{"Location", callback->second + join + "oauth_token=" + token + "&oauth_verifier=" + verifier}}};
    }
    // Every interface call is signed.
    auto oauth = parseHeader(header(request, "Authorization"));
    const std::string given = field(oauth, "oauth_signature");
    const std::string token = field(oauth, "oauth_token");
    // A multimap, because a name may occur both in the header and among the form fields, and each
    // occurrence counts in the signature. The signature can't cover itself, and the standard
    // leaves out the realm.
    std::multimap<std::string, std::string> params;
    for (const auto& [key, value] : oauth)
        if (key != "oauth_signature" && key != "realm") params.emplace(key, value);
    for (const auto& [key, value] : fields) params.emplace(key, value);
    // Built without the query, whose parameters are already in fields and so are signed as
    // parameters.
    const std::string url = "http://" + header(request, "Host") + request.path;
    auto secret = secrets_.find(token);
    // Empty for a call without a token, which is right for the first step, and also for an unknown
    // token, which the check below refuses separately.
    const std::string tokenSecret = secret != secrets_.end() ? secret->second : std::string();
    const std::string replayKey = field(oauth, "oauth_nonce") + "/" + field(oauth, "oauth_timestamp");
    const bool signedRight = field(oauth, "oauth_consumer_key") == consumerKey_ &&
                             field(oauth, "oauth_signature_method") == "HMAC-SHA1" &&
                             field(oauth, "oauth_version") == "1.0" && !field(oauth, "oauth_nonce").empty() &&
                             given == signature(request.method, url, params, consumerSecret_, tokenSecret);
    if (!signedRight || seen_.count(replayKey) != 0 || (!token.empty() && secret == secrets_.end())) {
        // Counts just the refusals made here, not the 401 answers further down.
        ++rejected_;
        return json(401, "{\"errors\":[{\"code\":32}]}");
    }
    // Only a call that passed is remembered, so a wrongly signed one does not use up its nonce. A
    // call refused further down does.
    seen_.insert(replayKey);
    if (request.path == "/oauth/request_token") {
        const std::string callback = field(oauth, "oauth_callback");
        if (callback.empty()) return json(400, "{}");
        const std::string requestToken = "rt" + std::to_string(++counter_);
        // Uses the number just taken without raising it, so the token and its secret match: rt1
        // goes with rs1.
        secrets_[requestToken] = "rs" + std::to_string(counter_);
        callbacks_[requestToken] = callback;
        return Answer{200,
                      "oauth_token=" + requestToken + "&oauth_token_secret=" + secrets_[requestToken] +
                          "&oauth_callback_confirmed=true",
                      "application/x-www-form-urlencoded", {}};
    }
    if (request.path == "/oauth/access_token") {
        auto verifier = verifiers_.find(token);
        // The verifier is looked for in the query and body, not in the Authorization header. A
        // token that was never authenticated has none and ends here as well.
        if (verifier == verifiers_.end() || verifier->second != field(fields, "oauth_verifier"))
            return json(401, "{}");
        // The request token is used up: with its secret gone, another call signed with it fails
        // the check above.
        verifiers_.erase(verifier);
        callbacks_.erase(token);
        secrets_.erase(token);
        const std::string accessToken = "at" + std::to_string(++counter_);
        secrets_[accessToken] = "as" + std::to_string(counter_);
        access_.insert(accessToken);
        return Answer{200,
                      "oauth_token=" + accessToken + "&oauth_token_secret=" + secrets_[accessToken] +
                          "&user_id=4242&screen_name=player",
                      "application/x-www-form-urlencoded", {}};
    }
    // A request token has a secret and so passes the signature check; this keeps it, and calls
    // without a token, away from the interface below.
    if (access_.count(token) == 0) return json(401, "{}");
    if (request.path == "/1.1/statuses/update.json") {
        statuses_.push_back(field(fields, "status"));
        return json(200, "{\"id\":1}");
    }
    const std::string screenName = field(fields, "screen_name");
    // Reports a follow only if followed_ is set and the name asked for is account_; another name
    // gets false.
    if (request.path == "/1.1/friendships/lookup.json")
        return json(200, std::string("{\"relationship\":{\"target\":{\"screen_name\":\"") + screenName +
                             "\",\"followed_by\":" + (followed_ && screenName == account_ ? "true" : "false") + "}}}");
    // This and the next path only echo the name. They leave followed_ alone, so a lookup changes
    // only through setFollowed.
    if (request.path == "/1.1/friendships/create.json") return json(200, "{\"screen_name\":\"" + screenName + "\"}");
    if (request.path == "/1.1/friendships/update.json")
        return json(200, "{\"relationship\":{\"target\":{\"screen_name\":\"" + screenName + "\"}}}");
    return json(404, "{}");
}

}  // namespace standins
