#pragma once

#include "lorawan/RuleTables.h"
#include "lorawan/TextGrid.h"

#include <QList>
#include <QStringList>

namespace lf {

// The row operations of the rule tables. They trust the row argument: callers
// pass the grid's current row, 1 .. gridRowCount() - 1. The row count never changes.

// Moves the rows below row up by one; the last row becomes empty.
void Grid_Delete_Row(int row, TextGrid &grid);

// Moves row and the rows below it down by one (the last row's texts are lost)
// and empties row; with mark, its data column 1 receives "Y". The rule window
// refuses the insert first when the last row is in use (gridRowInUse).
void Grid_Insert_Row(int row, TextGrid &grid, bool mark);

// Whether a row holds a rule: a non-blank text in a column that is not a
// check box (check boxes alone never make a row count as in use).
bool gridRowInUse(const TextGrid &grid, int row);

// Replaces the clipboard with the texts of the row's data columns.
void Grid_Copy_Row(const TextGrid &grid, int row, QStringList &clipboard);

enum class PasteOutcome {
    Pasted,
    NothingCopied,       // nothing was copied from this grid
    ClipboardDoesNotFit, // the clipboard holds a row of another shape
    RowInUse,            // the row holds text: pasting would overwrite it
};

// Writes the clipboard into row, unless nothing was copied (copied false) or
// the clipboard does not fit the grid. A row in use (a non-blank text in a
// column that is not a check box) is written only with overwrite, so that the
// caller can ask first and call again.
PasteOutcome Grid_Paste_Row(TextGrid &grid, int row, bool copied, const QStringList &clipboard,
                            bool overwrite = false);

// The rows of a rule grid as it opens, each from column 0 on: every row the
// grid offers (capacity), numbered from 0; the file's rows first, cut to the
// list's data columns; the rest empty with Enable "Y". Rows of the file
// beyond capacity are left out (rowsBeyondGrid counts them).
QList<QStringList> ruleGridRows(RuleList list, const RuleRows &fileRows, int capacity);

} // namespace lf
