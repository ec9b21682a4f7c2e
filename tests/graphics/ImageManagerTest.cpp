/*
 * Drives the image cache with real PNG files in a scratch folder and a GL backend that records
 * calls instead of drawing. A test writes its pictures, asks for them by name, then checks the
 * returned image, the cache record at a chain key and the recorded texImage2D calls. Background
 * decoding is mostly run on the test's own thread through loadInBackground, which fixes its order.
 * Tests that need the real loader thread hold it on a chosen name through the path maker and must
 * release it again, because destroying the cache waits for the loader.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "GraphicsTestSupport.h"
#include "ImageManagerSupport.h"
#include "RecordingGlBackend.h"
#include "foundation/EventNames.h"
#include "graphics/GraphicsServices.h"
#include "graphics/ImageLoaderThread.h"
#include "graphics/ImageManager.h"
#include "graphics/ScalingImage.h"
#include "platform/desktop/SteamDevice.h"

namespace {

// Chain {0: folder "A" scale 1.0, 1: folder "B" scale 2.0}; files are written under resolution/.
class ImageManagerTest : public ::testing::Test {
  protected:
    // The cache is built over paths while paths has no manager yet. The pointer has to be set
    // before the first request, because getResolutionPath reads the folder of a chain entry
    // through it.
    void SetUp() override {
        resetDrawingLayer();
        manager = std::make_unique<ImageManager>(&paths);
        paths.manager = manager.get();
        manager->setResolutionInfo(0, {"A", 1.0f});
        manager->setResolutionInfo(1, {"B", 2.0f});
    }
    // Ends the cache, and with it the loader thread, before the drawing layer is reset; left to
    // the fixture's own destruction, the cache would outlive that reset. A test that has already
    // destroyed the cache may come through here too, as resetting an empty unique_ptr does
    // nothing.
    void TearDown() override {
        manager.reset();
        resetDrawingLayer();
    }

    // The extension is added here, so a smaller variant is written by putting its suffix in the
    // name, as in "fire_2". Tests that write one name to both folders use different sizes, which
    // lets the widths be followed back to a factor.
    static void picture(const std::string& folder, const std::string& file, int w = 8, int h = 4) {
        writeSolidPng("resolution/" + folder + "/" + file + ".png", w, h);
    }
    // Reads one chain entry's record without taking a reference, and gives an empty optional when
    // there is none. A picture that fell back has its image at key 1, so the default key 0 then
    // shows the failure instead.
    std::optional<ImageManager::RecordView> record(const std::string& name, int key = 0) {
        return manager->findRecord(manager->cacheKeyOf(name, false, key));
    }

    // Members are destroyed from the last to the first, so the cache goes before paths, to which
    // it was given a pointer, and the backend and the folder outlast both.
    ScratchDir dir;
    RecordingGlBackend gl;
    TestResolutionPaths paths;
    std::unique_ptr<ImageManager> manager;
};

// Round one fails at key 0 and loads at key 1; round two meets the failed record and must still
// reach key 1. The reference is counted where the image was found, so the count there goes 1, 2.
// The width is 10 pixels x 2.0 = 20.
TEST_F(ImageManagerTest, MissingNameFallsBackThroughTheChain) {
    picture("B", "only_b", 10, 6);
    for (int round = 0; round < 2; ++round) {
        ScalingImage* image = manager->getImage("only_b");
        ASSERT_NE(image, nullptr);
        EXPECT_FLOAT_EQ(image->totalScale, 2.0f);
        EXPECT_FLOAT_EQ(image->getWidth(), 20.0f);
        ASSERT_TRUE(record("only_b", 0));
        EXPECT_EQ(record("only_b", 0)->state, ImageManager::kFailed);
        EXPECT_EQ(record("only_b", 1)->refCount, round + 1u);
    }
    // A cache key is the picture's path with a slash in front and no extension.
    EXPECT_EQ(manager->cacheKeyOf("only_b", false, 1), "/resolution/B/only_b");
}

// The file is in B only. Asking for it in A by full path must fail with a single record, which
// shows that B was not tried.
TEST_F(ImageManagerTest, FullPathNamesNeverFallBack) {
    picture("B", "p");
    EXPECT_EQ(manager->getImage("resolution/A/p", false, true), nullptr);
    EXPECT_EQ(manager->recordCount(), 1u);
    ScalingImage* direct = manager->getImage("resolution/B/p", false, true);
    ASSERT_NE(direct, nullptr);
    // The scale stays 1.0 although the file lies in the folder of scale 2.0: a full path takes no
    // scale from the chain.
    EXPECT_FLOAT_EQ(direct->totalScale, 1.0f);
}

TEST_F(ImageManagerTest, FullPathLoadsGoThroughTheDevice) {
    picture("A", "dev", 6, 2);
    GraphicsServices graphics;
    DeviceServices services;
    services.graphics = &graphics;
    SteamDevice device(services);
    Device* before = gDevice;
    gDevice = &device;
    ScalingImage* image = manager->getImage("resolution/A/dev", false, true);
    // Put back before the first ASSERT, which leaves the test when it fails; the global would then
    // point to a device that died with this function.
    gDevice = before;
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getPixelWidth(), 6);
    EXPECT_EQ(image->getPixels(), nullptr);  // keepPixels false: freed after the upload
}

// Neither plain name exists, so the suffix gives the factor: fire_2 is 4 pixels wide and counts as
// 4 x 2 = 8. A name with no variant either gives null.
TEST_F(ImageManagerTest, SmallerVariantsAreFoundWithTheirFactor) {
    picture("A", "fire_2", 4, 4);
    picture("A", "ice_4", 2, 2);
    ScalingImage* fire = manager->getImage("fire");
    ASSERT_NE(fire, nullptr);
    EXPECT_FLOAT_EQ(fire->fileScale, 2.0f);
    EXPECT_FLOAT_EQ(fire->getWidth(), 8.0f);
    ScalingImage* ice = manager->getImage("ice");
    ASSERT_NE(ice, nullptr);
    EXPECT_FLOAT_EQ(ice->fileScale, 4.0f);
    EXPECT_EQ(manager->getImage("stone"), nullptr);
}

TEST_F(ImageManagerTest, ShrinkRules) {
    picture("A", "big", 300, 200);
    manager->addShrinkRule("big", 1.5f);
    manager->addShrinkRule("big", 3.0f);  // a second rule is ignored
    // Factors that cannot divide a size. The picture named zero must come in at its full 30 pixels
    // with a shrinkScale of 1.
    manager->addShrinkRule("zero", 0.0f);
    manager->addShrinkRule("negative", -1.0f);
    ScalingImage* big = manager->getImage("big");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->getPixelWidth(), 200);
    // Sizes are rounded up: 200 / 1.5 = 133.3 becomes 134. The height given back is therefore 134
    // x 1.5 = 201, one more than in the file, while 300 / 1.5 = 200 comes out even.
    EXPECT_EQ(big->getPixelHeight(), 134);
    EXPECT_FLOAT_EQ(big->shrinkScale, 1.5f);
    EXPECT_FLOAT_EQ(big->getWidth(), 300.0f);
    EXPECT_FLOAT_EQ(big->getHeight(), 201.0f);

    picture("A", "zero", 30, 20);
    ScalingImage* zero = manager->getImage("zero");
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->getPixelWidth(), 30);
    EXPECT_FLOAT_EQ(zero->shrinkScale, 1.0f);
}

// With a rule of 2.0 the file in the folder of twice the scale already has the wanted size, so it
// is read in place of shrinking the large one.
TEST_F(ImageManagerTest, ShrinkRuleOfTwoTakesTheHalfSizeFolder) {
    picture("A", "hero", 200, 100);
    picture("B", "hero", 100, 50);
    manager->addShrinkRule("hero", 2.0f);
    EXPECT_EQ(manager->getAlternativePath("hero", 0), "resolution/B/hero");
    EXPECT_EQ(manager->getAlternativePath("hero", 1), "");
    ScalingImage* hero = manager->getImage("hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getPixelWidth(), 100);  // the half-size file, not shrunk
    // The factor is carried by fileScale alone, giving 100 x 2 = 200. If shrinkScale held it as
    // well, it would count twice.
    EXPECT_FLOAT_EQ(hero->fileScale, 2.0f);
    EXPECT_FLOAT_EQ(hero->shrinkScale, 1.0f);
    EXPECT_FLOAT_EQ(hero->getWidth(), 200.0f);
}

// Each getImage adds a reference, also when it returns the same image again. purgeUnused tells
// whether it removed something: false while one of the two references is left, true at 0, then
// false because nothing remains.
TEST_F(ImageManagerTest, ReferencesAndPurging) {
    picture("A", "shared");
    ScalingImage* first = manager->getImage("shared");
    ScalingImage* second = manager->getImage("shared");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(record("shared")->refCount, 2u);
    manager->releaseImage("shared");
    EXPECT_FALSE(manager->purgeUnused());
    manager->releaseImage("shared");
    // One release more than there were takes. The count has to stay at 0 so that later takes and
    // releases still balance.
    manager->releaseImage("shared");  // never below 0
    EXPECT_EQ(record("shared")->refCount, 0u);
    EXPECT_TRUE(manager->purgeUnused());
    EXPECT_FALSE(manager->purgeUnused());
    EXPECT_FALSE(record("shared"));
    EXPECT_EQ(gl.liveTextures(), 0u);

    // Releasing an unknown name must not create a record for it.
    manager->releaseImage("never_loaded");
    EXPECT_EQ(manager->recordCount(), 0u);
}

// The caller releases by name alone and does not know which folder served it, so the release has
// to pass the failed record at key 0 and lower the count at key 1. The purge then removes the
// image but leaves the failure.
TEST_F(ImageManagerTest, ReleaseFindsTheFolderTheImageCameFrom) {
    picture("B", "fallen");
    ASSERT_NE(manager->getImage("fallen"), nullptr);
    manager->releaseImage("fallen");
    EXPECT_EQ(record("fallen", 1)->refCount, 0u);
    EXPECT_TRUE(manager->purgeUnused());
    EXPECT_EQ(record("fallen", 0)->state, ImageManager::kFailed);  // failures stay
}

TEST_F(ImageManagerTest, KeepPixelsOnlyCountsForTheCallThatMakesTheTexture) {
    picture("A", "px");
    ScalingImage* image = manager->getImage("px");
    ASSERT_NE(image, nullptr);
    // The texture exists already and the pixels were freed after its upload, so asking to keep
    // them comes too late: the same image is returned, still without pixels.
    EXPECT_EQ(manager->getImage("px", true), image);
    EXPECT_EQ(image->getPixels(), nullptr);

    picture("A", "kept");
    ScalingImage* kept = manager->getImage("kept", true);
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept->getPixels(), nullptr);
}

// Called directly, loadInBackground does the loader's share on this thread: it decodes and stops
// at kDecoded. getImage then makes the texture, counts the first reference and frees the pixels,
// which takes one upload in all.
TEST_F(ImageManagerTest, BackgroundDecodeIsCompletedByGetImage) {
    picture("A", "bg", 12, 6);
    EXPECT_TRUE(manager->loadInBackground("bg", false, false, 0));
    EXPECT_EQ(record("bg")->state, ImageManager::kDecoded);
    EXPECT_EQ(gl.calls("texImage2D").size(), 0u);                    // no texture off the drawing thread
    EXPECT_FALSE(manager->loadInBackground("bg", false, false, 0));  // present already

    ScalingImage* image = manager->getImage("bg");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(record("bg")->state, ImageManager::kReady);
    EXPECT_EQ(record("bg")->refCount, 1u);
    EXPECT_EQ(gl.calls("texImage2D").size(), 1u);
    EXPECT_EQ(image->getPixels(), nullptr);
    EXPECT_FALSE(manager->loadInBackground("bg", false, true, 0));  // full paths are not for the loader
}

// The drawing thread makes the textures of decoded pictures one at a time, oldest first, ahead of
// anyone taking them: they stay unreferenced, and getImage then only counts them.
TEST_F(ImageManagerTest, DecodedPicturesGetTheirTexturesOneAtATime) {
    // The order of this list is the order in which the decoded pictures wait. Taking the second
    // one out with getImage leaves first, second, refused for uploadDecoded.
    for (const char* n : {"first", "taken", "second", "refused"}) picture("A", n, 4, 4);
    for (const char* n : {"first", "taken", "second", "refused"}) ASSERT_TRUE(manager->loadInBackground(n, false, false, 0));
    ASSERT_NE(manager->getImage("taken"), nullptr);  // no longer waiting for a texture
    ASSERT_EQ(gl.calls("texImage2D").size(), 1u);

    EXPECT_TRUE(manager->uploadDecoded());
    EXPECT_EQ(gl.calls("texImage2D").size(), 2u);
    EXPECT_EQ(record("first")->state, ImageManager::kReady);
    EXPECT_EQ(record("first")->refCount, 0u);
    EXPECT_EQ(record("second")->state, ImageManager::kDecoded);
    EXPECT_TRUE(manager->uploadDecoded());
    EXPECT_EQ(record("second")->state, ImageManager::kReady);

    // A texture OpenGL refuses keeps the picture decoded, for getImage to try again.
    gl.refuseAllAllocations(true);
    // True although no texture came of it: the picture has left the waiting line. That is why the
    // next call returns false while the record is still kDecoded.
    EXPECT_TRUE(manager->uploadDecoded());
    EXPECT_EQ(record("refused")->state, ImageManager::kDecoded);
    gl.refuseAllAllocations(false);
    EXPECT_FALSE(manager->uploadDecoded());

    // The picture named first has its texture by now and refused has none, so the two takes below
    // add just one upload.
    const size_t made = gl.calls("texImage2D").size();
    ScalingImage* first = manager->getImage("first");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixels(), nullptr);
    EXPECT_EQ(record("first")->refCount, 1u);
    EXPECT_NE(manager->getImage("refused"), nullptr);
    EXPECT_EQ(gl.calls("texImage2D").size(), made + 1);
}

// The rules for variants and shrinking hold for background decoding too: smoke_2 gives 5 x 2 = 10,
// and cloud with its rule of 2.0 gives 7 pixels that count as 14, the width of the full-size file.
TEST_F(ImageManagerTest, BackgroundDecodeFindsVariantsAndTheHalfSizeFolder) {
    picture("A", "smoke_2", 5, 5);
    picture("B", "cloud", 7, 7);
    picture("A", "cloud", 14, 14);
    manager->addShrinkRule("cloud", 2.0f);

    EXPECT_TRUE(manager->loadInBackground("smoke", false, false, 0));
    EXPECT_TRUE(manager->loadInBackground("cloud", false, false, 0));
    ScalingImage* smoke = manager->getImage("smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_FLOAT_EQ(smoke->fileScale, 2.0f);
    EXPECT_FLOAT_EQ(smoke->getWidth(), 10.0f);
    ScalingImage* cloud = manager->getImage("cloud");
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->getPixelWidth(), 7);
    EXPECT_FLOAT_EQ(cloud->getWidth(), 14.0f);
}

// One background call walks the chain by itself, leaving a failure at key 0 and the decoded
// picture at key 1. getImage follows the same way and ends with the scale of the second folder.
TEST_F(ImageManagerTest, BackgroundDecodeFallsBackToTheNextFolder) {
    picture("B", "late", 3, 3);
    EXPECT_TRUE(manager->loadInBackground("late", false, false, 0));
    EXPECT_EQ(record("late", 0)->state, ImageManager::kFailed);
    EXPECT_EQ(record("late", 1)->state, ImageManager::kDecoded);
    ScalingImage* image = manager->getImage("late");
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->totalScale, 2.0f);
}

// Whether getImage would decode: only a name whose chain, from key 0, reaches a decoded or ready
// record (or fails everywhere) is had without decoding on the drawing thread.
TEST_F(ImageManagerTest, DecodingTellsWhetherGetImageWouldDecode) {
    picture("A", "here");
    picture("A", "ready");
    picture("B", "below");
    picture("A", "unasked");
    ASSERT_TRUE(manager->loadInBackground("here", false, false, 0));
    ASSERT_TRUE(manager->loadInBackground("below", false, false, 0));  // fails in A, decoded in B
    // Fails in both folders. The failures are remembered, so the answer below is kDone: waiting
    // longer would bring nothing.
    ASSERT_FALSE(manager->loadInBackground("nowhere", false, false, 0));
    ASSERT_NE(manager->getImage("ready"), nullptr);
    paths.holdOn("busy", 1);  // held while it is being decoded in A: asking for its half-size file
    manager->getLoader()->requestLoad("busy");
    paths.waitUntilHeld();
    using D = ImageManager::Decoding;
    const struct {
        const char* name;
        D decoding;
    } cases[] = {{"here", D::kDone},     {"below", D::kDone},     {"nowhere", D::kDone},
                 {"ready", D::kDone},    {"unasked", D::kAbsent}, {"busy", D::kUnderWay}};
    for (const auto& c : cases) EXPECT_EQ(manager->decodingOf(c.name), c.decoding) << c.name;
    // Must be reached once the hold has taken effect: the teardown waits for the loader, which
    // would otherwise never leave getResolutionPath. The checks in between are EXPECT, which do
    // not leave the test.
    paths.release();

    // With the files gone only what was decoded can still be had.
    std::filesystem::remove("resolution/A/here.png");
    std::filesystem::remove("resolution/B/below.png");
    const size_t textures = gl.calls("texImage2D").size();
    EXPECT_NE(manager->getImage("here"), nullptr);
    EXPECT_NE(manager->getImage("below"), nullptr);
    EXPECT_EQ(manager->getImage("nowhere"), nullptr);
    // One upload each for here and below, whose pixels were already in memory; nowhere adds none.
    EXPECT_EQ(gl.calls("texImage2D").size(), textures + 2);
}

// The picture being completed comes out of the background decode with no reference, just like the
// victim. A purge set off by its own failing upload must take the victim and spare it.
TEST_F(ImageManagerTest, PurgeDuringCompletionKeepsTheImageBeingCompleted) {
    picture("A", "victim");
    picture("A", "decoded", 9, 9);
    ASSERT_NE(manager->getImage("victim"), nullptr);
    manager->releaseImage("victim");  // unreferenced: the purge may take it
    ASSERT_TRUE(manager->loadInBackground("decoded", false, false, 0));

    // Only the first allocation fails, so the attempt after the purge succeeds.
    gl.failNextAllocations({GL_OUT_OF_MEMORY});
    ScalingImage* image = manager->getImage("decoded");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getPixelWidth(), 9);
    EXPECT_TRUE(image->getTextureReference().bAllocated());
    EXPECT_EQ(record("decoded")->state, ImageManager::kReady);
    EXPECT_EQ(record("decoded")->refCount, 1u);
    EXPECT_FALSE(record("victim"));
}

TEST_F(ImageManagerTest, OutOfMemoryPurgesAndTriesAgain) {
    picture("A", "old");
    picture("A", "new");
    ASSERT_NE(manager->getImage("old"), nullptr);
    // Without this release the purge would find nothing to free, and the load of the next picture
    // could not be rescued.
    manager->releaseImage("old");
    gl.failNextAllocations({GL_OUT_OF_MEMORY});
    EXPECT_NE(manager->getImage("new"), nullptr);
    EXPECT_FALSE(record("old"));

    // Nothing left to purge: the load fails (and falls back, in vain).
    gl.failNextAllocations({GL_OUT_OF_MEMORY, GL_OUT_OF_MEMORY});
    // The picture named new is still referenced and old is gone, so a purge frees nothing. Two
    // errors are queued to cover a second attempt as well.
    picture("A", "newer");
    EXPECT_EQ(manager->getImage("newer"), nullptr);
    EXPECT_EQ(record("newer")->state, ImageManager::kFailed);
}

// The backend refuses every texture here, so the number of recorded uploads is the number of
// attempts. The other folder adds none, as it has no such file.
TEST_F(ImageManagerTest, RefusedTextureIsTriedABoundedNumberOfTimes) {
    picture("A", "refused");
    picture("A", "direct");
    gl.refuseAllAllocations(true);
    EXPECT_EQ(manager->getImage("refused"), nullptr);
    EXPECT_EQ(gl.calls("texImage2D").size(), size_t(ImageManager::kTextureAttempts));
    EXPECT_EQ(record("refused")->state, ImageManager::kFailed);
    // The failure is remembered: a second call makes no texture.
    gl.reset();
    EXPECT_EQ(manager->getImage("refused"), nullptr);
    EXPECT_EQ(gl.calls("texImage2D").size(), 0u);

    // Clears the recorded calls only; the refusal stays in force, so the full-path load fails
    // after the same number of attempts.
    gl.reset();
    EXPECT_EQ(manager->getImage("resolution/A/direct", false, true), nullptr);
    EXPECT_EQ(gl.calls("texImage2D").size(), size_t(ImageManager::kTextureAttempts));
}

// onEvent returns false for both events, so its result does not tell whether the chain was
// emptied; the entry count does.
TEST_F(ImageManagerTest, AspectChangeEmptiesTheChain) {
    Event other("some_event");
    EXPECT_FALSE(manager->onEvent(&other));
    EXPECT_EQ(manager->getResolutionCount(), 2);
    Event aspect(event_names::kSystemAspectChangingEvent);
    EXPECT_FALSE(manager->onEvent(&aspect));
    EXPECT_EQ(manager->getResolutionCount(), 0);
    EXPECT_EQ(manager->getResolutionInfo(3).scale, 0.0f);  // reading adds an empty entry
    // One entry and not four: reading key 3 does not fill in the keys before it. Reading is
    // therefore no way to test whether an entry exists.
    EXPECT_EQ(manager->getResolutionCount(), 1);
}

TEST_F(ImageManagerTest, LoaderServesTheNewestRequestFirst) {
    for (const char* n : {"blocker", "a", "b", "c"}) picture("A", n, 2, 2);
    // With the loader stopped inside blocker, the three requests are all queued before it chooses
    // again. Left running, it could take a as soon as it arrived.
    paths.holdOn("blocker");
    manager->getLoader()->requestLoad("blocker", 0);
    paths.waitUntilHeld();
    manager->getLoader()->requestLoad("a", 1);
    manager->getLoader()->requestLoad("b", 1);
    manager->getLoader()->requestLoad("c", 1);
    paths.release();
    // The oldest request is served last, so its decode ends the wait; the loop gives up after 400
    // x 5 ms = 2 s.
    for (int i = 0; i < 400 && !(record("a") && record("a")->state == ImageManager::kDecoded); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One load may ask for a name more than once, at another key for example, so only the first
    // appearance of each name counts.
    std::vector<std::string> order;
    for (const std::string& name : paths.asked())
        if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"blocker", "c", "b", "a"}));
    EXPECT_EQ(record("a", 0)->state, ImageManager::kDecoded);  // every background load starts at key 0
}

TEST_F(ImageManagerTest, DestructionFinishesQueuedRequests) {
    for (const char* n : {"q1", "q2", "q3"}) picture("A", n, 2, 2);
    paths.holdOn("q1");
    manager->getLoader()->requestLoad("q1");
    paths.waitUntilHeld();
    manager->getLoader()->requestLoad("q2");
    manager->getLoader()->requestLoad("q3");
    // The release has to come from another thread, because this one blocks in the reset below
    // until the loader is done. The pause gives the destruction time to begin with q2 and q3 still
    // queued.
    std::thread releaser([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        paths.release();
    });
    manager.reset();
    releaser.join();
    // Read after the cache is gone: the names are kept by paths, and no loader is left to add to
    // them.
    std::vector<std::string> asked = paths.asked();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "q2"), asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), "q3"), asked.end());
}

}  // namespace
