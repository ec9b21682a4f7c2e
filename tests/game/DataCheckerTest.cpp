#include <gtest/gtest.h>

#include <algorithm>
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
    std::sort(imageSets.begin(), imageSets.end());
    EXPECT_EQ(imageSets, (std::vector<std::string>{"1024x768", "1366x768", "1536x2048", "2048x1536", "2732x1536",
                                                  "384x512", "512x384", "683x384", "768x1024"}));
    const auto problems =
        datacheck::checkGameData("zentri_alto.xml", readerBelow(ZENTRI_DATA_DIR), imageSets);
    EXPECT_EQ(texts(problems), std::vector<std::string>());
}

// Sheets found through the fallback folder and as a _2 variant count, with their enlargement.
TEST(GameData, ElementsAndGroupsWithoutPicturesAreReported) {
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
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].toString(), "missing.xml: the package list cannot be read");
}
