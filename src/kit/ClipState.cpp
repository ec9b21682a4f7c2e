#include "kit/ClipState.h"

#include <algorithm>
#include <vector>

#include "kit/GlBackend.h"
#include "kit/QuadBatch.h"

namespace {

ClipState g_current;
std::vector<ClipState> g_stack;

// A pixel coordinate as GL takes it: not-a-number gives 0, values beyond the range the nearest
// bound (GL clamps boxes to the window anyway).
GLint toPixel(float v) {
    constexpr float kLimit = 1073741824.0f;  // 2^30
    if (!(v == v)) return 0;
    if (v >= kLimit) return static_cast<GLint>(kLimit);
    if (v <= -kLimit) return -static_cast<GLint>(kLimit);
    return static_cast<GLint>(v);
}

}  // namespace

void pushClipState() {
    g_stack.push_back(g_current);
}

void popClipState() {
    if (g_stack.empty()) return;
    ClipState saved = g_stack.back();
    g_stack.pop_back();
    if (saved.active) {
        setClipRect(saved.screenHeight, saved.rect);
    } else {
        clearClipRect();
    }
}

void setClipRect(float screenHeight, const ofRectangle& rect) {
    flushQuadBatch();
    GlBackend& gl = ofGetGlBackend();
    gl.enable(GL_SCISSOR_TEST);
    // A negative or unreadable size is an empty box: nothing drawn inside the clip shows.
    gl.scissor(toPixel(rect.x), toPixel(screenHeight - (rect.y + rect.height)),
               std::max(0, toPixel(rect.width)), std::max(0, toPixel(rect.height)));
    g_current = ClipState{true, screenHeight, rect};
}

bool getClipRect(ofRectangle& rect) {
    if (!g_current.active) return false;
    rect = g_current.rect;
    return true;
}

void clearClipRect() {
    flushQuadBatch();
    GlBackend& gl = ofGetGlBackend();
    gl.flush();
    gl.disable(GL_SCISSOR_TEST);
    g_current.active = false;
}

const ClipState& currentClipState() {
    return g_current;
}
std::size_t clipStackDepth() {
    return g_stack.size();
}
