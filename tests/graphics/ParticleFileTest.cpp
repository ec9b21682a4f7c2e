/*
 * Loads particle systems from XML text held in memory and checks the emitters that come out: which
 * elements count, which values are taken, and what stays at its initial value. The fixture hands
 * createFromFile a reader over a map of texts that counts its reads, which shows when the template
 * cache was used. That cache is static and outlives a test, so it is cleared before and after each
 * one. A derived fixture builds pictures pixel by pixel and compares the spawn points an emitter
 * takes from them.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "ParticleTestSupport.h"
#include "foundation/Random.h"
#include "graphics/particles/ParticleSystem.h"

namespace {

// Particle files in memory, with a count of the reads of each.
class ParticleFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ParticleSystem::clearTemplates();
        zentriSeed(3);
    }
    void TearDown() override { ParticleSystem::clearTemplates(); }

    // createFromFile returns a raw pointer that the caller owns, or null on failure. Wrapping it
    // at once frees the system at the end of the test.
    std::unique_ptr<ParticleSystem> load(const std::string& path) {
        return std::unique_ptr<ParticleSystem>(ParticleSystem::createFromFile(path, &api, reader()));
    }
    std::unique_ptr<ParticleSystem> loadText(const std::string& text) {
        // Every text goes under the same path, so the cache must be cleared first; otherwise a
        // second call in one test would get the system of the first text.
        files["p.ps"] = text;
        ParticleSystem::clearTemplates();
        return load("p.ps");
    }
    FileTextReader reader() {
        // The reader captures the fixture and is valid only while the fixture lives. A read is
        // counted even when the path is absent, in which case the text is emptied and false is
        // returned.
        return [this](const std::string& path, std::string& text) {
            ++reads[path];
            const auto found = files.find(path);
            text = found != files.end() ? found->second : std::string();
            return found != files.end();
        };
    }

    RecordingParticleAPI api;
    std::map<std::string, std::string> files;
    std::map<std::string, int> reads;
};

TEST_F(ParticleFileTest, EmittersInFileOrderOthersSkipped) {
    // An element of another kind between or beside the emitters, and a comment after the root,
    // must not disturb the order or count.
    auto system =
        loadText(particleFile({{"name=\"first\""}, {"name=\"second\""}}, "<Other/>") + "<!-- trailing -->");
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->emitters.size(), 2u);
    EXPECT_EQ(system->emitters[0]->name, "first");
    EXPECT_EQ(system->emitters[1]->name, "second");
    // The returned system is a copy of a cached template, so the owner has to be set to the copy
    // and not left pointing at the template.
    EXPECT_EQ(system->emitters[0]->owner, system.get());
}

TEST_F(ParticleFileTest, AnEmitterWithoutAllFourSectionsIsSkipped) {
    // Three sections are present and the fourth is absent. The whole emitter is dropped and not
    // completed with initial values, while its neighbour still loads.
    const std::string partial =
        "<ParticleEmitter><GeneralSettings name=\"partial\"/><VisualParams/>"
        "<MovingAandDynamic/></ParticleEmitter>";
    auto system = loadText("<Fx>" + partial + emitterXml({"name=\"whole\""}) + "</Fx>");
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->emitters.size(), 1u);
    EXPECT_EQ(system->emitters[0]->name, "whole");
}

TEST_F(ParticleFileTest, KeysReachTheirFields) {
    // Values differ from the initial ones where a check depends on it, so a key that is not read,
    // or lands in another field, shows up. The flag given as 5 must read as true, so flags are not
    // limited to 0 and 1.
    auto system = loadText(
        "<Fx mandatory=\"1\">" +
        emitterXml(
            {"name=\"spark\" maxParticles=\"40\" timeForGenerate=\"0.5\" numGenerateParticle=\"4\" "
             "minLifeTime=\"1.5\" maxLifeTime=\"2.5\"",
             "partType=\"0\" posX=\"12\" posY=\"-3\" startSize0=\"2\" startSize1=\"6\" endSize=\"1\" "
             "typeResp=\"1\" sphereRespRad=\"30\" blendType=\"1\" color1R=\"0.1\" color2G=\"0.2\" "
             "color3B=\"0.3\" color3A=\"0.9\" dtColor=\"0.4\" dtAlpha=\"0.6\" bRndStartFrame=\"5\"",
             "startAngleMove0=\"1\" startAngleMove1=\"0.5\" startSpeed0=\"3\" startSpeed1=\"4\" "
             "acceleration0=\"-1\" acceleration1=\"2\" posType=\"0\" speedRotation=\"0.7\" "
             "bRotateMoveVector=\"1\"",
             "gravityForce=\"2\" windDirX=\"0\" windDirY=\"1\" windForce=\"5\" bDestroyForCollision=\"1\""}) +
        "</Fx>");
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->mandatory);
    const ParticleEmitter& e = *system->emitters.at(0);
    EXPECT_EQ(e.maxParticles, 40);
    EXPECT_FLOAT_EQ(e.timeForGenerate, 0.5f);
    EXPECT_EQ(e.numGenerateParticle, 4);
    EXPECT_FLOAT_EQ(e.minLifeTime, 1.5f);
    EXPECT_FLOAT_EQ(e.maxLifeTime, 2.5f);
    EXPECT_EQ(e.partType, 0);
    EXPECT_FLOAT_EQ(e.posX, 12.0f);
    EXPECT_FLOAT_EQ(e.posY, -3.0f);
    EXPECT_EQ(e.typeResp, 1);
    EXPECT_FLOAT_EQ(e.sphereRespRad, 30.0f);
    EXPECT_EQ(e.blendType, 1);
    EXPECT_FLOAT_EQ(e.color1.r, 0.1f);
    EXPECT_FLOAT_EQ(e.color2.g, 0.2f);
    EXPECT_FLOAT_EQ(e.color3.b, 0.3f);
    EXPECT_FLOAT_EQ(e.color3.a, 0.9f);
    EXPECT_FLOAT_EQ(e.dtAlpha, 0.6f);
    EXPECT_TRUE(e.bRndStartFrame);
    EXPECT_FLOAT_EQ(e.acceleration0, -1.0f);
    EXPECT_EQ(e.posType, 0);
    EXPECT_TRUE(e.bRotateMoveVector);
    EXPECT_FLOAT_EQ(e.windDirY, 1.0f);
    EXPECT_FLOAT_EQ(e.windForce, 5.0f);
    EXPECT_TRUE(e.bDestroyForCollision);
}

TEST_F(ParticleFileTest, AMissingKeyKeepsItsInitialValue) {
    // windDirY is read just before windForce; a missing windForce must not take its value.
    auto system = loadText(particleFile({{"", "startSize0=\"20\"", "", "windDirY=\"7\""}}));
    ASSERT_NE(system, nullptr);
    const ParticleEmitter& e = *system->emitters.at(0);
    EXPECT_FLOAT_EQ(e.windForce, 0.0f);
    EXPECT_FLOAT_EQ(e.startSize1, 32.0f);
    // The initial angle is 80 degrees turned into radians with 3.14, about 1.3956. An exact pi
    // would give about 1.3963 and fail the comparison.
    EXPECT_FLOAT_EQ(e.startAngleMove0, 80.0f * 3.14f / 180.0f);
    EXPECT_EQ(e.maxParticles, 1000);
    EXPECT_EQ(e.name, "Emitter");
    EXPECT_EQ(e.blendType, 2);
    // Without a sprite name in the file, the initial picture is still loaded.
    EXPECT_EQ(api.loads.front().first, "data/particles/gfx_spot_01.png");
}

TEST_F(ParticleFileTest, EnumerationsTakeOnlyTheirValues) {
    struct Case {
        const char* visual;
        const char* moving;
        int partType, typeResp, blendType, posType;
    };
    // A value outside the known set, or one that is not a number, is ignored and the field keeps
    // its initial value: 1 for partType, 0 for typeResp, 2 for blendType and 1 for posType. It is
    // not clamped: a partType of 7 gives 1, not the highest value 2.
    const Case cases[] = {
        {"partType=\"7\"", "posType=\"2\"", 1, 0, 2, 1},
        {"partType=\"2\" typeResp=\"3\" blendType=\"-1\"", "posType=\"0\"", 2, 0, 2, 0},
        {"typeResp=\"2\" blendType=\"0\"", "posType=\"x\"", 1, 2, 0, 1},
    };
    for (const Case& c : cases) {
        auto system = loadText(particleFile({{"", c.visual, c.moving, ""}}));
        ASSERT_NE(system, nullptr);
        const ParticleEmitter& e = *system->emitters.at(0);
        EXPECT_EQ(e.partType, c.partType) << c.visual;
        EXPECT_EQ(e.typeResp, c.typeResp) << c.visual;
        EXPECT_EQ(e.blendType, c.blendType) << c.visual;
        EXPECT_EQ(e.posType, c.posType) << c.moving;
    }
}

TEST_F(ParticleFileTest, SpriteStripGivesTheFrameCountUnlessTheFileSaysOtherwise) {
    api.pictures["data/particles/strip.png"] = {256, 64};
    api.pictures["flat.png"] = {10, 0};
    struct Case {
        const char* visual;
        int frames;
        int partType;
    };
    // The strip of 256 x 64 gives 256 / 64 = 4 frames, and a count in the file takes precedence
    // over that. A picture of height 0 has no such quotient: the count is 0 and the emitter falls
    // back to plain squares, partType 0.
    const Case cases[] = {
        {"spriteName=\"data/particles/strip.png\" partType=\"2\"", 4, 2},
        {"spriteName=\"data/particles/strip.png\" numAnimFrame=\"3\" partType=\"2\"", 3, 2},
        {"spriteName=\"flat.png\" partType=\"1\"", 0, 0},
    };
    for (const Case& c : cases) {
        auto system = loadText(particleFile({{"", c.visual}}));
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->emitters.at(0)->numAnimFrame, c.frames) << c.visual;
        EXPECT_EQ(system->emitters.at(0)->partType, c.partType) << c.visual;
    }
}

TEST_F(ParticleFileTest, CollisionOutlinesAreOpenAndCountedByTheirElements) {
    // The size attributes are wrong on purpose, with 5 for two outlines and 9 for one point. The
    // loader must count the child elements, since trusting the number would create empty outlines
    // or points.
    const std::string list =
        "<collisionList size=\"5\">"
        "<a size=\"3\"><p x=\"0\" y=\"0\"/><p x=\"10\" y=\"0\"/><p x=\"10\" y=\"10\"/></a>"
        "<b size=\"9\"><p x=\"1\" y=\"2\"/></b>"
        "</collisionList>";
    auto system = loadText(particleFile({{"", "", "", "", list}}));
    ASSERT_NE(system, nullptr);
    const auto& outlines = system->emitters.at(0)->collisionPolygons;
    ASSERT_EQ(outlines.size(), 2u);  // "size" asks for five; two are there
    // Three points stay three: no copy of the first point is added to close the outline.
    ASSERT_EQ(outlines[0].points.size(), 3u);
    EXPECT_EQ(outlines[0].points[1].x, 10.0f);
    EXPECT_EQ(outlines[0].points[2].y, 10.0f);
    EXPECT_EQ(outlines[1].points.size(), 1u);
}

TEST_F(ParticleFileTest, TemplatesAreReadOnceAndCopiesAreIndependent) {
    files["fx.ps"] = particleFile({{"numGenerateParticle=\"2\" maxParticles=\"100\"", "", "", ""}});
    auto a = load("fx.ps");
    auto b = load("fx.ps");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a.get(), b.get());
    // The second load was served from the template, without touching the reader.
    EXPECT_EQ(reads["fx.ps"], 1);
    EXPECT_EQ(b->emitters[0]->owner, b.get());
    // Each copy has a sprite object of its own, so destroying or changing one system leaves the
    // other's picture alone.
    EXPECT_NE(a->emitters[0]->sprite.get(), b->emitters[0]->sprite.get());
    // Two seconds still release a single burst of two particles. The other copy must not see them,
    // nor the moved position.
    a->update(2.0f);
    a->emitters[0]->posX = 99.0f;
    EXPECT_EQ(a->emitters[0]->particles.size(), 2u);
    EXPECT_TRUE(b->emitters[0]->particles.empty());
    EXPECT_EQ(b->emitters[0]->posX, 0.0f);

    // Systems hold nothing that belongs to the cache. Dropping the templates leaves a running, and
    // its next update adds another two particles; a later load has to read the file again.
    ParticleSystem::clearTemplates();
    a->update(2.0f);  // a system made before keeps running
    EXPECT_EQ(a->emitters[0]->particles.size(), 4u);
    auto c = load("fx.ps");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(reads["fx.ps"], 2);
}

TEST_F(ParticleFileTest, MissingOrDamagedFilesGiveNoSystemAndALogLine) {
    files["broken.ps"] = "<Fx><ParticleEmitter>";
    files["empty.ps"] = "";
    // The three paths fail at different points: the reader reports no file, the XML is left
    // unclosed, and the text is empty although the read succeeds.
    for (const char* path : {"absent.ps", "broken.ps", "empty.ps"}) {
        // The capture has to start before the load, and fetching the output ends it, so each round
        // opens a new one. The log line must name the path.
        testing::internal::CaptureStdout();
        EXPECT_EQ(load(path), nullptr) << path;
        EXPECT_NE(testing::internal::GetCapturedStdout().find(path), std::string::npos) << path;
    }
    // Nothing is cached for a failure: the file is tried again.
    files["broken.ps"] = particleFile({{}});
    EXPECT_NE(load("broken.ps"), nullptr);
}

// --- masks ---

class ParticleMaskTest : public ParticleFileTest {
  protected:
    // A picture of w x h pixels of 4 bytes, all zero but the listed pixels, which get value.
    void mask(int w, int h, float designPerPixel, std::vector<std::pair<int, int>> set,
              std::vector<uint8_t> value = {0, 0, 0, 255}) {
        // The picture has two sizes: pixelWidth by pixelHeight for the stored bytes, and width by
        // height for the design units it covers. An 8 x 8 picture at 0.5 units per pixel covers 4
        // x 4.
        RecordingParticleAPI::Picture p;
        p.width = static_cast<int32_t>(w * designPerPixel);
        p.height = static_cast<int32_t>(h * designPerPixel);
        p.pixelWidth = w;
        p.pixelHeight = h;
        p.designPerPixel = designPerPixel;
        p.pixels.assign(static_cast<size_t>(w * h * 4), 0);
        // Rows follow one another without padding. Pixel (2, 1) of a picture 3 wide starts at byte
        // (1 * 3 + 2) * 4 = 20. The listed pixels must lie inside the picture and value must hold
        // four bytes.
        for (const auto& [x, y] : set)
            for (size_t k = 0; k < 4; ++k) p.pixels[static_cast<size_t>((y * w + x) * 4) + k] = value[k];
        api.pictures["m.png"] = p;
    }
    std::vector<std::pair<int, int>> points() {
        // A new emitter for each call, so points of an earlier mask cannot remain. Reading a mask
        // needs no owning system.
        ParticleEmitter e(nullptr);
        e.setMask(&api, "m.png");
        std::vector<std::pair<int, int>> out;
        for (const ParticleMaskPoint& p : e.maskPoints) out.emplace_back(p.x, p.y);
        return out;
    }
};

TEST_F(ParticleMaskTest, EveryPixelWithANonZeroByteIsASpawnPoint) {
    using Points = std::vector<std::pair<int, int>>;
    // Points are counted from the middle of the picture, with half the width rounded down: in a 3
    // x 3 picture 1 is subtracted, so the centre pixel gives (0, 0) and the corner (0, 0) gives
    // (-1, -1).
    mask(3, 3, 1.0f, {{1, 1}});
    EXPECT_EQ(points(), (Points{{0, 0}}));
    mask(3, 3, 1.0f, {{0, 0}, {2, 1}}, {255, 255, 255, 0});  // transparent white counts
    EXPECT_EQ(points(), (Points{{-1, -1}, {1, 0}}));
    mask(3, 3, 1.0f, {{2, 2}}, {0, 0, 0, 255});  // opaque black too
    EXPECT_EQ(points(), (Points{{1, 1}}));
}

TEST_F(ParticleMaskTest, PixelsOfAPictureFromAnotherScaleAreWalkedAtTheirOwnSize) {
    using Points = std::vector<std::pair<int, int>>;
    // An 8 x 8 record drawn 4 x 4 design units: only its own 64 pixels are read.
    mask(8, 8, 0.5f, {{7, 7}, {0, 0}});
    // Pixel 7 lies at 7 * 0.5 = 3.5; less half the drawn width of 4 that is 1.5, kept as 1. The
    // points come in row order, not in the order the pixels were listed.
    EXPECT_EQ(points(), (Points{{-2, -2}, {1, 1}}));
    // A 2 x 2 record drawn 4 x 4: one pixel spans two design units.
    mask(2, 2, 2.0f, {{1, 0}});
    // Pixel (1, 0) starts at design x 2, and 2 - 2 = 0. A pixel that covers several units still
    // yields one point, at its first corner.
    EXPECT_EQ(points(), (Points{{0, -2}}));
}

TEST_F(ParticleMaskTest, APixelCopyShorterThanItsSizeGivesNoPoints) {
    mask(4, 4, 1.0f, {{3, 3}});
    // A 4 x 4 picture needs 64 bytes and the set pixel starts at byte 60. With 20 bytes left, the
    // stated size must not be trusted for reading, so the mask is ignored as a whole.
    api.pictures["m.png"].pixels.resize(20);
    EXPECT_TRUE(points().empty());
    // A width of zero gives no points either.
    api.pictures["m.png"].pixelWidth = 0;
    EXPECT_TRUE(points().empty());
}

TEST_F(ParticleMaskTest, TheMaskIsLoadedWithItsPixelsKept) {
    mask(3, 3, 1.0f, {{1, 1}});
    auto system = loadText(particleFile({{"", "typeResp=\"2\" respMaskName=\"m.png\""}}));
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->emitters.at(0)->maskPoints.size(), 1u);
    ASSERT_GE(api.loads.size(), 2u);
    // The second value of a recorded load is 1 when the pixels are to be kept for reading. The
    // mask needs that and is loaded first; the sprite, which is just drawn, does not.
    EXPECT_EQ(api.loads[0], (std::pair<std::string, int>{"m.png", 1}));
    EXPECT_EQ(api.loads[1].second, 0);  // the sprite
}

}  // namespace
