#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ImageManager;

// The nearest integer, halves going away from zero. Values beyond the int range give the nearest
// limit; a value that is not a number gives 0.
int toNearestInt(float value);

// What particle effects draw through: sprite images, blending, colour, rectangles and sprites,
// batched between beginBatch and flush. The simulation knows nothing of images or OpenGL beyond
// this. Main (drawing) thread only.
class ParticleSystemAPI {
  public:
    // A loaded sprite or mask picture. Width and height are in design units (1 without a picture).
    class Image {
      public:
        virtual ~Image() = default;
        virtual int32_t getWidth() const = 0;
        virtual int32_t getHeight() const = 0;
        // The pixel record's bytes (getPixelWidth x getPixelHeight pixels of getBitsPerPixel bits,
        // top row first); empty when there is no picture or its pixels were freed.
        virtual std::vector<uint8_t> copyPixels() const = 0;
        virtual int32_t getBitsPerPixel() const = 0;
        virtual int32_t getPixelWidth() const = 0;
        virtual int32_t getPixelHeight() const = 0;
        // Design units per pixel of the pixel record.
        virtual float getDesignPerPixel() const = 0;
    };

    virtual ~ParticleSystemAPI() = default;

    // Always a handle, with or without a picture; the caller owns it. keepPixels keeps the pixel
    // record for copyPixels.
    virtual Image* loadImage(const std::string& name, int keepPixels) = 0;
    virtual bool isImageValid(const Image* image) const { return image != nullptr; }
    // 1 additive, anything else alpha blending; what is queued so far is drawn first.
    virtual void setBlendMode(int mode) = 0;
    // Channels 0 to 1, for the rectangles and the quads queued after.
    virtual void setColor(float r, float g, float b, float a) = 0;
    // A filled rectangle in design units, drawn at once.
    virtual void drawRect(int x, int y, int w, int h) = 0;
    // An axis-aligned sprite; destination {centre x, centre y, width, height}.
    virtual void drawImage(Image* image, const int destination[4], const int source[4]) = 0;
    virtual void drawImage(Image* image, int cx, int cy, int w, int h) = 0;
    // A sprite of the image's size times scale, turned by angle (radians, clockwise on screen)
    // about its centre.
    virtual void drawImageRotated(Image* image, int cx, int cy, float angle, float scale,
                                  const int source[4]) = 0;
    virtual void drawImageRotated(Image* image, int cx, int cy, float angle, float scale) = 0;
    // Alpha blending and nothing queued.
    virtual void beginBatch() = 0;
    // Draws everything queued and empties the queue.
    virtual void flush() = 0;

    // The instance every particle widget shares, made by the first acquire; each acquire needs one
    // release, and the last release deletes it. images is where its pictures come from (may be null:
    // then no picture loads); each acquire passes the current one on.
    static ParticleSystemAPI* acquire(ImageManager* images);
    static void release();
    // The shared instance, or null while nobody holds it.
    static ParticleSystemAPI* shared();
};
