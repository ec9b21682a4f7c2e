/*
 * Queues particle sprites as quads, grouped by picture, and sends each group to OpenGL as vertex
 * arrays when flushed. One shared, use-counted instance serves its callers: they load pictures
 * through the image cache, set a colour, and draw. Each sprite takes the colour current at its
 * draw call, while the blend mode applies to a whole flush, so changing the mode flushes first.
 * Plain rectangles bypass the queue and go straight to the kit. A picture that has been queued
 * must stay alive until the next flush or beginBatch, because the queue holds only its pointer.
 */
#include "graphics/particles/ParticleBatchedAPI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "graphics/ImageManager.h"
#include "graphics/ScalingImage.h"
#include "graphics/ScreenScaler.h"
#include "kit/GlBackend.h"
#include "kit/QuadBatch.h"
#include "kit/ofGraphics.h"

namespace {

constexpr char kDataPrefix[] = "data/particles/";
constexpr char kFolder[] = "particles/";

// Maps 0 to 1 onto 0 to 255, so 0.5 becomes 127.5 and then 128. The mask keeps an oversized
// channel from spilling into its neighbour when the four bytes are packed.
uint32_t channelByte(float c) {
    return static_cast<uint32_t>(toNearestInt(c * 255.0f)) & 0xFFu;
}

// Created by the first acquire and deleted by the release that brings g_users down to zero, so
// calls to the two must be paired.
ParticleSystemAPI* g_shared = nullptr;
int g_users = 0;

}  // namespace

// Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. The sum is done in double because
// in float 0.49999997 + 0.5 would round up to 1. NaN gives 0, and values beyond the int range,
// infinities included, stop at its limits, since casting them would be undefined.
int toNearestInt(float value) {
    if (std::isnan(value)) return 0;
    const double v = value;
    const double magnitude = std::floor(std::fabs(v) + 0.5);
    const double rounded = v < 0.0 ? -magnitude : magnitude;
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

// --- shared instance ----------------------------------------------------------------------------

ParticleSystemAPI* ParticleSystemAPI::acquire(ImageManager* images) {
    if (g_shared == nullptr) {
        g_shared = new ParticleBatchedAPI();
        g_users = 0;
    }
    ++g_users;
    // The manager is replaced on every acquire, so the latest caller's manager serves later loads
    // for all users. Handles loaded earlier keep the manager they were made with.
    static_cast<ParticleBatchedAPI*>(g_shared)->setImageManager(images);
    return g_shared;
}

void ParticleSystemAPI::release() {
    if (g_shared == nullptr) return;
    if (--g_users < 1) {
        delete g_shared;
        g_shared = nullptr;
        g_users = 0;
    }
}

ParticleSystemAPI* ParticleSystemAPI::shared() {
    return g_shared;
}

// --- pictures -----------------------------------------------------------------------------------

ParticleOFAPI::OFImage::OFImage(std::string name, ScalingImage* image, ImageManager* images)
    : name_(std::move(name)), image_(image), images_(images) {}

ParticleOFAPI::OFImage::~OFImage() {
    // name_ is the same cache name that getImage was given, so the release matches the load. The
    // manager is a raw pointer and must outlive each handle that holds a picture.
    if (image_ != nullptr && images_ != nullptr) images_->releaseImage(name_, false);
}

int32_t ParticleOFAPI::OFImage::getWidth() const {
    if (image_ == nullptr) return 1;
    const float w = image_->getWidth();
    // The range check comes before the cast because converting a non-finite or oversized float to
    // an integer is undefined; such a width is reported as 0.
    return std::isfinite(w) && std::fabs(w) < 1e9f ? static_cast<int32_t>(w) : 0;
}

int32_t ParticleOFAPI::OFImage::getHeight() const {
    if (image_ == nullptr) return 1;
    const float h = image_->getHeight();
    return std::isfinite(h) && std::fabs(h) < 1e9f ? static_cast<int32_t>(h) : 0;
}

std::vector<uint8_t> ParticleOFAPI::OFImage::copyPixels() const {
    // Returns an independent copy of the bytes, or an empty vector when there is no picture or its
    // pixels are not in memory.
    if (image_ == nullptr || image_->getPixels() == nullptr) return {};
    const ofPixels& pixels = image_->getPixelsRef();
    const unsigned char* data = pixels.getPixels();
    return std::vector<uint8_t>(data, data + pixels.size());
}

int32_t ParticleOFAPI::OFImage::getBitsPerPixel() const {
    return image_ != nullptr ? image_->getPixelsRef().bitsPerPixel : 0;
}

int32_t ParticleOFAPI::OFImage::getPixelWidth() const {
    return image_ != nullptr && image_->getPixels() != nullptr ? image_->getPixelsRef().width : 0;
}

int32_t ParticleOFAPI::OFImage::getPixelHeight() const {
    return image_ != nullptr && image_->getPixels() != nullptr ? image_->getPixelsRef().height : 0;
}

float ParticleOFAPI::OFImage::getDesignPerPixel() const {
    if (image_ == nullptr) return 1.0f;
    return image_->totalScale / ScreenScaler::instance().contentScale;
}

std::string ParticleOFAPI::imageName(const std::string& name) {
    const std::string prefix(kDataPrefix);
    // compare is harmless on names shorter than the prefix: it looks at the characters present and
    // reports a difference, leaving the name whole.
    const std::string rest = name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : name;
    return kFolder + rest;
}

ParticleSystemAPI::Image* ParticleOFAPI::loadImage(const std::string& name, int keepPixels) {
    const std::string handleName = imageName(name);
    ScalingImage* image = nullptr;
    if (!handleName.empty() && images_ != nullptr)
        image = images_->getImage(handleName, keepPixels != 0, false, 0);
    // A handle comes back even when no picture was found, so callers test it with isImageValid
    // rather than for null. The caller owns it.
    return new OFImage(handleName, image, images_);
}

bool ParticleOFAPI::isImageValid(const Image* image) const {
    // The cast yields null both for a null image and for an Image of another class, so one test
    // covers both.
    const auto* handle = dynamic_cast<const OFImage*>(image);
    return handle != nullptr && handle->getScalingImage() != nullptr;
}

// --- batching -----------------------------------------------------------------------------------

ParticleBatchedAPI::ParticleBatchedAPI()
    : positions_(kQuadsPerDraw * 12), texCoords_(kQuadsPerDraw * 12), colours_(kQuadsPerDraw * 6) {}

void ParticleBatchedAPI::setBlendMode(int mode) {
    // Quads already queued were meant for the old mode, so they must be drawn before the mode
    // changes.
    flush();
    ofEnableBlendMode(mode == 1 ? OF_BLENDMODE_ADD : OF_BLENDMODE_ALPHA);
}

void ParticleBatchedAPI::setColor(float r, float g, float b, float a) {
    // The kit's drawing colour is only needed by rectangles: it is given to the kit when one is drawn.
    drawColour_[0] = r;
    drawColour_[1] = g;
    drawColour_[2] = b;
    drawColour_[3] = a;
    // Red sits in the lowest byte, so on a little-endian machine memory holds red, green, blue,
    // alpha, the order colorPointer reads. For example (1, 0.5, 0, 1) packs to 0xFF0080FF.
    colour_ = channelByte(r) | (channelByte(g) << 8) | (channelByte(b) << 16) | (channelByte(a) << 24);
}

void ParticleBatchedAPI::drawRect(int x, int y, int w, int h) {
    ofSetColor(toNearestInt(drawColour_[0] * 255.0f), toNearestInt(drawColour_[1] * 255.0f),
               toNearestInt(drawColour_[2] * 255.0f), toNearestInt(drawColour_[3] * 255.0f));
    drawScaledRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                   static_cast<float>(h));
}

