/*
 * Builds a localization host from a LinuxDevice and loads fixture texts through it, showing that
 * the host's platform and game id select which files supply a text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/DeviceLocalization.h"
#include "platform/linux/LinuxDevice.h"

TEST(DeviceLocalization, TheDesktopReadsItsPlatformAndTitleFiles) {
    LinuxDevice device;
    const LocalizationHost host = localizationHostFor(device);
    EXPECT_EQ(host.platform, "WIN32");
    EXPECT_EQ(host.gameId, "ZentriAlto");
    // Asserted rather than expected because the next check calls it.
    ASSERT_TRUE(host.preferredLanguages);
    EXPECT_EQ(host.preferredLanguages(), device.getPreferredLanguages());

    Localization localization(std::string(ZENTRI_FIXTURES_DIR) + "/localization/files", "EN", host);
    CharacterSet glyphs;
    localization.loadLanguage(glyphs, "EN");
    EXPECT_EQ(localization.getText("FIRST"), "for the desktop");
    EXPECT_EQ(localization.getText("ALL_FILES"), "this title");
}
