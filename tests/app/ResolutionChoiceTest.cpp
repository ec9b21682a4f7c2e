#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ResolutionChoice.h"

namespace {

const std::vector<std::string> kAspects{"1024x768", "1366x768"};
const std::vector<std::string> kSets{"683x384", "1366x768", "2732x1536"};

TEST(AspectChoice, WorkedExamplesPickTheNearestShape) {
    struct Case {
        uint32_t windowWidth, windowHeight;
        std::vector<std::string> names;
        const char* folder;
    };
    const Case cases[] = {
        {1366, 768, kAspects, "1366x768"},
        {1920, 1080, kAspects, "1366x768"},
        {1280, 1024, kAspects, "1024x768"},
        // Equal deviations on either side of a square window: landscape or square takes the wider.
        {1000, 1000, {"750x1000", "1250x1000"}, "1250x1000"},
        // A portrait window takes the narrower of two equal deviations.
        {1000, 2000, {"750x1000", "250x1000"}, "250x1000"},
        // Two folders of one ratio: the one listed later wins.
        {1024, 768, {"4x3", "1024x768"}, "1024x768"},
        {1024, 768, {"1024x768", "4x3"}, "4x3"},
        // Names that do not read as sizes are ignored.
        {1366, 768, {"fonts", "x768", "0x768", "1366x768", ".1366x768"}, "1366x768"},
    };
    for (const Case& c : cases) {
        const AspectChoice choice = chooseAspectFolder(c.names, c.windowWidth, c.windowHeight);
        EXPECT_TRUE(choice.found) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(choice.folder, c.folder) << c.windowWidth << "x" << c.windowHeight;
    }
    const AspectChoice chosen = chooseAspectFolder(kAspects, 1366, 768);
    EXPECT_EQ(chosen.width, 1366u);
    EXPECT_EQ(chosen.height, 768u);
}

TEST(AspectChoice, NoUsableFolderIsReported) {
    for (const std::vector<std::string>& names : {std::vector<std::string>{}, {"portrait", "x", "0x0"}})
        EXPECT_FALSE(chooseAspectFolder(names, 1366, 768).found);
}

TEST(ResolutionChoice, WorkedExamplesPickTheFirstSetWithEnoughPixels) {
    struct Case {
        uint32_t designWidth, designHeight, windowWidth, windowHeight;
        std::vector<std::string> names;
        const char* folder;
        float scale;
    };
    const Case cases[] = {
        {1366, 768, 1366, 768, kSets, "1366x768", 1.0f},
        {1366, 768, 1920, 1080, kSets, "2732x1536", 2.0f},
        {1366, 768, 800, 450, kSets, "1366x768", 1.0f},
        {1366, 768, 600, 300, kSets, "683x384", 0.5f},
        // Larger than every set: the largest one, at its own ratio.
        {1366, 768, 4000, 3000, kSets, "2732x1536", 2.0f},
        // A set of another shape is never a candidate.
        {1366, 768, 1024, 768, {"1024x768", "1366x768"}, "1366x768", 1.0f},
        // Equal areas: the one listed first wins.
        {100, 100, 100, 100, {"200x200", "0200x0200"}, "200x200", 2.0f},
    };
    for (const Case& c : cases) {
        const ResolutionChoice choice =
            chooseResolutionFolder(c.names, c.designWidth, c.designHeight, c.windowWidth, c.windowHeight);
        ASSERT_TRUE(choice.found) << c.folder;
        EXPECT_EQ(choice.folder, c.folder) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_FLOAT_EQ(choice.contentScale, c.scale) << c.folder;
    }
    EXPECT_FALSE(chooseResolutionFolder({"1024x768", "fonts"}, 1366, 768, 1366, 768).found);
}

TEST(ResolutionChoice, FallbackListReadsEveryResolutionOfTheFirstFallback) {
    const auto list = readFallbackList(R"(<Fallback>
        <Resolution value="683x384" upscale="2.0"/>
        <Resolution value="342x192"/>
        <Resolution upscale="4"/>
      </Fallback><Fallback><Resolution value="ignored"/></Fallback>)");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].folder, "683x384");
    EXPECT_FLOAT_EQ(list[0].scale, 2.0f);
    EXPECT_EQ(list[1].folder, "342x192");
    EXPECT_FLOAT_EQ(list[1].scale, 1.0f);
    EXPECT_EQ(list[2].folder, "");
    EXPECT_FLOAT_EQ(list[2].scale, 4.0f);
    for (const char* text : {"", "<Other/>", "<Fallback"}) EXPECT_TRUE(readFallbackList(text).empty()) << text;
}

}  // namespace
