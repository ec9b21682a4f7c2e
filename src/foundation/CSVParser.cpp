#include "foundation/CSVParser.h"

#include <algorithm>

CSVParserState* CSVParserStateOutside::handleChar(char c) {
    if (c == '\n') {
        context_->endRow();
        return this;
    }
    if (c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\0') return this;
    if (c == context_->separator) {
        context_->addField(std::string());
        return this;
    }
    CSVParserState* text = context_->state(CSVParserContext::kText);
    text->reset();
    return text->handleChar(c);
}

void CSVParserStateText::reset() {
    text_.clear();
    previous_ = 0;
    quoted_ = false;
}

CSVParserState* CSVParserStateText::handleChar(char c) {
    CSVParserState* next = this;
    if (c == context_->quote) {
        quoted_ = !quoted_;
        // A doubled quote inside quotes stands for one quote.
        if (previous_ == context_->quote && quoted_) text_ += c;
    } else if (c == context_->separator) {
        if (quoted_) {
            text_ += c;
        } else {
            context_->addField(text_);
            next = context_->state(CSVParserContext::kOutside);
        }
    } else if (c == '\r') {
        // dropped, inside quotes too
    } else if (c == '\n') {
        if (quoted_) {
            text_ += c;
        } else {
            context_->addField(text_);
            context_->endRow();
            next = context_->state(CSVParserContext::kOutside);
        }
    } else if (c == '\0') {
        context_->addField(text_);
        next = context_->state(CSVParserContext::kOutside);
    } else {
        text_ += c;
    }
    previous_ = c;
    return next;
}

CSVParserContext::CSVParserContext(char separatorChar, char quoteChar)
    : separator(separatorChar), quote(quoteChar) {
    states_[kOutside] = std::make_unique<CSVParserStateOutside>(this);
    states_[kText] = std::make_unique<CSVParserStateText>(this);
    current_ = state(kOutside);
}

void CSVParserContext::reset() {
    rows.clear();
    columnCount = 0;
    current_ = state(kOutside);
}

void CSVParserContext::endRow() {
    rows.emplace_back();
}

void CSVParserContext::addField(const std::string& text) {
    if (rows.empty()) rows.emplace_back();
    rows.back().push_back(text);
}

void CSVParser::parse(const std::string& text) {
    if (!context_) context_ = std::make_unique<CSVParserContext>(separator_, quote_);
    context_->reset();
    for (char c : text) context_->feed(c);
    context_->feed('\0');
}

void CSVParser::parseFile(const std::string& path, const FileTextReader& readFile) {
    std::string text;
    if (!readFile || !readFile(path, text)) text.clear();
    parse(text);
}

int CSVParser::getRowCount() const {
    return context_ ? static_cast<int>(context_->rows.size()) : 0;
}

int CSVParser::getFieldCount(int row) const {
    if (!context_ || row < 0 || row >= getRowCount()) return 0;
    return static_cast<int>(context_->rows[row].size());
}

int CSVParser::getColumnCount() {
    if (!context_) return 0;
    if (context_->columnCount == 0) {
        for (const auto& row : context_->rows) {
            context_->columnCount = std::max(context_->columnCount, static_cast<int>(row.size()));
        }
    }
    return context_->columnCount;
}

std::string CSVParser::getField(int row, int column) const {
    if (column < 0 || column >= getFieldCount(row)) return std::string();
    return context_->rows[row][column];
}

std::string csvField(const std::string& text) {
    const bool plain = text.find_first_of(",\"\r\n") == std::string::npos &&
                       (text.empty() || std::string(" \t\v\f").find(text.front()) == std::string::npos);
    if (plain) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}
