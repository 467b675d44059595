#pragma once

#include "lorawan/TextGrid.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QTableWidget>

class QKeyEvent;

namespace lf {

// A rule grid: grid row 0 is the header, grid column 0 the row numbers (a
// fixed, grey column), the data columns follow. Check-box columns hold "Y" or
// "N" and show a centred check box; a click or the space bar toggles it. The
// other data cells are edited in place as free text.
//
// Grid coordinates (row, column) are those of TextGrid: grid row r is table
// row r - 1 of the widget, grid columns equal the widget's columns.
//
// Only cells that hold text have a table item; the look of a column (its
// colour, the check box) comes from the column, so an empty cell looks the
// same with or without one. A fill and the row operations hold the model's
// change signals and end with one dataChanged over the whole grid (so the
// table's cellChanged fires once, for cell 0, 0).
class RuleGrid : public QTableWidget, public TextGrid {
    Q_OBJECT
public:
    struct Column {
        int width = 64;
        QColor colour = Qt::white;
        bool checkBox = false;
    };

    explicit RuleGrid(QWidget *parent = nullptr);

    // Sets every column, column 0 first.
    void setColumns(const QList<Column> &columns);
    // Grid rows including the header row; new rows get empty cells.
    void setGridRowCount(int rows);
    // Makes the grid rows.size() + 1 rows high and writes every cell of the
    // data rows once: rows[k] holds the texts of grid row k + 1 from column 0
    // on (missing texts are empty).
    void fillRows(const QList<QStringList> &rows);
    void setHeaderText(int column, const QString &text, const QString &hint = QString());

    // TextGrid. Column 0 is writable here: the owner numbers the rows.
    int gridRowCount() const override { return rowCount() + 1; }
    int gridColumnCount() const override { return columnCount(); }
    QString cellText(int row, int column) const override;
    void setCellText(int row, int column, const QString &text) override;
    bool isCheckBoxColumn(int column) const override;
    void beginChanges() override;
    void endChanges() override;

    // The current cell in grid coordinates (row 0 when there is none).
    int currentGridRow() const { return currentRow() + 1; }
    void setCurrentGridCell(int row, int column);
    // Makes row the current row and selects it whole.
    void selectGridRow(int row);

    // The real column of the visible column (hidden columns skipped).
    int realColumn(int visibleColumn) const;
    int visibleColumnCount() const;

    // The last row of the table as it will be saved: the row before the
    // first row without Start Byte (0 when row 1 has none).
    int lastUsedGridRow() const;

Q_SIGNALS:
    // A check-box cell changed by a click or the space bar.
    void checkBoxToggled(int row, int column);
    // Every key pressed in the grid, before the table handles it, and once
    // the Enter that ends an in-place edit. The event comes ignored; a
    // receiver that accepts it has taken the key (the table does not see it).
    void keyPressed(QKeyEvent *event);

protected:
    // Ctrl+Tab and Ctrl+Shift+Tab leave the grid, as in Qt's multi-line
    // editors; Ctrl+PageUp/PageDown switch the tab pages around it.
    void keyPressEvent(QKeyEvent *event) override;
    // Tab moves between cells, but leaves the grid after the last cell of the
    // table's last used row (or of the current row, below it) and Shift+Tab
    // before its first cell, so that the keyboard reaches the buttons.
    bool focusNextPrevChild(bool next) override;
    // Entering by Tab starts at the first cell, by Shift+Tab at the last cell
    // of the Tab walk.
    void focusInEvent(QFocusEvent *event) override;
    // The row numbers never take the cursor: the moves that would reach
    // column 0 stop at the first data column instead.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class RuleGridDelegate;
    QTableWidgetItem *makeItem(int column) const;
    QColor columnColour(int column) const;
    void toggle(int tableRow, int column);
    int firstDataColumn() const { return realColumn(1); }
    int lastDataColumn() const;
    // Whether Tab (next) or Shift+Tab leaves the grid from the current cell.
    bool atEndOfTabWalk(bool next) const;
    // Moves the focus to the widget after (or before) the grid.
    void leave(bool next);

    QList<Column> m_columns;
    int m_changeDepth = 0;
    bool m_signalsWereBlocked = false;
};

// A double click on the header (row 0) fits the column to its widest text,
// when the auto-size option is on; anything else does nothing.
void Grid_AutoSize_On_DblClick(RuleGrid &grid, int row, int column, bool autoSizeOption);

// With the jump option on, Enter moves to the next visible data column, or to
// column 1 of the next row (from the last row back to row 1), and is taken
// (true) even when there is no cell to move from. Other keys, or the option
// off, do nothing and are left to the grid (false).
bool Grid_Enter_Jump(RuleGrid &grid, int key, bool jumpOption);

} // namespace lf
