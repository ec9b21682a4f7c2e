/*
 * Turns UTF-8 text into a table that gives each character a glyph index, and walks that table in
 * code point order. create feeds decoded characters to addCodePoint, which hands out indexes in
 * order of first appearance. Index 0 and page 0 both stand for "absent", and lookups and the
 * iterator rely on that. Lifetime runs on a reference count shared by the default slot, iterators
 * and outside holders.
 */
#include "graphics/GlyphMap.h"

size_t utf8LengthFromLead(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xC0) return 1;  // a following byte where a lead belongs
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    if (lead < 0xFC) return 5;
    if (lead < 0xFE) return 6;
    return 1;
}

size_t decodeUtf8(std::string_view text, uint32_t& codePoint) {
    codePoint = 0;
    if (text.empty()) return 0;
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    const size_t length = utf8LengthFromLead(lead);
    // A length of 1 here means a byte that cannot lead. Returning 1, not 0, lets a decoding loop
    // such as the one in create move on.
    if (length == 1 || length > text.size()) return 1;
    // The payload of the lead: 5 bits for two bytes down to 1 bit for six.
    uint32_t value = lead & (0x7Fu >> length);
    // For the bytes E2 82 AC the length is 3, so the lead gives 0xE2 & 0x0F = 2; then 2 * 64 + 2 =
    // 130, and 130 * 64 + 44 = 8364, which is 0x20AC.
    for (size_t i = 1; i < length; ++i) value = (value << 6) | (static_cast<unsigned char>(text[i]) & 0x3Fu);
    codePoint = value;
    return length;
}

const char* const GlyphMap::kDefaultCharacters =
    " 0123456789~!@#$%^&*()_+|\\/?><'-=.,:;`abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

namespace {

GlyphMap* g_defaultMap = nullptr;

}  // namespace

// Page 0 stays all zeros and serves every unused slot of the page table, so glyphIndex needs no
// test for a missing page.
GlyphMap::GlyphMap() : pages_(1, Page(256, 0)) {}

GlyphMap* GlyphMap::create(const std::string& text) {
    GlyphMap* map = new GlyphMap();
    std::string_view rest = text.empty() ? std::string_view(kDefaultCharacters) : std::string_view(text);
    while (!rest.empty()) {
        uint32_t codePoint = 0;
        rest.remove_prefix(decodeUtf8(rest, codePoint));
        map->addCodePoint(codePoint);
    }
    // Changes nothing when the text already held a space, which then keeps its earlier index.
    map->addCodePoint(0x20);
    return map;
}

GlyphMap* GlyphMap::getDefault() {
    if (g_defaultMap == nullptr) g_defaultMap = create("");
    return g_defaultMap;
}

void GlyphMap::setDefault(GlyphMap* map) {
    // The slot is switched before the release, so it does not point at a map that the release may
    // delete.
    GlyphMap* previous = g_defaultMap;
    g_defaultMap = map;
    if (previous != nullptr) previous->release();
}

uint32_t GlyphMap::addCodePoint(uint32_t codePoint) {
    const uint32_t high = (codePoint >> 8) & 0xFF;
    const uint32_t low = codePoint & 0xFF;
    if (pageTable_[high] == 0) {
        pageTable_[high] = static_cast<uint32_t>(pages_.size());
        pages_.emplace_back(256, 0);
    }
    // Taken only after the page exists: emplace_back can move the pages and would leave an earlier
    // reference dangling.
    uint32_t& entry = pages_[pageTable_[high]][low];
    if (entry == 0) entry = nextIndex_++;
    return entry;
}

uint32_t GlyphMap::glyphIndex(uint32_t codePoint) const {
    return pages_[pageTable_[(codePoint >> 8) & 0xFF]][codePoint & 0xFF];
}

void GlyphMap::release() {
    if (--references_ == 0) delete this;
}

GlyphMap::Iterator::Iterator(GlyphMap* map) : map_(map) {
    if (map_ == nullptr) {
        // Past the last page, so valid() is false at once and the null map is not read.
        high_ = 256;
        return;
    }
    map_->retain();
    settle();
}

GlyphMap::Iterator::~Iterator() {
    if (map_ != nullptr) map_->release();
}

uint32_t GlyphMap::Iterator::glyphIndex() const {
    return valid() ? map_->pages_[map_->pageTable_[high_]][low_] : 0;
}

void GlyphMap::Iterator::next() {
    if (!valid()) return;
    ++low_;
    settle();
}

// Moves to the first non-zero entry at or after the current position.
void GlyphMap::Iterator::settle() {
    while (high_ < 256) {
        const uint32_t page = map_->pageTable_[high_];
        if (page != 0) {
            const Page& entries = map_->pages_[page];
            while (low_ < 256 && entries[low_] == 0) ++low_;
            if (low_ < 256) return;
        }
        ++high_;
        low_ = 0;
    }
}
