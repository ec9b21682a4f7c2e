/*
 * Checks key and value pieces by parsing a text, reading and changing values, and writing the
 * result back out. One test compares the written form for a table of inputs. The other works on a
 * single object from start to end, so its order matters: what earlier steps set shows up in the
 * final written text, sorted by key.
 */
#include "foundation/KeyValueText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string written(const KeyValueText& text) {
    // A non-empty start shows that write replaces the string; appending would leave "left over" in
    // front of the result.
    std::string out = "left over";
    text.write(out);
    return out;
}

TEST(KeyValueTextTest, ParsesPiecesAndWritesThemInKeyOrder) {
    struct Case {
        const char* text;
        const char* written;
    };
    // A repeated key keeps its last value, the first '=' does the splitting, and pieces with
    // nothing but blanks vanish.
    const Case cases[] = {
        {"", ""},
        {"level=3; score = 120;", "level = 3;score = 120;"},
        {"b = 2;a = 1;", "a = 1;b = 2;"},
        {"flag", "flag = ;"},
        {"k=a=b", "k = a=b;"},
        {"k = 1;k = 2;", "k = 2;"},
        {" ;\t;;  key\t=\t v w \t;", "key = v w;"},
    };
    for (const Case& c : cases) EXPECT_EQ(written(KeyValueText(c.text)), c.written) << c.text;
}

TEST(KeyValueTextTest, TypedReadsAndWrites) {
    KeyValueText text("level = 12abc; name = Ann; neg = -7; big = 99999999999;");
    EXPECT_EQ(text.getInt("level"), 12);
    EXPECT_EQ(text.getInt("neg"), -7);
    EXPECT_EQ(text.getInt("name"), 0);
    EXPECT_EQ(text.getInt("missing"), 0);
    EXPECT_EQ(text.getInt("big"), INT32_MAX);
    const std::string fallback = "none";
    EXPECT_EQ(text.getString("name", fallback), "Ann");
    // Comparing addresses shows that the fallback itself is returned, so it must outlive the use
    // of the result.
    EXPECT_EQ(&text.getString("missing", fallback), &fallback);
    EXPECT_TRUE(text.has("level"));
    EXPECT_FALSE(text.has("Level"));

    text.setFloat("f", 0.25f);
    EXPECT_EQ(text.getString("f", fallback), "0.250000000");
    EXPECT_FLOAT_EQ(text.getFloat("f", 9.0f), 0.25f);
    EXPECT_FLOAT_EQ(text.getFloat("missing", 9.0f), 9.0f);
    text.setInt("level", -4);
    EXPECT_EQ(text.getString("level", fallback), "-4");

    text.setList("list", {"1", "2", "3"}, ',');
    EXPECT_EQ(text.getString("list", fallback), "1,2,3");
    std::vector<std::string> list{"old"};
    // A missing key leaves the target list as it was; an existing key replaces its content.
    text.getList("missing", list, ",");
    EXPECT_EQ(list, (std::vector<std::string>{"old"}));
    text.getList("list", list, ",");
    EXPECT_EQ(list, (std::vector<std::string>{"1", "2", "3"}));
    text.at("list") = "a, b ,";
    text.getList("list", list, ",");
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", ""}));
    text.setList("empty", {}, ',');
    EXPECT_EQ(text.getString("empty", fallback), "");
    // at inserts an absent key with an empty value, hence "added = ;" below.
    text.at("added");
    EXPECT_NE(text.find("added"), text.end());
    EXPECT_EQ(
        written(text),
        "added = ;big = 99999999999;empty = ;f = 0.250000000;level = -4;list = a, b ,;name = Ann;neg = -7;");
}

}  // namespace
