// Node handles, typed access and the writer of JsonDocument.h.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "foundation/JsonDocument.h"

namespace {

// The loop stops at the terminator of name, so a shorter name is never read past its end. The last
// test rejects a longer one: "abc" against "ab" matches two bytes, then finds "c" where the
// terminator should be.
bool nameEquals(const char* name, std::string_view text) {
    if (name == nullptr) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (name[i] == '\0' || name[i] != text[i]) return false;
    }
    return name[text.size()] == '\0';
}

// The null test here is what lets at, getBool and the setters accept the null handle.
bool hasKind(const JsonNodeData* node, JsonKind kind) {
    return node != nullptr && node->kind == kind;
}

void appendInt(std::string& out, int32_t value) {
    // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room. It
    // writes no terminator, hence the append by pointer range.
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Fixed notation with the given decimals, the text of printf's "%.*f" (the C++ standard gives
// to_chars that text; it is only faster).
void appendFixed(std::string& out, float value, int decimals) {
    char buffer[64];  // the widest float in fixed notation with seven decimals takes 48 bytes
    if (std::isfinite(value)) {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                    std::chars_format::fixed, decimals);
        out.append(buffer, result.ptr);
        return;
    }
    // Only NaN and the infinities get here, and only from jsonValueToText, because appendScalar
    // handles them itself. snprintf returns the length it wanted, so the length is capped at what
    // the buffer can hold.
    int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
    if (length > 0) out.append(buffer, static_cast<size_t>(std::min<int>(length, sizeof buffer - 1)));
}

// What a byte becomes inside a written string: 0 unchanged, else the letter of its short escape,
// or 'u' for the four-digit form.
constexpr std::array<char, 256> makeEscapes() {
    std::array<char, 256> escapes{};
    // All control bytes get the four-digit form first, then the short escapes overwrite five of
    // them, so this order matters. Bytes from 128 up stay 0, which lets UTF-8 sequences through
    // unchanged.
    for (int c = 0; c < 32; ++c) escapes[c] = 'u';
    escapes['"'] = '"';
    escapes['\\'] = '\\';
    escapes['\b'] = 'b';
    escapes['\f'] = 'f';
    escapes['\n'] = 'n';
    escapes['\r'] = 'r';
    escapes['\t'] = 't';
    return escapes;
}
constexpr std::array<char, 256> kEscapes = makeEscapes();

// Copies whole runs of plain bytes and breaks the run only at a byte that needs an escape. For a,
// tab, b it appends "a", then the two characters \t, and starts the next run at "b". The
// terminator flushes the last run and is the only way out of the loop.
void appendEscaped(std::string& out, const char* text) {
    const char* run = text;
    for (const char* p = text;; ++p) {
        // Unsigned, because a plain char may be negative for bytes from 128 up and would index
        // before the table.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\0') {
            out.append(run, p);
            return;
        }
        const char escape = kEscapes[c];
        if (escape == 0) continue;
        out.append(run, p);
        run = p + 1;
        if (escape == 'u') {
            static constexpr char kHex[] = "0123456789abcdef";
            const char code[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            out.append(code, 6);
        } else {
            out += '\\';
            out += escape;
        }
    }
}

void appendScalar(std::string& out, const JsonNodeData* node) {
    switch (node->kind) {
        case JsonKind::Float: {
            const float value = node->value.floatValue;
            if (std::isfinite(value)) {
                // Six decimals here against seven in jsonValueToText: 1.5 is written as 1.500000
                // in a document and as 1.5000000 as a value text.
                appendFixed(out, value, 6);
            } else if (std::isnan(value)) {
                // "%f" would give "nan", which no reader accepts; this reads back as NaN (0 times
                // an infinite power of ten).
                out += "0e39";
            } else {
                // Likewise for "inf": 1e39 is beyond single precision and reads back as infinity.
                out += value < 0 ? "-1e39" : "1e39";
            }
            break;
        }
        case JsonKind::Int:
            appendInt(out, node->value.intValue);
            break;
        case JsonKind::Bool:
            out += node->value.intValue != 0 ? "true" : "false";
            break;
        case JsonKind::String:
            out += '"';
            if (node->value.stringValue != nullptr) appendEscaped(out, node->value.stringValue);
            out += '"';
            break;
        // In practice this is Null, because writeJson tests for containers before it calls this
        // function.
        default:
            out += "null";
            break;
    }
}

bool isContainer(const JsonNodeData* node) {
    return node->kind == JsonKind::Object || node->kind == JsonKind::Array;
}

}  // namespace

// --- reading -------------------------------------------------------------------------------------

