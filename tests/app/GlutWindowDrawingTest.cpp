/*
 * Checks that the window shows a new picture only when a frame differs from the one before, and
 * that it can copy the picture to the screen instead of swapping. A small application issues one
 * triangle per frame, the recording backend keeps the draws that really reached GL, and the fake
 * system counts swaps and copies. The tests change the corner, a texture or the window between
 * frames, run idle and then display, and compare the counts. The application's own draw counter
 * rises for skipped frames too, so it must not be mistaken for the backend's list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FakeGlutSystem.h"
#include "RecordingApp.h"
#include "graphics/RecordingGlBackend.h"
#include "kit/ofAppGlutWindow.h"
#include "kit/ofTexture.h"

namespace {

// An application that draws one triangle whose corner it can move, with a texture when it has one.
class TriangleApp : public RecordingApp {
  public:
    // The base call keeps the draw counter going; the GL calls after it are what one frame is
    // compared with the next by, so a new x or texture makes the frame differ.
    void draw() override {
        RecordingApp::draw();
        const float corner[] = {0, 0, x, 0, 0, 10};
        GlBackend& gl = ofGetGlBackend();
        gl.bindTexture(GL_TEXTURE_2D, texture);
        gl.enableClientState(GL_VERTEX_ARRAY);
        // GL holds only the pointer until drawArrays reads it, so corner has to live through that
        // call; the array is switched off before the local goes away.
        gl.vertexPointer(2, GL_FLOAT, 0, corner);
        gl.drawArrays(GL_TRIANGLES, 0, 3);
        gl.disableClientState(GL_VERTEX_ARRAY);
    }
    float x = 10.0f;
    GLuint texture = 0;
};

// A window over the fake system whose frames are drawn only when they change, its first frames
// (always drawn) behind it.
class GlutWindowDrawingTest : public ::testing::Test {
  public:
    // The texture is made after the window is set up, and its id is handed over before the
    // application starts, so all frames bind the same one.
    void SetUp() override {
        window.setDrawEveryFrame(false);
        window.setupOpenGL(800, 600, 0);
        drawnTexture.allocate(4, 4, GL_RGBA);
        app.texture = drawnTexture.getTextureData().textureID;
        window.startApp(&app);
        // The first three frames are swapped whatever they hold; the fourth repeats the third and
        // leaves the window settled.
        for (int i = 0; i < 4; ++i) frame();
        // Only the backend's record starts afresh here. The swap counter keeps its total, which is
        // why the tests compare differences.
        gl.reset();
    }
    // The idle pass has to come first: a display without one counts as a redraw the desktop asked
    // for and is swapped even when nothing changed.
    void frame() {
        window.idle();
        window.display();
    }
    // Runs n frames; answers how many were swapped.
    int swapsOver(int n) {
        const int before = system.swaps;
        for (int i = 0; i < n; ++i) frame();
        return system.swaps - before;
    }

    // Members are destroyed in reverse order, so the textures and the application go before the
    // window, and the window before the system it points to and the backend.
    RecordingGlBackend gl;
    FakeGlutSystem system;
    ofAppGlutWindow window{&system};
    TriangleApp app;
    ofTexture drawnTexture;
    ofTexture otherTexture;
};

TEST_F(GlutWindowDrawingTest, AFrameThatChangesNothingIsUpdatedButNeitherDrawnNorSwapped) {
    const int updates = app.updates;
    const int draws = app.draws;
    std::vector<bool> seen;
    window.setFrameObserver([&](int) { seen.push_back(window.wasFrameDrawn()); });
    EXPECT_EQ(swapsOver(5), 0);
    EXPECT_EQ(app.updates, updates + 5);
    EXPECT_EQ(app.draws, draws + 5) << "the application still goes through its drawing";
    EXPECT_TRUE(gl.draws().empty());
    EXPECT_EQ(seen, std::vector<bool>(5, false)) << "the observer sees every frame";

    app.x = 12.0f;
    EXPECT_EQ(swapsOver(1), 1);
    ASSERT_EQ(gl.draws().size(), 1u);
    // Index 2 is the x of the second corner: the list reads 0, 0, 12, 0, 0, 10.
    EXPECT_EQ(gl.draws()[0].positions[2], 12.0f);
    EXPECT_EQ(swapsOver(3), 0) << "drawn once, then still again";
}

TEST_F(GlutWindowDrawingTest, WindowChangesAndTextureChangesDrawTheFrame) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas capture nothing and reach the fixture through
        // the argument, which needs its members to be public.
        void (*change)(GlutWindowDrawingTest&);
        int swaps;  // from the change to five frames later
    };
    // 4 by 4 pixels of 4 bytes each, 64 in all, matching the size both textures are allocated
    // with.
    static const unsigned char pixels[4 * 4 * 4] = {};
    const Case cases[] = {
        {"nothing", [](GlutWindowDrawingTest&) {}, 0},
        {"a resize draws the next three frames",
         [](GlutWindowDrawingTest& t) { t.window.reshape(700, 500); }, 3},
        {"a display the desktop asked for (the window was uncovered)",
         [](GlutWindowDrawingTest& t) { t.window.display(); }, 1},
        {"a switch to full screen", [](GlutWindowDrawingTest& t) { t.window.setFullscreen(true); }, 1},
        {"a texture the frame draws with, filled between frames",
         [](GlutWindowDrawingTest& t) { t.drawnTexture.loadData(pixels, 4, 4, GL_RGBA); }, 1},
        {"a texture the frame draws with, deleted and made again",
         [](GlutWindowDrawingTest& t) {
             t.drawnTexture.clear();
             t.drawnTexture.allocate(4, 4, GL_RGBA);
             // The application holds a copy of the id, which may differ after the texture is made
             // again.
             t.app.texture = t.drawnTexture.getTextureData().textureID;
         },
         2},  // the frame after starts with the new texture bound, which it compares too
        {"a texture the frame does not draw with, made and filled",
         [](GlutWindowDrawingTest& t) {
             t.otherTexture.allocate(4, 4, GL_RGBA);
             t.otherTexture.loadData(pixels, 4, 4, GL_RGBA);
         },
         0},
    };
    for (const Case& c : cases) {
        // Taken before the change, because a change can swap by itself, as the direct display
        // does.
        const int before = system.swaps;
        c.change(*this);
        swapsOver(5);
        EXPECT_EQ(system.swaps - before, c.swaps) << c.what;
        // Undoes the full screen case. The five uncounted frames outlast the three that a resize
        // draws, so the next case starts from a settled window.
        window.setFullscreen(false);
        swapsOver(5);
    }
}

// The four unchanged frames all reach the backend. Once the switch is off again the picture on
// screen is still the same, so nothing more is swapped.
TEST_F(GlutWindowDrawingTest, DrawingEveryFrameSwapsEachOne) {
    window.setDrawEveryFrame(true);
    EXPECT_EQ(swapsOver(4), 4);
    EXPECT_EQ(gl.draws().size(), 4u);
    window.setDrawEveryFrame(false);
    EXPECT_EQ(swapsOver(4), 0);
}

TEST_F(GlutWindowDrawingTest, AnObserverCanHaveASkippedFrameDrawnToReadIt) {
    std::vector<size_t> drawsSeen;
    window.setFrameObserver([&](int frame) {
        // The request is made from inside the observer, while the frame just skipped can still be
        // drawn; it then counts as a swap as well.
        if (frame % 2 == 0) window.drawSkippedFrame();
        drawsSeen.push_back(gl.draws().size());
    });
    const int frameBefore = window.getFrameNum();
    const int swaps = swapsOver(4);
    // Four frames in a row hold two even numbers wherever the count starts.
    EXPECT_EQ(swaps, 2);
    ASSERT_EQ(drawsSeen.size(), 4u);
    // Frames 1 and 3 after the first four are skipped, 2 and 4 drawn on request.
    const bool evenFirst = (frameBefore + 1) % 2 == 0;
    // The backend's list adds up over the frames. With an even number first, the requests fall on
    // the first and third frame, giving 1, 1, 2, 2; otherwise on the second and fourth, giving 0,
    // 1, 1, 2.
    EXPECT_EQ(drawsSeen, evenFirst ? (std::vector<size_t>{1, 1, 2, 2}) : (std::vector<size_t>{0, 1, 1, 2}));
    ASSERT_FALSE(gl.draws().empty());
    EXPECT_EQ(gl.draws().back().positions, (std::vector<float>{0, 0, 10, 0, 0, 10}));
}

}  // namespace

namespace {

// Follows one window through swaps, a whole copy, a partial copy, a resize and a refused copy.
// Each step relies on what the one before left in the back buffer, so their order matters.
TEST(GlutWindowCopying, WithoutSwapControlPicturesAreCopiedAndOnlyTheChangedPartOnceTheBackBufferHoldsOne) {
    RecordingGlBackend gl;
    FakeGlutSystem system;
    system.copyAvailable = true;
    ofAppGlutWindow window{&system};
    window.setDrawEveryFrame(false);
    window.setupOpenGL(800, 600, 0);
    TriangleApp app;
    window.startApp(&app);
    const auto frame = [&] {
        window.idle();
        window.display();
    };
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(system.swaps, 3) << "the first frames, while the window settles, are swapped";
    EXPECT_TRUE(system.copies.empty()) << "the fourth is the third again";

    app.x = 5.0f;
    frame();
    ASSERT_EQ(system.copies.size(), 1u);
    EXPECT_EQ(system.copies.front(), (std::vector<int>{0, 0, 800, 600})) << "after a swap, copied whole";
    EXPECT_FALSE(window.wasFramePartial());

    // Emptied so that the front entry is the copy made by the next frame.
    system.copies.clear();
    app.x = 30.0f;
    frame();
    EXPECT_TRUE(window.wasFramePartial());
    ASSERT_EQ(system.copies.size(), 1u);
    // The triangle's corner went from x 5 to 30 at the window's top (GL rows count from the bottom).
    const std::vector<int>& shown = system.copies.front();
    // The rectangle is x, y, width, height. It must cover x 0 to 30 and reach the top row, yet may
    // be a little larger than the change: 0, 590, 30, 10 would pass, while the whole window fails
    // on its width.
    EXPECT_LE(shown[0], 0);
    EXPECT_GE(shown[0] + shown[2], 30);
    EXPECT_LT(shown[2], 40);
    EXPECT_GE(shown[1] + shown[3], 600);
    EXPECT_LT(shown[3], 20);
    EXPECT_EQ(system.swaps, 3);

    // A resize swaps while the window settles, then copies whole.
    system.copies.clear();
    window.reshape(640, 480);
    for (int i = 0; i < 3; ++i) frame();
    // The three swaps from the start plus one for each frame after the resize.
    EXPECT_EQ(system.swaps, 6);
    EXPECT_TRUE(system.copies.empty());
    app.x = 15.0f;
    frame();
    ASSERT_EQ(system.copies.size(), 1u);
    EXPECT_EQ(system.copies.front(), (std::vector<int>{0, 0, 640, 480}));

    // A copy the display refuses is made up for by a swap; the next picture is whole.
    system.copyWorks = false;
    app.x = 20.0f;
    frame();
    EXPECT_EQ(system.swaps, 7);
    system.copyWorks = true;
    // The fake records refused copies too, so the list is emptied before the next one is counted.
    system.copies.clear();
    app.x = 25.0f;
    frame();
    ASSERT_EQ(system.copies.size(), 1u);
    // The swap that replaced the refused copy means the back buffer can't be relied on, so a
    // partial copy has to wait for another whole one.
    EXPECT_EQ(system.copies.front(), (std::vector<int>{0, 0, 640, 480}));
}

}  // namespace
