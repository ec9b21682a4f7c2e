// The persistent tutorials and their registry: switching by screen, the count of active ones, the
// save file "tutorials_save.xml", and what happens to a save that cannot be read.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/GameFixtures.h"
#include "platform/FileAccess.h"
#include "screens/tutorials/TurorialMng.h"

namespace {

using Journal = std::vector<std::string>;

// Writes down each call it gets. The text also tells what the active flag was at that moment, so a
// flag changed after the call instead of before it shows up as "on while off" or "off while on".
class JournalTutorial : public ATutorial {
  public:
    JournalTutorial(Journal& journal, const std::string& tutorialId, const std::string& screen)
        : ATutorial(tutorialId, screen), journal_(journal) {}
    void activate() override { journal_.push_back(id + (active ? " on" : " on while off")); }
    void deactivate() override { journal_.push_back(id + (active ? " off while on" : " off")); }
    void onTimer(double* firedAt) override {
        // The time is cut to a whole number, which keeps the expected text short: 7.0 becomes
        // "tick 7".
        journal_.push_back(id + " tick " + std::to_string(int(*firedAt)));
    }

  private:
    Journal& journal_;
};

// The result of the read is ignored, so a fixture that cannot be read comes back as an empty
// string; the caller has to check for that.
std::string readFixture(const std::string& name) {
    std::string text;
    fileaccess::readWhole(std::string(ZENTRI_FIXTURES_DIR) + "/tutorials/" + name, text);
    return text;
}

// The registry is one object shared by the whole test program, so each test starts from an emptied
// one and leaves it emptied.
class TurorialMngTest : public ::testing::Test {
  protected:
    static constexpr const char* kPath = "user/tutorials_save.xml";
    void SetUp() override {
        registry->clear();
        // The path function turns the bare file name into the one in kPath; the fake storage keys
        // its files by that full path.
        registry->setStorage(&files, [](const std::string& name) { return "user/" + name; });
    }
    // The tutorials refer to this fixture's journal and the registry points at its fake files.
    // Both ties must be cut before the fixture is destroyed.
    void TearDown() override {
        registry->clear();
        registry->setStorage(nullptr, {});
    }
    // The returned pointer is for looking at the tutorial only. The tests do not delete it, and
    // they do not use it again after the registry is cleared.
    JournalTutorial* add(const std::string& id, const std::string& screen) {
        auto* tutorial = new JournalTutorial(journal, id, screen);
        registry->addTutorial(tutorial);
        return tutorial;
    }

