#include "kit/DrawState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using Matrix = std::array<float, 16>;

Matrix identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// a * b, column-major.
Matrix product(const Matrix& a, const Matrix& b) {
    Matrix out{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += static_cast<double>(a[k * 4 + row]) * b[column * 4 + k];
            out[column * 4 + row] = static_cast<float>(sum);
        }
    return out;
}

template <typename T>
void append(std::vector<uint8_t>& out, const T& value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

constexpr uint64_t kFnvPrime = 1099511628211ull;

}  // namespace

void PixelRect::unite(const PixelRect& other) {
    if (other.empty()) return;
    if (empty()) {
        *this = other;
        return;
    }
    x0 = std::min(x0, other.x0);
    y0 = std::min(y0, other.y0);
    x1 = std::max(x1, other.x1);
    y1 = std::max(y1, other.y1);
}

PixelRect PixelRect::intersection(const PixelRect& other) const {
    PixelRect out{std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
    if (out.empty()) out = PixelRect{};
    return out;
}

void DrawState::reset(int w, int h, bool screen) {
    width = w;
    height = h;
    areaKnown = screen && w > 0 && h > 0;
    mode = GL_MODELVIEW;
    modelview.assign(1, identity());
    projection.assign(1, identity());
    texture.assign(1, identity());
    if (screen) {
        mode = GL_PROJECTION;
        ortho(0.0, w, h, 0.0, -1.0, 1.0);
        mode = GL_MODELVIEW;
    }
    // Capabilities, blending, scissor box, colour and texture carry over from the frame before,
    // as in GL.
    untrackedHash = 14695981039346656037ull;
    attributes.clear();
}

bool DrawState::isOn(GLenum cap) const {
    for (const auto& [name, on] : caps)
        if (name == cap) return on;
    return false;
}

void DrawState::enable(GLenum cap, bool on) {
    // Only what is on is kept: a capability turned off is as one never turned on.
    const auto at = std::find_if(caps.begin(), caps.end(), [cap](const auto& entry) { return entry.first == cap; });
    if (at != caps.end() && !on) caps.erase(at);
    if (at != caps.end() || !on) return;
    caps.emplace_back(cap, true);
    std::sort(caps.begin(), caps.end());
}

void DrawState::scissor(GLint x, GLint y, GLsizei w, GLsizei h) {
    scissorBox = {x, y, w, h};
}

void DrawState::color(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    colour = {r, g, b, a};
    colourHistory = 0;
}

void DrawState::colourArrayDrawn(const uint8_t* lastColour, size_t size) {
    uint64_t hash = colourHistory == 0 ? 14695981039346656037ull : colourHistory;
    const auto fold = [&hash](const void* bytes, size_t n) {
        const auto* p = static_cast<const uint8_t*>(bytes);
        for (size_t i = 0; i < n; ++i) hash = (hash ^ p[i]) * kFnvPrime;
    };
    fold(colour.data(), sizeof(GLfloat) * 4);
    if (lastColour != nullptr) fold(lastColour, size);
    colourHistory = hash == 0 ? 1 : hash;
}

void DrawState::blendFunc(GLenum source, GLenum destination) {
    blendSource = source;
    blendDestination = destination;
}

void DrawState::bindTexture(GLenum target, GLuint name) {
    if (target == GL_TEXTURE_2D) {
        boundTexture = name;
    } else {
        untracked(&target, sizeof target);
        untracked(&name, sizeof name);
    }
}

void DrawState::pushAttrib(GLbitfield mask) {
    attributes.push_back(
        Attributes{mask, caps, blendSource, blendDestination, scissorBox, colour, colourHistory, boundTexture});
}

void DrawState::popAttrib() {
    if (attributes.empty()) {
        const uint8_t marker = 0xA7;
        untracked(&marker, 1);
        return;
    }
    const Attributes saved = std::move(attributes.back());
    attributes.pop_back();
    constexpr GLbitfield kFollowed =
        GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT | GL_SCISSOR_BIT | GL_TEXTURE_BIT;
    if ((saved.mask & ~kFollowed) != 0) {
        // What else comes back is not followed: later draws count as different when it differs.
        untracked(&saved.mask, sizeof saved.mask);
    }
    const auto restoreCaps = [&](std::initializer_list<GLenum> only) {
        for (GLenum cap : only) {
            bool was = false;
            for (const auto& [name, on] : saved.caps)
                if (name == cap) was = on;
            enable(cap, was);
        }
    };
    if (saved.mask & GL_ENABLE_BIT) caps = saved.caps;
    if (saved.mask & GL_COLOR_BUFFER_BIT) {
        restoreCaps({GL_BLEND, GL_ALPHA_TEST, GL_DITHER, GL_COLOR_LOGIC_OP});
        blendSource = saved.blendSource;
        blendDestination = saved.blendDestination;
    }
    if (saved.mask & GL_CURRENT_BIT) {
        colour = saved.colour;
        colourHistory = saved.colourHistory;
    }
    if (saved.mask & GL_SCISSOR_BIT) {
        restoreCaps({GL_SCISSOR_TEST});
        scissorBox = saved.scissorBox;
    }
    if (saved.mask & GL_TEXTURE_BIT) {
        boundTexture = saved.texture;
        // The texture environment comes back too: not followed.
        untracked(&saved.mask, sizeof saved.mask);
    }
}

std::vector<DrawState::Matrix>& DrawState::stack() {
    if (mode == GL_PROJECTION) return projection;
    if (mode == GL_TEXTURE) return texture;
    return modelview;
}

void DrawState::matrixMode(GLenum m) {
    mode = m;
}

void DrawState::loadIdentity() {
    stack().back() = identity();
}

void DrawState::pushMatrix() {
    stack().push_back(stack().back());
}

void DrawState::popMatrix() {
    if (stack().size() > 1) {
        stack().pop_back();
    } else {
        // GL refuses the pop; the state is no longer what it seems here.
        areaKnown = false;
        const uint8_t marker = 0xB3;
        untracked(&marker, 1);
    }
}

void DrawState::multiply(const Matrix& matrix) {
    stack().back() = product(stack().back(), matrix);
}

void DrawState::translate(float x, float y, float z) {
    Matrix m = identity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    multiply(m);
}

void DrawState::scale(float x, float y, float z) {
    Matrix m = identity();
    m[0] = x;
    m[5] = y;
    m[10] = z;
    multiply(m);
}

void DrawState::rotate(float degrees, float x, float y, float z) {
    const double length = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z);
    if (length == 0.0) return;
    const double ux = x / length, uy = y / length, uz = z / length;
    const double angle = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    Matrix m = identity();
    m[0] = static_cast<float>(t * ux * ux + c);
    m[1] = static_cast<float>(t * ux * uy + s * uz);
    m[2] = static_cast<float>(t * ux * uz - s * uy);
    m[4] = static_cast<float>(t * ux * uy - s * uz);
    m[5] = static_cast<float>(t * uy * uy + c);
    m[6] = static_cast<float>(t * uy * uz + s * ux);
    m[8] = static_cast<float>(t * ux * uz + s * uy);
    m[9] = static_cast<float>(t * uy * uz - s * ux);
    m[10] = static_cast<float>(t * uz * uz + c);
    multiply(m);
}

