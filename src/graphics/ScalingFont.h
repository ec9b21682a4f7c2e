#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/TextLayoutFont.h"
#include "graphics/ofTrueTypeFont.h"

// The font through which the interface draws and measures text in design units: positions are
// multiplied by the screen's content scale on the way in and results divided by it on the way out.
class ScalingFont : public ofTrueTypeFont {
  public:
    ScalingFont();

    // Reloads the font (its atlas textures are gone) keeping the line height in design units.
    void reload() override;

    void drawString(std::string_view text, float x, float y);
    void drawStringToImage(PixelBuffer* target, std::string_view text, int x, int y, uint32_t colour);
    ofRectangle getStringBoundingBox(std::string_view text, float x, float y, bool includeBorder = false,
                                     float lineHeightOverride = 0.0f);
    float stringWidth(std::string_view text, bool includeBorder = false);
    // With the border, without a line height override.
    float stringHeight(std::string_view text);
    float getLineHeight() const;
    // Advances of every character of the text (kerned against its predecessor) but the last, plus
    // the right edge of the last one's glyph box: where the ink of the text ends.
    float getLastCharRight(std::string_view text, bool includeBorder);

    // The font as text layout sees it.
    TextLayoutFont& textLayout() { return layout_; }

  private:
    class Layout : public TextLayoutFont {
      public:
        explicit Layout(ScalingFont& font) : font_(font) {}
        float charAdvance(std::string_view character) override;
        float stringWidth(const std::string& text) override;
        float getLineHeight() override;
        void setLineHeight(float pixels) override;
        ofRectangle getStringBoundingBox(const std::string& text, float x, float y,
                                         float lineHeight) override;
        void drawString(const std::string& text, float x, float y) override;
        void setDrawingColor(int red, int green, int blue, int alpha) override;
        float getContentScale() override;

      private:
        ScalingFont& font_;
    };

    Layout layout_;
};
