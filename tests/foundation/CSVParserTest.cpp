/*
 * Runs CSVParser over short texts and compares what it holds with the expected rows. The table
 * cases parse a whole text and collect the result through readAll. The single tests cover reads
 * outside the table, reuse of one parser, writing with csvField and reading back, other separator
 * and quote characters, and parseFile with a reader function.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/CSVParser.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Asks each row for its own field count, so rows of unequal width, and rows without fields, show
// up as they are.
Rows readAll(CSVParser& parser) {
    Rows rows;
    for (int r = 0; r < parser.getRowCount(); ++r) {
        rows.emplace_back();
        for (int c = 0; c < parser.getFieldCount(r); ++c) rows.back().push_back(parser.getField(r, c));
    }
    return rows;
}

struct CsvCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    std::string text;
    Rows rows;
};

class CSVParserCases : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CSVParserCases, ReadsRowsAndFields) {
    CSVParser parser;
    parser.parse(GetParam().text);
    EXPECT_EQ(readAll(parser), GetParam().rows);
}

// The cases fix the edges of the format. A line feed opens a new row, so a text that ends in one
// has an empty last row. A separator gives an empty field when another field follows, but none at
// the end of a row: "a,\nb" is {"a"}, {"b"}. Quotes may open in the middle of a field: in
// ab"c,d"e,f they vanish and the comma between them stays, giving "abc,de" and "f".
INSTANTIATE_TEST_SUITE_P(
    StateMachine, CSVParserCases,
    ::testing::Values(CsvCase{"TwoRows", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
                      CsvCase{"FinalLineFeedGivesEmptyRow", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}, {}}},
                      CsvCase{"DoubledQuote", "\"a\"\"b\"", {{"a\"b"}}},
                      CsvCase{"TwoQuotesAlone", "\"\",x", {{"", "x"}}},
                      CsvCase{"QuotedSeparatorAndLineFeed", "\"x,\ny\",z", {{"x,\ny", "z"}}},
                      CsvCase{"QuoteInsideUnquotedField", "ab\"c,d\"e,f", {{"abc,de", "f"}}},
                      CsvCase{"LeadingSeparatorGivesEmptyField", ",a", {{"", "a"}}},
                      CsvCase{"DoubledSeparatorGivesEmptyField", "a,,b", {{"a", "", "b"}}},
                      CsvCase{"TrailingSeparatorGivesNoField", "a,\nb", {{"a"}, {"b"}}},
                      CsvCase{"SpacesBeforeDroppedAfterKept", "  a b  ,\t c", {{"a b  ", "c"}}},
                      CsvCase{"SpaceAfterClosingQuoteKept", "\"a\" ,b", {{"a ", "b"}}},
                      CsvCase{"CarriageReturnsNeverReachFields",
                              "a,b\r\nc\r,\"d\r\ne\"\r\n",
                              {{"a", "b"}, {"c", "d\ne"}, {}}},
                      CsvCase{"BlankLineGivesRowWithoutFields", "a\n\nb", {{"a"}, {}, {"b"}}},
                      CsvCase{"UnbalancedQuoteKeepsTheRest", "a,\"b,c\nd", {{"a", "b,c\nd"}}},
                      CsvCase{"ZeroByteEndsAField", std::string("ab\0cd", 5), {{"ab", "cd"}}},
                      CsvCase{"EmptyText", "", {}}, CsvCase{"OnlySpaces", "  \t ", {}}),
    [](const ::testing::TestParamInfo<CsvCase>& info) { return std::string(info.param.name); });

TEST(CSVParserTest, MissingRowsAndColumnsReadAsEmpty) {
    CSVParser parser;
    EXPECT_EQ(parser.getRowCount(), 0);
    EXPECT_EQ(parser.getFieldCount(0), 0);
    EXPECT_EQ(parser.getColumnCount(), 0);
    EXPECT_EQ(parser.getField(0, 0), "");

    parser.parse("a,b\nc");
    // Row 1 has one field, so column 1 lies past its end although row 0 has that column.
    EXPECT_EQ(parser.getField(1, 1), "");
    EXPECT_EQ(parser.getField(2, 0), "");
    EXPECT_EQ(parser.getField(-1, 0), "");
    EXPECT_EQ(parser.getField(0, -1), "");
    EXPECT_EQ(parser.getFieldCount(5), 0);
    EXPECT_EQ(parser.getFieldCount(-1), 0);
}

TEST(CSVParserTest, ColumnCountIsTheWidestRowAndEachParseStartsAfresh) {
    CSVParser parser;
    parser.parse("a,b\n1,2,3,4,5\nx,y,z");
    EXPECT_EQ(parser.getColumnCount(), 5);

    // The narrower second text shows that the width of 5 is not carried over: the count falls to
    // 2.
    parser.parse("p,q");
    EXPECT_EQ(parser.getRowCount(), 1);
    EXPECT_EQ(parser.getColumnCount(), 2);
    EXPECT_EQ(parser.getField(0, 1), "q");
}

TEST(CSVParserTest, FieldsWrittenAsFieldsReadBackWhole) {
    // The order matters: the first field must not be written as empty text, because the loop below
    // tells the first field by the row being empty. The empty field stands before "last", since a
    // bare separator at the end of a row gives no field.
    const std::vector<std::string> fields = {"plain",     "a,b",        "say \"hi\"", "a\"b",
                                             "\"",        "two\nlines", " leading",   "\tleading",
                                             "trailing ", "",           "last"};
    std::string row;
    for (const std::string& field : fields) row += (row.empty() ? "" : ",") + csvField(field);
    CSVParser parser;
    // The same row twice shows that no quote state leaks past the line feed; without a line feed
    // at the end there is no third, empty row.
    parser.parse(row + "\n" + row);
    EXPECT_EQ(readAll(parser), (Rows{fields, fields}));
    EXPECT_EQ(csvField("plain"), "plain") << "a plain field stays as it is";
}

TEST(CSVParserTest, OtherSeparatorAndQuote) {
    CSVParser parser(';', '\'');
    parser.parse("'a;b';c,d");
    EXPECT_EQ(readAll(parser), (Rows{{"a;b", "c,d"}}));
}

TEST(CSVParserTest, ParseFileReadsThroughTheReaderAndTreatsFailureAsEmpty) {
    CSVParser parser;
    std::string asked;
    parser.parseFile("quotes.txt", [&asked](const std::string& path, std::string& text) {
        asked = path;
        text = "\"Q_FIRE\",\"Fire burns\",\"Anon\"\n";
        return true;
    });
    EXPECT_EQ(asked, "quotes.txt");
    EXPECT_EQ(readAll(parser), (Rows{{"Q_FIRE", "Fire burns", "Anon"}, {}}));

    // The reader fills the text and then reports failure: neither that text nor the rows of the
    // previous file may remain.
    parser.parseFile("missing.txt", [](const std::string&, std::string& text) {
        text = "left,over";
        return false;
    });
    EXPECT_EQ(parser.getRowCount(), 0);
    parser.parseFile("none.txt", FileTextReader());
    EXPECT_EQ(parser.getRowCount(), 0);
}

}  // namespace
