#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GraphicsTestSupport.h"
#include "ImageManagerSupport.h"
#include "RecordingGlBackend.h"
#include "graphics/ImageLoaderThread.h"
#include "graphics/ImageManager.h"
#include "graphics/ScalingImage.h"

namespace {

// The drawing thread asks for images while the loader decodes them and a second thread purges the
// unreferenced ones and queues more requests. Every image handed out is whole, every count is
// right at the end, and nothing is deleted while referenced.
TEST(ImageManagerConcurrency, GetReleaseAndPurgeWhileTheLoaderDecodes) {
    resetDrawingLayer();
    ScratchDir dir;
    RecordingGlBackend gl;
    TestResolutionPaths paths;
    auto manager = std::make_unique<ImageManager>(&paths);
    paths.manager = manager.get();
    manager->setResolutionInfo(0, {"A", 1.0f});
    manager->setResolutionInfo(1, {"B", 2.0f});

    constexpr int kNames = 12;
    std::vector<std::string> names;
    for (int i = 0; i < kNames; ++i) {
        names.push_back("img" + std::to_string(i));
        // Odd names exist only in the half-size folder, so they fall back.
        writeSolidPng("resolution/" + std::string(i % 2 ? "B" : "A") + "/" + names.back() + ".png", 4 + i, 3);
    }

    std::atomic<bool> stop{false};
    std::thread purger([&] {
        int round = 0;
        while (!stop.load()) {
            manager->getLoader()->requestLoad(names[round++ % kNames]);
            manager->purgeUnused();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    });

    for (int round = 0; round < 30; ++round) {
        for (int i = 0; i < kNames; ++i) manager->getLoader()->requestLoad(names[(i * 5 + round) % kNames]);
        std::vector<ScalingImage*> held;
        for (int i = 0; i < kNames; ++i) {
            ScalingImage* image = manager->getImage(names[i]);
            ASSERT_NE(image, nullptr) << names[i];
            EXPECT_EQ(image->getPixelWidth(), 4 + i);
            EXPECT_FLOAT_EQ(image->totalScale, i % 2 ? 2.0f : 1.0f);
            held.push_back(image);
        }
        for (int i = 0; i < kNames; ++i) {
            auto record = manager->findRecord(manager->cacheKeyOf(names[i], false, i % 2));
            ASSERT_TRUE(record);
            EXPECT_EQ(record->image, held[i]);
            EXPECT_GE(record->refCount, 1u);
            manager->releaseImage(names[i]);
        }
    }
    stop = true;
    purger.join();

    manager.reset();  // joins the loader after it finishes its queue
    EXPECT_EQ(gl.liveTextures(), 0u);
    resetDrawingLayer();
}

// A scratch folder with the chain {0: "A" at 1.0, 1: "B" at 2.0}, a recording GL backend and an image
// cache with its loader over them.
struct LoaderWorld {
    LoaderWorld() {
        resetDrawingLayer();
        paths.manager = &manager;
        manager.setResolutionInfo(0, {"A", 1.0f});
        manager.setResolutionInfo(1, {"B", 2.0f});
    }
    ~LoaderWorld() { resetDrawingLayer(); }

    ScratchDir dir;
    RecordingGlBackend gl;
    TestResolutionPaths paths;
    ImageManager manager{&paths};
};

// A caller waiting for a record that is being decoded gets the image once the decode is done.
TEST(ImageManagerConcurrency, WaitingCallerGetsTheImageDecodedMeanwhile) {
    LoaderWorld world;
    TestResolutionPaths& paths = world.paths;
    ImageManager& manager = world.manager;
    writeSolidPng("resolution/A/slow.png", 5, 5);

    // The loader is held after it marked the record as loading (on the way to the half-size path).
    paths.holdOn("slow", 1);
    manager.getLoader()->requestLoad("slow");
    paths.waitUntilHeld();
    ASSERT_EQ(manager.findRecord("/resolution/A/slow")->state, ImageManager::kLoading);
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        paths.release();
    });
    ScalingImage* image = manager.getImage("slow");
    releaser.join();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getPixelWidth(), 5);
    auto record = manager.findRecord("/resolution/A/slow");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->state, ImageManager::kReady);
    EXPECT_EQ(record->refCount, 1u);
}

// The loader decodes without holding the cache: while it reads a picture (here a pipe that nothing
// has been written to), the drawing thread still takes a ready one.
TEST(ImageManagerConcurrency, ReadyPicturesAreHadWhileTheLoaderDecodes) {
    LoaderWorld world;
    ImageManager& manager = world.manager;
    writeSolidPng("resolution/A/ready.png", 4, 4);
    ASSERT_NE(manager.getImage("ready"), nullptr);
    ASSERT_EQ(::mkfifo("resolution/A/piped.png", 0600), 0);
    manager.getLoader()->requestLoad("piped");

    // The pipe's writing end opens once the loader holds the reading end: it is decoding.
    const auto openWriter = [] { return ::open("resolution/A/piped.png", O_WRONLY | O_NONBLOCK); };
    int writer = -1;
    for (int i = 0; i < 10000 && (writer = openWriter()) < 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GE(writer, 0);
    auto taken = std::async(std::launch::async, [&] { return manager.getImage("ready"); });
    const bool tookIt = taken.wait_for(std::chrono::seconds(5)) == std::future_status::ready;

    // Closed empty, each time the loader opens it: the decode fails and the loader rests.
    ::close(writer);
    for (int i = 0; i < 10000 && !manager.getLoader()->isIdle(); ++i) {
        const int again = openWriter();
        if (again >= 0) ::close(again);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(tookIt) << "the ready picture waited for the decode";
    EXPECT_NE(taken.get(), nullptr);
    EXPECT_TRUE(manager.getLoader()->isIdle());
    EXPECT_EQ(manager.decodingOf("piped"), ImageManager::Decoding::kDone);  // failed: nothing to wait for
}

}  // namespace
