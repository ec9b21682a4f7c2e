/*
 * Decides which settings in a configuration answer from the game server may reach the store, and
 * filters the answer down to those lines. configKeyOrigin sorts a key into local, remote or
 * neither by testing it against fixed tables, and the order of its tests settles keys that fit
 * several of them. takeRemoteSettings cuts the answer into lines, reads the key of each, asks for
 * its origin through isRemoteConfigKey and then checks the line's bytes, the value's length and
 * the number of keys taken so far. Lines that pass are returned as text; the others are reported
 * through the log and the caller's list.
 */
#include "foundation/ConfigRemoteKeys.h"

#include <set>
#include <string_view>

#include "foundation/LogText.h"
#include "foundation/Utf8.h"
#include "kit/ofUtils.h"

namespace {

// A text shorter than the prefix is no error: substr cuts the length to what is there, and the
// shorter piece compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}
// The size test must come first: for a shorter text the subtraction would wrap to a huge position
// and substr would throw.
bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Player state and secrets, looked at first: some share a prefix with remote keys.
const char* const kLocalNames[] = {
    "server_query_salt", "save_file_key", "version", "version_type", "local_pincode_reset", "showed_intro",
    "tutorial_complete", "config_should_suggest_rate_and_review", "config_when_suggest_rate_and_review",
    "open_rate_and_rewiev", "lost_focus_type", "internal_advanced_configuration", "linux_application_fullscreen",
    "ad_forced", "full_market_link_click_counter", "ghost_element_unlocks_count", "inapp_made", "inapp_pressed",
    "inapp_pressed_ad_time", "mana_unlimited_purchased", "social_net_starter_kit_bought",
    "price_shop_discounts_announced", "video_ad_last_show", "social_net_messagebox_game_progress_next_show",
    "offer_subscribe", "offer_subscribe_email", "social_net_reward_mana_total", "social_net_reward_mana_temp",
    "last_minicvest_visible", "planet_min_depth", "planet_max_depth", "scroll_moved_mult", "current_demon",
    "time_level_change_delay", "time_level_change_duration", "config_remote_notification_state",
    "processed_remote_notifications", "show_terms_sdk", "social_net_fb_id_done", "social_net_google_plus_user",
    "social_net_facebook_account", "social_net_facebook_account_id", "social_net_twitter_account",
    "social_net_googleplus_account", "social_net_cloud_account", "social_net_cloud_blink",
    "config_cloud_save_last_checked", "name_last_show_promo_after_reaction",
    "count_el_last_show_promo_after_reaction", "ad_user_enabled", "social_net_last_ad_show",
    "facebook_last_logout", "hint1_timeout", "hint2_timeout", "social_net_session_number",
    "notify_first_run_time", "voice_no_count",
};
// Matched without a length test, so a bare "options_" is local too.
const char* const kLocalPrefixes[] = {
    "options_", "initgame_params_", "social_net_FaceBook", "social_net_Twitter", "social_net_cloud_sas_",
    "promo_universe_end_time_", "quest_promo_last_show", "reward_commodity_", "db_",
};

// Matched whole: "social_net_last_ad_show_timeout" is remote while "social_net_last_ad_show"
// stands in kLocalNames. A new server setting needs an entry here unless a remote prefix covers
// it, and an entry that is also in kLocalNames has no effect.
const char* const kRemoteNames[] = {
    "server_pincode_reset", "quest_20th_open", "config_update_time", "social_net_cloud_enabled", "config_cloud_save_check_timeout",
    "inapp1", "inapp2", "inapp3", "inapp4", "inapp5", "inapp6", "inapp7", "inapp8", "inappStarterKit",
    "inapp_bonuspack", "inapp_hint3", "mana_for_open_episode", "auto_offers_enabled", "auto_action_enable",
    "auto_action_timeout", "auto_action_bonus_percent", "auto_action_info", "social_net_action_ends_at_time",
    "time_action_delay", "inapp_divx2_bonuses_enabled", "inapp_mulx2_bonuses_enabled",
    "auto_shop_discount_bonuses_enabled", "messagebox_inapp_bonus_show", "inapp_unlimited_mana_replace",
    "count_from_event_ad_mana_cost", "mana_unlimited_enable", "social_net_starter_kit_timeout",
    "social_net_mana_depleted_threshold", "social_net_additional_commodity", "social_net_hint3_commodity",
    "social_net_db_enabled", "social_net_daily_bonus_requirement", "social_net_messagebox_game_progress_threshold",
    "facebook_login_enable", "social_net_google_plus_login_enable", "social_net_config_hidden",
    "social_net_config_invite_visible", "disabled_shop_bonus3", "hog_win_reward_factor",
    "quest_reward_coefficient", "rpg_boost_recharge_time", "rpg_health_recharge_time",
    "initgame_params_reset_to_main_menu_timeout", "support_url", "social_net_show_updates_button",
    "social_net_meeting_gen_min_delay", "social_net_meeting_gen_max_delay",
    "promo_game_after_reaction_probabilities", "count_element_to_show_promo_after_reaction",
    "internal_cross_promo", "cross_promo_show_anyway", "cross_promo_hide_for_regions",
    "cross_promo_game_probabilities", "cross_promo_game_probabilities_by_regions", "social_net_show_self_promo",
    "social_net_show_zentri_universe", "social_net_universe_show_with", "promo_universe_button_timeout",
    "promo_universe_timeout", "promo_universe_showtime", "ad_enabled", "ad_button_enabled",
    "social_net_ad_interstitial_on_the_screen", "count_open_element_for_open_ad", "social_net_last_ad_show_timeout",
    "social_net_advertisers_times_timeout", "social_net_advertisers_weight", "social_ner_advertisers_weight",
    "sponsorpay_brandengage", "social_net_iad", "banner_networks_list", "ad_banners_tags", "chartboost_ad_score",
    "flurry_ad_score", "shop_tapjoy_button", "ad_hints_byhint_enabled", "ad_hints_per_day",
};
// A prefix here opens a whole family of keys to the server, so player state that shares it must be
// listed as local: "video_ad_last_show" and "price_shop_discounts_announced" are in kLocalNames
// for that reason.
const char* const kRemotePrefixes[] = {
    "bonus_pack_", "shop_bonus_", "price_", "auto_offer_", "social_net_ad_", "video_ad_",
};

// Products whose doubled offers the server may send as "<product>_x2".
const char* const kProducts[] = {"inapp1", "inapp2", "inapp3", "inapp4", "inapp5", "inapp6", "inapp7",
                                 "inapp8", "inappStarterKit", "inapp_bonuspack", "inapp_hint3"};

}  // namespace

