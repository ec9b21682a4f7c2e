/*
 * Parses JSON text in place into a tree of nodes that live in an arena. JsonDocument copies its
 * source into a writable buffer and hands it to parseJson, which runs parseText and turns a
 * failure into a position, a description and a line. Names and string values in the nodes point
 * into that buffer, so the nodes are usable only while both the buffer and the allocator exist. A
 * failed parse returns a null root, and the nodes it had already made stay in the arena until the
 * allocator is destroyed.
 */
#include "foundation/JsonDocument.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

// --- arena ---------------------------------------------------------------------------------------

JsonAllocator::~JsonAllocator() {
    // The Block header lies inside the memory it describes, so `previous` has to be read before
    // that memory is freed. Destructors of the nodes in the blocks are not run.
    Block* block = current;
    while (block != nullptr) {
        Block* previous = block->previous;
        std::free(block->start);
        block = previous;
    }
}

// Makes a new block the current one, large enough for `size` bytes after its header. A request
// that does not fit blockSize gets a block of its own size, so long texts need no special case.
JsonAllocator::Block* JsonAllocator::addBlock(size_t size) {
    // Keeps the rounding and the added header size below from overflowing, which would give a
    // block smaller than the request.
    if (size > std::numeric_limits<size_t>::max() / 2) throw std::bad_alloc();
    // Rounds up to a multiple of 8: 13 + 7 = 20, and clearing the low three bits gives 16.
    size = (size + 7) & ~static_cast<size_t>(7);
    size_t capacity = std::max(blockSize, size + sizeof(Block));
    char* memory = static_cast<char*>(std::malloc(capacity));
    if (memory == nullptr) throw std::bad_alloc();
    // The header is built at the start of the block, so the space for callers begins at
    // sizeof(Block). The old `current` is read as the link before it is replaced.
    current = new (memory) Block{capacity, sizeof(Block), memory, current};
    return current;
}

JsonNodeData* JsonAllocator::newNode(JsonKind kind) {
    // Placement new into arena memory: a node is never deleted by itself, its memory goes with its
    // block.
    auto* node = new (allocate(sizeof(JsonNodeData))) JsonNodeData{};
    node->kind = kind;
    if (kind == JsonKind::String) {
        node->value.stringValue = nullptr;
    } else if (kind == JsonKind::Float) {
        node->value.floatValue = 0.0f;
    }
    return node;
}

