// Translated texts are data: any bytes wrap, lay out and fill a template without a crash. The first
// byte gives the width; the font gives each character an advance from its first byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/TextLayout.h"
#include "foundation/TextTemplate.h"

namespace {

class ByteFont : public TextLayoutFont {
  public:
    float charAdvance(std::string_view character) override {
        return character.empty() ? 0.0f : static_cast<float>(static_cast<unsigned char>(character[0]) % 23);
    }
    float stringWidth(const std::string& text) override {
        float width = 0.0f;
        for (char c : text) width += static_cast<float>(static_cast<unsigned char>(c) % 23);
        return width;
    }
    float getLineHeight() override { return lineHeight_; }
    void setLineHeight(float pixels) override { lineHeight_ = pixels; }
    ofRectangle getStringBoundingBox(const std::string&, float x, float y, float line) override {
        return {x, y, 10.0f, line};
    }
    void drawString(const std::string& text, float, float) override { drawnBytes += text.size(); }
    void setDrawingColor(int, int, int, int) override {}
    float getContentScale() override { return 1.0f; }

    size_t drawnBytes = 0;

  private:
    float lineHeight_ = 16.0f;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int width = static_cast<int>(data[0]) - 16;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    ByteFont font;
    int widest = 0;
    int height = 0;
    const std::string wrapped = wrapColoredText(text, font, width, 0, &widest, &height);
    if (width > 0 && height <= 0) std::abort();

    std::vector<ColorMarker> markers;
    const std::string plain = parseColorMarkup(wrapped, 0xFFFFFFFFu, markers);
    for (const ColorMarker& marker : markers) {
        if (marker.position > plain.size()) std::abort();
    }

    const std::vector<TextRun> runs = layoutTextLines(font, {0, 0, static_cast<float>(width), 100}, text,
                                                      (data[0] & 1) != 0, 0xFF000000u, 0, data[0] * 0x13);
    measureTextLines(0, font, 0xFF00FF00u, runs);
    if (font.getLineHeight() != 16.0f) std::abort();

    const std::string filled = formatTemplate(text, {"name", 42, -7, "x"});
    // Each of the four values fills at most one conversion of at most 999 bytes.
    if (filled.size() > text.size() + 4 * 999) std::abort();
    return 0;
}