// The first test that fits decides, so the local tests must stay ahead of the remote ones. An
// empty key passes the character loop, fits no table and comes out Unclassed.
ConfigKeyOrigin configKeyOrigin(const std::string& key) {
    // Keys are printable ASCII words; anything else is matched by no name or prefix, whole.
    for (char c : key) {
        const auto code = static_cast<unsigned char>(c);
        if (code <= 0x20 || code >= 0x7F) return ConfigKeyOrigin::Unclassed;
    }
    for (const char* name : kLocalNames)
        if (key == name) return ConfigKeyOrigin::Local;
    // The server-set reset timeout shares the counters' prefix.
    if (key != "initgame_params_reset_to_main_menu_timeout")
        for (const char* prefix : kLocalPrefixes)
            if (startsWith(key, prefix)) return ConfigKeyOrigin::Local;
    // A shop bonus's state and last use are the player's.
    if (startsWith(key, "shop_bonus_") && (endsWith(key, "_state") || endsWith(key, "_last_use")))
        return ConfigKeyOrigin::Local;
    for (const char* name : kRemoteNames)
        if (key == name) return ConfigKeyOrigin::Remote;
    // "inapp1_x2" is remote because "inapp1" is a product; "support_url_x2" is not, although
    // "support_url" is a remote name.
    for (const char* product : kProducts)
        if (key == std::string(product) + "_x2") return ConfigKeyOrigin::Remote;
    // The bare prefix is no setting: "price_" is 6 characters long, not more than the prefix's 6,
    // and falls through, while "price_a" is remote.
    for (const char* prefix : kRemotePrefixes)
        if (startsWith(key, prefix) && key.size() > std::string_view(prefix).size()) return ConfigKeyOrigin::Remote;
    return ConfigKeyOrigin::Unclassed;
}

