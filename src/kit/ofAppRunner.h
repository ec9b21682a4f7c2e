#pragma once

class ofAppGlutWindow;
class ofBaseApp;

// The kit's entry calls: the current window and application, and what other code asks of them.

// Makes the window the current one and creates its OpenGL window (mode 0 window, 1 full screen,
// 2 game mode).
void ofSetupOpenGL(ofAppGlutWindow* window, int width, int height, int screenMode);
// Runs the application in the current window until the main loop ends, then runs the exit
// handler. The kit owns the application from here: the exit handler deletes it.
void ofRunApp(ofBaseApp* app);
// Calls the application's exit and deletes it; runs once, after the main loop or at process exit,
// whichever comes first.
void ofExitHandler();

ofAppGlutWindow* ofGetWindowPtr();
ofBaseApp* ofGetAppPtr();

// These do nothing without a current window.
void ofSetFrameRate(float rate);
void ofSetFullscreen(bool fullscreen);
void ofToggleFullscreen();

// The colour each frame is cleared with (0 to 255 per channel).
void ofBackground(int r, int g, int b);
const float* ofBgColorPtr();
// Whether each frame is cleared before it is drawn (on by default).
void ofSetBackgroundAuto(bool automatic);
bool ofbClearBg();
