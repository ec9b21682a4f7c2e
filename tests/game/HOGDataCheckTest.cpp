// The hidden-object part of the data checker: the bundled games pass, and each fault of a small
// folder of its own is reported.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DataCheckTestSupport.h"
#include "datacheck/HOGDataChecker.h"
#include "platform/DeviceLocalization.h"
#include "platform/desktop/SteamDevice.h"

namespace {

// A PNG header of that colour type (6: RGBA, 2: RGB), enough for the checker.
std::string pngHeader(char colourType) {
    // The eight signature bytes that open a PNG. They contain no zero byte, so the plain
    // conversion from a literal keeps them all.
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The explicit length of 8 is needed: the literal starts with zero bytes, and a string built
    // without a length would end at the first one and come out empty. The bytes are the chunk
    // length, 13, and the chunk's name.
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    // Width and height, both 4, as four-byte numbers with the highest byte first. The length is
    // given for the same reason as above.
    bytes += std::string("\0\0\0\x04\0\0\0\x04", 8);
    // Eight bits for each channel: with colour type 6 that makes 4 x 8 = 32 bits a pixel, with
    // type 2 it makes 24.
    bytes += '\x08';
    // The raw number goes in, not a digit character, so callers pass 6 and not '6'.
    bytes += colourType;
    // Three zero bytes complete the 13 of the chunk and four fill its checksum field, giving 33
    // bytes in all. No pixel data follows.
    bytes += std::string(7, '\0');
    return bytes;
}

// A failure lists the reported messages, as the result is compared with an empty list.
TEST(HOGDataCheck, TheBundledGamesHaveNoProblem) {
    SteamDevice desktop;
    EXPECT_EQ(messages(datacheck::checkHOGData(ZENTRI_DATA_DIR, localizationHostFor(desktop))),
              std::vector<std::string>());
}

TEST(HOGDataCheck, EachFaultOfAGameIsReported) {
    // The same game is listed twice to bring up the repeated id. Set 20x20 reaches visual.xml
    // through its fallback to 10x10, while 30x30 names no fallback and lacks the file. Layers
    // "flat" and "sky" are both RGB pictures and differ in the transparent mark alone. The
    // scenario shows 3 objects where logic.xml has two. Fire is found by following main_game_1.xml
    // to tables/e.xml; Mud is not there.
    const std::map<std::string, std::string> files = {
        {"hog/hog.xml", "<Games><Game>data/hog/g/game.xml</Game><Game>data/hog/g/game.xml</Game>"
                        "<Game>data/hog/none.xml</Game></Games>"},
        {"hog/g/game.xml", R"(<Game id="g"><Info><Name>N</Name><Desc>ONLY_EN</Desc></Info>
  <Data visual="hog/g/visual.xml" logic="hog/g/logic.xml"/>
  <UnlockedElements>Fire, Mud</UnlockedElements>
  <Scenario id="s" of="3"><Objects><Object name="pot"/><Object name="lost"/></Objects></Scenario>
</Game>)"},
        {"packages/main_game_1.xml", "<Episode><Elements>tables/e.xml</Elements></Episode>"},
        {"packages/tables/e.xml", "<Elements><Element>Fire</Element></Elements>"},
        {"localization/en/interface.xml", R"(<Localization><String name="N">n</String><String name="ONLY_EN">o</String></Localization>)"},
        {"localization/de/interface.xml", R"(<Localization><String name="N">n</String></Localization>)"},
        {"resolution/10x10/hog/g/visual.xml", R"(<Layers>
  <Layer name="pot" path="./pot"/>
  <Layer name="flat" path="./flat"/>
  <Layer name="sky" path="./sky" transparent="1"/>
  <Layer name="gone" path="./gone"/>
</Layers>)"},
        {"resolution/10x10/hog/g/logic.xml", R"(<Objects>
  <Object class="hog_item" name="pot"><Clicker/></Object>
  <Object class="hog_item" name="ghost"><Clicker/></Object>
</Objects>)"},
        {"resolution/10x10/hog/g/pot.png", pngHeader(6)},
        {"resolution/10x10/hog/g/flat.png", pngHeader(2)},
        {"resolution/10x10/hog/g/sky.png", pngHeader(2)},
        {"resolution/20x20/fallback.xml", R"(<Fallback><Resolution value="10x10" upscale="2.0"/></Fallback>)"},
        {"resolution/30x30/hog/g/pot.png", pngHeader(6)},
    };
    // The folder is checked without a localization host; the texts come from the en and de files
    // above.
    const std::vector<std::string> found = messages(checkFolder(
        "zentri_hog_", files, [](const std::string& root) { return datacheck::checkHOGData(root); }));
    // Paths in these messages drop the leading "data/" that hog.xml writes: data/hog/none.xml is
    // reported as hog/none.xml.
    const char* expected[] = {
        "the id \"g\" is used again",
        "the game \"hog/none.xml\" is missing or does not read",
        "the text \"ONLY_EN\" is missing in DE",
        "the required element \"Mud\" is no element of the main game",
        "\"hog/g/visual.xml\" is missing in the image set 30x30",
        "the mask \"resolution/10x10/hog/g/flat.png\" is not a 32-bit picture with alpha",
        "the picture \"hog/g/gone.png\" is missing in the image set 10x10",
        "the object \"ghost\" has no layer of its name",
        "scenario \"s\" shows more objects than the game has",
        "scenario \"s\" names the unknown object \"lost\"",
    };
    // A failed lookup does not stop the loop, so one run shows every message that is absent.
    for (const char* message : expected) EXPECT_TRUE(holds(found, message)) << message << "\nfound: " << ::testing::PrintToString(found);
    // The sky picture has no alpha, just like the reported flat one, but its layer is marked
    // transparent="1" and so is exempt from the mask rule.
    EXPECT_FALSE(holds(found, "sky.png\" is not"));
    // Object "pot" has a layer of the same name, unlike "ghost".
    EXPECT_FALSE(holds(found, "\"pot\" has no layer"));
    // A file found through the fallback counts as present, so 20x20 must not be named.
    EXPECT_FALSE(holds(found, "visual.xml\" is missing in the image set 20x20"));
    // The picture pot.png is in 10x10, where the layer list names it as ./pot without an ending.
    EXPECT_FALSE(holds(found, "pot.png\" is missing"));
}

}  // namespace
