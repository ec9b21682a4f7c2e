/*
 * Checks the English and German texts for completeness and agreement: the languages offered, a
 * text behind each listed key, equal keys and placeholders in both, and consistent names and
 * sorting. The tests of texts call load, which reads one language into tables that outlive the
 * Localization they came from. Helpers then reduce those tables to key sets or placeholder lists
 * that compare directly. The sorting test sets the global gLocalization for a moment and has to
 * clear it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/Localization.h"
#include "foundation/QuoteTable.h"

// Checks of the bundled languages in data/localization.

namespace {

const std::string kRoot = std::string(ZENTRI_DATA_DIR) + "/localization";

// Text keys the shell and the foundation show.
const std::vector<std::string> kShellKeys = {
    "MESSAGEBOX_YES",
    "MESSAGEBOX_NO",
    "MESSAGEBOX_CONTINUE",
    "MESSAGEBOX_APPLY",
    "DISMISS",
    "MESSAGEBOX_EXIT_GAME",
    "MESSAGEBOX_RESTORE_INAPPS",
    "MESSAGEBOX_RESTORE_INAPPS_OK",
    "MESSAGEBOX_RESTORE_INAPPS_CANCEL",
    "MESSAGEBOX_SET_BONUSES_ON",
    "MESSAGEBOX_SET_BONUSES_OFF",
    "HINT_NO_ELEMENTS_CANT_DO",
    "SERVER_REWARD_BONUS_MESSAGEBOX",
    "FORMAT_TIME_DAY",
    "FORMAT_TIME_HOUR",
    "FORMAT_TIME_MINUTE",
    "FORMAT_TIME_SECOND",
    "HELLO_USERNAME",
    "USER_DEF_NAME",
    "MSGBOX_CONFIRM_DEL_USER",
    "MSGBOX_USER_ALREADY_EXISTS",
    "W8_SHARE_INVITE_DESCRIPTION",
    "SOCIAL_TEMPLATE_0",
    "SOCIAL_TEMPLATE_1",
    "SOCIAL_TEMPLATE_2",
    "SOCIAL_TEMPLATE_3",
    "SOCIAL_TEMPLATE_4",
};

// The list is captured by value because the callback runs after this function has returned.
LocalizationHost desktopHost(std::vector<std::string> preferred = {}) {
    LocalizationHost host;
    host.preferredLanguages = [preferred] { return preferred; };
    host.gameId = "ZentriAlto";
    host.platform = "WIN32";
    return host;
}

struct Language {
    StringMap strings;
    QuoteTable quotes;
    QuoteTable messages;
};

Language load(const std::string& code) {
    Localization localization(kRoot, "EN", desktopHost());
    CharacterSet glyphs;
    localization.loadLanguage(glyphs, code);
    Language language;
    // The strings are copied out, since the localization ends with this call.
    language.strings = localization.getStrings();
    const std::string folder = localization.currentLanguageFolder();
    loadQuotesCsv(glyphs, folder + "/quotes.txt", language.quotes, false);
    loadMessagesCsv(glyphs, folder + "/messages.txt", language.messages, false);
    return language;
}

template <typename Map>
std::set<std::string> keysOf(const Map& map) {
    std::set<std::string> keys;
    for (const auto& entry : map) keys.insert(entry.first);
    return keys;
}

// The printf conversions and the {n} placeholders of a text, in order.
std::string placeholdersOf(const std::string& text) {
    std::string found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // Two characters are taken and the second is skipped, so "%%" yields one entry instead
            // of starting another conversion. "%d of {0}" gives "%d {0} ".
            found += text.substr(i, 2) + " ";
            ++i;
        } else if (text[i] == '{') {
            found += text.substr(i, text.find('}', i) - i + 1) + " ";
        }
    }
    return found;
}

}  // namespace

TEST(LocalizationData, EnglishAndGermanAreOffered) {
    Localization localization(kRoot, "EN", desktopHost({"uk"}));
    EXPECT_EQ(localization.listLanguages(), (std::vector<std::string>{"DE", "EN"}));
    EXPECT_EQ(localization.defaultLanguage(), "EN");
    // "at" is not an offered language and the fallback is EN, so DE has to come from a
    // substitution.
    Localization austrian(kRoot, "EN", desktopHost({"at"}));
    EXPECT_EQ(austrian.defaultLanguage(), "DE");
}

TEST(LocalizationData, EveryShellKeyHasATextInBothLanguages) {
    for (const char* code : {"EN", "DE"}) {
        const Language language = load(code);
        for (const std::string& key : kShellKeys) {
            auto found = language.strings.find(key);
            // A missing key ends the test here, because the next line reads through the iterator.
            ASSERT_NE(found, language.strings.end()) << code << " " << key;
            EXPECT_FALSE(found->second.empty()) << code << " " << key;
        }
        // More than one variant of the exit question.
        EXPECT_GE(std::count_if(
                      language.strings.begin(), language.strings.end(),
                      [](const auto& entry) { return entry.first.rfind("MESSAGEBOX_EXIT_GAME", 0) == 0; }),
                  2)
            << code;
    }
}

TEST(LocalizationData, BothLanguagesDefineTheSameKeysAndPlaceholders) {
    const Language english = load("EN");
    const Language german = load("DE");
    EXPECT_EQ(keysOf(english.strings), keysOf(german.strings));
    EXPECT_EQ(keysOf(english.quotes), keysOf(german.quotes));
    EXPECT_EQ(keysOf(english.messages), keysOf(german.messages));
    // Two empty tables would also have equal key sets, so the tables must hold something.
    EXPECT_FALSE(english.quotes.empty());
    EXPECT_FALSE(english.messages.empty());
    for (const auto& [key, text] : english.strings) {
        auto other = german.strings.find(key);
        // A key missing here has already failed the key comparison above; skipping it avoids
        // reading through the end iterator.
        if (other == german.strings.end()) continue;
        // Order counts too: "%s %d" against "%d %s" fails, as printf matches its arguments by
        // position.
        EXPECT_EQ(placeholdersOf(text), placeholdersOf(other->second)) << key;
    }
    EXPECT_EQ(placeholdersOf(english.strings.at("HELLO_USERNAME")), "%s ");
}

TEST(LocalizationData, GermanSortsUmlautsWithTheirBaseLetters) {
    Localization localization(kRoot, "EN", desktopHost());
    CharacterSet glyphs;
    localization.loadLanguage(glyphs, "DE");
    EXPECT_EQ(Alphabet::mapLetters(localization.getLetters(), "Größe Übel"), "Grosse Ubel");
    EXPECT_EQ(glyphs.count("ü"), 1u);

    // Alphabet::less takes no localization, so the sort depends on the global one. It is cleared
    // right after the sort, before the local object it points to is destroyed.
    gLocalization = &localization;
    std::vector<std::string> names = {"Zug", "Übel", "Ast", "Öl", "Unke", "Ofen", "Bär"};
    // The sort must be stable: "Öl" and "Ofen" both count as starting with O, so their input order
    // decides.
    std::stable_sort(names.begin(), names.end(), Alphabet::less);
    gLocalization = nullptr;
    // Names with the same first letter are equivalent and keep their order.
    EXPECT_EQ(names, (std::vector<std::string>{"Ast", "Bär", "Öl", "Ofen", "Übel", "Unke", "Zug"}));
}

// A text of more than one sentence ends as a sentence does; a player never meets two places of one
// name (the episodes and the hidden-object scenes), nor two names of one hint.
TEST(LocalizationData, SentencesEndAndNamesAgree) {
    for (const char* code : {"EN", "DE"}) {
        const Language language = load(code);
        std::map<std::string, std::string> places;
        for (const auto& [key, text] : language.strings) {
            // A full stop followed by a blank marks a text of several sentences; texts with line
            // breaks are left out. A match also means that the text is not empty, as back()
            // requires.
            if (text.find(". ") != std::string::npos && text.find('\n') == std::string::npos) {
                const char last = text.back();
                EXPECT_TRUE(last == '.' || last == '!' || last == '?' || last == ':' || last == ')')
                    << code << " " << key << ": " << text;
            }
            // rfind with position 0 tests for a prefix. "HOG_GAME_A_NAME" would count as a place,
            // "HOG_GAME_A_TEXT" would not.
            const bool place = key.rfind("EPISODE_", 0) == 0 ||
                               (key.rfind("HOG_GAME_", 0) == 0 && key.size() > 5 &&
                                key.compare(key.size() - 5, 5, "_NAME") == 0);
            if (!place) continue;
            // The map is keyed by the shown text. On a duplicate, emplace leaves the first entry
            // in place, so at->second is the key that used the text earlier.
            const auto [at, added] = places.emplace(text, key);
            EXPECT_TRUE(added) << code << ": " << key << " and " << at->second << " are both \"" << text << "\"";
        }
        EXPECT_GE(places.size(), 3u) << code;
        // The hint pane names each hint as the shop sells it.
        for (const char* n : {"1", "2", "3"}) {
            const std::string sold = language.strings.at(std::string("COMMODITY_HINT") + n);
            const std::string offered = language.strings.at(std::string("HINT_DLG_HINT") + n);
            // The offered text may go on after the sold name, but must begin with it.
            EXPECT_EQ(offered.rfind(sold, 0), 0u) << code << ": \"" << offered << "\" is not \"" << sold << "\"";
        }
    }
}
