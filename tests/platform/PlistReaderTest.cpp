/*
 * Checks that PlistReader finds a string in a property list by a dotted path and answers empty
 * text when it cannot. The reader gets its document through a callback, so lookUp can feed it text
 * straight from memory, while the last test goes through LinuxDevice and a real data folder. An
 * empty answer has many causes: a missing key, a value of another type, an empty string or a
 * broken document all look the same to the caller.
 */
#include "foundation/PlistReader.h"

#include <unistd.h>

#include "PlatformTestSupport.h"
#include "platform/linux/LinuxDevice.h"

namespace {

// The callback ignores the file name and hands over the given document, which it holds by
// reference and which outlives the reader. A new reader for each call keeps one lookup from
// affecting the next.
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
    // A dot steps into a dict: universe.za takes the dict under universe and then its key za. A
    // path that ends on something other than a string, or has to step through a string, answers
    // empty. Bytes outside ASCII must come back unchanged in both key and value.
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
    // The dict ends right after this key, so the lookup has no value to take and may not answer
    // with an earlier one.
    EXPECT_EQ(lookUp(document, "last"), "");
}

// Keys and strings compare and read back byte for byte, white space included.
TEST(PlistReaderTest, KeysAndStringsKeepTheirWhiteSpaceAsWritten) {
    struct Case {
        const char* key;
        const char* value;
    };
    // None of these keys holds a dot, because the path would be split there. The texts stand as
    // they are written in XML, so the last pair still has its entities. The value with \r\n has to
    // keep its \r.
    const Case cases[] = {
        {" k", "a  b"},
        {"k ", " lead and trail "},
        {"two  inner", "tab\there"},
        {"line\nbreak", "cr\r\nlf\n"},
        {"   ", "\t \n"},
        {"amp &amp; space", "x &lt; y"},
    };
    for (const Case& c : cases) {
        // The pair stands once at the top, behind an unrelated pair, and once inside nested. The
        // line breaks and indents between the elements may not end up in a key or a value.
        const std::string document =
            std::string("<plist>\n<dict>\n  <key>other</key>\n  <string>no</string>\n  <key>") + c.key +
            "</key>\n  <string>" + c.value + "</string>\n  <key>nested</key>\n  <dict>\n    <key>" + c.key +
            "</key>\n    <string>" + c.value + "</string>\n  </dict>\n</dict>\n</plist>\n";
        std::string key = c.key;
        std::string value = c.value;
        // Turns the XML spelling into what the reader should answer: "x &lt; y" becomes "x < y".
        for (std::string* text : {&key, &value}) {
            for (const auto& [entity, plain] :
                 {std::pair<std::string, std::string>{"&amp;", "&"}, {"&lt;", "<"}}) {
                // The search goes on one character after the replacement, so the character just
                // put in is not looked at again.
                for (size_t at = text->find(entity); at != std::string::npos; at = text->find(entity, at + 1))
                    text->replace(at, entity.size(), plain);
            }
        }
        EXPECT_EQ(lookUp(document, key), value) << "key '" << c.key << "'";
        EXPECT_EQ(lookUp(document, "nested." + key), value) << "key '" << c.key << "'";
        // The same key folded differently is another key.
        EXPECT_EQ(lookUp(document, "k"), "");
    }
    // Texts of other elements and markup around them do not change what is found.
    const std::string marked =
        "<?xml version=\"1.0\"?>\n<!-- a <key>x</key> comment -->\n<plist version=\"1>0\">\n<dict>"
        "<key><![CDATA[ c ]]></key><string> cdata  key </string>"
        "<key>e</key><string/>"
        "<key>after</key><string>  kept  </string></dict></plist>";
    // The key comes from CDATA with its blanks kept, and the > inside the version attribute may
    // not end the tag early.
    EXPECT_EQ(lookUp(marked, " c "), " cdata  key ");
    EXPECT_EQ(lookUp(marked, "e"), "");
    // Shows that the self-closing string before it was taken as a value, so that keys and values
    // stay paired.
    EXPECT_EQ(lookUp(marked, "after"), "  kept  ");
    // This key stands only inside a comment.
    EXPECT_EQ(lookUp(marked, "x"), "");
}

TEST(PlistReaderTest, FailuresAnswerEmptyText) {
    EXPECT_EQ(lookUp("", "a"), "");
    EXPECT_EQ(lookUp("not xml at all", "a"), "");
    // The pair for a is complete, but the document is not, so nothing is answered from it.
    EXPECT_EQ(lookUp("<plist><dict><key>a</key><string>x</string>", "a"), "");  // unclosed
    EXPECT_EQ(lookUp("<plist/>", "a"), "");
    // A callback that reports failure and a reader without a callback both lead to empty text, not
    // to a crash.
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
    // The device finds data/links.plist through the current folder, which belongs to the whole
    // process. Both answers are fetched first, then the old folder is set again, and only then are
    // they checked.
    std::filesystem::current_path(folder.path);
    LinuxDevice device;
    const std::string link = device.getLinkFromPlist("universe.za");
    const std::string missing = device.getLinkFromPlist("universe.nothing");
    std::filesystem::current_path(previous);
    EXPECT_EQ(link, "https://www.hollin.example/games/zentri-alto");
    EXPECT_EQ(missing, "");
}

}  // namespace
