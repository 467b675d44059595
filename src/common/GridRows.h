#pragma once

#include <QString>
#include <QStringList>

namespace lf {

class MessageBoxes;
class StringTable;

// A rule grid as the row operations see it: a fixed header row 0 and a fixed
// row-number column 0, then data columns 1 .. gridColumnCount() - 1. Hidden
// columns are counted like visible ones, so a row operation moves them too.
class TextGrid {
public:
    virtual ~TextGrid() = default;
    virtual int gridRowCount() const = 0;
    // Every column, hidden ones and column 0 included.
    virtual int gridColumnCount() const = 0;
    virtual QString cellText(int row, int column) const = 0;
    virtual void setCellText(int row, int column, const QString &text) = 0;
    // Whether the cells of the column are edited as a check box ("Y"/"N").
    virtual bool isCheckBoxColumn(int column) const = 0;
};

// The row operations of the rule tables. They trust the row argument: callers
// pass the grid's current row, 1 .. gridRowCount() - 1. The row count never changes.

// Moves the rows below row up by one; the last row becomes empty.
void Grid_Delete_Row(int row, TextGrid &grid);

// Moves row and the rows below it down by one (the last row's texts are lost)
// and empties row; with mark, its data column 1 receives "Y".
void Grid_Insert_Row(int row, TextGrid &grid, bool mark);

// Replaces the clipboard with the texts of the row's data columns.
void Grid_Copy_Row(const TextGrid &grid, int row, QStringList &clipboard);

// Writes the clipboard into row. Refuses with message 1102 when copied is
// false and 1101 when the clipboard does not fit the grid; asks 1100 before
// overwriting a row in use (a non-blank text in a column that is not a check
// box). Returns true when the row was written.
bool Grid_Paste_Row(TextGrid &grid, int row, bool copied, const QStringList &clipboard,
                    MessageBoxes &messages, const StringTable &strings);

} // namespace lf
