// Reads any bytes as a JSON document, checks the error report, writes the tree, reads the written
// text again and compares the two trees.
//
// What the writer guarantees, and so what is compared:
// - Kinds, member names, child order, integers, flags and string texts come back exactly. String
//   values are compared as NUL-terminated texts with null taken as empty: the writer prints both
//   the same way ("\u0000" ends a value when it is read).
// - Floats are written with "%f": six decimals, so the text is within 5e-7 of the value, and the
//   reader sums digits in single precision, which adds a relative error of at most about 2 * 2^-24
//   per integer digit (at most 39 of them). Floats therefore compare within 1e-6 + 1e-5 * |value|;
//   a value within that margin of the largest float may read back as infinity. Infinities and NaN
//   are written as 1e39, -1e39 and 0e39 and come back as themselves.
// - A tree the writer cannot express is only written and read, not compared: a named child of an
//   array (written as "name" : value, which an array does not accept) and an unnamed string in an
//   object (read back as a member name). The reader makes the first from a member name left open
//   in a closed object, as in [{"a"} 1].
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "foundation/JsonDocument.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "json fuzz: %s\n", what);
    std::abort();
}

void check(bool condition, const char* what) {
    if (!condition) fail(what);
}

const JsonNodeData* nextInPreorder(const JsonNodeData* node, const JsonNodeData* root) {
    if (node->firstChild != nullptr) return node->firstChild;
    while (node != root) {
        if (node->next != nullptr) return node->next;
        node = node->parent;
    }
    return nullptr;
}

size_t childCount(const JsonNodeData* node) {
    size_t count = 0;
    for (const JsonNodeData* child = node->firstChild; child != nullptr; child = child->next) ++count;
    return count;
}

std::string_view textOf(const char* text) {
    return text != nullptr ? std::string_view(text) : std::string_view();
}

bool sameFloat(float a, float b) {
    if (std::isnan(a)) return std::isnan(b);
    if (std::isinf(a)) return a == b;
    const double da = a;
    if (std::isinf(b)) {
        return std::signbit(a) == std::signbit(b) &&
               std::fabs(da) >= std::numeric_limits<float>::max() * (1.0 - 1e-5);
    }
    return std::fabs(da - static_cast<double>(b)) <= 1e-6 + 1e-5 * std::fabs(da);
}

// Checks the links of the tree, uses the handle operations on every node and tells whether the
// writer can express the tree.
bool inspect(JsonDocument& doc) {
    bool writable = true;
    const JsonNodeData* root = doc.root();
    check(root->parent == nullptr && root->name == nullptr, "root has a parent or a name");
    check(root->kind == JsonKind::Object || root->kind == JsonKind::Array, "root is a scalar");
    for (const JsonNodeData* node = root; node != nullptr; node = nextInPreorder(node, root)) {
        const JsonNodeData* last = nullptr;
        for (const JsonNodeData* child = node->firstChild; child != nullptr; child = child->next) {
            check(child->parent == node, "child with a wrong parent");
            last = child;
            if (node->kind == JsonKind::Array && child->name != nullptr) writable = false;
            if (node->kind == JsonKind::Object && child->name == nullptr && child->kind == JsonKind::String) {
                writable = false;
            }
        }
        check(node->lastChild == last, "wrong last child");
        check(
            node->firstChild == nullptr || (node->kind == JsonKind::Object || node->kind == JsonKind::Array),
            "scalar with children");

        JsonNode handle(const_cast<JsonNodeData*>(node), &doc);
        (void)jsonValueToText(handle, "default");
        (void)handle.asInt();
        (void)handle.getFloat(0.0f);
        (void)handle.getBool(false);
        check(static_cast<size_t>(handle.size()) == childCount(node), "size differs from the child count");
        if (node->name != nullptr && node->parent != nullptr) {
            JsonNode found = JsonNode(node->parent, &doc).find(node->name);
            check(!found.isNull() && textOf(found.node()->name) == textOf(node->name), "find misses a name");
        }
        if (node->kind == JsonKind::Array && node->firstChild != nullptr) {
            check(handle.at(0).node() == node->firstChild && handle.at(-5).node() == node->firstChild,
                  "at does not start at the first child");
        }
    }
    return writable;
}

void compareTrees(const JsonNodeData* a, const JsonNodeData* b) {
    const JsonNodeData* rootA = a;
    const JsonNodeData* rootB = b;
    while (a != nullptr || b != nullptr) {
        check(a != nullptr && b != nullptr, "trees differ in size");
        check(a->kind == b->kind, "kinds differ");
        check((a->name == nullptr) == (b->name == nullptr), "one node has a name, the other none");
        check(textOf(a->name) == textOf(b->name), "names differ");
        check(childCount(a) == childCount(b), "child counts differ");
        switch (a->kind) {
            case JsonKind::Int:
            case JsonKind::Bool:
                check(a->value.intValue == b->value.intValue, "numbers or flags differ");
                break;
            case JsonKind::Float:
                check(sameFloat(a->value.floatValue, b->value.floatValue), "floats differ beyond the margin");
                break;
            case JsonKind::String:
                check(textOf(a->value.stringValue) == textOf(b->value.stringValue), "strings differ");
                break;
            default:
                break;
        }
        a = nextInPreorder(a, rootA);
        b = nextInPreorder(b, rootB);
    }
}

void checkError(const JsonDocument& doc, std::string_view source) {
    if (source.empty()) source = "{}";
    const void* zero = std::memchr(source.data(), '\0', source.size());
    if (zero != nullptr) source = source.substr(0, static_cast<const char*>(zero) - source.data());

    if (doc.errorDescription() == nullptr) {
        check(doc.errorPosition() == nullptr && doc.errorLine() == 0, "error fields without a description");
        check((doc.root() == nullptr) == source.empty(), "no root and no error");
        return;
    }
    check(doc.root() == nullptr, "a root beside an error");
    check(doc.errorPosition() >= doc.text(), "error before the text");
    const size_t offset = static_cast<size_t>(doc.errorPosition() - doc.text());
    check(offset <= source.size(), "error past the text");
    // The line counts the line feeds of the source text before the error.
    const size_t lineFeeds = static_cast<size_t>(std::count(source.begin(), source.begin() + offset, '\n'));
    check(static_cast<size_t>(doc.errorLine()) == lineFeeds + 1, "wrong error line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    JsonDocument doc(source);
    checkError(doc, source);
    if (doc.root() == nullptr) {
        check(doc.toString("").empty(), "a document without a root writes text");
        return 0;
    }
    const bool writable = inspect(doc);

    const std::string line = doc.toString("");
    for (char c : line) check(static_cast<unsigned char>(c) >= 32, "control byte in the written text");
    JsonDocument reread(line);
    const std::string lines = doc.toString("\n");
    JsonDocument rereadLines(lines);
    if (!writable) return 0;

    check(reread.root() != nullptr, "the written text does not read back");
    check(rereadLines.root() != nullptr, "the text written with line breaks does not read back");
    compareTrees(doc.root(), reread.root());
    compareTrees(doc.root(), rereadLines.root());
    return 0;
}
