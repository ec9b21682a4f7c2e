#pragma once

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

// Puts the style and its stack back to their initial state (a fresh drawing context).
void ofResetDrawingState();
