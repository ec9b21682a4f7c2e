/*
 * Checks the file layer below the saves: replacing a set of files, clearing temporary files that
 * interrupted writes left, and reading a save within limits. Most tests build a scratch folder,
 * call a fileaccess function and compare what is on disk with what should be there. A replacement
 * first writes the temporary files and then puts them in place in order, so the expected tree
 * depends on which phase fails. What readSave sets aside is noted in a list that takeSetAsideFiles
 * hands out and empties.
 */
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "PlatformTestSupport.h"
#include "platform/FileAccess.h"

namespace fs = std::filesystem;

namespace {

using Tree = std::map<std::string, std::string>;

// Every regular file below the folder, by its relative path.
Tree filesBelow(const fs::path& folder) {
    Tree found;
    // Folders are skipped, so a stray temporary file shows up as an extra entry but an empty
    // folder does not.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            found[entry.path().lexically_relative(folder).string()] = readBytes(entry.path().string());
    return found;
}

TEST(ReplaceWholeSet, ReplacesAndCreatesEveryFileInEveryFolder) {
    ScratchFolder folder;
    fs::create_directories(folder.path / "sub");
    writeBytes(folder.file("old.xml"), "<Old/>");
    // Not part of the set, so it has to stay as it is while another file is put into its folder.
    writeBytes(folder.file("sub/kept.xml"), "<Kept/>");
    const std::vector<fileaccess::WholeFile> files = {
        {folder.file("old.xml"), "<New/>"},
        {folder.file("fresh.json"), "{}"},
        {folder.file("sub/inner.xml"), std::string(100000, 'x')},
        {folder.file("empty.txt"), ""},
    };
    ASSERT_TRUE(fileaccess::replaceWholeSet(files));
    const Tree expected = {{"old.xml", "<New/>"},
                           {"fresh.json", "{}"},
                           {"sub/inner.xml", std::string(100000, 'x')},
                           {"sub/kept.xml", "<Kept/>"},
                           {"empty.txt", ""}};
    EXPECT_EQ(filesBelow(folder.path), expected) << "every file whole, no temporary file left";
    EXPECT_TRUE(fileaccess::replaceWholeSet({})) << "an empty set";
}

TEST(ReplaceWholeSet, AFailureLeavesNoTemporaryFileAndStopsThere) {
    struct Case {
        const char* what;
        // The second of three files goes here (relative to the folder).
        std::string second;
        // The first file replaced: the failure came after the temporary files were all written.
        bool firstReplaced;
    };
    // A missing folder or an empty path fails while the temporary files are being written, so no
    // file has changed yet. A folder in the way shows only when the second file is put in place:
    // a.xml is already new by then, and c.xml is not reached.
    const Case cases[] = {
        {"its folder is missing", "missing/b.xml", false},
        {"an empty path", "", false},
        {"a folder stands where it goes", "taken", true},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        writeBytes(folder.file("a.xml"), "old a");
        writeBytes(folder.file("c.xml"), "old c");
        fs::create_directories(folder.path / "taken" / "inside");
        // The empty name is passed on as an empty path, since folder.file("") would give the
        // scratch folder itself with a slash at the end.
        const std::vector<fileaccess::WholeFile> files = {
            {folder.file("a.xml"), "new a"},
            {c.second.empty() ? std::string() : folder.file(c.second), "new b"},
            {folder.file("c.xml"), "new c"},
        };
        EXPECT_FALSE(fileaccess::replaceWholeSet(files)) << c.what;
        const Tree expected = {{"a.xml", c.firstReplaced ? "new a" : "old a"}, {"c.xml", "old c"}};
        EXPECT_EQ(filesBelow(folder.path), expected) << c.what;
        // The failed replacement may not clear away what stood in its place. The tree above lists
        // only files and would not show the loss.
        EXPECT_TRUE(fs::is_directory(folder.path / "taken" / "inside")) << c.what;
    }
}

// What interrupted saves leave (the random part of a replacement's temporary file, after the save's
// own name or after the settings' ".tmp" name) goes; the saves, the lock and anything else stay.
TEST(LeftoverTemporaries, OnlyTheWritersTemporaryFilesAreRemoved) {
    ScratchFolder folder;
    fs::create_directories(folder.path / "Ann" / "featured" / "deeper" / "deepest");
    // The pattern is a name with a known extension, perhaps .tmp after it, then a dot and six
    // letters or digits. The last of these lies two folders down.
    const std::vector<std::string> leftovers = {
        "main_game_1_save.xml.hyjgQz", "config.txt.tmp.lJxvwf", "profile.json.A1b2C3",
        "Ann/config.txt.tmp.000000",   "Ann/quest_1_save.xml.zzZZ99", "Ann/featured/ab12.png.Qw3rTy",
    };
    // Near misses: hyjgQ has five characters and damaged has seven; backup has six, but no
    // extension stands before it; .doc is not an accepted extension. The last name has the right
    // form and stays because it lies too deep, four folders down.
    const std::vector<std::string> kept = {
        "running.lock",         "profile.json",           "Ann/config.txt",         "Ann/config.txt.tmp",
        "Ann/main_game_1_save.xml", "Ann/main_game_1_save.xml.damaged", "Ann/notes.backup",
        "Ann/config.txt.hyjgQ",  "Ann/config.txt.hyjgQ!x", "Ann/readme.doc.hyjgQz", "Ann/featured/ab12.png",
        ".hidden.abcdef",       "Ann/featured/deeper/deepest/x.xml.hyjgQz",
    };
    for (const std::string& name : leftovers) writeBytes(folder.file(name), "half");
    for (const std::string& name : kept) writeBytes(folder.file(name), "whole");
    // A matching name is not enough: a folder is left alone.
    fs::create_directories(folder.path / "Ann" / "a_folder.xml.QQQQQQ");

    EXPECT_EQ(fileaccess::removeLeftoverTemporaries(folder.path.string()), leftovers.size());
    for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(folder.file(name))) << name;
    for (const std::string& name : kept) EXPECT_EQ(readBytes(folder.file(name)), "whole") << name;
    EXPECT_TRUE(fs::is_directory(folder.path / "Ann" / "a_folder.xml.QQQQQQ"));
    // A second run finds nothing more, and a missing folder counts as zero instead of raising an
    // error.
    EXPECT_EQ(fileaccess::removeLeftoverTemporaries(folder.path.string()), 0u);
    EXPECT_EQ(fileaccess::removeLeftoverTemporaries((folder.path / "missing").string()), 0u);
}

