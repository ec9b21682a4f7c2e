/*
 * Collects textured quads into one pending batch and sends them to the current GL backend in a
 * single draw. Queueing starts a batch under the current shadow matrix, converts later quads into
 * that matrix's space, and flushes first when the texture or target differs. Flushing puts the
 * batch's matrix back in GL for the draw if the current one has moved on. All of it works on
 * file-level state without locking, and it relies on the shadow matrix matching the one GL holds.
 */
#include "kit/QuadBatch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "kit/GlBackend.h"
#include "kit/ofGraphics.h"

namespace {

using Matrix = std::array<float, 16>;

// Column-major: element (row, c) is at c * 4 + row, so a translation sits in elements 12 to 14.
constexpr Matrix kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

Matrix g_matrix = kIdentity;
std::vector<Matrix> g_matrixStack;

// Interleaved, as draw() hands GL the address of each group of members with sizeof(Vertex) as the
// stride. Changing a member's type or count means changing the matching pointer call.
struct Vertex {
    float x, y, z, s, t;
    // The draw colour in force when the quad was queued, so colour changes need not end a batch.
    unsigned char r, g, b, a;
};

// target, texture and base mean something only while quads is above zero; the first quad of a
// batch sets them.
struct Batch {
    GLenum target = 0;
    GLuint texture = 0;
    // The shadow matrix when the first quad was queued; every stored vertex is in its coordinates.
    Matrix base = kIdentity;
    // The inverse of base times the current matrix, while the current matrix differs from base.
    Matrix toBase = kIdentity;
    bool toBaseValid = false;
    // The current matrix toBase was worked out for; a run of quads under one matrix then needs a
    // single inversion.
    Matrix toBaseFor = kIdentity;
    std::vector<Vertex> vertices;  // four per quad, in strip order
    size_t quads = 0;
    // Scratch space for flushing, a member so that its memory is reused from one flush to the
    // next.
    std::vector<Vertex> triangles;
};
Batch g_batch;

// Gives a times b, which applies b to a point first and then a.
Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float v = 0.0f;
            for (int k = 0; k < 4; ++k) v += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = v;
        }
    return r;
}

// The inverse of m; false when it has none.
bool invert(const Matrix& m, Matrix& out) {
    Matrix inv;
    // Each element is a signed 3x3 cofactor, already transposed; dividing by the determinant at
    // the end makes it the inverse.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // The first row of the cofactor result times the first column of m gives the determinant.
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // Only an exact zero is refused, and out is then left untouched.
    if (det == 0.0f) return false;
    for (int i = 0; i < 16; ++i) out[i] = inv[i] / det;
    return true;
}

// Takes the point through m and divides by w, since a Vertex stores no w. With w at zero the
// division is skipped.
Vertex transformed(const Matrix& m, float x, float y, float z, float s, float t, const unsigned char* colour) {
    const float w = m[3] * x + m[7] * y + m[11] * z + m[15];
    const float k = w != 0.0f ? 1.0f / w : 1.0f;
    return {(m[0] * x + m[4] * y + m[8] * z + m[12]) * k, (m[1] * x + m[5] * y + m[9] * z + m[13]) * k,
            (m[2] * x + m[6] * y + m[10] * z + m[14]) * k, s, t, colour[0], colour[1], colour[2], colour[3]};
}

// v must point to count vertices in a row that stay in place until drawArrays returns, because GL
// reads client arrays during that call.
void draw(GlBackend& gl, const Vertex* v, GLenum mode, GLsizei count) {
    gl.enableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.enableClientState(GL_VERTEX_ARRAY);
    gl.enableClientState(GL_COLOR_ARRAY);
    gl.texCoordPointer(2, GL_FLOAT, sizeof(Vertex), &v->s);
    gl.vertexPointer(3, GL_FLOAT, sizeof(Vertex), &v->x);
    gl.colorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &v->r);
    gl.drawArrays(mode, 0, count);
    gl.disableClientState(GL_COLOR_ARRAY);
    gl.disableClientState(GL_VERTEX_ARRAY);
    gl.disableClientState(GL_TEXTURE_COORD_ARRAY);
    // The colour array leaves the current colour undefined: the draw colour in force again.
    const float* colour = ofAppliedColour();
    gl.color4f(colour[0], colour[1], colour[2], colour[3]);
}

}  // namespace