void ParticleBatchedAPI::drawImage(Image* image, const int destination[4], const int*) {
    // destination holds the centre and then the size, not two corners.
    drawImage(image, destination[0], destination[1], destination[2], destination[3]);
}

void ParticleBatchedAPI::drawImage(Image* image, int cx, int cy, int w, int h) {
    if (!isImageValid(image)) return;
    queue(image, static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(w), static_cast<float>(h),
          0.0f);
}

void ParticleBatchedAPI::drawImageRotated(Image* image, int cx, int cy, float angle, float scale,
                                          const int*) {
    drawImageRotated(image, cx, cy, angle, scale);
}

// The scale applies to the picture's own size: Particle::draw passes size / height, so a picture
// 32 high at size 16 arrives with scale 0.5.
void ParticleBatchedAPI::drawImageRotated(Image* image, int cx, int cy, float angle, float scale) {
    if (!isImageValid(image)) return;
    queue(image, static_cast<float>(cx), static_cast<float>(cy),
          static_cast<float>(image->getWidth()) * scale, static_cast<float>(image->getHeight()) * scale,
          angle);
}

// Turns the corner offsets about the centre, moves them into place and scales to content units.
// With centre (100, 50), size 10 by 4, angle 0 and content scale 2, the top-left offset (-5, -2)
// becomes (95, 48) and then (190, 96).
void ParticleBatchedAPI::queue(const Image* image, float cx, float cy, float w, float h, float angle) {
    const float s = ScreenScaler::instance().contentScale;
    const float c = std::cos(angle);
    const float sn = std::sin(angle);
    const float hw = w / 2.0f;
    const float hh = h / 2.0f;
    const float offsets[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    ParticleQuad quad;
    quad.texture = image;
    quad.colour = colour_;
    for (int i = 0; i < 4; ++i) {
        const float ox = offsets[i][0];
        const float oy = offsets[i][1];
        const float x = angle == 0.0f ? ox : c * ox - sn * oy;
        const float y = angle == 0.0f ? oy : sn * ox + c * oy;
        quad.corners[i] = ofPoint((cx + x) * s, (cy + y) * s, 0.0f);
    }
    // The map is searched only when the picture changes. The cached pointer stays good while other
    // pictures are added, because std::map never moves its elements.
    if (image != lastImage_ || lastBatch_ == nullptr) {
        lastImage_ = image;
        auto [entry, made] = batches_.try_emplace(image);
        // A new group takes over an emptied vector from an earlier flush, if one is left, and so
        // reuses its memory.
        if (made && !spare_.empty()) {
            entry->second = std::move(spare_.back());
            spare_.pop_back();
        }
        lastBatch_ = &entry->second;
    }
    lastBatch_->push_back(quad);
}

void ParticleBatchedAPI::beginBatch() {
    ofEnableBlendMode(OF_BLENDMODE_ALPHA);
    // Quads still waiting here are dropped, not drawn.
    clearBatches();
}

void ParticleBatchedAPI::clearBatches() {
    // The queues keep their room for the next frame.
    for (auto& [image, quads] : batches_) {
        quads.clear();
        spare_.push_back(std::move(quads));
    }
    batches_.clear();
    // Clearing the map destroyed the vector lastBatch_ pointed to, so both cached pointers must go
    // with it.
    lastImage_ = nullptr;
    lastBatch_ = nullptr;
}

void ParticleBatchedAPI::flush() {
    if (batches_.empty()) return;
    flushQuadBatch();  // what the kit queued before belongs beneath
    // Quads of one picture keep their queue order, but the groups are drawn in the map's key
    // order, not in the order the pictures were first used.
    for (const auto& [image, quads] : batches_) {
        const auto* handle = dynamic_cast<const OFImage*>(image);
        if (handle == nullptr || handle->getScalingImage() == nullptr || quads.empty()) continue;
        drawQuads(*handle, quads);
    }
    clearBatches();
}

void ParticleBatchedAPI::drawQuads(const OFImage& handle, const std::vector<ParticleQuad>& quads) {
    ScalingImage* image = handle.getScalingImage();
    ofTexture& texture = image->getTextureReference();
    // The reload has to come before the texture data is read, so that the id and extents below
    // belong to the live texture. If there is still no texture, this group is skipped.
    if (!texture.isValid()) image->reload();
    if (!texture.bAllocated()) return;
    const ofTextureData& data = texture.getTextureData();
    const float tS = data.tex_t;
    const float tT = data.tex_u;
    GlBackend& gl = ofGetGlBackend();
    // Corner order of the two triangles: top-left, top-right, bottom-left; bottom-left, top-right,
    // bottom-right.
    static constexpr int kCorner[6] = {0, 1, 3, 3, 1, 2};
    const float u[6] = {0.0f, tS, 0.0f, 0.0f, tS, tS};
    const float v[6] = {0.0f, 0.0f, tT, tT, 0.0f, tT};
    // 1200 quads go out as draws of 500, 500 and 200. The arrays are refilled for each draw, which
    // works because drawArrays reads client memory before it returns.
    for (std::size_t first = 0; first < quads.size(); first += kQuadsPerDraw) {
        const std::size_t count = std::min(kQuadsPerDraw, quads.size() - first);
        for (std::size_t q = 0; q < count; ++q) {
            const ParticleQuad& quad = quads[first + q];
            for (int k = 0; k < 6; ++k) {
                // Six vertices per quad and two floats per vertex: quad 2 with k = 1 is vertex 13,
                // stored at floats 26 and 27.
                const std::size_t vertex = q * 6 + static_cast<std::size_t>(k);
                positions_[vertex * 2] = quad.corners[kCorner[k]].x;
                positions_[vertex * 2 + 1] = quad.corners[kCorner[k]].y;
                texCoords_[vertex * 2] = u[k];
                texCoords_[vertex * 2 + 1] = v[k];
                colours_[vertex] = quad.colour;
            }
        }
        gl.enable(data.textureTarget);
        gl.bindTexture(data.textureTarget, data.textureID);
        gl.enableClientState(GL_TEXTURE_COORD_ARRAY);
        gl.enableClientState(GL_VERTEX_ARRAY);
        gl.enableClientState(GL_COLOR_ARRAY);
        gl.texCoordPointer(2, GL_FLOAT, 0, texCoords_.data());
        gl.vertexPointer(2, GL_FLOAT, 0, positions_.data());
        gl.colorPointer(4, GL_UNSIGNED_BYTE, 0, colours_.data());
        gl.drawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count * 6));
        // The client arrays are switched off again so that later drawing does not read pointers
        // into these buffers.
        gl.disableClientState(GL_COLOR_ARRAY);
        gl.disableClientState(GL_VERTEX_ARRAY);
        gl.disableClientState(GL_TEXTURE_COORD_ARRAY);
        gl.disable(data.textureTarget);
    }
}
