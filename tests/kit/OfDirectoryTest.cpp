/*
 * Lists a fixture folder and checks the order of the names and what a listing that finds nothing
 * leaves behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/ofDirectory.h"

TEST(OfDirectory, ListsFilesAndFoldersSortedByteWise) {
    ofDirectory directory;
    const std::string root = std::string(ZENTRI_FIXTURES_DIR) + "/localization/discovery";
    EXPECT_EQ(directory.listDir(root), 6u);
    EXPECT_EQ(directory.getNames(),
              (std::vector<std::string>{"De", "en", "fr", "it", "pt.old", "subst.xml"}));
    EXPECT_EQ(directory.getName(1), "en");
    // The six entries have indexes 0 to 5; one past the end gives an empty string.
    EXPECT_EQ(directory.getName(6), "");
}

TEST(OfDirectory, NothingForAMissingPathAFileOrTheEmptyPath) {
    ofDirectory directory;
    const std::string root = std::string(ZENTRI_FIXTURES_DIR) + "/localization/discovery";
    // Filled first, so that the size of 0 below shows the old names were dropped.
    ASSERT_GT(directory.listDir(root), 0u);
    EXPECT_EQ(directory.listDir(root + "/absent"), 0u);
    EXPECT_EQ(directory.size(), 0u);
    EXPECT_EQ(directory.listDir(root + "/subst.xml"), 0u);
    EXPECT_EQ(directory.listDir(""), 0u);
}
