/*
 * Forwards each drawing call to OpenGL and holds the process-wide choice of which backend receives
 * the calls. Callers fetch the backend through ofGetGlBackend() and use it by its interface; a
 * null slot stands for the OpenGL one, so a backend is there before anything is installed.
 * ofSetGlBackend() empties the quad batch first and swaps the slot after, so queued quads reach
 * the backend they were meant for. The slot is atomic, but the OpenGL calls still need the thread
 * whose context is current.
 */
#include "kit/GlBackend.h"

#include <atomic>

#include "kit/QuadBatch.h"

namespace {

class OpenGlBackend final : public GlBackend {
  public:
    void enable(GLenum cap) override { glEnable(cap); }
    void disable(GLenum cap) override { glDisable(cap); }
    void scissor(GLint x, GLint y, GLsizei width, GLsizei height) override { glScissor(x, y, width, height); }
    void flush() override { glFlush(); }
    GLenum getError() override { return glGetError(); }
    // glGetString answers null on an error, and a std::string must not be built from null, so that
    // case becomes an empty string.
    std::string getString(GLenum name) override {
        const GLubyte* text = glGetString(name);
        return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
    }

    void color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) override { glColor4f(r, g, b, a); }
    void blendFunc(GLenum source, GLenum destination) override { glBlendFunc(source, destination); }
    void pushAttrib(GLbitfield mask) override { glPushAttrib(mask); }
    void popAttrib() override { glPopAttrib(); }

    void matrixMode(GLenum mode) override { glMatrixMode(mode); }
    void loadIdentity() override { glLoadIdentity(); }
    void pushMatrix() override { glPushMatrix(); }
    void popMatrix() override { glPopMatrix(); }
    void translatef(GLfloat x, GLfloat y, GLfloat z) override { glTranslatef(x, y, z); }
    void scalef(GLfloat x, GLfloat y, GLfloat z) override { glScalef(x, y, z); }
    void rotatef(GLfloat degrees, GLfloat x, GLfloat y, GLfloat z) override { glRotatef(degrees, x, y, z); }
    void multMatrixf(const GLfloat* matrix) override { glMultMatrixf(matrix); }
    void ortho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near,
               GLdouble far) override {
        glOrtho(left, right, bottom, top, near, far);
    }
    void viewport(GLint x, GLint y, GLsizei width, GLsizei height) override {
        glViewport(x, y, width, height);
    }

    // The name starts at 0 and stays 0 when OpenGL generates none; 0 is never a generated name.
    GLuint genTexture() override {
        GLuint name = 0;
        glGenTextures(1, &name);
        return name;
    }
    void deleteTexture(GLuint name) override { glDeleteTextures(1, &name); }
    GLboolean isTexture(GLuint name) override { return glIsTexture(name); }
    void bindTexture(GLenum target, GLuint name) override { glBindTexture(target, name); }
    void texParameteri(GLenum target, GLenum name, GLint value) override {
        glTexParameteri(target, name, value);
    }
    void texEnvi(GLenum target, GLenum name, GLint value) override { glTexEnvi(target, name, value); }
    void pixelStorei(GLenum name, GLint value) override { glPixelStorei(name, value); }
    // Level and border are fixed at 0, so only the base image is filled: a minifying filter that
    // reads mipmaps would find the texture incomplete.
    void texImage2D(GLenum target, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
                    GLenum type, const void* data) override {
        glTexImage2D(target, 0, internalFormat, width, height, 0, format, type, data);
    }
    void texSubImage2D(GLenum target, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                       GLenum type, const void* data) override {
        glTexSubImage2D(target, 0, x, y, width, height, format, type, data);
    }

    void enableClientState(GLenum array) override { glEnableClientState(array); }
    void disableClientState(GLenum array) override { glDisableClientState(array); }
    // OpenGL keeps the address of a client-side array and reads it in drawArrays, so the memory
    // must stay valid until that draw.
    void vertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override {
        glVertexPointer(size, type, stride, pointer);
    }
    void texCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override {
        glTexCoordPointer(size, type, stride, pointer);
    }
    void colorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override {
        glColorPointer(size, type, stride, pointer);
    }
    void drawArrays(GLenum mode, GLint first, GLsizei count) override { glDrawArrays(mode, first, count); }
};

OpenGlBackend& openGlBackend() {
    static OpenGlBackend backend;
    return backend;
}

// Null means the OpenGL backend. The slot does not own what it points to, so an installed backend
// must outlive its use here.
std::atomic<GlBackend*> g_backend{nullptr};

}  // namespace

GlBackend& ofGetGlBackend() {
    // The acquire pairs with the exchange in ofSetGlBackend(): a thread that sees a new pointer
    // also sees the object behind it fully built.
    GlBackend* backend = g_backend.load(std::memory_order_acquire);
    return backend ? *backend : openGlBackend();
}

GlBackend* ofSetGlBackend(GlBackend* backend) {
    // Quads queued for the backend in use are drawn by it.
    flushQuadBatch();
    // The answer is never null: the first installation gets the OpenGL backend's address, and
    // handing that back later works the same as passing null.
    GlBackend* previous = g_backend.exchange(backend, std::memory_order_acq_rel);
    return previous ? previous : &openGlBackend();
}
