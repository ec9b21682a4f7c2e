/*
 * Tests the JsonNode handle: finding members, reading values by kind, changing them, and writing
 * the tree back to text. A handle refers to a node inside a JsonDocument, so a change made through
 * it shows in the document's toString, and the document must outlive it. A null handle stands for
 * a missing member and is passed along by lookups, so calls can be chained without checks. Floats
 * have two text forms: jsonValueToText gives seven decimals, the writer six.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "foundation/JsonDocument.h"

namespace {

using namespace std::string_literals;

// --- reading -------------------------------------------------------------------------------------

TEST(JsonNodeTest, FindMatchesNamesByteForByte) {
    JsonDocument doc(R"({"a":1,"A":2,"a":3,"ab":4,"":5,"x":{"y":6}})");
    EXPECT_EQ(doc.find("a").asInt(), 1);  // the first of duplicates
    EXPECT_EQ(doc.find("A").asInt(), 2);
    EXPECT_EQ(doc.find("ab").asInt(), 4);
    EXPECT_EQ(doc.find("").asInt(), 5);
    EXPECT_TRUE(doc.find("b").isNull());
    // The name searched for is two bytes long here, so the comparison uses its full length and
    // does not stop at the zero byte.
    EXPECT_TRUE(doc.find("a\0"s).isNull());
    EXPECT_TRUE(doc.find("y").isNull());  // only direct children
    EXPECT_EQ(doc.find("x").find("y").asInt(), 6);
    // Works on any kind; unnamed children never match.
    JsonDocument array(R"([1, {"q"} 2])");
    // The name left open in the object went to the 2, so this array has a named child, and find
    // reaches it.
    EXPECT_EQ(array.rootNode().find("q").asInt(), 2);
    // The element 1 has a null name, which an empty search text does not match; the member really
    // named "" was found above.
    EXPECT_TRUE(array.find("").isNull());
}

TEST(JsonNodeTest, AtIndexesArraysOnly) {
    JsonDocument doc(R"({"list":[10,20,30],"obj":{"a":1}})");
    JsonNode list = doc.find("list");
    EXPECT_EQ(list.at(0).asInt(), 10);
    EXPECT_EQ(list.at(2).asInt(), 30);
    // A negative index is taken as 0, but one past the end gives a null handle.
    EXPECT_EQ(list.at(-1).asInt(), 10);
    EXPECT_TRUE(list.at(3).isNull());
    EXPECT_TRUE(doc.find("obj").at(0).isNull());
    // The leniency for negative indexes does not extend to objects, although size counts their
    // members.
    EXPECT_TRUE(doc.find("obj").at(-1).isNull());
    EXPECT_EQ(list.size(), 3);
    EXPECT_EQ(doc.find("obj").size(), 1);
    EXPECT_EQ(list.at(1).size(), 0);
    EXPECT_EQ(list.name(), "list");
    EXPECT_EQ(list.at(1).name(), "");
}

TEST(JsonNodeTest, NullHandleAnswersLikeAMissingMember) {
    JsonNode none;
    EXPECT_TRUE(none.isNull());
    EXPECT_TRUE(none.find("a").isNull());
    EXPECT_TRUE(none.at(0).isNull());
    EXPECT_EQ(none.size(), 0);
    EXPECT_EQ(none.name(), "");
    EXPECT_EQ(none.asString(), "");
    EXPECT_EQ(jsonValueToText(none, "dflt"), "dflt");
    EXPECT_EQ(none.asInt(), 0);
    EXPECT_FALSE(none.asBool());
    EXPECT_TRUE(none.getBool(true));
    EXPECT_EQ(none.getFloat(2.5f), 2.5f);
    // There is no node to append to, so nothing is made and the result is null again.
    EXPECT_TRUE(none.getOrAdd("a", JsonKind::Int).isNull());
    // Setters on a null handle do nothing; getting past these two calls is the check.
    none.setString("x");
    none.setInt(1);
    EXPECT_EQ(writeJson(none, "", "", true), "");
    EXPECT_EQ(writeJsonCompact(none, ""), "");
}

TEST(JsonNodeTest, TypedGettersByKind) {
    JsonDocument doc(R"({"s":"5","e":"","i":-7,"f":-2.7,"t":true,"n":null,"o":{},"a":[]})");
    struct Case {
        const char* name;
        const char* text;  // jsonValueToText with the default "D"
        int32_t asInt;
        bool getBoolTrue;  // getBool(true)
        float getFloat;    // getFloat(9)
    };
    // Values are not converted across kinds, with one exception: getFloat accepts an Int. The
    // String "5" gives 0 from asInt, and so does true, although it is stored as 1. jsonValueToText
    // falls back to its default for an empty string, an object and an array, while a JSON null
    // gives the word "null".
    const Case cases[] = {
        {"s", "5", 0, true, 9.0f},    {"e", "D", 0, true, 9.0f},
        {"i", "-7", -7, true, -7.0f}, {"f", "-2.7000000", -2, true, -2.7f},
        {"t", "true", 0, true, 9.0f}, {"n", "null", 0, true, 9.0f},
        {"o", "D", 0, true, 9.0f},    {"a", "D", 0, true, 9.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonNode node = doc.find(c.name);
        ASSERT_FALSE(node.isNull());
        EXPECT_EQ(jsonValueToText(node, "D"), c.text);
        EXPECT_EQ(node.asInt(), c.asInt);
        EXPECT_EQ(node.getBool(true), c.getBoolTrue);
        EXPECT_EQ(node.getFloat(9.0f), c.getFloat);
    }
    EXPECT_TRUE(doc.find("t").asBool());
    EXPECT_FALSE(doc.find("i").asBool());
    EXPECT_EQ(doc.find("e").asString(), "");
    // In the table getBool(true) is true in each row, by value or by default; a stored false shows
    // that the value wins.
    JsonDocument no(R"({"b":false})");
    EXPECT_FALSE(no.find("b").getBool(true));
    EXPECT_EQ(jsonValueToText(no.find("b"), ""), "false");
}

TEST(JsonNodeTest, FloatTextHasSevenDecimalsAndIntegerTruncates) {
    JsonDocument doc("{}");
    JsonNode f = doc.getOrAdd("f", JsonKind::Float);
    struct Case {
        float value;
        const char* text;
        int32_t asInt;
    };
    // Conversion to an integer cuts towards zero, so -2.7 gives -2. Values out of range go to the
    // nearest limit and NaN to 0; a plain cast would be undefined behaviour in C++ for those.
    const Case cases[] = {
        {2.0f, "2.0000000", 2},
        {0.5f, "0.5000000", 0},
        {-0.5f, "-0.5000000", 0},
        {-2.7f, "-2.7000000", -2},
        {1e10f, "10000000000.0000000", std::numeric_limits<int32_t>::max()},
        {-1e10f, "-10000000000.0000000", std::numeric_limits<int32_t>::min()},
        {-2147483648.0f, "-2147483648.0000000", std::numeric_limits<int32_t>::min()},
        {std::nanf(""), "nan", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        f.setFloat(c.value);
        EXPECT_EQ(jsonValueToText(f, ""), c.text);
        EXPECT_EQ(f.asInt(), c.asInt);
    }
}

// --- changing ------------------------------------------------------------------------------------

TEST(JsonNodeTest, GetOrAddFindsFirstOrAppends) {
    JsonDocument doc(R"({"score":"high","dup":1,"dup":2})");
    // An existing member is returned whatever its kind; the setter of another kind does nothing.
    JsonNode score = doc.getOrAdd("score", JsonKind::Int);
    // The kind passed in matters only when a member is created, so a caller that needs an Int must
    // check what it got.
    EXPECT_EQ(score.node()->kind, JsonKind::String);
    score.setInt(5);
    EXPECT_EQ(score.asString(), "high");
    EXPECT_EQ(doc.getOrAdd("dup", JsonKind::Int).asInt(), 1);
    EXPECT_EQ(doc.rootNode().size(), 3);

    // A missing member is appended with value 0 and a copy of the name.
    JsonNode added;
    {
        std::string name = "fresh";
        added = doc.getOrAdd(name, JsonKind::Int);
        name = "xxxxx";
    }
    EXPECT_EQ(added.name(), "fresh");
    EXPECT_EQ(added.asInt(), 0);
    // New members go to the end, after the existing ones, so the order of creation is the order of
    // writing.
    EXPECT_EQ(doc.root()->lastChild, added.node());
    EXPECT_EQ(added.node()->parent, doc.root());
    EXPECT_EQ(doc.rootNode().size(), 4);

    // An empty name always appends an unnamed child, whatever the parent's kind.
    JsonNode list = doc.getOrAdd("list", JsonKind::Array);
    for (int i = 0; i < 3; ++i) list.getOrAdd("", JsonKind::Int).setInt(i * 10);
    EXPECT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(2).asInt(), 20);
    // An empty name passed to getOrAdd is stored as null, unlike a "" read from text, which stays
    // a name.
    EXPECT_EQ(list.at(2).node()->name, nullptr);
    doc.getOrAdd("", JsonKind::Bool);
    // Four members so far, plus "list" and the unnamed Bool.
    EXPECT_EQ(doc.rootNode().size(), 6);
}

TEST(JsonNodeTest, SettersKeepTheKind) {
    JsonDocument doc("{}");
    JsonNode s = doc.getOrAdd("s", JsonKind::String);
    JsonNode i = doc.getOrAdd("i", JsonKind::Int);
    JsonNode f = doc.getOrAdd("f", JsonKind::Float);
    JsonNode b = doc.getOrAdd("b", JsonKind::Bool);
    for (JsonNode node : {s, i, f, b}) {
        node.setString("text");
        node.setInt(7);
        node.setFloat(1.25f);
        // Runs last on purpose of the check: Bool and Int both live in intValue, so a setBool that
        // ignored the kind would leave 1 in i instead of 7.
        node.setBool(true);
    }
    EXPECT_EQ(s.asString(), "text");
    EXPECT_EQ(i.asInt(), 7);
    EXPECT_EQ(f.getFloat(0), 1.25f);
    EXPECT_TRUE(b.asBool());
    EXPECT_EQ(b.node()->value.intValue, 1);
    EXPECT_EQ(doc.toString(""), R"({ "s" : "text", "i" : 7, "f" : 1.250000, "b" : true })");

    // The text is copied into the document; an empty text makes the value null.
    {
        // Longer than the arena's default block of 1024 bytes, so the copy also covers the
        // oversized case. The original is gone when the text is compared.
        std::string temporary(3000, 'z');
        s.setString(temporary);
    }
    EXPECT_EQ(s.asString(), std::string(3000, 'z'));
    s.setString("");
    EXPECT_EQ(s.node()->value.stringValue, nullptr);
    EXPECT_EQ(jsonValueToText(s, "D"), "D");
    // A null value in a String is still written as an empty string, not as the word null, so the
    // kind survives a round trip.
    EXPECT_EQ(writeJsonCompact(s, ""), "\"\"");
}

// --- writing -------------------------------------------------------------------------------------

TEST(JsonNodeTest, WriterSingleLineSpacing) {
    struct Case {
        const char* source;
        const char* written;
    };
    // One blank follows the opening bracket and one precedes the closing bracket, which leaves two
    // in an empty container. The indent of names comes on top of that blank: inside one array "a"
    // has 1 + 2 = 3 blanks before it, inside two arrays 1 + 4 = 5. Small floats lose digits, so
    // 1e-7 is written as 0.000000.
    const Case cases[] = {
        {"{}", "{  }"},
        {"[]", "[  ]"},
        {R"({"a":1})", R"({ "a" : 1 })"},
        {R"({"a":1,"b":[1,2],"c":{"d":"x"}})", R"({ "a" : 1, "b" : [ 1, 2 ], "c" : { "d" : "x" } })"},
        // Names inside arrays are indented two spaces per enclosing array; objects add none.
        {R"([{"a":1,"b":2}])", R"([ {   "a" : 1,   "b" : 2 } ])"},
        {R"([[{"a":{"b":1}}]])", R"([ [ {     "a" : {     "b" : 1 } } ] ])"},
        {R"({"o":{"p":{"q":[]}}})", R"({ "o" : { "p" : { "q" : [  ] } } })"},
        {R"([1.5,-2,true,false,null,""])", R"([ 1.500000, -2, true, false, null, "" ])"},
        {"[2147483648,1e-7,2]", "[ -2147483648, 0.000000, 2 ]"},
        {"[2.0,-0.0,0.1,1e6]", "[ 2.000000, -0.000000, 0.100000, 1000000.000000 ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        JsonDocument doc(c.source);
        ASSERT_NE(doc.root(), nullptr);
        EXPECT_EQ(doc.toString(""), c.written);
        // Without an argument toString behaves as with an empty line break.
        EXPECT_EQ(doc.toString(), c.written);
    }
}

TEST(JsonNodeTest, WriterWithLineBreakAndIndent) {
    JsonDocument doc(R"({"a":1,"b":[1,{"k":2}],"c":{}})");
    // Indents go before member names and closing brackets, not before array elements, so "1," and
    // "{" start at column 0. Names get two blanks per enclosing container: "k" lies in an object
    // in an array in the root and has six.
    EXPECT_EQ(doc.toString("\n"),
              "{\n"
              "  \"a\" : 1,\n"
              "  \"b\" : [\n"
              "1,\n"
              "{\n"
              "      \"k\" : 2\n"
              "    }\n"
              "  ],\n"
              "  \"c\" : {\n"
              "\n"
              "  }\n"
              "}");
    // The caller's indent goes before every member name; an empty line break adds none for objects.
    EXPECT_EQ(writeJson(doc.find("c"), "", ">>", true), R"(>>"c" : {  })");
    EXPECT_EQ(writeJson(doc.find("b"), "", ">>", true), R"(>>"b" : [ 1, { >>  "k" : 2 } ])");
    // The last argument covers the node's own name and the indent before it; the names of members
    // further down are written regardless.
    EXPECT_EQ(writeJson(doc.find("b"), "", ">>", false), R"([ 1, { >>  "k" : 2 } ])");
    // A plain value contains no line break, so the one passed in does not appear.
    EXPECT_EQ(writeJson(doc.find("a"), "\r\n", "", true), R"("a" : 1)");
}

TEST(JsonNodeTest, CompactWritesTheValueAlone) {
    JsonDocument doc(R"({"list":[1,2],"o":{"x":true}})");
    EXPECT_EQ(writeJsonCompact(doc.find("list"), ""), "[ 1, 2 ]");
    EXPECT_EQ(writeJsonCompact(doc.find("o"), ""), R"({ "x" : true })");
    EXPECT_EQ(writeJsonCompact(doc.find("o").find("x"), ""), "true");
}

TEST(JsonNodeTest, WriterEscapesAndTheTextReadsBack) {
    const std::string value = "q\"b\\n\nx\b\f\r\t\x01\x1f/\xC3\xA9\x7f";
    JsonDocument doc("{}");
    doc.getOrAdd("na\"me\n", JsonKind::String).setString(value);
    const std::string written = doc.toString("");
    // Escapes are not processed in a raw literal, so the bytes above 0x7E come from an ordinary
    // literal joined in between.
    EXPECT_EQ(written, R"({ "na\"me\n" : "q\"b\\n\nx\b\f\r\t\u0001\u001f/)"
                       "\xC3\xA9\x7f"
                       R"(" })");
    JsonDocument back(written);
    ASSERT_NE(back.root(), nullptr) << back.errorDescription();
    // Searching with the decoded name shows that names are escaped and read back like values.
    EXPECT_EQ(back.find("na\"me\n").asString(), value);
}

TEST(JsonNodeTest, NonFiniteFloatsAreWrittenSoThatTheyReadBack) {
    // The first two overflow to plus and minus infinity; the third is 0 times infinity, which is
    // NaN.
    JsonDocument doc("[1e39,-1e39,0e39]");
    const std::string written = doc.toString("");
    // JSON has no words for these values, and the parser would reject "inf" or "nan". The writer
    // therefore uses numbers that overflow in the same way when read.
    EXPECT_EQ(written, "[ 1e39, -1e39, 0e39 ]");
    JsonDocument back(written);
    ASSERT_NE(back.root(), nullptr);
    EXPECT_EQ(back.rootNode().at(0).getFloat(0), std::numeric_limits<float>::infinity());
    EXPECT_EQ(back.rootNode().at(1).getFloat(0), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(back.rootNode().at(2).getFloat(0)));
}

TEST(JsonNodeTest, FailedDocumentWritesNothingAndReadsEmpty) {
    JsonDocument doc("{\"a\":1");
    EXPECT_EQ(doc.toString(""), "");
    EXPECT_TRUE(doc.isEmpty());
    EXPECT_TRUE(doc.find("a").isNull());
    // Without a root there is nothing to add to, so a failed document cannot be filled in
    // afterwards.
    EXPECT_TRUE(doc.getOrAdd("a", JsonKind::Int).isNull());
    EXPECT_FALSE(JsonDocument("{\"a\":1}").isEmpty());
}

TEST(JsonNodeTest, BuiltPayloadRoundTrips) {
    JsonDocument doc("{}");
    doc.getOrAdd("active", JsonKind::String).setString("default");
    JsonNode users = doc.getOrAdd("users", JsonKind::Array);
    users.getOrAdd("", JsonKind::String).setString("default");
    users.getOrAdd("", JsonKind::String).setString("zo\xC3\xAB");
    JsonNode stats = doc.getOrAdd("stats", JsonKind::Object);
    stats.getOrAdd("level", JsonKind::Int).setInt(-12);
    stats.getOrAdd("ratio", JsonKind::Float).setFloat(0.25f);
    stats.getOrAdd("done", JsonKind::Bool).setBool(false);
    // A Null member is complete as soon as it is added, with no setter to call.
    stats.getOrAdd("none", JsonKind::Null);
    const std::string written = doc.toString("");
    EXPECT_EQ(written,
              R"({ "active" : "default", "users" : [ "default", "zo)"
              "\xC3\xAB"
              R"(" ], "stats" : { "level" : -12, "ratio" : 0.250000, "done" : false, "none" : null } })");
    JsonDocument back(written);
    ASSERT_NE(back.root(), nullptr);
    // Writing, reading and writing again gives the same text. 0.25 fits into six decimals exactly,
    // so the float loses nothing.
    EXPECT_EQ(back.toString(""), written);
    // The form with line breaks differs in blanks alone. It starts directly with the brace, which
    // matters because the parser accepts no blank before the root.
    JsonDocument backFromLines(doc.toString("\n"));
    ASSERT_NE(backFromLines.root(), nullptr);
    EXPECT_EQ(backFromLines.toString(""), written);
}

TEST(JsonNodeTest, DeepDocumentsWriteWithoutRecursion) {
    // A writer that called itself per level would need 200000 stack frames.
    const int depth = 200000;
    JsonDocument doc(std::string(depth, '[') + "1" + std::string(depth, ']'));
    ASSERT_NE(doc.root(), nullptr);
    std::string expected;
    // The indent for arrays is put before names only, and there are none here, so each level adds
    // just a bracket and a blank.
    for (int i = 0; i < depth; ++i) expected += "[ ";
    expected += "1";
    for (int i = 0; i < depth; ++i) expected += " ]";
    EXPECT_EQ(doc.toString(""), expected);
}

}  // namespace
