/*
 * Runs Config against real files in a scratch folder, with DeviceConfigFiles doing the reading and
 * writing through a LinuxDevice. Files and paths are set before load or save, and a second Config
 * then shows what reached the disk.
 */
#include "PlatformTestSupport.h"
#include "platform/DeviceConfigFiles.h"
#include "platform/linux/LinuxDevice.h"

TEST(DeviceConfigFiles, StoreSavesEncipheredThroughTheDeviceAndReadsItBack) {
    ScratchFolder folder;
    LinuxDevice device;
    DeviceConfigFiles files(device);
    const std::string user = folder.file("config.txt");
    writeBytes(folder.file("data.txt"), "from_data 1\n");

    Config config;
    Config::registerDefaults(config, configDeviceInfo(device));
    config.setFiles(&files);
    config.setPath(folder.file("data.txt"));
    // The path is supplied by a callback that captures user by reference, so user must outlive
    // config.
    config.setUserFilePath([&] { return user; });
    config.load();
    EXPECT_EQ(config.getString("from_data"), "1");
    config.setUInt("initgame_params_mana", 7);
    ASSERT_TRUE(config.save());

    EXPECT_EQ(readBytes(user).rfind("AES", 0), 0u);  // enciphered on disk
    EXPECT_FALSE(std::filesystem::exists(user + ".tmp"));

    // This one gets neither defaults nor a data path, so the values below can come only from the
    // saved user file.
    Config next;
    next.setFiles(&files);
    next.setUserFilePath([&] { return user; });
    next.load();
    EXPECT_EQ(next.getUInt("initgame_params_mana"), 7u);
    EXPECT_EQ(next.getString("version"), device.getVersion());
    EXPECT_EQ(next.getString("from_data"), "1");  // data-file values are stored values too
}

TEST(DeviceConfigFiles, SaveIntoAMissingFolderFails) {
    ScratchFolder folder;
    LinuxDevice device;
    DeviceConfigFiles files(device);
    Config config;
    config.setFiles(&files);
    config.setUserFilePath([&] { return folder.file("missing/config.txt"); });
    config.setString("k", "1");
    EXPECT_FALSE(config.save());
    // A failed save keeps the changes marked as unsaved, so a later attempt still has something to
    // write.
    EXPECT_TRUE(config.isDirty());
}
