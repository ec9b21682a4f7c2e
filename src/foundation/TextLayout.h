#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/TextLayoutFont.h"
#include "kit/ofRectangle.h"

// Colour markup inside texts: "{{color=AARRGGBB}}" switches the colour from that character on,
// "{{/color}}" back to the default colour. Positions are byte positions in the text without markup.
struct ColorMarker {
    size_t position = 0;
    uint32_t colour = 0;

    bool operator==(const ColorMarker&) const = default;
};

// One drawn piece of a line, in design units.
struct TextRun {
    float x = 0.0f;
    float y = 0.0f;
    uint32_t colour = 0;
    bool hasOwnColour = false;  // the colour differed from the default when the run was laid out
    std::string text;
};

// Alignment flags of layoutTextLines: one value of each field.
enum TextAlign : int {
    kTextAlignLeft = 0x1,
    kTextAlignHCenter = 0x2,  // any other horizontal value: right
    kTextAlignTop = 0x10,
    kTextAlignVCenter = 0x20,  // any other vertical value: bottom
    kTextAlignSnap = 0x200,    // line positions snapped down to whole design units
};

// Removes every tag ("{{" to the next "}}") and returns the text without them; markers receives
// the colour switches. A tag whose colour cannot be read and tags of other names leave no marker; a
// "{{" without "}}" stays.
std::string parseColorMarkup(const std::string& text, uint32_t defaultColour,
                             std::vector<ColorMarker>& markers);

// Inserts line breaks so that every line fits the width (design units) where the text allows: at blanks
// and "_" (which become the break), at "|" soft-hyphen points (drawn as "-" when broken there, dropped
// elsewhere), else inside a word. Keeps the colour markup. A width of 0 or less returns the text
// unchanged. lineHeight 0 takes the font's. widest receives the widest line, height the lines times
// the line height.
std::string wrapColoredText(const std::string& text, TextLayoutFont& font, int width, int lineHeight = 0,
                            int* widest = nullptr, int* height = nullptr);

// Draws the text (wrapped to the rectangle's width when wrap is set) into the rectangle with the
// alignment flags and returns the runs it drew.
std::vector<TextRun> layoutTextLines(TextLayoutFont& font, const ofRectangle& rect, const std::string& text,
                                     bool wrap, uint32_t defaultColour, int lineHeight, int flags);

// Draws runs again; a run without its own colour takes the default colour.
void measureTextLines(int lineHeight, TextLayoutFont& font, uint32_t defaultColour,
                      const std::vector<TextRun>& runs);
