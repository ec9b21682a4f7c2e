// Any bytes parse into rows (or none) without a crash; carriage returns never reach a field and the
// column count is the widest row.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/CSVParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CSVParser parser;
    parser.parse(text);

    size_t lineFeeds = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    if (static_cast<size_t>(parser.getRowCount()) > lineFeeds + 1) std::abort();

    int widest = 0;
    size_t fieldBytes = 0;
    for (int r = 0; r < parser.getRowCount(); ++r) {
        widest = std::max(widest, parser.getFieldCount(r));
        for (int c = 0; c < parser.getFieldCount(r); ++c) {
            const std::string field = parser.getField(r, c);
            if (field.find('\r') != std::string::npos) std::abort();
            fieldBytes += field.size();
        }
        if (!parser.getField(r, parser.getFieldCount(r)).empty()) std::abort();
    }
    if (parser.getColumnCount() != widest) std::abort();
    // Fields hold only bytes of the text.
    if (fieldBytes > text.size()) std::abort();
    return 0;
}
