/*
 * Checks how a resource name becomes a path, and the small helpers for logging, formatting,
 * parsing and time. The path tests create files in a scratch folder that is also the working
 * directory, because ofToDataPath looks names up relative to it. The path settings are shared by
 * the whole process, so the fixture resets them before and after each test. The log tests read
 * standard output back and compare everything after the time stamp.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit/ofUtils.h"

namespace fs = std::filesystem;

namespace {

// Runs each test in a scratch working directory so resource lookups see only its files.
class DataPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = fs::current_path();
        // The process id and the test name keep runs that go on at the same time out of each
        // other's folder.
        dir_ = fs::temp_directory_path() / ("zentri_datapath_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
        ofResetDataPathRoot();
    }
    void TearDown() override {
        // The working directory is left before it is deleted; otherwise the process would stand in
        // a folder that no longer exists.
        fs::current_path(old_);
        fs::remove_all(dir_);
        ofResetDataPathRoot();
    }
    static void touch(const std::string& name) {
        // A bare name such as here.png has an empty parent path, so the current folder stands in
        // for it.
        fs::create_directories(fs::path(name).parent_path().empty() ? "." : fs::path(name).parent_path());
        std::ofstream(name) << "x";
    }
    fs::path old_, dir_;
};

}  // namespace

TEST_F(DataPathTest, PlaceholderSelectsTheNeutralFile) {
    // The placeholder goes together with the slash after it: images/{loc}/title.png is looked up
    // as images/title.png, without a double slash.
    touch("data/images/title.png");
    EXPECT_EQ(ofToDataPath("images/{loc}/title.png"), "data/images/title.png");
}

TEST_F(DataPathTest, TrailingPlaceholderIsRemovedWithoutReadingPastTheEnd) {
    EXPECT_EQ(ofToDataPath("images/{loc}"), "data/images/");
    EXPECT_EQ(ofToDataPath("{loc}"), "data/");
}

TEST_F(DataPathTest, LookupOrderIsItselfThenDocumentsThenData) {
    // both.png lies in two folders, so its result shows which one is asked first; the other two
    // names each exist in one place.
    touch("here.png");
    touch("data/both.png");
    touch("documents/both.png");
    touch("data/only.png");
    EXPECT_EQ(ofToDataPath("here.png"), "here.png");
    EXPECT_EQ(ofToDataPath("both.png"), "documents/both.png");
    EXPECT_EQ(ofToDataPath("only.png"), "data/only.png");
}

TEST_F(DataPathTest, PrefixingRulesForMissingFiles) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"x.png", "data/x.png"},           {"c:x.png", "c:x.png"},
        {"data/x.png", "data/x.png"},      {"Data/x.png", "data/Data/x.png"},
        {"\\x.png", "data/\\x.png"},       {"", "data/"},
    };
    // None of these files exists, so only the prefix rule decides. A drive prefix or a leading
    // data/ in exactly that case keeps the name as it is; Data/ and a leading backslash do not.
    for (const auto& c : cases) EXPECT_EQ(ofToDataPath(c.in), c.out) << c.in;
}

TEST_F(DataPathTest, RootedNameIsAResourceNeverAFileAtTheFilesystemRoot) {
    // Unix systems normally have a /tmp, so a lookup that took the name literally would find that
    // folder. The result must be the same with the resource present and, below, removed.
    touch("data/tmp");
    EXPECT_EQ(ofToDataPath("/tmp"), "data/tmp");
    fs::remove("data/tmp");
    EXPECT_EQ(ofToDataPath("/tmp"), "data/tmp");
}

TEST_F(DataPathTest, WithPrefixingOffMissingNamesComeBackUnchanged) {
    // This stops the prefix for names that are not found. The search through the folders still
    // runs, as y.png shows, and the placeholder is still removed.
    ofDisableDataPath();
    EXPECT_EQ(ofToDataPath("x/{loc}/y.png"), "x/y.png");
    touch("data/y.png");
    EXPECT_EQ(ofToDataPath("y.png"), "data/y.png");
}

TEST_F(DataPathTest, EmptyNameFindsTheRootFolders) {
    fs::create_directories("data");
    EXPECT_EQ(ofToDataPath(""), "data/");
    // With both folders there, documents wins, the same order as for files.
    fs::create_directories("documents");
    EXPECT_EQ(ofToDataPath(""), "documents/");
}

TEST_F(DataPathTest, MakeAbsolutePutsTheWorkingDirectoryInFront) {
    EXPECT_EQ(ofToDataPath("x.png", true), (fs::current_path() / "data/x.png").string());
}

TEST(OfLog, WritesOneLineAtOrAboveTheThreshold) {
    struct Case {
        int level;
        const char* expected;  // null: nothing written
    } cases[] = {
        {OF_LOG_VERBOSE, nullptr},         {OF_LOG_NOTICE, nullptr},
        {OF_LOG_WARNING, ": OF_WARNING: m 7\n"}, {OF_LOG_ERROR, ": OF_ERROR: m 7\n"},
        {OF_LOG_FATAL_ERROR, ": OF_FATAL_ERROR: m 7\n"}, {9, ": : m 7\n"},
    };
    // Notice is silent and warning is written, so the threshold in force lies between them. Level
    // 9 has no label but is still written, which leaves the space between its two colons.
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        ofLog(c.level, "m %d", 7);
        std::string out = testing::internal::GetCapturedStdout();
        if (c.expected == nullptr) {
            EXPECT_EQ(out, "") << c.level;
        } else {
            // "YYYY-MM-DD hh:mm:ss.mmm" then the level and the message
            ASSERT_GE(out.size(), 23u) << c.level;
            // The stamp takes 10 characters for the date, 1 space, 8 for the time and 4 for the
            // milliseconds: 23. The first dash is then at index 4 and the dot at 19.
            EXPECT_EQ(out.substr(23), c.expected) << c.level;
            EXPECT_EQ(out[4], '-');
            EXPECT_EQ(out[19], '.');
        }
    }
}

TEST(OfLog, LongMessagesAreWrittenWhole) {
    std::string big(20000, 'q');
    testing::internal::CaptureStdout();
    ofLog(OF_LOG_ERROR, "%s", big.c_str());
    ofLogString(OF_LOG_ERROR, big);
    std::string out = testing::internal::GetCapturedStdout();
    // Each line is 23 + 12 + 20000 + 1 = 20036 characters, the last one the line break, so the two
    // calls write 40072.
    EXPECT_EQ(out.size(), 2 * (23 + std::string(": OF_ERROR: ").size() + big.size() + 1));
}

TEST(StringFormat, FormatsAnyLength) {
    EXPECT_EQ(stringFormat("%d-%s", 12, "ab"), "12-ab");
    EXPECT_EQ(stringFormat("%s", std::string(5000, 'z').c_str()).size(), 5000u);
    EXPECT_EQ(stringFormat(nullptr), "");
    EXPECT_EQ(stringFormat("%s", ""), "");
}

TEST(OfHexToUInt, ReadsHexOrGivesAllOnes) {
    struct Case {
        const char* in;
        uint32_t out;
    } cases[] = {{"ff", 255u}, {"0x1A", 26u}, {"", 0u}, {"12g", 0xFFFFFFFFu}, {"FFFFFFFF", 0xFFFFFFFFu}};
    // A character that is not hex spoils the whole number, while an empty string is 0. FFFFFFFF is
    // a valid number equal to the failure value, so a caller cannot tell the two apart.
    for (const auto& c : cases) EXPECT_EQ(ofHexToUInt(c.in), c.out) << c.in;
}

TEST(ParseFloatTriple, MissingNumbersAreZero) {
    EXPECT_EQ(parseFloatTriple("1.5 2"), ofPoint(1.5f, 2.0f, 0.0f));
    EXPECT_EQ(parseFloatTriple("1 2 3"), ofPoint(1, 2, 3));
    EXPECT_EQ(parseFloatTriple("junk"), ofPoint(0, 0, 0));
}

TEST(ElapsedTime, StartsNearZeroAfterReset) {
    // The counter belongs to the process, so it is reset here; a whole second of slack keeps a
    // slow machine from failing the test.
    ofResetElapsedTimeCounter();
    EXPECT_LT(ofGetElapsedTimeMillis(), 1000u);
    EXPECT_LT(ofGetElapsedTimef(), 1.0f);
    EXPECT_GE(ofGetElapsedTimef(), 0.0f);
}