void queueTexturedQuad(GLenum target, GLuint texture, float x0, float y0, float x1, float y1, float z,
                       float t0, float u0, float t1, float u1) {
    Batch& b = g_batch;
    // Flushing here keeps the drawing order: the earlier texture's quads go out before this one is
    // stored.
    if (b.quads > 0 && (b.target != target || b.texture != texture)) flushQuadBatch();
    if (b.quads == 0) {
        b.target = target;
        b.texture = texture;
        b.base = g_matrix;
        // toBase depends on base, so a value from the previous batch no longer holds.
        b.toBaseValid = false;
    }
    // Strip order: (x0, y0), (x1, y0), (x0, y1), (x1, y1). The flush relies on it when it splits
    // quads into triangles.
    const float corners[4][4] = {{x0, y0, t0, u0}, {x1, y0, t1, u0}, {x0, y1, t0, u1}, {x1, y1, t1, u1}};
    unsigned char colour[4];
    const float* applied = ofAppliedColour();
    // Clamped, then rounded to the nearest byte: 0.5 gives 128, and 1.0 gives 255.5, which
    // truncates to 255.
    for (int i = 0; i < 4; ++i) colour[i] = static_cast<unsigned char>(std::clamp(applied[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    if (g_matrix == b.base) {
        for (const auto& c : corners)
            b.vertices.push_back({c[0], c[1], z, c[2], c[3], colour[0], colour[1], colour[2], colour[3]});
    } else {
        // With base translating x by 10 and the current matrix by 15, toBase translates by 5: a
        // corner at x 0 is stored as 5 and lands at 15 once base is applied.
        if (!b.toBaseValid || b.toBaseFor != g_matrix) {
            Matrix inverse;
            if (!invert(b.base, inverse)) {
                // The batch's space is degenerate: start a new one under this matrix.
                flushQuadBatch();
                // This calls itself only once: the flush emptied the batch, so base becomes the
                // current matrix and no inverse of the old one is needed.
                queueTexturedQuad(target, texture, x0, y0, x1, y1, z, t0, u0, t1, u1);
                return;
            }
            b.toBase = multiply(inverse, g_matrix);
            b.toBaseFor = g_matrix;
            b.toBaseValid = true;
        }
        for (const auto& c : corners)
            b.vertices.push_back(transformed(b.toBase, c[0], c[1], z, c[2], c[3], colour));
    }
    ++b.quads;
}

void flushQuadBatch() {
    Batch& b = g_batch;
    if (b.quads == 0) return;
    GlBackend& gl = ofGetGlBackend();
    // The stored vertices need base, but GL holds the current matrix by now. The push and pop go
    // straight to the backend, so the shadow matrix stays as it is; GL's matrix mode must be
    // model-view here.
    const bool moved = g_matrix != b.base;
    if (moved) {
        gl.pushMatrix();
        gl.loadIdentity();
        gl.multMatrixf(b.base.data());
    }
    gl.enable(b.target);
    gl.bindTexture(b.target, b.texture);
    // A lone quad goes out as the strip it is stored as, without the copy into triangles.
    if (b.quads == 1) {
        draw(gl, b.vertices.data(), GL_TRIANGLE_STRIP, 4);
    } else {
        // Each strip of four as two triangles: 0 1 2, 1 3 2.
        b.triangles.clear();
        // Separate triangles keep neighbouring quads unconnected; two quads become 12 vertices.
        for (size_t q = 0; q < b.quads; ++q) {
            const Vertex* v = &b.vertices[q * 4];
            for (int i : {0, 1, 2, 1, 3, 2}) b.triangles.push_back(v[i]);
        }
        draw(gl, b.triangles.data(), GL_TRIANGLES, static_cast<GLsizei>(b.triangles.size()));
    }
    gl.bindTexture(b.target, 0);
    gl.disable(b.target);
    if (moved) gl.popMatrix();
    discardQuadBatch();
}

void discardQuadBatch() {
    // Clearing keeps the vector's capacity for the next batch.
    g_batch.vertices.clear();
    g_batch.quads = 0;
}

std::size_t pendingBatchedQuads() {
    return g_batch.quads;
}

void shadowMatrixPush() {
    g_matrixStack.push_back(g_matrix);
}

void shadowMatrixPop() {
    // A pop without a push leaves the current matrix unchanged.
    if (g_matrixStack.empty()) return;
    g_matrix = g_matrixStack.back();
    g_matrixStack.pop_back();
}

void shadowMatrixIdentity() {
    g_matrix = kIdentity;
}

void shadowMatrixReset() {
    g_matrix = kIdentity;
    g_matrixStack.clear();
}

// m points to 16 column-major floats. They go on the right, as with glMultMatrixf, so the new
// transform acts on points before those already there.
void shadowMatrixMultiply(const float* m) {
    Matrix r;
    std::copy(m, m + 16, r.begin());
    g_matrix = multiply(g_matrix, r);
}

// Points at the live matrix: later shadow calls change what it shows.
const float* shadowMatrix() {
    return g_matrix.data();
}
