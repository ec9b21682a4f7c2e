#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "graphics/particles/ParticleSystemAPI.h"
#include "kit/ofPoint.h"

class ImageManager;
class ScalingImage;

// Particle pictures from the image cache: names are looked up under "particles/".
class ParticleOFAPI : public ParticleSystemAPI {
  public:
    class OFImage : public Image {
      public:
        // image may be null; a held image is given back to images on destruction.
        OFImage(std::string name, ScalingImage* image, ImageManager* images);
        ~OFImage() override;
        OFImage(const OFImage&) = delete;
        OFImage& operator=(const OFImage&) = delete;

        int32_t getWidth() const override;
        int32_t getHeight() const override;
        std::vector<uint8_t> copyPixels() const override;
        int32_t getBitsPerPixel() const override;
        int32_t getPixelWidth() const override;
        int32_t getPixelHeight() const override;
        float getDesignPerPixel() const override;

        const std::string& getName() const { return name_; }
        ScalingImage* getScalingImage() const { return image_; }

      private:
        std::string name_;
        ScalingImage* image_;
        ImageManager* images_;
    };

    // "data/particles/x" and "x" both become "particles/x".
    static std::string imageName(const std::string& name);

    Image* loadImage(const std::string& name, int keepPixels) override;
    bool isImageValid(const Image* image) const override;

    void setImageManager(ImageManager* images) { images_ = images; }
    ImageManager* getImageManager() const { return images_; }

  private:
    ImageManager* images_ = nullptr;
};

// One queued sprite: corners in content units (top-left, top-right, bottom-right, bottom-left) and
// the colour as bytes red, green, blue, alpha in memory order.
struct ParticleQuad {
    const ParticleSystemAPI::Image* texture = nullptr;
    ofPoint corners[4];
    uint32_t colour = 0xFFFFFFFFu;
};

// Sprites are queued per texture and each texture's quads go out in as few vertex-array draws as
// the arrays allow (500 quads each), so thousands of particles cost a handful of draw calls.
class ParticleBatchedAPI : public ParticleOFAPI {
  public:
    static constexpr std::size_t kQuadsPerDraw = 500;

    ParticleBatchedAPI();

    void setBlendMode(int mode) override;
    void setColor(float r, float g, float b, float a) override;
    void drawRect(int x, int y, int w, int h) override;
    void drawImage(Image* image, const int destination[4], const int source[4]) override;
    void drawImage(Image* image, int cx, int cy, int w, int h) override;
    void drawImageRotated(Image* image, int cx, int cy, float angle, float scale,
                          const int source[4]) override;
    void drawImageRotated(Image* image, int cx, int cy, float angle, float scale) override;
    void beginBatch() override;
    void flush() override;

    uint32_t getPackedColour() const { return colour_; }
    // The quads waiting for the flush, per texture in queue order.
    const std::map<const Image*, std::vector<ParticleQuad>>& getBatches() const { return batches_; }

  private:
    void queue(const Image* image, float cx, float cy, float w, float h, float angle);
    void drawQuads(const OFImage& image, const std::vector<ParticleQuad>& quads);
    void clearBatches();

    uint32_t colour_ = 0xFFFFFFFFu;
    float drawColour_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::map<const Image*, std::vector<ParticleQuad>> batches_;
    // The batch the last quad went to: sprites of one emitter come one after another.
    const Image* lastImage_ = nullptr;
    std::vector<ParticleQuad>* lastBatch_ = nullptr;
    std::vector<std::vector<ParticleQuad>> spare_;
    // Shared by every flush: positions and texture coordinates (2 floats a vertex) and colours.
    std::vector<float> positions_;
    std::vector<float> texCoords_;
    std::vector<uint32_t> colours_;
};
