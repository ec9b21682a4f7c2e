/*
 * Loads three particle effects from each directory below the resolution folder and checks that the
 * resulting system can emit particles. For each emitter the sprite name is turned into a picture
 * path inside the 1366x768 set, whichever set the effect itself came from, and that picture must
 * decode. ParticleSystem keeps its templates in static state, so the test empties them around its
 * loads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ParticleTestSupport.h"
#include "graphics/ScalingImage.h"
#include "graphics/particles/ParticleBatchedAPI.h"
#include "graphics/particles/ParticleSystem.h"
#include "platform/FileAccess.h"

// The bundled particle effects load in every image set, and every sprite they name is a picture of
// the main shape's sets; sprite strips hold whole square frames.
namespace {

const std::filesystem::path kResolution = std::filesystem::path(ZENTRI_DATA_DIR) / "resolution";

TEST(SampleParticles, EveryEffectLoadsInEverySetWithItsSprites) {
    size_t effects = 0;
    for (const auto& set : std::filesystem::directory_iterator(kResolution)) {
        if (!set.is_directory()) continue;
        for (const char* name : {"reaction_burst.ps", "element_trail.ps", "new_element.ps"}) {
            const std::string path = (set.path() / "particles" / name).string();
            SCOPED_TRACE(path);
            RecordingParticleAPI api;
            // Clearing before each load keeps a template left by the previous set from answering
            // for this path.
            ParticleSystem::clearTemplates();
            std::unique_ptr<ParticleSystem> system(ParticleSystem::createFromFile(
                path, &api,
                [](const std::string& p, std::string& text) { return fileaccess::readWhole(p, text); }));
            ASSERT_NE(system, nullptr);
            EXPECT_FALSE(system->emitters.empty());
            for (const auto& e : system->emitters) {
                ScalingImage sprite;
                const std::string file =
                    (kResolution / "1366x768" / ParticleOFAPI::imageName(e->spriteName)).string();
                ASSERT_EQ(sprite.decodeImage(std::filesystem::relative(file).string()), 0) << file;
                if (e->partType == 2) {
                    // A strip is one row of square frames: 256 x 64 would be four frames, while a
                    // single square fails the next check.
                    EXPECT_EQ(sprite.getPixelWidth() % sprite.getPixelHeight(), 0) << file;
                    EXPECT_GT(sprite.getPixelWidth() / sprite.getPixelHeight(), 1) << file;
                }
                e->update(e->timeForGenerate);  // one burst
                EXPECT_FALSE(e->particles.empty()) << e->name;
            }
            ++effects;
        }
    }
    ParticleSystem::clearTemplates();
    // Three effects in each of nine set directories; adding a set changes this number.
    EXPECT_EQ(effects, 27u);
}

}  // namespace
