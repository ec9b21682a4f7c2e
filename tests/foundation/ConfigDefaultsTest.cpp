/*
 * Pins down what Config::registerDefaults puts into a fresh Config: the texts of single keys,
 * whole families of keys, the drawn voice counter, the version, and the salt and cloud texts taken
 * from OnlineSettings. Most tests register into a local store and read it back through getString,
 * listKeys or the typed getters; one walks the default groups directly. Tests that load or save
 * first give the store a MemoryFiles and a user file path, so nothing is written to disk. They
 * also fix the difference between defaults, which stay out of the save text, and the version,
 * which is written.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "foundation/Config.h"
#include "foundation/ConfigDefaults.h"
#include "foundation/ConfigTestSupport.h"
#include "foundation/Aes.h"
#include "foundation/Base64.h"
#include "foundation/OnlineSettings.h"
#include "foundation/JsonDocument.h"

namespace {

Config& registered(Config& store, const std::string& gameId = "ZentriAlto", int r = 0) {
    // The fixed generator makes the drawn voice counter repeatable; with r = 0 it is 5. The
    // generator holds r by value, so it does not depend on this call's parameter staying alive.
    Config::registerDefaults(store, ConfigDeviceInfo{"2.1.0", gameId}, [r] { return r; });
    return store;
}

}  // namespace

TEST(ConfigDefaults, SampleOfKeysReadTheirDefaults) {
    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"options_sound", "1"},
        {"options_kids_safe", "0"},
        {"options_pin_code", "1"},  // kept as registered, although "no PIN" is -1
        {"options_language", "AUTO"},
        {"config_when_suggest_rate_and_review", "{20, 60, 120}"},
        {"open_rate_and_rewiev", "0"},
        {"initgame_params_reset_to_main_menu_timeout", "43200"},
        {"version_type", ""},
        {"full_market_link_click_counter", "0"},
        {"initgame_params_mana", "1000"},
        {"initgame_params_light_power", "80"},
        {"initgame_params_gold", "100"},
        {"price_show_ele", "210"},
        {"price_shop_gold_5000", "2500"},
        {"mana_for_open_episode", "100"},
        {"price_boss_attack", "{ \"currency\" : \"gold\", \"value\" : 80}"},
        {"price_mana_unlimited", "9999"},
        {"price_inappStarterKit", "199"},
        {"social_net_action_ends_at_time", "1354384263"},
        {"social_net_starter_kit_timeout", "172800"},
        {"social_net_additional_commodity", "add_bonuspack"},
        {"social_net_daily_bonus_requirement", "reaction"},
        {"social_net_config_hidden", "1"},
        {"bonus_pack_1",
         "{ \"name\":\"day1_pack1\", \"day\":1, \"chance\":1, \"items\": [ {\"name\" : \"hint1\", "
         "\"amount\":2} ] }"},
        {"inapp2", "{ \"id\":\"mana450\", \"what\": \"mana450\"  }"},
        {"inapp8", "{ \"id\":\"mana_unlimited_sale\", \"what\": \"mana_unlimited\", \"consumable\": false }"},
        {"inappStarterKit",
         "{ \"id\":\"inappStarterKit\", \"what\": \"starterKit\", \"bonus\" : \"starterKitBonus\"  }"},
        {"scroll_moved_mult", "1.0"},
        {"time_level_change_delay", "10800"},
        {"config_update_time", "3600"},
        {"social_net_FaceBookmail", "null"},
        {"social_net_meeting_gen_max_delay", "7200"},
        {"social_net_cloud_blink", "1"},
        {"config_cloud_save_check_timeout", "1800"},
        {"promo_game_after_reaction_probabilities",
         "{\"za\":40, \"zb\":20, \"zc\":20, \"zl\":20, \"zm\":20}"},
        {"cross_promo_game_probabilities_by_regions", "{}"},
        {"promo_universe_button_timeout", "1209600"},
        {"promo_universe_timeout", "60 120"},
        {"promo_universe_showtime", "30 40"},
        {"social_net_advertisers_weight",
         "{\"flurry\" : 10, \"chartboost\" : 10, \"sponsorpay\": 10, \"tapjoy\": 10, \"vungle\" : 10, "
         "\"aarki\" : 10, "
         "\"adcolony\" : 10 }"},
        {"social_ner_advertisers_weight", "{}"},
        {"social_net_iad",
         "[\"US\", \"CA\", \"MX\", \"GB\", \"FR\", \"DE\", \"IT\", \"ES\", \"AU\", \"NZ\", \"JP\"]"},
        {"ad_banners_tags", "quad,wide,tall"},
        {"ad_hints_byhint_enabled", "{\"hint1\":1, \"hint2\":0, \"hint3\":1}"},
        {"social_net_ad_mediabrix", "{\"active\":false, \"amount\":0, \"temp\":0}"},
        {"social_net_ad_applifier_click_reward", "10"},
        {"social_net_ad_mediabrix_element_frequency", "16"},
        {"social_net_ad_mediabrix_rescue_timer", "300"},
    };
    Config store;
    registered(store);
    for (const Case& c : cases) {
        // Checked apart from the value because getString gives an empty text for a missing key
        // too, so "version_type" with its empty default would pass without being registered.
        EXPECT_TRUE(store.hasKey(c.key)) << c.key;
        EXPECT_EQ(store.getString(c.key), c.value) << c.key;
    }
    // The same entries that were compared as text above must also split into two numbers: "60 120"
    // becomes 60 and 120.
    EXPECT_EQ(store.getIntPair("promo_universe_timeout"), std::make_pair(60, 120));
    EXPECT_EQ(store.getIntPair("promo_universe_showtime"), std::make_pair(30, 40));
    EXPECT_FALSE(store.getBool("social_net_cloud_enabled"));
}

TEST(ConfigDefaults, GoodsCountersAndTheirBoughtCounters) {
    struct Good {
        const char* freeKey;
        const char* freeDefault;
        // A null here demands that the "_buy" key is absent, which differs from a registered "0":
        // initgame_params_mana must have no bought counter at all.
        const char* boughtDefault;  // null: no default
    };
    const Good goods[] = {
        {"initgame_params_mana", "1000", nullptr},
        {"initgame_params_hint1", "5", "0"},
        {"initgame_params_hint2", "3", "0"},
        {"initgame_params_hint3", "1", "0"},
        {"initgame_params_nonpaired", "0", "0"},
        {"initgame_params_final", "0", "0"},
        {"initgame_params_disable_repetitions", "0", "0"},
        {"initgame_params_undo", "10", "0"},
        {"initgame_params_ha_fifty_fifty", "3", "3"},
        {"initgame_params_ha_show_group", "5", "3"},
        {"initgame_params_ha_show_ele", "1", "3"},
        {"initgame_params_key", "0", nullptr},
        {"initgame_params_luck", "0", nullptr},
        {"initgame_params_hog_hint", "3", "0"},
    };
    Config store;
    registered(store);
    std::vector<std::string> buyKeys;
    for (const Good& good : goods) {
        std::string bought = std::string(good.freeKey) + "_buy";
        EXPECT_EQ(store.getString(good.freeKey), good.freeDefault) << good.freeKey;
        EXPECT_EQ(store.hasKey(bought), good.boughtDefault != nullptr) << bought;
        EXPECT_EQ(store.getString(bought), good.boughtDefault ? good.boughtDefault : "") << bought;
        if (good.boughtDefault) buyKeys.push_back(bought);
    }
    // No other "_buy" default exists.
    std::vector<std::string> keys;
    // The empty prefix matches every key, so this lists the whole store.
    store.listKeys("", keys);
    std::vector<std::string> registeredBuyKeys;
    for (const std::string& key : keys) {
        // The length test comes first because the sizes are unsigned: for a shorter key, size() -
        // 4 would wrap to a huge position and compare would throw. A key that is just "_buy" is
        // not counted.
        if (key.size() > 4 && key.compare(key.size() - 4, 4, "_buy") == 0) registeredBuyKeys.push_back(key);
    }
    // The vectors are compared element by element and listKeys is expected to give keys in
    // ascending order, so the names collected in table order are sorted to match.
    std::sort(buyKeys.begin(), buyKeys.end());
    EXPECT_EQ(registeredBuyKeys, buyKeys);
}

TEST(ConfigDefaults, RuleFormedFamilies) {
    Config store;
    registered(store);
    std::vector<std::string> bonuses;
    store.getShopBonuses(bonuses);
    // Number 3 is left out on purpose of the rule: it is registered as "disabled_shop_bonus3",
    // which lacks the "shop_bonus_" beginning and so must not be offered.
    EXPECT_EQ(bonuses, (std::vector<std::string>{"shop_bonus_1", "shop_bonus_2", "shop_bonus_4",
                                                 "shop_bonus_5", "shop_bonus_6"}));
    // The sample free bonuses: a like, a follow, the subscription, a timed and a one-time bonus,
    // each naming a pack of the sample goods.
    std::set<std::string> samplePacks;
    {
        std::ifstream file(std::string(ZENTRI_DATA_DIR) + "/shop/commodities.xml");
        ASSERT_TRUE(file.good());
        const std::string goods((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        TiXmlDocument document;
        document.Parse(goods.c_str());
        // Stops the test here, because the loop below follows the root pointer.
        ASSERT_NE(document.RootElement(), nullptr);
        for (const TiXmlElement* pack = document.RootElement()->FirstChildElement("BonusPack"); pack != nullptr;
             pack = pack->NextSiblingElement("BonusPack"))
            samplePacks.insert(pack->Attribute("name") != nullptr ? pack->Attribute("name") : "");
    }
    // One row for each expected bonus, in the same order as the list above, holding its type,
    // action and class. Only the subscription has a class; for the others the field must read as
    // empty.
    const std::vector<std::vector<std::string>> samples = {
        {"facebook", "checked", ""}, {"twitter", "checked", ""}, {"custom", "", "bonus_subscribe"},
        {"visit", "timed", ""},      {"news", "onetime", ""}};
    // Both bounds are tested because the comparison of the list above does not end the test when
    // it fails, and the two lengths could then differ.
    for (size_t i = 0; i < bonuses.size() && i < samples.size(); ++i) {
        JsonDocument json(store.getString(bonuses[i]));
        ASSERT_NE(json.root(), nullptr) << bonuses[i];
        EXPECT_EQ(json.find("type").asString(), samples[i][0]) << bonuses[i];
        EXPECT_EQ(json.find("action").asString(), samples[i][1]) << bonuses[i];
        EXPECT_EQ(json.find("class").asString(), samples[i][2]) << bonuses[i];
        // Ties the defaults to the shop data: an id that names no BonusPack in commodities.xml
        // fails here, so renaming a pack means changing both.
        EXPECT_EQ(samplePacks.count(json.find("id").asString()), 1u) << bonuses[i];
    }
    // The timed one returns a day after it was taken.
    EXPECT_NE(store.getString("shop_bonus_5").find("\"timeout\":86400"), std::string::npos);
    EXPECT_TRUE(store.hasKey("disabled_shop_bonus3"));

    std::vector<std::string> inapp;
    store.listKeys("inapp", inapp);
    const std::vector<std::string> products = {"inapp1",          "inapp2",          "inapp3",     "inapp4",
                                               "inapp5",          "inapp6",          "inapp7",     "inapp8",
                                               "inappStarterKit", "inapp_bonuspack", "inapp_hint3"};
    // Offer switches such as "inapp_made" share the prefix; every product record is among the keys.
    for (const std::string& key : products) {
        // Looks for each product instead of comparing the whole list, so a further key that begins
        // with "inapp" does not break the test.
        EXPECT_NE(std::find(inapp.begin(), inapp.end(), key), inapp.end()) << key;
        EXPECT_EQ(store.getString(key).front(), '{') << key;
    }

    std::vector<std::string> packs;
    store.listKeys("bonus_pack_", packs);
    EXPECT_EQ(packs, (std::vector<std::string>{"bonus_pack_1"}));

    std::vector<std::string> networks;
    store.listKeys("social_net_ad_", networks);
    int records = 0;
    // Counts only the keys whose text is exactly this inactive record. Others with the same
    // prefix, such as "social_net_ad_applifier_click_reward" with "10", add nothing.
    for (const std::string& key : networks)
        records += store.getString(key) == "{\"active\":false, \"amount\":0, \"temp\":0}";
    EXPECT_EQ(records, 13);
}

TEST(ConfigDefaults, EveryKeyOnceWithATextOfItsKind) {
    // Shared by both sets of groups, so a key that appears once in each is caught as well as one
    // repeated within a group.
    std::set<std::string> seen;
    // The braced list needs both functions to return the same type.
    for (auto groups : {playDefaultGroups(), onlineDefaultGroups()}) {
        for (const ConfigDefaultGroup& group : groups) {
            for (const ConfigDefault& entry : group.entries) {
                EXPECT_TRUE(seen.insert(entry.key).second) << "twice: " << entry.key;
                const std::string value = entry.value;
                switch (entry.kind) {
                    case ConfigKind::Flag:
                        EXPECT_TRUE(value == "0" || value == "1") << entry.key;
                        break;
                    case ConfigKind::Number:
                        // The number must survive reading and printing unchanged, which also fixes
                        // its spelling: a text such as "007" or "+7" fails, because to_string
                        // writes neither leading zeros nor a plus sign.
                        EXPECT_EQ(std::to_string(Config::readUInt(value)), value) << entry.key;
                        break;
                    case ConfigKind::Pair: {
                        auto pair = Config::readIntPair(value);
                        // The same round trip for two numbers, so exactly one blank must separate
                        // them and nothing may surround them.
                        EXPECT_EQ(std::to_string(pair.first) + " " + std::to_string(pair.second), value)
                            << entry.key;
                        break;
                    }
                    case ConfigKind::Json:
                        // Only the first character is examined, so this tells an object or array
                        // from other text but does not prove that the JSON parses. The empty check
                        // must come first, since front() needs a character.
                        EXPECT_TRUE(value.empty() || value.front() == '{' || value.front() == '[')
                            << entry.key;
                        break;
                    case ConfigKind::Text:
                        break;
                }
            }
        }
    }
    // "version", "voice_no_count", the salt and the cloud texts are registered apart.
    EXPECT_EQ(seen.size(), 238u);
}

TEST(ConfigDefaults, VoiceCounterIsDrawnFromFiveToFourteen) {
    struct Case {
        int r;
        uint32_t count;
    };
    // The rows fit 5 + r * 10 / 32768 in whole numbers: 3276 gives 32760 / 32768 = 0 and so 5,
    // 3277 gives 32770 / 32768 = 1 and so 6, and 32767 gives 9 and so 14. They sit on both sides
    // of the first step and at the ends of the range.
    for (Case c : {Case{0, 5}, Case{3276, 5}, Case{3277, 6}, Case{16384, 10}, Case{32767, 14}}) {
        Config store;
        registered(store, "ZentriAlto", c.r);
        EXPECT_EQ(store.getUInt("voice_no_count"), c.count) << c.r;
    }
    Config store;
    // Without a generator argument the draw cannot be predicted, so only its range is checked.
    Config::registerDefaults(store, ConfigDeviceInfo{"2.1.0", "ZentriAlto"});
    uint32_t drawn = store.getUInt("voice_no_count");
    EXPECT_GE(drawn, 5u);
    EXPECT_LE(drawn, 14u);
}

TEST(ConfigDefaults, VersionIsAStoredValueThatTheUserFileReplaces) {
    MemoryFiles files;
    Config store;
    registered(store);
    store.setFiles(&files);
    store.setUserFilePath([] { return std::string("/u/config.txt"); });
    // No user file exists yet, so loading must leave the registered version in place.
    store.load();
    EXPECT_EQ(store.getString("version"), "2.1.0");
    ASSERT_TRUE(store.save());
    // The whole file is compared: the version is the single line, and none of the many defaults
    // may appear beside it.
    EXPECT_EQ(files.files["/u/config.txt"], "version 2.1.0\n");

    Config later;
    Config::registerDefaults(later, ConfigDeviceInfo{"2.2.0", "ZentriAlto"});
    later.setFiles(&files);
    later.setUserFilePath([] { return std::string("/u/config.txt"); });
    // Loading comes after registering, so the stored 2.1.0 replaces the 2.2.0 just registered. In
    // the other order the outcome would not show which of the two wins.
    later.load();
    EXPECT_EQ(later.getString("version"), "2.1.0");
}

namespace {

// Base64 of AES-128-CBC with a zero vector, keyed by the salt, the text padded with zeros.
std::string encipher(const std::string& plain, const std::string& salt) {
    AesKeySchedule schedule;
    // A 128-bit key takes the first 16 bytes of the salt, so the salt must be at least that long.
    aesExpandKey(128, reinterpret_cast<const uint8_t*>(salt.data()), schedule);
    // Rounds up to whole blocks and adds a full one when the text already fills its last, so at
    // least one zero follows it. A text of 25 characters gets 25 / 16 + 1 = 2 blocks, or 32 bytes;
    // one of 32 gets 48.
    std::vector<uint8_t> buffer((plain.size() / 16 + 1) * 16, 0);
    std::copy(plain.begin(), plain.end(), buffer.begin());
    static const uint8_t zeroVector[16] = {};
    // Encrypts in place: the buffer is both source and target.
    aesEncryptCbc(zeroVector, schedule, buffer.data(), buffer.data(), buffer.size());
    return base64Encode(buffer.data(), buffer.size());
}

// Exactly 16 characters, the key length that encipher needs.
const char kDummySalt[] = "Dummy0Salt1For2T";

}  // namespace

TEST(ConfigDefaults, CloudAccessTextsComeFromTheOnlineSettingsUnderTheGameId) {
    struct Case {
        const char* deviceId;
        const char* keyId;  // null: none registered
    };
    // The second column is the name used in the keys, which need not be the full game id:
    // ZentriAltoPlanet shares the entries of ZentriAlto, and an unknown id gets none.
    const Case cases[] = {
        {"ZentriAlto", "ZentriAlto"},   {"ZentriAltoPlanet", "ZentriAlto"}, {"ZentriBrio", "ZentriBrio"},
        {"ZentriCello", "ZentriCello"}, {"ZentriMezzo", "ZentriMezzo"},     {"Other", nullptr},
    };
    // Declared outside the loop because each store is registered with a pointer to it.
    OnlineSettings online;
    online.set(OnlineSettings::kSignatureSalt, kDummySalt);
    online.set(OnlineSettings::kCloudAccessDebugSaves, encipher("sv=dummy&tn=debug&sig=one", kDummySalt));
    online.set(OnlineSettings::kCloudAccessFacebookSaves, encipher("sv=dummy&tn=facebook&sig=two", kDummySalt));
    for (const Case& c : cases) {
        Config store;
        Config::registerDefaults(store, ConfigDeviceInfo{"2.1.0", c.deviceId, &online}, [] { return 0; });
        std::vector<std::string> keys;
        store.listKeys("social_net_cloud_sas_", keys);
        if (!c.keyId) {
            EXPECT_TRUE(keys.empty()) << c.deviceId;
            // Nothing more can be checked for an unknown game, and building the prefix below from
            // a null keyId would be undefined.
            continue;
        }
        const std::string prefix = std::string("social_net_cloud_sas_") + c.keyId;
        EXPECT_EQ(keys, (std::vector<std::string>{prefix + "DebugSaves", prefix + "FacebookSaves"}))
            << c.deviceId;
        // Undoes encipher with the salt registered from the same settings. The comparison covers
        // the full length, so the zero padding must be gone as well.
        EXPECT_EQ(store.getEncryptedString(prefix + "DebugSaves"), "sv=dummy&tn=debug&sig=one");
        EXPECT_EQ(store.getEncryptedString(prefix + "FacebookSaves"), "sv=dummy&tn=facebook&sig=two");
        // Defaults never reach the per-user file.
        EXPECT_EQ(store.buildSaveText().find(online.get(OnlineSettings::kCloudAccessDebugSaves)), std::string::npos);
    }
}

TEST(ConfigDefaults, NoSaltAndNoAccessTextsWithoutOnlineSettings) {
    Config store;
    // This uses the ZentriAlto id, which does get access texts when settings are given, so their
    // absence here comes from the settings and not from the game.
    registered(store);
    EXPECT_EQ(store.getString(Config::kSaltKey), "");
    std::vector<std::string> keys;
    store.listKeys("social_net_cloud_sas_", keys);
    EXPECT_TRUE(keys.empty());
}

TEST(ConfigDefaults, SaltIsTheOnlineSetting) {
    OnlineSettings online;
    online.set(OnlineSettings::kSignatureSalt, kDummySalt);
    Config store;
    Config::registerDefaults(store, ConfigDeviceInfo{"2.1.0", "ZentriAlto", &online});
    EXPECT_EQ(store.getString(Config::kSaltKey), kDummySalt);
    // Defaults never reach the per-user file.
    EXPECT_EQ(store.buildSaveText().find(kDummySalt), std::string::npos);
}

TEST(ConfigDefaults, FirstStartWithoutFiles) {
    MemoryFiles files;
    Config store;
    registered(store);
    store.setFiles(&files);
    store.setPath("data/config.txt");
    store.setUserFilePath([] { return std::string("/u/config.txt"); });
    // Neither the file at the set path nor the user file exists in the empty MemoryFiles; loading
    // must cope with that and leave the defaults readable.
    store.load();
    EXPECT_EQ(store.getUInt("initgame_params_mana"), 1000u);
    EXPECT_EQ(store.getString("options_language"), "AUTO");
    // Neither registering the version nor loading counts as a change to be saved, although the
    // save text below does contain the version.
    EXPECT_FALSE(store.isDirty());
    EXPECT_EQ(store.buildSaveText(), "version 2.1.0\n");
}
