#include <gtest/gtest.h>

#include <string>

#include "foundation/Config.h"
#include "foundation/ConfigDefaults.h"
#include "foundation/ConfigRemoteKeys.h"

TEST(ConfigRemoteKeys, EveryDefaultIsClassedRemoteOrLocal) {
    size_t remote = 0, local = 0;
    auto walk = [&](std::span<const ConfigDefaultGroup> groups) {
        for (const ConfigDefaultGroup& group : groups) {
            for (const ConfigDefault& entry : group.entries) {
                const ConfigKeyOrigin origin = configKeyOrigin(entry.key);
                EXPECT_NE(origin, ConfigKeyOrigin::Unclassed) << group.name << ": " << entry.key;
                (origin == ConfigKeyOrigin::Remote ? remote : local) += 1;
            }
        }
    };
    walk(playDefaultGroups());
    walk(onlineDefaultGroups());
    // Both kinds are there: the walk saw the tables.
    EXPECT_GT(remote, 50u);
    EXPECT_GT(local, 50u);
}

TEST(ConfigRemoteKeys, PlayerStateThatSharesARemotePrefixStaysLocal) {
    struct Case {
        const char* key;
        ConfigKeyOrigin origin;
    };
    using O = ConfigKeyOrigin;
    const Case cases[] = {
        {"bonus_pack_7", O::Remote},
        {"bonus_pack_", O::Unclassed},
        {"shop_bonus_3", O::Remote},
        {"shop_bonus_3_state", O::Local},
        {"shop_bonus_3_last_use", O::Local},
        {"inapp2", O::Remote},
        {"inapp2_x2", O::Remote},
        {"inapp_hint3_x2", O::Remote},
        {"inapp9", O::Unclassed},
        {"inapp_made", O::Local},
        {"inapp_pressed", O::Local},
        {"price_unlock_quest", O::Remote},
        {"price_shop_discounts", O::Remote},
        {"price_shop_discounts_announced", O::Local},
        {"video_ad_show_elements", O::Remote},
        {"video_ad_last_show", O::Local},
        {"config_update_time", O::Remote},
        {"server_pincode_reset", O::Remote},
        {"local_pincode_reset", O::Local},
        {"social_net_cloud_enabled", O::Remote},
        {"social_net_cloud_account", O::Local},
        {"social_net_cloud_sas_ZentriAltoDebugSaves", O::Local},
        {Config::kSaltKey, O::Local},
        {"save_file_key", O::Local},
        {"initgame_params_mana", O::Local},
        {"initgame_params_mana_buy", O::Local},
        {"mana_unlimited_purchased", O::Local},
        {"social_net_reward_mana_total", O::Local},
        {"social_net_FaceBookToken", O::Local},
        {"options_pin_code", O::Local},
        {"reward_commodity_hint1", O::Local},
        {"db_current_day", O::Local},
        {"anything_else", O::Unclassed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(configKeyOrigin(c.key), c.origin) << c.key;
        EXPECT_EQ(isRemoteConfigKey(c.key), c.origin == O::Remote) << c.key;
    }
}
