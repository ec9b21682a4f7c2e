/*
 * Wraps text with inline colour tags to a width and draws it line by line, keeping each drawn
 * piece as a TextRun. parseColorMarkup splits the text into plain text and positioned markers;
 * classify and breakLines work on the plain text, and wrapColoredText puts the tags back.
 * layoutTextLines parses the wrapped result again before drawing, and measureTextLines redraws
 * stored runs. Font measures are divided by the content scale and multiplied by it again for
 * drawing.
 */
#include "foundation/TextLayout.h"

#include "foundation/Utf8.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "kit/ofUtils.h"

namespace {

// Character classes of the wrapper, carried by the first byte of each UTF-8 sequence.
enum CharClass : uint8_t {
    kOrdinary = 0,
    kBreakable = 1,    // blank or "_"
    kSoftHyphen = 2,   // "|" and the placeholder after it
    kLineBreak = 3,    // "\n", or a break chosen by the wrapper
    kForcedBreak = 4,  // a line cut inside a word begins here
};

// Also the colour the font is left with after each drawn run.
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// Truncation towards zero that stays defined for any float.
int wholeUnits(float value) {
    // Casting a float outside the range of int is undefined. The negated condition also catches
    // NaN, which then fails both comparisons below and gives 0.
    if (!(value > static_cast<float>(INT_MIN) && value < static_cast<float>(INT_MAX))) {
        return value > 0.0f ? INT_MAX : value < 0.0f ? INT_MIN : 0;
    }
    return static_cast<int>(value);
}

float contentScaleOf(TextLayoutFont& font) {
    float scale = font.getContentScale();
    // The scale is a divisor throughout, so zero, negative, infinite and NaN values are replaced
    // by 1.
    return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

int fontLineHeight(TextLayoutFont& font, float scale) {
    return wholeUnits(font.getLineHeight() / scale);
}

void setColour(TextLayoutFont& font, uint32_t argb) {
    // The top byte is alpha: 0x80FF0000 is passed as red 255, green 0, blue 0, alpha 128.
    font.setDrawingColor(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                         static_cast<int>(argb & 0xFF), static_cast<int>(argb >> 24));
}

// The wrapper's working text: one entry per byte, with the sequence length at each first byte (0 on
// the bytes that follow it) and the class.
struct WrapBuffer {
    std::string chars;
    std::vector<uint8_t> lengths;
    std::vector<uint8_t> classes;

    // Grows all three containers together, so that one index serves them all.
    void push(char c, uint8_t length, uint8_t cls) {
        chars += c;
        lengths.push_back(length);
        classes.push_back(cls);
    }
};

class Measure {
  public:
    Measure(TextLayoutFont& font, float scale) : font_(font), scale_(scale) {}

    // Each advance is cut to whole units by itself, so a line's sum can fall below its real width:
    // three advances of 7.8 count as 21, not 23.
    int advance(std::string_view character) { return wholeUnits(font_.charAdvance(character) / scale_); }
    int advanceAt(const WrapBuffer& buffer, size_t pos) {
        // pos must be the first byte of a character; on a following byte the length is 0 and the
        // view would be empty.
        return advance(std::string_view(buffer.chars).substr(pos, buffer.lengths[pos]));
    }
    // Sum of the advances of the measured characters in [from, to).
    int range(const WrapBuffer& buffer, size_t from, size_t to) {
        int sum = 0;
        for (size_t i = from; i < to; ++i) {
            if (buffer.lengths[i] != 0 && buffer.classes[i] != kSoftHyphen &&
                buffer.classes[i] != kLineBreak) {
                sum += advanceAt(buffer, i);
            }
        }
        return sum;
    }

  private:
    TextLayoutFont& font_;
    float scale_;
};

// Fills the working buffer and moves the markers to match it. "a|b" becomes "a| b": the added
// blank is a spare byte that breakLines can turn into the line feed after a hyphen, so it need not
// insert anything.
void classify(const std::string& stripped, std::vector<ColorMarker>& markers, WrapBuffer& buffer) {
    buffer.chars.reserve(stripped.size() * 2);
    buffer.lengths.reserve(stripped.size() * 2);
    buffer.classes.reserve(stripped.size() * 2);
    std::vector<size_t> bars;  // positions in the stripped text of the "|" points
    size_t pos = 0;
    while (pos < stripped.size()) {
        // Cut to what is left, so a sequence broken off at the end of the text is not read past
        // it.
        size_t length =
            std::min(static_cast<size_t>(Utf8SequenceLength(static_cast<unsigned char>(stripped[pos]))),
                     stripped.size() - pos);
        char lead = stripped[pos];
        uint8_t cls = lead == '\n'                 ? kLineBreak
                      : lead == ' ' || lead == '_' ? kBreakable
                      : lead == '|'                ? kSoftHyphen
                                                   : kOrdinary;
        if (length > 1) cls = kOrdinary;
        buffer.push(lead, static_cast<uint8_t>(length), cls);
        for (size_t i = 1; i < length; ++i) buffer.push(stripped[pos + i], 0, kOrdinary);
        if (cls == kSoftHyphen) {
            buffer.push(' ', 1, kSoftHyphen);
            bars.push_back(pos);
        }
        pos += length;
    }
    // Each marker moves on by the placeholders inserted before it.
    for (ColorMarker& marker : markers) {
        // lower_bound counts the bars strictly before the marker. With bars at 1 and 4, a marker
        // at 4 moves by 1 and stays on its bar, and one at 5 moves by 2.
        marker.position +=
            static_cast<size_t>(std::lower_bound(bars.begin(), bars.end(), marker.position) - bars.begin());
    }
}

// Fills each line as far as it goes and marks breaks by rewriting characters and classes in place,
// so the buffer keeps its size and the marker positions hold. sum is the width of the measured
// characters from lineStart to pos. Once the line count reaches maxLines the rest is left
// unbroken.
void breakLines(WrapBuffer& buffer, Measure& measure, int width, size_t maxLines) {
    const size_t n = buffer.chars.size();
    size_t lineStart = 0;
    size_t lines = 1;
    int sum = 0;
    size_t pos = 0;
    while (pos < n) {
        const uint8_t length = buffer.lengths[pos];
        const uint8_t cls = buffer.classes[pos];
        if (length == 0 || cls == kSoftHyphen) {
            ++pos;
            continue;
        }
        if (cls == kLineBreak) {
            ++pos;
            lineStart = pos;
            sum = 0;
            if (++lines >= maxLines) return;
            continue;
        }
        const int advance = measure.advanceAt(buffer, pos);
        // Added as long long, since an advance can be as large as INT_MAX.
        if (sum + static_cast<long long>(advance) <= width) {
            sum += advance;
            pos += length;
            continue;
        }
        // Look back for a break point, not beyond the start of the line.
        bool broken = false;
        // Starts at pos itself, so a blank that no longer fits can become the break. The test
        // against lineStart closes each round and keeps the unsigned k from going below 0.
        for (size_t k = pos;; --k) {
            if (buffer.lengths[k] != 0) {
                const uint8_t kind = buffer.classes[k];
                if (kind == kLineBreak) break;
                if (kind == kBreakable) {
                    // The line feed replaces the blank or "_", which is therefore not drawn. With
                    // 10 units per character and width 50, "aaa bbb" overflows at the second b,
                    // breaks at position 3 and goes on from 4.
                    buffer.chars[k] = '\n';
                    buffer.classes[k] = kLineBreak;
                    pos = k + 1;
                    broken = true;
                    break;
                }
                // The placeholder has the same class, so the character test picks out the bar
                // itself.
                if (kind == kSoftHyphen && buffer.chars[k] == '|' && k + 1 < n) {
                    // Put in before measuring, because advanceAt reads the character from the
                    // buffer. If the line is too wide with the hyphen, the bar is restored and the
                    // search goes on to the left.
                    buffer.chars[k] = '-';
                    long long hyphenated = static_cast<long long>(measure.range(buffer, lineStart, k)) +
                                           measure.advanceAt(buffer, k);
                    if (hyphenated <= width) {
                        // wrapColoredText drops what is still classed as a soft hyphen, so the new
                        // class is what keeps this hyphen in the output.
                        buffer.classes[k] = kOrdinary;
                        buffer.chars[k + 1] = '\n';
                        buffer.classes[k + 1] = kLineBreak;
                        pos = k + 2;
                        broken = true;
                        break;
                    }
                    buffer.chars[k] = '|';
                }
            }
            if (k == lineStart) break;
        }
        if (!broken) {
            if (sum == 0) {
                // Nothing drawn before it on this line: the character stays, so every line advances.
                sum = advance;
                pos += length;
                continue;
            }
            // There is no byte to overwrite here, so the class asks wrapColoredText to add a line
            // feed before this character. pos stays, and the character is measured again as the
            // first of its line.
            buffer.classes[pos] = kForcedBreak;
        }
        lineStart = pos;
        sum = 0;
        if (++lines >= maxLines) return;
    }
}

}  // namespace

// Returns the text without its closed tags and fills markers with byte positions in that result.
// "a{{color=FFFF0000}}b{{/color}}c" gives "abc", red from 1 and defaultColour from 2. Tags of
// other kinds are removed without a marker.
std::string parseColorMarkup(const std::string& text, uint32_t defaultColour,
                             std::vector<ColorMarker>& markers) {
    std::string out = text;
    markers.clear();
    size_t p = out.find("{{");
    while (p != std::string::npos) {
        size_t close = out.find("}}", p + 2);
        // An opening without its closing braces stays in the text as written.
        if (close == std::string::npos) break;
        const std::string inner = out.substr(p + 2, close - p - 2);
        // After erasing, p is the position of what followed the tag. The search resumes there, so
        // positions never decrease, which the readers of markers rely on.
        out.erase(p, close + 2 - p);
        if (inner.compare(0, 6, "color=") == 0) {
            const std::string value = inner.substr(6);
            const char* start = value.c_str();
            char* end = nullptr;
            unsigned long colour = std::strtoul(start, &end, 16);
            // The value must be hexadecimal to its end: for "red" no marker is stored, though the
            // tag is already gone.
            if (end != start && end == start + value.size()) {
                markers.push_back({p, static_cast<uint32_t>(colour)});
            }
        } else if (inner.compare(0, 6, "/color") == 0) {
            markers.push_back({p, defaultColour});
        }
        p = out.find("{{", p);
    }
    return out;
}

std::string wrapColoredText(const std::string& text, TextLayoutFont& font, int width, int lineHeight,
                            int* widest, int* height) {
    // Without a usable width the text comes back with its markup as it was, and *widest and
    // *height are not written.
    if (width <= 0) return text;
    if (widest != nullptr) *widest = 0;
    if (height != nullptr) *height = 0;

    const float scale = contentScaleOf(font);
    Measure measure(font, scale);
    std::vector<ColorMarker> markers;
    // White stands in for the default colour. With tags in pairs it falls on the closing markers,
    // whose colour is not written out.
    const std::string stripped = parseColorMarkup(text, kOpaqueWhite, markers);

    WrapBuffer buffer;
    classify(stripped, markers, buffer);
    breakLines(buffer, measure, width, text.size());

    // The wrapped text: soft-hyphen points not broken at disappear, forced breaks get a line feed.
    const size_t n = buffer.chars.size();
    std::string wrapped;
    wrapped.reserve(n + n / 4);
    // Maps buffer positions to positions in wrapped, so markers can follow dropped and added
    // bytes. The entry at n is for markers after the last character.
    std::vector<size_t> outPosition(n + 1);
    for (size_t i = 0; i < n; ++i) {
        if (buffer.lengths[i] != 0 && buffer.classes[i] == kSoftHyphen) {
            outPosition[i] = wrapped.size();
            continue;
        }
        // Added before the position is recorded, so a marker at this character lands on the new
        // line and not on the line feed.
        if (buffer.lengths[i] != 0 && buffer.classes[i] == kForcedBreak) wrapped += '\n';
        outPosition[i] = wrapped.size();
        wrapped += buffer.chars[i];
    }
    outPosition[n] = wrapped.size();

    size_t lines = 1;
    int lineWidth = 0;
    for (size_t pos = 0; pos < wrapped.size();) {
        size_t length =
            std::min(static_cast<size_t>(Utf8SequenceLength(static_cast<unsigned char>(wrapped[pos]))),
                     wrapped.size() - pos);
        if (wrapped[pos] == '\n') {
            ++lines;
            lineWidth = 0;
        } else if (widest != nullptr) {
            lineWidth += measure.advance(std::string_view(wrapped).substr(pos, length));
            *widest = std::max(*widest, lineWidth);
        }
        pos += length;
    }

    // The markup back in place, opening and closing tags alternately.
    std::string output;
    output.reserve(wrapped.size() + markers.size() * 18);
    size_t next = 0;
    bool opening = true;
    for (size_t i = 0; i < wrapped.size(); ++i) {
        // A loop, since several markers can share one position. Tags placed after the last
        // character are not written, as no text follows for them to colour.
        while (next < markers.size() && outPosition[markers[next].position] <= i) {
            output += opening
                          ? stringFormat("{{color=%08lx}}", static_cast<unsigned long>(markers[next].colour))
                          : std::string("{{/color}}");
            opening = !opening;
            ++next;
        }
        output += wrapped[i];
    }

    if (height != nullptr) {
        // A lineHeight of 0 asks for the font's own height.
        const int line = lineHeight != 0 ? lineHeight : fontLineHeight(font, scale);
        const long long total = static_cast<long long>(lines) * line;
        *height = static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
    }
    return output;
}

std::vector<TextRun> layoutTextLines(TextLayoutFont& font, const ofRectangle& rect, const std::string& text,
                                     bool wrap, uint32_t defaultColour, int lineHeight, int flags) {
    // Wrapping leaves its breaks as line feeds, so the loop below only has to cut at those. The
    // tags survive it and are parsed next with the caller's default colour.
    const std::string source = wrap ? wrapColoredText(text, font, wholeUnits(rect.width)) : text;
    std::vector<ColorMarker> markers;
    const std::string stripped = parseColorMarkup(source, defaultColour, markers);

    const float scale = contentScaleOf(font);
    const int line = lineHeight != 0 ? lineHeight : fontLineHeight(font, scale);
    // flags holds three fields of four bits: horizontal, vertical and snapping. A horizontal value
    // other than left or centre means right, and a vertical one other than top or centre means
    // bottom.
    const int horizontal = flags & 0x00F;
    const int vertical = flags & 0x0F0;
    const bool snap = (flags & 0xF00) == kTextAlignSnap;

    // The height of the whole block decides the first y: with rect.y 10, rect.height 100 and a
    // block of 40, centring gives 10 + 60 * 0.5 = 40.
    const ofRectangle block = font.getStringBoundingBox(stripped, rect.x, rect.y, static_cast<float>(line));
    float y = vertical == kTextAlignTop       ? rect.y
              : vertical == kTextAlignVCenter ? rect.y + (rect.height - block.height) * 0.5f
                                              : rect.y + rect.height - block.height;
    if (snap) y = std::floor(y);

    // Read before the font's line height is overwritten, and set again after the last line.
    const int remembered = fontLineHeight(font, scale);
    font.setLineHeight(static_cast<float>(line) * scale);

    auto colourAt = [&markers, defaultColour](size_t position) {
        // The last marker at or before position wins, which needs them in ascending order.
        // Positions run through the whole text, so a colour carries over line feeds.
        uint32_t colour = defaultColour;
        for (const ColorMarker& marker : markers) {
            if (marker.position > position) break;
            colour = marker.colour;
        }
        return colour;
    };

    std::vector<TextRun> runs;
    size_t lineStart = 0;
    for (;;) {
        size_t lineEnd = stripped.find('\n', lineStart);
        const bool last = lineEnd == std::string::npos;
        if (last) lineEnd = stripped.size();

        const float lineWidth = font.stringWidth(stripped.substr(lineStart, lineEnd - lineStart)) / scale;
        float x = horizontal == kTextAlignLeft      ? rect.x
                  : horizontal == kTextAlignHCenter ? rect.x + (rect.width - lineWidth) * 0.5f
                                                    : rect.x + rect.width - lineWidth;
        if (snap) x = std::floor(x);

        size_t start = lineStart;
        // Cuts the line where a marker lies: with markers at 1 and 2, "abc" is drawn as "a", "b"
        // and "c", each starting where the one before it ends. An empty line gives no run but
        // still moves y down.
        while (start < lineEnd) {
            size_t end = lineEnd;
            for (const ColorMarker& marker : markers) {
                if (marker.position > start && marker.position < end) {
                    end = marker.position;
                    break;
                }
            }
            TextRun run;
            run.x = x;
            run.y = y;
            run.colour = colourAt(start);
            // Lets a later redraw use another default colour for the runs that were drawn in the
            // default.
            run.hasOwnColour = run.colour != defaultColour;
            run.text = stripped.substr(start, end - start);
            setColour(font, run.colour);
            // Runs keep unscaled positions; the scale is applied only in the call to the font.
            font.drawString(run.text, x * scale, y * scale);
            setColour(font, kOpaqueWhite);
            x += font.stringWidth(run.text) / scale;
            runs.push_back(std::move(run));
            start = end;
        }
        y += static_cast<float>(line);
        if (last) break;
        lineStart = lineEnd + 1;
    }

    font.setLineHeight(static_cast<float>(remembered) * scale);
    return runs;
}

// Draws the runs of an earlier layout again at their stored positions and returns no measurements.
// Runs without a colour of their own take the defaultColour given here, which may differ from the
// one used in the layout.
void measureTextLines(int lineHeight, TextLayoutFont& font, uint32_t defaultColour,
                      const std::vector<TextRun>& runs) {
    const float scale = contentScaleOf(font);
    const int line = lineHeight != 0 ? lineHeight : fontLineHeight(font, scale);
    const int remembered = fontLineHeight(font, scale);
    font.setLineHeight(static_cast<float>(line) * scale);
    for (const TextRun& run : runs) {
        setColour(font, run.hasOwnColour ? run.colour : defaultColour);
        font.drawString(run.text, run.x * scale, run.y * scale);
        setColour(font, kOpaqueWhite);
    }
    // Sets the line height read before the loop again, as layoutTextLines does.
    font.setLineHeight(static_cast<float>(remembered) * scale);
}