JsonNode JsonNode::find(std::string_view name) const {
    if (node_ == nullptr) return {};
    // A linear walk, so a lookup costs more the later the child stands. Among children of the same
    // name the later ones cannot be reached by name.
    for (JsonNodeData* child = node_->firstChild; child != nullptr; child = child->next) {
        if (nameEquals(child->name, name)) return JsonNode(child, document_);
    }
    return {};
}

JsonNode JsonNode::at(int32_t index) const {
    if (!hasKind(node_, JsonKind::Array)) return {};
    JsonNodeData* child = node_->firstChild;
    // Asking an array of three for index 5 runs child to null after three steps and ends the loop,
    // and the handle built from null is the null handle. An index of 0 or less skips the loop.
    for (int32_t i = 0; i < index && child != nullptr; ++i) child = child->next;
    return JsonNode(child, document_);
}

int32_t JsonNode::size() const {
    if (node_ == nullptr) return 0;
    size_t count = 0;
    // Counted anew on each call. A loop that calls both size and at for each index therefore takes
    // quadratic time on long arrays.
    for (const JsonNodeData* child = node_->firstChild; child != nullptr; child = child->next) ++count;
    return static_cast<int32_t>(std::min<size_t>(count, std::numeric_limits<int32_t>::max()));
}

std::string JsonNode::name() const {
    if (node_ == nullptr || node_->name == nullptr) return {};
    return node_->name;
}

std::string JsonNode::asString() const {
    return jsonValueToText(*this, std::string());
}

// Only the two number kinds convert. A Bool gives 0 even when it is true, and a String is not
// parsed.
int32_t JsonNode::asInt() const {
    if (node_ == nullptr) return 0;
    if (node_->kind == JsonKind::Int) return node_->value.intValue;
    if (node_->kind == JsonKind::Float) {
        // Truncated toward zero; beyond the range the nearest limit, NaN 0.
        const float value = node_->value.floatValue;
        if (std::isnan(value)) return 0;
        // The largest int32_t, 2147483647, has no exact float, so the test is against 2147483648
        // with "at least". The lower limit is exact and still converts, hence the plain "less
        // than" below. Without these tests an out-of-range cast would be undefined; they also
        // catch both infinities.
        if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
        if (value < -2147483648.0f) return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(value);
    }
    return 0;
}

bool JsonNode::asBool() const {
    return getBool(false);
}

bool JsonNode::getBool(bool defaultValue) const {
    // An Int does not count as a truth value: a node holding the number 1 gives the default.
    if (!hasKind(node_, JsonKind::Bool)) return defaultValue;
    return node_->value.intValue != 0;
}

float JsonNode::getFloat(float defaultValue) const {
    if (node_ == nullptr) return defaultValue;
    if (node_->kind == JsonKind::Float) return node_->value.floatValue;
    // Integers beyond 24 bits are rounded to the nearest float, so 16777217 comes back as
    // 16777216.
    if (node_->kind == JsonKind::Int) return static_cast<float>(node_->value.intValue);
    return defaultValue;
}

std::string jsonValueToText(JsonNode handle, const std::string& defaultText) {
    const JsonNodeData* node = handle.node();
    if (node == nullptr) return defaultText;
    std::string text;
    switch (node->kind) {
        case JsonKind::String:
            // An empty string is stored as null, so it gives the default and cannot be told from a
            // missing node here. asString hides this, because its default is empty as well.
            return node->value.stringValue != nullptr ? std::string(node->value.stringValue) : defaultText;
        case JsonKind::Int:
            appendInt(text, node->value.intValue);
            return text;
        case JsonKind::Float:
            appendFixed(text, node->value.floatValue, 7);
            return text;
        case JsonKind::Bool:
            return node->value.intValue != 0 ? "true" : "false";
        case JsonKind::Null:
            return "null";
        default:
            return defaultText;
    }
}

// --- changing ------------------------------------------------------------------------------------

JsonNode JsonNode::getOrAdd(std::string_view name, JsonKind kind) const {
    if (node_ == nullptr) return {};
    if (!name.empty()) {
        JsonNode existing = find(name);
        // The kind argument is not checked against the existing child. If that child is a String,
        // a following setInt on the returned handle does nothing.
        if (!existing.isNull()) return existing;
    }
    // The document is used without a test, so a handle with a node must also have been given its
    // document.
    JsonAllocator& allocator = document_->allocator();
    JsonNodeData* child = allocator.newNode(kind);
    if (!name.empty()) child->name = allocator.copyText(name);
    child->parent = node_;
    // firstChild and lastChild are null together or set together. Keeping lastChild up to date
    // makes appending independent of the number of children; the new node's own next is already
    // null from the zero fill.
    if (node_->lastChild != nullptr) {
        node_->lastChild->next = child;
    } else {
        node_->firstChild = child;
    }
    node_->lastChild = child;
    return JsonNode(child, document_);
}

