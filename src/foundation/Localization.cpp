/*
 * Finds the language folders below a root, chooses one and loads its XML files into tables of
 * texts, links, letters and sort order. A load lists the languages, resolves the requested code to
 * a folder, reads the files and adds the characters of the texts to a glyph set. Lookups then only
 * read the tables. The static text functions and the Alphabet overloads without a table argument
 * work on gLocalization, and without an instance they fall back on empty tables, empty text or the
 * key itself.
 */
#include "foundation/Localization.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

#include "foundation/Random.h"
#include "foundation/XmlValues.h"
#include "kit/ofDirectory.h"

Localization* gLocalization = nullptr;

namespace {

const char* const kSubstitutionsFile = "subst.xml";
const char* const kAlphabetFile = "alphabet.xml";
const char* const kLinksFile = "knowledge.xml";

bool readWith(const FileTextReader& readFile, const std::string& path, std::string& text) {
    text.clear();
    // An empty path is how inRoot reports an unset root, so it must fail here before it reaches a
    // reader.
    if (path.empty()) return false;
    return readFile ? readFile(path, text) : readLocalTextFile(path, text);
}

// False, with nothing to read, for a missing, unreadable or malformed file.
bool loadXml(TiXmlDocument& document, const std::string& path, const FileTextReader& readFile) {
    // An unset reader is replaced by the local one, so the Alphabet readers also accept an empty
    // reader.
    return loadXmlDocument(&document, path, readFile ? readFile : FileTextReader(readLocalTextFile));
}

std::string fileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool readLocalTextFile(const std::string& path, std::string& text) {
    text.clear();
    std::error_code ec;
    // The error code overload reports a missing or inaccessible path as false instead of throwing.
    // Folders are refused here as well.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // The test is on the input, not on buffer: streaming an empty file sets the fail flag of
    // buffer because nothing was inserted. An empty file thus counts as read, with empty text.
    if (in.bad()) return false;
    text = buffer.str();
    return true;
}

// --- Localization -----------------------------------------------------------------------------------

Localization::Localization(const std::string& rootFolder, const std::string& language,
                           LocalizationHost platform)
    : root(rootFolder),
      fallbackLanguage(toUpper(language)),
      markerFile("interface.xml"),
      host(std::move(platform)) {}

bool Localization::readFile(const std::string& path, std::string& text) const {
    return readWith(host.readFile, path, text);
}

std::string Localization::inRoot(const std::string& name) const {
    // Without a root the result is empty rather than a bare file name, which would be looked up in
    // the working directory.
    return root.empty() ? std::string() : joinPath(root, name);
}

std::vector<std::string> Localization::listLanguages() {
    // Both tables are filled only while they are empty, so repeated calls are cheap once something
    // was found. A missing substitution file or a root without languages is looked for again on
    // each call.
    if (substitutions.empty()) {
        TiXmlDocument document;
        if (loadXml(document, inRoot(kSubstitutionsFile), host.readFile)) {
            if (const TiXmlElement* list = document.FirstChildElement("Substitutions")) {
                for (const TiXmlElement* pair = list->FirstChildElement("Substitution"); pair != nullptr;
                     pair = pair->NextSiblingElement("Substitution")) {
                    const std::string from = getXmlString(pair, "from");
                    const std::string to = getXmlString(pair, "to");
                    if (!from.empty() && !to.empty()) substitutions[toUpper(from)] = toUpper(to);
                }
            }
        }
    }
    if (languages.empty()) {
        // A new scan forgets the loaded language, so that the next loadLanguage reads its files
        // again even for the same code.
        currentLanguage.clear();
        ofDirectory directory;
        directory.listDir(root);
        for (const std::string& name : directory.getNames()) {
            // A name with a dot is taken for a file, so a language folder must not have one in its
            // name.
            if (name.find('.') != std::string::npos) continue;
            std::string marker;
            if (readFile(joinPath(inRoot(name), markerFile), marker) && !marker.empty()) {
                // The key is upper case for lookups, while the value keeps the folder's own
                // spelling, which file systems that distinguish case need for the path.
                languages[toUpper(name)] = name;
            }
        }
    }
    std::vector<std::string> codes;
    codes.reserve(languages.size());
    for (const auto& [code, folder] : languages) codes.push_back(code);
    return codes;
}

std::string Localization::defaultLanguage() {
    // Once decided, the default is kept, so the host is not asked for its preferences again.
    if (!defaultLanguageCode.empty()) return defaultLanguageCode;
    std::string chosen = fallbackLanguage;
    // Needed before the lookups below, since it fills both languages and substitutions.
    listLanguages();
    const std::vector<std::string> preferred =
        host.preferredLanguages ? host.preferredLanguages() : std::vector<std::string>();
    if (!preferred.empty()) {
        // Only the first preference counts. A folder of that very code wins over a substitution:
        // with NB mapped to NO and only a folder "no", the preference "nb" gives NO. If neither
        // exists the fallback language stays, and it is not checked against the folders.
        const std::string first = toUpper(preferred.front());
        auto substitute = substitutions.find(first);
        if (languages.count(first) != 0) {
            chosen = first;
        } else if (substitute != substitutions.end() && languages.count(substitute->second) != 0) {
            chosen = substitute->second;
        }
    }
    defaultLanguageCode = toUpper(chosen);
    return defaultLanguageCode;
}

std::string Localization::resolveLanguage(const std::string& code) {
    listLanguages();
    std::string upper = toUpper(code);
    if (languages.count(upper) != 0) return upper;
    // The substitutions serve the host's preference only; an unknown code goes straight to the
    // default. The default may have no folder either, so callers still have to test their lookup
    // in languages.
    return defaultLanguage();
}

// Returns early when the code is already loaded, and in that case adds nothing to glyphs. A caller
// with a fresh glyph set has to fill it through collectGlyphs.
void Localization::loadLanguage(CharacterSet& glyphs, const std::string& code) {
    const std::string upper = toUpper(code);
    // Must come before the comparison with currentLanguage, because a new scan clears that field.
    listLanguages();
    // An empty code is never "already loaded": it is what currentLanguage holds before any load.
    if (!upper.empty() && upper == currentLanguage) return;
    strings.clear();
    links.clear();
    const std::string resolved = resolveLanguage(code);
    // Keeps the requested code, not the resolved one, so asking again for a language without a
    // folder also returns early. It is set after resolveLanguage, whose scan could clear it.
    currentLanguage = upper;
    auto found = languages.find(resolved);
    // When no language folder fits, the XML files directly in the root are read instead.
    const std::string folder = found != languages.end() ? inRoot(found->second) : root;
    StringMap table;
    readLanguageFolder(folder, table);
    strings = std::move(table);
    collectGlyphs(glyphs);
}

std::string Localization::languageFolder(const std::string& code) {
    auto found = languages.find(resolveLanguage(code));
    // Unlike loadLanguage, this does not fall back on the root: the result is empty when the
    // resolved language has no folder.
    return found != languages.end() ? inRoot(found->second) : std::string();
}

std::string Localization::currentLanguageFolder() {
    return languageFolder(currentLanguage);
}

void Localization::readLanguageFolder(const std::string& folder, StringMap& table) {
    // Cleared here because a folder without an alphabet file never gets to readLetters and would
    // keep the letters of the previous language.
    letters.clear();
    sortOrder.lexicalOrder = true;
    ofDirectory directory;
    directory.listDir(folder);
    for (const std::string& name : directory.getNames()) {
        if (name.find(".xml") == std::string::npos) continue;
        const std::string path = joinPath(folder, name);
        if (name == kAlphabetFile) {
            // The alphabet file is parsed twice, once for each table it holds.
            Alphabet::readLetters(letters, path, host.readFile);
            Alphabet::readSortOrder(sortOrder, path, host.readFile);
        } else if (name == kLinksFile) {
            readLinks(path);
        } else {
            // Any other XML file counts as a string file, the marker file included. Files come in
            // the order of the listing, which decides between two plain files that define the same
            // name.
            readStringFile(path, table);
        }
    }
}

void Localization::readLinks(const std::string& path) {
    TiXmlDocument document;
    if (!loadXml(document, path, host.readFile)) return;
    const TiXmlElement* list = document.FirstChildElement("Links");
    if (list == nullptr) return;
    for (const TiXmlElement* link = list->FirstChildElement("String"); link != nullptr;
         link = link->NextSiblingElement("String")) {
        // A repeated name keeps its last text. Unlike the strings, link texts are stored without
        // expanding line breaks.
        links[getXmlString(link, "name")] = getXmlText(link);
    }
}

void Localization::readStringFile(const std::string& path, StringMap& table) const {
    TiXmlDocument document;
    if (!loadXml(document, path, host.readFile)) return;
    const TiXmlElement* file = document.FirstChildElement("Localization");
    if (file == nullptr) return;

    // A file whose name contains the game id overrides others. An empty id is ruled out first,
    // because an empty text is found in any name.
    bool overrides = !host.gameId.empty() && fileNameOf(path).find(host.gameId) != std::string::npos;
    if (const char* platforms = file->Attribute("platform")) {
        bool matches = false;
        forEachSplitPiece(platforms, " ,;", [&](const std::string& piece) {
            // The comparison is exact, case included. The test for an empty host platform keeps an
            // empty piece from counting as a match.
            if (!host.platform.empty() && piece == host.platform) matches = true;
        });
        if (matches) {
            // A matching platform makes the file an override. A file for other platforms is
            // skipped, unless its name already made it one; a file without the attribute is read
            // as a plain one.
            overrides = true;
        } else if (!overrides) {
            return;
        }
    }

    for (const TiXmlElement* entry = file->FirstChildElement("String"); entry != nullptr;
         entry = entry->NextSiblingElement("String")) {
        std::string name = expandLineBreaks(getXmlString(entry, "name"));
        std::string value = expandLineBreaks(getXmlText(entry));
        // An override replaces what is there, while a plain file only fills gaps. If a plain file
        // has "Play" and an override "Start" for one name, the result is "Start" whichever is read
        // first. Between two overrides the later one wins.
        if (overrides) {
            table[std::move(name)] = std::move(value);
        } else {
            table.emplace(std::move(name), std::move(value));
        }
    }
}

std::string Localization::getText(const std::string& key, bool emptyWhenMissing) const {
    auto found = strings.find(key);
    if (found != strings.end()) return found->second;
    // Giving back the key keeps a missing text visible on screen, and getPluralText compares with
    // the key to find out whether a form exists.
    return emptyWhenMissing ? std::string() : key;
}

std::string Localization::getLink(const std::string& key) const {
    auto found = links.find(key);
    return found != links.end() ? found->second : std::string();
}

std::string Localization::randomKeyWithPrefix(const std::string& prefix) const {
    // The table is ordered, so all keys with the prefix stand together, starting at the lower
    // bound. The walk stops at the first key without it; an empty prefix takes in the whole table.
    auto first = strings.lower_bound(prefix);
    auto last = first;
    size_t count = 0;
    while (last != strings.end() && last->first.compare(0, prefix.size(), prefix) == 0) {
        ++last;
        ++count;
    }
    if (count == 0) return std::string();
    // The count is not zero here, so the remainder is defined and lies below it. With three
    // matching keys and the random number 7, 7 % 3 = 1 picks the second.
    std::advance(first, static_cast<size_t>(zentriRand()) % count);
    return first->first;
}

std::string Localization::getRandomText(const std::string& prefix) {
    const Localization* current = gLocalization;
    if (current == nullptr) return std::string();
    const std::string key = current->randomKeyWithPrefix(prefix);
    return key.empty() ? std::string() : current->getText(key);
}

// Tries form keys from special to general. For 25 and "coin" these are "x5coin", "5coin", "1xcoin"
// and "coin"; for 12 they are "x2coin", "1xcoin" and "coin", since 10 to 19 skip the plain digit
// form. For 1 and 2 the third step already uses "coin".
std::string Localization::getPluralText(int count, const std::string& baseKey) {
    const Localization* current = gLocalization;
    std::string text;
    // A form counts when its text differs from the form's key, that is when it is defined.
    auto defined = [&](const std::string& candidate) {
        if (current == nullptr) return false;
        // Leaves the text in the outer variable, which the returns below hand back, so the last
        // call made must be the successful one.
        text = current->getText(candidate);
        return text != candidate;
    };
    // Widened before the sign change, because the negative of the smallest int does not fit in an
    // int.
    const int64_t n = count < 0 ? -static_cast<int64_t>(count) : static_cast<int64_t>(count);
    const int64_t tens = n % 100;
    const std::string units = std::to_string(n % 10);
    if (tens >= 10 && defined("x" + units + baseKey)) return text;
    if ((tens < 10 || tens > 19) && defined(units + baseKey)) return text;
    if (defined((n == 0 || n > 2) ? "1x" + baseKey : baseKey)) return text;
    return current != nullptr ? current->getText(baseKey) : baseKey;
}

void Localization::setRoot(const std::string& folder) {
    root = folder;
    // Forces a new scan. The loaded texts stay those of the old root until loadLanguage is called.
    languages.clear();
    listLanguages();
}

void Localization::collectGlyphs(CharacterSet& glyphs) const {
    // Only the text values are collected, not the links nor the replacement letters of the
    // alphabet.
    for (const auto& [key, value] : strings) Utf8CollectCharacters(glyphs, value);
}

std::string expandLineBreaks(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Turns the two characters backslash and n into one line feed. Any other backslash is
        // kept, also one at the very end, where the length test prevents a read past the text.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            result += '\n';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string stripBars(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        // Going byte by byte does not damage UTF-8, because an ASCII byte never occurs inside a
        // longer sequence.
        if (c != '|') result += c;
    }
    return result;
}

