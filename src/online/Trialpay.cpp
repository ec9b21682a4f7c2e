/*
 * Polls the game server for mana owed by the offer wall, and runs the button that opens the wall's
 * page. The poller thread sends a request, parses the amount in the answer and passes the grant to
 * the main thread, where the packs and the goods are touched. Stopping is final: it sets a flag,
 * wakes the pause, aborts the request and joins the thread. The button shares no state with the
 * poller; it reads the page's address and the identity from offerWallPage().
 */
#include "online/Trialpay.h"

#include <cctype>
#include <climits>

#include "foundation/StringUtils.h"
#include "kit/ofUtils.h"
#include "shop/BonusPack.h"
#include "shop/Commodities.h"
#include "shop/ShopServices.h"

// The parameter map sorts the names, so the address is the same for the same input. Base "b",
// first "?" and {x: 1, y: 2} give "b?x=1&y=2". Names are not encoded, only values.
std::string buildQueryUrl(const std::string& base, const std::map<std::string, std::string>& parameters,
                          const std::string& first) {
    std::string url = base;
    bool head = true;
    for (const auto& [name, value] : parameters) {
        url += head ? first : "&";
        url += name + "=" + urlEncode(value);
        head = false;
    }
    return url;
}

// --- the poller ----------------------------------------------------------------------------------

TrialpayMng::TrialpayMng(std::string serverBaseUrl, HttpSettings http, OfferWallServices services)
    : serverBaseUrl_(std::move(serverBaseUrl)), services_(std::move(services)), client_(http, kAnswerLimit) {}

TrialpayMng::~TrialpayMng() {
    stop();
}

void TrialpayMng::start() {
    std::lock_guard<std::mutex> guard(threadLock_);
    // A running poller is left alone, and one that was stopped does not start again since
    // stopping_ is not reset.
    if (thread_.joinable() || stopping_) return;
    thread_ = std::thread([this] { threadedFunction(); });
}

void TrialpayMng::stop() {
    {
        std::lock_guard<std::mutex> guard(threadLock_);
        // Changed under the mutex that the waiting thread uses, so the wake-up cannot fall between
        // its check of the flag and its sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    client_.abort();
    // A thread cannot join itself, so a stop() called on the poller's own thread skips the join.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool TrialpayMng::waitOrStop(std::chrono::milliseconds pause) {
    // A pause service replaces the wait entirely, and its result alone then decides here whether
    // the loop ends.
    if (services_.pause) return services_.pause(pause);
    std::unique_lock<std::mutex> guard(threadLock_);
    return wake_.wait_for(guard, pause, [this] { return stopping_; });
}

void TrialpayMng::threadedFunction() {
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(threadLock_);
            // Checked before the poll too, so a stop that comes before the first round sends no
            // request.
            if (stopping_) return;
        }
        pollOnce();
        if (waitOrStop(kPollInterval)) return;
    }
}

std::string TrialpayMng::buildPollUrl() const {
    std::map<std::string, std::string> parameters;
    if (services_.identity) parameters = services_.identity();
    std::map<std::string, std::string> query;
    // The names are picked one by one, so further entries of the identity stay out of the query.
    // One that is missing becomes an empty value.
    for (const char* name : {"game_id", "game_type", "platform", "store", "udid"}) query[name] = parameters[name];
    query["amount"] = "0";
    // The base already has its "?", hence "&" before the first pair.
    return buildQueryUrl(serverBaseUrl_ + "?cmd=get_ads_reward&ads=trialpay", query, "&");
}

void TrialpayMng::pollOnce() {
    client_.send(this, 1, buildPollUrl(), {}, "");
}

