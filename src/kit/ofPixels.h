#pragma once

#include <GL/glew.h>

#include <memory>

enum ofImageType : int {
    OF_IMAGE_GRAYSCALE = 0,
    OF_IMAGE_COLOR = 1,
    OF_IMAGE_COLOR_ALPHA = 2,
    OF_IMAGE_UNDEFINED = 3,
};

// A decoded picture: packed rows of 8, 24 or 32 bits per pixel, top row first, colour channels in
// the order red, green, blue (alpha), as glFormat declares them.
class ofPixels {
  public:
    // Makes room for width x height pixels of that depth (8, 24 or 32); the contents are undefined.
    void allocate(int width, int height, int bitsPerPixel);
    // Frees the data; the sizes stay.
    void freeData();
    // Back to empty.
    void clear();

    unsigned char* getPixels() { return data.get(); }
    const unsigned char* getPixels() const { return data.get(); }
    size_t size() const { return static_cast<size_t>(width) * height * bytesPerPixel; }

    std::unique_ptr<unsigned char[]> data;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int bytesPerPixel = 0;
    GLint glFormat = GL_RGBA;
    int imageType = OF_IMAGE_UNDEFINED;
    bool allocated = false;
    // Pre-compressed texture data; never set by this build, which converts every image it decodes.
    bool raw = false;
};
