/*
 * Checks which setting keys a server's answer may change, and how that answer is filtered before
 * it reaches the store. configKeyOrigin sorts a key into remote, local or unclassed; the first
 * tests run it over the default tables and a hand-written list. takeRemoteSettings takes the
 * answer as text, returns the accepted lines, adds the refused ones to a vector and logs to
 * standard output. The later tests capture that output and feed the returned text to a fresh
 * Config to see what it holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "foundation/Config.h"
#include "foundation/ConfigDefaults.h"
#include "foundation/ConfigRemoteKeys.h"
#include "foundation/LogText.h"

TEST(ConfigRemoteKeys, EveryDefaultIsClassedRemoteOrLocal) {
    size_t remote = 0, local = 0;
    auto walk = [&](std::span<const ConfigDefaultGroup> groups) {
        for (const ConfigDefaultGroup& group : groups) {
            for (const ConfigDefault& entry : group.entries) {
                const ConfigKeyOrigin origin = configKeyOrigin(entry.key);
                // EXPECT_NE does not stop the walk, so one run names each default key without a
                // class, with its group. Such a key is counted as local below, but the test has
                // failed by then.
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
    // A match on the prefix alone would give the wrong class: shop_bonus_3 is remote, while
    // shop_bonus_3_state is local. The part after the prefix counts too: bonus_pack_ with nothing
    // after it is unclassed, and so is inapp9, although inapp2 is remote.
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
        // Local and unclassed keys must both give false, so an unknown key is not taken for a
        // remote one.
        EXPECT_EQ(isRemoteConfigKey(c.key), c.origin == O::Remote) << c.key;
    }
}

namespace {

// gtest allows one stdout capture at a time, so calls must not be nested, and run must not throw,
// or the capture would stay open for the next test.
std::string logged(const std::function<void()>& run) {
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
}

size_t linesOf(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

// A line of a server's answer is taken as it came or refused whole: the key is matched against the
// remote list whole (a NUL does not end it), and a line the settings file could not hold (a control
// character but the tab, bytes that are not UTF-8) never reaches the store.
TEST(RemoteSettings, LinesTheFileCannotHoldAreRefusedWhole) {
    const std::string nul(1, '\0');
    struct Case {
        std::string line;
        bool taken;
    };
    // The same bytes can pass in a value and fail in a key: \xc3\xa4 is accepted in the value of
    // price_utf, but price_\xc3\xa4 is refused as a key.
    const Case cases[] = {
        {"price_a 1", true},
        {"  price_a\t x\ty ", true},
        {"price_a 1\r", true},
        {"price_utf \xc3\xa4\xe2\x82\xac \xf0\x9f\x98\x80", true},
        {"bonus_pack_98" + nul + "initgame_params_mana 999999", false},
        {"bonus_pack_9" + nul + " 1", false},
        {"price_nul a" + nul + "b", false},
        {"price_escape \x1b[31mred", false},
        {"price_vtab 1\v2", false},
        {"price_formfeed \f1", false},
        {"price_del 1\x7f", false},
        {"price_latin1 caf\xe9", false},
        {"price_cut \xe2\x82", false},
        {"price_\x1b[2J 1", false},
        {"price_\xc3\xa4 1", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> refused;
        std::string output;
        const std::string kept = [&] {
            std::string result;
            output = logged([&] { result = takeRemoteSettings(c.line, &refused); });
            return result;
        }();
        // An accepted line comes back byte for byte, leading blanks and carriage return included,
        // with a newline added; trimming is left to the store.
        EXPECT_EQ(kept, c.taken ? c.line + "\n" : "") << escapeForLog(c.line);
        EXPECT_EQ(refused.size(), c.taken ? 0u : 1u) << escapeForLog(c.line);
        EXPECT_EQ(linesOf(output), c.taken ? 0u : 1u) << escapeForLog(c.line);
        // What reaches the store reads back from its file.
        Config store;
        store.readFile(kept, true);
        size_t lines = 0;
        Config::wellFormedLines(store.buildSaveText(), "saved", lines);
        std::vector<std::string> keys;
        store.listKeys("", keys);
        EXPECT_EQ(lines, keys.size()) << escapeForLog(c.line);
        EXPECT_EQ(keys.size(), c.taken ? 1u : 0u) << escapeForLog(c.line);
    }
}

// The refusal's log line shows the server's key and the reason with every control character
// escaped: a terminal reading the log does not act on them.
TEST(RemoteSettings, RefusedKeysAreLoggedWithTheirControlCharactersEscaped) {
    const std::string output = logged([] {
        // The NUL is appended as a string of its own because a literal turned into a std::string
        // ends at its first NUL.
        takeRemoteSettings("price_\x1b]0;owned\x07 1\nsave_file_key\x1b[2J x\n" + std::string("bonus_pack_1") +
                           std::string(1, '\0') + "\x9b" + "x 1\n");
    });
    EXPECT_EQ(linesOf(output), 3u) << output;
    for (char c : output) {
        // Where char is signed, the byte 0x9B is negative and would not compare equal to 0x9B
        // without this cast.
        const auto code = static_cast<unsigned char>(c);
        EXPECT_FALSE((code < 0x20 && c != '\n') || code == 0x7F || code == 0x9B) << static_cast<int>(code);
    }
    EXPECT_NE(output.find("price_\\x1B]0;owned\\x07"), std::string::npos) << output;
    EXPECT_NE(output.find("save_file_key\\x1B[2J"), std::string::npos) << output;
    EXPECT_NE(output.find("bonus_pack_1\\x00\\x9Bx"), std::string::npos) << output;
}

// One answer adds at most kMaxKeys settings and values of at most kMaxValueBytes; the rest is
// refused with one log line, whatever its count.
TEST(RemoteSettings, OneAnswerAddsAtMostItsBoundOfKeysAndOfBytesPerValue) {
    std::string answer;
    for (int i = 0; i < 10000; ++i) answer += "price_" + std::to_string(i) + " " + std::to_string(i) + "\n";
    answer += "price_0 again\n";  // a key already taken may come again
    std::vector<std::string> refused;
    std::string kept;
    const std::string output = logged([&] { kept = takeRemoteSettings(answer, &refused); });
    EXPECT_EQ(linesOf(output), 1u) << output.substr(0, 2000);
    // The keys are numbered from 0, so price_999 is the thousandth and last one taken, and the
    // 9000 lines from price_1000 to price_9999 are refused. The second price_0 line is accepted
    // with the count already full, because it adds no key, and its value replaces the first.
    EXPECT_EQ(refused.size(), 10000u - RemoteSettingsBounds::kMaxKeys);
    Config store;
    store.readFile(kept, true);
    std::vector<std::string> keys;
    store.listKeys("price_", keys);
    EXPECT_EQ(keys.size(), RemoteSettingsBounds::kMaxKeys);
    EXPECT_EQ(store.getString("price_0"), "again");
    EXPECT_EQ(store.getString("price_999"), "999");
    EXPECT_FALSE(store.hasKey("price_1000"));

    const std::string longest(RemoteSettingsBounds::kMaxValueBytes, 'v');
    struct Case {
        std::string line;
        bool taken;
    };
    // The bound applies to the value without the blanks around it: two blanks on either side of a
    // value of exactly kMaxValueBytes still pass, while one byte more is refused. A value that is
    // too long is not cut down to fit.
    const Case sizes[] = {
        {"price_long " + longest, true},
        {"price_long  " + longest + "  ", true},
        {"price_long " + longest + "v", false},
        {"bonus_pack_big " + std::string(1000000, 'v'), false},
    };
    for (const Case& c : sizes) {
        std::vector<std::string> none;
        std::string took;
        const std::string said = logged([&] { took = takeRemoteSettings(c.line, &none); });
        EXPECT_EQ(took, c.taken ? c.line + "\n" : "") << c.line.size();
        EXPECT_EQ(linesOf(said), c.taken ? 0u : 1u) << c.line.size();
    }
}
