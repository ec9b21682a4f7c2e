/*
 * Gathers triangles in one array and draws them with a single call for as long as image and mode
 * stay the same. Triangles and quads both pass through add, which flushes the pending vertices
 * when the image or mode changes or the space runs out. The last batch waits for an outside flush,
 * so callers must flush after their final primitive. The pending image is held as a plain pointer
 * and must live until then.
 */
#include "graphics/OGLVertexBuffer.h"

#include <cstddef>

#include "kit/GlBackend.h"
#include "kit/QuadBatch.h"
#include "kit/ofImage.h"
#include "kit/ofUtils.h"

OGLVertexBuffer::OGLVertexBuffer(size_t capacity) : vertices(capacity) {}

void OGLVertexBuffer::addTriangle(const VertexTriangle& t) {
    add(t.vertices, 3, t.image, t.mode);
}

void OGLVertexBuffer::addQuad(const VertexQuad& q) {
    // Two triangles that share the diagonal between corners 1 and 3, so the four corners must run
    // around the outline of the quad.
    const Vertex corners[6] = {q.vertices[0], q.vertices[1], q.vertices[3],
                               q.vertices[3], q.vertices[2], q.vertices[1]};
    add(corners, 6, q.image, q.mode);
}

void OGLVertexBuffer::add(const Vertex* source, uint32_t n, ofBaseHasTexture* image, int32_t mode) {
    // Checked against the whole capacity, because a flush could not make room for such a primitive
    // and the copy would run past the end.
    if (n > vertices.size()) {
        ofLog(OF_LOG_ERROR, "OGLVertexBuffer: a primitive of %u vertices does not fit a buffer of %zu", n,
              vertices.size());
        return;
    }
    // These flushes must come before currentImage is replaced, since flush draws with the stored
    // one. With a capacity of 8 and 6 vertices pending, a further quad would need 12, so the first
    // is drawn and the second starts at 0.
    if (image != currentImage) flush();
    if (mode != currentMode) flush();
    if (count + n > vertices.size()) flush();
    currentImage = image;
    currentMode = mode;

    Vertex* target = vertices.data() + count;
    for (uint32_t i = 0; i < n; ++i) target[i] = source[i];
    if (image) {
        const ofTextureData& data = image->getTextureReference().getTextureData();
        // Turns pixel coordinates into the texture's own range; rectangle textures are addressed
        // in pixels and stay as they are. For an image 100 wide with tex_t 0.78125, u 50 becomes
        // 0.390625.
        if (data.bAllocated && data.textureTarget != GL_TEXTURE_RECTANGLE_ARB && data.width > 0.0f &&
            data.height > 0.0f) {
            for (uint32_t i = 0; i < n; ++i) {
                target[i].u = target[i].u / data.width * data.tex_t;
                target[i].v = target[i].v / data.height * data.tex_u;
            }
        }
    }
    count += n;
}

void OGLVertexBuffer::flush() {
    if (count == 0) return;
    flushQuadBatch();
    GlBackend& gl = ofGetGlBackend();
    GLenum target = 0;
    if (currentImage) {
        const ofTextureData& data = currentImage->getTextureReference().getTextureData();
        target = data.textureTarget;
        if (target != 0) {
            gl.enable(target);
            gl.bindTexture(target, data.textureID);
        }
    }
    const auto* base = reinterpret_cast<const unsigned char*>(vertices.data());
    constexpr GLsizei stride = sizeof(Vertex);
    gl.enableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.enableClientState(GL_VERTEX_ARRAY);
    gl.enableClientState(GL_COLOR_ARRAY);
    // The three pointers lead into the same interleaved array, one Vertex apart. OpenGL reads
    // client arrays during drawArrays, so the vertices may be overwritten once it returns.
    gl.texCoordPointer(2, GL_FLOAT, stride, base + offsetof(Vertex, u));
    gl.vertexPointer(2, GL_FLOAT, stride, base + offsetof(Vertex, x));
    gl.colorPointer(4, GL_UNSIGNED_BYTE, stride, base + offsetof(Vertex, r));
    gl.drawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    gl.disableClientState(GL_COLOR_ARRAY);
    gl.disableClientState(GL_VERTEX_ARRAY);
    gl.disableClientState(GL_TEXTURE_COORD_ARRAY);
    if (target != 0) gl.disable(target);
    count = 0;
}
