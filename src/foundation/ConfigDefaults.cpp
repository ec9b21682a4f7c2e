/*
 * Fills a configuration store with the values its keys have when nothing is stored for them. The
 * constant tables hold each default as text with a kind, and registerDefaultTable turns each entry
 * into a call of the typed setter for that kind. Config::registerDefaults runs the whole sequence:
 * it stores the version, registers the play and online tables, then adds the defaults that no
 * table can hold because they depend on the device, the online settings or a random draw. The
 * tables are never changed, so all state lives in the store that the caller passes in.
 */
#include "foundation/ConfigDefaults.h"

#include <cstdlib>
#include <string>

#include "foundation/Config.h"
#include "foundation/OnlineSettings.h"
#include "foundation/Random.h"
#include "foundation/SharedNames.h"

namespace {

using K = ConfigKind;

// Player settings and state.
const ConfigDefault kPlayerSettings[] = {
    {"options_sound", K::Flag, "1"},
    {"options_voice", K::Flag, "1"},
    {"options_music", K::Flag, "1"},
    {"options_kids_safe", K::Flag, "0"},
    // The parental PIN (-1 when none is set) keeps the flag text "1" that stored files and the
    // PIN gate have always seen.
    {"options_pin_code", K::Flag, "1"},
    {"server_pincode_reset", K::Number, "0"},
    {"local_pincode_reset", K::Number, "0"},
    {"options_notifications", K::Flag, "1"},
    {"options_language", K::Text, "AUTO"},
    {"showed_intro", K::Flag, "0"},
    {"tutorial_complete", K::Flag, "0"},
    {"config_should_suggest_rate_and_review", K::Flag, "0"},
    {"config_when_suggest_rate_and_review", K::Text, "{20, 60, 120}"},
    {"open_rate_and_rewiev", K::Flag, "0"},
    {"lost_focus_type", K::Number, "0"},
    {"initgame_params_reset_to_main_menu_timeout", K::Number, "43200"},
    {"internal_advanced_configuration", K::Flag, "0"},
    {"linux_application_fullscreen", K::Flag, "0"},
    {"options_2816", K::Flag, "0"},
    {"ad_forced", K::Flag, "0"},
    {"version_type", K::Text, ""},
    {"full_market_link_click_counter", K::Number, "0"},
};

// Goods counters: the free counter, and the bought counter (free key + "_buy") where it has one.
const ConfigDefault kGoodsCounters[] = {
    {"initgame_params_mana", K::Number, "1000"},
    {"initgame_params_hint1", K::Number, "5"},
    {"initgame_params_hint1_buy", K::Number, "0"},
    {"initgame_params_hint2", K::Number, "3"},
    {"initgame_params_hint2_buy", K::Number, "0"},
    {"initgame_params_hint3", K::Number, "1"},
    {"initgame_params_hint3_buy", K::Number, "0"},
    {"initgame_params_nonpaired", K::Number, "0"},
    {"initgame_params_nonpaired_buy", K::Number, "0"},
    {"initgame_params_final", K::Number, "0"},
    {"initgame_params_final_buy", K::Number, "0"},
    {"initgame_params_disable_repetitions", K::Number, "0"},
    {"initgame_params_disable_repetitions_buy", K::Number, "0"},
    {"initgame_params_undo", K::Number, "10"},
    {"initgame_params_undo_buy", K::Number, "0"},
    {"initgame_params_ha_fifty_fifty", K::Number, "3"},
    {"initgame_params_ha_fifty_fifty_buy", K::Number, "3"},
    {"initgame_params_ha_show_group", K::Number, "5"},
    {"initgame_params_ha_show_group_buy", K::Number, "3"},
    {"initgame_params_ha_show_ele", K::Number, "1"},
    {"initgame_params_ha_show_ele_buy", K::Number, "3"},
    {"initgame_params_key", K::Number, "0"},
    {"initgame_params_luck", K::Number, "0"},
    {"initgame_params_hog_hint", K::Number, "3"},
    {"initgame_params_hog_hint_buy", K::Number, "0"},
};

// Other initial parameters ("voice_no_count" is drawn at registration).
const ConfigDefault kInitialParameters[] = {
    {"initgame_params_light_type", K::Number, "1"},
    {"initgame_params_light_power", K::Number, "80"},
    {"initgame_params_new_group_reward", K::Number, "0"},
    {"initgame_params_new_episode_reward", K::Number, "0"},
    {"initgame_params_consequent_discoveries", K::Number, "0"},
    {"initgame_params_pazzle_bonus_pak_added_1", K::Flag, "0"},
    {"initgame_params_gold", K::Number, "100"},
    {"ghost_element_unlocks_count", K::Number, "0"},
};

// Prices (mana unless noted).
const ConfigDefault kPrices[] = {
    {"price_fifty_fifty", K::Number, "150"},
    {"price_show_group", K::Number, "60"},
    {"price_show_ele", K::Number, "210"},
    {"price_ghost_elem", K::Number, "50"},
    {"price_shop_hint1", K::Number, "150"},
    {"price_shop_hint2", K::Number, "500"},
    {"price_shop_hint3", K::Number, "1000"},
    {"price_shop_dotted", K::Number, "350"},
    {"price_shop_gray", K::Number, "350"},
    {"price_shop_no_repeat", K::Number, "800"},
    {"price_shop_bonuspack", K::Number, "600"},
    {"price_shop_luck", K::Number, "50"},
    {"price_shop_key", K::Number, "250"},
    {"price_shop_undo", K::Number, "10"},
    {"price_shop_gold_200", K::Number, "100"},
    {"price_shop_gold_500", K::Number, "250"},
    {"price_shop_gold_1000", K::Number, "500"},
    {"price_shop_gold_2000", K::Number, "1000"},
    {"price_shop_gold_5000", K::Number, "2500"},
    {"price_buy_minigame", K::Number, "50"},
    {"price_unlock_def", K::Number, "50"},
    {"price_unlock_quest", K::Number, "40"},
    // Opens the anniversary quest from the start (the package list's "unlocked_if").
    {"quest_20th_open", K::Flag, "0"},
    {"price_unlock_puzzle", K::Number, "60"},
    {"price_shop_hog_hint", K::Number, "100"},
    {"mana_for_open_episode", K::Number, "100"},
    {"price_shop_discounts", K::Text, ""},
    {"price_shop_discounts_announced", K::Flag, "0"},
    {"price_boss_attack", K::Json, "{ \"currency\" : \"gold\", \"value\" : 80}"},
};

// Prices of the in-app products.
const ConfigDefault kInAppPrices[] = {
    {"price_mana200", K::Number, "99"},          {"price_mana450", K::Number, "199"},
    {"price_mana1000", K::Number, "399"},        {"price_mana3000", K::Number, "999"},
    {"price_mana10000", K::Number, "2499"},      {"price_mana30000", K::Number, "4999"},
    {"price_mana_unlimited", K::Number, "9999"}, {"price_inappStarterKit", K::Number, "199"},
};

// Offers, actions and bonuses.
const ConfigDefault kOffers[] = {
    {"auto_offers_enabled", K::Flag, "0"},
    {"auto_action_enable", K::Flag, "0"},
    {"auto_action_timeout", K::Number, "7200"},
    {"auto_action_bonus_percent", K::Number, "20"},
    {"auto_action_info", K::Json, "{}"},
    {"social_net_action_ends_at_time", K::Number, "1354384263"},
    {"time_action_delay", K::Number, "72000"},
    {"inapp_divx2_bonuses_enabled", K::Flag, "0"},
    {"inapp_mulx2_bonuses_enabled", K::Flag, "0"},
    {"auto_shop_discount_bonuses_enabled", K::Flag, "0"},
    {"messagebox_inapp_bonus_show", K::Flag, "0"},
    {"inapp_made", K::Flag, "0"},
    {"inapp_pressed", K::Number, "0"},
    {"inapp_pressed_ad_time", K::Number, "3600"},
    {"inapp_unlimited_mana_replace", K::Number, "0"},
    {"count_from_event_ad_mana_cost", K::Number, "5"},
    {"mana_unlimited_enable", K::Flag, "1"},
    {"mana_unlimited_purchased", K::Flag, "0"},
    {"social_net_starter_kit_bought", K::Flag, "0"},
    {"social_net_starter_kit_timeout", K::Number, "172800"},
    {"social_net_mana_depleted_threshold", K::Number, "50"},
    {"social_net_additional_commodity", K::Text, "add_bonuspack"},
    {"social_net_hint3_commodity", K::Text, "mana"},
    {"quest_promo_last_show", K::Number, "0"},
    {"social_net_db_enabled", K::Flag, "0"},
    {"social_net_daily_bonus_requirement", K::Text, "reaction"},
    {"social_net_messagebox_game_progress_threshold", K::Number, "6"},
    {"social_net_messagebox_game_progress_next_show", K::Number, "6"},
    {"facebook_login_enable", K::Flag, "1"},
    {"social_net_google_plus_login_enable", K::Flag, "1"},
    {"social_net_config_hidden", K::Flag, "1"},
    {"social_net_config_invite_visible", K::Flag, "0"},
    {"offer_subscribe", K::Flag, "0"},
    {"offer_subscribe_email", K::Text, "subscribe@hollin.example"},
    {"social_net_reward_mana_total", K::Number, "0"},
    {"social_net_reward_mana_temp", K::Number, "0"},
};

// Shop bonus slots: the sample free bonuses, each granting its pack of the sample goods; the
// server's configuration replaces them.
const ConfigDefault kShopBonusSlots[] = {
    {"shop_bonus_1", K::Json, R"({"type":"facebook","action":"checked","uri":"facebook","id":"free_like"})"},
    {"shop_bonus_2", K::Json, R"({"type":"twitter","action":"checked","uri":"twitter","id":"free_follow"})"},
    {"shop_bonus_4", K::Json, R"({"type":"custom","class":"bonus_subscribe","id":"free_subscribe"})"},
    {"shop_bonus_5", K::Json,
     R"({"type":"visit","action":"timed","uri":"facebook","id":"free_visit","timeout":86400})"},
    {"shop_bonus_6", K::Json, R"({"type":"news","action":"onetime","uri":"twitter","id":"free_news"})"},
    {"disabled_shop_bonus3", K::Json, ""},
};

// Bonus packs.
const ConfigDefault kBonusPacks[] = {
    {"bonus_pack_1", K::Json,
     "{ \"name\":\"day1_pack1\", \"day\":1, \"chance\":1, \"items\": [ {\"name\" : \"hint1\", \"amount\":2} "
     "] }"},
};

// In-app product records.
const ConfigDefault kInAppProducts[] = {
    {"inapp1", K::Json, "{ \"id\":\"mana200\", \"what\": \"mana200\" }"},
    {"inapp2", K::Json, "{ \"id\":\"mana450\", \"what\": \"mana450\"  }"},
    {"inapp3", K::Json, "{ \"id\":\"mana1000\", \"what\": \"mana1000\" }"},
    {"inapp4", K::Json, "{ \"id\":\"mana3000\", \"what\": \"mana3000\" }"},
    {"inapp5", K::Json, "{ \"id\":\"mana10000\", \"what\": \"mana10000\" }"},
    {"inapp6", K::Json, "{ \"id\":\"mana30000\", \"what\": \"mana30000\" }"},
    {"inapp7", K::Json, "{ \"id\":\"mana_unlimited\", \"what\": \"mana_unlimited\", \"consumable\": false }"},
    {"inapp8", K::Json,
     "{ \"id\":\"mana_unlimited_sale\", \"what\": \"mana_unlimited\", \"consumable\": false }"},
    {"inappStarterKit", K::Json,
     "{ \"id\":\"inappStarterKit\", \"what\": \"starterKit\", \"bonus\" : \"starterKitBonus\"  }"},
    {"inapp_bonuspack", K::Json, "{ \"id\":\"inapp_bonuspack\", \"what\":\"bonuspack\" }"},
    {"inapp_hint3", K::Json, "{ \"id\":\"inapp_hint3\", \"what\":\"inapp_hint3\" }"},
};

// Parameters of the game modes.
const ConfigDefault kGameModes[] = {
    {"hog_win_reward_factor", K::Number, "10"},
    {"last_minicvest_visible", K::Text, ""},
    {"planet_min_depth", K::Number, "2"},
    {"planet_max_depth", K::Number, "3"},
    {"scroll_moved_mult", K::Text, "1.0"},
    {"quest_reward_coefficient", K::Number, "1"},
    {"current_demon", K::Text, ""},
    {"rpg_boost_recharge_time", K::Number, "15"},
    {"rpg_health_recharge_time", K::Number, "15"},
    {"time_level_change_delay", K::Number, "10800"},
    {"time_level_change_duration", K::Number, "3600"},
};

// A table is registered only when it is listed here, so a new table of play keys needs a line in
// this array. Each span takes its length from the array it is built from: kInAppPrices gives a
// span of 8 entries, and a ninth would be picked up without a change here. The name is only a
// label for the group and never becomes part of a key.
const ConfigDefaultGroup kPlayGroups[] = {
    {"player settings", kPlayerSettings},
    {"goods counters", kGoodsCounters},
    {"initial parameters", kInitialParameters},
    {"prices", kPrices},
    {"in-app prices", kInAppPrices},
    {"offers", kOffers},
    {"shop bonus slots", kShopBonusSlots},
    {"bonus packs", kBonusPacks},
    {"in-app products", kInAppProducts},
    {"game modes", kGameModes},
};

}  // namespace

