/*
 * Checks that a LinuxDevice stores a save as a 28-byte header, then the whole 16-byte blocks of
 * the text enciphered, then the rest of the text in the clear, and that loading gives the same
 * text back. The fixture supplies a fresh scratch folder and a device without settings; a test
 * saves or plants a file there and compares its raw bytes, or what the device loads from it, with
 * what is expected. Where the output text starts as "stale", an emptied result can be told from an
 * untouched one.
 */
#include <sys/resource.h>
#include <csignal>

#include "PlatformTestSupport.h"
#include "platform/linux/EncipheredSave.h"
#include "platform/linux/LinuxDevice.h"

namespace {

// The explicit lengths keep the zero bytes, since a string built from the bare literal would stop
// at the first one. The parts add up to 4 + 4 + 4 + 16 = 28 bytes, and the third holds that same
// 28, low byte first: the offset at which the text begins.
std::string header() {
    std::string h = std::string("AES\0", 4) + std::string("\x10\x27\0\0", 4) + std::string("\x1c\0\0\0", 4);
    return h + std::string(16, '\0');
}

class EncipheredSaveTest : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so the device goes while its folder still exists.
    ScratchFolder folder;
    LinuxDevice device;
};

// The expected bytes were made with `openssl enc -aes-192-cbc -nopad` (see the fixture).
TEST_F(EncipheredSaveTest, WritesTheGoldenBytes) {
    const std::string text = fixture("golden_save.txt");
    const std::string golden = fixture("golden_save.bin");
    // 58 is three whole blocks and a tail of ten bytes, so the comparison covers both the
    // enciphered and the plain part. A fixture that cannot be read comes back empty and stops the
    // test here.
    ASSERT_EQ(text.size(), 58u);
    ASSERT_TRUE(device.saveFile(folder.file("game.xml"), text));
    EXPECT_EQ(readBytes(folder.file("game.xml")), golden);
    std::string loaded = "stale";
    ASSERT_TRUE(device.loadFile(folder.file("game.xml"), loaded));
    EXPECT_EQ(loaded, text);
}

TEST_F(EncipheredSaveTest, ReadsTheGoldenFileWrittenElsewhere) {
    // This device never saved the file, so loading can depend only on the bytes, not on the name
    // or on anything kept from a save.
    writeBytes(folder.file("moved.xml"), fixture("golden_save.bin"));
    std::string loaded;
    ASSERT_TRUE(device.loadFile(folder.file("moved.xml"), loaded));
    EXPECT_EQ(loaded, fixture("golden_save.txt"));
}

TEST_F(EncipheredSaveTest, ShortTextIsStoredBehindTheHeaderInTheClear) {
    ASSERT_TRUE(device.saveFile(folder.file("hello.txt"), "hello"));
    // Five bytes make no whole block, so nothing is enciphered and the file is 28 + 5 = 33 bytes
    // long.
    EXPECT_EQ(readBytes(folder.file("hello.txt")), header() + "hello");
}

TEST_F(EncipheredSaveTest, RoundTripsEveryLength) {
    for (size_t length : {1, 5, 15, 16, 17, 20, 31, 32, 33, 1000, 70000}) {
        std::string text;
        for (size_t i = 0; i < length; ++i) text += static_cast<char>((i * 37 + 11) & 0xFF);
        const std::string path = folder.file("save.bin");
        ASSERT_TRUE(device.saveFile(path, text)) << length;
        const std::string stored = readBytes(path);
        ASSERT_EQ(stored.size(), 28 + length) << length;
        // Rounds down to whole blocks: 20 gives 16 and leaves 4 plain bytes, while 15 gives 0 and
        // leaves the whole text plain.
        const size_t whole = length / 16 * 16;
        EXPECT_EQ(stored.substr(28 + whole), text.substr(whole)) << "tail is plain, " << length;
        // Without a whole block both parts would be empty and equal, and the check for a
        // difference would fail.
        if (whole > 0) {
            EXPECT_NE(stored.substr(28, whole), text.substr(0, whole)) << length;
        }
        std::string loaded;
        ASSERT_TRUE(device.loadFile(path, loaded)) << length;
        EXPECT_EQ(loaded, text) << length;
    }
}

// Nothing random and nothing taken from the file name enters the stored bytes. Comparing a save
// with golden bytes depends on this.
TEST_F(EncipheredSaveTest, EqualTextsGiveEqualFiles) {
    const std::string text(100, 'x');
    ASSERT_TRUE(device.saveFile(folder.file("a"), text));
    ASSERT_TRUE(device.saveFile(folder.file("b"), text));
    EXPECT_EQ(readBytes(folder.file("a")), readBytes(folder.file("b")));
}

// An empty text gets no header: the file has 0 bytes, not 28. Loading it succeeds, unlike loading
// a missing file, which also empties the output but answers false.
TEST_F(EncipheredSaveTest, EmptyTextIsAnEmptyFile) {
    ASSERT_TRUE(device.saveFile(folder.file("empty"), ""));
    EXPECT_TRUE(std::filesystem::exists(folder.file("empty")));
    EXPECT_EQ(std::filesystem::file_size(folder.file("empty")), 0u);
    std::string loaded = "stale";
    EXPECT_TRUE(device.loadFile(folder.file("empty"), loaded));
    EXPECT_EQ(loaded, "");
}

