/*
 * Checks the batching particle renderer from image names to the triangles that reach a recording
 * GL backend. Drawing a sprite only queues a quad, with its corners and colour fixed at that
 * moment, under the image handle it was drawn with. A flush turns each handle's quads into
 * triangle draws and empties the queue, whereas beginBatch drops what is queued. Tests reset the
 * backend just before the step they look at, so that the recorded calls belong to that step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "GraphicsTestSupport.h"
#include "ImageManagerSupport.h"
#include "RecordingGlBackend.h"
#include "graphics/ImageManager.h"
#include "graphics/ScalingImage.h"
#include "graphics/particles/ParticleBatchedAPI.h"
#include "graphics/particles/ParticleSystem.h"

namespace {

// The renderer over a real image cache (folder "A" at scale 1, "B" at scale 2) and a recording
// GL backend.
class ParticleBatchedAPITest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetDrawingLayer();
        manager = std::make_unique<ImageManager>(&paths);
        paths.manager = manager.get();
        manager->setResolutionInfo(0, {"A", 1.0f});
        manager->setResolutionInfo(1, {"B", 2.0f});
        writeSolidPng("resolution/A/particles/spot.png", 8, 4);
        writeSolidPng("resolution/A/particles/other.png", 2, 2);
        api.setImageManager(manager.get());
    }
    // Quads a test left behind are filed under handles that died with the test body, so they are
    // dropped before anything else. The cache follows while the backend still exists.
    void TearDown() override {
        api.beginBatch();
        manager.reset();
        resetDrawingLayer();
    }
    // Takes ownership of the handle. Its destruction gives the reference back to the cache, so a
    // handle must not outlive the manager; locals of a test body end before TearDown.
    std::unique_ptr<ParticleSystemAPI::Image> image(const std::string& name, int keep = 0) {
        return std::unique_ptr<ParticleSystemAPI::Image>(api.loadImage(name, keep));
    }
    // Sprites go out as GL_TRIANGLES and rectangles in another mode, so this keeps the sprite
    // draws only.
    std::vector<RecordingGlBackend::Draw> triangleDraws() {
        std::vector<RecordingGlBackend::Draw> out;
        for (const auto& d : gl.draws())
            if (d.mode == GL_TRIANGLES) out.push_back(d);
        return out;
    }

    ScratchDir dir;
    RecordingGlBackend gl;
    TestResolutionPaths paths;
    std::unique_ptr<ImageManager> manager;
    ParticleBatchedAPI api;
};

TEST_F(ParticleBatchedAPITest, NamesAreLookedUpUnderTheParticleFolder) {
    EXPECT_EQ(ParticleOFAPI::imageName("data/particles/gfx_spot_01.png"), "particles/gfx_spot_01.png");
    EXPECT_EQ(ParticleOFAPI::imageName("gfx_spot_01.png"), "particles/gfx_spot_01.png");
    auto spot = image("data/particles/spot.png");
    EXPECT_TRUE(api.isImageValid(spot.get()));
    EXPECT_EQ(spot->getWidth(), 8);
    EXPECT_EQ(spot->getHeight(), 4);
    auto none = image("missing.png");
    // A missing picture still gives a handle, never null. It is marked invalid, measures 1 x 1,
    // and drawing it queues nothing.
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(api.isImageValid(none.get()));
    EXPECT_EQ(none->getWidth(), 1);
    EXPECT_EQ(none->getHeight(), 1);
    api.drawImage(none.get(), 10, 10, 4, 4);
    EXPECT_TRUE(api.getBatches().empty());
}

TEST_F(ParticleBatchedAPITest, AHandleGivesItsReferenceBack) {
    {
        auto spot = image("spot.png");
        ASSERT_TRUE(api.isImageValid(spot.get()));
        EXPECT_EQ(manager->findRecord(manager->cacheKeyOf("particles/spot.png", false, 0))->refCount, 1u);
    }
    // The record outlives the handle, with a count of 0, until a purge takes it, so it can still
    // be looked up here.
    EXPECT_EQ(manager->findRecord(manager->cacheKeyOf("particles/spot.png", false, 0))->refCount, 0u);
}

TEST_F(ParticleBatchedAPITest, ColoursArePackedRedFirst) {
    api.setColor(1.0f, 0.5f, 0.0f, 1.0f);
    const uint32_t c = api.getPackedColour();
    // Looks at the bytes as they lie in memory, because that is how GL reads a colour array;
    // shifting the number would hide a wrong byte order.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&c);
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[1], 128);  // 127.5 goes up
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 255);
}

TEST_F(ParticleBatchedAPITest, QuadCornersStraightAndTurned) {
    auto spot = image("spot.png");  // 8 x 4
    struct Case {
        const char* what;
        float angle, scale, contentScale;
        ofPoint first, third;  // top-left and bottom-right corners
    };
    // The sprite is 8 x 4 pixels at 2.5, so its top-left corner lies at (-10, -5) from the centre.
    // A quarter turn takes that to (5, -10), hence (105, 190).
    const Case cases[] = {
        {"straight", 0.0f, 2.5f, 1.0f, {90, 195}, {110, 205}},  // 20 x 10 around (100, 200)
        {"quarter turn", 1.5707963f, 2.5f, 1.0f, {105, 190}, {95, 210}},
        // The picture is 4 x 2 design units at content scale 2: 10 x 5 design units, doubled.
        {"content scale", 0.0f, 2.5f, 2.0f, {190, 395}, {210, 405}},
    };
    for (const Case& c : cases) {
        // Set before the draw, as the corners are worked out when the quad is queued, not when it
        // is flushed. The centre is scaled too: (100, 200) becomes (200, 400).
        ScreenScaler::instance().contentScale = c.contentScale;
        api.beginBatch();
        api.drawImageRotated(spot.get(), 100, 200, c.angle, c.scale);
        const auto& quads = api.getBatches().at(spot.get());
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_NEAR(quads[0].corners[0].x, c.first.x, 1e-3) << c.what;
        EXPECT_NEAR(quads[0].corners[0].y, c.first.y, 1e-3) << c.what;
        EXPECT_NEAR(quads[0].corners[2].x, c.third.x, 1e-3) << c.what;
        EXPECT_NEAR(quads[0].corners[2].y, c.third.y, 1e-3) << c.what;
    }
}

TEST_F(ParticleBatchedAPITest, FlushDrawsEachTextureAsTrianglesWithItsColours) {
    auto spot = image("spot.png");
    auto other = image("other.png");
    api.beginBatch();
    api.setColor(1.0f, 0.0f, 0.0f, 1.0f);
    api.drawImage(spot.get(), 10, 10, 4, 4);
    api.setColor(0.0f, 1.0f, 0.0f, 0.5f);
    api.drawImage(other.get(), 20, 20, 2, 2);
    api.drawImage(spot.get(), 30, 30, 4, 4);
    gl.reset();
    api.flush();
    EXPECT_TRUE(api.getBatches().empty());
    const auto draws = triangleDraws();
    ASSERT_EQ(draws.size(), 2u);
    // The order of the two textures is not fixed, so the draw is recognised by its size: two spot
    // quads x 6 vertices = 12, against 6 for the other.
    size_t spotDraw = draws[0].count == 12 ? 0 : 1;
    const auto& d = draws[spotDraw];
    EXPECT_EQ(d.count, 12);
    ASSERT_EQ(d.positions.size(), 24u);
    // First quad: top-left, top-right, bottom-left, bottom-left, top-right, bottom-right.
    const std::vector<float> first(d.positions.begin(), d.positions.begin() + 12);
    // The position given is the centre: a 4 x 4 sprite at (10, 10) runs from 8 to 12.
    EXPECT_EQ(first, (std::vector<float>{8, 8, 12, 8, 8, 12, 8, 12, 12, 8, 12, 12}));
    ASSERT_EQ(d.texCoords.size(), 24u);
    EXPECT_EQ(std::vector<float>(d.texCoords.begin(), d.texCoords.begin() + 12),
              (std::vector<float>{0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1}));
    // 12 vertices x 4 bytes = 48. The second quad begins after six vertices, at byte 24, and its
    // alpha of 0.5 is stored as 128.
    ASSERT_EQ(d.colours.size(), 48u);
    EXPECT_EQ(std::vector<unsigned char>(d.colours.begin(), d.colours.begin() + 4),
              (std::vector<unsigned char>{255, 0, 0, 255}));
    // The second spot quad was queued after the colour changed.
    EXPECT_EQ(std::vector<unsigned char>(d.colours.begin() + 24, d.colours.begin() + 28),
              (std::vector<unsigned char>{0, 255, 0, 128}));
}

TEST_F(ParticleBatchedAPITest, MoreQuadsThanOneDrawHoldsGoOutInChunks) {
    auto spot = image("spot.png");
    struct Case {
        int quads;
        std::vector<int> counts;  // vertices per draw
    };
    // A draw holds up to 500 quads, or 3000 vertices. The cases sit just below the limit, on it
    // and beyond it: 600 quads go out as 3000 and the remaining 100 x 6 = 600.
    const Case cases[] = {{499, {2994}}, {500, {3000}}, {600, {3000, 600}}, {1200, {3000, 3000, 1200}}};
    for (const Case& c : cases) {
        api.beginBatch();
        for (int i = 0; i < c.quads; ++i) api.drawImage(spot.get(), i, i, 4, 4);
        gl.reset();
        api.flush();
        std::vector<int> counts;
        for (const auto& d : triangleDraws()) counts.push_back(d.count);
        EXPECT_EQ(counts, c.counts) << c.quads;
        // The last quad is drawn, at its own place.
        const auto last = triangleDraws().back();
        // The last vertex is a bottom-right corner and its x is the last float but one: for 600
        // quads, centre 599 + 2 = 601.
        EXPECT_FLOAT_EQ(last.positions[last.positions.size() - 2], static_cast<float>(c.quads - 1) + 2.0f);
    }
}

TEST_F(ParticleBatchedAPITest, BeginDiscardsAndBlendChangesFlushFirst) {
    auto spot = image("spot.png");
    api.drawImage(spot.get(), 10, 10, 4, 4);
    api.beginBatch();
    EXPECT_TRUE(api.getBatches().empty());
    api.drawImage(spot.get(), 10, 10, 4, 4);
    gl.reset();
    // The draw appears without a call to flush: quads already queued go out on the change, so a
    // later mode does not apply to them.
    api.setBlendMode(1);
    EXPECT_EQ(triangleDraws().size(), 1u);
    const auto blends = gl.calls("blendFunc");
    ASSERT_FALSE(blends.empty());
    EXPECT_EQ(blends.back().args, (std::vector<double>{GL_SRC_ALPHA, GL_ONE}));
    api.setBlendMode(0);
    EXPECT_EQ(gl.calls("blendFunc").back().args, (std::vector<double>{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
}

// A rectangle is not queued, so it is drawn before sprites that were asked for earlier and ends up
// under them. A caller who wants it on top has to flush first.
TEST_F(ParticleBatchedAPITest, ARectangleDrawsAtOnceBeneathTheQueuedSprites) {
    auto spot = image("spot.png");
    api.drawImage(spot.get(), 10, 10, 4, 4);
    gl.reset();
    api.drawRect(0, 0, 5, 5);
    ASSERT_EQ(gl.draws().size(), 1u);
    EXPECT_NE(gl.draws()[0].mode, GLenum(GL_TRIANGLES));
    api.flush();
    ASSERT_EQ(gl.draws().size(), 2u);
    EXPECT_EQ(gl.draws()[1].mode, GLenum(GL_TRIANGLES));
}

TEST_F(ParticleBatchedAPITest, ALostTextureIsRebuiltBeforeItsQuadsAreDrawn) {
    auto spot = image("spot.png", 1);  // pixels kept, so the texture can be made again
    api.drawImage(spot.get(), 10, 10, 4, 4);
    gl.loseAllTextures();
    // Clears the record so that the genTexture found below can only come from the flush.
    gl.reset();
    api.flush();
    EXPECT_FALSE(gl.calls("genTexture").empty());
    EXPECT_EQ(triangleDraws().size(), 1u);
}

TEST_F(ParticleBatchedAPITest, AMaskFromAHalfSizeFolderSpawnsInDesignUnits) {
    // Only in the folder of scale 2: a 4 x 4 picture drawn 8 x 8 design units.
    writePng("resolution/B/particles/mask.png", 4, 4, 32, [](int x, int y) {
        // One opaque pixel in the top right corner; the transparent ones give no spawn point.
        return x == 3 && y == 0 ? Rgba{0, 0, 0, 255} : Rgba{0, 0, 0, 0};
    });
    ParticleEmitter e(nullptr);
    e.setMask(&api, "mask.png");
    ASSERT_EQ(e.maskPoints.size(), 1u);
    EXPECT_EQ(e.maskPoints[0].x, 2);  // (3 - 2) pixels x 2
    // Points are measured from the middle of the picture: (0 - 2) pixels x 2 = -4.
    EXPECT_EQ(e.maskPoints[0].y, -4);
}

}  // namespace
