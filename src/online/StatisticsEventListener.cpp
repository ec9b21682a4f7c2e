/*
 * Turns game events into statistics records. The constructor fills a table from event name to
 * handler, init() registers the listener on the event bus for each name in it, and onEvent() looks
 * the event up and runs its handler with the queue. A handler reads the event's payload, sender or
 * user data through the small helpers above the class code and adds a record with an amount text,
 * usually URL-encoded. Nothing is recorded until init() has been given a queue.
 */
#include "online/StatisticsEventListener.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/StringUtils.h"
#include "game/AchievementsMng.h"
#include "game/Game.h"
#include "game/GameFlowServices.h"
#include "game/LogicEpisode.h"
#include "modes/artifacts/ArtifactMng.h"
#include "online/StatisticsManager.h"
#include "shop/BonusPack.h"
#include "shop/Commodity.h"
#include "ui/layouts/Layout.h"

namespace {

const std::string* textPayload(const Event& event) {
    return event.payloadAs<const std::string>();
}

// The name of the good an event carries: the shop's items hand the good, the hint users the game
// flow's view of it.
std::string goodName(const Event& event) {
    // The payload's type is compared first because the two senders pass different types. A flow
    // view that is not a Commodity gives null from the cast and so an empty name, as does an event
    // without a good.
    const Commodity* good = nullptr;
    if (event.payloadType != nullptr && *event.payloadType == typeid(FlowCommodity))
        good = dynamic_cast<const Commodity*>(event.payloadAs<const FlowCommodity>());
    else
        good = event.payloadAs<const Commodity>();
    return good != nullptr ? good->getName() : std::string();
}

std::string jsonText(const Event& event) {
    // An event that is not a JEvent, or one without a document, gives an empty text; the mini-game
    // handlers then still make their record, with an empty amount.
    auto* json = dynamic_cast<const JEvent*>(&event);
    return json != nullptr && json->document() != nullptr ? json->document()->toString() : std::string();
}

std::string jsonMember(const Event& event, const char* name) {
    auto* json = dynamic_cast<const JEvent*>(&event);
    if (json == nullptr || json->document() == nullptr) return std::string();
    const JsonNode found = json->document()->rootNode().find(name);
    // A missing member and an empty one look the same to the caller.
    return found.isNull() ? std::string() : found.asString();
}

}  // namespace

StatisticsEventListener::StatisticsEventListener(StatisticsListenerServices services)
    : services_(std::move(services)) {
    // Some handlers capture this and read services_ when an event arrives, so they are valid only
    // as long as this object stays in place.
    buildTable();
}

