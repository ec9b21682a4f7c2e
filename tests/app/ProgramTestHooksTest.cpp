/*
 * Feeds texts to ProgramTestHooks::fromTexts and checks which values are taken and when a
 * complaint is added to the caller's error text. A null text means that the value was not given
 * and passes silently, while an empty one is reported. Only the presence of a complaint is
 * checked, not its wording.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ProgramEntry.h"

namespace {

TEST(ProgramTestHooks, ReadableValuesAreTakenAndOthersReported) {
    struct Case {
        const char* frames;
        const char* screenshot;
        const char* shots;
        int frameLimit;
        size_t shotCount;
        bool complaint;
    };
    // Blanks around a number are accepted, zero and negative limits are not. In the last row only
    // the first of four shots is usable: "x" is no number, "5:" has no path and "7" has no colon.
    // The good shot is kept although the row is complained about.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, 0, 0, false},
        {"3", nullptr, nullptr, 3, 0, false},
        {" 12 ", nullptr, nullptr, 12, 0, false},
        {"three", nullptr, nullptr, 0, 0, true},
        {"0", nullptr, nullptr, 0, 0, true},
        {"-4", nullptr, nullptr, 0, 0, true},
        {"", nullptr, nullptr, 0, 0, true},
        {nullptr, "/tmp/a.png", nullptr, 0, 0, false},
        {nullptr, "", nullptr, 0, 0, true},
        {nullptr, nullptr, "30:/tmp/a.png,400:/tmp/b.png", 0, 2, false},
        {nullptr, nullptr, "30:/tmp/a.png,x:/tmp/b.png,5:,7", 0, 1, true},
    };
    for (const Case& c : cases) {
        std::string errors;
        const ProgramTestHooks hooks = ProgramTestHooks::fromTexts(c.frames, c.screenshot, c.shots, errors);
        // A null pointer cannot be turned into a std::string, so "-" stands in for it.
        const std::string label = std::string(c.frames ? c.frames : "-") + " " + (c.shots ? c.shots : "-");
        EXPECT_EQ(hooks.frameLimit, c.frameLimit) << label;
        EXPECT_EQ(hooks.shots.size(), c.shotCount) << label;
        EXPECT_EQ(!errors.empty(), c.complaint) << label << ": " << errors;
    }
    std::string errors;
    // The table only counts shots; this call checks what one holds and that their order is kept.
    const ProgramTestHooks hooks = ProgramTestHooks::fromTexts(nullptr, nullptr, "30:/tmp/a.png,400:/tmp/b.png", errors);
    ASSERT_EQ(hooks.shots.size(), 2u);
    EXPECT_EQ(hooks.shots[1].first, 400);
    EXPECT_EQ(hooks.shots[1].second, "/tmp/b.png");
    EXPECT_TRUE(hooks.active());
}

TEST(ProgramTestHooks, AWindowSizeIsTakenOnlyAsWidthByHeight) {
    struct Case {
        const char* text;
        int width;
        int height;
        bool complaint;
    };
    // A size counts as a whole or not at all: "768x" leaves the width at 0 as well.
    const Case cases[] = {
        {"768x1024", 768, 1024, false}, {"1366x768", 1366, 768, false}, {"768", 0, 0, true},
        {"x1024", 0, 0, true},          {"768x", 0, 0, true},           {"0x1024", 0, 0, true},
        {"axb", 0, 0, true},            {"", 0, 0, true},
    };
    for (const Case& c : cases) {
        std::string errors;
        const ProgramTestHooks hooks = ProgramTestHooks::fromTexts(nullptr, nullptr, nullptr, errors, nullptr, c.text);
        EXPECT_EQ(hooks.windowWidth, c.width) << c.text;
        EXPECT_EQ(hooks.windowHeight, c.height) << c.text;
        EXPECT_EQ(!errors.empty(), c.complaint) << c.text << ": " << errors;
    }
}

TEST(ProgramTestHooks, AControlFolderTurnsTheHooksOn) {
    std::string errors;
    ProgramTestHooks hooks =
        ProgramTestHooks::fromTexts(nullptr, nullptr, nullptr, errors, nullptr, nullptr, "/tmp/control");
    EXPECT_EQ(hooks.controlFolder, "/tmp/control");
    EXPECT_TRUE(hooks.active());
    EXPECT_TRUE(errors.empty()) << errors;
    // Uses the same error text again, which was just checked to be empty, so whatever it holds now
    // comes from this call.
    hooks = ProgramTestHooks::fromTexts(nullptr, nullptr, nullptr, errors, nullptr, nullptr, "");
    EXPECT_FALSE(hooks.active());
    EXPECT_FALSE(errors.empty());
}

}  // namespace
