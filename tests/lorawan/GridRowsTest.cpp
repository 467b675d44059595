/*
 * Tests the row helpers that work on any TextGrid: deleting, inserting, copying and pasting rows,
 * plus ruleGridRows, which turns rule file rows into numbered grid rows. MemoryGrid keeps its
 * cells in memory, with row 0 as the header and column 0 as the row number, and fails the test if
 * a helper writes either one. The fixture starts with three filled rows and an empty fourth, and
 * expectations compare whole rows through numbered.
 */
#include "lorawan/GridRows.h"

#include <QList>

#include <gtest/gtest.h>

namespace lf {
namespace {

// A grid in memory: column 1 and column 4 are check boxes, column 3 stands for
// a hidden column (the helpers cannot tell and must move it all the same).
class MemoryGrid : public TextGrid {
public:
    // Grid row r shows the number r - 1, so numbering starts at 0 on row 1; the header row stays
    // empty.
    MemoryGrid(int rows, int columns) : m_cells(rows, QStringList(columns)) {
        for (int r = 1; r < rows; ++r)
            m_cells[r][0] = QString::number(r - 1);
    }
    int gridRowCount() const override { return int(m_cells.size()); }
    int gridColumnCount() const override { return int(m_cells.first().size()); }
    QString cellText(int row, int column) const override { return m_cells[row][column]; }
    // An ASSERT in a void method returns only from this method, but gtest still records the fatal
    // failure for the running test.
    void setCellText(int row, int column, const QString &text) override {
        ASSERT_GT(row, 0) << "the header row is never written";
        ASSERT_GT(column, 0) << "the row-number column is never written";
        m_cells[row][column] = text;
    }
    // The paste cases rely on columns 1 and 4 being check boxes to treat a lone Y as not in use.
    bool isCheckBoxColumn(int column) const override { return column == 1 || column == 4; }

