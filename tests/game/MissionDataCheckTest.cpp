// The missions' part of the data checker: the bundled data passes, and each fault of a small folder
// of its own is reported.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DataCheckTestSupport.h"
#include "datacheck/MissionDataChecker.h"
#include "platform/DeviceLocalization.h"
#include "platform/desktop/SteamDevice.h"

namespace {

// Each report as "file: message".
std::vector<std::string> placedMessages(const std::vector<datacheck::Problem>& problems) {
    // The file is needed because one wording can belong to several files: "the box is missing" is
    // expected for two boxes below. The order of the reports is kept.
    std::vector<std::string> out;
    for (const datacheck::Problem& problem : problems) out.push_back(problem.file + ": " + problem.message);
    return out;
}

// Compared with an empty list, so that a failure shows each report together with its file.
TEST(MissionDataCheck, TheBundledDataHasNoProblem) {
    SteamDevice desktop;
    EXPECT_EQ(placedMessages(datacheck::checkMissionData(ZENTRI_DATA_DIR, localizationHostFor(desktop))),
              std::vector<std::string>());
}

TEST(MissionDataCheck, EachFaultIsReported) {
    // These texts go into both languages, which leaves OK_ONLY_EN and NO_SUCH as the keys with a
    // gap. A text the checker newly requires belongs here, or it would add reports of its own.
    const std::string keys =
        R"(<String name="MISSION_ELEMENT_DESC">d %s</String><String name="MISSION_ELEMENT_NAME">n %s</String>)"
        R"(<String name="MISSION_ELEMENT_CONGRATULATION">c %s</String><String name="NEW_MISSION_AVAILABLE">a</String>)"
        R"(<String name="MESSAGEBOX_CONTINUE">go</String><String name="MSG">m</String>)";
    // A box with all three widgets, used for both files of aspect 10x10. The box of 20x20 differs
    // from it in two ways: "element" is an Image, and there is no "box".
    const std::string goodBox =
        R"(<Dialog><Text name="title"/><ElementWidget name="element"/><BonusPackWidget name="box"/></Dialog>)";
    // Fire is a sound entry apart from one button text that exists in English alone. Mud is no
    // element and names an unknown text. Water's box exists in 10x10 but not in 20x20. Air is an
    // element whose value is the number 3 instead of an object.
    const std::map<std::string, std::string> files = {
        {"planet_mission_info.json",
         R"({"Fire": {"msg": "MSG", "btn": ["OK_ONLY_EN", ""]}, "Mud": {"msg": "NO_SUCH"},
             "Water": {"file": "/message_box/lost.xml"}, "Air": 3})"},
        {"packages/main_game_1.xml", "<Episode><Elements>tables/e.xml</Elements></Episode>"},
        {"packages/tables/e.xml",
         "<Elements><Element>Fire</Element><Element>Water</Element><Element>Air</Element></Elements>"},
        {"localization/en/interface.xml",
         "<Localization>" + keys + R"(<String name="OK_ONLY_EN">o</String></Localization>)"},
        {"localization/de/interface.xml", "<Localization>" + keys + "</Localization>"},
        {"aspect/10x10/message_box/message_box_mission.xml", goodBox},
        {"aspect/10x10/message_box/message_box_mission_congratulation.xml", goodBox},
        {"aspect/10x10/message_box/lost.xml", "<Dialog/>"},
        {"aspect/20x20/message_box/message_box_mission.xml",
         R"(<Dialog><Text name="title"/><Image name="element"/></Dialog>)"},
    };
    // The reports keep their file names here, which the check on 10x10 below depends on.
    const std::vector<std::string> found = placedMessages(checkFolder(
        "zentri_missions_", files, [](const std::string& root) { return datacheck::checkMissionData(root); }));
    // Entries that begin with a path tie the fault to one file; the others leave open where it is
    // reported.
    const char* expected[] = {
        "the text \"OK_ONLY_EN\" is missing in DE",
        "the text \"NO_SUCH\" is missing in EN",
        "the entry \"Mud\" is no element of the main game",
        "the entry \"Air\" is no object",
        "aspect/20x20/message_box/lost.xml: the box is missing",
        "aspect/20x20/message_box/message_box_mission.xml: \"element\" is no ElementWidget",
        "aspect/20x20/message_box/message_box_mission.xml: the box has no \"box\"",
        "aspect/20x20/message_box/message_box_mission_congratulation.xml: the box is missing",
    };
    for (const char* message : expected)
        EXPECT_TRUE(holds(found, message)) << message << "\nfound: " << ::testing::PrintToString(found);
    // Aspect 10x10 has each box that is asked for, so no report may mention it. This shows that
    // boxes are judged for each aspect separately.
    EXPECT_FALSE(holds(found, "aspect/10x10")) << ::testing::PrintToString(found);
    // Fire is listed in tables/e.xml and its value is an object, so neither "is no" message may
    // name it.
    EXPECT_FALSE(holds(found, "\"Fire\" is no")) << ::testing::PrintToString(found);
    // MSG is in both languages, so a report would mean that the lookup itself fails.
    EXPECT_FALSE(holds(found, "\"MSG\" is missing")) << ::testing::PrintToString(found);
}

}  // namespace
