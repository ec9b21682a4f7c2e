/*
 * Pins down what the JSON parser accepts, how it stores values and how it reports errors, and
 * tests the arena that its nodes come from. A text goes into a JsonDocument, and the test then
 * follows the node links or reads the error's message, position and line. Strings are decoded
 * inside the document's own text, so string values and error positions are pointers into that text
 * and are compared with doc.text().
 */
#include "foundation/JsonDocument.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Follows firstChild and then the next links, so the result is in document order. The node must
// not be null; a node without children gives an empty vector.
std::vector<JsonNodeData*> children(const JsonNodeData* node) {
    std::vector<JsonNodeData*> result;
    for (JsonNodeData* child = node->firstChild; child != nullptr; child = child->next)
        result.push_back(child);
    return result;
}

// Keeps a missing name (null) apart from an empty one, which would come back as an empty string.
std::string nameOf(const JsonNodeData* node) {
    return node->name != nullptr ? node->name : "<none>";
}

// --- tolerances and structure ---------------------------------------------------------------------

TEST(JsonDocumentTest, EmptyTextIsAnEmptyObject) {
    JsonDocument doc("");
    ASSERT_NE(doc.root(), nullptr);
    EXPECT_EQ(doc.root()->kind, JsonKind::Object);
    EXPECT_EQ(doc.root()->firstChild, nullptr);
    EXPECT_TRUE(doc.isEmpty());
    EXPECT_EQ(doc.errorDescription(), nullptr);
    EXPECT_EQ(doc.errorPosition(), nullptr);
    EXPECT_EQ(doc.errorLine(), 0);
}

TEST(JsonDocumentTest, TerminatorFirstGivesNoRootAndNoError) {
    char text[] = "\0{}";
    char* position = text;
    // The outputs start with values that no result would have, so the checks below prove that
    // parseJson resets them even when it finds nothing to parse.
    const char* description = "unset";
    int32_t line = 7;
    JsonAllocator allocator;
    EXPECT_EQ(parseJson(text, position, description, line, allocator), nullptr);
    EXPECT_EQ(position, nullptr);
    EXPECT_EQ(description, nullptr);
    EXPECT_EQ(line, 0);

    // The s suffix keeps the zero byte and what follows it in the string. Without it the text
    // would be empty, and an empty text does get a root.
    JsonDocument doc("\0{}"s);
    EXPECT_EQ(doc.root(), nullptr);
    EXPECT_EQ(doc.errorDescription(), nullptr);
    EXPECT_TRUE(doc.isEmpty());
}

TEST(JsonDocumentTest, BytesAfterAZeroByteAreIgnored) {
    // The text ends at the zero byte, so the rest is not reported as an unexpected character after
    // the root.
    JsonDocument doc("[1]\0garbage{"s);
    ASSERT_NE(doc.root(), nullptr);
    EXPECT_EQ(children(doc.root()).size(), 1u);
}

TEST(JsonDocumentTest, SeparatorsAreOptionalAndHaveStandIns) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
        std::vector<int32_t> values;
    };
    // Commas and semicolons are skipped like blanks, so "[1,,2,;]" has two children and the gaps
    // make no nulls. A colon or an equals sign may follow a name, even doubled, or be left out.
    // Without a name before it, as in "[1 : 2]", it is an error, which the table of malformed
    // texts covers.
    const Case cases[] = {
        {"[1 2 3]", {"<none>", "<none>", "<none>"}, {1, 2, 3}},
        {"[1,,2,;]", {"<none>", "<none>"}, {1, 2}},
        {"{\"a\" 1}", {"a"}, {1}},
        {"{\"a\"=1;\"b\"=2;}", {"a", "b"}, {1, 2}},
        {"{\"a\"::1,\"b\"\n:\t2\r}", {"a", "b"}, {1, 2}},
        {"{\"a\":1,\"a\":2}", {"a", "a"}, {1, 2}},  // duplicates are kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JsonDocument doc(c.text);
        ASSERT_NE(doc.root(), nullptr) << doc.errorDescription();
        auto nodes = children(doc.root());
        ASSERT_EQ(nodes.size(), c.values.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_EQ(nameOf(nodes[i]), c.names[i]);
            ASSERT_EQ(nodes[i]->kind, JsonKind::Int);
            EXPECT_EQ(nodes[i]->value.intValue, c.values[i]);
        }
    }
}

