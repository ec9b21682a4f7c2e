// The per-user save files as one archive and back: the name rules, the round trip, and hostile
// archives that must write nothing outside the user folder, or nothing at all.
#include "app/SaveArchive.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "foundation/ZipArchive.h"
#include "game/GameServices.h"

namespace {

// Carries no trailing slash; the tests add it when they build a path.
const std::string kFolder = "/saves/user";

// Files by path; unreadable paths fail to load.
class MemoryFiles : public SaveFileStore {
  public:
    bool loadFile(const std::string& path, std::string& text) override {
        // Cleared before the lookup, so a failed load leaves an empty text and not the content of
        // the file read before.
        text.clear();
        auto it = files.find(path);
        if (it == files.end() || unreadable.count(path) != 0) return false;
        text = it->second;
        return true;
    }
    bool saveFile(const std::string& path, const std::string& text) override {
        // Noted before the outcome is decided: written lists the attempts, in order, including
        // those that failSaves turns down.
        written.push_back(path);
        if (failSaves) return false;
        files[path] = text;
        return true;
    }
    // Ignores unreadable, so such a file exists and still fails to load.
    bool fileExists(const std::string& path) override { return files.count(path) != 0; }
    std::string setAside(const std::string&) override { return {}; }

    std::map<std::string, std::string> files;
    std::set<std::string> unreadable;
    std::vector<std::string> written;
    bool failSaves = false;
};

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(ZENTRI_FIXTURES_DIR) + "/zip/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that cannot be opened gives an empty text, so this check reports a missing fixture by
    // its name.
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

std::vector<std::string> entryNames(const std::string& bytes) {
    ZipArchive archive;
    archive.openForRead(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    std::vector<std::string> names;
    std::string name;
    while (archive.readNextEntry(name)) names.push_back(name);
    // The loop also stops when no further entry can be read, so this tells a complete list from
    // one cut short by damage.
    EXPECT_FALSE(archive.damaged());
    return names;
}

// Restores below kFolder, the same folder the packing tests use, so the paths of both directions
// can be compared directly.
bool unpack(const std::string& bytes, MemoryFiles& files) {
    return unpackSaveFiles(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), files, kFolder);
}

}  // namespace

TEST(SaveArchiveTest, OnlySaveFileNamesGoIn) {
    struct Case {
        const char* name;
        bool withoutTxt;
        bool withTxt;
    };
    // The ending must come last and have a name before it: "notes.xml.bak", ".xml" and ".txt" are
    // refused. The flag makes a difference just for "config.txt".
    for (const Case& c :
         {Case{"game_main.xml", true, true}, Case{"achievements.json", true, true},
          Case{"config.txt", false, true}, Case{"icon.png", false, false}, Case{".xml", false, false},
          Case{"a.json", true, true}, Case{".txt", false, false}, Case{"notes.xml.bak", false, false}}) {
        EXPECT_EQ(isArchivedSaveName(c.name, false), c.withoutTxt) << c.name;
        EXPECT_EQ(isArchivedSaveName(c.name, true), c.withTxt) << c.name;
    }
}

TEST(SaveArchiveTest, EntryNamesMustStayInsideTheFolder) {
    // A single dot as a path step does not leave the folder, so it is accepted in front and in the
    // middle.
    for (const char* good : {"game.xml", "sub/game.xml", "./game.xml", "sub/./x.json"})
        EXPECT_TRUE(isSafeEntryName(kFolder, good)) << good;
    // Refused are parent steps, absolute paths, backslashes, a drive prefix and names that end at
    // a folder. "a..b.xml" is refused too, although it names no parent: two dots in a row are
    // enough.
    for (const char* bad : {"", "../game.xml", "sub/../../game.xml", "/etc/game.xml", "..\\game.xml",
                            "sub\\game.xml", "C:game.xml", "..", ".", "sub/..", "a..b.xml"})
        EXPECT_FALSE(isSafeEntryName(kFolder, bad)) << bad;
}

TEST(SaveArchiveTest, TheListedSaveFilesGoInInListOrderAndComeBackByteForByte) {
    MemoryFiles files;
    std::string binary;
    // 37 is odd, so the low byte runs through all 256 values before it repeats. The 3000 bytes
    // thus contain zeros and line ends, which would expose any handling as text or as a C string.
    for (int i = 0; i < 3000; ++i) binary += static_cast<char>(i * 37);
    files.files = {{kFolder + "/game_main.xml", "<Game/>"},
                   {kFolder + "/achievements.json", binary},
                   {kFolder + "/config.txt", "sound 1\n"},
                   {kFolder + "/icon.png", "png"}};
    const std::vector<std::string> names = {"game_main.xml", "achievements.json", "config.txt", "icon.png"};

    const auto plain = packSaveFiles(names, false, files, kFolder, 1700000000);
    ASSERT_TRUE(plain);
    // The picture is in the list of names and in the folder, yet it stays out with either setting
    // of the flag.
    EXPECT_EQ(entryNames(*plain), (std::vector<std::string>{"game_main.xml", "achievements.json"}));
    const auto withTxt = packSaveFiles(names, true, files, kFolder, 1700000000);
    ASSERT_TRUE(withTxt);
    EXPECT_EQ(entryNames(*withTxt),
              (std::vector<std::string>{"game_main.xml", "achievements.json", "config.txt"}));

    MemoryFiles restored;
    EXPECT_TRUE(unpack(*withTxt, restored));
    // The picture never went in, so it is taken out of the expectation; the remaining maps must
    // agree in paths and in bytes.
    auto expected = files.files;
    expected.erase(kFolder + "/icon.png");
    EXPECT_EQ(restored.files, expected);
}