// Text after the digits is ignored: " 12abc" gives 12, "-5" gives -5, and "abc" or "+-5" gives 0.
int32_t TrialpayMng::parseAmount(const std::string& body) {
    size_t at = 0;
    while (at < body.size() && std::isspace(static_cast<unsigned char>(body[at]))) ++at;
    bool negative = false;
    if (at < body.size() && (body[at] == '+' || body[at] == '-')) negative = body[at++] == '-';
    int64_t value = 0;
    bool digits = false;
    // The value stops growing once it is past INT32_MAX, so the 64-bit sum cannot overflow however
    // long the number is. "99999999999" stops at 9999999999 and comes out as INT32_MAX.
    for (; at < body.size() && std::isdigit(static_cast<unsigned char>(body[at])); ++at) {
        digits = true;
        // A number past the 32-bit range is held at its end.
        if (value <= INT32_MAX) value = value * 10 + (body[at] - '0');
    }
    if (!digits) return 0;
    // A value of 2147483648 is already past INT32_MAX, and its negative is exactly INT32_MIN, so
    // the lower end is right as well.
    if (negative) return value > INT32_MAX ? INT32_MIN : static_cast<int32_t>(-value);
    return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

void TrialpayMng::onResponse(const ofxHttpResponse& response) {
    if (response.status != 200) return;
    // This runs on the polling thread. The work handed on holds a plain pointer to this object,
    // which must still exist when the main thread runs it.
    const int32_t amount = parseAmount(response.body);
    if (amount < 1) return;
    // The grant belongs to the main thread.
    if (services_.toMainThread) services_.toMainThread([this, amount] { grantMana(amount); });
}

void TrialpayMng::grantMana(int32_t amount) {
    if (amount < 1) return;
    Commodities* goods = services_.goods ? services_.goods() : nullptr;
    Commodity* mana = goods != nullptr ? goods->find("mana") : nullptr;
    // Without the mana good the amount cannot be granted in either way below, so it is only
    // logged.
    if (mana == nullptr) {
        ofLog(OF_LOG_WARNING, "offer wall: %d mana due but no mana good", static_cast<int>(amount));
        return;
    }
    auto pack = std::make_unique<BonusPack>();
    pack->readJson("{\"name\":\"mana\",\"items\":[{\"name\":\"" + mana->getName() + "\",\"amount\":" +
                       std::to_string(amount) + ",\"showAmount\":true}]}",
                   *goods);
    // The pack itself stays at this address when its owner moves into packs_ and when that vector
    // grows. It is kept for this object's lifetime because the box is given a reference to it.
    const BonusPack* shown = pack.get();
    packs_.push_back(std::move(pack));
    RewardBox* box = services_.rewardBox ? services_.rewardBox() : nullptr;
    if (box != nullptr) {
        box->showBonus(*shown, nullptr, "SHOP_INAPP_SUCCESS_MESSAGE");
    } else {
        // No box to show it in: the goods are granted all the same.
        mana->add(static_cast<uint32_t>(amount), false);
    }
}

// --- the button ----------------------------------------------------------------------------------

OfferWallPage& offerWallPage() {
    // One instance, built on first use, is shared by the application that fills it and by the
    // buttons.
    static OfferWallPage page;
    return page;
}

std::string Trialpay::offerWallAddress(const std::string& offerWallUrl, const std::string& udid,
                                       const std::string& gameId, const std::string& gameType) {
    const std::string scheme = offerWallUrl.substr(0, offerWallUrl.find(':'));
    if (offerWallUrl.find("://") == std::string::npos || (scheme != "http" && scheme != "https")) return std::string();
    return buildQueryUrl(offerWallUrl, {{"sid", udid}, {"game_id", gameId}, {"game_type", gameType}}, "?");
}

void Trialpay::refresh() {
    Widget::refresh();
    // Looked up at each refresh, so a child that was replaced in between gets its delegate too.
    if (auto* button = dynamic_cast<JButton*>(findChild("btn", true))) button->setDelegate(this);
    // Without a page to open (offline, or no offer wall set) the button would do nothing.
    setVisible(!offerWallAddress(offerWallPage().url, "", "", "").empty());
}

void Trialpay::buttonClicked(JButton*) {
    const OfferWallPage& page = offerWallPage();
    std::map<std::string, std::string> identity;
    if (page.identity) identity = page.identity();
    // Entries missing from the identity are passed on as empty texts; only an unusable page
    // address gives an empty result.
    const std::string address = offerWallAddress(page.url, identity["udid"], identity["game_id"], identity["game_type"]);
    if (address.empty()) {
        ofLog(OF_LOG_WARNING, "offer wall: no http or https page set");
        return;
    }
    if (page.open) page.open(address);
}

void registerOfferWallClasses(ObjectFactory::Group group) {
    // The button is a widget, so calls for the other groups register nothing.
    if (group != ObjectFactory::Group::kWidgets) return;
    IM_REGISTER_CLASS("Trialpay", Trialpay);
}
