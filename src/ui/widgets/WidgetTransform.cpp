/*
 * Position, scale, centre and rotation are stored apart and combined lazily: a setter only records
 * the change, and the next getMatrix rebuilds the cached matrix. The static functions use no
 * widget state and work on any matrix, whether to combine two, carry points and boxes through one,
 * or undo it.
 */
#include "ui/widgets/WidgetTransform.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegreesToRadians = 0.0174533f;

// Multiplies m by a translation on the right, so the offset passes through the scale and rotation
// already in m: with a = 2, a dx of 5 adds 10 to tx.
void translate(WidgetTransform::Matrix& m, float dx, float dy) {
    m.tx += m.a * dx + m.c * dy;
    m.ty += m.b * dx + m.d * dy;
}

}  // namespace

void WidgetTransform::setPosition(const ofPoint& p) {
    if (p == position_) return;
    position_ = p;
    dirty_ = true;
}

void WidgetTransform::setScale(const ofPoint& s) {
    if (s == scale_) return;
    scale_ = s;
    dirty_ = true;
}

void WidgetTransform::setCenter(const ofPoint& c) {
    if (c == center_) return;
    center_ = c;
    dirty_ = true;
}

void WidgetTransform::setRotation(float degrees) {
    if (degrees == rotation_) return;
    rotation_ = degrees;
    dirty_ = true;
}

// The reference is to the cached member, so a rebuild after a later setter changes what it shows;
// copy the matrix to keep old values.
const WidgetTransform::Matrix& WidgetTransform::getMatrix() {
    if (!dirty_) return matrix_;
    dirty_ = false;
    Matrix m;
    if (position_.x != 0.0f || position_.y != 0.0f || position_.z != 0.0f) translate(m, position_.x, position_.y);
    // The z of the centre is left out: an automatic centre still at 0, 0 needs no shift.
    const bool centred = center_.x != 0.0f || center_.y != 0.0f;
    if (centred) translate(m, center_.x, center_.y);
    if (rotation_ != 0.0f) {
        const float r = rotation_ * kDegreesToRadians;
        const float cs = std::cos(r);
        const float sn = std::sin(r);
        // Each new entry mixes two old ones, so the old matrix is copied first. From the identity,
        // 90 degrees gives a = 0 and b = 1, which takes (1, 0) to (0, 1).
        const Matrix o = m;
        m.a = o.a * cs + o.c * sn;
        m.b = o.b * cs + o.d * sn;
        m.c = o.c * cs - o.a * sn;
        m.d = o.d * cs - o.b * sn;
    }
    if (scale_.x != 1.0f || scale_.y != 1.0f) {
        m.a *= scale_.x;
        m.b *= scale_.x;
        m.c *= scale_.y;
        m.d *= scale_.y;
    }
    // Closes the pair opened before the rotation and keeps the centre fixed: with centre x 10 and
    // scale 2, tx is 10 - 20 = -10, and x 10 maps to 20 - 10 = 10.
    if (centred) translate(m, -center_.x, -center_.y);
    matrix_ = m;
    return matrix_;
}

// The product applies r to a point first and l second, so swapping the arguments changes the
// result.
WidgetTransform::Matrix WidgetTransform::multiply(const Matrix& l, const Matrix& r) {
    Matrix m;
    m.a = l.a * r.a + l.c * r.b;
    m.b = l.b * r.a + l.d * r.b;
    m.c = l.a * r.c + l.c * r.d;
    m.d = l.b * r.c + l.d * r.d;
    m.tx = l.a * r.tx + l.c * r.ty + l.tx;
    m.ty = l.b * r.tx + l.d * r.ty + l.ty;
    return m;
}

void WidgetTransform::toGLMatrix(const Matrix& m, float out[16]) {
    std::fill(out, out + 16, 0.0f);
    out[0] = m.a;
    out[1] = m.b;
    out[4] = m.c;
    out[5] = m.d;
    out[12] = m.tx;
    out[13] = m.ty;
    // Lets z through unchanged.
    out[10] = 1.0f;
    out[15] = 1.0f;
}

ofPoint WidgetTransform::transformPoint(const Matrix& m, const ofPoint& p) {
    return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty, p.z};
}

ofRectangle WidgetTransform::transformRect(const Matrix& m, const ofRectangle& r) {
    // All four corners are needed, since rotation can make a different one the extreme: a unit
    // square at the origin turned by 90 degrees spans x from -1 to 0.
    const ofPoint corners[4] = {transformPoint(m, {r.x, r.y}), transformPoint(m, {r.x + r.width, r.y}),
                                transformPoint(m, {r.x, r.y + r.height}),
                                transformPoint(m, {r.x + r.width, r.y + r.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const ofPoint& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

WidgetTransform::Matrix WidgetTransform::inverse(const Matrix& m) {
    const float det = m.a * m.d - m.c * m.b;
    const float k = 1.0f / det;
    Matrix i;
    i.a = m.d * k;
    i.b = -m.b * k;
    i.c = -m.c * k;
    i.d = m.a * k;
    // The translation is undone after the linear part: for scales 2 and 4 and tx 10, det is 8 and
    // i.tx is -40 / 8 = -5, so x 10 goes back to 0.
    i.tx = (m.ty * m.c - m.tx * m.d) * k;
    i.ty = (m.tx * m.b - m.ty * m.a) * k;
    return i;
}
