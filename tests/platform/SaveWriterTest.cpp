/*
 * Checks that saves written in the background reach the disk whole and in the order they were
 * queued, first on SaveWriter itself and then through saveFileLater of LinuxDevice. A queued write
 * may still be under way when the call returns, so the tests wait with finish or finishWrites, or
 * destroy the writer, before they look at the disk. The device must also keep queued saves in step
 * with loads, deletes and immediate saves of the same file, and remember which saves failed.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "platform/SaveWriter.h"
#include "platform/linux/LinuxDevice.h"

namespace {

// Large enough that its write is still under way when the next one is queued.
std::string bigText(char fill) {
    // 8 MiB of one character and then a marker, so a write cut short would lack the ending.
    return std::string(8 << 20, fill) + "end";
}

size_t filesIn(const std::filesystem::path& folder) {
    size_t count = 0;
    // The bool adds 0 or 1. A temporary file beside the saves would be counted too.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) count += entry.is_regular_file();
    return count;
}

TEST(SaveWriter, WritesFilesWholeInTheOrderTheyWereQueued) {
    ScratchFolder folder;
    // Created after the folder and so destroyed before it: writes still queued at the end have a
    // place to go.
    SaveWriter writer;
    const std::string first = bigText('a');
    writer.write(folder.file("first.xml"), first);
    writer.write(folder.file("second.xml"), "small");
    // The second file done means every file queued before it is done too.
    writer.finish(folder.file("second.xml"));
    EXPECT_EQ(readBytes(folder.file("first.xml")), first);
    EXPECT_EQ(readBytes(folder.file("second.xml")), "small");
    EXPECT_EQ(writer.failures(), 0u);
}

TEST(SaveWriter, TheLaterSaveOfAFileWinsAndNoTemporaryFileStays) {
    ScratchFolder folder;
    SaveWriter writer;
    const std::string path = folder.file("game_save.xml");
    // Three texts go to one path, with another file in between. Whether the older ones are written
    // or skipped is left open; the last one has to be what stays.
    writer.write(path, bigText('o'));
    writer.write(path, "newer");
    writer.write(folder.file("other.xml"), "other");
    writer.write(path, "newest");
    // Without a path, finish waits for the whole queue.
    writer.finish();
    EXPECT_EQ(readBytes(path), "newest");
    EXPECT_EQ(readBytes(folder.file("other.xml")), "other");
    EXPECT_EQ(filesIn(folder.path), 2u);
}

TEST(SaveWriter, WritesWhatIsLeftBeforeItGoes) {
    ScratchFolder folder;
    const std::string text = bigText('z');
    {
        // There is no finish here: the end of this block destroys the writer, which has to write
        // both files before it is gone.
        SaveWriter writer;
        writer.write(folder.file("a.xml"), text);
        writer.write(folder.file("b.xml"), text);
    }
    EXPECT_EQ(readBytes(folder.file("a.xml")), text);
    EXPECT_EQ(readBytes(folder.file("b.xml")), text);
}

TEST(SaveWriter, AFailedWriteIsCountedAndKeepsTheOldFile) {
    ScratchFolder folder;
    writeBytes(folder.file("kept.xml"), "old");
    SaveWriter writer;
    // The folder is missing and is not created, so this write fails. The one queued after it still
    // goes ahead and replaces the old text of kept.xml.
    writer.write(folder.file("missing/save.xml"), "lost");
    writer.write(folder.file("kept.xml"), "new");
    writer.finish();
    EXPECT_EQ(writer.failures(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder.file("missing")));
    EXPECT_EQ(readBytes(folder.file("kept.xml")), "new");
}

class LaterSaveTest : public ::testing::Test {
  protected:
    // Destroyed after the device, so the folder outlasts it.
    ScratchFolder folder;
    LinuxDevice device;
};

TEST_F(LaterSaveTest, AReadAfterALaterSaveSeesTheSave) {
    const std::string path = folder.file("main_game_1_save.xml");
    const std::string text = "<save>" + bigText('e') + "</save>";
    ASSERT_TRUE(device.saveFileLater(path, "<save/>"));
    ASSERT_TRUE(device.saveFileLater(path, text));
    std::string loaded;
    // No finishWrites comes before this: the load itself has to give the text last queued for the
    // path, not the short one before it and not half a file.
    ASSERT_TRUE(device.loadFile(path, loaded));
    EXPECT_EQ(loaded, text);
}

TEST_F(LaterSaveTest, EnciphersAsTheSaveAtOnceDoes) {
    ASSERT_TRUE(device.saveFile(folder.file("now.xml"), "same text"));
    ASSERT_TRUE(device.saveFileLater(folder.file("later.xml"), "same text"));
    device.finishWrites();
    // Equal texts give equal files, so the stored bytes can be compared directly.
    EXPECT_EQ(readBytes(folder.file("later.xml")), readBytes(folder.file("now.xml")));
}

TEST_F(LaterSaveTest, ADeleteAfterALaterSaveIsNotUndoneByIt) {
    const std::string path = folder.file("gone.xml");
    ASSERT_TRUE(device.saveFileLater(path, bigText('d')));
    // The large save may still be queued or under way. If the delete took no account of it, the
    // file would come back once the write ended.
    EXPECT_TRUE(device.deleteFile(path));
    device.finishWrites();
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A later save that fails is not passed over: the next save of that file answers false, the
// device names the file until a write of it succeeds, and a retry writes what was last handed
// over once the folder is there.
TEST_F(LaterSaveTest, AFailedLaterSaveIsToldAndWrittenAgainOnceItCanBe) {
    const std::string path = folder.file("player/main_game_1_save.xml");
    // Answers true although the folder is missing, because no earlier write of this file has
    // failed yet.
    ASSERT_TRUE(device.saveFileLater(path, "first"));
    device.finishWrites();
    EXPECT_EQ(device.failingSaves(), std::vector<std::string>{path});
    // False tells of the earlier failure, but the text is still taken: "second" is what the retry
    // below writes.
    EXPECT_FALSE(device.saveFileLater(path, "second"));
    device.finishWrites();
    device.retryFailingSaves();
    device.finishWrites();
    // The folder is still missing, so the retry failed as well; the path stays listed, and only
    // once.
    EXPECT_EQ(device.failingSaves(), std::vector<std::string>{path});

    std::filesystem::create_directory(folder.file("player"));
    device.retryFailingSaves();
    device.finishWrites();
    EXPECT_TRUE(device.failingSaves().empty());
    std::string loaded;
    ASSERT_TRUE(device.loadFile(path, loaded));
    EXPECT_EQ(loaded, "second");
    // The successful retry ended the failure, so saving answers true again.
    EXPECT_TRUE(device.saveFileLater(path, "third"));
}

// A player's folder that is removed takes its failed saves with it: nothing is retried there.
TEST_F(LaterSaveTest, TheFailedSavesOfARemovedFolderAreForgotten) {
    const std::string gone = folder.file("gone/save.xml");
    const std::string other = folder.file("other/save.xml");
    // Neither folder exists, so both saves fail and both paths are listed.
    ASSERT_TRUE(device.saveFileLater(gone, "a"));
    ASSERT_TRUE(device.saveFileLater(other, "b"));
    device.finishWrites();
    ASSERT_EQ(device.failingSaves().size(), 2u);
    // Drops the failures below this path even though the folder was never made; deleteFile below
    // does the same for a single file.
    device.removeDirectory(folder.file("gone"));
    EXPECT_EQ(device.failingSaves(), std::vector<std::string>{other});
    device.deleteFile(other);
    EXPECT_TRUE(device.failingSaves().empty());
}

TEST_F(LaterSaveTest, ASaveAtOnceAfterALaterOneOfTheSameFileWins) {
    const std::string path = folder.file("both.xml");
    ASSERT_TRUE(device.saveFileLater(path, bigText('l')));
    ASSERT_TRUE(device.saveFile(path, "at once"));
    // Lets queued writes end before the check. If the large text were still to come, it would land
    // here and replace "at once".
    device.finishWrites();
    std::string loaded;
    ASSERT_TRUE(device.loadFile(path, loaded));
    EXPECT_EQ(loaded, "at once");
}

}  // namespace
