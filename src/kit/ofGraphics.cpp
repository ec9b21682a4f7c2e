/*
 * Keeps the drawing state on the CPU and passes it on to the GL backend. The style holds the
 * colour as it was set, while GL gets it multiplied by the modulation, so a change to either sends
 * the colour again. Matrix calls go to a shadow matrix as well as to GL, and the two have to stay
 * in step. Queued quads are flushed before a blend change, a new projection or a rectangle, which
 * keeps the drawing order.
 */
#include "kit/ofGraphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "kit/GlBackend.h"
#include "kit/QuadBatch.h"

namespace {

ofStyle g_style;
std::vector<ofStyle> g_styleStack;

struct Modulation {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};
Modulation g_modulation;
std::vector<Modulation> g_modulationStack;

unsigned char clampChannel(int v) {
    return static_cast<unsigned char>(std::clamp(v, 0, 255));
}

// The colour last given to GL; pending quads are drawn in it.
std::array<float, 4> g_applied{1.0f, 1.0f, 1.0f, 1.0f};

// Leaves g_style.color unmodulated, so the product can be worked out afresh whenever the
// modulation changes. A channel of 200 under a factor of 0.5 reaches GL as about 0.39.
void applyColor(const ofColor& c) {
    const Modulation& m = g_modulation;
    const std::array<float, 4> colour{c.r / 255.0f * m.r, c.g / 255.0f * m.g, c.b / 255.0f * m.b,
                                      c.a / 255.0f * m.a};
    g_applied = colour;
    ofGetGlBackend().color4f(colour[0], colour[1], colour[2], colour[3]);
}

}  // namespace

const float* ofAppliedColour() {
    return g_applied.data();
}

