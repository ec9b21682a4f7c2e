#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "platform/FileAccess.h"

namespace fs = std::filesystem;

namespace {

using Tree = std::map<std::string, std::string>;

// Every regular file below the folder, by its relative path.
Tree filesBelow(const fs::path& folder) {
    Tree found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            found[entry.path().lexically_relative(folder).string()] = readBytes(entry.path().string());
    return found;
}

TEST(ReplaceWholeSet, ReplacesAndCreatesEveryFileInEveryFolder) {
    ScratchFolder folder;
    fs::create_directories(folder.path / "sub");
    writeBytes(folder.file("old.xml"), "<Old/>");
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
        const std::vector<fileaccess::WholeFile> files = {
            {folder.file("a.xml"), "new a"},
            {c.second.empty() ? std::string() : folder.file(c.second), "new b"},
            {folder.file("c.xml"), "new c"},
        };
        EXPECT_FALSE(fileaccess::replaceWholeSet(files)) << c.what;
        const Tree expected = {{"a.xml", c.firstReplaced ? "new a" : "old a"}, {"c.xml", "old c"}};
        EXPECT_EQ(filesBelow(folder.path), expected) << c.what;
        EXPECT_TRUE(fs::is_directory(folder.path / "taken" / "inside")) << c.what;
    }
}

}  // namespace
