/*
 * Runs the subscription bonus from the button to the verdict, reaching the program through one
 * shared SubscribeServices. init picks the pack, activate marks the bonus and sends the mail, and
 * check asks the server and keeps a callback. The answer comes back through onResponse or onError,
 * and both end in deliver, which hands out 0, 1 or -1.
 */
#include "online/BonusHandlerSubscribe.h"

#include <ctime>

#include "foundation/Config.h"
#include "foundation/JsonDocument.h"
#include "foundation/StringUtils.h"
#include "shop/Commodities.h"

SubscribeServices& subscribeServices() {
    // Built at the first call and shared by all handlers; unset members stay null or empty, so
    // users test them.
    static SubscribeServices services;
    return services;
}

namespace {
int64_t now() {
    const SubscribeServices& services = subscribeServices();
    return services.clock ? services.clock() : static_cast<int64_t>(std::time(nullptr));
}
}  // namespace

BonusHandlerSubscribe::~BonusHandlerSubscribe() {
    // The HTTP side holds a plain pointer to this handler, so it must be withdrawn before the
    // object goes.
    if (listening_ && subscribeServices().http != nullptr) subscribeServices().http->removeListener(this);
}

void BonusHandlerSubscribe::init(const JsonDocument& bonus) {
    pack_.reset();
    Commodities* goods = subscribeServices().goods;
    const JsonNode id = bonus.find("id");
    if (goods == nullptr || id.isNull()) return;
    const BonusPack* found = goods->findBonusPack(id.asString());
    if (found == nullptr) return;
    // An own copy, so that the default stat below leaves the shop's pack unchanged. On the earlier
    // returns pack_ stays null.
    pack_ = std::make_unique<BonusPack>(*found);
    if (pack_->stat.empty()) pack_->stat = "subscribe";
}

void BonusHandlerSubscribe::activate(const std::string& key) {
    SubscribeServices& services = subscribeServices();
    if (services.config != nullptr) setShopBonusState(*services.config, key, 1, false, now());
    if (services.startChecker) services.startChecker();
    if (services.sendMail && services.config != nullptr)
        services.sendMail(services.config->getString(kRecipientKey), "Subscribe",
                          "{" + (services.udid ? services.udid() : std::string()) + "}");
}

void BonusHandlerSubscribe::check(const std::string& key, std::function<void(int32_t result)> done) {
    SubscribeServices& services = subscribeServices();
    {
        // The block releases lock_ before deliver, which takes the same non-recursive mutex.
        std::lock_guard<std::mutex> guard(lock_);
        key_ = key;
        done_ = std::move(done);
    }
    if (services.http == nullptr || services.serverBaseUrl.empty()) {
        deliver(1);
        return;
    }
    listening_ = true;
    services.http->addUrl(services.serverBaseUrl + "?cmd=check_email&udid=" +
                              urlEncode(services.udid ? services.udid() : std::string()),
                          this, ofxHttpUtils::kCommandBodyLimit);
}

int32_t BonusHandlerSubscribe::judgeAnswer(int status, const std::string& body, Config& config, const std::string& key,
                                           int64_t at, std::string& text) {
    text.clear();
    const std::string answer = trimString(body);
    // Not confirmed yet (or no sound answer): not earned, the bonus stays waiting for its check.
    if (status != 200 || answer.empty() || answer == "0") return 1;
    // The first confirmed answer gives 0 and sets the flag; a later one finds it set and gives -1.
    // The state is written in both cases.
    int32_t result = 0;
    if (config.getBool(kGrantedKey)) {
        result = -1;
        text = "greed is very bad";
    }
    config.setBool(kGrantedKey, true);
    setShopBonusState(config, key, 2, true, at);
    return result;
}

void BonusHandlerSubscribe::onResponse(const ofxHttpResponse& response) {
    Config* config = subscribeServices().config;
    if (config == nullptr) {
        deliver(1);
        return;
    }
    std::string key;
    {
        std::lock_guard<std::mutex> guard(lock_);
        key = key_;
    }
    std::string text;
    deliver(judgeAnswer(response.status, response.body, *config, key, now(), text));
}

void BonusHandlerSubscribe::onError(const ofxHttpResponse& /*response*/) { deliver(1); }

void BonusHandlerSubscribe::deliver(int32_t result) {
    std::function<void(int32_t)> done;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Swapped out under the lock and called outside it: the callback runs once and may itself
        // start another check.
        done.swap(done_);
    }
    if (done) done(result);
}
