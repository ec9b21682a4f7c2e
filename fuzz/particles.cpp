// Any bytes as a particle file: loaded twice (from the file, then from the cached template), each run
// for a few hundred frames with a stop halfway, and drawn headless every few frames, both through
// the batched renderer and through a renderer whose pictures have pixels, so masks are read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "graphics/particles/ParticleBatchedAPI.h"
#include "graphics/particles/ParticleSystem.h"
#include "kit/NullGlBackend.h"

namespace {

// A 5 x 3 picture of 32 bits whose pixels alternate between empty and set, of any name.
class PixelImage : public ParticleSystemAPI::Image {
  public:
    int32_t getWidth() const override { return 5; }
    int32_t getHeight() const override { return 3; }
    std::vector<uint8_t> copyPixels() const override {
        std::vector<uint8_t> pixels(5 * 3 * 4);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i / 4) % 2 != 0 ? 200 : 0;
        return pixels;
    }
    int32_t getBitsPerPixel() const override { return 32; }
    int32_t getPixelWidth() const override { return 5; }
    int32_t getPixelHeight() const override { return 3; }
    float getDesignPerPixel() const override { return 1.0f; }
};

class PixelAPI : public ParticleBatchedAPI {
  public:
    Image* loadImage(const std::string&, int) override { return new PixelImage(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NullGlBackend gl;
    zentriSeed(1);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const FileTextReader read = [&text](const std::string&, std::string& out) {
        out = text;
        return true;
    };
    ParticleBatchedAPI batched;
    PixelAPI pixels;
    std::unique_ptr<ParticleSystem> first(ParticleSystem::createFromFile("fuzz.ps", &batched, read));
    std::unique_ptr<ParticleSystem> second(ParticleSystem::createFromFile("fuzz.ps", &pixels, read));
    for (ParticleSystem* system : {first.get(), second.get()}) {
        if (system == nullptr) continue;
        system->originX = 3.0f;
        for (int frame = 0; frame < 300; ++frame) {
            system->update(frame % 7 == 0 ? 0.0f : 1.6f);
            if (frame == 150) system->stop();
            if (frame == 200) system->restart();
            if (frame % 10 == 0)
                system->draw(system == first.get() ? static_cast<ParticleSystemAPI&>(batched) : pixels);
        }
        (void)system->isFinished();
    }
    ParticleSystem::clearTemplates();
    return 0;
}
