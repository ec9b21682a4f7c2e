// The player's settings file damaged on disk (emptied, overwritten with random bytes, cut in
// half), read by the Application on the bundled data through the device that enciphers it: what
// it saves next is made of settings lines only.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/BundledDataFixture.h"
#include "app/ProfileTestSupport.h"
#include "foundation/Config.h"
#include "foundation/ConfigTestSupport.h"
#include "platform/Device.h"
#include "platform/linux/EncipheredSave.h"
#include "platform/linux/LinuxDevice.h"

namespace fs = std::filesystem;

namespace {

class DamagedSettingsTest : public BundledProgramTest {
  protected:
    DamagedSettingsTest() : BundledProgramTest("settings") { firstName = "Ann"; }
};

TEST_F(DamagedSettingsTest, TheNextSaveHoldsOnlySettingsLines) {
    startOnBundledData();
    app->getConfig()->setString("options_language", "DE");
    app->onFocusLost();
    program.reset();
    app = nullptr;
    const fs::path file = user / "Ann" / "config.txt";
    const std::string whole = readText(file);
    ASSERT_GT(whole.size(), 100u);
    // Half of it, ending inside a cipher block: the block's bytes stay as they are on disk.
    const size_t header = enciphered_save::kHeaderSize;
    const size_t half = header + (whole.size() / 2 - header) / 16 * 16 + 9;
    std::mt19937 random(5);
    std::string noise;
    for (int i = 0; i < 300; ++i) noise += static_cast<char>(random() & 0xFF);

    struct Case {
        const char* what;
        std::string bytes;
        bool setAside;
    };
    for (const Case& c : {Case{"empty", "", true}, Case{"random bytes", noise, true},
                          Case{"cut in half", whole.substr(0, half), true}}) {
        SCOPED_TRACE(c.what);
        fs::remove(user / "Ann" / "config.txt.damaged");
        writeText(file, c.bytes);

        startOnBundledData();
        Config& config = *app->getConfig();
        const std::string firstRun = config.getString("notify_first_run_time");
        EXPECT_FALSE(firstRun.empty());
        EXPECT_EQ(firstRun.find_first_not_of("0123456789"), std::string::npos) << firstRun;
        app->onFocusLost();
        gDevice->finishWrites();

        std::string saved;
        ASSERT_TRUE(LinuxDevice().loadFile(file.string(), saved));
        EXPECT_EQ(linesThatAreNoSetting(saved), "");
        EXPECT_NE(saved.find("\nversion "), std::string::npos) << saved;
        EXPECT_EQ(fs::exists(user / "Ann" / "config.txt.damaged"), c.setAside);
        program.reset();
        app = nullptr;
    }
}

}  // namespace
