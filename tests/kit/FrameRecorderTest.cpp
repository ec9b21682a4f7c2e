#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/RecordingGlBackend.h"
#include "kit/FrameRecorder.h"

namespace {

// What a frame draws: an interleaved textured quad strip and a plain coloured triangle, each part
// open to change.
struct Scene {
    float shift = 0.0f;  // moves the strip's second vertex
    GLuint texture = 7;
    float red = 1.0f;
    unsigned char alpha = 255;
    float matrixCorner = 1.0f;
    // Where the arrays sit in memory is not what is drawn.
    int arrayOffset = 0;
};

struct Vertex {
    float x, y, u, v;
};

void drawScene(GlBackend& gl, const Scene& scene) {
    std::vector<Vertex> strip(8 + static_cast<size_t>(scene.arrayOffset));
    Vertex* quad = strip.data() + scene.arrayOffset;
    // Vertex 0 lies before the range drawn.
    const Vertex values[] = {{-9, -9, 0, 0}, {0, 0, 0, 0}, {10 + scene.shift, 0, 1, 0}, {0, 10, 0, 1}, {10, 10, 1, 1}};
    for (int i = 0; i < 5; ++i) quad[i] = values[i];
    gl.matrixMode(GL_MODELVIEW);
    gl.pushMatrix();
    gl.translatef(3, 4, 0);
    GLfloat matrix[16] = {scene.matrixCorner, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    gl.multMatrixf(matrix);
    gl.enable(GL_TEXTURE_2D);
    gl.bindTexture(GL_TEXTURE_2D, scene.texture);
    gl.color4f(scene.red, 1, 1, 1);
    gl.enableClientState(GL_VERTEX_ARRAY);
    gl.enableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.vertexPointer(2, GL_FLOAT, sizeof(Vertex), &quad[0].x);
    gl.texCoordPointer(2, GL_FLOAT, sizeof(Vertex), &quad[0].u);
    gl.drawArrays(GL_TRIANGLE_STRIP, 1, 4);
    // The caller's arrays change once the draw is made.
    for (int i = 0; i < 5; ++i) quad[i] = Vertex{99, 99, 99, 99};
    gl.disableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.disable(GL_TEXTURE_2D);
    gl.popMatrix();

    const std::vector<float> triangle = {0, 0, 5, 0, 0, 5};
    const std::vector<unsigned char> colours = {255, 0, 0, scene.alpha, 0, 255, 0, scene.alpha, 0, 0, 255, scene.alpha};
    gl.enableClientState(GL_COLOR_ARRAY);
    gl.vertexPointer(2, GL_FLOAT, 0, triangle.data());
    gl.colorPointer(4, GL_UNSIGNED_BYTE, 0, colours.data());
    gl.scissor(1, 2, 30, 40);
    gl.drawArrays(GL_TRIANGLES, 0, 3);
    gl.disableClientState(GL_COLOR_ARRAY);
    gl.disableClientState(GL_VERTEX_ARRAY);
}

// The calls that set GL state or draw, without where the arrays point (the recorder hands over
// copies).
std::vector<std::string> stateCalls(const RecordingGlBackend& gl) {
    std::vector<std::string> names;
    for (const std::string& name : gl.callNames())
        if (name.find("Pointer") == std::string::npos) names.push_back(name);
    return names;
}

bool sameDraws(const std::vector<RecordingGlBackend::Draw>& a, const std::vector<RecordingGlBackend::Draw>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].mode != b[i].mode || a[i].count != b[i].count || a[i].boundTexture != b[i].boundTexture ||
            a[i].positions != b[i].positions || a[i].texCoords != b[i].texCoords || a[i].colours != b[i].colours)
            return false;
    }
    return true;
}

// Draws one frame through the recorder onto target; answers whether it was drawn.
bool recordFrame(FrameRecorder& recorder, GlBackend& target, const Scene& scene, int* prologues = nullptr,
                 bool force = false) {
    recorder.begin(target, [&target, prologues] {
        if (prologues) ++*prologues;
        target.viewport(0, 0, 64, 48);
    });
    drawScene(recorder, scene);
    return recorder.end(force);
}

TEST(FrameRecorder, AFrameDrawnLaterDrawsWhatDrawingAtOnceDraws) {
    RecordingGlBackend direct;
    drawScene(direct, Scene{});
    RecordingGlBackend later;
    FrameRecorder recorder;
    int prologues = 0;
    recorder.begin(later, [&] {
        ++prologues;
        later.viewport(0, 0, 64, 48);
    });
    drawScene(recorder, Scene{});
    EXPECT_EQ(later.callCount(), 0u) << "nothing reaches the backend before the frame ends";
    ASSERT_TRUE(recorder.end(false)) << "the first frame differs from none";
    EXPECT_EQ(prologues, 1);

    std::vector<std::string> expected = stateCalls(direct);
    expected.insert(expected.begin(), "viewport");
    EXPECT_EQ(stateCalls(later), expected);
    EXPECT_TRUE(sameDraws(later.draws(), direct.draws()));
    ASSERT_EQ(later.draws().size(), 2u);
    EXPECT_EQ(later.draws()[0].positions, (std::vector<float>{0, 0, 10, 0, 0, 10, 10, 10}));
}

