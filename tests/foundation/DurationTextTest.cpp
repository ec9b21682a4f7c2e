/*
 * Fixes the exact texts that formatDuration gives: which units appear for which length, how the
 * colon blinks, and what is shown when no lookup for unit texts is passed.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "foundation/DurationText.h"

namespace {

// Stands in for the localization lookup. An unknown key makes at() throw, so a request for any
// other key fails the test.
std::string units(const std::string& key) {
    static const std::map<std::string, std::string> texts = {{"FORMAT_TIME_DAY", "d"},
                                                             {"FORMAT_TIME_HOUR", "h"},
                                                             {"FORMAT_TIME_MINUTE", "m"},
                                                             {"FORMAT_TIME_SECOND", "s"}};
    return texts.at(key);
}

TEST(DurationTextTest, LayoutsByLargestUnit) {
    struct Case {
        int64_t seconds;
        bool withSeconds;
        const char* expected;
    };
    // Only the two largest units remain once days appear: 90061 seconds is 1d 1h 1m 1s and shows
    // "1d 1h". Between an hour and a day, the flag chooses between padded seconds and a coloured
    // colon. The colour's top byte is replaced, AB becoming ff for the odd 3725 and 00 for the
    // even 3724.
    const Case cases[] = {
        {86400 + 3600 + 60 + 1, true, "1d 1h"},
        {86400 * 3 + 3600 * 5 + 7, false, "3d 5h"},
        {3725, true, "1h 02m 05s"},
        {3725, false, "1h{{color=ff123456}}:{{/color}}2m"},
        {3724, false, "1h{{color=00123456}}:{{/color}}2m"},
        {59, true, "59s"},
        {61, false, "1m 1s"},
        {0, true, "0s"},
        {120, true, "2m 0s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatDuration(0xAB123456u, c.seconds, c.withSeconds, units), c.expected) << c.seconds;
    }
}

TEST(DurationTextTest, ColonBlinksOncePerSecond) {
    // Four seconds in a row show each state of the colon twice.
    for (int64_t s = 7200; s < 7204; ++s) {
        const std::string text = formatDuration(0x00FF00u, s, false, units);
        EXPECT_NE(text.find(s % 2 ? "{{color=ff00ff00}}" : "{{color=0000ff00}}"), std::string::npos) << text;
    }
}

TEST(DurationTextTest, KeysStandInWithoutLocalization) {
    EXPECT_EQ(formatDuration(0, 61, true), "1FORMAT_TIME_MINUTE 1FORMAT_TIME_SECOND");
}

TEST(DurationTextTest, LongTimesAreNotCutToThirtyTwoBits) {
    // Both the seconds, about 2.6e14, and the 3000000000 days exceed a signed 32-bit integer.
    EXPECT_EQ(formatDuration(0, int64_t{86400} * 3000000000LL, true, units), "3000000000d 0h");
}

}  // namespace
