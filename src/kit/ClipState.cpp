#include "kit/ClipState.h"

#include <vector>

#include "kit/GlBackend.h"

namespace {

ClipState g_current;
std::vector<ClipState> g_stack;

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
    GlBackend& gl = ofGetGlBackend();
    gl.enable(GL_SCISSOR_TEST);
    gl.scissor(static_cast<GLint>(rect.x), static_cast<GLint>(screenHeight - (rect.y + rect.height)),
               static_cast<GLsizei>(rect.width), static_cast<GLsizei>(rect.height));
    g_current = ClipState{true, screenHeight, rect};
}

bool getClipRect(ofRectangle& rect) {
    if (!g_current.active) return false;
    rect = g_current.rect;
    return true;
}

void clearClipRect() {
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
