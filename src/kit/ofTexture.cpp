/*
 * Keeps one OpenGL texture from allocation through uploads and parameter changes to deletion, and
 * turns draw calls into textured quads for a shared batch. Uploads, parameter changes and drawing
 * do nothing until allocate has succeeded. Since quads wait in the batch, anything that alters or
 * deletes a texture flushes it first. loadData records the picture's size and share of the
 * storage, and drawSubsection turns source pixels into texture coordinates with them. Changes to
 * any texture feed one global counter and one list of names, which other code can poll.
 */
#include "kit/ofTexture.h"
#include "kit/TextureChanges.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>
#include <vector>

#include "kit/GlBackend.h"
#include "kit/QuadBatch.h"

namespace {

// The pixel layout matching an internal format, for the allocation without data.
GLenum baseFormatOf(GLint internalFormat) {
    // Sized and unsized names of a format share an answer; whatever is not listed, GL_RGBA8
    // included, ends up as GL_RGBA.
    switch (internalFormat) {
        case GL_LUMINANCE:
        case GL_LUMINANCE8:
            return GL_LUMINANCE;
        case GL_ALPHA:
        case GL_ALPHA8:
            return GL_ALPHA;
        case GL_LUMINANCE_ALPHA:
        case GL_LUMINANCE8_ALPHA8:
            return GL_LUMINANCE_ALPHA;
        case GL_RGB:
        case GL_RGB8:
            return GL_RGB;
        default:
            return GL_RGBA;
    }
}

// Read only while allocating, so switching it leaves existing textures as they are.
bool g_powerOfTwo = false;

int roundedUp(int size) {
    if (!g_powerOfTwo) return size;
    // Doubles from 1 until the size is reached: 300 gives 512 and 256 stays 256. The bound keeps
    // the shift from overflowing an int.
    int rounded = 1;
    while (rounded < size && rounded < (1 << 30)) rounded <<= 1;
    return rounded;
}

// Holds for GL_UNSIGNED_BYTE data only; GL_LUMINANCE and GL_ALPHA take the default of one byte.
size_t bytesPerPixel(GLenum format) {
    switch (format) {
        case GL_RGBA:
            return 4;
        case GL_RGB:
            return 3;
        case GL_LUMINANCE_ALPHA:
            return 2;
        default:
            return 1;
    }
}

// Errors left behind by earlier calls, so that the next read answers for our own call. A context
// that is gone may keep answering an error; the loop is bounded.
std::atomic<uint64_t> g_textureChanges{0};
// Names touched since the last ofTakeChangedTextures; a listed name may have been deleted in the
// meantime. There is no lock, so it belongs to the drawing thread.
std::vector<GLuint> g_changedTextures;

// Two uploads to texture 7 raise the counter by two but list the name once. Name 0 is counted and
// not listed.
void noteChange(GLuint name) {
    ++g_textureChanges;
    if (name != 0 && std::find(g_changedTextures.begin(), g_changedTextures.end(), name) == g_changedTextures.end())
        g_changedTextures.push_back(name);
}

void drainErrors(GlBackend& gl) {
    for (int i = 0; i < 16 && gl.getError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

void ofSetTexturesPowerOfTwo(bool round) {
    g_powerOfTwo = round;
}

bool ofGetTexturesPowerOfTwo() {
    return g_powerOfTwo;
}

ofTexture::~ofTexture() {
    clear();
}

// The source is left with empty data, so its destructor has no name to delete.
ofTexture::ofTexture(ofTexture&& other) noexcept
    : texData(std::exchange(other.texData, ofTextureData{})),
      anchorIsPercent_(other.anchorIsPercent_),
      anchorX_(other.anchorX_),
      anchorY_(other.anchorY_) {}

ofTexture& ofTexture::operator=(ofTexture&& other) noexcept {
    // Without this test a self-move would delete the very texture it should keep.
    if (this != &other) {
        clear();
        texData = std::exchange(other.texData, ofTextureData{});
        anchorIsPercent_ = other.anchorIsPercent_;
        anchorX_ = other.anchorX_;
        anchorY_ = other.anchorY_;
    }
    return *this;
}

uint64_t ofTextureChanges() {
    return g_textureChanges.load(std::memory_order_relaxed);
}

// Empties the list as it hands it over, so a change reaches only the first caller to ask.
std::vector<GLuint> ofTakeChangedTextures() {
    return std::exchange(g_changedTextures, {});
}

int ofTexture::allocate(int width, int height, GLint internalFormat) {
    clear();
    // Counts refused sizes too, and a successful call counts again below: compare the counter for
    // difference, not as a number of textures.
    ++g_textureChanges;
    if (width <= 0 || height <= 0) return kRefused;
    GlBackend& gl = ofGetGlBackend();
    // An old error still waiting would make the check after texImage2D blame this allocation.
    drainErrors(gl);
    GLuint name = gl.genTexture();
    noteChange(name);
    gl.bindTexture(GL_TEXTURE_2D, name);
    // OpenGL's default minifying filter needs mipmaps; with only level 0 present the texture would
    // be incomplete.
    gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const int storageWidth = roundedUp(width);
    const int storageHeight = roundedUp(height);
    gl.texImage2D(GL_TEXTURE_2D, internalFormat, storageWidth, storageHeight, baseFormatOf(internalFormat),
                  GL_UNSIGNED_BYTE, nullptr);
    GLenum error = gl.getError();
    gl.bindTexture(GL_TEXTURE_2D, 0);
    if (error != GL_NO_ERROR) {
        // texData is still empty here, so clear() will not delete this name a second time.
        gl.deleteTexture(name);
        return error == GL_OUT_OF_MEMORY ? kOutOfMemory : kRefused;
    }
    texData.textureTarget = GL_TEXTURE_2D;
    texData.textureID = name;
    texData.glTypeInternal = internalFormat;
    texData.tex_w = static_cast<float>(storageWidth);
    texData.tex_h = static_cast<float>(storageHeight);
    texData.width = static_cast<float>(width);
    texData.height = static_cast<float>(height);
    // A 300 x 200 picture in 512 x 256 storage gives 300 / 512 = 0.586 across and 200 / 256 =
    // 0.781 down.
    texData.tex_t = texData.width / texData.tex_w;
    texData.tex_u = texData.height / texData.tex_h;
    texData.bAllocated = true;
    return kAllocated;
}

void ofTexture::loadData(const unsigned char* data, int width, int height, GLenum format) {
    loadSubData(data, 0, 0, width, height, format);
    if (!texData.bAllocated || width <= 0 || height <= 0) return;
    const int storageWidth = static_cast<int>(texData.tex_w);
    const int storageHeight = static_cast<int>(texData.tex_h);
    const int inside = std::min(width, storageWidth);
    // The picture takes the size of this upload, so a smaller one in the same storage also shrinks
    // what draw() shows.
    texData.width = static_cast<float>(inside);
    texData.height = static_cast<float>(std::min(height, storageHeight));
    texData.tex_t = texData.width / texData.tex_w;
    texData.tex_u = texData.height / texData.tex_h;
    // Null data uploads nothing, yet the size above has been set.
    if (data == nullptr) return;
    // The column and the row beside the picture repeat its edge.
    const size_t pixel = bytesPerPixel(format);
    const size_t stride = static_cast<size_t>(width) * pixel;
    if (width < storageWidth) {
        // Gathers the last pixel of each row: with 3 RGB pixels the stride is 9, and row y's last
        // pixel starts at y * 9 + 6.
        std::vector<unsigned char> column(static_cast<size_t>(height) * pixel);
        for (int y = 0; y < height; ++y)
            std::memcpy(&column[static_cast<size_t>(y) * pixel], data + static_cast<size_t>(y) * stride + stride - pixel,
                        pixel);
        loadSubData(column.data(), width, 0, 1, height, format);
    }
    if (height < storageHeight) {
        // One pixel wider than the picture where there is room, so the corner diagonal to its last
        // pixel is filled as well.
        const int across = std::min(inside + 1, storageWidth);
        std::vector<unsigned char> row(static_cast<size_t>(across) * pixel);
        const unsigned char* last = data + static_cast<size_t>(height - 1) * stride;
        std::memcpy(row.data(), last, static_cast<size_t>(inside) * pixel);
        if (across > inside) std::memcpy(&row[static_cast<size_t>(inside) * pixel], last + stride - pixel, pixel);
        loadSubData(row.data(), 0, height, across, 1, format);
    }
}

void ofTexture::loadSubData(const unsigned char* data, int x, int y, int width, int height, GLenum format) {
    if (!texData.bAllocated || !data || width <= 0 || height <= 0) return;
    const int storageWidth = static_cast<int>(texData.tex_w);
    const int storageHeight = static_cast<int>(texData.tex_h);
    if (x < 0 || y < 0 || x >= storageWidth || y >= storageHeight) return;
    const int w = std::min(width, storageWidth - x);
    const int h = std::min(height, storageHeight - y);
    noteChange(texData.textureID);
    // Quads already queued must be drawn with the old pixels.
    flushQuadBatch();
    GlBackend& gl = ofGetGlBackend();
    gl.bindTexture(texData.textureTarget, texData.textureID);
    // Rows are packed. Under the default alignment of 4, a 9-byte row would be read as 12.
    gl.pixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows of the source keep their full width even where the storage cuts them off.
    gl.pixelStorei(GL_UNPACK_ROW_LENGTH, w < width ? width : 0);
    gl.texSubImage2D(texData.textureTarget, x, y, w, h, format, GL_UNSIGNED_BYTE, data);
    // Row length is context state and would skew later uploads if left set.
    gl.pixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Leaves nothing bound, so a texture in use through bind() has to be bound again after an
    // upload.
    gl.bindTexture(texData.textureTarget, 0);
}

void ofTexture::clear() {
    if (texData.bAllocated) noteChange(texData.textureID);
    // Queued quads may still refer to this name, so they go out before it is deleted.
    if (texData.bAllocated) flushQuadBatch();
    if (texData.bAllocated) ofGetGlBackend().deleteTexture(texData.textureID);
    texData = ofTextureData{};
}

void ofTexture::setTextureMinMagFilter(GLint minFilter, GLint magFilter) {
    if (!texData.bAllocated) return;
    noteChange(texData.textureID);
    // Filters belong to the texture, not to the quad; quads still queued would otherwise pick up
    // the new ones.
    flushQuadBatch();
    GlBackend& gl = ofGetGlBackend();
    gl.bindTexture(texData.textureTarget, texData.textureID);
    gl.texParameteri(texData.textureTarget, GL_TEXTURE_MIN_FILTER, minFilter);
    gl.texParameteri(texData.textureTarget, GL_TEXTURE_MAG_FILTER, magFilter);
    gl.bindTexture(texData.textureTarget, 0);
}

void ofTexture::setTextureWrap(GLint wrapS, GLint wrapT) {
    if (!texData.bAllocated) return;
    noteChange(texData.textureID);
    flushQuadBatch();
    GlBackend& gl = ofGetGlBackend();
    gl.bindTexture(texData.textureTarget, texData.textureID);
    gl.texParameteri(texData.textureTarget, GL_TEXTURE_WRAP_S, wrapS);
    gl.texParameteri(texData.textureTarget, GL_TEXTURE_WRAP_T, wrapT);
    gl.bindTexture(texData.textureTarget, 0);
}

void ofTexture::draw(float x, float y, float width, float height) {
    draw(x, y, 0.0f, width, height);
}

void ofTexture::draw(float x, float y, float z, float width, float height) {
    drawSubsection(x, y, z, width, height, 0.0f, 0.0f, texData.width, texData.height);
}

void ofTexture::drawSubsection(float x, float y, float z, float width, float height, float sx, float sy,
                               float sw, float sh) {
    // The size test also guards the divisions below.
    if (!texData.bAllocated || texData.width <= 0.0f || texData.height <= 0.0f) return;
    // A percent anchor of 0.5 on a width of 100 shifts the quad 50 to the left; a point anchor
    // shifts by its own value whatever the size.
    const float ax = anchorIsPercent_ ? anchorX_ * width : anchorX_;
    const float ay = anchorIsPercent_ ? anchorY_ * height : anchorY_;
    const float x0 = x - ax;
    const float y0 = y - ay;
    const float x1 = x0 + width;
    const float y1 = y0 + height;
    // Pixel 150 of a 300-wide picture in 512-wide storage gives 150 / 300 * 0.586 = 0.293, which
    // is 150 / 512.
    const float t0 = sx / texData.width * texData.tex_t;
    const float t1 = (sx + sw) / texData.width * texData.tex_t;
    const float u0 = sy / texData.height * texData.tex_u;
    const float u1 = (sy + sh) / texData.height * texData.tex_u;
    queueTexturedQuad(texData.textureTarget, texData.textureID, x0, y0, x1, y1, z, t0, u0, t1, u1);
}

void ofTexture::setAnchorPercent(float x, float y) {
    anchorIsPercent_ = true;
    anchorX_ = x;
    anchorY_ = y;
}

void ofTexture::setAnchorPoint(float x, float y) {
    anchorIsPercent_ = false;
    anchorX_ = x;
    anchorY_ = y;
}

void ofTexture::resetAnchor() {
    anchorIsPercent_ = false;
    anchorX_ = 0.0f;
    anchorY_ = 0.0f;
}

void ofTexture::bind() {
    if (!texData.bAllocated) return;
    // Keeps earlier queued quads ahead of whatever the caller now draws directly.
    flushQuadBatch();
    GlBackend& gl = ofGetGlBackend();
    gl.enable(texData.textureTarget);
    gl.bindTexture(texData.textureTarget, texData.textureID);
}

// Call it before clear(): on an emptied texture it returns at once and the target stays enabled.
void ofTexture::unbind() {
    if (!texData.bAllocated) return;
    GlBackend& gl = ofGetGlBackend();
    gl.bindTexture(texData.textureTarget, 0);
    gl.disable(texData.textureTarget);
}

bool ofTexture::isValid() const {
    return texData.bAllocated && ofGetGlBackend().isTexture(texData.textureID) == GL_TRUE;
}
