#pragma once

#include <cstddef>

#include "kit/ofRectangle.h"

// The clip rectangle of the drawing layer: one current state and a stack of saved copies. The
// rectangle is in window pixels, y downward; it is applied as the OpenGL scissor box. Main thread.
struct ClipState {
    bool active = false;
    // The window height used to flip y for the scissor box.
    float screenHeight = 0.0f;
    ofRectangle rect;
};

// Saves a copy of the current state.
void pushClipState();
// Makes the saved state current and applies it; an empty stack changes nothing.
void popClipState();
// Enables the scissor test with the rectangle and records it as the current state.
void setClipRect(float screenHeight, const ofRectangle& rect);
// True, with the rectangle, when a clip is in force.
bool getClipRect(ofRectangle& rect);
// Flushes pending drawing, disables the scissor test and marks the current state inactive.
void clearClipRect();

const ClipState& currentClipState();
std::size_t clipStackDepth();
