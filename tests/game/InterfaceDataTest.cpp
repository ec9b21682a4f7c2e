/*
 * Tests the interface data from two sides. Some tests hand a whole folder to the interface checker
 * and compare its reports with an exact list: none for the bundled data, known ones for small
 * fixture folders. The others read the bundled layouts, pictures and font lists themselves, for
 * things the program asks for by name. Those walk the aspect and resolution folders they find on
 * disk, so a new shape or image set is covered without a change to their loops. The tests share a
 * constant root path and a folder helper but no changing state, so they can run in any order.
 */
#include <FreeImage.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "datacheck/ImageSets.h"
#include "datacheck/InterfaceDataChecker.h"
#include "foundation/XmlValues.h"
#include "platform/DeviceLocalization.h"
#include "platform/FileAccess.h"
#include "DataCheckTestSupport.h"
#include "platform/desktop/SteamDevice.h"

namespace {

// Root of the bundled data, set by the build. It has no trailing slash, so each use adds its own.
const std::string kData = ZENTRI_DATA_DIR;


// Gives the names, without their path, of the folders directly inside the given one; plain files
// are skipped. A path that does not exist makes the iterator throw, which fails the calling test.
std::vector<std::string> foldersBelow(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no guaranteed order. Sorting makes the exact comparison of the
    // aspects below possible and keeps failures in the same order from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// The checker must find nothing in the bundled screens; any report is printed with its text.
TEST(InterfaceData, SampleScreensHaveNoProblems) {
    // Fixes the list of shapes. The loops in later tests run over whatever folders exist and would
    // pass without checking anything if there were none, so this line is what notices a lost
    // aspect. The order is that of text, not of numbers: "1024x768" comes before "768x1024"
    // because '1' sorts before '7'. Adding an aspect means adding it here.
    EXPECT_EQ(foldersBelow(kData + "/aspect"), (std::vector<std::string>{"1024x768", "1366x768", "768x1024"}));
    SteamDevice desktop;
    EXPECT_EQ(texts(datacheck::checkInterfaceData(kData, localizationHostFor(desktop))), std::vector<std::string>());
}

// What the Application starts with: the splash and the main menu in every aspect, the portrait
// shape marked so, and the splash pictures in every image set.
TEST(InterfaceData, EveryShapeStartsWithTheSplashAndTheMainMenu) {
    // Paths given to this reader are relative to the data root, for example "splash.xml".
    const FileTextReader reader = readerBelow(kData);
    for (const std::string& aspect : foldersBelow(kData + "/aspect")) {
        // Adds the aspect's name to any failure in this round; without it, a failed check would
        // not tell which folder it came from.
        SCOPED_TRACE(aspect);
        TiXmlDocument document;
        // A fatal check, because the lines after it use the document. It ends the whole test, so
        // the remaining aspects are not looked at.
        ASSERT_TRUE(loadXmlDocument(&document, "aspect/" + aspect + "/layouts.xml", reader));
        const TiXmlElement* layouts = document.FirstChildElement("Layouts");
        ASSERT_NE(layouts, nullptr);
        unsigned width = 0;
        unsigned height = 0;
        // The shape is read from the folder name: "768x1024" gives width 768 and height 1024, so
        // the list must say portrait, while "1366x768" must say landscape. Both numbers have to be
        // read, so a folder with another kind of name stops the test here. Equal sides would count
        // as landscape.
        ASSERT_EQ(std::sscanf(aspect.c_str(), "%ux%u", &width, &height), 2);
        EXPECT_EQ(getXmlString(layouts, "aspect"), height > width ? "portrait" : "landscape");
        // Layout name to class. A layout without a class attribute is entered as "Layout"; if a
        // name appears twice, the later entry replaces the earlier one.
        std::map<std::string, std::string> classes;
        for (const TiXmlElement* layout = layouts->FirstChildElement("Layout"); layout != nullptr;
             layout = layout->NextSiblingElement("Layout")) {
            classes[getXmlString(layout, "name")] = getXmlString(layout, "class", "Layout");
        }
        // Looking up a name that is not in the list yields an empty class, so a missing layout
        // fails here as well as one with the wrong class.
        EXPECT_EQ(classes["WinSplash"], "WinSplash");
        EXPECT_EQ(classes["MainMenu"], "LayoutMainMenu");
    }

    TiXmlDocument splash;
    // The splash list is one file for all shapes, which is why it is read outside the loop over
    // the aspects.
    ASSERT_TRUE(loadXmlDocument(&splash, "splash.xml", reader));
    std::vector<std::string> pictures;
    for (const TiXmlElement* picture = splash.RootElement()->FirstChildElement("Splash"); picture != nullptr;
         picture = picture->NextSiblingElement("Splash")) {
        pictures.push_back(getXmlString(picture, "path"));
    }
    // The count is fixed so that an empty or renamed list cannot slip through: the loops below
    // would then have nothing to check.
    EXPECT_EQ(pictures.size(), 2u);
    for (const std::string& set : foldersBelow(kData + "/resolution")) {
        // The chain covers the set and those it falls back to, so a small set need not hold a copy
        // of each picture itself.
        const auto chain = datacheck::readChain(set, reader);
        for (const std::string& picture : pictures) {
            EXPECT_TRUE(datacheck::findPicture(picture, chain, reader).found) << set << " " << picture;
        }
    }
}

// The main menu of every shape greets the player: a UserName with the label it writes into.
TEST(InterfaceData, EveryShapesMainMenuPlacesTheGreeting) {
    // Reads each shape's main menu directly instead of relying on the checker's reports.
    const FileTextReader reader = readerBelow(kData);
    for (const std::string& aspect : foldersBelow(kData + "/aspect")) {
        SCOPED_TRACE(aspect);
        TiXmlDocument document;
        ASSERT_TRUE(loadXmlDocument(&document, "aspect/" + aspect + "/main_menu.xml", reader));
        // Looks among the direct children of the root element alone, so a greeting nested in
        // another widget would not be found.
        const TiXmlElement* greeting = document.RootElement()->FirstChildElement("UserName");
        ASSERT_NE(greeting, nullptr) << "no greeting";
        // The greeting names the label it writes into, or means "txt" when it has no such
        // attribute. The first Text child must carry exactly that name: with no attribute given, a
        // label called "title" would fail.
        const std::string label = getXmlString(greeting, "widget", "txt");
        const TiXmlElement* text = greeting->FirstChildElement("Text");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(getXmlString(text, "name"), label);
        // The default of 0 makes a missing size fail in the same way as a size of zero.
        EXPECT_GT(getXmlInt(greeting, "width", 0), 0);
        EXPECT_GT(getXmlInt(greeting, "height", 0), 0);
    }
}

// The notice that pops up over a screen (an achievement done, a notification) is read over whatever
// lies under it: its panel is opaque in the pictures of the main shape, which the others fall back to.
TEST(InterfaceData, TheNoticePanelIsOpaque) {
    // Goes through two screens in each aspect and three image sets for each screen, and counts the
    // pixels of the panel that are not fully opaque.
    const FileTextReader reader = readerBelow(kData);
    for (const std::string& aspect : foldersBelow(kData + "/aspect")) {
        for (const char* screen : {"groups.xml", "main_menu.xml"}) {
            SCOPED_TRACE(aspect + "/" + screen);
            TiXmlDocument document;
            ASSERT_TRUE(loadXmlDocument(&document, "aspect/" + aspect + "/" + screen, reader));
            const TiXmlElement* notice = document.RootElement()->FirstChildElement("Notification");
            ASSERT_NE(notice, nullptr);
            // The first Image inside the notice is taken as its panel, so a picture placed before
            // it in the layout would be measured instead.
            const TiXmlElement* panel = notice->FirstChildElement("Image");
            ASSERT_NE(panel, nullptr);
            // The sets are named one by one instead of being read from disk, and the file is
            // opened straight from each set without a search through fallbacks, so each of the
            // three must hold the picture itself.
            for (const char* set : {"683x384", "1366x768", "2732x1536"}) {
                const std::string file = kData + "/resolution/" + set + "/" + getXmlString(panel, "image");
                FIBITMAP* picture = FreeImage_Load(FIF_PNG, file.c_str(), PNG_DEFAULT);
                ASSERT_NE(picture, nullptr) << file;
                // The conversion returns a new bitmap and leaves the first one to its owner, so
                // both have to be unloaded. The pixel arithmetic below counts on four bytes a
                // pixel, which this step guarantees; a 24-bit picture comes out with alpha 255 and
                // so counts as opaque.
                FIBITMAP* rgba = FreeImage_ConvertTo32Bits(picture);
                FreeImage_Unload(picture);
                const unsigned width = FreeImage_GetWidth(rgba);
                const unsigned height = FreeImage_GetHeight(rgba);
                // Inside the rounded border, every pixel of the middle row and column.
                unsigned seeThrough = 0;
                // Skips a tenth of the width at each end, where the rounded border may be
                // see-through: at width 200 it reads x from 20 to 179. The row is found by the
                // pitch, the true number of bytes in a row, and not by width times four. Each
                // pixel whose alpha is not 255 adds 1.
                for (unsigned x = width / 10; x < width - width / 10; ++x)
                    seeThrough += FreeImage_GetBits(rgba)[(height / 2) * FreeImage_GetPitch(rgba) + 4 * x + FI_RGBA_ALPHA] != 255;
                // The same along the middle column, with a fifth left out at each end: at height
                // 100 it reads rows 20 to 79. The margins are equal, so it makes no difference
                // that the rows are stored from the bottom up.
                for (unsigned y = height / 5; y < height - height / 5; ++y)
                    seeThrough += FreeImage_GetBits(rgba)[y * FreeImage_GetPitch(rgba) + 4 * (width / 2) + FI_RGBA_ALPHA] != 255;
                // Unloaded before the check; the count no longer needs the pixels.
                FreeImage_Unload(rgba);
                EXPECT_EQ(seeThrough, 0u) << file;
            }
        }
    }
}

// Pictures that code asks for by name, not layouts: every image set reaches them.
TEST(InterfaceData, PicturesNamedInCodeAreInEveryImageSet) {
    // A picture that code loads by a new name has to be added to the list below by hand, as no
    // layout mentions it.
    const FileTextReader reader = readerBelow(kData);
    for (const std::string& set : foldersBelow(kData + "/resolution")) {
        const auto chain = datacheck::readChain(set, reader);
        for (const char* picture : {"message_box/semiblack.png", "interface/waiting.png", "minigames/smoke01.png",
                                    "minigames/smoke02.png", "minigames/fall_trace.png",
                                    "tutorial/dialog_help_small.png", "tutorial/dialog_help_arrow_left.png",
                                    "tutorial/dialog_help_arrow_right.png", "tutorial/dialog_help_arrow_up.png",
                                    "tutorial/dialog_help_arrow_down.png"}) {
            // A non-fatal check that names set and picture, so one run lists all the gaps.
            EXPECT_TRUE(datacheck::findPicture(picture, chain, reader).found) << set << " " << picture;
        }
    }
}

// Fonts that code switches to by name: the quote's two faces are in every image set's font list.
TEST(InterfaceData, FontsNamedInCodeAreInEveryImageSet) {
    // Unlike the pictures, the font list is read from the set's own folder with no fallback, so
    // each set must have a readable fontconfig.xml with both names.
    const FileTextReader reader = readerBelow(kData);
    for (const std::string& set : foldersBelow(kData + "/resolution")) {
        SCOPED_TRACE(set);
        TiXmlDocument document;
        ASSERT_TRUE(loadXmlDocument(&document, "resolution/" + set + "/fontconfig.xml", reader));
        std::vector<std::string> names;
        for (const TiXmlElement* font = document.RootElement()->FirstChildElement("Font"); font != nullptr;
             font = font->NextSiblingElement("Font")) {
            names.push_back(getXmlString(font, "name"));
        }
        // Where a name stands in the list does not matter, and further fonts are allowed.
        for (const char* name : {"medium", "font"})
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

// Fixture: aspects 100x50 (image sets 100x50 and 50x25 fall back to 200x100; one message-box layout,
// listed nowhere), 40x80 (no set of its shape) and "notes" (not a shape: never read); the set 64x64
// has another shape.
TEST(InterfaceData, ScreenProblemsAreReportedWithFileAndLine) {
    // No localization host is passed for the fixtures, unlike for the bundled data.
    const auto problems = datacheck::checkInterfaceData(std::string(ZENTRI_FIXTURES_DIR) + "/interface");
    const std::string menu = "aspect/100x50/menu.xml";
    const std::string panel = "aspect/100x50/parts/panel.xml";
    // The lists are compared whole: a report too many, a changed line number or another order
    // fails. The image sets in a message follow from the fallbacks: only_small.png is named for
    // 200x100 and 50x25 but not 100x50, and 50x25 gets no help from 100x50 because it falls back
    // to 200x100. Font "huge" is named for two sets, as the list of 50x25 cannot be read and is
    // reported once for itself. Reports about a file or folder as a whole carry no line number.
    EXPECT_EQ(texts(problems),
              (std::vector<std::string>{
                  menu + ":3: picture \"menu/only_small.png\" is missing from image sets 200x100, 50x25 and "
                         "their fallbacks",
                  menu + ":4: picture \"menu/lost.png\" is missing from image sets 100x50, 200x100, 50x25 and "
                         "their fallbacks",
                  menu + ":5: picture \"menu/pressed.png\" is missing from image sets 100x50, 200x100, 50x25 "
                         "and their fallbacks",
                  menu + ":6: picture \"menu/hover.png\" is missing from image sets 100x50, 200x100, 50x25 and "
                         "their fallbacks",
                  "resolution/100x50/fontconfig.xml:2: the font file \"fonts/a.ttf\" does not exist",
                  "resolution/50x25/fontconfig.xml: the font list cannot be read",
                  menu + ":9: font \"button\" is missing from the fontconfig.xml of image set 100x50 for EN",
                  menu + ":9: text key \"ONLY_EN\" is missing in DE",
                  menu + ":10: font \"huge\" is missing from the fontconfig.xml of image sets 100x50, 200x100",
                  menu + ":10: text key \"NOWHERE\" is missing in DE, EN",
                  menu + ":13: text key \"LOWER\" is missing in DE, EN",
                  panel + ":3: the included file \"parts/missing_part.xml\" does not exist",
                  panel + ":5: picture \"menu/gone.png\" is missing from image sets 100x50, 200x100, 50x25 and "
                          "their fallbacks",
                  menu + ":15: text align \"L\" names no side of its box (NW, N, NE, W, C, E, SW, S, SE, CH, CV)",
                  "aspect/100x50/layouts.xml:4: the file \"gone.xml\" of layout \"Gone\" does not exist",
                  "aspect/100x50/broken.xml:3: the layout file cannot be read: Error reading end tag.",
                  "aspect/100x50/message_box/box.xml:1: picture \"shop/coin.png\" is missing from image sets "
                  "100x50, 200x100, 50x25 and their fallbacks",
                  "aspect/100x50/message_box/box.xml:3: picture \"message_box/frame.png\" is missing from image "
                  "sets 100x50, 200x100, 50x25 and their fallbacks",
                  "aspect/40x80: no image set under resolution has the shape of this aspect",
                  "aspect/40x80/layouts.xml: the layout list has no \"Layouts\" element",
              }));
}

// Without a language no text could be looked up. The exact list of one entry requires a single
// report for the whole root, with no others after it.
TEST(InterfaceData, MissingLanguagesAreOneProblem) {
    const auto problems = datacheck::checkInterfaceData(std::string(ZENTRI_FIXTURES_DIR) + "/nothing-here");
    EXPECT_EQ(texts(problems), std::vector<std::string>{"localization: no language can be read"});
}

// Fixture: in 100x50 the match game's screen lacks the help label and two answers, and its
// level-up box has two buttons; in 200x100 the screen lacks the board and the box is missing.
TEST(InterfaceData, TheMatchGameScreenNeedsItsBoardHelpAnswersAndBox) {
    // The matchscreen fixture also serves the falling-blocks test, so reports are filtered by the
    // words "match game". A report worded without them would drop out unnoticed; a change of that
    // wording must be made in the filter too.
    std::vector<std::string> found;
    for (const std::string& line : texts(datacheck::checkInterfaceData(std::string(ZENTRI_FIXTURES_DIR) + "/matchscreen")))
        if (line.find("match game") != std::string::npos) found.push_back(line);
    // The order counts: the reports of 100x50 come before those of 200x100, and within an aspect
    // the screen comes before the box. A box with the wrong buttons is reported at its own file, a
    // missing one at the line of the layout list that names it.
    EXPECT_EQ(found, (std::vector<std::string>{
                         "aspect/100x50/bejoined.xml: the match game's screen has no text \"tutorial\" for its help",
                         "aspect/100x50/bejoined.xml: no animation of the match game's screen answers "
                         "\"e_bj_hide_tutorial\"",
                         "aspect/100x50/message_box/msg_box_alto.xml: the match game's level-up box needs one "
                         "button, \"middle\"; it has 2",
                         "aspect/200x100/bejoined.xml: the match game's screen has no \"Bejoined\" board",
                         "aspect/200x100/layouts.xml:3: the match game's level-up box "
                         "\"aspect/200x100/message_box/msg_box_alto.xml\" does not exist",
                     }));
}

// Fixture: in 100x50 the falling-blocks game's screen lacks an anchor, the bonus slot, the found
// counter and the swap button, and its end box is missing.
TEST(InterfaceData, TheFallingGameScreenNeedsItsAnchorsSlotsCountersSwapAndBoxes) {
    // Same fixture and same kind of filter as the test above, here by the words "falling-blocks".
    std::vector<std::string> found;
    for (const std::string& line : texts(datacheck::checkInterfaceData(std::string(ZENTRI_FIXTURES_DIR) + "/matchscreen")))
        if (line.find("falling-blocks") != std::string::npos) found.push_back(line);
    // No entry names 200x100, so the comparison also requires that aspect to be free of
    // falling-blocks reports. One fault of each kind is placed in 100x50, in the order the reports
    // must have.
    EXPECT_EQ(found, (std::vector<std::string>{
                         "aspect/100x50/matchtrix.xml: the falling-blocks game's screen has no widget \"MT_TUT_03\" "
                         "for its help frames",
                         "aspect/100x50/matchtrix.xml: no element slot of the falling-blocks game's screen listens to "
                         "\"e_mt_bonus_ele\"",
                         "aspect/100x50/matchtrix.xml: no counter of the falling-blocks game's screen shows "
                         "\"e_mt_open_element\"",
                         "aspect/100x50/matchtrix.xml: the falling-blocks game's screen has no button sending \"swap\" "
                         "to \"matchtrix\"",
                         "aspect/100x50/layouts.xml:3: the falling-blocks game's box "
                         "\"aspect/100x50/message_box/message_box_minigame_end.xml\" does not exist",
                     }));
}
