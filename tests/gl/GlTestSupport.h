#pragma once

#include <GL/glew.h>
// GLEW must come before the other OpenGL headers.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "../graphics/GraphicsTestSupport.h"
#include "kit/QuadBatch.h"
#include "kit/ofGraphics.h"

constexpr int kWindowWidth = 256;
constexpr int kWindowHeight = 192;

// The frame drawn so far (pending quads drawn first) as RGBA bytes of the whole window, the bottom
// row first, as GL reads it.
inline std::vector<unsigned char> readWindowPixels() {
    flushQuadBatch();  // the end of the frame
    glFinish();
    std::vector<unsigned char> rgba(static_cast<size_t>(kWindowWidth) * kWindowHeight * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWindowWidth, kWindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// One small double-buffered OpenGL 2.1 compatibility window for the process, drawn into and read
// back from its back buffer. glutInit ends the process when there is no display: these tests run
// under scripts/with-xvfb.
inline void ensureGlContext() {
    static bool made = false;
    if (made) return;
    int argc = 1;
    char name[] = "test_gl";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitContextVersion(2, 1);
    glutInitContextProfile(GLUT_COMPATIBILITY_PROFILE);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutInitWindowSize(kWindowWidth, kWindowHeight);
    glutCreateWindow("test_gl");
    glewInit();
    made = true;
}

// A fresh frame: a y-down pixel projection over the window, cleared to opaque black.
class GlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureGlContext();
        resetDrawingLayer();
        ofSetupScreen(kWindowWidth, kWindowHeight);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ofSetColor(255, 255, 255);
    }
    void TearDown() override {
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        resetDrawingLayer();
    }

    // The pixel at window position (x, y), y counted from the top.
    static std::array<int, 4> pixel(int x, int y) {
        flushQuadBatch();  // the end of the frame
        glFinish();
        unsigned char p[4] = {0, 0, 0, 0};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, kWindowHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }
    static ::testing::AssertionResult near(const std::array<int, 4>& got, std::array<int, 3> want,
                                           int slack = 2) {
        for (int i = 0; i < 3; ++i) {
            if (std::abs(got[i] - want[i]) > slack) {
                return ::testing::AssertionFailure()
                       << "got (" << got[0] << ", " << got[1] << ", " << got[2] << "), want (" << want[0]
                       << ", " << want[1] << ", " << want[2] << ")";
            }
        }
        return ::testing::AssertionSuccess();
    }
};
