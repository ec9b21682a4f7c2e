/*
 * Feeds small CSV texts to the quote and message loaders and checks the table of lists by key that
 * they fill. Each load also adds the characters of displayed texts to a glyph set, which is
 * checked alongside. Files come from memory through a reader callback, so row parsing, replacing
 * and adding can be tested without a disk. The last test builds a table by hand and draws random
 * quotes from it.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/QuoteTable.h"
#include "foundation/Random.h"

namespace {

// Files held in memory by path.
struct MemoryFiles {
    // The callback captures this object by pointer, so the object must outlive it and stay in
    // place. Files are looked up when the callback runs, and for an unknown path it returns false
    // and leaves the text untouched.
    FileTextReader reader() const {
        return [this](const std::string& path, std::string& text) {
            auto found = files.find(path);
            if (found == files.end()) return false;
            text = found->second;
            return true;
        };
    }
    std::map<std::string, std::string> files;
};

std::vector<std::string> textsOf(const QuoteList& list) {
    std::vector<std::string> texts;
    for (const Quote& quote : list) texts.push_back(quote.text);
    return texts;
}

using Texts = std::vector<std::string>;

}  // namespace

TEST(QuoteTable, QuotesRowsNeedAKeyAndAText) {
    MemoryFiles memory;
    // "\\n" in this literal puts a backslash and an n into the file, which the loader turns into a
    // line break. Doubled quotes inside a quoted field become one. The rows without a text,
    // "LONELY" and the blank one, are to be dropped.
    memory.files["quotes.txt"] =
        "\"Q_FIRE\",\"Sparks fly upward.\",\"Old Miller\"\n"
        "Q_FIRE,Ash keeps\\nits secrets.\n"
        "LONELY\n"
        "\n"
        "\"Q_RAIN\",\"Wet, but \"\"happy\"\".\",Anon\r\n";
    CharacterSet glyphs;
    QuoteTable table;
    // The fourth argument chooses whether rows replace the lists already in the table (true) or
    // are appended to them (false).
    loadQuotesCsv(glyphs, "quotes.txt", table, false, memory.reader());

    const QuoteList& fire = findQuoteList(table, "Q_FIRE");
    ASSERT_EQ(fire.size(), 2u);
    EXPECT_EQ(fire[0].key, "Q_FIRE");
    EXPECT_EQ(fire[0].text, "Sparks fly upward.");
    EXPECT_EQ(fire[0].author, "Old Miller");
    EXPECT_EQ(fire[1].text, "Ash keeps\nits secrets.");
    EXPECT_EQ(fire[1].author, "");
    const QuoteList& rain = findQuoteList(table, "Q_RAIN");
    ASSERT_EQ(rain.size(), 1u);
    EXPECT_EQ(rain[0].text, "Wet, but \"happy\".");
    EXPECT_EQ(rain[0].author, "Anon");
    EXPECT_TRUE(findQuoteList(table, "LONELY").empty());
    // Also shows that looking up "LONELY" just above did not insert an empty list.
    EXPECT_EQ(table.size(), 2u);

    EXPECT_EQ(glyphs.count("M"), 1u);   // from an author
    EXPECT_EQ(glyphs.count("\n"), 1u);  // the line break of a text
    // No text or author here contains a capital Q, so finding one would mean that keys were
    // collected too.
    EXPECT_EQ(glyphs.count("Q"), 0u);   // keys are not shown
    EXPECT_EQ(glyphs.count("\r"), 0u);
}

TEST(QuoteTable, FieldsFollowTheCsvRules) {
    MemoryFiles memory;
    // Leading blanks dropped, trailing ones kept; a separator at the end of a line adds no field;
    // a quoted line feed stays in the text.
    memory.files["q.txt"] = "  K ,  text ,\nK2,\"two\nlines\",  by me  \nK3,\n";
    CharacterSet glyphs;
    QuoteTable table;
    loadQuotesCsv(glyphs, "q.txt", table, false, memory.reader());
    // The trailing blank belongs to the key, so the lookup has to include it.
    ASSERT_EQ(findQuoteList(table, "K ").size(), 1u);
    EXPECT_EQ(findQuoteList(table, "K ")[0].text, "text ");
    ASSERT_EQ(findQuoteList(table, "K2").size(), 1u);
    EXPECT_EQ(findQuoteList(table, "K2")[0].text, "two\nlines");
    EXPECT_EQ(findQuoteList(table, "K2")[0].author, "by me  ");
    EXPECT_TRUE(findQuoteList(table, "K3").empty());
}

TEST(QuoteTable, MessagesAreFoundUnderBothOrdersOfTheNames) {
    MemoryFiles memory;
    memory.files["messages.txt"] =
        "\"Ember\",\"Brook\",\"Steam curls\\naway.\"\n"
        "Ember,Brook,Hiss,extra\n"
        "Ember,Stone\n";
    CharacterSet glyphs;
    QuoteTable table;
    loadMessagesCsv(glyphs, "messages.txt", table, false, memory.reader());
    // The key is the two names joined without a separator. The third column is the text and the
    // fourth, if present, the author.
    EXPECT_EQ(textsOf(findQuoteList(table, "EmberBrook")), (Texts{"Steam curls\naway.", "Hiss"}));
    EXPECT_EQ(textsOf(findQuoteList(table, "BrookEmber")), (Texts{"Steam curls\naway.", "Hiss"}));
    EXPECT_EQ(findQuoteList(table, "BrookEmber")[1].author, "extra");
    EXPECT_TRUE(findQuoteList(table, "EmberStone").empty());
    // One pair of names makes two entries, one for each order; the row without a text makes none.
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(glyphs.count("x"), 1u);  // from the extra column
}

TEST(QuoteTable, TitleFilesReplaceWholeListsOfTheKeysTheyName) {
    MemoryFiles memory;
    memory.files["quotes.txt"] = "A,a1\nA,a2\nA,a3\nB,b1\n";
    memory.files["ZentriAlto_quotes.txt"] = "A,mine 1\nA,mine 2\n";
    memory.files["messages.txt"] = "X,Y,xy1\nX,Z,xz1\n";
    memory.files["ZentriAlto_messages.txt"] = "Y,X,yx mine\n";
    CharacterSet glyphs;
    QuoteTable table;
    loadQuotesCsv(glyphs, "quotes.txt", table, false, memory.reader());
    loadQuotesCsv(glyphs, "ZentriAlto_quotes.txt", table, true, memory.reader());
    loadMessagesCsv(glyphs, "messages.txt", table, false, memory.reader());
    loadMessagesCsv(glyphs, "ZentriAlto_messages.txt", table, true, memory.reader());
    // The three old quotes are gone, yet both rows of the replacing file remain. So a list is
    // emptied at the first row naming its key in a load, not at every row.
    EXPECT_EQ(textsOf(findQuoteList(table, "A")), (Texts{"mine 1", "mine 2"}));
    EXPECT_EQ(textsOf(findQuoteList(table, "B")), (Texts{"b1"}));
    // The replacing row names the pair as Y,X, but the lists for both orders are replaced;
    // otherwise the answer would depend on who is named first.
    EXPECT_EQ(textsOf(findQuoteList(table, "XY")), (Texts{"yx mine"}));
    EXPECT_EQ(textsOf(findQuoteList(table, "YX")), (Texts{"yx mine"}));
    EXPECT_EQ(textsOf(findQuoteList(table, "XZ")), (Texts{"xz1"}));

    // Without replace a second file adds to the lists.
    loadQuotesCsv(glyphs, "ZentriAlto_quotes.txt", table, false, memory.reader());
    // The two quotes already in the list plus the same two appended again: duplicates are kept.
    EXPECT_EQ(findQuoteList(table, "A").size(), 4u);
}

TEST(QuoteTable, MissingFilesAddNothing) {
    CharacterSet glyphs;
    QuoteTable table = {{"A", {{"A", "kept", ""}}}};
    // No reader is passed, so the loader's default one is used. Replacing is on, which shows that
    // a file that can't be read does not clear existing lists.
    loadQuotesCsv(glyphs, "/no/such/quotes.txt", table, true);
    loadMessagesCsv(glyphs, "/no/such/messages.txt", table, true);
    EXPECT_EQ(textsOf(findQuoteList(table, "A")), (Texts{"kept"}));
    EXPECT_TRUE(glyphs.empty());
}

TEST(QuoteTable, RandomQuotesComeFromTheGivenKeys) {
    QuoteTable table = {{"A", {{"A", "a1", ""}, {"A", "a2", ""}, {"A", "a3", ""}}},
                        {"B", {{"B", "b1", "Bee"}}},
                        {"EMPTY", {}}};
    // A fixed seed makes the draws below repeatable from run to run.
    zentriSeed(5);
    std::set<std::string> seen;
    // With three equally likely quotes, the chance that 200 draws miss one is below 1e-30, so a
    // missing text points to the selection, not to luck.
    for (int i = 0; i < 200; ++i) seen.insert(pickRandomQuote({"A"}, table).text);
    EXPECT_EQ(seen, (std::set<std::string>{"a1", "a2", "a3"}));

    seen.clear();
    // Requires only that each quote of both keys can be drawn; how often each key is chosen is
    // left open.
    for (int i = 0; i < 200; ++i) seen.insert(pickRandomQuote({"A", "B"}, table).text);
    EXPECT_EQ(seen, (std::set<std::string>{"a1", "a2", "a3", "b1"}));

    // No keys, a key with an empty list and an unknown key all leave nothing to choose from. The
    // result must be a blank quote, not an index into an empty list.
    for (const std::vector<std::string>& keys :
         {std::vector<std::string>{}, std::vector<std::string>{"EMPTY"}, std::vector<std::string>{"NONE"}}) {
        const Quote quote = pickRandomQuote(keys, table);
        EXPECT_EQ(quote.key + quote.text + quote.author, "") << keys.size();
    }
    EXPECT_TRUE(findQuoteList(table, "NONE").empty());
}
