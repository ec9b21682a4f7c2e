/*
 * Checks the helpers that read typed values from TinyXML elements, append elements and texts, and
 * parse or load whole documents. The reading tests share one Item element, parsed afresh for each
 * test, whose attributes hold the awkward inputs. Two outcomes are kept apart throughout: a value
 * that is absent gives the caller's default, while one that is present but unreadable as a decimal
 * number gives zero. Loading adds only a reader callback in front of parsing, so a lambda replaces
 * the file system.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "foundation/XmlValues.h"

namespace {

class XmlValuesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use item_
        // without a null check.
        ASSERT_TRUE(parseXmlDocument(&document_,
                                     "<Item word=\"abc\" num=\" 42px\" neg=\"-7\" big=\"99999999999\" "
                                     "small=\"-99999999999\" hex=\"ff\" hex0x=\"0xFF00\" red=\"red\" "
                                     "f=\"2.5e1x\" one=\"2\" two=\"3, 1\" three=\"1 ,  4 , 9\" none=\" , \" "
                                     "pos_x=\"10\" pos_y=\"-3.5\" empty=\"\">  12.75 </Item>"));
        item_ = document_.FirstChildElement("Item");
        ASSERT_NE(item_, nullptr);
    }

    TiXmlDocument document_;
    // Points into document_, which owns the element.
    TiXmlElement* item_ = nullptr;
};

TEST_F(XmlValuesTest, MissingAttributeNullElementOrEmptyNameGiveTheDefault) {
    EXPECT_EQ(getXmlString(item_, "absent", "dflt"), "dflt");
    EXPECT_EQ(getXmlInt(item_, "absent", 5), 5);
    EXPECT_EQ(getXmlHex(item_, "absent", 9u), 9u);
    EXPECT_EQ(getXmlFloat(item_, "absent", 1.5f), 1.5f);
    EXPECT_EQ(getXmlFloatRange(item_, "absent", 4.0f), 4.0f);
    EXPECT_EQ(getXmlInt(nullptr, "num", 5), 5);
    EXPECT_EQ(getXmlString(nullptr, "word", "d"), "d");
    // An empty name counts as a missing attribute, even on a valid element.
    EXPECT_EQ(getXmlInt(item_, "", 5), 5);
    EXPECT_EQ(getXmlPoint(item_, "", 1, 2, 3), ofPoint(1, 2, 3));
    EXPECT_EQ(getXmlPointRange(nullptr, "three", 1, 2, 3), ofPoint(1, 2, 3));
}

TEST_F(XmlValuesTest, NumbersReadTheirLeadingPartAndUnreadableOnesAreZero) {
    EXPECT_EQ(getXmlString(item_, "word"), "abc");
    EXPECT_EQ(getXmlString(item_, "empty", "d"), "");
    // The attribute exists, so the default 5 is not used although "abc" holds no number.
    EXPECT_EQ(getXmlInt(item_, "word", 5), 0);
    // The text is " 42px": leading blanks are skipped and reading stops at the first character
    // that does not belong to the number.
    EXPECT_EQ(getXmlInt(item_, "num", 5), 42);
    EXPECT_EQ(getXmlInt(item_, "neg"), -7);
    EXPECT_EQ(getXmlInt(item_, "hex", 5), 0);
    EXPECT_EQ(getXmlFloat(item_, "word", 3.0f), 0.0f);
    EXPECT_EQ(getXmlFloat(item_, "f"), 25.0f);
}

TEST_F(XmlValuesTest, IntegersBeyondThirtyTwoBitsGiveTheLimit) {
    EXPECT_EQ(getXmlInt(item_, "big"), INT_MAX);
    EXPECT_EQ(getXmlInt(item_, "small"), INT_MIN);
}

TEST_F(XmlValuesTest, HexNeedsTheWholeText) {
    EXPECT_EQ(getXmlHex(item_, "hex", 7u), 255u);
    EXPECT_EQ(getXmlHex(item_, "hex0x", 7u), 0xFF00u);
    // "red" ends in two hex digits and " 42px" starts with two, but neither is a hex number as a
    // whole. Unlike the decimal readers, this one then gives the default and not zero.
    EXPECT_EQ(getXmlHex(item_, "red", 7u), 7u);
    EXPECT_EQ(getXmlHex(item_, "num", 7u), 7u);
}

TEST_F(XmlValuesTest, FloatRangeTakesOneNumberOrARandomOneBetweenTheFirstTwo) {
    EXPECT_EQ(getXmlFloatRange(item_, "one", 9.0f), 2.0f);
    // A lone comma between blanks holds no number, so this counts as absent and gives the default.
    EXPECT_EQ(getXmlFloatRange(item_, "none", 9.0f), 9.0f);
    EXPECT_EQ(getXmlFloatRange(item_, "empty", 9.0f), 9.0f);
    // low + (high - low) * r / 32768 with low 1 and high 3, whatever the order in the text
    EXPECT_EQ(getXmlFloatRange(item_, "two", 0.0f, [] { return 0; }), 1.0f);
    // The text "3, 1" is ordered to 1 and 3 first: 1 + 2 * 16384 / 32768 = 2.
    EXPECT_EQ(getXmlFloatRange(item_, "two", 0.0f, [] { return 16384; }), 2.0f);
    // 32767 gives 1 + 2 * 32767 / 32768, about 2.99994, so the upper end is approached but not
    // reached.
    float top = getXmlFloatRange(item_, "two", 0.0f, [] { return 32767; });
    EXPECT_GT(top, 2.99f);
    EXPECT_LT(top, 3.0f);
    // Only the first two of "1 ,  4 , 9" count: 1 + 3 * 8192 / 32768 = 1.75.
    EXPECT_EQ(getXmlFloatRange(item_, "three", 0.0f, [] { return 8192; }), 1.75f);
    // Without a random source in the call the result is not predictable, so only its bounds are
    // checked, over several draws.
    for (int i = 0; i < 50; ++i) {
        float value = getXmlFloatRange(item_, "two", 0.0f);
        EXPECT_GE(value, 1.0f);
        EXPECT_LT(value, 3.0f);
    }
}

TEST_F(XmlValuesTest, Points) {
    // Each coordinate is its own attribute, here pos_x and pos_y. There is no pos_z, so z keeps
    // its default 7.
    EXPECT_EQ(getXmlPoint(item_, "pos", 1, 2, 7), ofPoint(10, -3.5f, 7));
    EXPECT_EQ(getXmlPoint(item_, "nopos", 1, 2, 7), ofPoint(1, 2, 7));
    EXPECT_EQ(getXmlPointRange(item_, "one", 5, 6, 7), ofPoint(2, 6, 7));
    // A point range fills x and y only; the third number, 9, is ignored and z comes from the
    // default.
    EXPECT_EQ(getXmlPointRange(item_, "three", 5, 6, 7), ofPoint(1, 4, 7));
    EXPECT_EQ(getXmlPointRange(item_, "none", 5, 6, 7), ofPoint(5, 6, 7));
    EXPECT_EQ(parsePoint3("1, 2,3, 4", 7, 8, 9), ofPoint(1, 2, 3));
    EXPECT_EQ(parsePoint3("10", 7, 8, 9), ofPoint(10, 8, 9));
    // The empty piece is dropped and does not hold a place, so 2 becomes y and z keeps its
    // default. The unreadable "a" still counts as a number, with the value 0.
    EXPECT_EQ(parsePoint3("a,,2", 7, 8, 9), ofPoint(0, 2, 9));
    EXPECT_EQ(parsePoint3("", 7, 8, 9), ofPoint(7, 8, 9));
}

TEST_F(XmlValuesTest, ElementTexts) {
    EXPECT_EQ(getXmlText(item_, "d"), "12.75");
    EXPECT_EQ(getXmlTextInt(item_, 5), 12);
    EXPECT_EQ(getXmlTextFloat(item_, 5.0f), 12.75f);

    TiXmlElement bare("Bare");
    EXPECT_EQ(getXmlText(&bare, "d"), "d");
    EXPECT_EQ(getXmlTextInt(&bare, 5), 5);
    EXPECT_EQ(getXmlTextFloat(nullptr, 5.0f), 5.0f);
    appendXmlText(&bare, "word");
    // Once there is a text, the default no longer applies, and "word" reads as 0.
    EXPECT_EQ(getXmlTextInt(&bare, 5), 0);
}

TEST(XmlWritersTest, AppendElementsAndTexts) {
    TiXmlDocument document;
    TiXmlElement* root = appendXmlElement(&document, "Save");
    ASSERT_NE(root, nullptr);
    TiXmlElement* first = appendXmlElement(root, "Count");
    appendXmlTextValue(first, -12);
    TiXmlElement* second = appendXmlElement(root, "Name");
    appendXmlText(second, "a<b");
    // An empty text and a null target add nothing, and neither may crash; the printed document
    // below shows no trace of them.
    appendXmlText(second, "");
    appendXmlText(nullptr, "x");
    appendXmlTextValue(nullptr, 1);
    EXPECT_EQ(appendXmlElement(root, ""), nullptr);
    EXPECT_EQ(appendXmlElement(nullptr, "X"), nullptr);

    TiXmlPrinter printer;
    // Stream printing leaves out indents and line breaks, so the document compares as a single
    // string.
    printer.SetStreamPrinting();
    document.Accept(&printer);
    // The text is appended unescaped; the printer turns "<" into its entity.
    EXPECT_EQ(std::string(printer.CStr()), "<Save><Count>-12</Count><Name>a&lt;b</Name></Save>");
}

TEST(XmlDocumentTest, ParseAndLoad) {
    TiXmlDocument document;
    EXPECT_FALSE(parseXmlDocument(nullptr, "<a/>"));
    EXPECT_FALSE(parseXmlDocument(&document, ""));
    EXPECT_FALSE(parseXmlDocument(&document, "<a><b></a>"));
    EXPECT_TRUE(document.Error());

    // A fresh parse replaces the earlier content and error; carriage returns read as line feeds.
    ASSERT_TRUE(parseXmlDocument(&document, "<r>\r\n<t>x\ry\r\nz</t></r>"));
    EXPECT_FALSE(document.Error());
    TiXmlElement* t = document.FirstChildElement("r")->FirstChildElement("t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(getXmlText(t), "x y z");  // white space condensed by the library
    ASSERT_TRUE(parseXmlDocument(&document, "<q v=\"1\"/>"));
    EXPECT_EQ(document.FirstChildElement("r"), nullptr);
    EXPECT_EQ(getXmlInt(document.FirstChildElement("q"), "v"), 1);

    std::string asked;
    // Records the path it was asked for and knows just one file, so the test sees both what was
    // requested and how a failed read is passed on.
    auto reader = [&asked](const std::string& path, std::string& text) {
        asked = path;
        if (path != "data/splash.xml") return false;
        text = "<Splash time=\"2.5\"/>";
        return true;
    };
    ASSERT_TRUE(loadXmlDocument(&document, "data/splash.xml", reader));
    EXPECT_EQ(asked, "data/splash.xml");
    EXPECT_EQ(getXmlFloat(document.FirstChildElement("Splash"), "time"), 2.5f);
    EXPECT_FALSE(loadXmlDocument(&document, "missing.xml", reader));
    // Emptied first, so that an empty value afterwards proves the reader was not called for the
    // empty path.
    asked.clear();
    EXPECT_FALSE(loadXmlDocument(&document, "", reader));
    EXPECT_EQ(asked, "");
    EXPECT_FALSE(loadXmlDocument(nullptr, "data/splash.xml", reader));
    EXPECT_FALSE(loadXmlDocument(&document, "data/splash.xml", FileTextReader()));
}

TEST(XmlDocumentTest, TheDocumentEndsAtTheFirstZeroByteEvenAfterACutSequence) {
    // The library steps over the whole sequence of a lead byte; it must neither read past the
    // text nor pick up what follows a zero byte.
    TiXmlDocument document;
    // 0xC8 leads a two-byte sequence, so stepping over it whole would jump the zero byte and go on
    // to read the <b/> behind it.
    EXPECT_FALSE(parseXmlDocument(&document, std::string("<a>\xC8\0<b/></a>", 11)));
    const TiXmlElement* root = document.RootElement();
    // The failed parse may leave no root or a partly built one; what matters is that nothing from
    // behind the zero byte is in it.
    EXPECT_TRUE(root == nullptr || root->FirstChildElement("b") == nullptr);
    EXPECT_FALSE(parseXmlDocument(&document, "<a><b v=\xC8\xC8\xDB\xC8\xC8"));
    EXPECT_FALSE(parseXmlDocument(&document, "<a>\xF0"));
    // The unclosed <b> after the zero byte would make the parse fail if it were read.
    EXPECT_TRUE(parseXmlDocument(&document, std::string("<a/>\0<b>", 8)));
}

TEST(XmlDocumentTest, CarriageReturnLineEndsBecomeLineFeeds) {
    // The setting is static and shared by all documents, so the old value is saved here and put
    // back at the end for other tests. With condensing on, line feeds would turn into blanks and
    // hide the result.
    const bool condense = TiXmlBase::IsWhiteSpaceCondensed();
    TiXmlBase::SetCondenseWhiteSpace(false);
    TiXmlDocument document;
    ASSERT_TRUE(parseXmlDocument(&document, "<t a=\"1\r\n2\">x\ry\r\nz\n\rw</t>"));
    // "\r\n" becomes one line feed, but "\n\r" becomes two, because the "\r" there is not followed
    // by "\n" and is converted by itself.
    EXPECT_EQ(getXmlText(document.FirstChildElement("t")), "x\ny\nz\n\nw");
    TiXmlBase::SetCondenseWhiteSpace(condense);
}

}  // namespace
