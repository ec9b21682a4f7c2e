#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/FileTextReader.h"
#include "foundation/StringUtils.h"
#include "foundation/Utf8.h"

// The alphabet's order of a language: by first letter (lexicalOrder) or by whole texts. Each listed
// text has its 0-based position in the file; a text listed twice keeps its last position.
struct SortOrder {
    bool lexicalOrder = true;
    std::map<std::string, int> positions;
};

// What a localization asks of the platform. The device fills it in; by default files are read
// straight from the file system and no preferred language, game identifier or platform is known.
struct LocalizationHost {
    // Whole data files; empty: readLocalTextFile.
    FileTextReader readFile;
    // The user's preferred language codes, most preferred first; empty: none.
    std::function<std::vector<std::string>()> preferredLanguages;
    // String files whose name holds it override the others; empty: no file does by its name.
    std::string gameId;
    // Matched against the "platform" list of string files ("WIN32" on the desktop).
    std::string platform;
};

// Reads the whole file at the path as it stands; false when it cannot be opened or read.
bool readLocalTextFile(const std::string& path, std::string& text);

// The texts of one language, chosen among the language folders under a root folder: the string
// table, the link table and the alphabet. A missing key shows the key itself. Main thread only.
class Localization {
  public:
    // Empty tables; the fallback language is the code in upper case.
    Localization(const std::string& root, const std::string& language, LocalizationHost host = {});

    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // The available language codes in ascending byte order. Reads "subst.xml" while the substitution
    // table is empty and scans the root for language folders while the language table is empty.
    std::vector<std::string> listLanguages();
    // The language of the user's first preferred code (directly or through a substitution) when it is
    // available, else the fallback; computed on the first call and then kept.
    std::string defaultLanguage();
    // The code in upper case when it is available, else the default language.
    std::string resolveLanguage(const std::string& code);
    // Loads the language that serves the code and adds every character of its texts to glyphs. Asking
    // for the code loaded last does nothing.
    void loadLanguage(CharacterSet& glyphs, const std::string& code);
    // The folder of the language that serves the code; empty when that language is not available.
    std::string languageFolder(const std::string& code);
    std::string currentLanguageFolder();

    // The text of the key; when missing, the key itself, or the empty text when emptyWhenMissing.
    std::string getText(const std::string& key, bool emptyWhenMissing = false) const;
    // The link of the key, or the empty text.
    std::string getLink(const std::string& key) const;
    // A key that begins with the prefix, chosen uniformly among all such keys; empty when none does.
    std::string randomKeyWithPrefix(const std::string& prefix) const;
    // The text of a random key with the prefix in the current localization; empty when no key has it.
    static std::string getRandomText(const std::string& prefix);
    // The text of the plural form of baseKey for the count in the current localization; baseKey itself
    // when there is no current localization or no form is defined.
    static std::string getPluralText(int count, const std::string& baseKey);

    // Sets the root and scans its language folders again; the substitutions are kept.
    void setRoot(const std::string& folder);
    // Adds every distinct character of every text of the string table to glyphs.
    void collectGlyphs(CharacterSet& glyphs) const;

    const std::string& getRoot() const { return root; }
    // The code last asked of loadLanguage, upper case; empty before the first load.
    const std::string& getCurrentLanguage() const { return currentLanguage; }
    // The string table of the current language.
    const StringMap& getStrings() const { return strings; }
    const StringMap& getLetters() const { return letters; }
    const SortOrder& getSortOrder() const { return sortOrder; }
    // Whether the alphabet views show their letter index; on from the start.
    bool hasAlphabetIndex() const { return alphabetIndex; }
    void setAlphabetIndex(bool on) { alphabetIndex = on; }

  private:
    bool readFile(const std::string& path, std::string& text) const;
    // The path of a name directly in the root; empty when there is no root.
    std::string inRoot(const std::string& name) const;
    void readLanguageFolder(const std::string& folder, StringMap& table);
    void readStringFile(const std::string& path, StringMap& table) const;
    void readLinks(const std::string& path);

    StringMap letters;
    SortOrder sortOrder;
    bool alphabetIndex = true;
    std::string root;
    std::string currentLanguage;
    std::string fallbackLanguage;
    std::string defaultLanguageCode;  // empty until defaultLanguage first runs
    std::string markerFile;
    // Upper-case code to the folder name as written on disk.
    StringMap languages;
    StringMap strings;
    StringMap links;
    // Requested upper-case code to the upper-case code that serves it.
    StringMap substitutions;
    LocalizationHost host;
};

// The localization of the running game; none until the game start creates it.
extern Localization* gLocalization;

// The text with every backslash followed by "n" turned into a line feed (string, quotes and messages files).
std::string expandLineBreaks(const std::string& text);

// The text with every "|" removed (for texts that leave the game).
std::string stripBars(const std::string& text);

// Letter folding and ordering by a language's "alphabet.xml". The explicit forms take the tables; the
// short forms use those of the current localization (empty tables when there is none).
namespace Alphabet {

// Empties letters, then stores every "Letter" child's text under its "name" (a later one wins).
void readLetters(StringMap& letters, const std::string& path, const FileTextReader& readFile = {});
// Empties the positions, sets lexicalOrder from "lexical_order" and stores every "SortOrder" text.
void readSortOrder(SortOrder& order, const std::string& path, const FileTextReader& readFile = {});

// The text with every character that has a replacement replaced by it.
std::string mapLetters(const StringMap& letters, const std::string& text);
std::string mapLetters(const std::string& text);
// With lexicalOrder on, the first character of the text; otherwise the whole text.
std::string orderKey(const SortOrder& order, const std::string& text);
std::string orderKey(const std::string& text);
// Whether a comes before b: listed texts by position (equal positions are equivalent) before all
// unlisted ones, unlisted ones byte-wise.
bool compareKeys(const SortOrder& order, const std::string& a, const std::string& b);
bool compareKeys(const std::string& a, const std::string& b);
// Whether the displayed text of key a comes before that of key b, both folded; the comparator of
// sorts of element names.
bool less(const std::string& a, const std::string& b);

}  // namespace Alphabet