    TurorialMng* registry = TurorialMng::instance();
    gametest::FakeFiles files;
    Journal journal;
};

TEST_F(TurorialMngTest, SaveWritesEachTutorialInOrderUnderTheSpelledRootWithTabIndent) {
    // One finished and one unfinished tutorial put both values of the attribute into the file.
    add("tut_planet_1", "Planet")->complete = true;
    add("tut_planet_2", "Planet");
    EXPECT_EQ(registry->getSavePath(), kPath);
    ASSERT_TRUE(registry->save());
    const std::string golden = readFixture("tutorials_save.xml");
    // Without this check a missing fixture would be reported as a wrong save instead of as a
    // missing fixture.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(files.files[kPath], golden);
    // A save that cannot be written is reported.
    files.failSaves = true;
    EXPECT_FALSE(registry->save());
}

TEST_F(TurorialMngTest, LoadGivesEachRecordToTheTutorialOfItsIdInDocumentOrder) {
    ATutorial* first = add("tut_planet_1", "Planet");
    ATutorial* second = add("tut_planet_2", "Planet");
    ATutorial* third = add("tut_hog_1", "HOGMenu");
    // Starts out finished, so a load that reset tutorials without a record would be noticed.
    third->complete = true;
    // Besides the good records there is an id that no tutorial has, a second record for
    // tut_planet_2, an element with another name and a record without an id. The "Other" element
    // comes after the last record for tut_planet_2 and says 1, so reading it by mistake would turn
    // that tutorial to complete.
    files.files[kPath] =
        "<Tutoruals><Tutorial id=\"tut_planet_1\" complete=\"1\"/><Tutorial id=\"nobody\" complete=\"1\"/>"
        "<Tutorial id=\"tut_planet_2\" complete=\"1\"/><Tutorial id=\"tut_planet_2\" complete=\"0\"/>"
        "<Other id=\"tut_planet_2\" complete=\"1\"/><Tutorial complete=\"1\"/></Tutoruals>";
    registry->load();
    EXPECT_TRUE(first->complete);
    // The last of two records wins.
    EXPECT_FALSE(second->complete);
    // No record: left as it was.
    EXPECT_TRUE(third->complete);
    // Records that match nothing do not make the file a damaged one.
    EXPECT_TRUE(files.asides.empty());
}

TEST_F(TurorialMngTest, TheSavedFileReadsBackTheSameStates) {
    add("a", "Planet")->complete = true;
    add("b", "Groups");
    ASSERT_TRUE(registry->save());
    registry->clear();
    // The tutorials come back in the opposite order, so the states have to be matched by id and
    // not by position. b is set to complete first, so its 0 must really be read from the file.
    ATutorial* b = add("b", "Groups");
    ATutorial* a = add("a", "Planet");
    b->complete = true;
    registry->load();
    EXPECT_TRUE(a->complete);
    EXPECT_FALSE(b->complete);
}

TEST_F(TurorialMngTest, AMissingSaveLeavesEveryTutorialAsItWas) {
    add("a", "Planet")->complete = true;
    registry->load();
    // Unlike a damaged save, a save that does not exist resets nothing.
    EXPECT_TRUE(registry->findTutorial("a")->complete);
    EXPECT_TRUE(files.asides.empty());
}

TEST_F(TurorialMngTest, ADamagedSaveIsSetAsideAndTheTutorialsStartOver) {
    // Three texts fail as documents. The fourth is well formed and fails only because the storage
    // is told that it cannot be read.
    const struct {
        const char* name;
        const char* text;
        bool unreadable;
    } cases[] = {
        {"torn document", "<Tutoruals>\n\t<Tutorial id=\"a\" compl", false},
        {"no element", "just words", false},
        {"empty file", "", false},
        {"cannot be deciphered", "<Tutoruals/>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        registry->clear();
        files.asides.clear();
        files.unreadable.clear();
        ATutorial* tutorial = add("a", "Planet");
        // Set to complete so that starting over can be seen: it must fall back to false.
        tutorial->complete = true;
        files.files[kPath] = c.text;
        if (c.unreadable) files.unreadable.insert(kPath);
        registry->load();
        EXPECT_FALSE(tutorial->complete);
        // The set-aside copy takes the save's path with ".damaged" added, and there must be
        // exactly one of them per load.
        ASSERT_EQ(files.asides, Journal{std::string(kPath) + ".damaged"});
        // The bad file has left its place, so a later load finds no save there rather than the
        // same damage again.
        EXPECT_EQ(files.files.count(kPath), 0u);
        // The next save writes a whole new file in its place.
        ASSERT_TRUE(registry->save());
        EXPECT_EQ(files.files[kPath], "<Tutoruals>\n\t<Tutorial id=\"a\" complete=\"0\" />\n</Tutoruals>\n");
        // The copy is removed so that the next case starts without one.
        files.files.erase(std::string(kPath) + ".damaged");
    }
}

TEST_F(TurorialMngTest, ReloadStartsEveryTutorialAgainAndReadsTheFile) {
    ATutorial* a = add("a", "Planet");
    ATutorial* b = add("b", "Planet");
    // Switches both tutorials on, so the reload has active flags and a count to clear.
    registry->onLayoutChanged("Planet");
    ASSERT_EQ(TurorialMng::getActiveCount(), 2);
    b->complete = true;
    files.files[kPath] = "<Tutoruals><Tutorial id=\"a\" complete=\"1\"/></Tutoruals>";
    // b is complete in memory but has no record in the file. A plain load would leave it complete;
    // a reload resets it before reading.
    registry->reload();
    EXPECT_TRUE(a->complete);
    EXPECT_FALSE(b->complete);
    EXPECT_FALSE(a->active);
    EXPECT_FALSE(b->active);
    EXPECT_EQ(TurorialMng::getActiveCount(), 0);
    // A screen change after the reset does not count below 0.
    registry->onLayoutChanged("MainMenu");
    EXPECT_EQ(TurorialMng::getActiveCount(), 0);
    // The registry reloads with the other managers.
    files.files[kPath] = "<Tutoruals><Tutorial id=\"b\" complete=\"1\"/></Tutoruals>";
    // The registry is not named here: it has to be reached through the common reload. a was
    // complete a moment ago and has no record in the new file, so it must end as false.
    IReload::reloadAll();
    EXPECT_FALSE(a->complete);
    EXPECT_TRUE(b->complete);
}

TEST_F(TurorialMngTest, AScreenSwitchesOnItsOwnTutorialsOnceAndSwitchesOffTheOthers) {
    add("p1", "Planet");
    ATutorial* done = add("p2", "Planet");
    done->complete = true;
    // Belongs to two screens. Adding the second one twice must keep a single entry.
    ATutorial* both = add("g", "Groups");
    both->addLayout("Planet");
    both->addLayout("Planet");
    EXPECT_EQ(both->layouts, (std::vector<std::string>{"Groups", "Planet"}));
    // Has an empty screen name, which must not match the empty name in the last step.
    add("never", "");

    const struct {
        const char* screen;
        Journal expected;
        int active;
    } steps[] = {
        // The flag is set before the tutorial is told.
        {"Planet", {"p1 on", "g on"}, 2}, {"Planet", {}, 2}, {"Groups", {"p1 off"}, 1},
        {"Nowhere", {"g off"}, 0},        {"", {}, 0},
    };
    // The steps run on from one another, so their order matters. Going from Planet to Groups
    // journals only "p1 off": g belongs to both screens and stays on without being told again. The
    // finished p2 is not switched on at all.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.screen);
        registry->onLayoutChanged(step.screen);
        EXPECT_EQ(journal, step.expected);
        EXPECT_EQ(TurorialMng::getActiveCount(), step.active);
        journal.clear();
    }
    EXPECT_FALSE(registry->findTutorial("never")->active);
}

TEST_F(TurorialMngTest, ClearingActiveTutorialsTakesThemOutOfTheCount) {
    add("p1", "Planet");
    registry->onLayoutChanged("Planet");
    ASSERT_EQ(TurorialMng::getActiveCount(), 1);
    // The count is kept apart from the list, so emptying the list must also take off the tutorials
    // that were still on.
    registry->clear();
    EXPECT_EQ(TurorialMng::getActiveCount(), 0);
    EXPECT_TRUE(registry->getTutorials().empty());
}

TEST_F(TurorialMngTest, RegistrationKeepsOnePointerOnceAndFindsTheFirstOfAnId) {
    ATutorial* first = add("same", "Planet");
    // Neither the same pointer again nor a null pointer may add an entry. A different tutorial
    // with an id already in use is accepted, though it cannot be found by that id while the first
    // is there.
    registry->addTutorial(first);
    registry->addTutorial(nullptr);
    ATutorial* second = add("same", "Groups");
    ASSERT_EQ(registry->getTutorials(), (std::vector<ATutorial*>{first, second}));
    EXPECT_EQ(registry->findTutorial("same"), first);
    EXPECT_EQ(registry->findTutorial("Same"), nullptr);
    double at = 7;
    registry->broadcastTimer(&at);
    // Two ticks for two entries: the tutorial registered twice is not called twice.
    EXPECT_EQ(journal, (Journal{"same tick 7", "same tick 7"}));
}

// Runs without the fixture because it needs real files: a null storage makes the registry work on
// the disk.
TEST(TurorialMngFiles, TheSaveOnDiskReplacesTheOldFileWhole) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "tutorials_on_disk";
    // Clears what an interrupted earlier run may have left, since the files in this folder are
    // counted below.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    TurorialMng* registry = TurorialMng::instance();
    registry->clear();
    // The function refers to the local folder path, so it has to be replaced before this test
    // returns.
    registry->setStorage(nullptr, [&folder](const std::string& name) { return (folder / name).string(); });
    const std::string path = (folder / "tutorials_save.xml").string();
    // The old file holds an id that no tutorial has. It must be gone after the save, which shows
    // that the file is replaced and not added to.
    ASSERT_TRUE(
        fileaccess::replaceWhole(path, "<Tutoruals><Tutorial id=\"old\" complete=\"1\"/></Tutoruals>"));
    auto* tutorial = new ATutorial("tut_planet_1", "Planet");
    tutorial->complete = true;
    registry->addTutorial(tutorial);
    ASSERT_TRUE(registry->save());
    std::string text;
    ASSERT_TRUE(fileaccess::readWhole(path, text));
    EXPECT_EQ(text, "<Tutoruals>\n\t<Tutorial id=\"tut_planet_1\" complete=\"1\" />\n</Tutoruals>\n");
    // No temporary file is left beside it.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    // A damaged file on disk is moved aside, not overwritten.
    ASSERT_TRUE(fileaccess::replaceWhole(path, "<Tutoruals><Tut"));
    registry->load();
    EXPECT_FALSE(tutorial->complete);
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
    // The shared registry is put back as other tests expect it, before the folder is removed.
    registry->clear();
    registry->setStorage(nullptr, {});
    std::filesystem::remove_all(folder);
}

}  // namespace
