#include <cstring>

#include "foundation/Config.h"
#include "foundation/ConfigDefaults.h"

namespace {

using K = ConfigKind;

// Server configuration and notifications. The salt signs the server queries and deciphers the
// cloud access texts; like those texts it is a setting and never leaves the store in a log.
const ConfigDefault kServer[] = {
    {"config_update_time", K::Number, "3600"},       {"config_remote_notification_state", K::Text, ""},
    {"processed_remote_notifications", K::Text, ""}, {"show_terms_sdk", K::Flag, "0"},
    {Config::kSaltKey, K::Text, "5oMN69Jj9QoAyoDA"},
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

// Cloud access texts, enciphered with the salt above (AES-128-CBC, zero vector, Base64).
const CloudAccessTexts kCloudTexts[] = {
    {"ZentriAlto",
     "No/WkDqr9+/"
     "BMf1MSYATwVTng7acWoktZ8Cy1cLSDOzo3SVjCroMN5Nlu+CONOBAHRdyIQEfv25pJZI9FydyqA9+"
     "OR7UUqBnn3uorCAaDAIl66hPH2OE"
     "fD0xAXrrVOkrEKssy7hzc7jJ1upNgA7Ba4mgY6QluqaXbpwFUCbyn+qIpqRBq1zp4El9I5DwB1jyoSYXgjQo2eaP4Cd/KmP31A==",
     "No/WkDqr9+/BMf1MSYATwQQR3wjHU1tD19b5xZmTMc7mfUCv2le7KY3Z65q3rS9Z9JuVGJj0/"
     "ducfOsX2lxZ7pW5tiL4xZf7DluMuTAm8Zio1IXaknjn"
     "MvY4+WTyHID5pqZJLpHt+peVmjBbpcNLC6NI2dbSIx8S/kdW1LfA7PIXn+VZTna+CePVyeickmI/CesbAGayqNKy2R8cbEFvcQ=="},
    {"ZentriBrio",
     "No/WkDqr9+/"
     "BMf1MSYATwXeafMjajMq1gGa2reEMYkWbiiAzBzjrzVHUgf7RiqKmrlG7CaJ3N4A3v82VZAErb9Grer62yPTGYIxMPv8AmTnC2dq/"
     "0GdP"
     "ArdFNa/qFjbsKFuCGyJ5UJYLRVoLqWW1s1crXrFxfZPejvm53JH1SCu6FN6oAyFMs9dmL2gqnaYMEE2vPlFsfkSVRKsDbfQ/bQ==",
     "No/WkDqr9+/BMf1MSYATwRpdgjlheJCdccn79NbRK58MEyuuTauSxQSLuf+q7igqZSZvvs/"
     "hzdH+U1mjVv9LXuxkfKKiJ9JfpsyGilFjBlBrn5QfeBou"
     "oZLaA2yhDBuh0tfSBi/atFAy0OG7wUy/4VJ6JSk3ag7Fy6Nvw8ztCFCebaLO5thMmywzU2++hB/m35g8IZKIeZ4xBl0RLAufnA=="},
    {"ZentriCello",
     "No/WkDqr9+/BMf1MSYATwebjod50xx+KjLkRg88Jzmliw5NllY5r6wcHT2xwrLfCr7Gp9mweva8aduTE/"
     "Hb8uL6FHmSPToPQEIFGbKYZNxoz83ZmctCP"
     "rUwyQ7JA2y26sNd+sXvouIRlRJ+Cwd++AlZCqunsd401V1Qtfuuh+aQ+r5y3gSUopvZxzsAQysgKCtM4G1ZRfA+FZvu45Fg+2A==",
     "No/WkDqr9+/BMf1MSYATwXNqA3Q85nSIGWkqwe/M3iEi7QKlV+r1U6+IuS1Pv/mq+ggWGVY/"
     "Z6N59a6czAwig1t8Qttrh0vZBwaWOj0qM15eL90kudek"
     "gMfl/roXF0u9UO+peFGltrQqFuntOeysqdKlwsysapdMcy+iuxw1fFSA3PNEUGyFpLKbIqRuAW+y0IuybJ+y+XPyuaFuqm6meQ=="},
    {"ZentriMezzo",
     "No/WkDqr9+/BMf1MSYATwSUtTzIMvi0CxoNcD8thWP/N3+Do/"
     "9kOTn+N3ciK28uBaMi1+cvgKkwCDTlfInV8hVun65RZneszBgCorhubv8UAfKFzIOo4"
     "iwpp2q8PgoDxPYAK40tq/pABi9sCYnjW7WApFxvGQZdvYYwkirzlkfTERByYcWmkGuemgEGs4hYoOTkXvZTX+b6b+xPqT3M+Jg==",
     "No/WkDqr9+/BMf1MSYATwepdcWA24e6kjQHgLhQxq23ilSVzR/"
     "QDB7QEj4g6QS96N4mTJ4SiGVdB+DgsiKyXJjQtzzHu7yTa8TjNucRJl7Z3FeM9F4wl"
     "1n3bhM7ssMQev/ToWcZqTTO//7fcgtEpHl4A/JmYBr13haCJ+LvN52s0e/ka3s7KaHYUyqrlp4tvKA+r0b1k5SJvTdw6wiH3fw=="},
};

}  // namespace

std::span<const ConfigDefaultGroup> onlineDefaultGroups() {
    return kOnlineGroups;
}

const CloudAccessTexts* cloudAccessTextsFor(const char* deviceGameId) {
    // The planet edition shares the flagship's keys and texts.
    if (std::strcmp(deviceGameId, "ZentriAltoPlanet") == 0) deviceGameId = "ZentriAlto";
    for (const CloudAccessTexts& texts : kCloudTexts) {
        if (std::strcmp(texts.gameId, deviceGameId) == 0) return &texts;
    }
    return nullptr;
}