StatisticsEventListener::~StatisticsEventListener() {
    // The bus is reached only while its flag says it is alive, so a listener destroyed after it
    // skips the removal.
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

void StatisticsEventListener::init(StatisticsManager* queue) {
    // A null argument keeps the queue from an earlier call. The queue is held as a plain pointer
    // and not owned here, so it must stay valid while events can arrive.
    if (queue != nullptr) queue_ = queue;
    if (queue_ == nullptr) return;
    EventDispatcher* bus = EventDispatcher::instance();
    // Removing first lets init() run again without registering the listener twice for a name.
    bus->removeListenerFromAll(this);
    for (const auto& [name, handler] : table_) bus->addListener(name, this);
}

bool StatisticsEventListener::onEvent(Event* event) {
    if (queue_ == nullptr) return false;
    auto found = table_.find(event->name);
    // The result is false whether or not a record was made, so it tells the bus nothing about the
    // outcome.
    if (found != table_.end()) found->second(*event, *queue_);
    return false;
}

// These are the table's own keys, hence exactly the names that init() registers.
std::vector<std::string> StatisticsEventListener::eventNames() const {
    std::vector<std::string> names;
    for (const auto& [name, handler] : table_) names.push_back(name);
    return names;
}

// Each name has one handler: assigning a name a second time replaces the first handler without
// notice.
void StatisticsEventListener::buildTable() {
    namespace e = event_names;
    auto plain = [this](const char* event, const char* record) {
        // Only the pointer to the record name is captured. That works because the names are string
        // literals; a temporary string's text would be gone by the time the event arrives.
        table_[event] = [record](const Event&, StatisticsManager& q) { q.addEvent(record, ""); };
    };
    // The payload is a text, encoded; with the flag no record is made without one.
    auto text = [this](const char* event, const char* record, bool needed) {
        table_[event] = [record, needed](const Event& event, StatisticsManager& q) {
            const std::string* payload = textPayload(event);
            if (payload == nullptr && needed) return;
            q.addEvent(record, payload != nullptr ? urlEncode(*payload) : std::string());
        };
    };
    // Events whose only news is that they happened: the amount is empty and any payload is
    // ignored.
    for (const auto& [event, record] : std::initializer_list<std::pair<const char*, const char*>>{
             {"event_shop_open", "STAT_SHOP_OPEN"},
             {"event_facebook_click", "STAT_FACEBOOK_CLICK"},
             {"event_twitter_click", "STAT_TWITTER_CLICK"},
             {"event_googleplus_click", "STAT_GOOGLEPLUS_CLICK"},
             {"event_zentri_universe_click", "STAT_UNIVERSE_CLICK"},
             {"event_review_click", "STAT_REVIEW_CLICK"},
             {"event_artifact_list_open", "STAT_ARTIFACT_LIST_OPEN"},
             {"event_mana_depleted", "STAT_MANA_DEPLETED"},
             {"event_bank_open", "STAT_BANK_OPEN"},
             {"event_encyclopedia_open", "STAT_ENCYCLOPEDIA_OPEN"},
             {"event_open_universe", "STAT_OPEN_UNIVERSE"},
             {"event_play_click", "STAT_PLAY_CLICK"},
             {"event_episode_1_click", "STAT_EPISODE_1_CLICK"},
             {"event_main_menu_didappear", "STAT_MAIN_MENU_DIDAPPEAR"},
             {"event_teaser_shown", "STAT_TEASER_SHOWN"},
             {"event_tutorial_complete", "STAT_TUTORIAL_COMPLETE"},
             // Started by the player: the desktop knows no start from a notification.
             {"event_application_launch", "STAT_APPLICATION_LAUNCH"},
             {"event_application_return", "STAT_APPLICATION_RETURN"},
         })
        plain(event, record);
    // A missing payload still makes a record here, with an empty amount.
    for (const auto& [event, record] : std::initializer_list<std::pair<const char*, const char*>>{
             {"event_shop_item_click", "STAT_SHOP_ITEM_CLICK"},
             {"event_inapp_click", "STAT_INAPP_CLICK"},
             {"event_banner_click", "STAT_BANNER_CLICK"},
             {"event_universe_banner_click", "STAT_UNIVERSE_BANNER_CLICK"},
             {"event_change_language", "STAT_CHANGE_LANGUAGE"},
             {"event_inapp_offer_click", "STAT_INAPP_OFFER_CLICK"},
             // Free texts: encoded too, so that no blank or "&" changes the query.
             {"event_open_game_universe", "STAT_OPEN_GAME_UNIVERSE"},
             {"event_change_options_ads", "STAT_CHANGE_OPTIONS_ADS"},
         })
        text(event, record, false);
    // Here a click without a text makes no record at all.
    text("event_wikipedia_click", "STAT_WIKIPEDIA_CLICK", true);
    // The shop item composes further query parameters into this payload on purpose.
    table_["event_shop_item_buy_statistic"] = [](const Event& event, StatisticsManager& q) {
        const std::string* payload = textPayload(event);
        // Encoding here would turn the separators between those parameters into plain data, so the
        // sender must encode the single values itself.
        q.addEvent("STAT_SHOP_ITEM_BUY_STATISTIC", payload != nullptr ? *payload : std::string());
    };
    // The record name is copied into each handler under its own name, since a structured binding
    // cannot be captured directly before C++20.
    for (const auto& [event, record] : std::initializer_list<std::pair<const char*, const char*>>{
             {"event_shop_item_buy", "STAT_SHOP_ITEM_BUY"},
             {"event_shop_item_sold", "STAT_SHOP_ITEM_SOLD"},
             {"event_hint_use", "STAT_HINT_USE"},
         })
        table_[event] = [record = record](const Event& event, StatisticsManager& q) {
            q.addEvent(record, urlEncode(goodName(event)));
        };
    table_[e::kEventCommonSendStatCstring] = [](const Event& event, StatisticsManager& q) {
        // This event carries the record's name in its sender, as a C string, and the amount in its
        // payload. The cast checks nothing, so a sender of another type must not be used with this
        // event name.
        const char* name = static_cast<const char*>(event.sender);
        if (name == nullptr || *name == '\0') return;
        const char* amount = event.payloadAs<const char>();
        q.addEvent(name, amount != nullptr ? urlEncode(amount) : std::string());
    };
    table_["event_inapp_buy"] = [](const Event& event, StatisticsManager& q) {
        ofxHttpForm record;
        record.method = 2;
        // The form encodes the field itself: the value goes in as it is.
        const std::string ticket = jsonMember(event, "ticket");
        // A purchase without a ticket is still recorded, only without the field.
        if (!ticket.empty()) record.addField("ticket", ticket);
        // Unlike the ticket, the id travels as the record's amount, which the form does not
        // encode, so it is encoded here.
        q.addRecord("STAT_INAPP_BUY", urlEncode(jsonMember(event, "id")), std::move(record));
    };
    table_["event_daily_bonus_receive"] = [](const Event& event, StatisticsManager& q) {
        auto* pack = event.payloadAs<const BonusPack>();
        // The amount is the whole pack as JSON, whose quotes and braces need the encoding.
        q.addEvent("STAT_DAILY_BONUS_RECEIVE", pack != nullptr ? urlEncode(pack->toJson()) : std::string());
    };
    table_["event_achievement"] = [](const Event& event, StatisticsManager& q) {
        auto* achievement = event.payloadAs<const Achievement>();
        // An achievement without a name makes no record, as the name is all the record would tell.
        if (achievement == nullptr || achievement->name.empty()) return;
        q.addEvent("STAT_ACHIEVEMENT", urlEncode(achievement->name));
    };
    table_["event_artifact_creation"] = [](const Event& event, StatisticsManager& q) {
        auto* artifact = event.payloadAs<const Artifact>();
        q.addEvent("STAT_ARTIFACT_CREATION", artifact != nullptr ? urlEncode(artifact->id) : std::string());
    };
    table_["event_artifact_creation_attempt"] = [](const Event& event, StatisticsManager& q) {
        // The artifact comes as the sender and the submitted names as the payload; if either is
        // absent, the attempt is still recorded with an empty amount.
        auto* artifact = static_cast<const Artifact*>(event.sender);
        auto* submitted = event.payloadAs<const std::vector<std::string>>();
        std::string amount;
        if (artifact != nullptr && submitted != nullptr) {
            // The names are sorted in a copy, so the same set gives the same amount whatever the
            // order of submission: for artifact "a7", both "water", "fire" and "fire", "water"
            // give "a7_fire_water". Repeated names are kept.
            std::vector<std::string> names(*submitted);
            std::sort(names.begin(), names.end());
            amount = artifact->id;
            for (const std::string& name : names) amount += "_" + name;
        }
        q.addEvent("STAT_ARTIFACT_CREATION_ATTEMPT", urlEncode(amount));
    };
    for (const auto& [event, record] : std::initializer_list<std::pair<const char*, const char*>>{
             {"event_puzzle_open", "STAT_PUZZLE_OPEN"},
             {"event_puzzle_undo_use", "STAT_PUZZLE_UNDO_USE"},
             {"event_quest_open", "STAT_QUEST_OPEN"},
         })
        table_[event] = [this, record = record](const Event&, StatisticsManager& q) {
            // The progress is read when the event arrives, not when the table is built; without
            // the service it counts as 0. A plain number needs no encoding.
            q.addEvent(record, std::to_string(services_.progressPercent ? services_.progressPercent() : 0));
        };
    table_["event_game_complete"] = [this](const Event& event, StatisticsManager& q) {
        auto* game = event.payloadAs<Game>();
        if (game == nullptr) return;
        const std::string type = game->getName();
        // Only these two kinds of game are recorded; a game of another name leaves record null and
        // adds nothing. The amount is the episode from the service, not the game's name.
        const char* record = type == "puzzle" ? "STAT_PUZZLE_COMPLETE" : type == "quest" ? "STAT_QUEST_COMPLETE" : nullptr;
        if (record != nullptr) q.addEvent(record, urlEncode(services_.episode ? services_.episode() : std::string()));
    };
    table_["event_game_reset"] = [this](const Event&, StatisticsManager& q) {
        // A reset is recorded even when no episode is known, with an empty amount.
        q.addEvent("STAT_GAME_RESET", urlEncode(services_.episode ? services_.episode() : std::string()));
    };
    table_["STAT_SOCIAL_NET_CONNECTED"] = [this](const Event& event, StatisticsManager& q) {
        const std::string* network = textPayload(event);
        if (network == nullptr) return;
        // Without the service the user id is empty, but the connection is still recorded.
        const std::string user = services_.socialUserId ? services_.socialUserId(*network) : std::string();
        // For network "abc" and user "42" the text before encoding is { "abc" : "42" }.
        q.addEvent("STAT_SOCIAL_NET_CONNECTED", urlEncode("{ \"" + *network + "\" : \"" + user + "\" }"));
    };
    table_["event_kids_safe_toggle"] = [](const Event& event, StatisticsManager& q) {
        // The user data serves as a flag: a non-null pointer means on, and it is never
        // dereferenced.
        q.addEvent("STAT_KIDS_SAFE_TOGGLE", event.userData != nullptr ? "on" : "off");
    };
    table_["event_teaser_watch_time"] = [](const Event& event, StatisticsManager& q) {
        auto* screen = static_cast<const Layout*>(event.sender);
        auto* seconds = event.payloadAs<const double>();
        if (screen == nullptr || seconds == nullptr) return;
        // Whole seconds are kept and the fraction is dropped, not rounded: screen "intro" with
        // 12.9 s gives "intro_12".
        q.addEvent("STAT_TEASER_WATCH_TIME", urlEncode(screen->getRegistryName() + "_" +
                                                       std::to_string(static_cast<long long>(std::trunc(*seconds)))));
    };
    table_["e_game_unlocked_for_mana"] = [](const Event& event, StatisticsManager& q) {
        // The game is only read here, although the cast removes const.
        auto* game = const_cast<Game*>(static_cast<const Game*>(event.sender));
        if (game == nullptr) return;
        // A game without an episode is still recorded, with an empty amount.
        q.addEvent("STAT_EPISODE_UNLOCKED_FOR_MANA", urlEncode(game->episode != nullptr ? game->episode->name : std::string()));
    };
    table_["e_start_mini_games"] = [](const Event& event, StatisticsManager& q) {
        // The event's whole JSON document becomes the amount; the finish event below does the
        // same.
        q.addEvent("STAT_START_MINI_GAME", urlEncode(jsonText(event)));
    };
    table_["e_finish_mini_games"] = [](const Event& event, StatisticsManager& q) {
        q.addEvent("STAT_FINISH_MINI_GAME", urlEncode(jsonText(event)));
    };
    table_[e::kEventManaBonusReceived] = [](const Event& event, StatisticsManager& q) {
        auto* amount = event.payloadAs<const int32_t>();
        // Zero and negative amounts are recorded too; only a missing payload is skipped.
        if (amount != nullptr) q.addEvent("STAT_MANA_BONUS_RECEIVED", std::to_string(*amount));
    };
    // Not queued: the device's analytics take it.
    table_[e::kEventElementReactionFailed] = [this](const Event& event, StatisticsManager&) {
        // Elements "fire" and "water" give "fire_water"; a missing first one gives "_water". The
        // queue goes unused, yet onEvent() still needs one set before it runs this handler.
        if (services_.analytics)
            services_.analytics("STAT_REACTION_FAILED", jsonMember(event, "element1") + "_" + jsonMember(event, "element2"));
    };
    // The reward box records every reward it shows: a gain above 0 gets its one record there.
    table_[e::kEventManaRewardReceived] = [](const Event& event, StatisticsManager& q) {
        auto* amount = event.payloadAs<const uint32_t>();
        // So a reward of 0 is recorded here as "0", while one of 5 adds nothing, which keeps it
        // from being counted twice.
        if (amount != nullptr && *amount == 0) q.addEvent("STAT_MANA_REWARD_RECEIVED", "0");
    };
}
