// One frame of a particle effect of 5,000 live sprites: the update of every particle, then the
// draw through the batched renderer into a backend that draws nothing. The sprite is the bundled
// spot, loaded through a real image cache. Draw calls per frame are reported as a counter.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/Random.h"
#include "graphics/ImageManager.h"
#include "graphics/particles/ParticleBatchedAPI.h"
#include "graphics/particles/ParticleSystem.h"
#include "kit/NullGlBackend.h"

namespace {

constexpr int kParticles = 5000;

class SampleSet : public ResolutionPaths {
  public:
    std::string getResolutionPath(const std::string& name, int) override {
        // Relative: an absolute path would be read as one from the data root.
        return std::filesystem::relative(std::filesystem::path(ZENTRI_DATA_DIR) / "resolution" / "1366x768" /
                                         name)
            .string();
    }
};

// Sprites that spread out, spin and slow down, living far longer than the benchmark runs; all born
// in the first frame.
std::string effect(int blendType) {
    return "<Fx><ParticleEmitter><GeneralSettings maxParticles=\"" + std::to_string(kParticles) +
           "\" timeForGenerate=\"0.001\" numGenerateParticle=\"" + std::to_string(kParticles) +
           "\" minLifeTime=\"100000\" maxLifeTime=\"100000\"/>"
           "<VisualParams partType=\"1\" spriteName=\"data/particles/gfx_spot_01.png\" typeResp=\"1\" "
           "sphereRespRad=\"200\" startSize0=\"8\" startSize1=\"24\" endSize=\"4\" blendType=\"" +
           std::to_string(blendType) +
           "\"/><MovingAandDynamic startAngleMove0=\"0\" startAngleMove1=\"6.28\" startSpeed0=\"10\" "
           "startSpeed1=\"40\" acceleration0=\"-0.01\" acceleration1=\"0\" speedRotation=\"1\"/>"
           "<GravityAndPhisic gravityForce=\"0.5\" windForce=\"2\"/></ParticleEmitter></Fx>";
}

void BM_FrameOf5000Sprites(benchmark::State& state) {
    const int blendType = static_cast<int>(state.range(0));
    NullGlBackend gl;
    SampleSet paths;
    ImageManager images(&paths);
    images.setResolutionInfo(0, {"1366x768", 1.0f});
    ParticleBatchedAPI api;
    api.setImageManager(&images);
    zentriSeed(1);
    const std::string text = effect(blendType);
    std::unique_ptr<ParticleSystem> system(
        ParticleSystem::createFromFile("bench.ps", &api, [&text](const std::string&, std::string& out) {
            out = text;
            return true;
        }));
    if (system == nullptr || !api.isImageValid(system->emitters.at(0)->sprite.get())) {
        state.SkipWithError("the sample sprite did not load");
        return;
    }
    system->update(1.6f);
    size_t draws = 0;
    size_t frames = 0;
    for (auto _ : state) {
        const size_t before = gl.draws;
        system->update(1.6f);  // 16 ms
        system->draw(api);
        draws += gl.draws - before;
        ++frames;
    }
    state.counters["live"] = static_cast<double>(system->emitters[0]->particles.size());
    state.counters["draw_calls"] = static_cast<double>(draws) / static_cast<double>(frames);
    system.reset();
    ParticleSystem::clearTemplates();
}

}  // namespace

// Alpha pass only, additive only, and both passes.
BENCHMARK(BM_FrameOf5000Sprites)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
