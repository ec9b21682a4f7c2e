#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Decodes the UTF-8 sequence at the start of text into codePoint and returns its length in bytes
// (0 only for an empty text). The lead byte gives the length (1 to 6) and the payload; following
// bytes add their low 6 bits unchecked. A lead byte of no sequence (10xxxxxx, 0xFE, 0xFF) is one
// byte of value 0; so is a sequence that the end of the text cuts short, which never reads past it.
size_t decodeUtf8(std::string_view text, uint32_t& codePoint);
// The length that the lead byte announces, or 1 for a byte that leads no sequence.
size_t utf8LengthFromLead(unsigned char lead);

// Which characters the fonts of one language hold: code point to glyph index, in pages of 256
// entries selected by bits 8-15 of the code point (the map covers the 16-bit range; higher code
// points are taken by their low 16 bits). Filled once when created, shared by counted reference.
// Main thread only: the count is not atomic.
class GlyphMap {
  public:
    // The 90 characters that a map made from an empty text holds.
    static const char* const kDefaultCharacters;

    // A map of every code point of the UTF-8 text in text order, then the space; an empty text
    // stands for the default characters. One reference, held by the caller.
    static GlyphMap* create(const std::string& text);

    // The map that new fonts take; made from the default characters on first need.
    static GlyphMap* getDefault();
    // Makes map (which may be null) the default; the default takes over the caller's reference and
    // releases its reference on the map it held.
    static void setDefault(GlyphMap* map);

    GlyphMap(const GlyphMap&) = delete;
    GlyphMap& operator=(const GlyphMap&) = delete;

    // The code point's index, assigning the next one when it has none.
    uint32_t addCodePoint(uint32_t codePoint);
    // 0 when the code point is not in the map.
    uint32_t glyphIndex(uint32_t codePoint) const;
    // The next index to assign: the number of glyph records a font of this map needs.
    uint32_t glyphCount() const { return nextIndex_; }
    uint32_t referenceCount() const { return references_; }

    void retain() { ++references_; }
    // Deletes the map when the last reference goes.
    void release();

    // Walks the code points of the map in ascending order, holding a reference while it lives.
    class Iterator {
      public:
        explicit Iterator(GlyphMap* map);
        ~Iterator();
        Iterator(const Iterator&) = delete;
        Iterator& operator=(const Iterator&) = delete;

        bool valid() const { return high_ < 256; }
        uint32_t codePoint() const { return (high_ << 8) | low_; }
        uint32_t glyphIndex() const;
        void next();

      private:
        void settle();

        GlyphMap* map_;
        uint32_t high_ = 0;
        uint32_t low_ = 0;
    };

  private:
    using Page = std::vector<uint32_t>;

    GlyphMap();
    ~GlyphMap() = default;

    uint32_t pageTable_[256] = {};
    std::vector<Page> pages_;
    uint32_t nextIndex_ = 1;
    uint32_t references_ = 1;
};
