// Packed key/value text: what is written reads back as the same entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/KeyValueText.h"

// The first writing is compared with the second, not with the input, because arbitrary bytes need
// not be in the form the writer produces. Once written, the text must no longer change.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    KeyValueText text(input);
    std::string once;
    text.write(once);
    KeyValueText again(once);
    std::string twice;
    again.write(twice);
    if (once != twice) __builtin_trap();
    std::vector<std::string> list;
    text.getList("list", list, ",");
    (void)text.getInt("score");
    (void)text.getFloat("time", 0.0f);
    return 0;
}
