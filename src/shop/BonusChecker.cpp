/*
 * Drives the later-verified shop bonuses from configuration to reward. Bonuses stored as "check"
 * are loaded into bonuses_, and incoming events trigger passes that ask a social network or a
 * custom handler about the idle ones. Answers return through onMainThread, put the entry back to
 * idle and, on success, store the bonus as completed and open the reward box. The same event
 * handler keeps the daily stamps and the Facebook invitation and reward. Each kind of reward ends
 * in showAndGrant, which owns the boxes until a later showing clears the answered ones.
 */
#include "shop/BonusChecker.h"

#include <algorithm>
#include <cctype>

#include "foundation/Config.h"
#include "foundation/EventNames.h"
#include "foundation/JsonDocument.h"
#include "shop/BonusPack.h"
#include "shop/Commodities.h"
#include "shop/ShopBonusMessageBox.h"
#include "ui/UiHost.h"
#include "ui/layouts/Layout.h"

namespace e = event_names;

namespace {

constexpr char kBonusPrefix[] = "shop_bonus_";
constexpr char kStateSuffix[] = "_state";
constexpr char kLastUseSuffix[] = "_last_use";
constexpr char kStateCheck[] = "check";
constexpr char kStateCompleted[] = "completed";
// In seconds, 7 * 86400, so seven days; compared with the time since the stored logout.
constexpr int64_t kConnectPause = 604800;
// In seconds: 20 hours, so the next daily bonus can fall earlier on the following day.
constexpr int64_t kDailyStep = 72000;
// The daily bonus counts days 1 to 5 and then starts at 1 again.
constexpr uint32_t kDays = 5;

BonusChecker* gChecker = nullptr;

std::string upperCase(std::string text) {
    // The cast to unsigned char matters: toupper is undefined for negative values, which a plain
    // char can hold for bytes above 127.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A missing document, one without a root and an absent member all read as empty text, so callers
// compare the result without testing for null first.
std::string field(const JsonDocument* json, const char* name) {
    if (json == nullptr || json->root() == nullptr) return {};
    const JsonNode node = json->find(name);
    return node.isNull() ? std::string() : node.asString();
}

const std::string* textPayload(const Event& event) {
    return event.payloadAs<const std::string>();
}

}  // namespace

std::unique_ptr<BonusHandler> createBonusHandler(const std::string& className) {
    if (className.empty()) return nullptr;
    return std::unique_ptr<BonusHandler>(ObjectFactory::instance()->create<BonusHandler>(className));
}

// State and last use live under keys derived from the bonus key: "x" gives "x_state" and
// "x_last_use". State 1 leaves the last use as it was, and loadStates picks up just the bonuses in
// that state.
void setShopBonusState(Config& config, const std::string& key, int state, bool stamp, int64_t now) {
    switch (state) {
        case 0:
            config.setString(key + kStateSuffix, "");
            config.setUInt(key + kLastUseSuffix, 0);
            break;
        case 1:
            config.setString(key + kStateSuffix, kStateCheck);
            break;
        case 2:
            config.setString(key + kStateSuffix, kStateCompleted);
            if (stamp) config.setUInt(key + kLastUseSuffix, static_cast<uint32_t>(now));
            break;
        default:
            break;
    }
}

BonusChecker::BonusChecker(BonusCheckerServices services)
    : services_(std::move(services)), alive_(std::make_shared<BonusChecker*>(this)) {
    // The first checker keeps the global place; a second one made while it lives works, but
    // instance() does not return it.
    if (gChecker == nullptr) gChecker = this;
}

// Clearing the pointer behind alive_ makes callbacks that still hold the shared cell drop their
// work; those that come later fail to lock it.
BonusChecker::~BonusChecker() {
    *alive_ = nullptr;
    EventDispatcher::instance()->removeListenerFromAll(this);
    if (gChecker == this) gChecker = nullptr;
}

BonusChecker* BonusChecker::instance() {
    return gChecker;
}

// Without a frame clock this is 0, the same as the initial loadedAt_, so ordinary events start no
// pass and only a forced check does.
int64_t BonusChecker::frameNow() const {
    return services_.frameClock ? services_.frameClock() : 0;
}

int64_t BonusChecker::systemNow() const {
    return services_.systemClock ? services_.systemClock() : frameNow();
}

void BonusChecker::onMainThread(std::function<void()> work) {
    // Without goods there is nobody to hand work to, so it runs at once on the calling thread.
    if (services_.goods == nullptr || services_.goods->isMainThread()) {
        work();
        return;
    }
    std::weak_ptr<BonusChecker*> alive = alive_;
    // The checker is tested again when the work finally runs, since it can be destroyed between
    // the hand-over and that moment. Work may therefore capture a plain pointer to it.
    services_.goods->handOver([alive, work = std::move(work)] {
        const std::shared_ptr<BonusChecker*> checker = alive.lock();
        if (checker && *checker != nullptr) work();
    });
}

// --- the checks ---------------------------------------------------------------------------------

void BonusChecker::start() {
    loadStates();
    EventDispatcher& bus = *EventDispatcher::instance();
    for (const char* name : {e::kEventLayoutDidChange, e::kEventElementReaction, e::kEventElementDiscovered,
                             e::kEventForceCheckBonus, e::kEventDailyBonusReceive,
                             e::kEventSocialNetConnectionSuccess})
        bus.addListener(name, this);
    listeningToLayouts_ = true;
}

void BonusChecker::loadStates() {
    // Checks under way keep their entries and their running state; they come back idle when they end.
    for (auto it = bonuses_.begin(); it != bonuses_.end();) {
        // Idle entries are dropped and read anew, so a bonus that left the "check" state or whose
        // JSON changed does not linger.
        it = it->second.state == kIdle ? bonuses_.erase(it) : std::next(it);
    }
    if (services_.config == nullptr) return;
    std::vector<std::string> keys;
    services_.config->getShopBonuses(keys);
    const int64_t now = frameNow();
    for (const std::string& key : keys) {
        if (services_.config->getString(key + kStateSuffix) != kStateCheck) continue;
        auto found = bonuses_.find(key);
        // A key still present here has a check under way; its entry stays, so the running state is
        // not lost and no second request starts.
        if (found == bonuses_.end()) {
            Entry entry;
            entry.json = std::make_unique<JsonDocument>(services_.config->getString(key));
            bonuses_.emplace(key, std::move(entry));
            // Remembers when entries were last added; onEvent holds ordinary passes back until the
            // frame clock has moved past this second.
            loadedAt_ = std::max(loadedAt_, now);
        }
    }
}

bool BonusChecker::onEvent(Event* event) {
    if (event == nullptr) return false;
    const std::string_view name = event->name;
    const bool forcedEvent = name == e::kEventForceCheckBonus;
    std::string forced;
    if (forcedEvent && textPayload(*event) != nullptr) forced = *textPayload(*event);
    // Loaded at 1000, an ordinary event at 1000 checks nothing and one at 1001 does. A forced
    // check skips this wait but is limited to one class; without a text payload that class is
    // empty and matches bonuses that name none.
    if (loadedAt_ < frameNow() || forcedEvent) checkPass(forcedEvent ? &forced : nullptr);
    eraseRemoved();
    // The check pass above works without a configuration; the handlers below use it unchecked and
    // rely on this return.
    if (services_.config == nullptr) return false;
    Config& config = *services_.config;
    if (name == e::kEventElementReaction) {
        config.setUInt("db_last_reaction", static_cast<uint32_t>(systemNow()));
    } else if (name == e::kEventElementDiscovered) {
        config.setUInt("db_last_element_open", static_cast<uint32_t>(systemNow()));
    } else if (name == e::kEventLayoutDidChange) {
        onLayoutChanged(event->payloadAs<const Layout>());
    } else if (name == e::kEventDailyBonusReceive) {
        advanceDailyBonus();
    } else if (name == e::kEventSocialNetConnectionSuccess && textPayload(*event) != nullptr) {
        onConnected(*textPayload(*event));
    }
    return false;
}

// Asks the idle bonuses in key order and stops after the first social request that starts, so one
// pass opens at most one. The rest wait for a later event.
void BonusChecker::checkPass(const std::string* forced) {
    for (auto& [key, entry] : bonuses_) {
        if (forced != nullptr && field(entry.json.get(), "class") != *forced) continue;
        if (entry.state != kIdle) continue;
        if (checkBonus(key, entry)) break;
    }
}

bool BonusChecker::checkBonus(const std::string& key, Entry& entry) {
    const std::string type = field(entry.json.get(), "type");
    if (type == "facebook" || type == "twitter") {
        BonusSocial* social = services_.social;
        if (social == nullptr || !social->isConnected(type)) {
            updateListening();
            return false;
        }
        const std::string uri = field(entry.json.get(), "uri");
        // Without a link service the bonus's "uri" is taken as the link itself.
        const std::string link = services_.socialLink ? services_.socialLink(uri) : uri;
        std::weak_ptr<BonusChecker*> alive = alive_;
        // The answer can come on another thread and long after this call, so the lambda holds the
        // key by value and looks the entry up again instead of keeping a reference to it.
        auto done = [alive, key](bool failed, const std::string& value) {
            const std::shared_ptr<BonusChecker*> checker = alive.lock();
            if (!checker || *checker == nullptr) return;
            BonusChecker* self = *checker;
            self->onMainThread([self, key, failed, value] { self->onSocialCheckResult(key, failed, value); });
        };
        // Set before the request, because the answer may arrive before startCheck returns and
        // onSocialCheckResult resets only an entry that is already kChecking.
        entry.state = kChecking;
        if (!social->startCheck(type, type == "facebook" ? "check_like" : "check_follow", link, done)) {
            // No answer follows a request that did not start, so the entry must be made idle here
            // or it would not be asked again.
            entry.state = kIdle;
            return false;
        }
        return true;
    }
    if (type == "custom") {
        std::unique_ptr<BonusHandler> handler =
            services_.createHandler ? services_.createHandler(field(entry.json.get(), "class")) : nullptr;
        if (handler == nullptr) return false;
        handler->init(*entry.json);
        BonusHandler* running = handler.get();
        // handlers_ owns the handler until its result arrives; the check may still be running when
        // this function returns.
        handlers_[key] = std::move(handler);
        // Must come before check(): the default handler answers -1 at once, and a state set
        // afterwards would leave the bonus marked as running with no result to come.
        entry.state = kCustomRunning;
        std::weak_ptr<BonusChecker*> alive = alive_;
        running->check(key, [alive, key](int32_t result) {
            const std::shared_ptr<BonusChecker*> checker = alive.lock();
            if (!checker || *checker == nullptr) return;
            BonusChecker* self = *checker;
            self->onMainThread([self, key, result] { self->onCustomCheckResult(key, result); });
        });
    }
    // Custom checks return false too, so they do not end the pass and several can be started by
    // one event.
    return false;
}

void BonusChecker::onSocialCheckResult(const std::string& key, bool failed, const std::string& value) {
    // The check has ended: the entry may be asked again.
    auto entry = bonuses_.find(key);
    if (entry != bonuses_.end() && entry->second.state == kChecking) entry->second.state = kIdle;
    // Just the exact text "true" earns the bonus; a failure or another answer leaves the entry
    // idle, to be asked again by a later pass.
    if (!failed && value == "true") {
        grantBonus(key, nullptr);
    } else {
        updateListening();
    }
    eraseRemoved();
}

void BonusChecker::onCustomCheckResult(const std::string& key, int32_t result) {
    auto found = handlers_.find(key);
    // The first result takes the handler out of the map, so a repeated answer for the same check
    // finds none and grants nothing.
    if (found == handlers_.end()) return;
    std::unique_ptr<BonusHandler> handler = std::move(found->second);
    handlers_.erase(found);
    auto entry = bonuses_.find(key);
    if (entry != bonuses_.end() && entry->second.state == kCustomRunning) entry->second.state = kIdle;
    if (result == 0) {
        // The handler is held locally through this call because grantBonus copies the pack from a
        // pointer the handler returned. A negative result skips both branches and leaves the bonus
        // waiting.
        grantBonus(key, handler.get());
    } else if (result > 0) {
        updateListening();
    }
    eraseRemoved();
}

void BonusChecker::grantBonus(const std::string& key, const BonusHandler* handler) {
    const auto entry = bonuses_.find(key);
    std::unique_ptr<JsonDocument> read;
    const JsonDocument* json = entry != bonuses_.end() ? entry->second.json.get() : nullptr;
    // If the entry has gone meanwhile, the bonus is read from the configuration again, so its type
    // and pack id are still known.
    if (json == nullptr && services_.config != nullptr) {
        read = std::make_unique<JsonDocument>(services_.config->getString(key));
        json = read.get();
    }
    const std::string type = field(json, "type");
    const BonusPack* found = nullptr;
    std::string textKey;
    if (handler != nullptr) {
        found = handler->getBonusPack();
        textKey = handler->getMessageKey();
    } else {
        found = services_.goods != nullptr ? services_.goods->findBonusPack(field(json, "id")) : nullptr;
        // For type "twitter" this gives "SHOP_BONUS_MESSAGEBOX_TWITTER".
        textKey = "SHOP_BONUS_MESSAGEBOX_" + upperCase(type);
    }
    // Works on a copy because stat is changed below and the found pack belongs to the goods or the
    // handler. With no pack found the box still opens, with text alone.
    std::unique_ptr<BonusPack> pack = found != nullptr ? std::make_unique<BonusPack>(*found) : nullptr;
    if (pack != nullptr && (type == "facebook" || type == "twitter")) pack->stat = type;
    // Stored as completed before the box opens, so a later loadStates does not list the bonus
    // again.
    if (services_.config != nullptr) setShopBonusState(*services_.config, key, 2, true, frameNow());
    showBonus(nullptr, pack.get(), textKey, nullptr);
    // The entry is only queued here; the result handlers call eraseRemoved after this returns.
    removals_.push_back(key);
    updateListening();
}

void BonusChecker::updateListening() {
    // Nothing but start() subscribes to layout changes again, and onLayoutChanged gets no calls in
    // between.
    if (!bonuses_.empty() || !listeningToLayouts_) return;
    EventDispatcher::instance()->removeListener(e::kEventLayoutDidChange, this);
    listeningToLayouts_ = false;
}

void BonusChecker::eraseRemoved() {
    for (const std::string& key : removals_) bonuses_.erase(key);
    removals_.clear();
}

std::map<std::string, int> BonusChecker::getStates() const {
    std::map<std::string, int> states;
    for (const auto& [key, entry] : bonuses_) states[key] = entry.state;
    return states;
}

// --- daily stamps, connect rewards and invitations ----------------------------------------------

void BonusChecker::advanceDailyBonus() {
    Config& config = *services_.config;
    const auto now = static_cast<uint32_t>(systemNow());
    // A db_first of 0 means no daily bonus was received yet. This receipt counts as day 1, so the
    // current day becomes 2.
    if (config.getUInt("db_first") == 0) {
        config.setUInt("db_first", now);
        config.setUInt("db_current_day", 2);
        config.setUInt("db_next", now + kDailyStep);
    } else {
        const uint32_t day = config.getUInt("db_current_day") + 1;
        // Day 4 becomes 5; from 5 the sum is 6, above kDays, and the count returns to 1.
        config.setUInt("db_current_day", day > kDays ? 1 : day);
        // Steps from the stored time, not from now: a first receipt at 1000000 sets 1072000, and
        // the second sets 1144000 whenever it happens.
        config.setUInt("db_next", config.getUInt("db_next") + kDailyStep);
    }
    config.save();
}

bool BonusChecker::shouldOfferFacebookConnect() const {
    if (services_.config == nullptr) return false;
    const Config& config = *services_.config;
    // A stored logout of 0 lies far enough back to pass. After a logout at 1000000 the offer
    // returns at 1604801, since the comparison is strict.
    return config.getBool("facebook_login_enable") && !config.getBool("social_net_config_hidden") &&
           services_.facebookSupported &&
           systemNow() - static_cast<int64_t>(config.getUInt("facebook_last_logout")) > kConnectPause;
}

void BonusChecker::onLayoutChanged(const Layout* layout) {
    // This device offers no Google+ login, so only the Facebook invitation can show.
    if (layout == nullptr || layout->getRegistryName() != "MainMenu" || !services_.showConnectBox) return;
    Config& config = *services_.config;
    const uint32_t opened = services_.mainOpenedElements ? services_.mainOpenedElements() : 0;
    // The stored mark spaces invitations by progress: shown at 50 opened elements with a threshold
    // of 20, the next needs at least 70.
    if (opened < config.getUInt("social_net_messagebox_game_progress_next_show")) return;
    const bool connected = services_.social != nullptr && services_.social->isConnected("facebook");
    // Besides the progress mark, facebookBoxShown_ limits the invitation to one for the life of
    // this checker.
    if (facebookBoxShown_ || !shouldOfferFacebookConnect() || connected) return;
    services_.showConnectBox("facebook");
    facebookBoxShown_ = true;
    config.setUInt("social_net_messagebox_game_progress_next_show",
                   opened + config.getUInt("social_net_messagebox_game_progress_threshold"));
}

void BonusChecker::onConnected(const std::string& network) {
    // The conditions of the invitation apply to the reward as well, so connecting again within
    // seven days of the stored logout brings none.
    if (network != "facebook" || !shouldOfferFacebookConnect() || services_.goods == nullptr) return;
    if (const BonusPack* pack = services_.goods->findBonusPack("facebook_login"))
        showBonus(nullptr, pack, "MESSAGEBOX_FB_CONNECT_REWARD", nullptr);
}

// --- the reward box -----------------------------------------------------------------------------

void BonusChecker::showBonus(const BonusPack& freePack, const BonusPack* boughtPack, const std::string& textKey) {
    // The arguments change places: this overload takes the free pack first, while the general one
    // expects the purchased pack first.
    showBonus(boughtPack, &freePack, textKey, nullptr);
}

void BonusChecker::showPurchase(const BonusPack& bought, const BonusPack* bonus, const std::string& textKey) {
    showBonus(&bought, bonus, textKey, nullptr);
}

void BonusChecker::showBonus(const BonusPack* purchased, const BonusPack* bonus, const std::string& textKey,
                             DialogDelegate* listener) {
    if (services_.goods != nullptr && !services_.goods->isMainThread()) {
        // The caller's packs may be gone when the main thread gets to this, hence the copies; they
        // are shared because std::function needs copyable captures. The listener is passed as a
        // bare pointer and must outlive the box's answer.
        std::shared_ptr<BonusPack> bought = purchased != nullptr ? std::make_shared<BonusPack>(*purchased) : nullptr;
        std::shared_ptr<BonusPack> free = bonus != nullptr ? std::make_shared<BonusPack>(*bonus) : nullptr;
        onMainThread([this, bought, free, textKey, listener] {
            showAndGrant(bought.get(), free.get(), textKey, listener);
        });
        return;
    }
    showAndGrant(purchased, bonus, textKey, listener);
}

void BonusChecker::showAndGrant(const BonusPack* purchased, const BonusPack* bonus, const std::string& textKey,
                                DialogDelegate* listener) {
    // With both packs present, the mana of the bonus is the one reported, not that of the
    // purchase.
    const BonusPack* reported = bonus != nullptr ? bonus : purchased;
    if (reported != nullptr && reported->getAmount("mana") != 0) {
        // The event carries a pointer into this local text, which ends with the block; a listener
        // that keeps it has to copy it.
        const std::string json = reported->toJson();
        EventDispatcher::instance()->post(e::kEventCommonSendStatCstring, "STAT_MANA_REWARD_RECEIVED",
                                               const_cast<char*>(json.c_str()));
    }
    // Answered boxes are destroyed here and not in onDialogResult, where the dialog is still in
    // the middle of reporting its answer.
    boxes_.erase(std::remove_if(boxes_.begin(), boxes_.end(), [](const Box& b) { return b.closed; }), boxes_.end());
    Box record;
    record.box = std::make_unique<ShopBonusMessageBox>();
    record.listener = listener;
    // The plain pointer stays good after the move, as only ownership passes to boxes_.
    ShopBonusMessageBox* box = record.box.get();
    // Stored before the box is filled, because onDialogShow finds the listener by searching
    // boxes_.
    boxes_.push_back(std::move(record));
    box->setBonus(purchased, bonus, textKey);
    ++shown_;
    // The checker itself is the delegate and passes show and result on to the listener of that
    // box.
    uiHost().fillMessageBox(box, this, 0, "", "DISMISS", "");
    box->grant();
}

void BonusChecker::onDialogShow(Dialog* dialog, DialogTag tag) {
    for (const Box& b : boxes_) {
        if (b.box.get() == dialog && b.listener != nullptr) b.listener->onDialogShow(dialog, tag);
    }
}

void BonusChecker::onDialogResult(Dialog* dialog, DialogTag tag) {
    for (Box& b : boxes_) {
        if (b.box.get() != dialog) continue;
        if (b.listener != nullptr) b.listener->onDialogResult(dialog, tag);
        // Only marks the box; it stays owned, and getLastBox can still return it, until the next
        // showing.
        b.closed = true;
    }
}

size_t BonusChecker::getOpenBoxCount() const {
    return static_cast<size_t>(std::count_if(boxes_.begin(), boxes_.end(), [](const Box& b) { return !b.closed; }));
}

// The result may already be answered. It belongs to the checker, so callers should not keep it
// past the next reward.
ShopBonusMessageBox* BonusChecker::getLastBox() const {
    return boxes_.empty() ? nullptr : boxes_.back().box.get();
}
