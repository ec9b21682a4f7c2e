#include "foundation/QuoteTable.h"

#include "foundation/CSVParser.h"
#include "foundation/Localization.h"
#include "foundation/Random.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The rows of the file, separator "," and quote '"'; none when it cannot be read.
Rows readRows(const std::string& path, const FileTextReader& readFile) {
    CSVParser parser(',', '"');
    parser.parseFile(path, readFile ? readFile : FileTextReader(readLocalTextFile));
    Rows rows(static_cast<size_t>(parser.getRowCount()));
    for (int row = 0; row < parser.getRowCount(); ++row) {
        for (int column = 0; column < parser.getFieldCount(row); ++column) {
            rows[static_cast<size_t>(row)].push_back(parser.getField(row, column));
        }
    }
    return rows;
}

void append(QuoteTable& table, const std::string& key, const Quote& quote, CharacterSet& glyphs) {
    table[key].push_back(quote);
    Utf8CollectCharacters(glyphs, quote.text);
    Utf8CollectCharacters(glyphs, quote.author);
}

}  // namespace

void loadQuotesCsv(CharacterSet& glyphs, const std::string& path, QuoteTable& table, bool replace,
                   const FileTextReader& readFile) {
    const Rows rows = readRows(path, readFile);
    if (replace) {
        for (const auto& row : rows) {
            if (row.size() >= 2) table[row[0]].clear();
        }
    }
    for (const auto& row : rows) {
        if (row.size() < 2) continue;
        const Quote quote{row[0], expandLineBreaks(row[1]), row.size() > 2 ? row[2] : std::string()};
        append(table, row[0], quote, glyphs);
    }
}

void loadMessagesCsv(CharacterSet& glyphs, const std::string& path, QuoteTable& table, bool replace,
                     const FileTextReader& readFile) {
    const Rows rows = readRows(path, readFile);
    if (replace) {
        for (const auto& row : rows) {
            if (row.size() < 3) continue;
            table[row[0] + row[1]].clear();
            table[row[1] + row[0]].clear();
        }
    }
    for (const auto& row : rows) {
        if (row.size() < 3) continue;
        const Quote quote{row[0] + row[1], expandLineBreaks(row[2]), row.size() > 3 ? row[3] : std::string()};
        table[row[0] + row[1]].push_back(quote);
        append(table, row[1] + row[0], quote, glyphs);
    }
}

const QuoteList& findQuoteList(const QuoteTable& table, const std::string& key) {
    static const QuoteList empty;
    auto found = table.find(key);
    return found != table.end() ? found->second : empty;
}

Quote pickRandomQuote(const std::vector<std::string>& keys, const QuoteTable& table) {
    if (keys.empty()) return Quote();
    const std::string& key = keys[static_cast<size_t>(zentriRand()) % keys.size()];
    const QuoteList& list = findQuoteList(table, key);
    if (list.empty()) return Quote();
    return list[static_cast<size_t>(zentriRand()) % list.size()];
}
