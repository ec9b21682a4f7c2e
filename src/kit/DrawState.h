#pragma once

#include <GL/glew.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A rectangle of window pixels, GL's way: origin bottom left, x1 and y1 just outside.
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
    void unite(const PixelRect& other);
    PixelRect intersection(const PixelRect& other) const;
};

// The GL state that decides what a draw looks like, followed call by call through a frame, and the
// pixels a draw covers. What it does not follow in detail (texture parameters, environment, pixel
// storage) is folded into a running hash that is part of the state, so that a difference there
// makes every later draw count as different.
class DrawState {
  public:
    // Starts a frame in a window of width x height: its matrices are reset, to a projection with the
    // origin top left, one unit a pixel, when screen is set (otherwise the area of each draw is
    // unknown); the rest of the state carries over from the frame before, as in GL.
    void reset(int width, int height, bool screen);

    void enable(GLenum cap, bool on);
    void scissor(GLint x, GLint y, GLsizei width, GLsizei height);
    void color(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
    void blendFunc(GLenum source, GLenum destination);
    void bindTexture(GLenum target, GLuint name);
    void pushAttrib(GLbitfield mask);
    void popAttrib();
    void matrixMode(GLenum mode);
    void loadIdentity();
    void pushMatrix();
    void popMatrix();
    // Post-multiplies the current matrix (column-major, as GL).
    void multiply(const std::array<float, 16>& matrix);
    void translate(float x, float y, float z);
    void scale(float x, float y, float z);
    void rotate(float degrees, float x, float y, float z);
    void ortho(double left, double right, double bottom, double top, double near, double far);
    void untracked(const void* bytes, size_t size);
    // From now on no draw's area is known (the viewport moved, say).
    void loseArea() { areaKnown = false; }

    bool scissorOn() const { return isOn(GL_SCISSOR_TEST); }
    GLuint boundTextureNow() const { return boundTexture; }
    const std::array<GLint, 4>& scissorBoxNow() const { return scissorBox; }

    // Appends what a draw made now depends on, besides its own data; the current colour only for a
    // draw without a colour array.
    void appendKey(std::vector<uint8_t>& key, bool colourArray) const;
    // After a draw with a colour array GL leaves the current colour undefined: what it is now
    // depends on the colour before and on the draw's last colour.
    void colourArrayDrawn(const uint8_t* lastColour, size_t size);
    // The pixels covered by count positions of size components of type, packed; false when that
    // cannot be told.
    bool area(const uint8_t* positions, GLint size, GLenum type, GLsizei count, PixelRect& out) const;

  private:
    using Matrix = std::array<float, 16>;
    struct Attributes {
        GLbitfield mask = 0;
        std::vector<std::pair<GLenum, bool>> caps;
        GLenum blendSource = 0;
        GLenum blendDestination = 0;
        std::array<GLint, 4> scissorBox{};
        std::array<GLfloat, 4> colour{};
        uint64_t colourHistory = 0;
        GLuint texture = 0;
    };
    std::vector<Matrix>& stack();
    bool isOn(GLenum cap) const;

    int width = 0;
    int height = 0;
    bool areaKnown = false;
    GLenum mode = GL_MODELVIEW;
    std::vector<Matrix> modelview;
    std::vector<Matrix> projection;
    std::vector<Matrix> texture;
    std::vector<std::pair<GLenum, bool>> caps;
    GLenum blendSource = GL_ONE;
    GLenum blendDestination = GL_ZERO;
    std::array<GLint, 4> scissorBox{};
    std::array<GLfloat, 4> colour{1.0f, 1.0f, 1.0f, 1.0f};
    GLuint boundTexture = 0;
    uint64_t untrackedHash = 0;
    // 0 while the colour is the one last set, else a hash of how it may have changed since.
    uint64_t colourHistory = 0;
    std::vector<Attributes> attributes;
};
