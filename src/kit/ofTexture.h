#pragma once

#include <cstdint>

#include <GL/glew.h>

// What a texture is made of: its OpenGL target and name, the size of its storage and of the image
// in it, and the fractions of the storage the image covers (1.0 for textures sized to the image).
struct ofTextureData {
    // 0 while nothing is allocated.
    GLenum textureTarget = 0;
    GLuint textureID = 0;
    GLint glTypeInternal = 0;
    // Used fractions of the storage: tex_t across, tex_u down.
    float tex_t = 0.0f;
    float tex_u = 0.0f;
    // Storage size in pixels.
    float tex_w = 0.0f;
    float tex_h = 0.0f;
    // Image size in pixels.
    float width = 0.0f;
    float height = 0.0f;
    bool bAllocated = false;
};

// Whether textures allocated from now on get storage whose width and height are rounded up to
// powers of two, for drivers that take no other sizes; off at first. Main (drawing) thread only.
void ofSetTexturesPowerOfTwo(bool round);
bool ofGetTexturesPowerOfTwo();
// Counts every change of any texture (allocation, upload, parameters, deletion); main thread only.
uint64_t ofTextureChanges();

// One OpenGL texture of 8-bit channels: GL_LUMINANCE, GL_ALPHA, GL_LUMINANCE_ALPHA, GL_RGB or
// GL_RGBA. It is a GL_TEXTURE_2D sized to the image, or to the powers of two above it while
// ofSetTexturesPowerOfTwo is on (the image then covers the fractions tex_t and tex_u of the
// storage). Filled from byte buffers whose rows are packed (no row padding) and top row first;
// drawn with the current colour (GL_MODULATE). Main (drawing) thread only. Not copyable: it owns
// its OpenGL name.
class ofTexture {
  public:
    // Allocation answers.
    static constexpr int kAllocated = 0;
    static constexpr int kOutOfMemory = 2;
    static constexpr int kRefused = 3;

    ofTexture() = default;
    ~ofTexture();
    ofTexture(const ofTexture&) = delete;
    ofTexture& operator=(const ofTexture&) = delete;
    ofTexture(ofTexture&& other) noexcept;
    ofTexture& operator=(ofTexture&& other) noexcept;

    // Creates the storage (contents undefined), replacing any earlier one. Answers kAllocated,
    // kOutOfMemory (GL_OUT_OF_MEMORY) or kRefused (any other OpenGL error, or a size of 0 or less);
    // on failure nothing stays allocated.
    int allocate(int width, int height, GLint internalFormat);
    // Fills the top-left width x height pixels (format as above, 8 bits per channel). Storage
    // larger than that gets the picture's last column and row once more beside it, so that
    // filtering at the picture's edge blends in nothing undefined.
    void loadData(const unsigned char* data, int width, int height, GLenum format);
    // Fills a rectangle of the storage: atlases update a part at a time. Parts outside are cut off.
    void loadSubData(const unsigned char* data, int x, int y, int width, int height, GLenum format);
    // Deletes the OpenGL texture.
    void clear();

    // Filters and wrapping of this texture (defaults GL_LINEAR and GL_CLAMP_TO_EDGE).
    void setTextureMinMagFilter(GLint minFilter, GLint magFilter);
    void setTextureWrap(GLint wrapS, GLint wrapT);

    // Draws the whole image at the rectangle, less the anchor.
    void draw(float x, float y, float width, float height);
    void draw(float x, float y, float z, float width, float height);
    // Draws the source rectangle (image pixels) at the rectangle; negative source sizes mirror.
    void drawSubsection(float x, float y, float z, float width, float height, float sx, float sy, float sw,
                        float sh);

    // Anchors are in the units drawn; a percent anchor is a fraction of the size drawn.
    void setAnchorPercent(float x, float y);
    void setAnchorPoint(float x, float y);
    void resetAnchor();

    // Binds it to its target and enables the target; unbind disables the target.
    void bind();
    void unbind();

    bool bAllocated() const { return texData.bAllocated; }
    // True when the OpenGL name still names a texture (a replaced context loses them).
    bool isValid() const;
    float getWidth() const { return texData.width; }
    float getHeight() const { return texData.height; }
    ofTextureData& getTextureData() { return texData; }
    const ofTextureData& getTextureData() const { return texData; }

    ofTextureData texData;

  private:
    bool anchorIsPercent_ = false;
    float anchorX_ = 0.0f;
    float anchorY_ = 0.0f;
};
