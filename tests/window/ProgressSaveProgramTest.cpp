// The player's progress as the real program keeps it on disk: the records of every element ever
// opened survive a window closed on a reaction's result, in the landscape and the portrait shape;
// a save into a folder that cannot be written is told, with the folder, and written once it can be.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/SavedProgress.h"
#include "platform/linux/LinuxDevice.h"

#include <tinyxml.h>

// X11 last: its macros clash with names above.
#include <X11/Xlib.h>

#include "ClosingProgram.h"
#include "ProgramDriver.h"
#include "ProgramSteps.h"
#include "X11TestSupport.h"

namespace fs = std::filesystem;

namespace {

using std::chrono::seconds;

// The names of the "Element" children of the list.
std::set<std::string> recordNames(const TiXmlElement* list) {
    std::set<std::string> names;
    for (const TiXmlElement* e = list != nullptr ? list->FirstChildElement("Element") : nullptr; e != nullptr;
         e = e->NextSiblingElement("Element"))
        if (const char* name = e->Attribute("name")) names.insert(name);
    return names;
}

// The records of one of the two files, read through the device as a start reads them: the main
// file's names under "", the quest file's under each quest's name.
std::map<std::string, std::set<std::string>> readRecords(const fs::path& file) {
    std::map<std::string, std::set<std::string>> records;
    LinuxDevice device;
    std::string text;
    if (!device.loadFile(file.string(), text)) return records;
    TiXmlDocument document;
    document.Parse(text.c_str());
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr) return records;
    if (std::string(root->Value()) == "Elements") {
        records[""] = recordNames(root);
        return records;
    }
    for (const TiXmlElement* quest = root->FirstChildElement("Elements"); quest != nullptr;
         quest = quest->NextSiblingElement("Elements"))
        if (const char* name = quest->Attribute("name")) records[name] = recordNames(quest);
    return records;
}

struct Shape {
    std::string window;
    float designWidth;
    float designHeight;
};

class ProgressSaveProgram : public ProgramFixture<::testing::TestWithParam<Shape>> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            prepare("progress", shapeNameWithBy(GetParam().window), testNameWithoutIndex() + "/" + GetParam().window));
    }
};

TEST_P(ProgressSaveProgram, TheOpenedElementRecordsSurviveTheWindowClosedOnAReactionsResult) {
    ProgramDriver driver(scratch, GetParam().window);
    driver.setDesign(GetParam().designWidth, GetParam().designHeight);
    ASSERT_GT(driver.program().pid, 0);
    ASSERT_EQ(driver.nameThePlayer("Ida"), "");
    ASSERT_NO_FATAL_FAILURE(enterTheMainGame(driver, stillButtons(driver)));
    ASSERT_NO_FATAL_FAILURE(tapTheFirstReaction(driver));
    awaitWidget(driver, "element", "Hiss", true);
    ASSERT_TRUE(driver.shot(shots / "result.png"));
    const fs::path folder = driver.userFolder("Ida");
    const auto questsBefore = readRecords(folder / "quest_opened_elements_save.xml");
    ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));

    const auto main = readRecords(folder / "opened_elements_save.xml");
    ASSERT_EQ(main.count(""), 1u) << "no main records after the close";
    const std::set<std::string>& names = main.at("");
    for (const char* name : {"Fire", "Water", "Hiss"}) EXPECT_EQ(names.count(name), 1u) << name << " lost";
    EXPECT_GE(names.size(), 5u) << "the start's records are gone";
    // The quests' records as they were (none is open at the start).
    EXPECT_EQ(readRecords(folder / "quest_opened_elements_save.xml"), questsBefore);
}

std::string withoutBlanks(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// A folder nobody may write into, the super-user included (it is made immutable), and back.
bool lockFolder(const fs::path& folder, bool locked) {
    if (geteuid() == 0) return runTool({"chattr", locked ? "+i" : "-i", folder.string()}) == 0;
    return chmod(folder.c_str(), locked ? 0555 : 0755) == 0;
}

bool canWriteInto(const fs::path& folder) {
    const fs::path probe = folder / "probe";
    const bool made = static_cast<bool>(std::ofstream(probe));
    std::error_code ec;
    fs::remove(probe, ec);
    return made;
}

class FailingSaveProgram : public ProgramFixture<::testing::Test> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(prepare("failing-save", "", ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override {
        if (!locked_.empty()) lockFolder(locked_, false);
        ProgramFixture::TearDown();
    }
    fs::path locked_;
};

TEST_F(FailingSaveProgram, AReactionSavedIntoAFolderThatCannotBeWrittenIsToldWithTheFolderAndWrittenOnceItCanBe) {
    ProgramDriver driver(scratch, "1366x768");
    ASSERT_GT(driver.program().pid, 0);
    ASSERT_EQ(driver.nameThePlayer("Ida"), "");
    ASSERT_NO_FATAL_FAILURE(enterTheMainGame(driver, stillButtons(driver)));
    const fs::path folder = driver.userFolder("Ida");
    if (!lockFolder(folder, true)) GTEST_SKIP() << "this file system cannot lock a folder";
    locked_ = folder;
    if (canWriteInto(folder)) GTEST_SKIP() << "the locked folder can still be written";

    ASSERT_NO_FATAL_FAILURE(tapTheFirstReaction(driver));
    // The settings cannot be saved there either: their box may come first, and is answered.
    bool told = false;
    std::vector<std::string> boxes;
    for (int box = 0; box < 4 && !told; ++box) {
        ShownScreen shown;
        ASSERT_TRUE(driver.waitForState(
            [&](const ShownScreen& s) {
                return ProgramDriver::showsDialog(s, "MessageBox") && s.find("label", "message").has_value();
            },
            seconds(60), &shown))
            << "no box; the screen is " << shown.screen << "; boxes before: " << boxes.size();
        const std::string message = shown.find("label", "message")->what;
        // A long path may be wrapped anywhere: compared without the blanks.
        told = withoutBlanks(message).find(withoutBlanks(folder.string())) != std::string::npos;
        if (told) break;
        boxes.push_back(message);
        ASSERT_TRUE(driver.click(awaitWidget(driver, "button", "middle")));
        ASSERT_TRUE(driver.waitForState([&](const ShownScreen& s) {
            const std::optional<ShownWidget> now = s.find("label", "message");
            return !now || now->what != message;
        }, seconds(30)));
    }
    std::string said;
    for (const std::string& box : boxes) said += "\n" + box;
    ASSERT_TRUE(told) << "no box names the folder; the boxes said:" << said;
    settle(driver);
    ASSERT_TRUE(driver.shot(shots / "not_saved.png"));
    EXPECT_EQ(openedElements(folder).count("main_game_1_save.xml: Hiss"), 0u);

    // Once the folder can be written the game writes what it kept, with nothing asked of it.
    ASSERT_TRUE(lockFolder(folder, false));
    locked_.clear();
    EXPECT_TRUE(waitFor([&] { return openedElements(folder).count("main_game_1_save.xml: Hiss") == 1; }, seconds(60)))
        << "the reaction was not saved once the folder could be written";
    ASSERT_TRUE(driver.click(awaitWidget(driver, "button", "middle")));
    ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));
    EXPECT_EQ(readRecords(folder / "opened_elements_save.xml")[""].count("Hiss"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ProgressSaveProgram,
                         ::testing::Values(Shape{"1366x768", 1366, 768}, Shape{"576x768", 768, 1024}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return shapeNameWithBy(info.param.window); });

}  // namespace