TEST_F(EncipheredSaveTest, PlainFilesReadAsTheyAre) {
    // The last case has 42 bytes, enough for a header, but does not start with the full mark.
    const std::string cases[] = {
        "<?xml version=\"1.0\"?><Save><Element name=\"Air\"/></Save>",  // an older plain save
        "AES" + std::string(24, 'z'),                                   // 27 bytes: too short for a header
        "AE" + std::string(40, 'q'),
    };
    for (const std::string& plain : cases) {
        writeBytes(folder.file("old.xml"), plain);
        std::string loaded;
        ASSERT_TRUE(device.loadFile(folder.file("old.xml"), loaded));
        EXPECT_EQ(loaded, plain);
    }
}

// The offset field takes bytes 8 to 11 and rightly holds 28. The loop tries 0, the neighbours 27
// and 29, the exact end of this file (28 + 40 = 68) and two huge values, the last of them negative
// if taken as signed. The text has to come back whole each time, so a wrong offset may neither
// fail the load nor shift the start.
TEST_F(EncipheredSaveTest, DamagedOffsetFieldNeverReadsOutsideTheFile) {
    const std::string text(40, 'k');
    ASSERT_TRUE(device.saveFile(folder.file("s"), text));
    std::string bytes = readBytes(folder.file("s"));
    for (uint32_t offset : {0u, 27u, 29u, 68u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        for (int i = 0; i < 4; ++i) bytes[8 + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
        writeBytes(folder.file("s"), bytes);
        std::string loaded;
        ASSERT_TRUE(device.loadFile(folder.file("s"), loaded)) << offset;
        EXPECT_EQ(loaded, text) << offset;
    }
}

TEST_F(EncipheredSaveTest, MissingFilesAndFoldersFail) {
    std::string loaded = "stale";
    EXPECT_FALSE(device.loadFile(folder.file("none.xml"), loaded));
    EXPECT_EQ(loaded, "");
    // Saving does not create folders on the way, and the failed attempt leaves none behind.
    EXPECT_FALSE(device.saveFile(folder.file("no/such/folder.xml"), "text"));
    EXPECT_FALSE(std::filesystem::exists(folder.file("no")));
}

// A folder opens for reading but every read fails: that is an error, not an empty save.
TEST_F(EncipheredSaveTest, ReadErrorIsFailureNotAnEmptySave) {
    std::filesystem::create_directory(folder.file("dir.xml"));
    std::string text = "stale";
    EXPECT_FALSE(device.loadFile(folder.file("dir.xml"), text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(device.readFile(folder.file("dir.xml"), text));
    std::vector<uint8_t> bytes{1, 2};
    EXPECT_FALSE(device.readFileBytes(folder.file("dir.xml"), bytes));
    EXPECT_TRUE(bytes.empty());
}

// The write fails halfway (the file-size limit stands in for a full disk): the old save stays whole
// and no temporary file is left behind.
TEST_F(EncipheredSaveTest, TornWriteLeavesTheOldSaveWhole) {
    const std::string path = folder.file("game.xml");
    const std::string oldText(300, 'o');
    ASSERT_TRUE(device.saveFile(path, oldText));
    const std::string oldBytes = readBytes(path);

    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. While it is
    // ignored the write fails with an error instead, and saveFile can report it.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    // Only the soft limit is lowered, so it can be raised again without privileges. The old save
    // of 328 bytes fits below 4096, the new one of 10028 does not.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is kept and checked later, because the limit holds for the whole process and has
    // to be lifted before other output is written.
    const bool saved = device.saveFile(path, std::string(10000, 'n'));
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(readBytes(path), oldBytes);
    std::string loaded;
    ASSERT_TRUE(device.loadFile(path, loaded));
    EXPECT_EQ(loaded, oldText);
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

TEST_F(EncipheredSaveTest, KeyComesFromTheSetting) {
    // Declared before the device that gets a pointer to them, so the settings outlive it.
    MapSettings settings;
    settings.values["save_file_key"] = "Another key of 24 chars!";
    DeviceServices services;
    services.settings = &settings;
    LinuxDevice other(services);
    // Two whole blocks without a plain tail. Equal texts under one key give equal files, so a
    // difference between a and b comes from the key.
    const std::string text(32, 's');
    ASSERT_TRUE(other.saveFile(folder.file("a"), text));
    ASSERT_TRUE(device.saveFile(folder.file("b"), text));
    EXPECT_NE(readBytes(folder.file("a")), readBytes(folder.file("b")));
    std::string loaded;
    ASSERT_TRUE(other.loadFile(folder.file("a"), loaded));
    EXPECT_EQ(loaded, text);

    // No settings, a missing entry and a key that is too short (9 characters, where the one above
    // has 24) each lead to the built-in text.
    EXPECT_EQ(saveKeyText(nullptr), "Maple-Orbit 7 Lantern 93");
    MapSettings empty;
    EXPECT_EQ(saveKeyText(&empty), "Maple-Orbit 7 Lantern 93");
    settings.values["save_file_key"] = "too short";
    EXPECT_EQ(saveKeyText(&settings), "Maple-Orbit 7 Lantern 93");
}

TEST_F(EncipheredSaveTest, DataFilesAreReadUnchanged) {
    writeBytes(folder.file("data.bin"), fixture("golden_save.bin"));
    std::string text;
    // readFile hands back the enciphered bytes as stored, where loadFile would decipher them.
    ASSERT_TRUE(device.readFile(folder.file("data.bin"), text));
    EXPECT_EQ(text, fixture("golden_save.bin"));
    writeBytes(folder.file("zero"), "");
    std::vector<uint8_t> bytes{9};
    EXPECT_TRUE(device.readFileBytes(folder.file("zero"), bytes));
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
