/*
 * Checks where findDataBase looks for the folder that holds the data, and in which order, given
 * the current folder and the program's path. Most cases run on a scratch tree that is rebuilt for
 * each test; the last one uses the real built program and source folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/DataFolder.h"

namespace fs = std::filesystem;

namespace {

class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's tree.
        root = fs::temp_directory_path() / ("zentri-datafolder-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "elsewhere");
        fs::create_directories(root / "install" / "bin");
    }
    void TearDown() override { fs::remove_all(root); }
    // The aspect folder inside data is what makes a base count; no files are needed.
    void makeData(const fs::path& base) { fs::create_directories(base / "data" / "aspect"); }

    fs::path root;
};

TEST_F(DataFolderTest, CurrentFolderComesFirstThenBesideTheProgramThenShare) {
    // Just a path: no such file is created, as the search works from its folders.
    const std::string program = (root / "install" / "bin" / "zentri-alto").string();
    EXPECT_EQ(findDataBase((root / "elsewhere").string(), program), "");

    // Bases are added from the last choice to the first, so each new one must win over those
    // already there.
    makeData(root / "install" / "share" / "zentri-alto");
    EXPECT_EQ(findDataBase((root / "elsewhere").string(), program), (root / "install" / "share" / "zentri-alto").string());

    makeData(root / "install");  // one folder above the program's
    EXPECT_EQ(findDataBase((root / "elsewhere").string(), program), (root / "install").string());

    makeData(root / "elsewhere");
    EXPECT_EQ(findDataBase((root / "elsewhere").string(), program), (root / "elsewhere").string());
}

TEST_F(DataFolderTest, AFolderWithoutAspectsIsNotTheData) {
    fs::create_directories(root / "elsewhere" / "data" / "sounds");
    EXPECT_EQ(findDataBase((root / "elsewhere").string(), ""), "");
}

TEST_F(DataFolderTest, TheRepositoryDataIsFoundFromTheBuiltProgram) {
    // Starting from the root folder leaves the program's own path to lead to the data.
    const std::string program = std::string(ZENTRI_GAME_BINARY);
    EXPECT_EQ(fs::weakly_canonical(findDataBase("/", program)), fs::weakly_canonical(ZENTRI_SOURCE_DIR));
}

}  // namespace