char* JsonAllocator::copyText(std::string_view text) {
    char* copy = static_cast<char*>(allocate(text.size() + 1));
    // An empty view may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!text.empty()) std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

// --- parser --------------------------------------------------------------------------------------

namespace {

// The descriptions are string literals, so the pointer handed out as the error description stays
// valid without a copy.
constexpr const char* kSecondRoot = "Second root. Only one root allowed";
constexpr const char* kMismatch = "Mismatch closing brace/bracket";
constexpr const char* kUnexpected = "Unexpected character";
constexpr const char* kControl = "Control characters not allowed in strings";
constexpr const char* kBadUnicode = "Bad unicode codepoint";
constexpr const char* kBadEscape = "Unrecognized escape sequence";
constexpr const char* kUnknownIdentifier = "Unknown identifier";
constexpr const char* kBadInteger = "Bad integer number";
constexpr const char* kBadFloat = "Bad float number";
constexpr const char* kNotClosed = "Not all objects/arrays have been properly closed";

// Byte classes of the number token.
enum : uint8_t { kNumOther = 0, kNumEnd = 1, kNumMark = 2, kNumDigit = 3 };

// Lookup tables indexed by byte value and filled at compile time. They let the scanning loops test
// a byte with one read.
struct Tables {
    std::array<bool, 256> space{};       // white space between tokens
    std::array<bool, 256> stringStop{};  // bytes that end a plain run inside a string
    std::array<uint8_t, 256> number{};   // number token classes
    std::array<int8_t, 256> hex{};       // hexadecimal digit value, -1 for others

    constexpr Tables() {
        for (int c : {' ', '\t', '\r', '\n'}) space[c] = true;
        // This range includes the NUL, so a run inside a string stops at the terminator without a
        // length check.
        for (int c = 0; c < 32; ++c) stringStop[c] = true;
        stringStop['"'] = stringStop['\\'] = true;
        // NUL counts as the end of a number, so the token scans in parseText stop at the end of
        // the text too.
        for (int c : {'\0', ' ', '\t', '\r', '\n', ',', ';', ']', '}'}) number[c] = kNumEnd;
        for (int c : {'.', 'e', 'E'}) number[c] = kNumMark;
        for (int c = '0'; c <= '9'; ++c) number[c] = kNumDigit;
        // Has to come before the digit loops, which overwrite the -1 of the valid digits.
        for (int c = 0; c < 256; ++c) hex[c] = -1;
        for (int c = '0'; c <= '9'; ++c) hex[c] = static_cast<int8_t>(c - '0');
        for (int c = 'a'; c <= 'f'; ++c) hex[c] = static_cast<int8_t>(c - 'a' + 10);
        for (int c = 'A'; c <= 'F'; ++c) hex[c] = static_cast<int8_t>(c - 'A' + 10);
    }
};

constexpr Tables kTables;

// Plain char may be signed: the byte 0xC3 would then be -61 and index before the table, while as
// uint8_t it is 195.
inline uint8_t byteAt(const char* p) {
    return static_cast<uint8_t>(*p);
}

// Appends through lastChild, so the children keep the order of the text and adding one does not
// walk the list. The parent link set here is what a closing bracket follows back.
inline void appendChild(JsonNodeData* parent, JsonNodeData* child) {
    child->parent = parent;
    if (parent->lastChild != nullptr) {
        parent->lastChild->next = child;
    } else {
        parent->firstChild = child;
    }
    parent->lastChild = child;
}

// Exponents beyond this read as this: 10 to such a power is infinite in single precision anyway.
constexpr int32_t kExponentLimit = 100000000;

// Reads a float token [s, end); returns where reading stopped.
const char* readFloat(const char* s, const char* end, float& result) {
    bool negative = false;
    if (s < end && (*s == '-' || *s == '+')) {
        negative = *s == '-';
        ++s;
    }
    float value = 0.0f;
    while (s < end && kTables.number[byteAt(s)] == kNumDigit) {
        value = value * 10.0f;
        value = value + static_cast<float>(*s - '0');
        ++s;
    }
    if (s < end && *s == '.') {
        ++s;
        float factor = 0.1f;
        while (s < end && kTables.number[byteAt(s)] == kNumDigit) {
            value = value + static_cast<float>(*s - '0') * factor;
            factor = factor * 0.1f;
            ++s;
        }
    }
    if (negative) value = -value;
    if (s < end && (*s == 'e' || *s == 'E')) {
        ++s;
        bool negativeExponent = false;
        if (s < end && (*s == '-' || *s == '+')) {
            negativeExponent = *s == '-';
            ++s;
        }
        int32_t exponent = 0;
        while (s < end && kTables.number[byteAt(s)] == kNumDigit) {
            // Further digits are read but no longer added. The largest value reached is 99999999 *
            // 10 + 9 = 999999999, which fits int32_t.
            if (exponent < kExponentLimit) exponent = exponent * 10 + (*s - '0');
            ++s;
        }
        if (exponent != 0) {
            // Once the power is infinite further multiplications change nothing.
            float power = 1.0f;
            // The power becomes infinite after 39 steps, so even a huge exponent costs few
            // iterations; 1e999 gives infinity and 1e-999 gives 0.
            for (int32_t i = 0; i < exponent && power <= std::numeric_limits<float>::max(); ++i) {
                power = power * 10.0f;
            }
            value = negativeExponent ? value / power : value * power;
        }
    }
    result = value;
    return s;
}

// A null position means that no error was recorded.
struct ParseError {
    char* position = nullptr;
    const char* description = nullptr;
    size_t decodedLineFeeds = 0;  // line feeds written by escapes before the position
};

int32_t lineOf(const char* text, const char* position, size_t decodedLineFeeds) {
    size_t lineFeeds = static_cast<size_t>(std::count(text, position, '\n'));
    size_t line = 1 + (lineFeeds >= decodedLineFeeds ? lineFeeds - decodedLineFeeds : 0);
    return static_cast<int32_t>(std::min<size_t>(line, std::numeric_limits<int32_t>::max()));
}

// Needs a writable text that ends in NUL. `top` is the innermost open container, null outside the
// root; `pendingName` is a name that waits for its value. Nesting is followed through the parent
// links instead of recursion, so deep input does not use up the call stack.
JsonNodeData* parseText(char* text, JsonAllocator& allocator, ParseError& error) {
    char* p = text;
    JsonNodeData* top = nullptr;
    JsonNodeData* root = nullptr;
    char* pendingName = nullptr;
    size_t decodedLineFeeds = 0;

    auto fail = [&error](char* position, const char* description, size_t lineFeeds) -> JsonNodeData* {
        error.position = position;
        error.description = description;
        error.decodedLineFeeds = lineFeeds;
        return nullptr;
    };
    // Adds a value to the open container and uses up the pending name. It needs a non-null `top`,
    // which the cases that call it check first.
    auto addValue = [&](JsonKind kind) {
        JsonNodeData* node = allocator.newNode(kind);
        node->name = pendingName;
        pendingName = nullptr;
        appendChild(top, node);
        return node;
    };

    if (*p == '\0') return nullptr;
    for (;;) {
        switch (*p) {
            case '{':
            case '[': {
                JsonNodeData* node = allocator.newNode(*p == '{' ? JsonKind::Object : JsonKind::Array);
                node->name = pendingName;
                pendingName = nullptr;
                if (top != nullptr) {
                    appendChild(top, node);
                } else if (root != nullptr) {
                    return fail(p, kSecondRoot, decodedLineFeeds);
                } else {
                    root = node;
                }
                top = node;
                ++p;
                break;
            }
            case '}':
            case ']': {
                JsonKind expected = *p == '}' ? JsonKind::Object : JsonKind::Array;
                if (top == nullptr || top->kind != expected) return fail(p, kMismatch, decodedLineFeeds);
                // The root has no parent, so closing it makes `top` null, which marks the text as
                // complete.
                top = top->parent;
                ++p;
                break;
            }
            // Separators are checked for their place inside a container and then skipped; they
            // build nothing. Names and values are paired through pendingName, not through the
            // colon.
            case ':':
            case '=':
                if (top == nullptr || top->kind != JsonKind::Object) {
                    return fail(p, kUnexpected, decodedLineFeeds);
                }
                ++p;
                break;
            case ',':
            case ';':
                if (top == nullptr) return fail(p, kUnexpected, decodedLineFeeds);
                ++p;
                break;
            case '"': {
                if (top == nullptr) return fail(p, kUnexpected, decodedLineFeeds);
                char* const start = p + 1;
                char* r = start;
                while (!kTables.stringStop[byteAt(r)]) ++r;
                char* w = r;
                size_t stringLineFeeds = 0;
                for (;;) {
                    const char c = *r;
                    if (c == '"') {
                        *w = '\0';
                        ++r;
                        break;
                    }
                    if (c == '\\') {
                        char decoded;
                        switch (r[1]) {
                            case '"':
                                decoded = '"';
                                break;
                            case '\\':
                                decoded = '\\';
                                break;
                            case '/':
                                decoded = '/';
                                break;
                            case 'b':
                                decoded = '\b';
                                break;
                            case 'f':
                                decoded = '\f';
                                break;
                            case 'n':
                                decoded = '\n';
                                break;
                            case 'r':
                                decoded = '\r';
                                break;
                            case 't':
                                decoded = '\t';
                                break;
                            case 'u': {
                                uint32_t codePoint = 0;
                                for (int i = 2; i < 6; ++i) {
                                    // The terminator has hex value -1, so a text that ends inside
                                    // the escape fails here before anything beyond it is read.
                                    int digit = kTables.hex[byteAt(r + i)];
                                    if (digit < 0) {
                                        // This position lies behind the line feeds already decoded
                                        // in this string, so they are counted in. The failures
                                        // reported at `start` lie before them and pass
                                        // decodedLineFeeds alone.
                                        return fail(r, kBadUnicode, decodedLineFeeds + stringLineFeeds);
                                    }
                                    codePoint = codePoint * 16 + static_cast<uint32_t>(digit);
                                }
                                r += 6;
                                // Writes the code point as one, two or three bytes of UTF-8. For
                                // 20AC the three-byte branch gives E2 (E0 | 2), 82 (80 | 02) and
                                // AC (80 | 2C).
                                if (codePoint < 0x80) {
                                    *w++ = static_cast<char>(codePoint);
                                    if (codePoint == '\n') ++stringLineFeeds;
                                } else if (codePoint < 0x800) {
                                    *w++ = static_cast<char>(0xC0 | (codePoint >> 6));
                                    *w++ = static_cast<char>(0x80 | (codePoint & 0x3F));
                                } else {
                                    *w++ = static_cast<char>(0xE0 | (codePoint >> 12));
                                    *w++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
                                    *w++ = static_cast<char>(0x80 | (codePoint & 0x3F));
                                }
                                // `r` and `w` have already moved, so the one-byte store and the
                                // step of two below must be skipped.
                                goto plainRun;
                            }
                            default:
                                return fail(start, kBadEscape, decodedLineFeeds);
                        }
                        if (decoded == '\n') ++stringLineFeeds;
                        *w++ = decoded;
                        r += 2;
                    } else if (c == '\0') {
                        // The text ends inside the string: keep what was decoded; the open
                        // container makes the parse fail at the terminator.
                        *w = '\0';
                        break;
                    } else {
                        return fail(start, kControl, decodedLineFeeds);
                    }
                plainRun:
                    while (!kTables.stringStop[byteAt(r)]) *w++ = *r++;
                }
                decodedLineFeeds += stringLineFeeds;
                p = r;
                // An empty string value is stored as a null pointer, so readers of stringValue
                // have to expect null. An empty name keeps its pointer, because a null pendingName
                // means that no name was read.
                char* value = *start == '\0' ? nullptr : start;
                // In an object the first string is a name and the next one its value: {"a":"b"}
                // sets pendingName to "a", then adds a String node "b" with that name. In an array
                // a string is a value.
                if (pendingName == nullptr && top->kind == JsonKind::Object) {
                    pendingName = start;
                } else {
                    addValue(JsonKind::String)->value.stringValue = value;
                }
                break;
            }
            case '-':
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9': {
                if (top == nullptr) return fail(p, kUnexpected, decodedLineFeeds);
                char* const tokenStart = p;
                char* s = p;
                bool negative = false;
                if (*s == '-' || *s == '+') {
                    negative = *s == '-';
                    ++s;
                }
                // Unsigned, so that a long number wraps instead of overflowing a signed type. For
                // -2147483648 the digits give 2147483648, and 0u - value has the same bits, which
                // as int32_t are the lowest value.
                uint32_t value = 0;
                while (kTables.number[byteAt(s)] == kNumDigit) {
                    value = value * 10u + static_cast<uint32_t>(*s - '0');
                    ++s;
                }
                if (kTables.number[byteAt(s)] == kNumEnd) {
                    addValue(JsonKind::Int)->value.intValue =
                        static_cast<int32_t>(negative ? 0u - value : value);
                    // `p` stays on the byte that ended the number, so the main loop still handles
                    // a closing bracket or a comma.
                    p = s;
                    break;
                }
                // Not a plain integer: finds the end of the whole token and reads it again from
                // its start. "12abc" has no ".", "e" or "E" and is a bad integer; "1.5x" has a
                // mark, but readFloat stops at the "x", so it is a bad float.
                char* end = s;
                bool isFloat = false;
                for (uint8_t cls; (cls = kTables.number[byteAt(end)]) != kNumEnd; ++end) {
                    if (cls == kNumMark) isFloat = true;
                }
                if (!isFloat) return fail(tokenStart, kBadInteger, decodedLineFeeds);
                float number;
                if (readFloat(tokenStart, end, number) != end)
                    return fail(tokenStart, kBadFloat, decodedLineFeeds);
                addValue(JsonKind::Float)->value.floatValue = number;
                p = end;
                break;
            }
            case 't':
            case 'f':
            case 'n': {
                if (top == nullptr) return fail(p, kUnexpected, decodedLineFeeds);
                // Compared byte by byte so that nothing past the terminator is read.
                if (p[0] == 't' && p[1] == 'r' && p[2] == 'u' && p[3] == 'e') {
                    addValue(JsonKind::Bool)->value.intValue = 1;
                    p += 4;
                } else if (p[0] == 'f' && p[1] == 'a' && p[2] == 'l' && p[3] == 's' && p[4] == 'e') {
                    addValue(JsonKind::Bool)->value.intValue = 0;
                    p += 5;
                } else if (p[0] == 'n' && p[1] == 'u' && p[2] == 'l' && p[3] == 'l') {
                    addValue(JsonKind::Null);
                    p += 4;
                } else {
                    return fail(p, kUnknownIdentifier, decodedLineFeeds);
                }
                break;
            }
            default:
                return fail(p, kUnexpected, decodedLineFeeds);
        }
        while (kTables.space[byteAt(p)]) ++p;
        if (*p == '\0') {
            // An unfinished string or container is reported here, at the terminator, because the
            // bracket that would have closed it never came.
            if (top != nullptr) return fail(p, kNotClosed, decodedLineFeeds);
            return root;
        }
    }
}

}  // namespace

