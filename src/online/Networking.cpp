/*
 * Sends signed commands to the game server and acts on the answers. Each command is a query that
 * starts with "?cmd=", gets its signature from signQuery and goes to the HTTP client with this
 * object as listener. Answers arrive on the client's worker thread, are told apart by the command
 * in their address and are passed to the main thread before they touch the delegate or the config.
 * Rewards come as a running total, of which only the growth since the stored total is granted.
 */
#include "online/Networking.h"

#include <algorithm>
#include <cctype>

#include "foundation/Config.h"
#include "foundation/Digest.h"
#include "foundation/StringUtils.h"
#include "kit/ofUtils.h"
#include "platform/Device.h"

namespace {

// The decimal number that is the whole body (a line end may follow); false for anything else.
bool readTotal(const std::string& body, uint32_t& total) {
    std::string text = body;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    // UINT32_MAX has 10 digits, so longer text is refused, and 10 digits cannot overflow the
    // 64-bit sum. 4294967295 passes, 4294967296 fails the range check below.
    if (text.empty() || text.size() > 10) return false;
    uint64_t value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > UINT32_MAX) return false;
    total = static_cast<uint32_t>(value);
    return true;
}

// The cast to unsigned char is needed because tolower is undefined for negative values.
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

ServerIdentity serverIdentityOf(Device& device) {
    ServerIdentity identity;
    identity.udid = device.getUDID();
    identity.version = device.getVersion();
    identity.platform = device.getPlatform();
    identity.store = device.getStore();
    identity.gameType = gameTypeName(device.getGameType());
    identity.gameId = device.getGameID();
    identity.shortGameId = device.getShortGameID();
    identity.pushToken = device.getPushToken();
    identity.region = device.getRegion();
    identity.timeZone = device.getTimeZone();
    identity.deviceDesc = device.getDeviceDesc();
    identity.resolution = device.getDeviceResolution();
    return identity;
}

Networking::Networking(NetworkingServices services) : services_(std::move(services)) {}

Networking::~Networking() {
    // No answer reaches a client that is going.
    if (services_.http != nullptr) services_.http->removeListener(this);
}

// Starts without a separator, so callers end their own part with "&".
std::string Networking::makeCommonQuery() const {
    const ServerIdentity id = services_.identity ? services_.identity() : ServerIdentity();
    return "udid=" + id.udid + "&version=" + id.version + "&platform=" + id.platform + "&store=" + id.store +
           "&game_type=" + id.gameType + "&game_id=" + id.gameId;
}

// The hash covers the query exactly as sent, followed by the salt. The signature must be appended
// last, since a parameter added after it would not be covered.
std::string Networking::signQuery(const std::string& query) const {
    return "&sig=" + md5Hex(query + services_.signatureSalt);
}

// Platform and game type are lowered, the short id is kept as it is: "ab", "IOS" and "FREE" give
// "?post_type=ab_ios_free".
std::string Networking::makeShareLink() const {
    const ServerIdentity id = services_.identity ? services_.identity() : ServerIdentity();
    return services_.socialAppPageUrl + "?post_type=" + id.shortGameId + "_" + lower(id.platform) + "_" +
           lower(id.gameType);
}

void Networking::send(const std::string& query) {
    // Without a client or a server address the command is dropped silently, and no listener hears
    // of it.
    if (services_.http == nullptr || services_.serverBaseUrl.empty()) return;
    services_.http->addUrl(services_.serverBaseUrl + query + signQuery(query), this, ofxHttpUtils::kCommandBodyLimit);
}

void Networking::requestConfig() {
    send("?cmd=get_config&" + makeCommonQuery());
}

void Networking::sendStartGame() {
    const ServerIdentity id = services_.identity ? services_.identity() : ServerIdentity();
    const std::string language = services_.language ? services_.language() : std::string();
    const uint32_t opened = services_.openedElements ? services_.openedElements() : 0;
    send("?cmd=start_game&" + makeCommonQuery() + "&token=" + urlEncode(id.pushToken) + "&lang=" + language +
         "&region=" + urlEncode(id.region) + "&timezone=" + id.timeZone + "&tags=" + "&progress=" +
         std::to_string(opened) + "&device=" + urlEncode(id.deviceDesc) + "&scr=" + id.resolution);
}

