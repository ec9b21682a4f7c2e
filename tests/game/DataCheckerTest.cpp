/*
 * Runs the game data checker over whole games: the sample game, fixture folders with known
 * mistakes, and a small game held in memory. Each test hands checkGameData the name of a package
 * list and a reader that turns a path into text, so the checker does not care where the files are.
 * The problems come back as a list, which the tests turn into printed lines and compare in full,
 * so the order of the reports counts as well as their wording. Pictures are examined for the image
 * sets passed as the third argument.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <filesystem>
#include <string>
#include <vector>

#include "datacheck/GameDataChecker.h"
#include "platform/FileAccess.h"
#include "DataCheckTestSupport.h"

namespace {


}  // namespace

TEST(GameData, SampleGameHasNoProblems) {
    std::vector<std::string> imageSets;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(ZENTRI_DATA_DIR) + "/resolution"))
        imageSets.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order. Sorted as text, 1024x768 comes before 384x512.
    std::sort(imageSets.begin(), imageSets.end());
    // The list is compared before it is used, so a folder that is added or lost shows up here and
    // not as a silent change in what the checker is given.
    EXPECT_EQ(imageSets, (std::vector<std::string>{"1024x768", "1366x768", "1536x2048", "2048x1536", "2732x1536",
                                                  "384x512", "512x384", "683x384", "768x1024"}));
    const auto problems =
        datacheck::checkGameData("zentri_alto.xml", readerBelow(ZENTRI_DATA_DIR), imageSets);
    EXPECT_EQ(texts(problems), std::vector<std::string>());
}

// Sheets found through the fallback folder and as a _2 variant count, with their enlargement.
TEST(GameData, ElementsAndGroupsWithoutPicturesAreReported) {
    // The second image set cannot be read, which gives one report for its elements and one for its
    // groups instead of one for each name. A report has a line number when a layer of the sheet
    // list is at fault; a name without a layer, such as Steam, has no line to point to.
    const auto problems = datacheck::checkGameData(
        "list.xml", readerBelow(std::string(ZENTRI_FIXTURES_DIR) + "/game/pictures"), {"64x32", "nothing"});
    const std::string elements = "resolution/64x32/elements/elements.xml";
    const std::string groups = "resolution/64x32/groups/groups.xml";
    EXPECT_EQ(
        texts(problems),
        (std::vector<std::string>{
            elements +
                ":7: the cell of element \"Air\" lies outside its sheet \"elements/a\" (64 x 32 pixels)",
            elements + ": element \"Steam\" has no picture",
            elements + ":8: the sheet \"elements/gone\" of element \"Water\" is missing",
            groups + ":5: the cell of group \"Cold\" lies outside its sheet \"groups/g\" (40 x 20 pixels)",
            groups + ": group \"Dry\" has no picture",
            "resolution/nothing/elements/elements.xml: the element pictures cannot be read",
            "resolution/nothing/groups/groups.xml: the group pictures cannot be read",
        }));
}

TEST(GameData, ProblemsAreReportedWithFileAndLine) {
    const auto problems =
        datacheck::checkGameData("list.xml", readerBelow(std::string(ZENTRI_FIXTURES_DIR) + "/game/badgame"));
    EXPECT_EQ(texts(problems),
              (std::vector<std::string>{
                  "one.xml:7: start element \"Nothing\" is not in the element table",
                  "one_reactions.xml:5: a reaction needs two sources and a result; the game ignores it",
                  "one_reactions.xml:3: unknown element \"Fog\"",
                  "one_reactions.xml:3: the sources Fire,Water are defined again (first on line 2)",
                  "one_reactions.xml:4: unknown element \"Mud\"",
                  "one_elements.xml:5: \"Island\" cannot be made from the start elements of \"one\"",
                  "list.xml:3: unlocked_if of \"two\" reads the setting \"no_such_setting\", which the program "
                  "does not know",
                  "two_reactions.csv:3: the sources Fire,Water are defined again (first on line 1)",
                  "two_reactions.csv:4: unknown element \"Ember\"",
                  "list.xml:4: the episode file \"ghost.xml\" of \"ghost\" does not exist",
                  "list.xml:5: package \"one\" is listed again",
                  "list.xml:6: a package without a name or a file",
                  "notables.xml:3: the reaction table \"missing_reactions.xml\" does not exist",
              }));
}

TEST(GameData, UnreadableListIsOneProblem) {
    const auto problems = datacheck::checkGameData("missing.xml", readerBelow(ZENTRI_FIXTURES_DIR));
    // Without a package list there is nothing further to follow, so the checker stops at one
    // report, and that report has no line number.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].toString(), "missing.xml: the package list cannot be read");
}

// A match game without "Fire", with "Air" reacting with nothing a new board opens, and a name that
// the saved board cannot hold; its twin of the other mini-game type is held to the names only.
TEST(GameData, MatchGameStartSetLivenessAndNamesAreChecked) {
    // Water and Earth make Mud, Mud and Water make Salt;x, and only Salt;x reacts with Air. A new
    // board therefore has no partner for Air, while Water and Earth have each other.
    std::map<std::string, std::string> files = {
        {"list.xml", R"(<Game><Package name="bejoined" file="b.xml" unlocked="1"/>
            <Package name="matchtrix" file="m.xml" unlocked="1"/></Game>)"},
        {"e.xml", R"(<Elements><Element group="G">Water</Element><Element group="G">Earth</Element>
            <Element group="G">Air</Element><Element group="G">Mud</Element><Element group="G">Salt;x</Element>
            <Element group="G">Dust</Element></Elements>)"},
        {"r.xml", R"(<Reactions><Reaction e0="Water" e1="Earth" r0="Mud"/><Reaction e0="Mud" e1="Water" r0="Salt;x"/>
            <Reaction e0="Salt;x" e1="Air" r0="Dust"/></Reactions>)"},
    };
    for (const char* type : {"bejoined", "matchtrix"}) {
        // The first letter of the type gives the file name, b.xml or m.xml, as the package list
        // above has it.
        files[std::string(type)[0] + std::string(".xml")] =
            std::string(R"(<Episode version="1"><Layout>x</Layout><GameType>)") + type +
            R"(</GameType><Elements>e.xml</Elements><Reactions>r.xml</Reactions>
            <Start><Element>Water</Element><Element>Earth</Element><Element>Air</Element></Start></Episode>)";
    }
    // Serves the files from the map; a path that is not in it counts as a file that cannot be
    // read.
    const FileTextReader reader = [&files](const std::string& path, std::string& text) {
        const auto found = files.find(path);
        if (found == files.end()) return false;
        text = found->second;
        return true;
    };
    std::vector<std::string> found;
    // Keeps the reports of the mini-game rules only, so other rules that this small game breaks do
    // not matter here.
    for (const std::string& line : texts(datacheck::checkGameData("list.xml", reader)))
        if (line.find("mini-game") != std::string::npos || line.find("match game") != std::string::npos)
            found.push_back(line);
    // Both games share e.xml, so the bad name is reported once for each of them. The missing Fire
    // and the idle Air are reported for bejoined alone.
    EXPECT_EQ(found, (std::vector<std::string>{
                         "e.xml: the element name \"Salt;x\" of the mini-game \"bejoined\" holds one of \",\" \";\" "
                         "\"=\" \"`\"",
                         "e.xml: the match game \"bejoined\" lacks the start element \"Fire\": the board does not "
                         "start",
                         "e.xml: the start element \"Air\" of the match game \"bejoined\" reacts with nothing the "
                         "board opens at its start",
                         "e.xml: the element name \"Salt;x\" of the mini-game \"matchtrix\" holds one of \",\" \";\" "
                         "\"=\" \"`\"",
                     }));
}