    QStringList row(int r) const { return m_cells[r]; }
    // data[0] goes to column 1, so column 0's row number is left untouched.
    void setRow(int r, const QStringList &data) {
        for (int c = 1; c <= data.size(); ++c)
            m_cells[r][c] = data[c - 1];
    }

private:
    QList<QStringList> m_cells;
};

// Builds a full expected row: the row-number text r - 1 followed by the data columns.
QStringList numbered(int r, const QStringList &data) {
    return QStringList{QString::number(r - 1)} + data;
}

class GridRowsTest : public ::testing::Test {
protected:
    GridRowsTest() {
        grid.setRow(1, {"Y", "10", "h1", "N", "first"});
        grid.setRow(2, {"N", "20", "h2", "Y", "second"});
        grid.setRow(3, {"Y", "30", "h3", "Y", "third"});
    }
    QStringList clipboard;
    // A header plus rows 1 to 4, and a row-number column plus data columns 1 to 5.
    MemoryGrid grid{5, 6}; // rows 1..4, data columns 1..5
};

TEST_F(GridRowsTest, DeleteMovesTheRowsBelowUpAndEmptiesTheLast) {
    grid.setRow(4, {"Y", "40", "h4", "N", "last"});
    // Rows 2 to 4 shift up by one and row 4 is emptied; the row count stays 5.
    Grid_Delete_Row(1, grid);
    EXPECT_EQ(grid.row(1), numbered(1, {"N", "20", "h2", "Y", "second"}));
    EXPECT_EQ(grid.row(2), numbered(2, {"Y", "30", "h3", "Y", "third"}));
    EXPECT_EQ(grid.row(3), numbered(3, {"Y", "40", "h4", "N", "last"}));
    EXPECT_EQ(grid.row(4), numbered(4, {"", "", "", "", ""}));

    // Deleting the last row only empties it.
    grid.setRow(4, {"Y", "40", "h4", "N", "last"});
    Grid_Delete_Row(4, grid);
    EXPECT_EQ(grid.row(4), numbered(4, {"", "", "", "", ""}));
    EXPECT_EQ(grid.row(3), numbered(3, {"Y", "40", "h4", "N", "last"}));
    EXPECT_EQ(grid.gridRowCount(), 5);
}

TEST_F(GridRowsTest, InsertMovesRowsDownLosingTheLastAndMarksTheNewRow) {
    grid.setRow(4, {"Y", "40", "h4", "N", "last"});
    // With true, only check-box column 1 of the new row gets Y; check-box column 4 stays empty.
    Grid_Insert_Row(1, grid, true);
    EXPECT_EQ(grid.row(1), numbered(1, {"Y", "", "", "", ""}));
    EXPECT_EQ(grid.row(2), numbered(2, {"Y", "10", "h1", "N", "first"}));
    EXPECT_EQ(grid.row(3), numbered(3, {"N", "20", "h2", "Y", "second"}));
    EXPECT_EQ(grid.row(4), numbered(4, {"Y", "30", "h3", "Y", "third"}));

    // At the last row, without the mark: only emptied.
    Grid_Insert_Row(4, grid, false);
    EXPECT_EQ(grid.row(4), numbered(4, {"", "", "", "", ""}));
    EXPECT_EQ(grid.row(3), numbered(3, {"N", "20", "h2", "Y", "second"}));
}

TEST_F(GridRowsTest, CopyThenPasteIntoAnEmptyRowCopiesHiddenColumns) {
    clipboard = {"stale"};
    // The copy replaces the stale clipboard entirely, hidden column 3 included.
    Grid_Copy_Row(grid, 2, clipboard);
    EXPECT_EQ(clipboard, QStringList({"N", "20", "h2", "Y", "second"}));
    EXPECT_EQ(Grid_Paste_Row(grid, 4, true, clipboard), PasteOutcome::Pasted);
    EXPECT_EQ(grid.row(4), numbered(4, {"N", "20", "h2", "Y", "second"}));
}

TEST_F(GridRowsTest, PasteIntoARowInUseWritesOnlyWhenToldToOverwrite) {
    Grid_Copy_Row(grid, 1, clipboard);
    // Only a blank-and-TAB text in a text column: not in use.
    grid.setRow(4, {"Y", " \t", "", "Y", ""});
    EXPECT_EQ(Grid_Paste_Row(grid, 4, true, clipboard), PasteOutcome::Pasted);
    EXPECT_EQ(grid.row(4), numbered(4, {"Y", "10", "h1", "N", "first"}));

    // A hidden text column alone makes the row in use.
    grid.setRow(3, {"", "", "h", "", ""});
    EXPECT_EQ(Grid_Paste_Row(grid, 3, true, clipboard), PasteOutcome::RowInUse);
    EXPECT_EQ(grid.row(3), numbered(3, {"", "", "h", "", ""}));

    // The fifth argument true lets the paste overwrite a row that is in use.
    EXPECT_EQ(Grid_Paste_Row(grid, 3, true, clipboard, true), PasteOutcome::Pasted);
    EXPECT_EQ(grid.row(3), numbered(3, {"Y", "10", "h1", "N", "first"}));
}

TEST_F(GridRowsTest, PasteRefusesWithoutACopyOrWithAClipboardOfAnotherShape) {
    const QStringList before = grid.row(2);
    clipboard = {"Y", "10", "h1", "N", "first"};
    // With the third argument false nothing counts as copied, even with a full clipboard and
    // overwrite set.
    EXPECT_EQ(Grid_Paste_Row(grid, 2, false, clipboard, true), PasteOutcome::NothingCopied);
    clipboard = {"Y", "10", "first"}; // a row of a narrower grid
    EXPECT_EQ(Grid_Paste_Row(grid, 2, true, clipboard, true), PasteOutcome::ClipboardDoesNotFit);
    // Neither refused paste changes row 2.
    EXPECT_EQ(grid.row(2), before);
}

TEST(RuleGridRows, NumberedRowsFromTheFileThenEmptyRulesUpToTheCapacity) {
    // The first row has ten texts; the tenth lies beyond the uplink's nine data columns and is
    // dropped.
    const RuleRows fileRows = {
        {"N", "0", "4", "Y", "N", "N", "", "3", "first", "beyond the columns"},
        {"Y", "4"}, // a short row: the missing texts are empty
    };
    // Capacity 4: the two file rows are padded to full width, and the remaining two rows are new
    // rules holding only their number and Y.
    const QList<QStringList> uplink = ruleGridRows(RuleList::Uplink, fileRows, 4);
    EXPECT_EQ(uplink, (QList<QStringList>{{"0", "N", "0", "4", "Y", "N", "N", "", "3", "first"},
                                          {"1", "Y", "4", "", "", "", "", "", "", ""},
                                          {"2", "Y"},
                                          {"3", "Y"}}));
    // A downlink row has five data columns; rows beyond the capacity are left out.
    EXPECT_EQ(ruleGridRows(RuleList::Downlink, fileRows, 1),
              (QList<QStringList>{{"0", "N", "0", "4", "Y", "N"}}));
    // With no file rows, all 223 rows are new ones, the last numbered 222.
    EXPECT_EQ(ruleGridRows(RuleList::Downlink, {}, 223).size(), 223);
    EXPECT_EQ(ruleGridRows(RuleList::Downlink, {}, 223).last(), QStringList({"222", "Y"}));
}

} // namespace
} // namespace lf