TEST(FrameRecorder, OnlyAFrameThatDiffersFromTheOneBeforeIsDrawn) {
    struct Case {
        const char* what;
        Scene scene;
        bool drawn;
    };
    Scene moved;
    moved.arrayOffset = 3;
    Scene shifted;
    shifted.shift = 0.25f;
    Scene otherTexture;
    otherTexture.texture = 8;
    Scene redder;
    redder.red = 0.5f;
    Scene fainter;
    fainter.alpha = 254;
    Scene turned;
    turned.matrixCorner = -1.0f;
    const Case cases[] = {
        {"the same frame", Scene{}, false},        {"the same arrays elsewhere in memory", moved, false},
        {"one vertex moved", shifted, true},       {"another texture", otherTexture, true},
        {"another colour", redder, true},          {"another vertex colour", fainter, true},
        {"another matrix", turned, true},
    };
    for (const Case& c : cases) {
        RecordingGlBackend gl;
        FrameRecorder recorder;
        ASSERT_TRUE(recordFrame(recorder, gl, Scene{}));
        gl.reset();
        int prologues = 0;
        EXPECT_EQ(recordFrame(recorder, gl, c.scene, &prologues), c.drawn) << c.what;
        EXPECT_EQ(gl.draws().size(), c.drawn ? 2u : 0u) << c.what;
        EXPECT_EQ(prologues, c.drawn ? 1 : 0) << c.what;
        // Told to, it draws an unchanged frame all the same.
        gl.reset();
        EXPECT_TRUE(recordFrame(recorder, gl, c.scene, &prologues, true)) << c.what;
        EXPECT_EQ(gl.draws().size(), 2u) << c.what;
    }
}

TEST(FrameRecorder, NotedBytesAreComparedWithTheFrame) {
    RecordingGlBackend gl;
    FrameRecorder recorder;
    const auto frame = [&](int width) {
        recorder.begin(gl, nullptr);
        recorder.note(&width, sizeof width);
        drawScene(recorder, Scene{});
        return recorder.end(false);
    };
    EXPECT_TRUE(frame(640));
    EXPECT_FALSE(frame(640));
    EXPECT_TRUE(frame(800));
    EXPECT_FALSE(frame(800));
}

TEST(FrameRecorder, AnUploadDrawsWhatCameBeforeItAndLetsTheRestThrough) {
    RecordingGlBackend gl;
    FrameRecorder recorder;
    ASSERT_TRUE(recordFrame(recorder, gl, Scene{}));
    gl.reset();
    // The same frame again, but with a texture filled in its middle.
    int prologues = 0;
    recorder.begin(gl, [&] { ++prologues; });
    recorder.color4f(1, 0, 0, 1);
    EXPECT_EQ(gl.callCount(), 0u);
    const unsigned char pixel[4] = {1, 2, 3, 4};
    recorder.texSubImage2D(GL_TEXTURE_2D, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(prologues, 1);
    EXPECT_TRUE(recorder.isLive());
    EXPECT_EQ(gl.callNames(), (std::vector<std::string>{"color4f", "texSubImage2D"}));
    recorder.popMatrix();
    EXPECT_EQ(gl.callNames().back(), "popMatrix") << "after the upload calls are made as they come";
    recorder.deleteTexture(3);
    EXPECT_EQ(gl.callNames().back(), "deleteTexture");
    EXPECT_TRUE(recorder.end(false));
    EXPECT_EQ(prologues, 1);
    EXPECT_EQ(gl.uploads().size(), 1u);
}

TEST(FrameRecorder, ASkippedFrameCanBeDrawnAgain) {
    RecordingGlBackend gl;
    FrameRecorder recorder;
    ASSERT_TRUE(recordFrame(recorder, gl, Scene{}));
    const std::vector<RecordingGlBackend::Draw> first = gl.draws();
    gl.reset();
    ASSERT_FALSE(recordFrame(recorder, gl, Scene{}));
    int prologues = 0;
    recorder.begin(gl, [&] { ++prologues; });
    drawScene(recorder, Scene{});
    ASSERT_FALSE(recorder.end(false));
    recorder.drawAgain();
    EXPECT_EQ(prologues, 1);
    EXPECT_TRUE(sameDraws(gl.draws(), first));
}

}  // namespace