// The writer's temporary names, and names that only look like them.
TEST(LeftoverTemporaries, TheNamesTheWriterMakesAreRecognised) {
    struct Case {
        const char* name;
        bool leftover;
    };
    // In xml.Ab3dE9 and .xml.Ab3dE9 no name stands before the extension, Ab3-E9 holds a character
    // that is neither letter nor digit, and .exe is not an accepted extension.
    for (const Case c : {Case{"a.xml.Ab3dE9", true}, Case{"config.txt.tmp.lJxvwf", true}, Case{"a.xml", false},
                         Case{"a.xml.damaged", false}, Case{"xml.Ab3dE9", false}, Case{".xml.Ab3dE9", false},
                         Case{"a.xml.Ab3-E9", false}, Case{"a.exe.Ab3dE9", false}})
        EXPECT_EQ(fileaccess::isLeftoverTemporary(c.name), c.leftover) << c.name;
}

// A save is read only when it is a plain file within the limit of its kind; anything else in its
// place is damaged: refused at once (a pipe is never waited on) and set aside, as the start tells.
TEST(ReadSave, OnlyPlainFilesWithinTheLimitOfTheirKindAreReadAndAnythingElseIsSetAside) {
    enum class Make { kNothing, kFile, kPipe, kFolder, kSparse };
    struct Case {
        const char* name;
        Make make;
        size_t size;  // of the file (kFile, kSparse)
        bool read;
        bool setAside;
    };
    const size_t mib = size_t{1} << 20;
    // The limit goes by the name: 2 MiB is fine for main_game_1_save.xml but too much for
    // config.txt, where exactly 1 MiB still passes. For profile.json a single byte above 1 MiB is
    // refused. In the last row a missing save is no damage: the read answers false, but nothing is
    // set aside.
    const Case cases[] = {
        {"main_game_1_save.xml", Make::kFile, 100, true, false},
        {"main_game_1_save.xml", Make::kFile, 2 * mib, true, false},
        {"config.txt", Make::kFile, mib, true, false},
        {"config.txt", Make::kFile, 2 * mib, false, true},
        {"profile.json", Make::kFile, mib + 1, false, true},
        {"opened_elements_save.xml", Make::kFile, 17 * mib, false, true},
        {"main_game_1_save.xml", Make::kSparse, size_t{1} << 40, false, true},
        {"main_game_1_save.xml", Make::kPipe, 0, false, true},
        {"main_game_1_save.xml", Make::kFolder, 0, false, true},
        {"main_game_1_save.xml", Make::kNothing, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(static_cast<int>(c.make)) + " " +
                     std::to_string(c.size));
        ScratchFolder folder;
        const std::string path = folder.file(c.name);
        switch (c.make) {
            case Make::kNothing:
                break;
            case Make::kFile:
                writeBytes(path, std::string(c.size, 'x'));
                break;
            case Make::kSparse:
                writeBytes(path, "");
                // Gives the file a size of 1 TiB without writing any data, so the case costs next
                // to no disk space.
                ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(c.size)), 0);
                break;
            case Make::kPipe:
                // Opening a pipe for reading normally waits for a writer. None comes here, so such
                // an open would hang the test.
                ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
                break;
            case Make::kFolder:
                fs::create_directories(folder.path / c.name / "inside");
                break;
        }
        // Empties the list, so that what is found after the read was added by this case.
        fileaccess::takeSetAsideFiles();
        std::string bytes = "left over";
        EXPECT_EQ(fileaccess::readSave(path, bytes), c.read);
        // The old content of bytes goes either way: replaced by the file on success, emptied on a
        // refusal.
        EXPECT_EQ(bytes.size(), c.read ? c.size : 0u);
        const std::vector<fileaccess::SetAsideFile> aside = fileaccess::takeSetAsideFiles();
        if (c.setAside) {
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(aside[0].path, path);
            EXPECT_EQ(aside[0].aside, path + ".damaged");
            // symlink_status looks at the name itself and does not follow a link, so nothing at
            // all may be left under the old name.
            EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
            EXPECT_TRUE(fs::exists(fs::symlink_status(path + ".damaged")));
        } else {
            EXPECT_TRUE(aside.empty());
        }
        // Any file: never a pipe, a folder or more than the whole limit.
        if (c.make == Make::kPipe || c.make == Make::kFolder || c.make == Make::kSparse) {
            // The pipe, folder or huge file has been moved by now, so readWhole is tried on its
            // new name.
            std::string whole;
            EXPECT_FALSE(fileaccess::readWhole(path + ".damaged", whole));
        }
    }
}

}  // namespace
