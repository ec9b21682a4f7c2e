#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/FileTextReader.h"

class CSVParserContext;

// One state of the parser's two-state machine.
class CSVParserState {
  public:
    explicit CSVParserState(CSVParserContext* context) : context_(context) {}
    virtual ~CSVParserState() = default;
    CSVParserState(const CSVParserState&) = delete;
    CSVParserState& operator=(const CSVParserState&) = delete;

    virtual void reset() {}
    // Takes one byte; returns the state that takes the next one.
    virtual CSVParserState* handleChar(char c) = 0;

  protected:
    CSVParserContext* context_;
};

// Between fields: skips white space, turns a separator into an empty field, ends rows.
class CSVParserStateOutside : public CSVParserState {
  public:
    using CSVParserState::CSVParserState;
    CSVParserState* handleChar(char c) override;
};

// Inside a field: collects its text, with quoted stretches that may hold separators and line feeds.
class CSVParserStateText : public CSVParserState {
  public:
    using CSVParserState::CSVParserState;
    void reset() override;
    CSVParserState* handleChar(char c) override;

  private:
    std::string text_;
    char previous_ = 0;
    bool quoted_ = false;
};

// The parsing state and the rows read so far.
class CSVParserContext {
  public:
    enum StateId { kOutside = 0, kText = 1 };

    CSVParserContext(char separator, char quote);
    CSVParserContext(const CSVParserContext&) = delete;
    CSVParserContext& operator=(const CSVParserContext&) = delete;

    // No rows, column count 0, current state Outside.
    void reset();
    void feed(char c) { current_ = current_->handleChar(c); }

    void endRow();
    void addField(const std::string& text);
    CSVParserState* state(int id) { return states_.at(id).get(); }

    char separator;
    char quote;
    int columnCount = 0;
    std::vector<std::vector<std::string>> rows;

  private:
    CSVParserState* current_ = nullptr;
    std::map<int, std::unique_ptr<CSVParserState>> states_;
};

// Comma-separated text read into rows of text fields. Rows are kept until the next parse.
class CSVParser {
  public:
    explicit CSVParser(char separator = ',', char quote = '"') : separator_(separator), quote_(quote) {}
    CSVParser(const CSVParser&) = delete;
    CSVParser& operator=(const CSVParser&) = delete;

    void parse(const std::string& text);
    // A file that cannot be read parses as empty text.
    void parseFile(const std::string& path, const FileTextReader& readFile);

    // Rows without fields included.
    int getRowCount() const;
    // 0 for a row that does not exist.
    int getFieldCount(int row) const;
    // The largest field count of all rows.
    int getColumnCount();
    // Empty text for a row or column that does not exist.
    std::string getField(int row, int column) const;

  private:
    char separator_;
    char quote_;
    std::unique_ptr<CSVParserContext> context_;
};

// The text as one field of a comma-separated row that the parser reads back whole: in double
// quotes, its quotes doubled, when it holds a comma, a quote or a line break or begins with white
// space; else as it stands.
std::string csvField(const std::string& text);
