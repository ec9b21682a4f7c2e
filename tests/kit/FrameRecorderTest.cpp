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
        // The second frame starts in the state the first left, which the first did not.
        recordFrame(recorder, gl, Scene{});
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
    frame(640);  // starts in the state the first frame left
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
    recordFrame(recorder, gl, Scene{});
    gl.reset();
    ASSERT_FALSE(recordFrame(recorder, gl, Scene{}));
    drawScene(gl, Scene{});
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

namespace {

constexpr int kWidth = 100;
constexpr int kHeight = 80;

// A still square at the top left and a square of 10 x 10 moved to (x, y), drawn with the origin top
// left; an own scissor box when clip is set.
void drawSquares(GlBackend& gl, float x, float y, bool clip = false) {
    const float square[] = {0, 0, 10, 0, 0, 10, 10, 10};
    gl.enableClientState(GL_VERTEX_ARRAY);
    gl.vertexPointer(2, GL_FLOAT, 0, square);
    gl.drawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if (clip) {
        gl.enable(GL_SCISSOR_TEST);
        gl.scissor(0, 0, 55, kHeight);
    }
    gl.pushMatrix();
    gl.translatef(x, y, 0);
    gl.drawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl.popMatrix();
    if (clip) gl.disable(GL_SCISSOR_TEST);
    gl.disableClientState(GL_VERTEX_ARRAY);
}

bool squaresFrame(FrameRecorder& recorder, RecordingGlBackend& gl, float x, float y, bool kept, bool clip = false) {
    recorder.begin(gl, nullptr, kWidth, kHeight, true);
    drawSquares(recorder, x, y, clip);
    return recorder.end(false, kept);
}

// The damage found holds the expected one and is at most a pixel wider each side (rounding).
bool near(const PixelRect& found, const PixelRect& expected) {
    const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    return within(found.x0, expected.x0 - 1, expected.x0) && within(found.y0, expected.y0 - 1, expected.y0) &&
           within(found.x1, expected.x1, expected.x1 + 1) && within(found.y1, expected.y1, expected.y1 + 1);
}

std::vector<std::vector<double>> scissors(const RecordingGlBackend& gl) {
    std::vector<std::vector<double>> boxes;
    for (const auto& call : gl.calls("scissor")) boxes.push_back(call.args);
    return boxes;
}

TEST(FrameRecorderDamage, OnlyThePixelsOfTheDrawsThatChangedAreDrawnAgain) {
    struct Case {
        const char* what;
        float x, y;  // where the moving square goes from (50, 10)
        bool kept;   // the back buffer holds the last picture
        bool partial;
        PixelRect damage;  // GL's pixels: origin bottom left, two pixels of margin
    };
    const Case cases[] = {
        // From x 50..60, y 60..70 (counted from the bottom) to x 52..62: both with their margins.
        {"moved right", 52, 10, true, true, {48, 58, 64, 72}},
        {"moved down", 50, 30, true, true, {48, 38, 62, 72}},
        {"the back buffer lost the picture", 52, 10, false, false, {}},
        {"across most of the window", 50, 10 + 0.0f, true, false, {}},
    };
    for (const Case& c : cases) {
        RecordingGlBackend gl;
        FrameRecorder recorder;
        ASSERT_TRUE(squaresFrame(recorder, gl, 50, 10, true)) << c.what;
        EXPECT_FALSE(recorder.wasPartial()) << "the first frame is drawn whole";
        gl.reset();
        if (std::string(c.what) == "across most of the window") {
            // A square scaled over the window.
            recorder.begin(gl, nullptr, kWidth, kHeight, true);
            const float square[] = {0, 0, 10, 0, 0, 10, 10, 10};
            recorder.enableClientState(GL_VERTEX_ARRAY);
            recorder.vertexPointer(2, GL_FLOAT, 0, square);
            recorder.drawArrays(GL_TRIANGLE_STRIP, 0, 4);
            recorder.pushMatrix();
            recorder.scalef(9, 7, 1);
            recorder.drawArrays(GL_TRIANGLE_STRIP, 0, 4);
            recorder.popMatrix();
            recorder.disableClientState(GL_VERTEX_ARRAY);
            ASSERT_TRUE(recorder.end(false, c.kept));
        } else {
            ASSERT_TRUE(squaresFrame(recorder, gl, c.x, c.y, c.kept)) << c.what;
        }
        EXPECT_EQ(recorder.wasPartial(), c.partial) << c.what;
        EXPECT_EQ(gl.draws().size(), 2u) << c.what << ": the whole frame is replayed";
        if (!c.partial) {
            EXPECT_TRUE(scissors(gl).empty()) << c.what;
            continue;
        }
        const PixelRect& d = recorder.lastDamage();
        EXPECT_TRUE(near(d, c.damage)) << c.what << ": " << d.x0 << "," << d.y0 << " " << d.x1 << "," << d.y1;
        ASSERT_FALSE(scissors(gl).empty()) << c.what;
        EXPECT_EQ(scissors(gl).front(), (std::vector<double>{double(d.x0), double(d.y0), double(d.x1 - d.x0),
                                                             double(d.y1 - d.y0)}))
            << c.what;
        EXPECT_EQ(gl.callNames().front(), "enable") << c.what << ": the scissor test goes on first";
        EXPECT_EQ(gl.callNames().back(), "disable") << c.what << ": and off again after the frame";
    }
}

TEST(FrameRecorderDamage, TheFramesOwnScissorBoxIsNarrowedToTheDamage) {
    RecordingGlBackend gl;
    FrameRecorder recorder;
    ASSERT_TRUE(squaresFrame(recorder, gl, 50, 10, true, true));
    gl.reset();
    ASSERT_TRUE(squaresFrame(recorder, gl, 52, 10, true, true));
    ASSERT_TRUE(recorder.wasPartial());
    // The damage about x 48..64, y 58..72; the frame's box x 0..55 (narrowed when the test goes on,
    // under the box the frame before left, and when the box is set); once the test goes off, the
    // damage alone.
    const PixelRect& d = recorder.lastDamage();
    ASSERT_TRUE(near(d, PixelRect{48, 58, 64, 72}));
    const std::vector<double> damage = {double(d.x0), double(d.y0), double(d.x1 - d.x0), double(d.y1 - d.y0)};
    const std::vector<double> narrowed = {double(d.x0), double(d.y0), double(55 - d.x0), double(d.y1 - d.y0)};
    EXPECT_EQ(scissors(gl), (std::vector<std::vector<double>>{damage, narrowed, narrowed, damage}));
    for (const auto& call : gl.calls("disable")) EXPECT_EQ(call.args.front(), double(GL_SCISSOR_TEST)) << "once, at the end";
    EXPECT_EQ(gl.calls("disable").size(), 1u);
}

TEST(FrameRecorderDamage, AColourSetInAnEarlierFrameCountsForADrawWithoutColours) {
    RecordingGlBackend gl;
    FrameRecorder recorder;
    const auto frame = [&](float red, bool drawFirst) {
        recorder.begin(gl, nullptr, kWidth, kHeight, true);
        if (drawFirst) drawSquares(recorder, 50, 10);
        recorder.color4f(red, 0, 0, 1);
        return recorder.end(false, true);
    };
    ASSERT_TRUE(frame(1.0f, true));
    // The squares, drawn under the colour the frame before left, come out red, then green.
    gl.reset();
    ASSERT_TRUE(frame(0.0f, true)) << "the colour call itself differs";
    gl.reset();
    ASSERT_TRUE(frame(0.0f, true)) << "the squares differ: the colour they are drawn in changed";
    EXPECT_TRUE(recorder.wasPartial());
    EXPECT_TRUE(near(recorder.lastDamage(), PixelRect{0, 58, 62, 80}));
    gl.reset();
    EXPECT_FALSE(frame(0.0f, true)) << "the same again";
}

}  // namespace
