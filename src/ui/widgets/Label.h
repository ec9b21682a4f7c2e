#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/TextLayout.h"
#include "ui/widgets/Widget.h"

class ScalingFont;
class TextLayoutFont;

// One text in a named font and colour, word-wrapped to the widget's width, placed in its bounds by
// an alignment code and drawn with colour markup. A text read from layout XML is a localization key
// (a missing key shows the key, or nothing with "empty"); code may set a literal text.
//
// The colour setter of IColor addresses the text: a "color" attribute or a colour effect tints the
// text, not the widget.
class Label : public Widget {
  public:
    Label();
    explicit Label(const std::string& name);

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void drawSelf() override;
    // Grows the height to the wrapped text (never shrinks it); a zero width takes the text's width.
    // False, with nothing changed, while the font is not loaded.
    bool fitToContent(bool visibleOnly) override;
    void updateLayout() override;
    void setColor(uint32_t color) override { textColor_ = color; }

    // Nothing happens when both equal the current ones; otherwise the wrapped text and the placed
    // lines are dropped.
    virtual void setText(bool isKey, const std::string& text);
    virtual uint32_t getTextColor() const { return textColor_; }
    // Wraps the source text to maxWidth (0: the widget's width) into the wrapped text and its bounds.
    virtual void layoutText(float maxWidth);

    const std::string& getText() const { return text_; }
    bool isTextKey() const { return textIsKey_; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    // The font of that name in the host's font manager; null when it is not loaded.
    ScalingFont* findFont() const;
    // Alignment code of the text block in the bounds (anchor name codes).
    uint32_t getTextAlign() const { return textAlign_; }
    void setTextAlign(uint32_t align);
    int getLineHeight() const { return lineHeight_; }
    void setLineHeight(int lineHeight);
    bool isEmptyIfMissing() const { return emptyIfMissing_; }
    void setEmptyIfMissing(bool empty);
    bool isNoFormat() const { return noFormat_; }
    void setNoFormat(bool noFormat);
    // Size of the wrapped text from the last wrapping.
    const ofRectangle& getTextBounds() const { return textBounds_; }
    const std::string& getWrappedText() const { return wrappedText_; }
    const std::vector<TextRun>& getTextLines() const { return textLines_; }

  protected:
    // The font as text layout uses it; null while it is not loaded.
    virtual TextLayoutFont* textFont() const;
    // The text colour with the widget's alpha applied to its alpha byte.
    uint32_t drawColour() const;
    // The text as shown: the localized text of a key, or the literal text.
    std::string sourceText() const;
    // Drops the wrapped text, its bounds and the placed lines.
    void invalidateText();
    // The layout after the Widget's refresh: fit a widget without height, else lay it out again.
    void fitOrRelayout();

    std::string wrappedText_;
    int lineHeight_ = 0;

  private:
    std::string fontName_;
    ofRectangle textBounds_;
    bool textIsKey_ = false;
    std::string text_;
    bool emptyIfMissing_ = false;
    uint32_t textAlign_ = kAnchorNone;
    uint32_t textColor_ = 0xFFFFFFFFu;
    std::vector<TextRun> textLines_;
    bool noFormat_ = false;
};

// A label whose text is a widget property: a "text" of "$name" shows the value of the property name
// on the widget or its nearest ancestor that has it, looked up again at every refresh.
class PropertyLabel : public Label {
  public:
    PropertyLabel() = default;
    explicit PropertyLabel(const std::string& name) : Label(name) {}

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;

    const std::string& getPropertyText() const { return propertyText_; }

  private:
    std::string propertyText_;
};

// A label that shows the program's version. With "screen_align" it ignores its bounds and sits in
// that corner of the window, 5 units in from the side.
class VersionWidget : public Label {
  public:
    VersionWidget() = default;
    explicit VersionWidget(const std::string& name) : Label(name) {}

    void load(const std::string& file, const TiXmlElement* element) override;
    void drawSelf() override;

    bool isScreenAligned() const { return screenAligned_; }
    uint32_t getScreenAnchor() const { return screenAnchor_; }

  private:
    bool screenAligned_ = false;
    uint32_t screenAnchor_ = kAnchorNone;
};
