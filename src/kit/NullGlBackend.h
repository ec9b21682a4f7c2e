/*
 * Takes the place of the installed GL backend while an instance lives, so drawing code that asks
 * for the current backend reaches this one. State-changing calls only raise a counter and drop
 * their arguments, while the calls that must return something answer from a constant or from a
 * running texture number. The counters start at zero for each instance and are meant to be read
 * after the drawing code has run.
 */
#pragma once

#include <cstddef>

#include "kit/GlBackend.h"

// A backend that draws nothing and counts the calls made to it: drawing code runs without a GL
// context (fuzz targets, benchmarks of the drawing logic). It installs itself for its lifetime.
class NullGlBackend final : public GlBackend {
  public:
    // ofSetGlBackend returns the backend it replaces, kept here for the destructor. Nested
    // instances must therefore end in reverse order of construction.
    NullGlBackend() : previous_(ofSetGlBackend(this)) {}
    // Putting itself back would leave a destroyed object installed, hence the null in that case.
    ~NullGlBackend() override { ofSetGlBackend(previous_ == this ? nullptr : previous_); }
    // A copy's destructor would put previous_ back while the original is still in use.
    NullGlBackend(const NullGlBackend&) = delete;
    NullGlBackend& operator=(const NullGlBackend&) = delete;

    // Includes the draws counted below; genTexture, isTexture and getError raise neither counter.
    std::size_t calls = 0;
    std::size_t draws = 0;

    void enable(GLenum) override { ++calls; }
    void disable(GLenum) override { ++calls; }
    void scissor(GLint, GLint, GLsizei, GLsizei) override { ++calls; }
    void flush() override { ++calls; }
    GLenum getError() override { return GL_NO_ERROR; }
    void color4f(GLfloat, GLfloat, GLfloat, GLfloat) override { ++calls; }
    void blendFunc(GLenum, GLenum) override { ++calls; }
    void pushAttrib(GLbitfield) override { ++calls; }
    void popAttrib() override { ++calls; }
    void matrixMode(GLenum) override { ++calls; }
    void loadIdentity() override { ++calls; }
    void pushMatrix() override { ++calls; }
    void popMatrix() override { ++calls; }
    void translatef(GLfloat, GLfloat, GLfloat) override { ++calls; }
    void scalef(GLfloat, GLfloat, GLfloat) override { ++calls; }
    void rotatef(GLfloat, GLfloat, GLfloat, GLfloat) override { ++calls; }
    void multMatrixf(const GLfloat*) override { ++calls; }
    void ortho(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) override { ++calls; }
    void viewport(GLint, GLint, GLsizei, GLsizei) override { ++calls; }
    // Names start at 1, so 0 keeps its GL meaning of no texture.
    GLuint genTexture() override { return ++textures_; }
    void deleteTexture(GLuint) override { ++calls; }
    // After two genTexture calls, 1 and 2 pass while 0 and 3 do not.
    GLboolean isTexture(GLuint name) override { return name != 0 && name <= textures_ ? GL_TRUE : GL_FALSE; }
    void bindTexture(GLenum, GLuint) override { ++calls; }
    void texParameteri(GLenum, GLenum, GLint) override { ++calls; }
    void texEnvi(GLenum, GLenum, GLint) override { ++calls; }
    void pixelStorei(GLenum, GLint) override { ++calls; }
    void texImage2D(GLenum, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*) override { ++calls; }
    void texSubImage2D(GLenum, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*) override { ++calls; }
    void enableClientState(GLenum) override { ++calls; }
    void disableClientState(GLenum) override { ++calls; }
    void vertexPointer(GLint, GLenum, GLsizei, const void*) override { ++calls; }
    void texCoordPointer(GLint, GLenum, GLsizei, const void*) override { ++calls; }
    void colorPointer(GLint, GLenum, GLsizei, const void*) override { ++calls; }
    void drawArrays(GLenum, GLint, GLsizei) override {
        ++calls;
        ++draws;
    }

  private:
    // Not owned; it must outlive this object.
    GlBackend* previous_;
    GLuint textures_ = 0;
};