void Networking::sendPushToken(const std::string& token) {
    send("?cmd=set_token&" + makeCommonQuery() + "&token=" + urlEncode(token));
}

void Networking::requestReward() {
    send("?cmd=reward&" + makeCommonQuery());
}

void Networking::sendSignedForm(const ofxHttpForm& record) {
    if (services_.http == nullptr || services_.serverBaseUrl.empty()) return;
    // The caller's record stays unsigned, so sending it again does not sign it twice. Its listener
    // is kept, so the answer goes there and not to this object.
    ofxHttpForm copy = record;
    // The signature is computed from the action before the server address is put in front.
    copy.action = services_.serverBaseUrl + record.action + signQuery(record.action);
    services_.http->addForm(std::move(copy));
}

void Networking::onMainThread(std::function<void()> work) {
    // Without a way to the main thread the work is dropped; it must not run here, on the worker
    // thread.
    if (services_.toMainThread) services_.toMainThread(std::move(work));
}

void Networking::onResponse(const ofxHttpResponse& response) {
    if (response.status != 200) return;
    const std::string& url = response.url;
    // A copy, because the work runs after this call has returned and the response may be gone by
    // then.
    const std::string body = response.body;
    // The "?" matches because cmd is the first parameter of every query built here. Answers to
    // set_token match no branch and are ignored.
    if (url.find("?cmd=get_config") != std::string::npos) {
        onMainThread([this, body] {
            // The delegate is looked up when the work runs, so one set or cleared in the meantime
            // is respected.
            if (delegate_ != nullptr) delegate_->onConfigReceived(body);
        });
    } else if (url.find("?cmd=start_game") != std::string::npos) {
        onMainThread([this, body] {
            if (delegate_ != nullptr) delegate_->onStartGameReceived(body);
        });
    } else if (url.find("?cmd=reward") != std::string::npos) {
        onMainThread([this, body] { applyRewardTotal(body); });
    }
}

// A lost reward answer needs no handling: the next total that arrives still contains the missed
// gain.
void Networking::onError(const ofxHttpResponse& response) {
    // A lost configuration still tells the delegate, with nothing in it.
    if (response.url.find("?cmd=get_config") != std::string::npos)
        onMainThread([this] {
            if (delegate_ != nullptr) delegate_->onConfigReceived(std::string());
        });
}

void Networking::applyRewardTotal(const std::string& body) {
    Config* config = services_.config;
    if (config == nullptr) return;
    uint32_t total = 0;
    if (!readTotal(body, total)) {
        ofLog(OF_LOG_WARNING, "the server's reward total is not a number and is ignored");
        return;
    }
    const uint32_t previous = config->getUInt(kRewardTotalKey);
    // An equal or lower total grants nothing and leaves the stored one alone, so a repeated answer
    // is harmless. With 100 stored, a total of 130 gives a gain of 30.
    if (total > previous) {
        const uint32_t gain = total - previous;
        // The total, the pending amount and the grant reach the file in one save, so a crash can
        // neither grant twice nor lose the grant.
        config->setUInt(kRewardTotalKey, total);
        const uint32_t pending = config->getUInt(kRewardPendingKey);
        // Stops at UINT32_MAX instead of wrapping round to a small amount.
        config->setUInt(kRewardPendingKey, pending > UINT32_MAX - gain ? UINT32_MAX : pending + gain);
        if (services_.grantMana) services_.grantMana(gain);
        if (!config->save())
            ofLog(OF_LOG_ERROR, "the reward cannot be saved yet; the next frames try again");
        if (services_.rewardReceived) services_.rewardReceived(gain);
    }
    // Reached without a gain too, so an amount left pending earlier is still shown.
    showPendingReward();
}

void Networking::showPendingReward() {
    Config* config = services_.config;
    const uint32_t pending = config->getUInt(kRewardPendingKey);
    if (pending == 0 || !services_.showReward) return;
    // A box shows a signed amount: a hostile total shows the most it can hold, never a negative one.
    services_.showReward(std::min<uint32_t>(pending, static_cast<uint32_t>(INT32_MAX)));
    // Cleared only after the box was asked for: if the game ends in between, the amount is shown
    // again but not granted again, because the stored total has already moved on.
    config->setUInt(kRewardPendingKey, 0);
    config->save();
}
