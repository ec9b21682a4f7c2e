#pragma once

#include <GL/glew.h>

#include <string>

// The OpenGL calls the drawing layer makes, behind one interface, so that the drawing logic can run
// against a recording stand-in without a context. The default backend calls OpenGL itself. Only the
// thread that owns the context may use it.
class GlBackend {
  public:
    virtual ~GlBackend() = default;

    virtual void enable(GLenum cap) = 0;
    virtual void disable(GLenum cap) = 0;
    virtual void scissor(GLint x, GLint y, GLsizei width, GLsizei height) = 0;
    virtual void flush() = 0;
    virtual GLenum getError() = 0;
    // The text glGetString answers for name (GL_EXTENSIONS: the extension names, blank between);
    // empty when there is none. Stand-ins that do not say answer empty.
    virtual std::string getString(GLenum /*name*/) { return {}; }

    virtual void color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) = 0;
    virtual void blendFunc(GLenum source, GLenum destination) = 0;
    virtual void pushAttrib(GLbitfield mask) = 0;
    virtual void popAttrib() = 0;

    virtual void matrixMode(GLenum mode) = 0;
    virtual void loadIdentity() = 0;
    virtual void pushMatrix() = 0;
    virtual void popMatrix() = 0;
    virtual void translatef(GLfloat x, GLfloat y, GLfloat z) = 0;
    virtual void scalef(GLfloat x, GLfloat y, GLfloat z) = 0;
    virtual void rotatef(GLfloat degrees, GLfloat x, GLfloat y, GLfloat z) = 0;
    virtual void multMatrixf(const GLfloat* matrix) = 0;
    virtual void ortho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near,
                       GLdouble far) = 0;
    virtual void viewport(GLint x, GLint y, GLsizei width, GLsizei height) = 0;

    virtual GLuint genTexture() = 0;
    virtual void deleteTexture(GLuint name) = 0;
    virtual GLboolean isTexture(GLuint name) = 0;
    virtual void bindTexture(GLenum target, GLuint name) = 0;
    virtual void texParameteri(GLenum target, GLenum name, GLint value) = 0;
    virtual void texEnvi(GLenum target, GLenum name, GLint value) = 0;
    virtual void pixelStorei(GLenum name, GLint value) = 0;
    virtual void texImage2D(GLenum target, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
                            GLenum type, const void* data) = 0;
    virtual void texSubImage2D(GLenum target, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                               GLenum type, const void* data) = 0;

    virtual void enableClientState(GLenum array) = 0;
    virtual void disableClientState(GLenum array) = 0;
    virtual void vertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) = 0;
    virtual void texCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) = 0;
    virtual void colorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) = 0;
    virtual void drawArrays(GLenum mode, GLint first, GLsizei count) = 0;
};

// The backend in use: the one installed last, else the one that calls OpenGL.
GlBackend& ofGetGlBackend();
// Installs a backend (null puts back the OpenGL one); returns the one installed before.
GlBackend* ofSetGlBackend(GlBackend* backend);
