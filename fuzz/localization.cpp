// Any bytes as the content of every file of a language folder (substitutions, marker, string files,
// links, alphabet) and as quotes and messages tables: loading never fails, and what was loaded keeps
// its rules.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/Localization.h"
#include "foundation/QuoteTable.h"

namespace {

// A root with one language folder holding the files the loader looks for; their contents come from
// the input instead.
// Kept for the whole run (never destroyed) so the exit handler can still remove the folder.
const std::string& languageRoot() {
    static const std::string* root = [] {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("zentri-fuzz-localization-" + std::to_string(getpid()));
        std::filesystem::create_directories(path / "en");
        for (const char* name :
             {"subst.xml", "en/interface.xml", "en/alphabet.xml", "en/knowledge.xml", "en/ZentriAlto.xml"}) {
            std::ofstream(path / name) << "x";
        }
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(languageRoot(), ec);
        });
        return new std::string(path.string());
    }();
    return *root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    LocalizationHost host;
    host.readFile = [&input](const std::string&, std::string& text) {
        text = input;
        return true;
    };
    host.preferredLanguages = [] { return std::vector<std::string>{"uk"}; };
    host.gameId = "ZentriAlto";
    host.platform = "WIN32";

    Localization localization(languageRoot(), "EN", host);
    CharacterSet glyphs;
    localization.loadLanguage(glyphs, "EN");

    CharacterSet expected;
    for (const auto& [key, value] : localization.getStrings()) {
        Utf8CollectCharacters(expected, value);
        if (localization.getText(key) != value) __builtin_trap();
    }
    if (glyphs != expected) __builtin_trap();

    gLocalization = &localization;
    const std::vector<std::string> keys = {input, "", "Ab", "\xC3", localization.randomKeyWithPrefix("")};
    for (const std::string& a : keys) {
        if (Alphabet::less(a, a)) __builtin_trap();
        for (const std::string& b : keys) {
            if (Alphabet::less(a, b) && Alphabet::less(b, a)) __builtin_trap();
        }
        (void)Alphabet::mapLetters(a);
    }
    (void)Localization::getPluralText(static_cast<int>(size) - 3, input);
    (void)Localization::getRandomText("");
    gLocalization = nullptr;

    QuoteTable table;
    FileTextReader reader = host.readFile;
    loadQuotesCsv(glyphs, "quotes.txt", table, false, reader);
    loadMessagesCsv(glyphs, "messages.txt", table, true, reader);
    for (const auto& [key, list] : table) {
        for (const Quote& quote : list) {
            // Line breaks are expanded left to right, so no backslash-n pair is left over.
            if (quote.text.find("\\n") != std::string::npos) __builtin_trap();
        }
    }
    return 0;
}