TEST(JsonDocumentTest, TreeLinksParentsSiblingsAndLastChild) {
    JsonDocument doc(R"({"a":[1,{"b":true}],"c":null})");
    JsonNodeData* root = doc.root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->parent, nullptr);
    // The root has no name, and neither do array elements; their name is null, not empty.
    EXPECT_EQ(root->name, nullptr);
    auto top = children(root);
    ASSERT_EQ(top.size(), 2u);
    // lastChild has to follow the end of the chain, since new members are appended there.
    EXPECT_EQ(root->lastChild, top[1]);
    EXPECT_EQ(top[0]->kind, JsonKind::Array);
    EXPECT_EQ(top[1]->kind, JsonKind::Null);
    EXPECT_EQ(nameOf(top[1]), "c");
    auto inner = children(top[0]);
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(inner[0]->parent, top[0]);
    EXPECT_EQ(inner[0]->name, nullptr);
    EXPECT_EQ(inner[1]->kind, JsonKind::Object);
    ASSERT_NE(inner[1]->firstChild, nullptr);
    EXPECT_EQ(inner[1]->firstChild->kind, JsonKind::Bool);
    // A Bool keeps its value in intValue, as 1 or 0.
    EXPECT_EQ(inner[1]->firstChild->value.intValue, 1);
    EXPECT_EQ(inner[1]->firstChild->parent, inner[1]);
    EXPECT_EQ(inner[1]->firstChild, inner[1]->lastChild);
}

// The three texts show one rule: a string in an object with no name waiting becomes the name, and
// the next node made takes it, whatever its kind or parent.
TEST(JsonDocumentTest, NamesBindToTheNextValueCreated) {
    // A string in an object alternates between name and value.
    JsonDocument alternating(R"({"a" "b" "c" "d"})");
    auto nodes = children(alternating.root());
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nameOf(nodes[0]), "a");
    EXPECT_STREQ(nodes[0]->value.stringValue, "b");
    EXPECT_EQ(nameOf(nodes[1]), "c");

    // A name left open inside a closed object lands on the next value, wherever it is.
    JsonDocument crossing(R"([{"a"} 1])");
    nodes = children(crossing.root());
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0]->firstChild, nullptr);
    EXPECT_EQ(nameOf(nodes[1]), "a");

    // Values in an object that follow no name have none.
    JsonDocument unnamed(R"({1 "k" [2]})");
    // 1 comes before any name and stays unnamed; "k" then goes to the array as a whole.
    nodes = children(unnamed.root());
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0]->name, nullptr);
    EXPECT_EQ(nameOf(nodes[1]), "k");
    EXPECT_EQ(nodes[1]->kind, JsonKind::Array);
}

// A word is matched by its own letters, so reading goes straight on at "false" after "true".
// Numbers differ: "[12a]" is an error.
TEST(JsonDocumentTest, WordsNeedNothingAfterThem) {
    JsonDocument doc("[truefalse null]");
    auto nodes = children(doc.root());
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0]->kind, JsonKind::Bool);
    EXPECT_EQ(nodes[0]->value.intValue, 1);
    EXPECT_EQ(nodes[1]->kind, JsonKind::Bool);
    EXPECT_EQ(nodes[1]->value.intValue, 0);
    EXPECT_EQ(nodes[2]->kind, JsonKind::Null);
}

// --- strings -------------------------------------------------------------------------------------

TEST(JsonDocumentTest, StringEscapesDecodeInPlace) {
    struct Case {
        const char* escaped;
        std::string decoded;
    };
    const Case cases[] = {
        {R"(\u00e9)", "\xC3\xA9"},
        {R"(\u00C9x)", "\xC3\x89x"},
        {R"(\u0041)", "A"},
        {R"(\u20ac)", "\xE2\x82\xAC"},
        {R"(\ud83d\ude00)", "\xED\xA0\xBD\xED\xB8\x80"},  // each half on its own
        {R"(a\/b)", "a/b"},
        {R"(\"\\\/\b\f\n\r\t)", "\"\\/\b\f\n\r\t"},
        {"\xC3\xA9\xF0\x9F\x98\x80", "\xC3\xA9\xF0\x9F\x98\x80"},  // UTF-8 passes through
        {R"(ab\u0000cd)", "ab"},                                   // code point 0 ends the value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escaped);
        JsonDocument doc("[\""s + c.escaped + "\"]");
        ASSERT_NE(doc.root(), nullptr) << doc.errorDescription();
        JsonNodeData* node = doc.root()->firstChild;
        ASSERT_EQ(node->kind, JsonKind::String);
        ASSERT_NE(node->value.stringValue, nullptr);
        EXPECT_EQ(std::string(node->value.stringValue), c.decoded);
        // Decoded in place: the value lies inside the document's own text.
        EXPECT_GE(node->value.stringValue, doc.text());
        // The four extra characters are the two brackets and the two quotes, so the limit is the
        // end of the whole text.
        EXPECT_LT(node->value.stringValue, doc.text() + std::strlen(c.escaped) + 4);
    }
}

