#pragma once

#include <cstddef>
#include <cstdint>

// The kit's drawing state and primitives: the current colour, fill and rectangle mode (the style),
// the style stack, filled and outlined rectangles, the model-view matrix stack and blending. Main
// (drawing) thread only; every call goes through the GL backend (kit/GlBackend.h).

struct ofColor {
    unsigned char r = 255;
    unsigned char g = 255;
    unsigned char b = 255;
    unsigned char a = 255;

    constexpr bool operator==(const ofColor& o) const = default;
};

enum ofRectMode : int {
    OF_RECTMODE_CORNER = 0,
    OF_RECTMODE_CENTER = 1,
};

enum ofBlendMode : int {
    OF_BLENDMODE_DISABLED = 0,
    OF_BLENDMODE_ALPHA = 1,
    OF_BLENDMODE_ADD = 2,
};

struct ofStyle {
    ofColor color;
    bool fill = true;
    ofRectMode rectMode = OF_RECTMODE_CORNER;
    ofBlendMode blendMode = OF_BLENDMODE_DISABLED;
};

// Colour channels 0 to 255; values outside are clamped.
void ofSetColor(int r, int g, int b, int a = 255);
void ofSetColor(const ofColor& color);
// A colour written as 0xAARRGGBB, as the data files write colours.
void ofSetColorARGB(uint32_t argb);
const ofStyle& ofGetStyle();
// Saves the style; ofPopStyle puts the saved one back and applies it (an empty stack does nothing).
void ofPushStyle();
void ofPopStyle();
void ofFill();
void ofNoFill();
void ofSetRectMode(ofRectMode mode);

// A rectangle with the current fill, colour and rectangle mode.
void ofRect(float x, float y, float width, float height);
void ofRect(float x, float y, float z, float width, float height);

void ofPushMatrix();
void ofPopMatrix();
void ofTranslate(float x, float y, float z = 0.0f);
void ofScale(float x, float y, float z = 1.0f);
void ofRotate(float degrees, float x, float y, float z);
void ofRotateZ(float degrees);
// A column-major 4 x 4 matrix multiplied onto the current one.
void ofMultMatrix(const float* matrix);

void ofEnableBlendMode(ofBlendMode mode);
void ofEnableAlphaBlending();
void ofDisableAlphaBlending();

// Viewport over the whole window and a projection with the origin top left, y downward, one unit
// per pixel; the model-view matrix is reset.
void ofSetupScreen(int width, int height);

// Colour modulation: every colour set is drawn multiplied, channel by channel, by the modulation in
// force, so the tint and alpha of a parent apply to everything drawn under it. A push multiplies
// the modulation by the colour (each channel / 255), a pop restores the one before; both set the
// draw colour again. A pop with nothing pushed changes nothing.
void pushColorModulation(uint32_t argb);
void pushColorModulation(int r, int g, int b, int a);
void popColorModulation();
// The modulation in force as 0xAARRGGBB, each channel rounded to the nearest step.
uint32_t currentColorModulation();
std::size_t colorModulationDepth();

// The colour last given to GL (the draw colour times the modulation), as four factors 0 to 1.
const float* ofAppliedColour();

// Puts the style, the modulation and their stacks back to their initial state (a fresh drawing
// context).
void ofResetDrawingState();
