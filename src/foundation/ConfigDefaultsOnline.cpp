/*
 * Supplies the defaults of the online services as constant tables and maps a device's game id to
 * the id used in cloud key names. onlineDefaultGroups hands the tables to
 * Config::registerDefaults, which registers them entry by entry. The cloud access texts are not in
 * the tables, because their keys contain the game id and their values come from the online
 * settings; registerDefaults calls cloudGameIdFor to build those keys. Nothing here touches the
 * store or keeps changeable state, so the functions can be called in any order.
 */
#include <cstring>

#include "foundation/Config.h"
#include "foundation/ConfigDefaults.h"

namespace {

using K = ConfigKind;

// Server configuration and notifications.
const ConfigDefault kServer[] = {
    {"config_update_time", K::Number, "3600"},
    {"config_remote_notification_state", K::Text, ""},
    {"processed_remote_notifications", K::Text, ""},
    {"show_terms_sdk", K::Flag, "0"},
};

// Social networks and the title's pages.
const ConfigDefault kSocial[] = {
    {"social_net_FaceBookToken", K::Text, ""},
    {"social_net_FaceBookmail", K::Text, "null"},
    {"social_net_fb_id_done", K::Flag, "0"},
    {"social_net_TwitterToken", K::Text, ""},
    {"social_net_TwitterSecret", K::Text, ""},
    {"social_net_TwitterUser", K::Text, ""},
    {"social_net_TwitterUserName", K::Text, ""},
    {"social_net_TwitterVerifier", K::Text, ""},
    {"social_net_google_plus_user", K::Text, ""},
    {"social_net_facebook_account", K::Text, "https://www.facebook.com/ZentriAltoGame"},
    {"social_net_facebook_account_id", K::Text, "482916037514268"},
    {"social_net_twitter_account", K::Text, "https://twitter.com/ZentriAltoGame"},
    {"social_net_googleplus_account", K::Text, "https://plus.google.com/+ZentriAltoGame"},
    {"support_url", K::Text, "https://support.hollin.example/zentri-alto/contact"},
    {"social_net_show_updates_button", K::Flag, "0"},
    {"social_net_meeting_gen_min_delay", K::Number, "10"},
    {"social_net_meeting_gen_max_delay", K::Number, "7200"},
};

// Cloud copy of the saves (the access texts depend on the game id, below).
const ConfigDefault kCloud[] = {
    {"social_net_cloud_enabled", K::Flag, "0"},
    {"social_net_cloud_account", K::Text, "zentrialtosaves"},
    {"social_net_cloud_blink", K::Flag, "1"},
    {"config_cloud_save_last_checked", K::Number, "0"},
    {"config_cloud_save_check_timeout", K::Number, "1800"},
};

// Cross promotion and the universe of titles.
const ConfigDefault kPromotion[] = {
    {"promo_game_after_reaction_probabilities", K::Json,
     "{\"za\":40, \"zb\":20, \"zc\":20, \"zl\":20, \"zm\":20}"},
    {"name_last_show_promo_after_reaction", K::Text, ""},
    {"count_el_last_show_promo_after_reaction", K::Number, "0"},
    {"count_element_to_show_promo_after_reaction", K::Number, "0"},
    {"internal_cross_promo", K::Flag, "1"},
    {"cross_promo_show_anyway", K::Flag, "0"},
    {"cross_promo_hide_for_regions", K::Json, "{}"},
    {"cross_promo_game_probabilities", K::Json, "{}"},
    {"cross_promo_game_probabilities_by_regions", K::Json, "{}"},
    {"social_net_show_self_promo", K::Flag, "0"},
    {"social_net_show_zentri_universe", K::Flag, "0"},
    {"social_net_universe_show_with", K::Number, "20"},
    {"promo_universe_button_timeout", K::Number, "1209600"},
    {"promo_universe_timeout", K::Pair, "60 120"},
    {"promo_universe_showtime", K::Pair, "30 40"},
};

// Advertising: general switches and counters.
const ConfigDefault kAdvertising[] = {
    {"ad_enabled", K::Flag, "0"},
    {"ad_user_enabled", K::Flag, "1"},
    {"ad_button_enabled", K::Flag, "0"},
    {"social_net_ad_interstitial_on_the_screen", K::Flag, "0"},
    {"count_open_element_for_open_ad", K::Number, "10"},
    {"social_net_last_ad_show", K::Number, "0"},
    {"social_net_last_ad_show_timeout", K::Number, "1800"},
    {"social_net_advertisers_times_timeout", K::Number, "75"},
    {"social_net_advertisers_weight", K::Json,
     "{\"flurry\" : 10, \"chartboost\" : 10, \"sponsorpay\": 10, \"tapjoy\": 10, \"vungle\" : 10, \"aarki\" "
     ": 10, "
     "\"adcolony\" : 10 }"},
    {"social_ner_advertisers_weight", K::Json, "{}"},
    {"sponsorpay_brandengage", K::Flag, "0"},
    {"social_net_iad", K::Json,
     "[\"US\", \"CA\", \"MX\", \"GB\", \"FR\", \"DE\", \"IT\", \"ES\", \"AU\", \"NZ\", \"JP\"]"},
    {"banner_networks_list", K::Text, ""},
    {"ad_banners_tags", K::Text, "quad,wide,tall"},
    {"chartboost_ad_score", K::Number, "0"},
    {"flurry_ad_score", K::Number, "0"},
    {"shop_tapjoy_button", K::Flag, "0"},
    {"ad_hints_byhint_enabled", K::Json, "{\"hint1\":1, \"hint2\":0, \"hint3\":1}"},
    {"ad_hints_per_day", K::Number, "3"},
};

// One record per advertising network.
constexpr const char* kAdNetworkRecord = "{\"active\":false, \"amount\":0, \"temp\":0}";
// The entries share one text, so an edit to kAdNetworkRecord changes the default of every network
// listed here. Each key still gets its own value in the store, and storing a new record for one
// network leaves the others alone. A network that needs a different starting record must be given
// its own literal.
const ConfigDefault kAdNetworks[] = {
    {"social_net_ad_tapjoy", K::Json, kAdNetworkRecord},
    {"social_net_ad_vungle", K::Json, kAdNetworkRecord},
    {"social_net_ad_aarki", K::Json, kAdNetworkRecord},
    {"social_net_ad_sponsorpay", K::Json, kAdNetworkRecord},
    {"social_net_ad_adcolony", K::Json, kAdNetworkRecord},
    {"social_net_ad_burstly", K::Json, kAdNetworkRecord},
    {"social_net_ad_flurry", K::Json, kAdNetworkRecord},
    {"social_net_ad_playhaven", K::Json, kAdNetworkRecord},
    {"social_net_ad_superrewards", K::Json, kAdNetworkRecord},
    {"social_net_ad_nativex", K::Json, kAdNetworkRecord},
    {"social_net_ad_trialpay", K::Json, kAdNetworkRecord},
    {"social_net_ad_appsponsor", K::Json, kAdNetworkRecord},
    {"social_net_ad_mediabrix", K::Json, kAdNetworkRecord},
};

// Click rewards.
const ConfigDefault kClickRewards[] = {
    {"social_net_ad_vungle_click_reward", K::Number, "10"},
    {"social_net_ad_adcolony_click_reward", K::Number, "10"},
    {"social_net_ad_playhaven_click_reward", K::Number, "10"},
    {"social_net_ad_applifier_click_reward", K::Number, "10"},
};

// MediaBrix parameters.
const ConfigDefault kMediaBrix[] = {
    {"social_net_ad_mediabrix_element_frequency", K::Number, "16"},
    {"social_net_ad_mediabrix_reward", K::Number, "5"},
    {"social_net_ad_mediabrix_enabled", K::Flag, "1"},
    {"social_net_ad_mediabrix_rescue_timer", K::Number, "300"},
};

// Tables missing from this list are never registered, so a new online table has to be added here
// as well. The groups are registered in this order, after the play groups.
const ConfigDefaultGroup kOnlineGroups[] = {
    {"server and notifications", kServer},
    {"social networks", kSocial},
    {"cloud saves", kCloud},
    {"promotion", kPromotion},
    {"advertising", kAdvertising},
    {"advertising networks", kAdNetworks},
    {"click rewards", kClickRewards},
    {"mediabrix", kMediaBrix},
};

// The titles that have cloud tables; their access texts come from the online settings.
const char* const kCloudGameIds[] = {"ZentriAlto", "ZentriBrio", "ZentriCello", "ZentriMezzo"};

}  // namespace

// Returns a view of the static array without copying it; the view stays valid for the whole run of
// the program.
std::span<const ConfigDefaultGroup> onlineDefaultGroups() {
    return kOnlineGroups;
}

// Compares whole ids with regard to case, so "ZentriBrio" is found while "zentribrio" and
// "ZentriBrioPlanet" give null. The argument must not be null, as strcmp reads it at once; an
// empty id is fine and matches nothing. The result points to a literal in kCloudGameIds and never
// to the argument, so it stays valid after the caller's string is gone.
const char* cloudGameIdFor(const char* deviceGameId) {
    // The planet edition shares the flagship's tables.
    if (std::strcmp(deviceGameId, "ZentriAltoPlanet") == 0) deviceGameId = "ZentriAlto";
    // The planet id has to be replaced before this search, because it is not in the list itself
    // and would otherwise end in null. With the replacement, "ZentriAltoPlanet" matches the first
    // entry and returns "ZentriAlto".
    for (const char* id : kCloudGameIds) {
        if (std::strcmp(id, deviceGameId) == 0) return id;
    }
    // An unknown id is a normal outcome, not an error: registerDefaults tests for null and
    // registers no cloud access texts for that title.
    return nullptr;
}
