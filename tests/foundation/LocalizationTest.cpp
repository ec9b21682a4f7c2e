/*
 * Tests how Localization finds its languages, loads one of them and answers lookups. The language
 * and loading tests run on fixture folders, with a LocalizationHost supplying the preferred
 * languages, platform and title or a file reader that counts its calls. Most lookup tests build a
 * MemoryLanguage instead, which feeds chosen entries through the normal loading path. The static
 * lookups work on the global gLocalization, so those tests hold a CurrentLocalization guard,
 * declared after the language it points to so that it is undone first.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/Localization.h"
#include "foundation/Random.h"

namespace {

const std::string kFixtures = std::string(ZENTRI_FIXTURES_DIR) + "/localization";

using Codes = std::vector<std::string>;

// The list is captured by value because the callback runs after this function has returned.
LocalizationHost desktopHost(std::vector<std::string> preferred = {}) {
    LocalizationHost host;
    host.preferredLanguages = [preferred] { return preferred; };
    host.gameId = "ZentriAlto";
    host.platform = "WIN32";
    return host;
}

// Makes the localization the current one for the test's duration.
class CurrentLocalization {
  public:
    // The guard keeps a plain pointer and owns nothing; the localization must live at least as
    // long as the guard.
    explicit CurrentLocalization(Localization* localization) : previous_(gLocalization) {
        gLocalization = localization;
    }
    // Putting back the previous pointer instead of null lets guards nest, and it also happens when
    // a failed assertion leaves the test early.
    ~CurrentLocalization() { gLocalization = previous_; }

  private:
    Localization* previous_;
};

// A language "EN" whose only string file has the given entries. The folder layout comes from the
// "memory" fixture; its interface.xml is served from here instead of the disk.
class MemoryLanguage {
  public:
    // hostFor is static because it runs in the initializer list, before localization_ exists.
    explicit MemoryLanguage(const std::map<std::string, std::string>& entries)
        : localization_(kFixtures + "/memory", "EN", hostFor(entries)) {
        // loadLanguage needs a set to fill, but these tests have no use for the glyphs.
        CharacterSet glyphs;
        localization_.loadLanguage(glyphs, "EN");
    }
    Localization& get() { return localization_; }

  private:
    // Names and values go into the XML unescaped, so entries must not contain '<' or '&', and
    // names no double quote.
    static LocalizationHost hostFor(const std::map<std::string, std::string>& entries) {
        std::string xml = "<Localization>";
        for (const auto& [name, value] : entries) {
            xml += "<String name=\"" + name + "\">" + value + "</String>";
        }
        xml += "</Localization>";
        LocalizationHost host;
        // The XML is captured by value, as the reader is still called after this function has
        // ended.
        host.readFile = [xml](const std::string& path, std::string& text) {
            // "/interface.xml" has 14 characters. The length is checked first because size() - 14
            // would wrap around for a shorter path. Other files are reported as unreadable, so the
            // entries given are the whole language.
            if (path.size() < 14 || path.compare(path.size() - 14, 14, "/interface.xml") != 0) return false;
            text = xml;
            return true;
        };
        return host;
    }

    Localization localization_;
};

}  // namespace

// --- languages ---------------------------------------------------------------------------------------

TEST(LocalizationLanguages, FoldersWithAMarkerAndNoDotAreLanguagesInByteOrder) {
    Localization localization(kFixtures + "/discovery", "en", desktopHost());
    // "pt.old" has a dot, "fr" an empty marker, "it" no marker.
    EXPECT_EQ(localization.listLanguages(), (Codes{"DE", "EN"}));
    // The code is matched without regard to case, but the path keeps the folder's own spelling:
    // "de" leads to "De".
    EXPECT_EQ(localization.languageFolder("de"), kFixtures + "/discovery/De");
    EXPECT_EQ(localization.languageFolder("EN"), kFixtures + "/discovery/en");
}

TEST(LocalizationLanguages, MissingRootOffersNoLanguage) {
    Localization localization(kFixtures + "/absent", "EN", desktopHost());
    EXPECT_TRUE(localization.listLanguages().empty());
    // An unknown code normally leads to the default language's folder; here the default is not
    // available either, which leaves an empty path.
    EXPECT_EQ(localization.languageFolder("EN"), "");
}

TEST(LocalizationLanguages, DefaultFollowsTheFirstPreferredLanguageOrItsSubstitution) {
    struct Case {
        std::vector<std::string> preferred;
        std::string fallback;
        std::string expected;
    };
    // The fallbacks are chosen to tell the rules apart. For "uk" the fallback is DE, so EN must
    // come from the substitution; for "fr" and "de" a result of DE would mean that the second
    // preference was used.
    const std::vector<Case> cases = {
        {{"uk"}, "de", "EN"},        // substituted (both sides upper-cased)
        {{"de", "en"}, "EN", "DE"},  // available directly
        {{"at"}, "EN", "DE"},        // the later pair of the same code wins
        {{"fr", "de"}, "EN", "EN"},  // only the first preferred code counts; FR is not available
        {{"ch"}, "EN", "EN"},        // a pair with an empty side is ignored
        {{}, "it", "IT"},            // nothing preferred: the fallback, even when unavailable
    };
    for (const Case& c : cases) {
        Localization localization(kFixtures + "/discovery", c.fallback, desktopHost(c.preferred));
        EXPECT_EQ(localization.defaultLanguage(), c.expected) << c.preferred.size() << " " << c.fallback;
    }
}

TEST(LocalizationLanguages, DefaultIsComputedOnceAndResolveFallsBackToIt) {
    std::vector<std::string> preferred = {"de"};
    LocalizationHost host = desktopHost();
    // Captured by reference, unlike in desktopHost, so that the change of the list below would be
    // seen if the callback were asked again.
    host.preferredLanguages = [&preferred] { return preferred; };
    Localization localization(kFixtures + "/discovery", "EN", host);
    EXPECT_EQ(localization.resolveLanguage("xx"), "DE");
    preferred = {"en"};
    // The list now says "en", yet the default stays DE because it was settled by the
    // resolveLanguage call above.
    EXPECT_EQ(localization.defaultLanguage(), "DE");
    EXPECT_EQ(localization.resolveLanguage("en"), "EN");
    EXPECT_EQ(localization.languageFolder("xx"), kFixtures + "/discovery/De");
}

TEST(LocalizationLanguages, SetRootScansTheNewRootAndKeepsTheSubstitutions) {
    Localization localization(kFixtures + "/discovery", "EN", desktopHost({"uk"}));
    ASSERT_EQ(localization.listLanguages(), (Codes{"DE", "EN"}));
    localization.setRoot(kFixtures + "/files");
    // DE is gone, so the new scan replaces the old table instead of adding to it.
    EXPECT_EQ(localization.listLanguages(), (Codes{"EN"}));
    // "files" has no subst.xml: UK still maps to EN from the first root.
    EXPECT_EQ(localization.defaultLanguage(), "EN");
}

TEST(LocalizationLanguages, AnEmptyRootReadsNothing) {
    int reads = 0;
    LocalizationHost host;
    // Counts attempts, whether or not they could succeed, so even a try at a file that does not
    // exist would show.
    host.readFile = [&reads](const std::string&, std::string&) {
        ++reads;
        return false;
    };
    Localization localization("", "EN", host);
    CharacterSet glyphs;
    localization.loadLanguage(glyphs, "EN");
    EXPECT_TRUE(localization.listLanguages().empty());
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(localization.getText("K"), "K");
}

// --- loading -----------------------------------------------------------------------------------------

TEST(LocalizationLoading, GenericFilesFillInAndPlatformOrTitleFilesReplace) {
    Localization localization(kFixtures + "/files", "EN", desktopHost());
    CharacterSet glyphs;
    localization.loadLanguage(glyphs, "en");
    // The complete set of entries the load should yield; its size is compared at the end as well.
    const std::map<std::string, std::string> expected = {
        {"GENERIC", "from interface"},       // two generic files: the first listed wins
        {"FIRST", "for the desktop"},        // "iOS, WIN32" replaces the generic files listed before
        {"SECOND", "for the desktop"},       //
        {"ALL_FILES", "this title"},         // named after the title: later generic files do not replace it
        {"TWO_LINES", "upper\nlower"},       // backslash-n in a value
        {"KEY\nBREAK", "key with a break"},  // and in a key
    };
    for (const auto& [key, text] : expected) EXPECT_EQ(localization.getText(key), text) << key;
    // Only iOS and no title in the name; no "Localization" root; broken XML; not an .xml name.
    for (const char* key : {"PHONE_ONLY", "OTHER", "BROKEN", "NOTES"}) {
        // With true as second argument a missing key gives an empty text instead of the key
        // itself.
        EXPECT_EQ(localization.getText(key, true), "") << key;
    }
    // Equal sizes catch an extra entry that neither loop names.
    EXPECT_EQ(localization.getStrings().size(), expected.size());
}

TEST(LocalizationLoading, WithoutPlatformOrTitleOnlyGenericFilesCount) {
    // The same folder as in the test before, but without a host: "FIRST" now keeps the generic
    // "from interface" where the desktop file replaced it there.
    Localization localization(kFixtures + "/files", "EN");
    CharacterSet glyphs;
    localization.loadLanguage(glyphs, "EN");
    EXPECT_EQ(localization.getText("FIRST"), "from interface");
    EXPECT_EQ(localization.getText("SECOND"), "from more");
    EXPECT_EQ(localization.getText("ALL_FILES"), "interface");
}

TEST(LocalizationLoading, LinksAlphabetAndGlyphsComeWithTheLanguage) {
    Localization localization(kFixtures + "/files", "EN", desktopHost());
    // The set starts with a character of its own to show that loading adds to it and does not
    // clear it.
    CharacterSet glyphs = {"#"};
    localization.loadLanguage(glyphs, "EN");
    EXPECT_EQ(localization.getLink("Ember"), "https://example.org/wiki/Ember_(glow)");
    // The C++ literal stands for a backslash and an n. Links skip the conversion to a line break
    // that texts and keys get.
    EXPECT_EQ(localization.getLink("Brook"), "https://example.org/wiki/Brook\\nx");  // kept as written
    // "FIRST" exists as a text but not as a link, and a missing link gives an empty string, not
    // the key.
    EXPECT_EQ(localization.getLink("FIRST"), "");
    EXPECT_EQ(localization.getLetters().at("É"), "E");
    EXPECT_EQ(localization.getSortOrder().positions.size(), 2u);

    CharacterSet expected = {"#"};
    for (const auto& [key, value] : localization.getStrings()) Utf8CollectCharacters(expected, value);
    EXPECT_EQ(glyphs, expected);
    // The line break of "TWO_LINES" counts as a character, so values are converted before their
    // characters are collected.
    EXPECT_EQ(glyphs.count("\n"), 1u);
    EXPECT_EQ(glyphs.count("N"), 0u);  // keys are not collected
}

TEST(LocalizationLoading, NonAsciiTextsAreCollectedAsWholeCharacters) {
    Localization localization(kFixtures + "/discovery", "EN", desktopHost());
    CharacterSet glyphs;
    localization.loadLanguage(glyphs, "De");
    EXPECT_EQ(localization.getText("GREETING"), "Grüße");
    // Five characters from seven bytes: "ü" and "ß" take two bytes each in UTF-8 and must not be
    // split.
    EXPECT_EQ(glyphs, (CharacterSet{"G", "r", "ü", "ß", "e"}));
}

TEST(LocalizationLoading, TheSameCodeAgainDoesNothingUntilARescan) {
    std::map<std::string, int> reads;
    LocalizationHost host = desktopHost();
    // Reads from disk as usual but counts the reads of each path, which makes a repeated load
    // visible.
    host.readFile = [&reads](const std::string& path, std::string& text) {
        ++reads[path];
        return readLocalTextFile(path, text);
    };
    Localization localization(kFixtures + "/discovery", "EN", host);
    const std::string marker = kFixtures + "/discovery/en/interface.xml";
    CharacterSet glyphs;
    localization.loadLanguage(glyphs, "EN");
    // The count is saved instead of expecting a fixed number, because finding the languages reads
    // the marker file too.
    const int afterFirst = reads[marker];
    localization.loadLanguage(glyphs, "en");
    EXPECT_EQ(reads[marker], afterFirst);
    EXPECT_EQ(localization.getCurrentLanguage(), "EN");

    // Setting the same root still counts as a change and forces a new scan.
    localization.setRoot(kFixtures + "/discovery");  // clears the current language
    EXPECT_EQ(localization.getCurrentLanguage(), "");
    localization.loadLanguage(glyphs, "en");
    // More than one further read is expected: one by the scan and one by the load.
    EXPECT_GT(reads[marker], afterFirst + 1);  // scanned and read again
    EXPECT_EQ(localization.getText("GREETING"), "Hello");
}

TEST(LocalizationLoading, AnUnavailableCodeIsServedByTheDefaultButRemembered) {
    Localization localization(kFixtures + "/discovery", "EN", desktopHost({"de"}));
    CharacterSet glyphs;
    localization.loadLanguage(glyphs, "pt");
    // The requested code is kept even though the texts and the folder are those of German, the
    // default here.
    EXPECT_EQ(localization.getCurrentLanguage(), "PT");
    EXPECT_EQ(localization.getText("GREETING"), "Grüße");
    EXPECT_EQ(localization.currentLanguageFolder(), kFixtures + "/discovery/De");
}

TEST(LocalizationLoading, WithoutAnyLanguageTheRootIsReadAndEveryTextShowsItsKey) {
    // The fallback IT has no folder either, so there is no default language to serve the request.
    Localization localization(kFixtures + "/discovery", "IT", desktopHost());
    CharacterSet glyphs;
    localization.loadLanguage(glyphs, "IT");
    EXPECT_EQ(localization.getText("GREETING"), "GREETING");
    EXPECT_TRUE(localization.getStrings().empty());
    // Looking the missing language up adds no phantom entry to the language table.
    EXPECT_EQ(localization.listLanguages(), (Codes{"DE", "EN"}));
    EXPECT_EQ(localization.languageFolder("IT"), "");
}

TEST(LocalizationLoading, AnEmptyCodeStillLoadsTheDefaultLanguage) {
    Localization localization(kFixtures + "/discovery", "EN", desktopHost());
    CharacterSet glyphs;
    // An empty current language means that none is loaded, as after setRoot, so an empty code must
    // not be taken for one that is already loaded.
    localization.loadLanguage(glyphs, "");
    EXPECT_EQ(localization.getText("GREETING"), "Hello");
}

// --- lookups -----------------------------------------------------------------------------------------

TEST(LocalizationLookup, MissingKeysShowTheKeyOrNothing) {
    MemoryLanguage language({{"YES", "Yes"}, {"EMPTY", ""}});
    EXPECT_EQ(language.get().getText("YES"), "Yes");
    EXPECT_EQ(language.get().getText("NO"), "NO");
    EXPECT_EQ(language.get().getText("NO", true), "");
    // The key exists with an empty text. Presence decides, not content, so the key is not shown in
    // its place.
    EXPECT_EQ(language.get().getText("EMPTY"), "");
}

TEST(LocalizationLookup, RandomKeysAreDrawnAmongAllKeysWithThePrefix) {
    // "EXIS" and "F" sort directly before and after the keys that start with "EXIT", so a range
    // that is off by one at either end would let one of them in.
    MemoryLanguage language({{"EXIT", "e"}, {"EXIT_1", "e1"}, {"EXIT_2", "e2"}, {"EXIS", "x"}, {"F", "f"}});
    zentriSeed(7);
    std::set<std::string> seen;
    // With three candidates, 200 draws make it practically certain that each one turns up, and the
    // fixed seed makes the outcome repeatable.
    for (int i = 0; i < 200; ++i) seen.insert(language.get().randomKeyWithPrefix("EXIT"));
    EXPECT_EQ(seen, (std::set<std::string>{"EXIT", "EXIT_1", "EXIT_2"}));
    EXPECT_EQ(language.get().randomKeyWithPrefix("NONE"), "");

    // The draw follows the project's generator: the same seed, the same keys.
    std::vector<std::string> first, second;
    zentriSeed(99);
    // An empty prefix matches all five keys. Seeding again with 99 before the second run must
    // repeat the whole sequence.
    for (int i = 0; i < 20; ++i) first.push_back(language.get().randomKeyWithPrefix(""));
    zentriSeed(99);
    for (int i = 0; i < 20; ++i) second.push_back(language.get().randomKeyWithPrefix(""));
    EXPECT_EQ(first, second);
}

TEST(LocalizationLookup, RandomTextUsesTheCurrentLocalization) {
    // No localization is current yet, so the result is empty even before a key is looked for.
    EXPECT_EQ(Localization::getRandomText("EXIT"), "");
    MemoryLanguage language({{"EXIT_A", "Leave?"}, {"EXIT_B", "Go?"}});
    CurrentLocalization current(&language.get());
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) seen.insert(Localization::getRandomText("EXIT_"));
    EXPECT_EQ(seen, (std::set<std::string>{"Leave?", "Go?"}));
    EXPECT_EQ(Localization::getRandomText("NONE"), "");
}

// The sign is dropped before the last digit is taken. From 10 up the "x" form of that digit comes
// first, and then the plain digit, except for endings from 11 to 19: 21 tries x1K and 1K, while 11
// tries x1K alone. The smallest int is included because its negation does not fit an int; its last
// digit must still come out as 8.
TEST(LocalizationLookup, PluralFormsAreTriedInOrder) {
    // For each count: the forms in the order they are tried; the base key K always comes last.
    const std::map<int, std::vector<std::string>> orders = {
        {1, {"1K", "K"}},
        {3, {"3K", "1xK"}},
        {11, {"x1K", "1xK"}},
        {21, {"x1K", "1K", "1xK"}},
        {25, {"x5K", "5K", "1xK"}},
        {0, {"0K", "1xK"}},
        {-2, {"2K", "K"}},
        {-112, {"x2K", "1xK"}},
        {2147483647, {"x7K", "7K", "1xK"}},
        {-2147483647 - 1, {"x8K", "8K", "1xK"}},
    };
    // Every form that could be tried, each with a text of its own.
    std::map<std::string, std::string> all = {{"K", "base"}, {"1xK", "many"}};
    for (int d = 0; d <= 9; ++d) {
        all[std::to_string(d) + "K"] = "d" + std::to_string(d);
        all["x" + std::to_string(d) + "K"] = "x" + std::to_string(d);
    }
    for (const auto& [count, order] : orders) {
        // Each round expects the first form still defined and then removes it. For 25 the texts
        // are "x5", "d5" and "many" in turn.
        std::map<std::string, std::string> defined = all;
        for (const std::string& form : order) {
            // Entries are loaded on construction, so each reduced set needs a new language.
            MemoryLanguage language(defined);
            CurrentLocalization current(&language.get());
            EXPECT_EQ(Localization::getPluralText(count, "K"), all.at(form)) << count << " " << form;
            defined.erase(form);
        }
        // Every form it tries is gone, the others are still there: K's text, or K when that is gone too.
        MemoryLanguage rest(defined);
        CurrentLocalization current(&rest.get());
        // For 3 the base key is left and gives "base". For 1 and -2 it was removed as part of the
        // order while 1xK is still defined, so getting "K" shows that 1xK is not tried for them.
        EXPECT_EQ(Localization::getPluralText(count, "K"), defined.count("K") != 0 ? "base" : "K") << count;
    }
    MemoryLanguage none({});
    CurrentLocalization current(&none.get());
    EXPECT_EQ(Localization::getPluralText(5, "K"), "K");
}

TEST(LocalizationLookup, PluralWithoutALocalizationIsTheBaseKey) {
    // The test is meaningless if an earlier one left a localization set, so it stops at once in
    // that case.
    ASSERT_EQ(gLocalization, nullptr);
    EXPECT_EQ(Localization::getPluralText(3, "ITEMS"), "ITEMS");
}

TEST(LocalizationLookup, StripBarsRemovesEveryBar) {
    // The last case shows that a character of several bytes survives next to removed bars.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain text", "plain text"}, {"a|b||c", "abc"}, {"|", ""}, {"", ""}, {"|ü|", "ü"}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(stripBars(text), expected) << text;
}
