// The bundled image sets as the game loads them: every element and group of the sample game finds
// its cell on a sheet, at the same design size in the full and the half-size set.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "PicturesTestSupport.h"
#include "game/GamePackageList.h"
#include "platform/FileAccess.h"
#include "screens/pictures/ElementImagesManager2.h"
#include "screens/pictures/GroupImagesManager.h"

using namespace pictures_test;

namespace {

struct GameNames {
    std::set<std::string> elements;
    std::set<std::string> groups;
};

GameNames sampleGameNames() {
    GamePackageList list([](const std::string& path, std::string& text) {
        return fileaccess::readWhole(std::string(ZENTRI_DATA_DIR) + "/" + path, text);
    });
    list.load("zentri_alto.xml");
    GameNames names;
    for (const auto& [package, episode] : list.getEpisodes()) {
        for (const auto& [name, info] : episode->elements.elements) {
            names.elements.insert(name);
            if (!info.group.empty()) names.groups.insert(info.group);
        }
    }
    return names;
}

// The cell lies on its sheet and has the given design size.
void expectCell(const ImageFrame& frame, float side, const std::string& name) {
    ASSERT_NE(frame.image, nullptr) << name;
    EXPECT_EQ(frame.rect.width, side) << name;
    EXPECT_EQ(frame.rect.height, side) << name;
    EXPECT_GE(frame.rect.x, 0.0f) << name;
    EXPECT_GE(frame.rect.y, 0.0f) << name;
    EXPECT_LE(frame.rect.x + frame.rect.width, frame.image->getWidth()) << name;
    EXPECT_LE(frame.rect.y + frame.rect.height, frame.image->getHeight()) << name;
}

TEST(SamplePictureSets, EveryElementAndGroupHasItsCell) {
    const GameNames names = sampleGameNames();
    ASSERT_GT(names.elements.size(), 20u);
    ASSERT_GT(names.groups.size(), 3u);

    const struct {
        std::vector<ResolutionInfo> chain;
        float contentScale;
    } sets[] = {
        {{{"1366x768", 1.0f}, {"683x384", 2.0f}}, 1.0f},
        {{{"683x384", 1.0f}}, 0.5f},
    };
    for (const auto& set : sets) {
        SCOPED_TRACE(set.chain.front().folder);
        // The image loader takes a path with a leading "/" from the data root, so the sets are
        // named from the working folder.
        PicturesHost host(std::filesystem::relative(std::string(ZENTRI_DATA_DIR) + "/resolution").string(),
                          set.chain);
        ScreenScaler::instance().contentScale = set.contentScale;

        ElementImagesManager2 elements;
        elements.load("elements/elements.xml");
        for (const std::string& name : names.elements)
            expectCell(elements.getElementFrame(name), 96.0f, name);
        for (int kind : {kFrameSolid, kFrameNoPair, kFrameFinal, kFrameGhost, kFrameShadow,
                         kFrameSelectBorder, kFrameSubstrate}) {
            EXPECT_NE(elements.getFrameStyleFrame(kind).image, nullptr) << kind;
        }
        EXPECT_EQ(elements.elementSize.x, 116.0f);
        EXPECT_EQ(elements.elementSize.y, 146.0f);

        GroupImagesManager groups;
        groups.load(host.getResolutionPath("groups/groups.xml", 0));
        for (const std::string& name : names.groups) {
            expectCell(groups.getGroupFrame(name), 120.0f, name);
            EXPECT_EQ(groups.getGroupColor(name) >> 24, 0xffu) << name;
            EXPECT_NE(groups.getGroupColor(name), 0xffffffffu) << name;
        }
        EXPECT_EQ(groups.groupSize.x, 120.0f);
        EXPECT_EQ(groups.groupSize.y, 120.0f);
    }
}

// What the two managers list to decode ahead is what their loads take: decoded first, the loads
// add no picture to the cache, and each listed picture ends up ready.
TEST(SamplePictureSets, ThePicturesListedAheadAreThoseTheLoadsTake) {
    PicturesHost host(std::filesystem::relative(std::string(ZENTRI_DATA_DIR) + "/resolution").string(),
                      {{"1366x768", 1.0f}, {"683x384", 2.0f}});
    ScreenScaler::instance().contentScale = 1.0f;
    const std::string groupsPath = host.getResolutionPath("groups/groups.xml", 0);
    std::vector<std::string> names = GroupImagesManager::pictureNames(groupsPath);
    const size_t groupNames = names.size();
    for (const std::string& name : ElementImagesManager2::pictureNames("elements/elements.xml")) names.push_back(name);
    ASSERT_GT(groupNames, 0u);
    ASSERT_GT(names.size(), groupNames + 7);  // sheets and the frames
    EXPECT_TRUE(GroupImagesManager::pictureNames(groupsPath + ".missing").empty());
    EXPECT_TRUE(ElementImagesManager2::pictureNames("elements/missing.xml").empty());

    ImageManager& images = *host.getImageManager();
    for (const std::string& name : names) images.loadInBackground(name, false, false, 0);
    const size_t records = images.recordCount();
    GroupImagesManager groups;
    groups.load(groupsPath);
    ElementImagesManager2 elements;
    elements.load("elements/elements.xml");
    EXPECT_EQ(images.recordCount(), records);
    for (const std::string& name : names) {
        bool ready = false;
        for (int key = 0; key < images.getResolutionCount(); ++key) {
            const auto record = images.findRecord(images.cacheKeyOf(name, false, key));
            ready = ready || (record && record->state == ImageManager::kReady);
        }
        EXPECT_TRUE(ready) << name;
    }
}

}  // namespace