void JsonNode::setString(std::string_view text) const {
    if (!hasKind(node_, JsonKind::String)) return;
    // The text is copied, so the caller's buffer may go away afterwards. The previous text stays
    // in the arena until the document is destroyed, so frequent changes make the arena grow.
    node_->value.stringValue = text.empty() ? nullptr : document_->allocator().copyText(text);
}

void JsonNode::setInt(int32_t value) const {
    if (hasKind(node_, JsonKind::Int)) node_->value.intValue = value;
}

void JsonNode::setFloat(float value) const {
    if (hasKind(node_, JsonKind::Float)) node_->value.floatValue = value;
}

void JsonNode::setBool(bool value) const {
    if (hasKind(node_, JsonKind::Bool)) node_->value.intValue = value ? 1 : 0;
}

// --- writing -------------------------------------------------------------------------------------

// Walks the tree with an explicit stack, so that deeply nested documents cannot exhaust the call
// stack; the text is the same as a recursion over the containers gives.
std::string writeJson(JsonNode handle, std::string_view lineBreak, std::string_view indent, bool withName) {
    std::string out;
    const JsonNodeData* node = handle.node();
    if (node == nullptr) return out;

    // An empty line break selects the single-line form, in which a space stands for each break: {
    // "a" : 1, "b" : [ 2, 3 ] }.
    const bool breaks = !lineBreak.empty();
    // A node's indent is `indent` followed by `extra` spaces.
    struct Open {
        const JsonNodeData* container;
        size_t extra;
        size_t childExtra;
    };
    // Holds one entry for each container whose children are being written, innermost last. extra
    // is the indent of its own closing bracket, childExtra that of its children.
    std::vector<Open> open;
    auto appendIndent = [&](size_t extra) {
        out.append(indent);
        out.append(extra, ' ');
    };
    auto appendBreak = [&] {
        if (breaks) {
            out.append(lineBreak);
        } else {
            out += ' ';
        }
    };
    auto close = [&](const JsonNodeData* container, size_t extra) {
        const char bracket = container->kind == JsonKind::Object ? '}' : ']';
        if (breaks) {
            out.append(lineBreak);
            appendIndent(extra);
            out += bracket;
        } else {
            out += ' ';
            out += bracket;
        }
    };

    size_t extra = 0;
    for (;;) {
        // The caller's withName matters for the starting node only, since it is set to true before
        // moving to any other node. Indents are written only in front of a name, so unnamed array
        // elements get none.
        if (withName && node->name != nullptr) {
            appendIndent(extra);
            out += '"';
            appendEscaped(out, node->name);
            out += "\" : ";
        }
        if (isContainer(node)) {
            const bool isObject = node->kind == JsonKind::Object;
            // On a single line an object adds no indent for its members but an array still adds 2.
            // An object inside an array therefore shows extra spaces before its names: [ {   "a" :
            // 1 } ].
            const size_t childExtra = extra + (isObject && !breaks ? 0 : 2);
            out += isObject ? '{' : '[';
            appendBreak();
            if (node->firstChild != nullptr) {
                open.push_back({node, extra, childExtra});
                node = node->firstChild;
                extra = childExtra;
                withName = true;
                continue;
            }
            // An empty container gets both the opening break and the closing one, so on a single
            // line an empty object has two spaces between its brackets.
            close(node, extra);
        } else {
            appendScalar(out, node);
        }
        // The node is complete: go on with its next sibling, closing finished containers.
        for (;;) {
            // Tested before next is looked at, so that siblings of the starting node are never
            // written when only a subtree was asked for.
            if (open.empty()) return out;
            if (node->next != nullptr) {
                out += ',';
                appendBreak();
                node = node->next;
                // Taken from the parent, because extra may still hold the indent of a deeper level
                // that has just been closed.
                extra = open.back().childExtra;
                withName = true;
                break;
            }
            // The container itself is now the finished node, so the loop goes on with its next
            // sibling or closes its parent. In [[1]] the single leaf closes both arrays in two
            // rounds.
            node = open.back().container;
            close(node, open.back().extra);
            open.pop_back();
        }
    }
}

std::string writeJsonCompact(JsonNode node, std::string_view lineBreak) {
    // Only the starting node loses its name; members below it keep theirs.
    return writeJson(node, lineBreak, std::string_view(), false);
}

std::string JsonDocument::toString(std::string_view lineBreak) const {
    if (root_ == nullptr) return {};
    return writeJson(rootNode(), lineBreak, std::string_view(), true);
}
