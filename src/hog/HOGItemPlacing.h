#pragma once

#include <cstdint>
#include <vector>

#include "kit/ofPoint.h"

class StringStringProperty;
class TiXmlElement;

// Where a board puts its items: a slot index becomes a cell (column, row); the placing knows its
// rows and the cells of each row.
class HOGItemPlacing {
  public:
    virtual ~HOGItemPlacing() = default;
    virtual unsigned capacity() const = 0;
    // (column, row, 0).
    virtual ofPoint cellOf(int32_t slot) const = 0;
    // kind = the integer attribute "type" (0).
    virtual void init(const TiXmlElement* element);
    virtual unsigned rowCount() const = 0;
    virtual unsigned columnCount(unsigned row) const = 0;
    virtual void setUp(const StringStringProperty& /*boardProperties*/) {}

    int32_t getKind() const { return kind_; }
    void setKind(int32_t kind) { kind_ = kind; }

  private:
    int32_t kind_ = 0;
};

// The cells of each row, top row first, and their total.
struct HOGPlacingTemplate {
    explicit HOGPlacingTemplate(std::vector<int32_t> rows);
    std::vector<int32_t> rows;
    int32_t total = 0;
};

// A placing that lays its items out by one of its templates.
class HOGTemplatePlacing : public HOGItemPlacing {
  public:
    unsigned capacity() const override;
    ofPoint cellOf(int32_t slot) const override;
    // The base, then the template index = attribute "size" (0); an index past the table leaves
    // no template, so the capacity is 0.
    void init(const TiXmlElement* element) override;
    unsigned rowCount() const override;
    unsigned columnCount(unsigned row) const override;

    // The last template (from the end) whose total is at most count; 0 when none is.
    void chooseTemplate(int32_t count);
    // False when the slot is not below the template's total.
    static bool locate(const HOGPlacingTemplate& placing, int32_t slot, int32_t& column, int32_t& row);
    static int32_t sumRows(const std::vector<int32_t>& rows);

    unsigned getTemplateIndex() const { return index_; }
    const std::vector<HOGPlacingTemplate>& getTemplates() const { return templates_; }

  protected:
    // Null when the index is past the table.
    const HOGPlacingTemplate* current() const;

    unsigned index_ = 0;
    std::vector<HOGPlacingTemplate> templates_;
};

// Two rows of up to eight words.
class HOGWorldPlacing : public HOGTemplatePlacing {
  public:
    HOGWorldPlacing();
};

// Two rows of up to six reactions.
class HOGReactionPlacing : public HOGTemplatePlacing {
  public:
    HOGReactionPlacing();
};

// One row of size cells.
class HOGContoursPlacing : public HOGItemPlacing {
  public:
    unsigned capacity() const override { return size_; }
    ofPoint cellOf(int32_t slot) const override;
    // The base, then size = attribute "size" (0).
    void init(const TiXmlElement* element) override;
    unsigned rowCount() const override { return 1; }
    unsigned columnCount(unsigned row) const override { return row == 0 ? size_ : 0; }
    // max size = the property "max_size" when there is one.
    void setUp(const StringStringProperty& boardProperties) override;

    unsigned getSize() const { return size_; }
    void setSize(unsigned size) { size_ = size; }
    unsigned getMaxSize() const { return maxSize_; }

  protected:
    unsigned size_ = 0;
    unsigned maxSize_ = 7;
};

// One column of size cells, for boards taller than wide.
class HOGVerticalLinePlacing : public HOGContoursPlacing {
  public:
    ofPoint cellOf(int32_t slot) const override;
    unsigned rowCount() const override { return size_; }
    unsigned columnCount(unsigned row) const override { return row < size_ ? 1 : 0; }
};
