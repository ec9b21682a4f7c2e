#include "foundation/PlistReader.h"

#include <unistd.h>

#include "PlatformTestSupport.h"
#include "platform/linux/LinuxDevice.h"

namespace {

std::string lookUp(const std::string& document, const std::string& path) {
    PlistReader reader([&](const std::string&, std::string& text) {
        text = document;
        return true;
    });
    return reader.getValue("links.plist", path);
}

// Written by Python's plistlib.
TEST(PlistReaderTest, ReadsAFileWrittenByAnotherTool) {
    const std::string document = fixture("links.plist");
    const std::pair<const char*, const char*> cases[] = {
        {"home", "https://www.hollin.example/"},
        {"universe.za", "https://www.hollin.example/games/zentri-alto"},
        {"universe.zb", "https://www.hollin.example/games/zentri-brio?a=1&b=2"},  // entity decoded
        {"universe.deep.page", "https://www.hollin.example/deep"},
        {"uni\xc3\xa9", "caf\xc3\xa9"},
        {"empty", ""},
        {"universe", ""},                                                  // a dict, not a string
        {"count", ""},                                                     // integer
        {"list", ""},                                                      // array
        {"home.page", ""},                                                 // descends into a string
        {"universe.zz", ""},                                               // missing key
        {"Universe.za", ""},                                               // keys are case-sensitive
        {"universe.za.", "https://www.hollin.example/games/zentri-alto"},  // a final dot adds nothing
        {"universe..za", ""},                                              // empty component
        {"", ""},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(lookUp(document, path), expected) << path;
}

TEST(PlistReaderTest, FirstOfTwoEqualKeysWinsAndAKeyWithoutValueAnswersEmpty) {
    const std::string document =
        "<plist><dict><key>a</key><string>first</string><key>a</key><string>second</string>"
        "<key>last</key></dict></plist>";
    EXPECT_EQ(lookUp(document, "a"), "first");
    EXPECT_EQ(lookUp(document, "last"), "");
}

TEST(PlistReaderTest, FailuresAnswerEmptyText) {
    EXPECT_EQ(lookUp("", "a"), "");
    EXPECT_EQ(lookUp("not xml at all", "a"), "");
    EXPECT_EQ(lookUp("<plist><dict><key>a</key><string>x</string>", "a"), "");  // unclosed
    EXPECT_EQ(lookUp("<plist/>", "a"), "");
    PlistReader failing([](const std::string&, std::string&) { return false; });
    EXPECT_EQ(failing.getValue("links.plist", "home"), "");
    PlistReader none(nullptr);
    EXPECT_EQ(none.getValue("links.plist", "home"), "");
}

TEST(PlistReaderTest, DeviceReadsLinksFromTheDataFolder) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder.path / "data");
    writeBytes(folder.file("data/links.plist"), fixture("links.plist"));
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path);
    LinuxDevice device;
    const std::string link = device.getLinkFromPlist("universe.za");
    const std::string missing = device.getLinkFromPlist("universe.nothing");
    std::filesystem::current_path(previous);
    EXPECT_EQ(link, "https://www.hollin.example/games/zentri-alto");
    EXPECT_EQ(missing, "");
}

}  // namespace