namespace {

// Refusals logged one a line; past this many, one line counts the rest.
constexpr size_t kLoggedRefusals = 20;

// The line feed is absent because lines are already cut at it. The carriage return counts as blank
// here, but the key loop in takeRemoteSettings treats it apart.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Why the store's file could not hold the line, or null when it can.
const char* unstorable(const std::string& line) {
    for (char c : line) {
        // The cast matters where char is signed: the bytes of multi-byte UTF-8 characters would be
        // negative and pass for control characters.
        const auto code = static_cast<unsigned char>(c);
        if ((code < 0x20 && c != '\t' && c != '\r') || code == 0x7F) return "it holds a control character";
    }
    // The check gets a copy, so the line stays as it came whatever the call does to its argument.
    // A true result is read as text that was not well formed.
    std::string checked = line;
    if (keepWellFormedUtf8(checked)) return "it is not UTF-8 text";
    return nullptr;
}

}  // namespace

// Keys are appended to refused, which is not emptied first, and a key refused on two lines appears
// there twice.
std::string takeRemoteSettings(const std::string& text, std::vector<std::string>* refused) {
    // Lines and keys as the store reads them: a line ends at a line feed, carriage returns are
    // dropped, the key is the first word after the leading white space.
    std::string kept;
    kept.reserve(text.size());
    // Holds the keys taken, not those refused, so a refused line uses up no place under kMaxKeys.
    std::set<std::string> keys;
    size_t refusals = 0;
    size_t overflow = 0;
    const auto refuse = [&](const std::string& key, const std::string& why) {
        if (refused != nullptr) refused->push_back(key);
        if (refusals++ < kLoggedRefusals)
            ofLog(OF_LOG_WARNING, "the server's setting %s is refused: %s", escapeForLog(key).c_str(), why.c_str());
    };
    size_t pos = 0;
    // With <= the piece after the last line feed is handled too, even when empty. Kept lines each
    // get a line feed, so an empty text yields a single one and "inapp1 5\n" comes back with a
    // second one at its end.
    while (pos <= text.size()) {
        size_t next = text.find('\n', pos);
        if (next == std::string::npos) next = text.size();
        const std::string line = text.substr(pos, next - pos);
        pos = next + 1;
        size_t begin = 0;
        while (begin < line.size() && isBlank(line[begin])) ++begin;
        std::string key;
        size_t valueBegin = begin;
        for (; valueBegin < line.size() && !(isBlank(line[valueBegin]) && line[valueBegin] != '\r'); ++valueBegin)
            if (line[valueBegin] != '\r') key.push_back(line[valueBegin]);
        // This happens just for a line that is blank throughout, since begin otherwise stands on a
        // character of the key. Such a line passes without counting as a setting.
        if (key.empty()) {
            kept += line;
            kept += '\n';
            continue;
        }
        // Trims the value for measuring only: in "inapp1 \t5 \r" it is 1 byte long. Both loops
        // stop where the two ends meet, so a key without a value has length 0 and passes.
        size_t valueEnd = line.size();
        while (valueEnd > valueBegin && isBlank(line[valueEnd - 1])) --valueEnd;
        while (valueBegin < valueEnd && isBlank(line[valueBegin])) ++valueBegin;
        if (!isRemoteConfigKey(key)) {
            // By name only: the value may be anything.
            refuse(key, "it is not one the server sets");
        } else if (const char* why = unstorable(line)) {
            refuse(key, std::string(why) + ", which the settings file cannot hold");
        } else if (valueEnd - valueBegin > RemoteSettingsBounds::kMaxValueBytes) {
            refuse(key, "its value is longer than " + std::to_string(RemoteSettingsBounds::kMaxValueBytes) + " bytes");
        } else if (keys.count(key) == 0 && keys.size() >= RemoteSettingsBounds::kMaxKeys) {
            // A key already taken may come again after the limit is reached; only a new one ends
            // up here. It bypasses refuse, so it does not use up the logged refusals and is
            // counted in a message of its own.
            if (refused != nullptr) refused->push_back(key);
            ++overflow;
        } else {
            keys.insert(key);
            kept += line;
            kept += '\n';
        }
    }
    if (overflow > 0)
        ofLog(OF_LOG_WARNING, "%zu further settings of the server are refused: one answer sets at most %zu", overflow,
              RemoteSettingsBounds::kMaxKeys);
    // With 25 refusals, 20 were logged singly and this line reports the other 5.
    if (refusals > kLoggedRefusals)
        ofLog(OF_LOG_WARNING, "%zu further settings of the server are refused", refusals - kLoggedRefusals);
    return kept;
}