namespace {

float channelFactor(int v) {
    return static_cast<float>(std::clamp(v, 0, 255)) / 255.0f;
}

// The cast truncates, so the added half makes it round: 0.5 becomes 127.5 + 0.5 = 128, not 127.
unsigned channelByte(float f) {
    return static_cast<unsigned>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void applyBlendMode(ofBlendMode mode) {
    // Quads still queued were meant for the old blend mode and would otherwise be drawn with the
    // new one.
    flushQuadBatch();
    GlBackend& gl = ofGetGlBackend();
    switch (mode) {
        case OF_BLENDMODE_ALPHA:
            gl.enable(GL_BLEND);
            gl.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case OF_BLENDMODE_ADD:
            gl.enable(GL_BLEND);
            // Adds the source, scaled by its alpha, to what is already there, so black or fully
            // transparent pixels change nothing.
            gl.blendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        default:
            gl.disable(GL_BLEND);
            break;
    }
}

}  // namespace

void ofSetColor(int r, int g, int b, int a) {
    ofSetColor(ofColor{clampChannel(r), clampChannel(g), clampChannel(b), clampChannel(a)});
}

void ofSetColor(const ofColor& color) {
    g_style.color = color;
    applyColor(color);
}

void ofSetColorARGB(uint32_t argb) {
    // 0x80FF0000 splits into alpha 128, red 255, green 0 and blue 0. The top byte needs no mask
    // because the value is unsigned and 32 bits wide.
    ofSetColor(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
               static_cast<int>(argb & 0xFF), static_cast<int>(argb >> 24));
}

const ofStyle& ofGetStyle() {
    return g_style;
}

void ofPushStyle() {
    g_styleStack.push_back(g_style);
}

void ofPopStyle() {
    if (g_styleStack.empty()) return;
    g_style = g_styleStack.back();
    g_styleStack.pop_back();
    // Colour and blending also live in GL and have to be sent again; fill and rectangle mode are
    // only read when ofRect draws. The modulation is not part of the style, so the restored colour
    // is drawn under the one now in force.
    applyColor(g_style.color);
    applyBlendMode(g_style.blendMode);
}

void ofFill() {
    g_style.fill = true;
}
void ofNoFill() {
    g_style.fill = false;
}
void ofSetRectMode(ofRectMode mode) {
    g_style.rectMode = mode;
}

void ofRect(float x, float y, float width, float height) {
    ofRect(x, y, 0.0f, width, height);
}

void ofRect(float x, float y, float z, float width, float height) {
    // In centre mode x and y name the middle: x = 100 with a width of 40 covers 80 to 120.
    if (g_style.rectMode == OF_RECTMODE_CENTER) {
        x -= width * 0.5f;
        y -= height * 0.5f;
    }
    flushQuadBatch();
    GlBackend& gl = ofGetGlBackend();
    // Filled: a strip of two triangles; outlined: the four edges as a loop.
    const GLfloat strip[] = {x, y, z, x + width, y, z, x, y + height, z, x + width, y + height, z};
    // A strip zigzags between the top and bottom edges, while a loop walks round the corners; the
    // strip's order used for the outline would draw two diagonals.
    const GLfloat loop[] = {x, y, z, x + width, y, z, x + width, y + height, z, x, y + height, z};
    gl.enableClientState(GL_VERTEX_ARRAY);
    gl.vertexPointer(3, GL_FLOAT, 0, g_style.fill ? strip : loop);
    gl.drawArrays(g_style.fill ? GL_TRIANGLE_STRIP : GL_LINE_LOOP, 0, 4);
    gl.disableClientState(GL_VERTEX_ARRAY);
}

void ofPushMatrix() {
    shadowMatrixPush();
    ofGetGlBackend().pushMatrix();
}
void ofPopMatrix() {
    shadowMatrixPop();
    ofGetGlBackend().popMatrix();
}
void ofTranslate(float x, float y, float z) {
    // Column-major, as GL expects: the offset stands in elements 12 to 14.
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    shadowMatrixMultiply(m);
    ofGetGlBackend().translatef(x, y, z);
}
void ofScale(float x, float y, float z) {
    const float m[16] = {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1};
    shadowMatrixMultiply(m);
    ofGetGlBackend().scalef(x, y, z);
}
void ofRotate(float degrees, float x, float y, float z) {
    // The rotation about the axis (x, y, z) that glRotatef builds.
    const float length = std::sqrt(x * x + y * y + z * z);
    // A zero axis has no direction and would divide by zero, so the shadow matrix is then left as
    // it is.
    if (length > 0.0f) {
        const float ax = x / length;
        const float ay = y / length;
        const float az = z / length;
        const float radians = degrees * 3.14159265358979f / 180.0f;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        const float k = 1.0f - c;
        // Each group of four is one column. For 90 degrees about z, c is 0 and s is 1, so the
        // first column is (0, 1, 0, 0): the x axis turns onto y, which is clockwise on a screen
        // with y downward.
        const float m[16] = {ax * ax * k + c,
                             ay * ax * k + az * s,
                             ax * az * k - ay * s,
                             0.0f,
                             ax * ay * k - az * s,
                             ay * ay * k + c,
                             ay * az * k + ax * s,
                             0.0f,
                             ax * az * k + ay * s,
                             ay * az * k - ax * s,
                             az * az * k + c,
                             0.0f,
                             0.0f,
                             0.0f,
                             0.0f,
                             1.0f};
        shadowMatrixMultiply(m);
    }
    ofGetGlBackend().rotatef(degrees, x, y, z);
}
void ofRotateZ(float degrees) {
    ofRotate(degrees, 0.0f, 0.0f, 1.0f);
}
void ofMultMatrix(const float* matrix) {
    shadowMatrixMultiply(matrix);
    ofGetGlBackend().multMatrixf(matrix);
}

void ofEnableBlendMode(ofBlendMode mode) {
    // Recorded in the style as well, so that ofPopStyle can bring the mode back.
    g_style.blendMode = mode;
    applyBlendMode(mode);
}
void ofEnableAlphaBlending() {
    ofEnableBlendMode(OF_BLENDMODE_ALPHA);
}
void ofDisableAlphaBlending() {
    ofEnableBlendMode(OF_BLENDMODE_DISABLED);
}

void ofSetupScreen(int width, int height) {
    flushQuadBatch();
    shadowMatrixIdentity();
    GlBackend& gl = ofGetGlBackend();
    gl.viewport(0, 0, width, height);
    gl.matrixMode(GL_PROJECTION);
    gl.loadIdentity();
    // Bottom is given as height and top as 0, which turns y downward: at 800 x 600, (0, 0) is the
    // top left corner and (800, 600) the bottom right.
    gl.ortho(0.0, width, height, 0.0, -1.0, 1.0);
    // Model-view is left as the current mode, since the push, translate and rotate calls act on
    // whichever matrix is selected.
    gl.matrixMode(GL_MODELVIEW);
    gl.loadIdentity();
}

void pushColorModulation(uint32_t argb) {
    pushColorModulation(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                        static_cast<int>(argb & 0xFF), static_cast<int>(argb >> 24));
}

void pushColorModulation(int r, int g, int b, int a) {
    g_modulationStack.push_back(g_modulation);
    // Nested pushes multiply: alpha 128 pushed twice leaves a factor of about 0.25.
    g_modulation.r *= channelFactor(r);
    g_modulation.g *= channelFactor(g);
    g_modulation.b *= channelFactor(b);
    g_modulation.a *= channelFactor(a);
    applyColor(g_style.color);
}

void popColorModulation() {
    if (g_modulationStack.empty()) return;
    // Restores the saved copy instead of dividing the factor out, which could not undo a push with
    // a channel of 0.
    g_modulation = g_modulationStack.back();
    g_modulationStack.pop_back();
    applyColor(g_style.color);
}

uint32_t currentColorModulation() {
    const Modulation& m = g_modulation;
    return (channelByte(m.a) << 24) | (channelByte(m.r) << 16) | (channelByte(m.g) << 8) | channelByte(m.b);
}

std::size_t colorModulationDepth() {
    return g_modulationStack.size();
}

// Queued quads are dropped, not drawn. No colour or blend call is made here; white and blending
// off are what a fresh GL context starts with.
void ofResetDrawingState() {
    discardQuadBatch();
    shadowMatrixReset();
    g_applied = {1.0f, 1.0f, 1.0f, 1.0f};
    g_style = ofStyle{};
    g_styleStack.clear();
    g_modulation = Modulation{};
    g_modulationStack.clear();
}
