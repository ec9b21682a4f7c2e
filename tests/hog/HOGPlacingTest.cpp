/*
 * Checks the geometry of the item boards and of the flight of a found item, using tables of inputs
 * with their expected cells or way points. Template placings pick a two-row layout from a table
 * and turn a slot number into a column and row; line placings do the same for a single row or
 * column. The flight test builds a path across the screen's quarters. No host is needed, since the
 * inputs are plain numbers, properties or small XML strings.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "hog/HOGFlyController.h"
#include "foundation/StringStringProperty.h"
#include "hog/HOGItemPlacing.h"

namespace {

TEST(HOGPlacing, TemplatesHoldOneMoreCellEachWithTheOddOneOnTop) {
    HOGWorldPlacing words;
    HOGReactionPlacing reactions;
    ASSERT_EQ(words.getTemplates().size(), 8u);
    ASSERT_EQ(reactions.getTemplates().size(), 6u);
    for (size_t i = 0; i < words.getTemplates().size(); ++i) {
        const HOGPlacingTemplate& t = words.getTemplates()[i];
        ASSERT_EQ(t.rows.size(), 2u);
        EXPECT_EQ(t.total, static_cast<int32_t>(i + 1));
        // Together with the totals this fixes the split: total 5 must be 3 and 2, total 4 must be
        // 2 and 2, and total 1 must be 1 and 0.
        EXPECT_GE(t.rows[0], t.rows[1]);
        EXPECT_LE(t.rows[0] - t.rows[1], 1);
    }
    EXPECT_EQ(words.getKind(), 1);
    EXPECT_EQ(reactions.getKind(), 4);
}

// The index is one less than the item count, held within the table: 5 gives 4, 12 gives the last
// entry (7 or 5), and 0 or -3 gives 0.
TEST(HOGPlacing, ChooseTemplateTakesTheLargestThatFits) {
    struct Case {
        int32_t count;
        unsigned words;
        unsigned reactions;
    } cases[] = {{5, 4, 4}, {12, 7, 5}, {0, 0, 0}, {1, 0, 0}, {8, 7, 5}, {-3, 0, 0}, {6, 5, 5}};
    for (const Case& c : cases) {
        HOGWorldPlacing words;
        HOGReactionPlacing reactions;
        words.chooseTemplate(c.count);
        reactions.chooseTemplate(c.count);
        EXPECT_EQ(words.getTemplateIndex(), c.words) << c.count;
        EXPECT_EQ(reactions.getTemplateIndex(), c.reactions) << c.count;
    }
    HOGReactionPlacing eight;
    eight.chooseTemplate(8);
    // Eight items exceed the largest reaction template, so only six get a cell.
    EXPECT_EQ(eight.capacity(), 6u);
}

// Slots fill the top row first: with rows 3 and 2, slot 3 is the first cell of the lower row.
// Slots past the last cell stay in row 0 with the slot number as their column, so slot 9 gives (9,
// 0).
TEST(HOGPlacing, CellsWalkTheRowsFromTheTop) {
    HOGWorldPlacing words;
    words.chooseTemplate(5);  // rows 3 and 2
    struct Case {
        int32_t slot;
        float column, row;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 0, 1}, {4, 1, 1}, {5, 5, 0}, {9, 9, 0}};
    for (const Case& c : cases) {
        const ofPoint cell = words.cellOf(c.slot);
        EXPECT_EQ(cell.x, c.column) << c.slot;
        EXPECT_EQ(cell.y, c.row) << c.slot;
    }
    EXPECT_EQ(words.rowCount(), 2u);
    EXPECT_EQ(words.columnCount(0), 3u);
    EXPECT_EQ(words.columnCount(1), 2u);
    EXPECT_EQ(words.columnCount(2), 0u);

    int32_t column = -1;
    int32_t row = -1;
    // With an empty second row slot 0 is the only cell; locate reports slot 1 and negative slots
    // by returning false.
    const HOGPlacingTemplate single({1, 0});
    EXPECT_TRUE(HOGTemplatePlacing::locate(single, 0, column, row));
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 0);
    EXPECT_FALSE(HOGTemplatePlacing::locate(single, 1, column, row));
    EXPECT_FALSE(HOGTemplatePlacing::locate(single, -1, column, row));
}

// Here size is the table index itself, not an item count: size 7 selects the eighth template with
// 8 cells. Larger values stop at 8, one past the end, where capacity is 0; negative or absent
// sizes give 0. The kind is taken from the type attribute and becomes 0 without one.
TEST(HOGPlacing, SizeFromXmlPastTheTableLeavesNoCells) {
    struct Case {
        const char* xml;
        unsigned index;
        unsigned capacity;
        int32_t kind;
    } cases[] = {{"<P size=\"20\" type=\"1\"/>", 8, 0, 1},
                 {"<P size=\"8\"/>", 8, 0, 0},
                 {"<P size=\"7\"/>", 7, 8, 0},
                 {"<P size=\"-4\"/>", 0, 1, 0},
                 {"<P/>", 0, 1, 0}};
    for (const Case& c : cases) {
        TiXmlDocument document;
        document.Parse(c.xml);
        HOGWorldPlacing placing;
        placing.init(document.RootElement());
        EXPECT_EQ(placing.getTemplateIndex(), c.index) << c.xml;
        EXPECT_EQ(placing.capacity(), c.capacity) << c.xml;
        EXPECT_EQ(placing.getKind(), c.kind) << c.xml;
        if (c.capacity == 0) {
            EXPECT_EQ(placing.rowCount(), 0u);
            EXPECT_EQ(placing.columnCount(0), 0u);
            // Without a template any slot maps to (0, 0), unlike a slot too large for a real
            // template, which keeps its number as the column.
            for (int32_t slot : {0, 3, 100}) {
                const ofPoint cell = placing.cellOf(slot);
                EXPECT_EQ(cell.x, 0.0f);
                EXPECT_EQ(cell.y, 0.0f);
            }
        }
    }
}

TEST(HOGPlacing, LinesHoldTheirSizeInOneRowOrOneColumn) {
    StringStringProperty board;
    HOGContoursPlacing row;
    row.setUp(board);
    // The board has no max_size yet, so the default of 7 applies; setting the property takes
    // effect at the next setUp.
    EXPECT_EQ(row.getMaxSize(), 7u);
    board.setProperty("max_size", "12");
    row.setUp(board);
    EXPECT_EQ(row.getMaxSize(), 12u);
    row.setSize(4);
    HOGVerticalLinePlacing column;
    column.setSize(4);
    struct Case {
        int32_t slot;
        float x, y;
    } cases[] = {{0, 0, 0}, {3, 3, 0}, {4, 0, 0}, {-1, 0, 0}};
    // Slots outside the line, such as 4 or -1 for a size of 4, fall back to (0, 0) instead of
    // running on past the end.
    for (const Case& c : cases) {
        EXPECT_EQ(row.cellOf(c.slot).x, c.x) << c.slot;
        EXPECT_EQ(row.cellOf(c.slot).y, c.y) << c.slot;
        // The column swaps the axes.
        EXPECT_EQ(column.cellOf(c.slot).x, c.y) << c.slot;
        EXPECT_EQ(column.cellOf(c.slot).y, c.x) << c.slot;
    }
    EXPECT_EQ(row.rowCount(), 1u);
    EXPECT_EQ(row.columnCount(0), 4u);
    EXPECT_EQ(row.columnCount(1), 0u);
    // A column of four is four rows of one cell, so columnCount(3) is still 1 and row 4 does not
    // exist.
    EXPECT_EQ(column.rowCount(), 4u);
    EXPECT_EQ(column.columnCount(3), 1u);
    EXPECT_EQ(column.columnCount(4), 0u);
}

// A path is the start, the centres of the quarters that hold neither end, and the end. Ends in
// different quarters leave two way points and four points in all; ends in the same quarter leave
// three and five.
TEST(HOGFlightPath, PassesTheQuartersNeitherEndLiesIn) {
    const ofRectangle screen{0, 0, 1000, 800};
    // Way points of the quarters: 0 (250, 200), 1 (750, 200), 2 (250, 600), 3 (750, 600).
    const ofPoint w[] = {{250, 200, 0}, {750, 200, 0}, {250, 600, 0}, {750, 600, 0}};
    struct Case {
        ofPoint start, end;
        std::vector<int> quarters;
    } cases[] = {
        {{100, 100, 0}, {900, 700, 0}, {1, 2}},     // upper left to lower right
        {{900, 700, 0}, {100, 100, 0}, {2, 1}},     // lower right to upper left
        {{800, 700, 0}, {900, 750, 0}, {2, 1, 0}},  // both lower right: descending
        {{100, 100, 0}, {200, 150, 0}, {1, 2, 3}},  // both upper left: ascending
        {{500, 400, 0}, {900, 100, 0}, {2, 3}},     // the centre counts as upper left
    };
    for (const Case& c : cases) {
        const std::vector<ofPoint> path = HOGItemSplineMover::buildPath(c.start, c.end, screen);
        ASSERT_EQ(path.size(), c.quarters.size() + 2);
        EXPECT_EQ(path.front(), c.start);
        EXPECT_EQ(path.back(), c.end);
        // Offset by one because path[0] is the start; the order is checked too, since it decides
        // which way round the item flies.
        for (size_t i = 0; i < c.quarters.size(); ++i) EXPECT_EQ(path[i + 1], w[c.quarters[i]]) << i;
    }
}

}  // namespace