TEST(JsonDocumentTest, EmptyStringsHaveANullValue) {
    JsonDocument doc(R"({"a":"","b":"\u0000x","":1})");
    auto nodes = children(doc.root());
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0]->kind, JsonKind::String);
    EXPECT_EQ(nodes[0]->value.stringValue, nullptr);
    EXPECT_EQ(nodes[1]->value.stringValue, nullptr);
    // An empty member name is still a name.
    ASSERT_NE(nodes[2]->name, nullptr);
    EXPECT_STREQ(nodes[2]->name, "");
}

// --- numbers -------------------------------------------------------------------------------------

TEST(JsonDocumentTest, IntegersWrapIn32Bits) {
    struct Case {
        const char* token;
        int32_t value;
    };
    // Digits accumulate modulo 2^32 and the sign is applied to the result. 4294967297 is 2^32 + 1
    // and leaves 1; 2147483649 wraps to -2147483647, so with a minus sign it becomes 2147483647. A
    // lone minus has no digits and gives 0.
    const Case cases[] = {
        {"0", 0},
        {"-", 0},
        {"007", 7},
        {"-12", -12},
        {"2147483647", 2147483647},
        {"2147483648", std::numeric_limits<int32_t>::min()},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"-2147483649", 2147483647},
        {"4294967297", 1},
        {"99999999999999999999", static_cast<int32_t>(1661992959)},  // 10^20 - 1 modulo 2^32
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        JsonDocument doc("["s + c.token + "]");
        ASSERT_NE(doc.root(), nullptr) << doc.errorDescription();
        JsonNodeData* node = doc.root()->firstChild;
        ASSERT_EQ(node->kind, JsonKind::Int);
        EXPECT_EQ(node->value.intValue, c.value);
    }
}

