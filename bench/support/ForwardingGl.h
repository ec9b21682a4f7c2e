// A GL backend that hands every call to another one: the counting backends of the benchmarks
// override only what they count.
#pragma once

#include "kit/GlBackend.h"

// Keeps no GL state of its own. A subclass that overrides a call should still pass it on, through
// the base version or inner_, or the inner backend never sees it; CountingGl adds to its count and
// then calls ForwardingGl::drawArrays.
class ForwardingGl : public GlBackend {
  public:
    // The inner backend is not owned and must outlive this object. It must also be a different
    // object: a subclass that installs itself as the current backend has to fetch the old one
    // first, or each call would forward to itself without end.
    explicit ForwardingGl(GlBackend& inner) : inner_(inner) {}

    void enable(GLenum cap) override { inner_.enable(cap); }
    void disable(GLenum cap) override { inner_.disable(cap); }
    void scissor(GLint x, GLint y, GLsizei w, GLsizei h) override { inner_.scissor(x, y, w, h); }
    void flush() override { inner_.flush(); }
    // Reading an OpenGL error also clears it, so an override that asks twice would lose the first
    // answer.
    GLenum getError() override { return inner_.getError(); }
    void color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) override { inner_.color4f(r, g, b, a); }
    void blendFunc(GLenum s, GLenum d) override { inner_.blendFunc(s, d); }
    // Pushes and pops are forwarded one by one with no check of their balance; an override that
    // swallows one side leaves the inner stack uneven.
    void pushAttrib(GLbitfield mask) override { inner_.pushAttrib(mask); }
    void popAttrib() override { inner_.popAttrib(); }
    void matrixMode(GLenum mode) override { inner_.matrixMode(mode); }
    void loadIdentity() override { inner_.loadIdentity(); }
    void pushMatrix() override { inner_.pushMatrix(); }
    void popMatrix() override { inner_.popMatrix(); }
    void translatef(GLfloat x, GLfloat y, GLfloat z) override { inner_.translatef(x, y, z); }
    void scalef(GLfloat x, GLfloat y, GLfloat z) override { inner_.scalef(x, y, z); }
    void rotatef(GLfloat d, GLfloat x, GLfloat y, GLfloat z) override { inner_.rotatef(d, x, y, z); }
    void multMatrixf(const GLfloat* m) override { inner_.multMatrixf(m); }
    void ortho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) override {
        inner_.ortho(l, r, b, t, n, f);
    }
    void viewport(GLint x, GLint y, GLsizei w, GLsizei h) override { inner_.viewport(x, y, w, h); }
    // Texture names come from the inner backend, so they mean something only to it.
    GLuint genTexture() override { return inner_.genTexture(); }
    void deleteTexture(GLuint name) override { inner_.deleteTexture(name); }
    GLboolean isTexture(GLuint name) override { return inner_.isTexture(name); }
    void bindTexture(GLenum target, GLuint name) override { inner_.bindTexture(target, name); }
    void texParameteri(GLenum t, GLenum n, GLint v) override { inner_.texParameteri(t, n, v); }
    void texEnvi(GLenum t, GLenum n, GLint v) override { inner_.texEnvi(t, n, v); }
    void pixelStorei(GLenum n, GLint v) override { inner_.pixelStorei(n, v); }
    // The pixels are passed by pointer, not copied. OpenGL allows a null pointer here, to reserve
    // storage without filling it, so an override must not read them unchecked.
    void texImage2D(GLenum t, GLint i, GLsizei w, GLsizei h, GLenum f, GLenum ty, const void* d) override {
        inner_.texImage2D(t, i, w, h, f, ty, d);
    }
    void texSubImage2D(GLenum t, GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum ty,
                       const void* d) override {
        inner_.texSubImage2D(t, x, y, w, h, f, ty, d);
    }
    void enableClientState(GLenum a) override { inner_.enableClientState(a); }
    void disableClientState(GLenum a) override { inner_.disableClientState(a); }
    // Only the address is passed on; OpenGL reads client memory at the draw, so the array must
    // stay valid until then.
    void vertexPointer(GLint s, GLenum t, GLsizei st, const void* p) override {
        inner_.vertexPointer(s, t, st, p);
    }
    void texCoordPointer(GLint s, GLenum t, GLsizei st, const void* p) override {
        inner_.texCoordPointer(s, t, st, p);
    }
    void colorPointer(GLint s, GLenum t, GLsizei st, const void* p) override {
        inner_.colorPointer(s, t, st, p);
    }
    // One call is one batch whatever its size: a count of 12 vertices still adds 1 to a draw
    // counter.
    void drawArrays(GLenum mode, GLint first, GLsizei count) override { inner_.drawArrays(mode, first, count); }

  protected:
    // Being a reference, it stays bound to the same backend for this object's whole life.
    GlBackend& inner_;
};