TEST(SaveArchiveTest, AMissingFileIsLeftOutButAnArchiveThatLostAReadableFileIsNone) {
    MemoryFiles files;
    files.files = {{kFolder + "/a.xml", "a"}, {kFolder + "/b.xml", "b"}};
    // b.xml is in the store but fails to load, while gone.xml is not there at all. Both are passed
    // over and the archive is still made.
    files.unreadable.insert(kFolder + "/b.xml");
    const auto archive = packSaveFiles({"a.xml", "b.xml", "gone.xml"}, false, files, kFolder, 0);
    ASSERT_TRUE(archive);
    EXPECT_EQ(entryNames(*archive), std::vector<std::string>{"a.xml"});
    // minizip refuses an entry whose name does not fit its 16-bit length field.
    const std::string tooLong(70000, 'n');
    // This file loads without trouble, so the failure comes from adding it: 70000 characters
    // exceed the 65535 that 16 bits can hold. The result is no archive at all, not one that
    // silently lacks the file.
    files.files[kFolder + "/" + tooLong + ".xml"] = "x";
    EXPECT_FALSE(packSaveFiles({"a.xml", tooLong + ".xml"}, false, files, kFolder, 0));
}

// Archives from outside: what is written, and whether the archive counts as restored.
struct HostileCase {
    const char* fixture;
    bool restored;
    // Names relative to the user folder, in the order they are written; empty for an archive that
    // is refused.
    std::vector<std::string> written;
};

class HostileArchiveTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileArchiveTest, WritesOnlyAWholeArchiveOfSafeEntries) {
    MemoryFiles files;
    EXPECT_EQ(unpack(fixture(GetParam().fixture), files), GetParam().restored);
    std::vector<std::string> expected;
    for (const std::string& name : GetParam().written) expected.push_back(kFolder + "/" + name);
    // The store also notes attempts that fail, so an empty list shows that no write was even
    // tried. The order of the entries counts as well.
    EXPECT_EQ(files.written, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Archives, HostileArchiveTest,
    // An entry that cannot be restored refuses the whole archive: nothing is written.
    ::testing::Values(HostileCase{"slip_parent.zip", false, {}},
                      HostileCase{"slip_nested.zip", false, {}},
                      HostileCase{"slip_absolute.zip", false, {}},
                      HostileCase{"slip_backslash.zip", false, {}},
                      HostileCase{"other_type.zip", false, {}},
                      HostileCase{"duplicate.zip", false, {}}, HostileCase{"duplicate_dot.zip", false, {}},
                      HostileCase{"huge_size.zip", false, {}}, HostileCase{"bomb.zip", false, {}},
                      HostileCase{"bomb_total.zip", false, {}}, HostileCase{"truncated.zip", false, {}},
                      HostileCase{"bad_crc.zip", false, {}},
                      HostileCase{
                          "python_saves.zip", true, {"game_main.xml", "achievements.json", "config.txt"}}));

TEST(SaveArchiveTest, AFailedWriteIsReported) {
    MemoryFiles files;
    files.failSaves = true;
    EXPECT_FALSE(unpack(fixture("python_saves.zip"), files));
    // All three paths were attempted although the first write already failed: one failure does not
    // stop the rest, but the result is still false.
    EXPECT_EQ(files.written.size(), 3u);
}

TEST(ApplicationSaveArchiveTest, TheApplicationPacksItsUserFolderAndRestoresIt) {
    MemoryFiles files;
    files.files = {{kFolder + "/game_main.xml", "<Game/>"}, {kFolder + "/config.txt", "x 1\n"}};
    // Declared after the store it is given a pointer to, so the application is destroyed first.
    Application app;
    app.setUserFolder(kFolder);
    app.setSaveFiles(&files);

    size_t length = 99;
    // Without a place for the length the call returns null, even though the file could be packed.
    EXPECT_EQ(app.writeSaveArchive({"game_main.xml"}, nullptr, false), nullptr);
    // The last argument leaves .txt files out, so config.txt is missing from the names below
    // although it exists.
    const auto bytes = app.writeSaveArchive({"game_main.xml", "config.txt"}, &length, false);
    ASSERT_NE(bytes, nullptr);
    ASSERT_GT(length, 0u);
    const std::string archive(reinterpret_cast<const char*>(bytes.get()), length);
    EXPECT_EQ(entryNames(archive), std::vector<std::string>{"game_main.xml"});

    // Emptied so that the file can come back from nowhere but the archive.
    files.files.clear();
    EXPECT_TRUE(app.readSaveArchive(bytes.get(), length));
    EXPECT_EQ(files.files[kFolder + "/game_main.xml"], "<Game/>");
    // The end record of a zip takes at least 22 bytes, so cutting off 20 leaves it incomplete and
    // the archive is refused.
    EXPECT_FALSE(app.readSaveArchive(bytes.get(), length - 20));
    EXPECT_FALSE(app.readSaveArchive(nullptr, length));
    // The one write belongs to the successful restore; the two refused calls added none.
    EXPECT_EQ(files.written.size(), 1u);
}
