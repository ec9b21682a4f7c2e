#include <gtest/gtest.h>

#include <memory>

#include "RecordingGlBackend.h"
#include "graphics/GraphicsServices.h"
#include "graphics/OGLVertexBuffer.h"
#include "kit/ofImage.h"
#include "platform/desktop/SteamDevice.h"

namespace {

// An image whose texture data the test sets by hand.
class FakeTextured : public ofBaseHasTexture {
  public:
    // The last two fields are the share of the storage that the picture covers: 100 by 50 inside
    // 128 by 64 gives 0.78125 both ways, while the defaults fill the storage and give 1.
    explicit FakeTextured(GLuint name, float w = 100, float h = 50, float padW = 100, float padH = 50) {
        ofTextureData& d = texture.texData;
        d.bAllocated = true;
        d.textureTarget = GL_TEXTURE_2D;
        d.textureID = name;
        d.width = w;
        d.height = h;
        d.tex_w = padW;
        d.tex_h = padH;
        d.tex_t = w / padW;
        d.tex_u = h / padH;
    }
    // The texture name was made up and never created through GL. This body runs before the member
    // is destroyed, so the texture's own destructor finds empty data instead of that name.
    ~FakeTextured() override { texture.texData = ofTextureData{}; }
    ofTexture& getTextureReference() override { return texture; }
    void setUseTexture(bool) override {}
    ofTexture texture;
};

// A one-pixel square whose corners run top left, top right, bottom left, bottom right. Red is 10,
// 20, 30, 40 in that order, so a recorded vertex can be traced back to its corner.
VertexQuad quad(ofBaseHasTexture* image, int mode = 0, float x = 0) {
    VertexQuad q;
    const float corners[4][2] = {{x, 0}, {x + 1, 0}, {x, 1}, {x + 1, 1}};
    for (int i = 0; i < 4; ++i) {
        q.vertices[i].x = corners[i][0];
        q.vertices[i].y = corners[i][1];
        q.vertices[i].r = static_cast<uint8_t>(10 * (i + 1));
        q.vertices[i].a = 255;
    }
    q.image = image;
    q.mode = mode;
    return q;
}

class VertexBufferTest : public ::testing::Test {
  protected:
    // Declared before the images, so it is destroyed after them.
    RecordingGlBackend gl;
    FakeTextured imageA{7};
    FakeTextured imageB{8};
};

TEST_F(VertexBufferTest, OneDrawPerRunOfImageAndMode) {
    OGLVertexBuffer buffer(64);
    for (int i = 0; i < 10; ++i) buffer.addQuad(quad(&imageA));
    EXPECT_TRUE(gl.draws().empty());
    buffer.flush();
    auto draws = gl.draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].mode, GLenum(GL_TRIANGLES));
    EXPECT_EQ(draws[0].count, 60);
    EXPECT_EQ(draws[0].boundTexture, 7u);
    EXPECT_EQ(gl.calls("vertexPointer")[0].args, (std::vector<double>{2, 24}));
}

// Six vertices are pending when the second quad arrives. In a buffer of 8 there is room for only
// two more, so the first quad is drawn before the second is stored.
TEST_F(VertexBufferTest, ImageModeOrFullBufferDrawsWhatIsPending) {
    struct Case {
        size_t capacity;
        ofBaseHasTexture* second;
        int secondMode;
        size_t drawsBeforeFlush;
    };
    const Case cases[] = {
        {64, &imageB, 0, 1},  // another image
        {64, &imageA, 2, 1},  // another mode
        {8, &imageA, 0, 1},   // no room for six more
        {64, &imageA, 0, 0},  // joins the batch
    };
    for (const Case& c : cases) {
        gl.reset();
        OGLVertexBuffer buffer(c.capacity);
        buffer.addQuad(quad(&imageA));
        buffer.addQuad(quad(c.second, c.secondMode));
        EXPECT_EQ(gl.draws().size(), c.drawsBeforeFlush);
        if (c.drawsBeforeFlush) {
            EXPECT_EQ(gl.draws()[0].count, 6);
        }
        // The second quad is still pending in each case, so the flush adds exactly one draw. Where
        // both quads share a batch, that is the only one.
        buffer.flush();
        EXPECT_EQ(gl.draws().size(), c.drawsBeforeFlush + 1);
        EXPECT_EQ(buffer.getCount(), 0u);
    }
}

