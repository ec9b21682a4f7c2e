#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/FileTextReader.h"
#include "foundation/Utf8.h"

// One saying of a quotes list, or one message of a pair of element names (its extra in author).
struct Quote {
    std::string key;
    std::string text;
    std::string author;
};

using QuoteList = std::vector<Quote>;
// Each key's records in file order.
using QuoteTable = std::map<std::string, QuoteList>;

// Rows "key,text[,author]" of a comma-separated file: each becomes a Quote appended to its key's list
// (rows with fewer than two fields are skipped). With replace, the lists of the keys the file uses are
// emptied first. A backslash followed by "n" in the text is a line break. Every character of the texts
// and authors goes into glyphs. A missing file adds nothing. Reads with readFile (empty: the file system).
void loadQuotesCsv(CharacterSet& glyphs, const std::string& path, QuoteTable& table, bool replace,
                   const FileTextReader& readFile = {});
// Rows "first,second,text[,extra]": the Quote goes under first + second and under second + first
// (rows with fewer than three fields are skipped); otherwise as loadQuotesCsv.
void loadMessagesCsv(CharacterSet& glyphs, const std::string& path, QuoteTable& table, bool replace,
                     const FileTextReader& readFile = {});

// The key's list, or an empty list.
const QuoteList& findQuoteList(const QuoteTable& table, const std::string& key);
// A record of a key drawn from keys, both drawn uniformly; an empty Quote when keys or that key's list
// is empty.
Quote pickRandomQuote(const std::vector<std::string>& keys, const QuoteTable& table);
