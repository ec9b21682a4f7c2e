/*
 * Turns atlas text into pages and regions in one forward pass. A line reader hands out trimmed
 * views into the caller's text, small helpers split and check the values, and the parser copies
 * what it keeps, so the text is needed only during the call. A blank line closes the current page;
 * the next filled line names a new page, and the ones after it name regions. The host, if given,
 * makes each page's texture as the page is read, because the regions that follow need its size for
 * their texture coordinates. A malformed line drops the half-built atlas and releases its
 * textures.
 */
#include "graphics/skeleton/TextureAtlas.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

namespace skel {

namespace {

constexpr std::string_view kFormats[] = {"Alpha",    "Intensity", "LuminanceAlpha", "RGB565",
                                         "RGBA4444", "RGB888",    "RGBA8888"};
constexpr std::string_view kFilters[] = {"Nearest",
                                         "Linear",
                                         "MipMap",
                                         "MipMapNearestNearest",
                                         "MipMapLinearNearest",
                                         "MipMapNearestLinear",
                                         "MipMapLinearLinear"};

bool isBlank(char c) {
    // The carriage return counts as blank, so text with CR LF line ends reads the same as text
    // with plain LF.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

class Lines {
  public:
    explicit Lines(std::string_view text) : text_(text) {}
    // The next line, trimmed; false at the end of the text.
    bool next(std::string_view& line) {
        // After a last line without a newline pos_ lies one past the end, hence >= and not ==: for
        // "a\nb" it goes 0, 2, 4 against a size of 3. A final newline gives no extra blank line.
        if (pos_ >= text_.size()) return false;
        size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        line = trim(text_.substr(pos_, end - pos_));
        pos_ = end + 1;
        return true;
    }

  private:
    std::string_view text_;
    size_t pos_ = 0;
};

// The comma-separated values after the colon, at most four (the last takes the rest); 0 without
// a colon.
int splitValues(std::string_view line, std::string_view (&values)[4]) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return 0;
    std::string_view rest = line.substr(colon + 1);
    int count = 0;
    // Stopping after three commas leaves any surplus in the fourth value: "1,2,3,4,5" ends with
    // "4,5", which toInt then refuses.
    while (count < 3) {
        const size_t comma = rest.find(',');
        if (comma == std::string_view::npos) break;
        values[count++] = trim(rest.substr(0, comma));
        rest = rest.substr(comma + 1);
    }
    // Runs even when nothing follows the colon, so "rotate:" counts as one empty value rather than
    // none.
    values[count++] = trim(rest);
    return count;
}

bool toInt(std::string_view s, int& out) {
    const auto result = std::from_chars(s.data(), s.data() + s.size(), out);
    // The number must fill the whole view: "12px" stops early, while an empty view or a number too
    // large for int sets ec.
    return result.ec == std::errc() && result.ptr == s.data() + s.size();
}

// Reads a line of exactly n whole numbers into out.
bool readInts(Lines& lines, int n, int* out) {
    std::string_view line;
    if (!lines.next(line)) return false;
    std::string_view values[4];
    if (splitValues(line, values) != n) return false;
    for (int i = 0; i < n; ++i)
        if (!toInt(values[i], out[i])) return false;
    return true;
}

template <size_t N>
bool isOneOf(std::string_view value, const std::string_view (&names)[N]) {
    return std::find(std::begin(names), std::end(names), value) != std::end(names);
}

}  // namespace

std::unique_ptr<TextureAtlas> TextureAtlas::parse(std::string_view text, const std::string& folder,
                                                  AtlasTextureHost* host, std::string& error) {
    std::unique_ptr<TextureAtlas> atlas(new TextureAtlas());
    // Set before the first page is read, so that an early return, which destroys the atlas, also
    // gives back the textures made so far.
    atlas->host_ = host;
    Lines lines(text);
    std::string_view line;
    bool inPage = false;
    const auto fail = [&](const std::string& message) {
        error = message;
        return nullptr;
    };
    while (lines.next(line)) {
        // A blank line is accepted only between records. Inside a page header or a region it has
        // no colon, yields no values and fails the parse.
        if (line.empty()) {
            inPage = false;
            continue;
        }
        std::string_view values[4];
        if (!inPage) {
            AtlasPage page;
            page.name = std::string(line);
            page.path = folder + page.name;
            std::string_view formatLine, filterLine, repeatLine;
            if (!lines.next(formatLine) || !lines.next(filterLine) || !lines.next(repeatLine))
                return fail("Atlas page is cut short: " + page.name);
            if (splitValues(formatLine, values) != 1 || !isOneOf(values[0], kFormats))
                return fail("Unknown pixel format: " + std::string(formatLine));
            page.format = std::string(values[0]);
            if (splitValues(filterLine, values) != 2 || !isOneOf(values[0], kFilters) ||
                !isOneOf(values[1], kFilters))
                return fail("Unknown texture filter: " + std::string(filterLine));
            page.minFilter = std::string(values[0]);
            page.magFilter = std::string(values[1]);
            const int n = splitValues(repeatLine, values);
            if (n == 0) return fail("Invalid atlas line: " + std::string(repeatLine));
            const std::string_view repeat = values[0];
            // The letters are looked up one by one: "xy" sets both flags, "x" only the first.
            if (repeat != "none") {
                page.repeatX = repeat.find('x') != std::string_view::npos;
                page.repeatY = repeat.find('y') != std::string_view::npos;
            }
            atlas->pages_.push_back(std::move(page));
            // The host gets the stored page, not the local one, since it writes the texture and
            // size into it. The reference holds only until another page makes the vector grow, so
            // its address must not be kept.
            if (host != nullptr) host->createPageTexture(atlas->pages_.back());
            inPage = true;
            continue;
        }

        AtlasRegion region;
        region.name = std::string(line);
        // An index rather than a pointer, because pages_ may move while later pages are read. It
        // is at least 0 here: inPage becomes true only after a page was added.
        region.page = static_cast<int>(atlas->pages_.size()) - 1;
        std::string_view rotateLine;
        if (!lines.next(rotateLine) || splitValues(rotateLine, values) != 1)
            return fail("Invalid atlas region: " + region.name);
        region.rotate = values[0] == "true";
        int xy[2], size[2];
        // Negative positions and zero sizes pass; only negative sizes are refused.
        if (!readInts(lines, 2, xy) || !readInts(lines, 2, size) || size[0] < 0 || size[1] < 0)
            return fail("Invalid atlas region: " + region.name);
        region.x = xy[0];
        region.y = xy[1];
        region.width = size[0];
        region.height = size[1];

        // split and pad have four values, orig has two.
        std::string_view next;
        if (!lines.next(next)) return fail("Invalid atlas region: " + region.name);
        // The number of values tells the optional lines apart: four is a split, four again is a
        // pad, two is orig. A region with "orig: 64, 64" right after its size has neither split
        // nor pad.
        int count = splitValues(next, values);
        int four[4];
        // Reads the views left by the latest splitValues, so it may be called only when count is
        // 4; with fewer, the last entries would still belong to an earlier line.
        const auto readFour = [&](int* target) {
            for (int i = 0; i < 4; ++i)
                if (!toInt(values[i], target[i])) return false;
            return true;
        };
        if (count == 4) {
            if (!readFour(four)) return fail("Invalid atlas region: " + region.name);
            std::copy(four, four + 4, region.splits);
            region.hasSplits = true;
            if (!lines.next(next)) return fail("Invalid atlas region: " + region.name);
            count = splitValues(next, values);
            if (count == 4) {
                if (!readFour(four)) return fail("Invalid atlas region: " + region.name);
                std::copy(four, four + 4, region.pads);
                region.hasPads = true;
                if (!lines.next(next)) return fail("Invalid atlas region: " + region.name);
                count = splitValues(next, values);
            }
        }
        int orig[2], offset[2], index = 0;
        if (count != 2 || !toInt(values[0], orig[0]) || !toInt(values[1], orig[1]) ||
            !readInts(lines, 2, offset) || !readInts(lines, 1, &index))
            return fail("Invalid atlas region: " + region.name);
        region.originalWidth = orig[0];
        region.originalHeight = orig[1];
        region.offsetX = offset[0];
        region.offsetY = offset[1];
        region.index = index;

        const AtlasPage& page = atlas->pages_.back();
        // The page has no size without a host or a texture; the coordinates then keep their
        // default of 0 instead of being divided by zero.
        if (page.width > 0 && page.height > 0) {
            const float w = static_cast<float>(page.width);
            const float h = static_cast<float>(page.height);
            // A rotated region swaps its sides on the page. With x 10, y 20, width 30, height 50
            // on a 100 x 200 page it covers 50 across and 30 down, giving u 0.1, v 0.1, u2 0.6, v2
            // 0.25.
            const int across = region.rotate ? region.height : region.width;
            const int down = region.rotate ? region.width : region.height;
            region.u = static_cast<float>(region.x) / w;
            region.v = static_cast<float>(region.y) / h;
            // The sum is made in double, as two large ints could overflow.
            region.u2 = static_cast<float>(region.x + static_cast<double>(across)) / w;
            region.v2 = static_cast<float>(region.y + static_cast<double>(down)) / h;
        }
        atlas->regions_.push_back(std::move(region));
    }
    return atlas;
}

// The host is called here for the pages, so it must outlive the atlas.
TextureAtlas::~TextureAtlas() {
    if (host_ == nullptr) return;
    for (AtlasPage& page : pages_) host_->disposePageTexture(page);
}

// Searches in file order. The pointer stays valid as long as the atlas, whose regions do not
// change once parse has returned.
const AtlasRegion* TextureAtlas::findRegion(std::string_view name) const {
    for (const AtlasRegion& region : regions_)
        if (region.name == name) return &region;
    return nullptr;
}

}  // namespace skel
