/*
 * Turns a slot index into a (column, row) cell, for boards laid out by a table of row templates,
 * by one row or by one column. In the template placings one index picks the active template and
 * the queries go through current(), so capacity, row count and cells change together whenever init
 * or chooseTemplate moves that index. The derived constructors fill the table, so init can clamp
 * against it. The line placings need only a size.
 */
#include "hog/HOGItemPlacing.h"

#include <cstdlib>
#include <numeric>

#include "foundation/StringStringProperty.h"
#include "foundation/XmlValues.h"

void HOGItemPlacing::init(const TiXmlElement* element) {
    kind_ = getXmlInt(element, "type", 0);
}

// Members are initialised in declaration order, rows before total, so the sum reads the filled
// member; cells has been moved from by then.
HOGPlacingTemplate::HOGPlacingTemplate(std::vector<int32_t> cells)
    : rows(std::move(cells)), total(HOGTemplatePlacing::sumRows(rows)) {}

int32_t HOGTemplatePlacing::sumRows(const std::vector<int32_t>& rows) {
    return std::accumulate(rows.begin(), rows.end(), 0);
}

const HOGPlacingTemplate* HOGTemplatePlacing::current() const {
    return index_ < templates_.size() ? &templates_[index_] : nullptr;
}

unsigned HOGTemplatePlacing::capacity() const {
    const HOGPlacingTemplate* placing = current();
    return placing != nullptr && placing->total > 0 ? static_cast<unsigned>(placing->total) : 0;
}

// Takes each row's cells off the slot until the rest fits in a row. With rows {3, 2}, slot 4
// leaves 1 after the first row and gives column 1, row 1. The outputs are written only on success.
bool HOGTemplatePlacing::locate(const HOGPlacingTemplate& placing, int32_t slot, int32_t& column, int32_t& row) {
    if (slot < 0 || slot >= placing.total) return false;
    int32_t index = slot;
    for (size_t r = 0; r < placing.rows.size(); ++r) {
        if (index < placing.rows[r]) {
            column = index;
            row = static_cast<int32_t>(r);
            return true;
        }
        index -= placing.rows[r];
    }
    return false;
}

ofPoint HOGTemplatePlacing::cellOf(int32_t slot) const {
    if (capacity() == 0) return {0.0f, 0.0f, 0.0f};
    int32_t column = 0;
    int32_t row = 0;
    // With a template in place, a slot outside it runs on along the first row: slot 9 of 8 cells
    // gives (9, 0).
    if (!locate(*current(), slot, column, row)) return {static_cast<float>(slot), 0.0f, 0.0f};
    return {static_cast<float>(column), static_cast<float>(row), 0.0f};
}

void HOGTemplatePlacing::init(const TiXmlElement* element) {
    HOGItemPlacing::init(element);
    const int32_t size = getXmlInt(element, "size", 0);
    index_ = size < 0 ? 0u : static_cast<unsigned>(size);
    // One past the last template is the state that current() reports as null: with eight templates
    // a size of 20 becomes 8. A negative size has already become 0, the first template.
    if (index_ > templates_.size()) index_ = static_cast<unsigned>(templates_.size());
}

unsigned HOGTemplatePlacing::rowCount() const {
    const HOGPlacingTemplate* placing = current();
    return placing != nullptr ? static_cast<unsigned>(placing->rows.size()) : 0;
}

unsigned HOGTemplatePlacing::columnCount(unsigned row) const {
    const HOGPlacingTemplate* placing = current();
    if (placing == nullptr || row >= placing->rows.size() || placing->rows[row] < 0) return 0;
    return static_cast<unsigned>(placing->rows[row]);
}

void HOGTemplatePlacing::chooseTemplate(int32_t count) {
    index_ = 0;
    // Testing before the decrement lets the unsigned index reach 0 without wrapping. With totals 1
    // to 8, a count of 5 picks index 4 and a count of 20 picks index 7.
    for (size_t i = templates_.size(); i-- > 0;) {
        if (templates_[i].total <= count) {
            index_ = static_cast<unsigned>(i);
            return;
        }
    }
}

namespace {

// Two rows holding 1 to n cells, the upper row taking the odd one.
std::vector<HOGPlacingTemplate> twoRowTemplates(int32_t count) {
    std::vector<HOGPlacingTemplate> templates;
    for (int32_t cells = 1; cells <= count; ++cells) {
        // Five cells give {3, 2}. One cell gives {1, 0}, so rowCount is still 2 although the
        // second row is empty.
        const int32_t lower = cells / 2;
        templates.emplace_back(std::vector<int32_t>{cells - lower, lower});
    }
    return templates;
}

}  // namespace

HOGWorldPlacing::HOGWorldPlacing() {
    setKind(1);
    templates_ = twoRowTemplates(8);
}

HOGReactionPlacing::HOGReactionPlacing() {
    setKind(4);
    templates_ = twoRowTemplates(6);
}

ofPoint HOGContoursPlacing::cellOf(int32_t slot) const {
    if (slot < 0 || static_cast<unsigned>(slot) >= size_) return {0.0f, 0.0f, 0.0f};
    return {static_cast<float>(slot), 0.0f, 0.0f};
}

void HOGContoursPlacing::init(const TiXmlElement* element) {
    HOGItemPlacing::init(element);
    const int32_t size = getXmlInt(element, "size", 0);
    size_ = size < 0 ? 0u : static_cast<unsigned>(size);
}

void HOGContoursPlacing::setUp(const StringStringProperty& boardProperties) {
    const auto& bag = boardProperties.getProperties();
    const auto found = bag.find("max_size");
    // Without the property the earlier maximum stays, 7 by default.
    if (found == bag.end()) return;
    const long value = std::strtol(found->second.c_str(), nullptr, 10);
    maxSize_ = value < 0 ? 0u : static_cast<unsigned>(value);
}

ofPoint HOGVerticalLinePlacing::cellOf(int32_t slot) const {
    if (slot < 0 || static_cast<unsigned>(slot) >= size_) return {0.0f, 0.0f, 0.0f};
    return {0.0f, static_cast<float>(slot), 0.0f};
}