TEST_F(VertexBufferTest, QuadCornersFormTwoTriangles) {
    OGLVertexBuffer buffer(6);
    buffer.addQuad(quad(nullptr));
    buffer.flush();
    auto draws = gl.draws();
    ASSERT_EQ(draws.size(), 1u);
    // Corners A(0,0) B(1,0) C(0,1) D(1,1) drawn as (A, B, D) and (D, C, B); the colours tell them apart.
    EXPECT_EQ(draws[0].positions, (std::vector<float>{0, 0, 1, 0, 1, 1, 1, 1, 0, 1, 1, 0}));
    // Colours have four components per vertex, so a step of 4 picks out the reds.
    std::vector<int> reds;
    for (size_t i = 0; i < draws[0].colours.size(); i += 4) reds.push_back(draws[0].colours[i]);
    EXPECT_EQ(reds, (std::vector<int>{10, 20, 40, 40, 30, 20}));
    EXPECT_TRUE(gl.calls("enable").empty());  // no image, no texture
}

TEST_F(VertexBufferTest, EmptyFlushCallsNothing) {
    OGLVertexBuffer buffer(6);
    buffer.flush();
    EXPECT_EQ(gl.callCount(), 0u);
}

// Pixel coordinates become fractions of the padded storage: u 50 of 128 and v 25 of 64 both give
// 0.390625, and u 100 gives 0.78125, not 1.
TEST_F(VertexBufferTest, TextureCoordinatesAreMappedThroughThePaddedTexture) {
    FakeTextured padded(9, 100, 50, 128, 64);
    OGLVertexBuffer buffer(6);
    VertexTriangle t;
    t.vertices[0].u = 50;
    t.vertices[0].v = 25;
    t.vertices[1].u = 100;
    t.image = &padded;
    buffer.addTriangle(t);
    EXPECT_FLOAT_EQ(buffer.getVertices()[0].u, 0.390625f);
    EXPECT_FLOAT_EQ(buffer.getVertices()[0].v, 0.390625f);
    EXPECT_FLOAT_EQ(buffer.getVertices()[1].u, 0.78125f);

    FakeTextured rectangle(10);
    rectangle.texture.texData.textureTarget = GL_TEXTURE_RECTANGLE_ARB;
    t.image = &rectangle;
    // The other image forces out the first triangle, so the new one is stored from index 0 again.
    // Rectangle textures are addressed in pixels, hence the unchanged 50.
    buffer.addTriangle(t);
    EXPECT_FLOAT_EQ(buffer.getVertices()[0].u, 50.0f);  // pixels stay pixels
}

// A quad needs six vertices and a triangle three. A capacity of 4 therefore refuses the quad whole
// but still takes the triangle, and a capacity of 2 takes neither, which leaves its flush nothing
// to draw.
TEST_F(VertexBufferTest, PrimitiveLargerThanTheBufferIsRefused) {
    OGLVertexBuffer tiny(4);
    tiny.addQuad(quad(&imageA));
    EXPECT_EQ(tiny.getCount(), 0u);
    VertexTriangle t;
    tiny.addTriangle(t);
    EXPECT_EQ(tiny.getCount(), 3u);
    OGLVertexBuffer none(2);
    none.addTriangle(t);
    none.flush();
    EXPECT_TRUE(gl.draws().empty());
}

TEST_F(VertexBufferTest, DeviceMakesBuffersOfTheCapacityAsked) {
    GraphicsServices graphics;
    DeviceServices services;
    services.graphics = &graphics;
    SteamDevice device(services);
    EXPECT_EQ(device.createVertexBuffer(0), nullptr);
    EXPECT_EQ(device.createVertexBuffer(-5), nullptr);
    // The caller owns the buffer it gets.
    std::unique_ptr<OGLVertexBuffer> buffer(device.createVertexBuffer(48));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->getCapacity(), 48u);
}

}  // namespace