// --- Alphabet ---------------------------------------------------------------------------------------

namespace Alphabet {

namespace {

const StringMap& currentLetters() {
    // Static because the function returns a reference, which has to stay valid after the call.
    static const StringMap none;
    return gLocalization != nullptr ? gLocalization->getLetters() : none;
}

const SortOrder& currentSortOrder() {
    static const SortOrder none;
    return gLocalization != nullptr ? gLocalization->getSortOrder() : none;
}

// The length of the character at offset, cut to what the text holds.
size_t characterLength(const std::string& text, size_t offset) {
    // The offset must lie inside the text. A lead byte that announces three bytes with only two
    // left gives 2, so callers never step past the end.
    const size_t length = static_cast<size_t>(Utf8SequenceLength(static_cast<unsigned char>(text[offset])));
    return std::min(length, text.size() - offset);
}

}  // namespace

void readLetters(StringMap& letters, const std::string& path, const FileTextReader& readFile) {
    // Emptied before reading, so a failed read leaves no letters, and mapLetters then returns its
    // text unchanged.
    letters.clear();
    TiXmlDocument document;
    if (!loadXml(document, path, readFile)) return;
    const TiXmlElement* alphabet = document.FirstChildElement("Alphabet");
    if (alphabet == nullptr) return;
    for (const TiXmlElement* letter = alphabet->FirstChildElement("Letter"); letter != nullptr;
         letter = letter->NextSiblingElement("Letter")) {
        letters[getXmlString(letter, "name")] = getXmlText(letter);
    }
}

void readSortOrder(SortOrder& order, const std::string& path, const FileTextReader& readFile) {
    order.positions.clear();
    order.lexicalOrder = true;
    TiXmlDocument document;
    if (!loadXml(document, path, readFile)) return;
    const TiXmlElement* alphabet = document.FirstChildElement("Alphabet");
    if (alphabet == nullptr) return;
    const char* lexical = alphabet->Attribute("lexical_order");
    // A missing attribute means true; any value other than exactly "true" means false.
    order.lexicalOrder = lexical == nullptr || std::string(lexical) == "true";
    int position = 0;
    for (const TiXmlElement* entry = alphabet->FirstChildElement("SortOrder"); entry != nullptr;
         entry = entry->NextSiblingElement("SortOrder")) {
        // Positions follow document order, and a repeated entry takes its last one: for A, B, A
        // the result is B = 1, A = 2.
        order.positions[getXmlText(entry)] = position++;
    }
}

std::string mapLetters(const StringMap& letters, const std::string& text) {
    if (letters.empty()) return text;
    std::string result;
    result.reserve(text.size());
    for (size_t offset = 0; offset < text.size();) {
        const size_t length = characterLength(text, offset);
        // The lookup is by one whole UTF-8 character, so a letter entry with a longer name never
        // matches. Replacements are not mapped again.
        auto found = letters.find(text.substr(offset, length));
        if (found != letters.end()) {
            result += found->second;
        } else {
            result.append(text, offset, length);
        }
        offset += length;
    }
    return result;
}

std::string mapLetters(const std::string& text) {
    return mapLetters(currentLetters(), text);
}

std::string orderKey(const SortOrder& order, const std::string& text) {
    // In lexical order only the first character decides the position; otherwise the whole text has
    // to be listed.
    if (!order.lexicalOrder || text.empty()) return text;
    return text.substr(0, characterLength(text, 0));
}

std::string orderKey(const std::string& text) {
    return orderKey(currentSortOrder(), text);
}

// Listed keys go before unlisted ones and follow their positions; two unlisted texts compare byte
// by byte. In lexical order with A listed, "Ant" and "Apple" share one position and neither is
// less, so a sort that must keep their order has to be a stable one.
bool compareKeys(const SortOrder& order, const std::string& a, const std::string& b) {
    auto foundA = order.positions.find(orderKey(order, a));
    auto foundB = order.positions.find(orderKey(order, b));
    const bool listedA = foundA != order.positions.end();
    const bool listedB = foundB != order.positions.end();
    if (!listedA && !listedB) return a < b;
    if (listedA && listedB) return foundA->second < foundB->second;
    return listedA;
}

bool compareKeys(const std::string& a, const std::string& b) {
    return compareKeys(currentSortOrder(), a, b);
}

// Takes string keys, not texts: both are translated and their letters mapped before the
// comparison. A key without a text is compared as itself.
bool less(const std::string& a, const std::string& b) {
    const Localization* current = gLocalization;
    const std::string textA = current != nullptr ? current->getText(a) : a;
    const std::string textB = current != nullptr ? current->getText(b) : b;
    const StringMap& letters = currentLetters();
    return compareKeys(currentSortOrder(), mapLetters(letters, textA), mapLetters(letters, textB));
}

}  // namespace Alphabet