TEST(JsonDocumentTest, FloatsAccumulateInSinglePrecision) {
    struct Case {
        const char* token;
        float value;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // An "e" or "." in the token makes it a Float, even when the value is whole. An exponent
    // without digits counts as 0, so "1e" is 1. 10^39 is beyond the largest float, about 3.4e38,
    // so the power itself becomes infinite. Were the exponent to wrap at 32 bits, 1e4294967296
    // would have exponent 0 and read as 1.
    const Case cases[] = {
        {"1e3", 1000.0f},
        {"1e", 1.0f},
        {"1E+2", 100.0f},
        {"2.5e-1", 0.25f},
        {"1.", 1.0f},
        {"-.5", -0.5f},
        {"-0.0", -0.0f},
        {"1.5", 1.5f},
        // The digit-by-digit sum, not the nearest float (which would be 0x40490FD0).
        {"3.14159", std::bit_cast<float>(0x40490FCEu)},
        // 10 multiplied by itself 38 times, not the nearest float to 1e38.
        {"1e38", std::bit_cast<float>(0x7E96769Au)},
        {"1e39", inf},
        {"-1e39", -inf},
        {"1e-50", 0.0f},
        // Huge exponents: no endless loop, the same infinite power; saturated, not wrapped.
        {"1e2147483647", inf},
        {"1e4294967296", inf},
        {"-2e99999999999999999999", -inf},
        {"1e-99999999999999999999", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        JsonDocument doc("["s + c.token + "]");
        ASSERT_NE(doc.root(), nullptr) << doc.errorDescription();
        JsonNodeData* node = doc.root()->firstChild;
        ASSERT_EQ(node->kind, JsonKind::Float);
        // Compares bits, because == holds between 0.0 and -0.0 and would let a lost sign pass.
        EXPECT_EQ(std::bit_cast<uint32_t>(node->value.floatValue), std::bit_cast<uint32_t>(c.value));
    }

    // Zero times an infinite power of ten.
    JsonDocument nan("[0e39]");
    ASSERT_NE(nan.root(), nullptr);
    EXPECT_TRUE(std::isnan(nan.root()->firstChild->value.floatValue));
}

TEST(JsonDocumentTest, NumberTokensEndOnlyAtTheirDelimiters) {
    // A semicolon ends a number just as a comma does; the tabs, returns and line feeds in the next
    // text do so too.
    JsonDocument doc("{\"a\":1;\"b\":2}");
    ASSERT_NE(doc.root(), nullptr);
    JsonDocument tabs("[1\t2\r3\n4]");
    ASSERT_NE(tabs.root(), nullptr);
    EXPECT_EQ(children(tabs.root()).size(), 4u);
    // ":" does not end a number.
    JsonDocument colon("{\"a\" 1:2}");
    // The whole of "1:2" is taken as one token and then rejected as a number, so the message is
    // not the one for a stray character.
    EXPECT_STREQ(colon.errorDescription(), "Bad integer number");
}

// --- errors --------------------------------------------------------------------------------------

TEST(JsonDocumentTest, MalformedTextsReportMessagePositionAndLine) {
    struct Case {
        std::string text;
        const char* description;
        // Byte offset of the reported position from the start of the text.
        size_t offset;
        // Lines count from 1; a document without an error reports 0.
        int32_t line;
    };
    const Case cases[] = {
        {" {}", "Unexpected character", 0, 1},
        {"\n{}", "Unexpected character", 0, 1},
        {"\"abc\"", "Unexpected character", 0, 1},
        {"12", "Unexpected character", 0, 1},
        {"true", "Unexpected character", 0, 1},
        {"nul", "Unexpected character", 0, 1},  // no container: not even read as a word
        {",", "Unexpected character", 0, 1},
        {"[1 : 2]", "Unexpected character", 3, 1},
        {"[1 = 2]", "Unexpected character", 3, 1},
        {"{}a", "Unexpected character", 2, 1},
        {"{},", "Unexpected character", 2, 1},
        {"[+1]", "Unexpected character", 1, 1},
        {"[.5]", "Unexpected character", 1, 1},
        {"[\x80]", "Unexpected character", 1, 1},
        {"{}}", "Mismatch closing brace/bracket", 2, 1},
        {"]", "Mismatch closing brace/bracket", 0, 1},
        {"[}", "Mismatch closing brace/bracket", 1, 1},
        {"{}{}", "Second root. Only one root allowed", 2, 1},
        {"{} \n[]", "Second root. Only one root allowed", 4, 2},
        {"[1", "Not all objects/arrays have been properly closed", 2, 1},
        {"{\"a\":1", "Not all objects/arrays have been properly closed", 6, 1},
        {"[\"abc", "Not all objects/arrays have been properly closed", 5, 1},
        {"[tru]", "Unknown identifier", 1, 1},
        {"[nul", "Unknown identifier", 1, 1},
        {"[12a]", "Bad integer number", 1, 1},
        {"[--1]", "Bad integer number", 1, 1},
        {"[1.5.2]", "Bad float number", 1, 1},
        {"[1e5x]", "Bad float number", 1, 1},
        {"[\"a\\q\"]", "Unrecognized escape sequence", 2, 1},
        {"[\"a\\", "Unrecognized escape sequence", 2, 1},
        {"[\"x\\u00G1\"]", "Bad unicode codepoint", 3, 1},
        {"[\"\\u12\"]", "Bad unicode codepoint", 2, 1},
        {"[\"a\tb\"]", "Control characters not allowed in strings", 2, 1},
        {"[\"a\nb\"]", "Control characters not allowed in strings", 2, 1},
        {"{\n\"a\"\n#}", "Unexpected character", 6, 3},
        {"[1,\r\n2,\r#]", "Unexpected character", 8, 2},  // carriage returns start no line
        {"[\n1\n", "Not all objects/arrays have been properly closed", 4, 3},
        // Line feeds decoded from escapes do not count as lines.
        {"[\"x\\ny\\nz\",\n1,\n#]", "Unexpected character", 15, 3},
        {"[\"\\u000a\",\n#]", "Unexpected character", 11, 2},
        {"[\n\"a\\nb\\q\"]", "Unrecognized escape sequence", 3, 2},
        {"[\n\"a\\nb\\u\"]", "Bad unicode codepoint", 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JsonDocument doc(c.text);
        // A failed parse leaves no partial tree, even when the error comes after a complete root,
        // as in "{}a".
        EXPECT_EQ(doc.root(), nullptr);
        EXPECT_TRUE(doc.isEmpty());
        ASSERT_NE(doc.errorDescription(), nullptr);
        EXPECT_STREQ(doc.errorDescription(), c.description);
        // The subtraction is meaningful only because the position points into the same buffer as
        // text().
        EXPECT_EQ(static_cast<size_t>(doc.errorPosition() - doc.text()), c.offset);
        EXPECT_EQ(doc.errorLine(), c.line);
    }
}

// --- arena ---------------------------------------------------------------------------------------

TEST(JsonAllocatorTest, ServesFromBlocksAndChainsNewOnes) {
    JsonAllocator allocator;
    // No memory is taken until the first allocation.
    EXPECT_EQ(allocator.current, nullptr);
    EXPECT_EQ(allocator.blockSize, 1024u);
    char* a = static_cast<char*>(allocator.allocate(10));
    char* b = static_cast<char*>(allocator.allocate(8));
    JsonAllocator::Block* first = allocator.current;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->capacity, 1024u);
    EXPECT_EQ(first->previous, nullptr);
    EXPECT_EQ(b - a, 16);  // sizes are rounded up to 8
    // The used count includes the header: 10 is rounded to 16, and 8 more make 24 bytes after it.
    EXPECT_EQ(first->used, sizeof(JsonAllocator::Block) + 24);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 8, 0u);

    // Larger than a block: a block of its own size plus the header.
    allocator.allocate(5000);
    ASSERT_NE(allocator.current, first);
    // 5000 is a multiple of 8 already, so rounding adds nothing to the capacity.
    EXPECT_EQ(allocator.current->capacity, 5000 + sizeof(JsonAllocator::Block));
    EXPECT_EQ(allocator.current->previous, first);

    // Sizes that cannot be served are refused, not wrapped around.
    EXPECT_THROW(allocator.allocate(std::numeric_limits<size_t>::max()), std::bad_alloc);
    // Rounding either of these two sizes up to a multiple of 8 would overflow to 0, and a request
    // for 0 bytes would seem to fit any block.
    EXPECT_THROW(allocator.allocate(std::numeric_limits<size_t>::max() - 3), std::bad_alloc);

    // The rest of the abandoned block is not reused.
    JsonAllocator::Block* big = allocator.current;
    allocator.allocate(8);
    // The 5000 bytes filled the big block to its end, so 8 more open a third one, although the
    // first still has room.
    EXPECT_NE(allocator.current, big);
    EXPECT_EQ(allocator.current->previous, big);
}

// Arena memory carries no constructor calls of its own, so newNode has to clear the links: a walk
// stops at a null next, and a leftover pointer there would lead it astray.
TEST(JsonAllocatorTest, NodesAreZeroFilled) {
    JsonAllocator allocator;
    for (JsonKind kind : {JsonKind::String, JsonKind::Float, JsonKind::Int, JsonKind::Object}) {
        JsonNodeData* node = allocator.newNode(kind);
        EXPECT_EQ(node->kind, kind);
        EXPECT_EQ(node->parent, nullptr);
        EXPECT_EQ(node->next, nullptr);
        EXPECT_EQ(node->firstChild, nullptr);
        EXPECT_EQ(node->lastChild, nullptr);
        EXPECT_EQ(node->name, nullptr);
    }
    // A fresh String thus holds the same null that the parser stores for an empty text.
    EXPECT_EQ(allocator.newNode(JsonKind::String)->value.stringValue, nullptr);
    EXPECT_EQ(allocator.newNode(JsonKind::Float)->value.floatValue, 0.0f);
    EXPECT_EQ(allocator.newNode(JsonKind::Int)->value.intValue, 0);
}

TEST(JsonDocumentTest, LargeDocumentsSpanManyBlocks) {
    std::string text = "[";
    // Leaves a comma after the last number, which adds no element. 5000 nodes of at least 8 bytes
    // each cannot fit in one block of 1024.
    for (int i = 0; i < 5000; ++i) text += std::to_string(i) + ",";
    text += "]";
    JsonDocument doc(text);
    ASSERT_NE(doc.root(), nullptr);
    auto nodes = children(doc.root());
    ASSERT_EQ(nodes.size(), 5000u);
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(nodes[i]->value.intValue, i);
    // Nested deeply without recursion.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // A parser that called itself for each bracket would need 100000 nested stack frames here.
    JsonDocument deepDoc(deep);
    EXPECT_NE(deepDoc.root(), nullptr);
}

}  // namespace
