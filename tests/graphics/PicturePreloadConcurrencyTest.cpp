#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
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
#include "graphics/ScalingImage.h"

namespace {

// The start's hand-off: a worker asks for pictures in two batches while the loader decodes them, a
// third thread purges what nobody holds, and the drawing thread makes their textures two a frame.
// Every GL call is made on the drawing thread, no frame makes more than two textures, every picture
// ends up whole and held once, and the release gives every reference back.
TEST(PicturePreloadConcurrency, AWorkerAsksWhileTheDrawingThreadUploadsAndAPurgeRuns) {
    resetDrawingLayer();
    ScratchDir dir;
    RecordingGlBackend gl;
    TestResolutionPaths paths;
    auto manager = std::make_unique<ImageManager>(&paths);
    paths.manager = manager.get();
    manager->setResolutionInfo(0, {"A", 1.0f});

    constexpr int kNames = 16;
    std::vector<std::string> names;
    for (int i = 0; i < kNames; ++i) {
        names.push_back("pic" + std::to_string(i));
        writeSolidPng("resolution/A/" + names.back() + ".png", 2 + i, 3);
    }

    PicturePreload preload;
    std::atomic<bool> asked{false};
    std::thread worker([&] {
        preload.request(manager.get(), std::vector<std::string>(names.begin(), names.begin() + kNames / 2));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        preload.request(manager.get(), std::vector<std::string>(names.begin() + kNames / 2, names.end()));
        asked = true;
    });
    std::atomic<bool> stop{false};
    std::thread purger([&] {
        for (int round = 0; round < 40 && !stop.load(); ++round) {
            manager->purgeUnused();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    size_t before = 0;
    bool done = false;
    for (int frame = 0; frame < 4000 && !done; ++frame) {
        // Read before the upload: the worker may ask for more after it.
        const bool allAsked = asked.load();
        done = preload.upload(2, 1) && allAsked;
        const size_t uploaded = preload.uploadedCount();
        ASSERT_LE(uploaded - before, 2u) << "frame " << frame;
        EXPECT_EQ(gl.calls("texImage2D").size(), uploaded) << "frame " << frame;
        before = uploaded;
        if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stop = true;
    worker.join();
    purger.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(preload.uploadedCount(), static_cast<size_t>(kNames));

    const std::vector<std::string> decodedElsewhere = paths.asked();
    for (int i = 0; i < kNames; ++i) {
        const auto record = manager->findRecord(manager->cacheKeyOf(names[i], false, 0));
        ASSERT_TRUE(record) << names[i];
        EXPECT_EQ(record->state, ImageManager::kReady) << names[i];
        EXPECT_EQ(record->refCount, 1u) << names[i];
        ASSERT_NE(record->image, nullptr);
        EXPECT_EQ(record->image->getPixelWidth(), 2 + i);
        EXPECT_NE(std::find(decodedElsewhere.begin(), decodedElsewhere.end(), names[i]),
                  decodedElsewhere.end())
            << names[i] << " was not decoded by the loader";
    }
    EXPECT_EQ(gl.foreignCalls(), std::vector<std::string>());

    preload.release();
    for (const std::string& name : names) EXPECT_EQ(manager->findRecord(manager->cacheKeyOf(name, false, 0))->refCount, 0u);
    manager.reset();
    EXPECT_EQ(gl.liveTextures(), 0u);
    EXPECT_EQ(gl.foreignCalls(), std::vector<std::string>());
    resetDrawingLayer();
}

}  // namespace
