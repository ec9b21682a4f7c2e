#include "foundation/QuoteTable.h"

#include "foundation/Localization.h"
#include "foundation/Random.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Narrow form of the shared CSV parser with its rules, for the separator "," and the quote '"': white
// space before a field is skipped, a doubled quote inside quotes is one quote, quoted stretches keep
// separators and line feeds, carriage returns are dropped, a separator at the end of a line adds no
// field, and every line feed outside quotes starts a new row.
Rows parseCsv(const std::string& text) {
    Rows rows;
    std::string field;
    bool inField = false;
    bool quoted = false;
    char previous = 0;
    auto addField = [&] {
        if (rows.empty()) rows.emplace_back();
        rows.back().push_back(field);
    };
    auto feed = [&](char c) {
        if (!inField) {
            if (c == '\n') {
                rows.emplace_back();
                return;
            }
            if (c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\0') return;
            if (c == ',') {
                field.clear();
                addField();
                return;
            }
            inField = true;
            field.clear();
            quoted = false;
            previous = 0;
        }
        if (c == '"') {
            quoted = !quoted;
            if (previous == '"' && quoted) field += '"';
        } else if (c == ',' && quoted) {
            field += c;
        } else if (c == ',') {
            addField();
            inField = false;
        } else if (c == '\r') {
            // dropped, inside quotes too
        } else if (c == '\n' && quoted) {
            field += c;
        } else if (c == '\n') {
            addField();
            rows.emplace_back();
            inField = false;
        } else if (c == '\0') {
            addField();
            inField = false;
        } else {
            field += c;
        }
        previous = c;
    };
    for (char c : text) feed(c);
    feed('\0');
    return rows;
}

Rows readRows(const std::string& path, const FileTextReader& readFile) {
    std::string text;
    const bool ok = !path.empty() && (readFile ? readFile(path, text) : readLocalTextFile(path, text));
    return ok ? parseCsv(text) : Rows();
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
