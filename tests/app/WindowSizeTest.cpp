/*
 * Checks which window size is chosen for a given primary screen, from a table of screen and window
 * pairs, and the size a fresh StartupSettings holds.
 */
#include <gtest/gtest.h>

#include "app/ProgramEntry.h"

namespace {

struct SizeCase {
    uint32_t screenWidth;
    uint32_t screenHeight;
    int width;
    int height;
};

TEST(WindowSize, ChosenFromThePrimaryScreen) {
    // A screen exactly as large as a window size still gets it whole. A smaller one gets nine
    // tenths of its width: 1280x720 gives 1152, and 1152 * 768 / 1366 = 647.7, which the cast to
    // int below cuts to 647.
    const SizeCase cases[] = {
        {1920, 1080, 1366, 768},
        {1600, 900, 1366, 768},
        {1440, 900, 1366, 768},
        {2560, 1440, 1366, 768},
        {1366, 768, 1366, 768},
        {1280, 1024, 1024, 768},
        {1024, 768, 1024, 768},
        {1360, 768, 1224, 688},
        {1280, 720, 1152, 647},
        {1280, 800, 1152, 647},
        {1024, 600, 921, 518},
        {800, 600, 720, 540},
        // aspect exactly halfway between 4:3 and 1366:768 (as 32-bit floats): the narrower size
        {1195, 768, 1024, 768},
        // unknown screen metrics
        {1920, 0, 1024, 768},
        {0, 1080, 1024, 768},
        {0, 0, 1024, 768},
    };
    for (const SizeCase& c : cases) {
        float width = 0.0f;
        float height = 0.0f;
        chooseWindowSize(c.screenWidth, c.screenHeight, width, height);
        EXPECT_EQ(static_cast<int>(width), c.width) << c.screenWidth << "x" << c.screenHeight;
        EXPECT_EQ(static_cast<int>(height), c.height) << c.screenWidth << "x" << c.screenHeight;
    }
}

TEST(WindowSize, StartupSettingsBeginAsAWindowOf1024By768) {
    const StartupSettings settings;
    EXPECT_EQ(settings.width, 1024.0f);
    EXPECT_EQ(settings.height, 768.0f);
    EXPECT_EQ(settings.windowMode, 0);
}

}  // namespace
