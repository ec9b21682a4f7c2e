/*
 * Records the GL calls that font code makes, so tests can check textures and quads without a GL
 * context, and locates the bundled fonts. Creating a recorder installs it as the backend and
 * destroying it puts the former one back, so nested recorders must end in reverse order. Upload
 * calls are filed under the texture bound last, and a draw copies its vertices together with that
 * name for quadAt() to read.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "graphics/GlyphMap.h"
#include "kit/GlBackend.h"

namespace fonttest {

// The bundled fonts, as paths relative to the working folder (resource paths never start at "/").
inline std::string fontPath(const std::string& file) {
    return std::filesystem::relative(std::filesystem::path(ZENTRI_DATA_DIR) / "fonts" / file).string();
}

// Textures that come and go, uploads, and the quads of every draw; no context needed.
class RecordingGl : public GlBackend {
  public:
    // One quad is two triangles: six vertices of four floats, hence the 24 used wherever quads are
    // counted or found.
    struct Draw {
        GLuint texture;
        std::vector<float> vertices;  // x, y, s, t per vertex
    };

    RecordingGl() { previous_ = ofSetGlBackend(this); }
    ~RecordingGl() override { ofSetGlBackend(previous_); }

    void enable(GLenum) override {}
    void disable(GLenum) override {}
    void scissor(GLint, GLint, GLsizei, GLsizei) override {}
    void flush() override {}
    // Uploads through this backend appear to succeed, so it can't be used to test texture
    // failures.
    GLenum getError() override { return GL_NO_ERROR; }
    void color4f(GLfloat, GLfloat, GLfloat, GLfloat) override {}
    void blendFunc(GLenum, GLenum) override {}
    void pushAttrib(GLbitfield) override { ++attribDepth; }
    void popAttrib() override { --attribDepth; }
    void matrixMode(GLenum) override {}
    void loadIdentity() override {}
    void pushMatrix() override {}
    void popMatrix() override {}
    void translatef(GLfloat, GLfloat, GLfloat) override {}
    void scalef(GLfloat, GLfloat, GLfloat) override {}
    void rotatef(GLfloat, GLfloat, GLfloat, GLfloat) override {}
    void multMatrixf(const GLfloat*) override {}
    void ortho(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) override {}
    void viewport(GLint, GLint, GLsizei, GLsizei) override {}

    GLuint genTexture() override {
        // Counts up before use, so names start at 1 and are not reused; 0 keeps its GL meaning of
        // no texture.
        live.insert(++lastName);
        return lastName;
    }
    void deleteTexture(GLuint name) override {
        live.erase(name);
        ++deletions;
    }
    GLboolean isTexture(GLuint name) override { return live.count(name) ? GL_TRUE : GL_FALSE; }
    void bindTexture(GLenum, GLuint name) override {
        bound = name;
        // Unbinding still changes the bound name but is not counted.
        if (name != 0) ++binds;
    }
    void texParameteri(GLenum, GLenum, GLint) override {}
    void texEnvi(GLenum, GLenum, GLint) override {}
    void pixelStorei(GLenum, GLint) override {}
    void texImage2D(GLenum, GLint internalFormat, GLsizei width, GLsizei height, GLenum, GLenum,
                    const void*) override {
        sizes[bound] = {width, height};
        formats[bound] = internalFormat;
    }
    void texSubImage2D(GLenum, GLint, GLint, GLsizei width, GLsizei height, GLenum, GLenum,
                       const void* data) override {
        const auto* bytes = static_cast<const unsigned char*>(data);
        // Assumes two bytes per pixel and ignores offset and format: a 4 by 3 upload copies 24
        // bytes and replaces what was recorded for that texture before.
        pixels[bound].assign(bytes, bytes + static_cast<size_t>(width) * height * 2);
    }
    void enableClientState(GLenum) override {}
    void disableClientState(GLenum) override {}
    void vertexPointer(GLint, GLenum, GLsizei, const void* pointer) override {
        // Keeps the pointer alone and ignores the stride, so the array must be tightly packed and
        // stay alive until drawArrays().
        vertexArray = static_cast<const float*>(pointer);
    }
    void texCoordPointer(GLint, GLenum, GLsizei, const void*) override {}
    void colorPointer(GLint, GLenum, GLsizei, const void*) override {}
    void drawArrays(GLenum, GLint first, GLsizei count) override {
        Draw draw{bound, {}};
        // Both arguments count vertices: first 6 and count 6 copy floats 24 to 47. The copy lets
        // the caller reuse its array afterwards.
        draw.vertices.assign(vertexArray + first * 4, vertexArray + (first + count) * 4);
        draws.push_back(std::move(draw));
    }

    // Deletes every texture behind its owner's back, as a lost context does.
    void loseTextures() { live.clear(); }
    size_t quadCount() const {
        size_t quads = 0;
        for (const Draw& d : draws) quads += d.vertices.size() / 24;
        return quads;
    }

    std::set<GLuint> live;
    GLuint lastName = 0;
    GLuint bound = 0;
    int binds = 0;
    int deletions = 0;
    int attribDepth = 0;
    std::map<GLuint, std::pair<int, int>> sizes;
    std::map<GLuint, GLint> formats;
    std::map<GLuint, std::vector<unsigned char>> pixels;
    std::vector<Draw> draws;
    const float* vertexArray = nullptr;

  private:
    GlBackend* previous_ = nullptr;
};

// Smallest corner of one recorded quad: vertex 4 is (x1, y1).
struct QuadCorner {
    float x1, y1, x2, y2;
};
inline QuadCorner quadAt(const RecordingGl::Draw& draw, size_t quad) {
    // The index is not checked: quad must be below vertices.size() / 24. Quad 1 starts at float
    // 24, so its x1 is float 40, while x2 and y2 come from its first vertex.
    const float* v = &draw.vertices[quad * 24];
    return {v[16], v[17], v[0], v[1]};
}

}  // namespace fonttest