// The span points into an array with static storage, so callers may keep it for the life of the
// program and must not try to free or change what it shows.
std::span<const ConfigDefaultGroup> playDefaultGroups() {
    return kPlayGroups;
}

// Works on one table at a time and does not know which group it came from, so play and online
// tables share the same conversion rules. Key and value must be non-null, zero-terminated texts,
// because both are turned into std::string. The setters receive those strings rather than the
// table's pointers, so the table itself need not outlive the call. An empty span registers
// nothing.
void registerDefaultTable(Config& store, std::span<const ConfigDefault> entries) {
    for (const ConfigDefault& entry : entries) {
        // There is no default branch: an entry whose kind has no case here would be passed over
        // silently, so a new ConfigKind needs its own case.
        switch (entry.kind) {
            // Only the exact text "0" gives false. "1" gives true, but so would "false" or "00",
            // which is why flag entries must keep to "1" and "0".
            case ConfigKind::Flag:
                // Flag texts are registered as written, so "options_pin_code" keeps its "1".
                store.setDefaultBool(entry.key, std::string(entry.value) != "0");
                break;
            // The text goes through the store's own reader and reaches the setter as a number, so
            // "43200" is registered as 43200. Values have to fit 32 unsigned bits, that is 0 to
            // 4294967295; signed or fractional defaults need another kind, as "scroll_moved_mult"
            // with its "1.0" is Text.
            case ConfigKind::Number:
                store.setDefaultUInt(entry.key, Config::readUInt(entry.value));
                break;
            // One text carries both numbers: "60 120" is read as first 60 and second 120. The
            // braces give the local variable a scope of its own, without which the later case
            // labels would jump past its initialisation and not compile.
            case ConfigKind::Pair: {
                auto pair = Config::readIntPair(entry.value);
                store.setDefaultIntPair(entry.key, pair.first, pair.second);
                break;
            }
            // Both kinds are passed on verbatim. Json is not parsed or checked here, so a mistake
            // in such a literal shows up only where the value is read.
            case ConfigKind::Text:
            case ConfigKind::Json:
                store.setDefaultString(entry.key, entry.value);
                break;
        }
    }
}

