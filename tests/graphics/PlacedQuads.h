/*
 * Replays the log of a RecordingGlBackend to find where its textured draws ended up. One walk over
 * the log keeps a current matrix and a stack of saved ones; matrix calls update these, and each
 * drawArrays call takes the next recorded draw, moves its corners by the matrix of that moment and
 * appends one box per quad. Log and draws are matched by order alone, so both must cover the same
 * stretch of calls. The walk starts from the identity, so a reset in the middle of nested
 * transforms loses the outer ones.
 */
#pragma once

// The textured quads a frame drew, placed in window coordinates: the model-view matrix is followed
// through the recorded calls up to each draw, so quads of children drawn under their parents'
// translations land where they show.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "graphics/RecordingGlBackend.h"
#include "kit/ofRectangle.h"

// Both rectangles are bounding boxes: a mirrored or turned quad keeps its extent here but loses
// its orientation.
struct PlacedQuad {
    GLuint texture = 0;
    ofRectangle place;   // window coordinates
    ofRectangle source;  // texture coordinates, 0 to 1
};

namespace placed_quads {

using Matrix = std::array<double, 16>;  // column-major, as GL keeps it

inline Matrix identity() {
    Matrix m{};
    m[0] = m[5] = m[10] = m[15] = 1.0;
    return m;
}

// Gives a times b, so a point meets b first and a second. With a = translate(100, 50) and b =
// scale(2, 2), the point (1, 2) becomes (2, 4) and then (102, 54).
inline Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k) r[column * 4 + row] += a[k * 4 + row] * b[column * 4 + k];
    return r;
}

// Takes the point at z = 0 and w = 1, which is why the z column is left out and elements 12 and 13
// are added whole.
inline void apply(const Matrix& m, float x, float y, float& outX, float& outY) {
    outX = static_cast<float>(m[0] * x + m[4] * y + m[12]);
    outY = static_cast<float>(m[1] * x + m[5] * y + m[13]);
}

}  // namespace placed_quads

inline std::vector<PlacedQuad> placedQuads(const RecordingGlBackend& gl) {
    using placed_quads::Matrix;
    // Reading the log also draws the quads still queued, so it comes first and the draws read next
    // include them.
    const std::vector<RecordingGlBackend::Call> log = gl.log();
    const std::vector<RecordingGlBackend::Draw> draws = gl.draws();
    std::vector<PlacedQuad> out;
    Matrix current = placed_quads::identity();
    std::vector<Matrix> stack;
    // GL starts in model-view mode, and so does the walk until a matrixMode call says otherwise.
    bool modelView = true;
    size_t drawn = 0;
    for (const RecordingGlBackend::Call& call : log) {
        const std::vector<double>& a = call.args;
        if (call.name == "matrixMode") {
            modelView = a[0] == GL_MODELVIEW;
        } else if (call.name == "drawArrays") {
            if (drawn >= draws.size()) break;
            // Advances even for draws skipped below, or the later draws would be paired with the
            // wrong log entries.
            const RecordingGlBackend::Draw& d = draws[drawn++];
            // One quad as a strip or fan of four, or quads as two triangles each; each quad is
            // taken as the box around its corners, whatever their order.
            const size_t perQuad = d.mode == GL_TRIANGLES ? 6 : 4;
            const size_t vs = static_cast<size_t>(d.vertexSize);
            // Skips draws without a y coordinate and those without texture coordinates, such as
            // flat fills.
            if (vs < 2 || d.texCoords.size() < perQuad * 2) continue;
            // Counts whole quads only. Three batched quads with 3 floats per vertex give 54 floats
            // at 18 per quad, so q runs from 0 to 2.
            for (size_t q = 0; (q + 1) * perQuad * vs <= d.positions.size(); ++q) {
                float left = 0, top = 0, right = 0, bottom = 0, sLeft = 0, sTop = 0, sRight = 0, sBottom = 0;
                for (size_t v = 0; v < perQuad; ++v) {
                    const float* p = &d.positions[(q * perQuad + v) * vs];
                    const float* t = &d.texCoords[(q * perQuad + v) * 2];
                    float x, y;
                    placed_quads::apply(current, p[0], p[1], x, y);
                    // The first corner seeds the box; starting from the zeros above would stretch
                    // each box to the origin.
                    const bool first = v == 0;
                    left = first ? x : std::min(left, x);
                    right = first ? x : std::max(right, x);
                    top = first ? y : std::min(top, y);
                    bottom = first ? y : std::max(bottom, y);
                    sLeft = first ? t[0] : std::min(sLeft, t[0]);
                    sRight = first ? t[0] : std::max(sRight, t[0]);
                    sTop = first ? t[1] : std::min(sTop, t[1]);
                    sBottom = first ? t[1] : std::max(sBottom, t[1]);
                }
                out.push_back({d.boundTexture, ofRectangle(left, top, right - left, bottom - top),
                               ofRectangle(sLeft, sTop, sRight - sLeft, sBottom - sTop)});
            }
        } else if (!modelView) {
            // Tested after drawArrays, so that draws are still counted while another matrix is
            // selected.
            continue;
        } else if (call.name == "loadIdentity") {
            current = placed_quads::identity();
        } else if (call.name == "pushMatrix") {
            stack.push_back(current);
        } else if (call.name == "popMatrix") {
            // A pop without a recorded push leaves the matrix unchanged, which can happen when the
            // log starts between the two.
            if (!stack.empty()) {
                current = stack.back();
                stack.pop_back();
            }
        } else if (call.name == "translatef") {
            Matrix t = placed_quads::identity();
            t[12] = a[0];
            t[13] = a[1];
            t[14] = a[2];
            // The new transform goes on the right, as in GL, so it acts before the ones already in
            // force.
            current = placed_quads::multiply(current, t);
        } else if (call.name == "scalef") {
            Matrix s = placed_quads::identity();
            s[0] = a[0];
            s[5] = a[1];
            s[10] = a[2];
            current = placed_quads::multiply(current, s);
        } else if (call.name == "rotatef") {
            // About the z axis, the only one widgets turn about.
            const double r = a[0] * 3.14159265358979323846 / 180.0;
            // Turning by 90 degrees takes (1, 0) to (0, 1). The axis arguments are not read.
            Matrix z = placed_quads::identity();
            z[0] = std::cos(r);
            z[1] = std::sin(r);
            z[4] = -std::sin(r);
            z[5] = std::cos(r);
            current = placed_quads::multiply(current, z);
        } else if (call.name == "multMatrixf" && a.size() == 16) {
            // The recorded values are already column-major and are copied straight across. Batched
            // draws set their matrix this way.
            Matrix m{};
            for (int i = 0; i < 16; ++i) m[i] = a[static_cast<size_t>(i)];
            current = placed_quads::multiply(current, m);
        }
    }
    return out;
}
