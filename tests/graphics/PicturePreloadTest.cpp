#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GraphicsTestSupport.h"
#include "ImageManagerSupport.h"
#include "RecordingGlBackend.h"
#include "graphics/ImageLoaderThread.h"
#include "graphics/ImageManager.h"
#include "graphics/PicturePreload.h"

namespace {

// A cache with one folder "A"; the preload's clock is the test's.
class PicturePreloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetDrawingLayer();
        manager = std::make_unique<ImageManager>(&paths);
        paths.manager = manager.get();
        manager->setResolutionInfo(0, {"A", 1.0f});
        preload.setClock([this] { return clock; });
        for (const char* name : {"p1", "p2", "p3", "p4", "p5"}) writeSolidPng(std::string("resolution/A/") + name + ".png", 4, 4);
    }
    void TearDown() override {
        preload.release();
        manager.reset();
        resetDrawingLayer();
    }
    std::optional<ImageManager::RecordView> record(const std::string& name) {
        return manager->findRecord(manager->cacheKeyOf(name, false, 0));
    }
    // Waits (bounded) until the loader has decoded every name.
    void waitForLoader(const std::vector<std::string>& names) {
        for (int i = 0; i < 400; ++i) {
            bool all = true;
            for (const auto& name : names) all = all && manager->decodingOf(name) == ImageManager::Decoding::kDone;
            if (all) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        FAIL() << "the loader did not decode the pictures";
    }
    size_t textures() { return gl.calls("texImage2D").size(); }

    ScratchDir dir;
    RecordingGlBackend gl;
    TestResolutionPaths paths;
    std::unique_ptr<ImageManager> manager;
    PicturePreload preload;
    uint64_t clock = 1000;
};

// Decoded by the loader, uploaded a bounded number a call, in order, held until released.
TEST_F(PicturePreloadTest, DecodedPicturesAreUploadedAFewACallAndHeldUntilReleased) {
    const std::vector<std::string> names{"p1", "p2", "p3", "p4", "p5", "missing"};
    preload.request(manager.get(), names);
    ASSERT_NO_FATAL_FAILURE(waitForLoader(names));
    EXPECT_EQ(textures(), 0u);
    const struct {
        size_t uploads;
        bool done;
        size_t uploaded;
    } calls[] = {{2, false, 2}, {2, false, 4}, {2, true, 6}, {2, true, 6}};
    for (const auto& c : calls) {
        EXPECT_EQ(preload.upload(c.uploads), c.done);
        EXPECT_EQ(preload.uploadedCount(), c.uploaded);
        EXPECT_EQ(textures(), std::min<size_t>(c.uploaded, 5));
    }
    EXPECT_EQ(record("p1")->state, ImageManager::kReady);
    EXPECT_EQ(record("p5")->refCount, 1u);
    preload.release();
    EXPECT_EQ(record("p5")->refCount, 0u);
}

// The next picture still being decoded holds the uploads back, until the patience runs out; one
// a purge took before it was uploaded is asked for again.
TEST_F(PicturePreloadTest, AnUndecodedPictureIsWaitedForThenLoadedHere) {
    paths.holdOn("p1");
    preload.request(manager.get(), {"p1", "p2"});
    paths.waitUntilHeld();
    EXPECT_FALSE(preload.upload(5));
    clock += PicturePreload::kPatienceMs - 1;
    EXPECT_FALSE(preload.upload(5));
    EXPECT_EQ(preload.uploadedCount(), 0u);
    paths.release();
    ASSERT_NO_FATAL_FAILURE(waitForLoader({"p1", "p2"}));

    ASSERT_TRUE(manager->purgeUnused());  // takes both decoded pictures
    EXPECT_FALSE(record("p1"));
    EXPECT_FALSE(preload.upload(5));
    ASSERT_NO_FATAL_FAILURE(waitForLoader({"p1"}));  // asked for again
    EXPECT_FALSE(preload.upload(5));                 // p2 is not asked for until it is next
    EXPECT_EQ(preload.uploadedCount(), 1u);
    ASSERT_NO_FATAL_FAILURE(waitForLoader({"p2"}));
    EXPECT_TRUE(preload.upload(5));

    // Nobody decodes p3 (the loader is held elsewhere): once the patience is out it is loaded here.
    paths.holdOn("p4");
    manager->getLoader()->requestLoad("p4");
    paths.waitUntilHeld();
    PicturePreload late;
    late.setClock([this] { return clock; });
    late.request(manager.get(), {"p3"});
    EXPECT_FALSE(late.upload(1));
    clock += PicturePreload::kPatienceMs;
    EXPECT_TRUE(late.upload(1));
    EXPECT_EQ(record("p3")->state, ImageManager::kReady);
    paths.release();
    late.release();
}

}  // namespace