void DrawState::ortho(double left, double right, double bottom, double top, double near, double far) {
    if (right == left || top == bottom || far == near) {
        areaKnown = false;
        return;
    }
    Matrix m = identity();
    m[0] = static_cast<float>(2.0 / (right - left));
    m[5] = static_cast<float>(2.0 / (top - bottom));
    m[10] = static_cast<float>(-2.0 / (far - near));
    m[12] = static_cast<float>(-(right + left) / (right - left));
    m[13] = static_cast<float>(-(top + bottom) / (top - bottom));
    m[14] = static_cast<float>(-(far + near) / (far - near));
    multiply(m);
}

void DrawState::untracked(const void* bytes, size_t size) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < size; ++i) untrackedHash = (untrackedHash ^ p[i]) * kFnvPrime;
}

void DrawState::appendKey(std::vector<uint8_t>& key, bool colourArray) const {
    append(key, modelview.back());
    append(key, projection.back());
    append(key, texture.back());
    append(key, static_cast<uint32_t>(caps.size()));
    for (const auto& [name, on] : caps) {
        append(key, name);
        append(key, static_cast<uint8_t>(on ? 1 : 0));
    }
    append(key, blendSource);
    append(key, blendDestination);
    if (isOn(GL_SCISSOR_TEST)) append(key, scissorBox);
    if (!colourArray) {
        append(key, colour);
        append(key, colourHistory);
    }
    append(key, boundTexture);
    append(key, untrackedHash);
}

bool DrawState::area(const uint8_t* positions, GLint size, GLenum type, GLsizei count, PixelRect& out) const {
    if (!areaKnown || type != GL_FLOAT || size < 2 || size > 4) return false;
    out = PixelRect{};
    if (count <= 0) return true;
    const Matrix m = product(projection.back(), modelview.back());
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (GLsizei i = 0; i < count; ++i) {
        float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        std::memcpy(v, positions + static_cast<size_t>(i) * size * sizeof(float), static_cast<size_t>(size) * sizeof(float));
        double clip[4];
        for (int row = 0; row < 4; ++row)
            clip[row] = static_cast<double>(m[row]) * v[0] + static_cast<double>(m[4 + row]) * v[1] +
                        static_cast<double>(m[8 + row]) * v[2] + static_cast<double>(m[12 + row]) * v[3];
        if (!(clip[3] > 1e-9) || !std::isfinite(clip[0]) || !std::isfinite(clip[1])) return false;
        const double x = (clip[0] / clip[3] + 1.0) * 0.5 * width;
        const double y = (clip[1] / clip[3] + 1.0) * 0.5 * height;
        if (i == 0) {
            minX = maxX = x;
            minY = maxY = y;
        } else {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // A pixel of margin each side for filtering and rounding.
    const auto clampTo = [](double value, int limit) {
        return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(limit)));
    };
    out.x0 = clampTo(std::floor(minX) - 2.0, width);
    out.y0 = clampTo(std::floor(minY) - 2.0, height);
    out.x1 = clampTo(std::ceil(maxX) + 2.0, width);
    out.y1 = clampTo(std::ceil(maxY) + 2.0, height);
    if (out.empty()) out = PixelRect{};
    return true;
}
