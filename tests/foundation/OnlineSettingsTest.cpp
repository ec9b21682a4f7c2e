/*
 * Checks how online settings are located, parsed and switched on. Tests replace the process
 * environment with a lookup function over a map, so the chosen path does not depend on the machine
 * running them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "foundation/OnlineSettings.h"

namespace {

// An absent name gives null while a present but empty one gives "", so both cases can be tested.
// The returned pointer refers to one string per thread, and the next successful lookup on that
// thread overwrites it; a caller must copy the value before asking again.
OnlineSettings::Environment environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> const char* {
        static thread_local std::string held;
        auto found = values.find(name);
        if (found == values.end()) return nullptr;
        held = found->second;
        return held.c_str();
    };
}

}  // namespace

TEST(OnlineSettings, PathFromTheEnvironment) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string path;
    };
    // The explicit path wins over the configuration directory, which wins over the home directory.
    // An empty variable counts as unset, and with nothing set the path is empty.
    const Case cases[] = {
        {{{"ZENTRI_ONLINE_SETTINGS", "/a/b.conf"}, {"XDG_CONFIG_HOME", "/x"}, {"HOME", "/h"}}, "/a/b.conf"},
        {{{"ZENTRI_ONLINE_SETTINGS", ""}, {"XDG_CONFIG_HOME", "/x"}}, "/x/zentri-alto/online.conf"},
        {{{"HOME", "/h"}}, "/h/.config/zentri-alto/online.conf"},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(OnlineSettings::settingsPath(environment(c.env)), c.path);
}

TEST(OnlineSettings, TextFormKeysAndValues) {
    const OnlineSettings settings = OnlineSettings::fromText(
        "# comment\r\n"
        "server_base_url\thttp://127.0.0.1:1/p\r\n"
        "  signature_salt   abc def  \n"
        "\n"
        "lonely_key\n"
        "ca_file /tmp/ca.pem");
    // The text mixes tabs, blanks, both line endings and a last line without one. Blanks around a
    // value go, but the one inside "abc def" stays.
    EXPECT_EQ(settings.get(OnlineSettings::kServerBaseUrl), "http://127.0.0.1:1/p");
    EXPECT_EQ(settings.get(OnlineSettings::kSignatureSalt), "abc def");
    EXPECT_EQ(settings.get(OnlineSettings::kCaFile), "/tmp/ca.pem");
    EXPECT_EQ(settings.get("lonely_key"), "");
    EXPECT_EQ(settings.get("# comment"), "");
    EXPECT_TRUE(settings.enabled());
    EXPECT_EQ(settings.secretValues(), std::vector<std::string>{"abc def"});
}

TEST(OnlineSettings, OffWithoutFileOrServerAddress) {
    const std::string missing = (std::filesystem::temp_directory_path() / "zentri-no-such-settings.conf").string();
    EXPECT_FALSE(OnlineSettings::fromFile(missing).enabled());
    EXPECT_FALSE(OnlineSettings::load(environment({{"ZENTRI_ONLINE_SETTINGS", missing}})).enabled());
    // A salt without a server address is not enough to enable the settings.
    EXPECT_FALSE(OnlineSettings::fromText("signature_salt Dummy0Salt1For2T\n").enabled());
}

TEST(OnlineSettings, TheExampleFileHoldsDummiesOnly) {
    const std::string path = std::string(ZENTRI_FIXTURES_DIR) + "/online/online.conf";
    const OnlineSettings settings =
        OnlineSettings::load(environment({{"ZENTRI_ONLINE_SETTINGS", path}}));
    ASSERT_TRUE(settings.enabled());
    // rfind with start position 0 can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(settings.get(OnlineSettings::kServerBaseUrl).rfind("http://127.0.0.1:", 0), 0u);
    for (const std::string& secret : settings.secretValues())
        EXPECT_NE(secret.find("Dummy"), std::string::npos) << "a secret that is not a dummy";
}
