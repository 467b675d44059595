#pragma once

#include "common/TextGrid.h"

#include <QStringList>

namespace lf {

class MessageBoxes;
class StringTable;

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
