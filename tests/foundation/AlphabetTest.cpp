#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/Localization.h"

namespace {

// A reader that serves one text for every path.
FileTextReader serving(const std::string& xml) {
    return [xml](const std::string&, std::string& text) {
        text = xml;
        return true;
    };
}

SortOrder orderOf(const std::string& xml) {
    SortOrder order;
    Alphabet::readSortOrder(order, "alphabet.xml", serving(xml));
    return order;
}

}  // namespace

TEST(AlphabetReaders, LettersAndOrderComeFromTheFile) {
    const std::string xml =
        "<Alphabet lexical_order=\"true\"><Letter name=\"Ä\">A</Letter><Letter name=\"ß\">ss</Letter>"
        "<Letter name=\"Ä\">AE</Letter><SortOrder>A</SortOrder><SortOrder>B</SortOrder>"
        "<SortOrder>A</SortOrder></Alphabet>";
    StringMap letters = {{"x", "y"}};
    Alphabet::readLetters(letters, "alphabet.xml", serving(xml));
    EXPECT_EQ(letters, (StringMap{{"Ä", "AE"}, {"ß", "ss"}}));  // a later letter wins
    SortOrder order = orderOf(xml);
    EXPECT_TRUE(order.lexicalOrder);
    EXPECT_EQ(order.positions, (std::map<std::string, int>{{"A", 2}, {"B", 1}}));  // the last position
}

TEST(AlphabetReaders, LexicalOrderIsOnUnlessTheFileSaysOtherwise) {
    EXPECT_TRUE(orderOf("<Alphabet/>").lexicalOrder);
    EXPECT_FALSE(orderOf("<Alphabet lexical_order=\"false\"/>").lexicalOrder);
    EXPECT_FALSE(orderOf("<Alphabet lexical_order=\"yes\"/>").lexicalOrder);
}

TEST(AlphabetReaders, MissingFileOrElementLeavesTheTablesEmpty) {
    StringMap letters = {{"x", "y"}};
    SortOrder order;
    order.lexicalOrder = false;
    order.positions = {{"A", 0}};
    Alphabet::readLetters(letters, "/no/such/alphabet.xml");
    Alphabet::readSortOrder(order, "/no/such/alphabet.xml");
    EXPECT_TRUE(letters.empty());
    EXPECT_TRUE(order.positions.empty());
    EXPECT_TRUE(order.lexicalOrder);

    letters = {{"x", "y"}};
    Alphabet::readLetters(letters, "a.xml", serving("<Letters><Letter name=\"a\">b</Letter></Letters>"));
    EXPECT_TRUE(letters.empty());
}

TEST(AlphabetFolding, LettersWithAReplacementAreReplaced) {
    const StringMap letters = {{"É", "E"}, {"ß", "ss"}, {"ö", "o"}};
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Éclair", "Eclair"}, {"Straße", "Strasse"}, {"Föhn", "Fohn"}, {"plain", "plain"}, {"", ""}};
    for (const auto& [text, folded] : cases) EXPECT_EQ(Alphabet::mapLetters(letters, text), folded) << text;
}

TEST(AlphabetFolding, CutAndStrayBytesAreWalkedWithinTheText) {
    const StringMap letters = {{"\xC3", "!"}, {"\x80", "?"}, {"\xE2\x82", "#"}};
    // A lone lead byte at the end, a stray continuation byte, a three-byte lead cut after two bytes.
    EXPECT_EQ(Alphabet::mapLetters(letters, std::string("a\xC3")), "a!");
    EXPECT_EQ(Alphabet::mapLetters(letters, std::string("\x80z")), "?z");
    EXPECT_EQ(Alphabet::mapLetters(letters, std::string("b\xE2\x82")), "b#");
    // A six-byte lead cut short is copied as far as it goes.
    EXPECT_EQ(Alphabet::mapLetters(letters, std::string("c\xFC\x80")), std::string("c\xFC\x80"));
}

TEST(AlphabetOrder, ByFirstLetterListedLettersComeFirst) {
    SortOrder order = orderOf(
        "<Alphabet><SortOrder>A</SortOrder><SortOrder>B</SortOrder>"
        "<SortOrder>C</SortOrder></Alphabet>");
    EXPECT_EQ(Alphabet::orderKey(order, "Über"), "Ü");
    EXPECT_TRUE(Alphabet::compareKeys(order, "Bear", "ant"));  // a is not listed
    EXPECT_FALSE(Alphabet::compareKeys(order, "ant", "Bear"));
    EXPECT_FALSE(Alphabet::compareKeys(order, "Apple", "Axe"));  // equivalent
    EXPECT_FALSE(Alphabet::compareKeys(order, "Axe", "Apple"));
    EXPECT_TRUE(Alphabet::compareKeys(order, "Cat", "Zebra"));
    EXPECT_TRUE(Alphabet::compareKeys(order, "ant", "bee"));  // neither listed: byte-wise
    EXPECT_FALSE(Alphabet::compareKeys(order, "", ""));
}

TEST(AlphabetOrder, ByWholeTextsListedNamesComeInFileOrder) {
    SortOrder order = orderOf(
        "<Alphabet lexical_order=\"false\"><SortOrder>water</SortOrder>"
        "<SortOrder>fire</SortOrder></Alphabet>");
    EXPECT_EQ(Alphabet::orderKey(order, "water"), "water");
    EXPECT_TRUE(Alphabet::compareKeys(order, "water", "fire"));
    EXPECT_FALSE(Alphabet::compareKeys(order, "fire", "water"));
    EXPECT_TRUE(Alphabet::compareKeys(order, "fire", "air"));  // listed before unlisted
    EXPECT_TRUE(Alphabet::compareKeys(order, "air", "earth"));
    EXPECT_FALSE(Alphabet::compareKeys(order, "earth", "air"));
}

TEST(AlphabetOrder, LessSortsKeysByTheirFoldedDisplayedTexts) {
    // Without a current localization the keys themselves compare byte-wise.
    ASSERT_EQ(gLocalization, nullptr);
    EXPECT_TRUE(Alphabet::less("B", "a"));

    Localization localization(std::string(ZENTRI_FIXTURES_DIR) + "/localization/files", "EN");
    CharacterSet glyphs;
    localization.loadLanguage(glyphs, "EN");
    gLocalization = &localization;
    // The fixture folds É to E and lists A then E; texts: keys themselves (no such keys).
    std::vector<std::string> keys = {"Zinc", "Éclair", "Elm", "apple", "Acorn", "GENERIC"};
    std::stable_sort(keys.begin(), keys.end(), Alphabet::less);
    gLocalization = nullptr;
    // A words, then E words (Éclair and Elm equivalent, so they keep their order), then the rest
    // byte-wise by displayed text: "from interface" (GENERIC), "Zinc", "apple" -> "Z" < "a" < "f".
    EXPECT_EQ(keys, (std::vector<std::string>{"Acorn", "Éclair", "Elm", "Zinc", "apple", "GENERIC"}));
}
