/*
 * Lets particle tests run without real pictures or drawing, and builds the XML text of particle
 * files for them. A test fills the pictures table before anything is loaded; loadImage turns its
 * entries into FakeParticleImage objects, and the drawing methods pass their arguments through
 * record into one ordered list. The test then reads that list directly, or through named and
 * sequence. The text helpers at the end are independent of the recorder and share no state with
 * it.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "graphics/particles/ParticleSystemAPI.h"

// A picture of a given design size whose pixel record the test fills.
class FakeParticleImage : public ParticleSystemAPI::Image {
  public:
    // Sets the design size alone; the pixel size stays 0 x 0 and the pixels empty until somebody
    // fills them, as loadImage does.
    FakeParticleImage(int32_t w, int32_t h) : width(w), height(h) {}
    int32_t getWidth() const override { return width; }
    int32_t getHeight() const override { return height; }
    std::vector<uint8_t> copyPixels() const override { return pixels; }
    int32_t getBitsPerPixel() const override { return bitsPerPixel; }
    int32_t getPixelWidth() const override { return pixelWidth; }
    int32_t getPixelHeight() const override { return pixelHeight; }
    float getDesignPerPixel() const override { return designPerPixel; }

    int32_t width;
    int32_t height;
    std::vector<uint8_t> pixels;
    int32_t bitsPerPixel = 32;
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    float designPerPixel = 1.0f;
};

// The drawing seam of the particle tests: pictures come from a table by name (an unknown name
// gives a 1 x 1 handle), and every call is recorded in order.
class RecordingParticleAPI : public ParticleSystemAPI {
  public:
    struct Call {
        std::string name;  // "blend", "colour", "rect", "image", "rotated", "begin", "flush"
        std::vector<double> args;
        // Borrowed, and null for calls that take no image. Recording does not keep the image
        // alive, so the pointer must not be followed once its owner has deleted it.
        const Image* image = nullptr;
        // The four values of s, or empty when the overload without a source was called; that is
        // how the two overloads are told apart, since they record the same name.
        std::vector<int> source;
    };
    struct Picture {
        int32_t width = 1;
        int32_t height = 1;
        std::vector<uint8_t> pixels;
        int32_t pixelWidth = 0;
        int32_t pixelHeight = 0;
        float designPerPixel = 1.0f;
        int32_t bitsPerPixel = 32;
    };

    Image* loadImage(const std::string& name, int keepPixels) override {
        // Logged before the lookup, so unknown names and repeated loads show up too.
        loads.push_back({name, keepPixels});
        // Unlike operator[], find leaves the table as it is when the name is unknown.
        const auto found = pictures.find(name);
        const Picture p = found != pictures.end() ? found->second : Picture{};
        // A new object for each call, even for a repeated name. No list of them is kept here, so
        // freeing them falls to whoever receives the pointer.
        auto* image = new FakeParticleImage(p.width, p.height);
        image->pixels = p.pixels;
        image->pixelWidth = p.pixelWidth;
        image->pixelHeight = p.pixelHeight;
        image->designPerPixel = p.designPerPixel;
        image->bitsPerPixel = p.bitsPerPixel;
        return image;
    }
    void setBlendMode(int mode) override { record("blend", {double(mode)}); }
    void setColor(float r, float g, float b, float a) override { record("colour", {r, g, b, a}); }
    void drawRect(int x, int y, int w, int h) override {
        record("rect", {double(x), double(y), double(w), double(h)});
    }
    void drawImage(Image* image, const int d[4], const int s[4]) override {
        record("image", {double(d[0]), double(d[1]), double(d[2]), double(d[3])}, image,
               {s[0], s[1], s[2], s[3]});
    }
    void drawImage(Image* image, int cx, int cy, int w, int h) override {
        record("image", {double(cx), double(cy), double(w), double(h)}, image);
    }
    void drawImageRotated(Image* image, int cx, int cy, float angle, float scale, const int s[4]) override {
        // Angle and scale are widened from float, so a scale of 0.1f is recorded as about
        // 0.1000000015 and does not compare equal to 0.1.
        record("rotated", {double(cx), double(cy), angle, scale}, image, {s[0], s[1], s[2], s[3]});
    }
    void drawImageRotated(Image* image, int cx, int cy, float angle, float scale) override {
        record("rotated", {double(cx), double(cy), angle, scale}, image);
    }
    void beginBatch() override { record("begin", {}); }
    void flush() override { record("flush", {}); }

    std::vector<Call> named(const std::string& name) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.name == name) out.push_back(c);
        return out;
    }
    // The names of the calls in order, leaving out the colours.
    std::vector<std::string> sequence() const {
        // The mode is appended to a blend call: setBlendMode(1) followed by drawRect gives
        // "blend1", "rect".
        std::vector<std::string> out;
        for (const Call& c : calls)
            if (c.name != "colour")
                out.push_back(c.name == "blend" ? "blend" + std::to_string(int(c.args[0])) : c.name);
        return out;
    }

    std::map<std::string, Picture> pictures;
    std::vector<std::pair<std::string, int>> loads;
    std::vector<Call> calls;

  private:
    void record(const std::string& name, std::vector<double> args, const Image* image = nullptr,
                std::vector<int> source = {}) {
        calls.push_back({name, std::move(args), image, std::move(source)});
    }
};

// A particle file of emitters: each entry is the inner attributes of the four sections.
struct EmitterText {
    // Attribute text with its quotes, pasted in without any escaping.
    std::string general;
    std::string visual;
    std::string moving;
    std::string physics;
    // Whole child elements rather than attributes, since they go between the opening and closing
    // tags of the physics section.
    std::string physicsChildren;
};

inline std::string emitterXml(const EmitterText& e) {
    return "<ParticleEmitter><GeneralSettings " + e.general + "/><VisualParams " + e.visual +
           "/><MovingAandDynamic " + e.moving + "/><GravityAndPhisic " + e.physics + ">" + e.physicsChildren +
           "</GravityAndPhisic></ParticleEmitter>";
}

inline std::string particleFile(const std::vector<EmitterText>& emitters, const std::string& extra = "") {
    std::string text = "<ParticleSystem>";
    for (const EmitterText& e : emitters) text += emitterXml(e);
    // The extra text lands after the last emitter but still inside the root; with no emitters the
    // root holds just that text.
    return text + extra + "</ParticleSystem>";
}