// Needs only the store and the device data; a null online pointer merely leaves out the salt and
// the cloud access texts. Apart from the version, everything is registered as a default, so a
// stored value for the same key still wins and save does not write these entries. The voice
// counter is the one value that can differ between two calls with the same device data.
void Config::registerDefaults(Config& store, const ConfigDeviceInfo& device,
                              const std::function<int()>& rand15) {
    // The version is a stored value, not a default: it replaces a version already in the store, is
    // part of what save writes, and is emptied by reload along with the other stored values.
    store.setString("version", device.version);

    // No key stands in both the play and the online tables, so the order of these two loops does
    // not decide any value. A key added to both would make it matter.
    for (const ConfigDefaultGroup& group : playDefaultGroups()) registerDefaultTable(store, group.entries);
    for (const ConfigDefaultGroup& group : onlineDefaultGroups()) registerDefaultTable(store, group.entries);

    // The salt of the server query signature, also the key of the enciphered values: an online
    // setting like the cloud access texts, never written to a file or a log by the store.
    const OnlineSettings* online = device.online;
    // The null test has to come first, since the second half calls through the pointer.
    // Registering the salt as a default is what keeps it out of the per-user file, because save
    // writes stored values only. Its length is not checked here; getEncryptedString answers with
    // the empty text unless it is 16 characters long.
    if (online != nullptr && !online->get(OnlineSettings::kSignatureSalt).empty())
        store.setDefaultString(Config::kSaltKey, online->get(OnlineSettings::kSignatureSalt));

    // A miss-voice counter from 5 to 14, drawn anew at every start.
    int r = rand15 ? rand15() : zentriRand();
    // The mask keeps the low 15 bits, so even a negative or larger number from rand15 lands in 0
    // to 32767. Dividing by 32768 rather than 32767 keeps the sum below 15: 0 gives 5.0, 16384
    // gives 10.0 and 32767 gives about 14.9997.
    float voiceNoCount = 5.0f + static_cast<float>(r & 0x7FFF) * 10.0f / 32768.0f;
    // The cast drops the fraction, so 14.9997 becomes 14 and 15 is never reached. As a default the
    // number survives reload and stays the same until the defaults are registered again.
    store.setDefaultUInt("voice_no_count", static_cast<uint32_t>(voiceNoCount));

    // Null here means that the title has no cloud tables, and the whole block below is then
    // skipped.
    const char* cloudId = cloudGameIdFor(device.gameId.c_str());
    if (online != nullptr && cloudId != nullptr) {
        // The mapped id is used, not the device's own: for "ZentriAltoPlanet" the prefix is
        // "social_net_cloud_sas_ZentriAlto", and the first key becomes
        // "social_net_cloud_sas_ZentriAltoDebugSaves".
        const std::string prefix = std::string("social_net_cloud_sas_") + cloudId;
        const std::string debugSaves = online->get(OnlineSettings::kCloudAccessDebugSaves);
        const std::string facebookSaves = online->get(OnlineSettings::kCloudAccessFacebookSaves);
        // The two texts are tested separately, so one can be registered without the other. A key
        // left out still reads as the empty text, but listKeys does not list it as it would an
        // empty default.
        if (!debugSaves.empty()) store.setDefaultString(prefix + "DebugSaves", debugSaves);
        if (!facebookSaves.empty()) store.setDefaultString(prefix + "FacebookSaves", facebookSaves);
    }
}