// Changes `text`, and the returned nodes point into it. On success the error position and
// description are null and the line is 0.
JsonNodeData* parseJson(char* text, char*& errorPosition, const char*& errorDescription, int32_t& errorLine,
                        JsonAllocator& allocator) {
    ParseError error;
    JsonNodeData* root = parseText(text, allocator, error);
    errorPosition = error.position;
    errorDescription = error.description;
    errorLine = error.position != nullptr ? lineOf(text, error.position, error.decodedLineFeeds) : 0;
    return root;
}

// --- document ------------------------------------------------------------------------------------

JsonDocument::JsonDocument(std::string_view source) {
    if (source.empty()) source = "{}";
    // The parser takes a NUL as the end of the text, so the copy stops at the first one.
    const void* zero = std::memchr(source.data(), '\0', source.size());
    size_t length =
        zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - source.data()) : source.size();
    // A copy of its own, because a view need not end in NUL and the parser writes into the text.
    text_ = new char[length + 1];
    std::memcpy(text_, source.data(), length);
    text_[length] = '\0';
    // The destructor does not run when a constructor throws, so the buffer is freed here;
    // allocator_ is already a complete member and frees its own blocks. A syntax error does not
    // throw: it leaves root_ null and the error fields set.
    try {
        root_ = parseJson(text_, errorPosition_, errorDescription_, errorLine_, allocator_);
    } catch (...) {
        delete[] text_;
        throw;
    }
}

JsonDocument::~JsonDocument() {
    // Names and string values taken from the nodes end here, since they point into this buffer.
    delete[] text_;
}
