/*
 * Checks a bag of named strings: its setters, its XML form through TinyXML, and the free functions
 * that read text, points and colours from it. Small helpers turn a bag into a list, an element
 * into compact text and text into a loaded bag, so tests can compare whole states. Saving hangs a
 * Properties element under the given parent, and loading replaces the contents from the first such
 * child. Reading with getProperty inserts a missing name, so a check for absence has to come
 * before it.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/StringStringProperty.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Copies the pairs in iteration order, so one comparison checks names, values, order and the lack
// of extra entries.
Entries entriesOf(const StringStringProperty& bag) {
    return {bag.getProperties().begin(), bag.getProperties().end()};
}

// Prints the element as TinyXML writes it, without indentation.
std::string printed(const TiXmlElement& element) {
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    element.Accept(&printer);
    return printer.CStr();
}

// Parses text and loads the bag from its root element.
bool loadFrom(StringStringProperty& bag, const char* text) {
    // The parsed nodes die with this local document, so the bag must hold its own copies for the
    // callers' later checks.
    TiXmlDocument doc;
    doc.Parse(text);
    EXPECT_FALSE(doc.Error()) << doc.ErrorDesc();
    return bag.loadXml(doc.RootElement());
}

}  // namespace

TEST(PropertyBag, GetPropertyOfAMissingNameInsertsAnEmptyValue) {
    StringStringProperty bag;
    EXPECT_FALSE(bag.hasProperty("group"));
    EXPECT_EQ(bag.getProperty("group"), "");
    EXPECT_TRUE(bag.hasProperty("group"));

    TiXmlElement root("Save");
    ASSERT_TRUE(bag.saveXml(&root));
    // The separate closing tag shows that an empty text child was written; an element without
    // children would print in the self-closing form.
    EXPECT_EQ(printed(root), "<Save><Properties><Property key=\"group\"></Property></Properties></Save>");
}

TEST(PropertyBag, SettersKeepOneValuePerName) {
    StringStringProperty bag;
    bag.setProperty("a", "1");
    bag.setProperty("a", "2");
    EXPECT_EQ(entriesOf(bag), (Entries{{"a", "2"}}));
    bag.addProperty("a", "3");
    bag.addProperty("b", "");
    EXPECT_EQ(entriesOf(bag), (Entries{{"a", "3"}, {"b", ""}}));
    bag.getProperty("b") = "x";
    EXPECT_EQ(getString(bag, "b", "-"), "x");
}

TEST(PropertyBag, RemoveAndClear) {
    StringStringProperty bag;
    bag.setProperty("a", "1");
    bag.setProperty("b", "2");
    bag.removeProperty("missing");
    EXPECT_EQ(entriesOf(bag), (Entries{{"a", "1"}, {"b", "2"}}));
    bag.removeProperty("a");
    EXPECT_EQ(entriesOf(bag), (Entries{{"b", "2"}}));
    bag.clearProperties();
    EXPECT_TRUE(entriesOf(bag).empty());
}

TEST(PropertyBag, SaveWritesPropertiesInNameOrderAfterExistingChildren) {
    StringStringProperty bag;
    bag.setProperty("b", "two");
    bag.setProperty("a", "<one & \"1\">");
    bag.setProperty("c", "");
    TiXmlElement root("Game");
    // LinkEndChild hands the new element to root, which deletes it.
    root.LinkEndChild(new TiXmlElement("Other"));
    ASSERT_TRUE(bag.saveXml(&root));
    EXPECT_EQ(printed(root),
              "<Game><Other /><Properties>"
              "<Property key=\"a\">&lt;one &amp; &quot;1&quot;&gt;</Property>"
              "<Property key=\"b\">two</Property>"
              "<Property key=\"c\"></Property>"
              "</Properties></Game>");
}

TEST(PropertyBag, EmptyBagWritesAnEmptyPropertiesElement) {
    StringStringProperty bag;
    TiXmlElement root("Save");
    EXPECT_TRUE(bag.saveXml(&root));
    EXPECT_EQ(printed(root), "<Save><Properties /></Save>");
    EXPECT_FALSE(bag.saveXml(nullptr));
}

TEST(PropertyBag, SaveAndLoadRoundTrip) {
    StringStringProperty bag;
    bag.setProperty("name", "Zoë & co");
    bag.setProperty("empty", "");
    bag.setProperty("pos_x", "12.50");
    TiXmlElement root("Save");
    ASSERT_TRUE(bag.saveXml(&root));

    TiXmlDocument doc;
    doc.Parse(printed(root).c_str());
    StringStringProperty copy;
    // An entry missing from the XML shows that loading replaces the contents instead of merging.
    copy.setProperty("stale", "1");
    ASSERT_TRUE(copy.loadXml(doc.RootElement()));
    EXPECT_EQ(entriesOf(copy), entriesOf(bag));
}

TEST(PropertyBag, LoadSkipsKeylessAndForeignElementsAndKeepsTheLastRepeat) {
    StringStringProperty bag;
    ASSERT_TRUE(loadFrom(bag,
                         "<Save><Other><Property key=\"outside\">no</Property></Other>"
                         "<Properties>"
                         "<Property key=\"a\">1</Property>"
                         "<Property>nokey</Property>"
                         "<Property key=\"\">emptykey</Property>"
                         "<Note key=\"n\">skipped</Note>"
                         "<Property key=\"a\">2</Property>"
                         "<Property key=\"b\"><Inner/>text</Property>"
                         "<Property key=\"c\" />"
                         "</Properties>"
                         "<Properties><Property key=\"second\">no</Property></Properties></Save>"));
    // Of the two values for a, the later one wins. For b the first child is an element, so the
    // text after it is not read, and c has no text; both still get an empty value.
    EXPECT_EQ(entriesOf(bag), (Entries{{"a", "2"}, {"b", ""}, {"c", ""}}));
}

TEST(PropertyBag, LoadWithoutPropertiesFailsAndEmptiesTheBag) {
    StringStringProperty bag;
    bag.setProperty("old", "1");
    EXPECT_FALSE(loadFrom(bag, "<Save><Property key=\"a\">1</Property></Save>"));
    EXPECT_TRUE(entriesOf(bag).empty());

    bag.setProperty("old", "1");
    // An empty Properties element is a successful load, unlike a missing one, though both leave
    // the bag empty.
    EXPECT_TRUE(loadFrom(bag, "<Save><Properties/></Save>"));
    EXPECT_TRUE(entriesOf(bag).empty());

    bag.setProperty("old", "1");
    EXPECT_FALSE(bag.loadXml(nullptr));
    EXPECT_TRUE(entriesOf(bag).empty());
}

TEST(PropertyBag, GetStringNeverInserts) {
    StringStringProperty bag;
    bag.setProperty("show_badge", "");
    EXPECT_EQ(getString(bag, "show_badge", "1"), "");
    EXPECT_EQ(getString(bag, "missing", "dflt"), "dflt");
    EXPECT_FALSE(bag.hasProperty("missing"));
}

TEST(PropertyBag, GetPointReadsBothCoordinatesAndLeavesMissingOnesBehind) {
    StringStringProperty bag;
    bag.setProperty("pos_x", "10.5");
    // The name is extended with _x and _y, and the absent pos_y reads as 0.
    EXPECT_EQ(getPoint(&bag, "pos"), ofPoint(10.5f, 0.0f, 0.0f));
    ASSERT_TRUE(bag.hasProperty("pos_y"));
    EXPECT_EQ(bag.getProperty("pos_y"), "");

    // Leading blanks are skipped and reading stops at the first character that does not fit, so
    // 7abc gives 7 and abc gives 0.
    const struct {
        const char* x;
        const char* y;
        ofPoint expected;
    } cases[] = {
        {"  -3.25", "7abc", {-3.25f, 7.0f, 0.0f}},
        {"abc", "", {0.0f, 0.0f, 0.0f}},
        {"1e2", "+.5", {100.0f, 0.5f, 0.0f}},
    };
    for (const auto& c : cases) {
        bag.setProperty("p_x", c.x);
        bag.setProperty("p_y", c.y);
        EXPECT_EQ(getPoint(&bag, "p"), c.expected) << c.x << " " << c.y;
    }
}

TEST(PropertyBag, GetPointOfNullBagOrEmptyNameIsOrigin) {
    StringStringProperty bag;
    // An empty name would build exactly this key, so a result of 0 and not 4 shows that the name
    // is rejected before any lookup.
    bag.setProperty("_x", "4");
    EXPECT_EQ(getPoint(nullptr, "pos"), ofPoint());
    EXPECT_EQ(getPoint(&bag, ""), ofPoint());
    EXPECT_EQ(entriesOf(bag), (Entries{{"_x", "4"}}));
}

TEST(PropertyBag, SetPointWritesTwoDecimals) {
    StringStringProperty bag;
    setPoint(&bag, "pos", ofPoint(3.0f, 4.1f, 9.0f));
    EXPECT_EQ(entriesOf(bag), (Entries{{"pos_x", "3.00"}, {"pos_y", "4.10"}}));
    setPoint(&bag, "pos", ofPoint(12.5f, -0.125f));
    // -0.125 is exact in binary and lies halfway between two decimals; the even digit is taken,
    // giving -0.12, which is also what reads back.
    EXPECT_EQ(entriesOf(bag), (Entries{{"pos_x", "12.50"}, {"pos_y", "-0.12"}}));
    EXPECT_EQ(getPoint(&bag, "pos"), ofPoint(12.5f, -0.12f));

    setPoint(&bag, "", ofPoint(1.0f, 1.0f));
    setPoint(nullptr, "pos", ofPoint(1.0f, 1.0f));
    EXPECT_EQ(bag.getProperties().size(), 2u);
}

TEST(PropertyBag, GetColorReadsHexadecimalOrGivesOpaqueRed) {
    const struct {
        const char* value;
        uint32_t expected;
    } cases[] = {
        {"ff00ff00", 0xFF00FF00u}, {"0xff00ff00", 0xFF00FF00u}, {"FF336699", 0xFF336699u},
        {"80", 0x00000080u},       {"red", 0xFFFF0000u},        {"12g", 0xFFFF0000u},
        {"", 0xFFFF0000u},         {"ff ", 0xFFFF0000u},        {"0x", 0xFFFF0000u},
    };
    // The whole text must be hexadecimal: a trailing blank, a stray g or a bare 0x gives the
    // fallback. A short value gets no alpha added, so 80 means 0x00000080.
    StringStringProperty bag;
    for (const auto& c : cases) {
        bag.setProperty("color", c.value);
        EXPECT_EQ(getColor(bag, "color"), c.expected) << '"' << c.value << '"';
    }
    EXPECT_EQ(getColor(bag, "missing"), 0xFFFF0000u);
    EXPECT_FALSE(bag.hasProperty("missing"));
}
