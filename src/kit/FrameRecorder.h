#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "kit/DrawState.h"
#include "kit/GlBackend.h"

// Stands between a frame's drawing and the backend that draws: the frame's calls are written down
// (with the vertex data they draw) instead of being made, and only a frame that differs from the one
// before it is drawn. Where the back buffer still holds the frame before, only the pixels of the
// draws that differ are drawn again (the frame replayed under a scissor box around them). A texture
// upload or deletion in the middle of a frame draws what came before it and lets the rest of the
// frame through as it comes. Main thread only, like every backend.
class FrameRecorder final : public GlBackend {
  public:
    // Starts writing a frame down for target. prologue (viewport, clear, projection) runs on the
    // target before the frame's calls whenever the frame is drawn. Bytes given by note() are part of
    // the frame's description without being calls (the window size, the clear colour).
    // width and height are the window's; screen says that the prologue sets the projection with
    // the origin top left, one unit a pixel (without it every drawn frame is drawn whole).
    void begin(GlBackend& target, std::function<void()> prologue, int width = 0, int height = 0,
               bool screen = false);
    void note(const void* data, size_t size);
    // Draws what has been written down so far; the rest of the frame goes to the target directly.
    void goLive();
    // Ends the frame: draws it when it was not drawn yet and differs from the frame before (or when
    // force is set); only the pixels that differ when kept is set (the back buffer holds the frame
    // before). Answers whether the frame was drawn.
    bool end(bool force, bool kept = false);
    // Whether the last drawn frame was drawn only in part, and where.
    bool wasPartial() const { return partial; }
    // Whether the frame last recorded may have drawn with any of these textures.
    bool lastFrameUsedAnyOf(const std::vector<GLuint>& names) const;
    const PixelRect& lastDamage() const { return damage; }
    // Draws the last ended frame once more (a frame that end() found unchanged and skipped).
    void drawAgain();
    bool isLive() const { return state == State::Live; }

    void enable(GLenum cap) override;
    void disable(GLenum cap) override;
    void scissor(GLint x, GLint y, GLsizei width, GLsizei height) override;
    void flush() override;
    GLenum getError() override;
    std::string getString(GLenum name) override;

    void color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) override;
    void blendFunc(GLenum source, GLenum destination) override;
    void pushAttrib(GLbitfield mask) override;
    void popAttrib() override;

    void matrixMode(GLenum mode) override;
    void loadIdentity() override;
    void pushMatrix() override;
    void popMatrix() override;
    void translatef(GLfloat x, GLfloat y, GLfloat z) override;
    void scalef(GLfloat x, GLfloat y, GLfloat z) override;
    void rotatef(GLfloat degrees, GLfloat x, GLfloat y, GLfloat z) override;
    void multMatrixf(const GLfloat* matrix) override;
    void ortho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near,
               GLdouble far) override;
    void viewport(GLint x, GLint y, GLsizei width, GLsizei height) override;

    GLuint genTexture() override;
    void deleteTexture(GLuint name) override;
    GLboolean isTexture(GLuint name) override;
    void bindTexture(GLenum target, GLuint name) override;
    void texParameteri(GLenum target, GLenum name, GLint value) override;
    void texEnvi(GLenum target, GLenum name, GLint value) override;
    void pixelStorei(GLenum name, GLint value) override;
    void texImage2D(GLenum target, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
                    GLenum type, const void* data) override;
    void texSubImage2D(GLenum target, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                       GLenum type, const void* data) override;

    void enableClientState(GLenum array) override;
    void disableClientState(GLenum array) override;
    void vertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
    void texCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
    void colorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
    void drawArrays(GLenum mode, GLint first, GLsizei count) override;

  private:
    // Idle: between frames, every call goes to the target. Deferred: calls are written down only.
    // Live: written down and made.
    enum class State { Idle, Deferred, Live };
    struct ClientArray {
        bool enabled = false;
        GLint size = 0;
        GLenum type = 0;
        GLsizei stride = 0;
        const void* pointer = nullptr;
    };

    template <typename... Args>
    void put(uint8_t op, const Args&... args);
    void putBytes(const void* data, size_t size);
    // The target, when the call is to be made now.
    GlBackend* now() const { return state == State::Deferred ? nullptr : target; }
    ClientArray* arrayOf(GLenum array);
    struct Frame {
        std::vector<uint8_t> calls;
        std::vector<uint8_t> header;
        // The state the frame starts in, carried over from the frame before.
        std::vector<uint8_t> start;
        // For each draw: what it depends on (state and data) and the pixels it covers.
        std::vector<uint8_t> keys;
        std::vector<size_t> keyEnds;
        std::vector<PixelRect> areas;
        // False also for the frame before the first: there is no picture to keep.
        bool areasKnown = false;
        bool scissorOnAtStart = false;
        std::array<GLint, 4> scissorBoxAtStart{};
        // Every texture the frame may draw with: bound at its start or by it.
        std::vector<GLuint> textures;
        void clear();
    };
    // Replays a frame; inside damage only, when given.
    void replay(const Frame& frame, const PixelRect* damage);
    // The pixels where the two frames' draws differ; false when that cannot be told.
    bool difference(const Frame& now, const Frame& before, PixelRect& out) const;
    void drawPartly(const PixelRect& area);

    State state = State::Idle;
    GlBackend* target = nullptr;
    std::function<void()> prologue;
    Frame currentFrame;
    Frame previousFrame;
    std::vector<uint8_t>& current = currentFrame.calls;
    DrawState tracked;
    int frameWidth = 0;
    int frameHeight = 0;
    bool partial = false;
    PixelRect damage;
    ClientArray vertices;
    ClientArray texCoords;
    ClientArray colours;
};
