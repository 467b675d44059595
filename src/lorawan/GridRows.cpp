/*
 * Row operations on a TextGrid, plus the rows a rule grid opens with. Delete and insert shift the
 * texts of data columns 1 and up by one row within a fixed row count, so column 0 keeps each row's
 * own number. Copy and paste carry one row's data texts through a QStringList. Every edit runs
 * inside a TextGridChanges scope so the grid can bundle its change notices. Paste makes all its
 * checks before opening that scope, so a refused paste leaves the grid untouched.
 */
#include "lorawan/GridRows.h"

#include "common/TextUtil.h"

namespace lf {

namespace {
// Starts at column 1, so the row-number column is never copied.
void copyRow(TextGrid &grid, int from, int to) {
    for (int c = 1; c < grid.gridColumnCount(); ++c)
        grid.setCellText(to, c, grid.cellText(from, c));
}
void emptyRow(TextGrid &grid, int row) {
    for (int c = 1; c < grid.gridColumnCount(); ++c)
        grid.setCellText(row, c, QString());
}
} // namespace

void Grid_Delete_Row(int row, TextGrid &grid) {
    const TextGridChanges changes(grid);
    const int n = grid.gridRowCount();
    // Walks downward so each row is read before it is overwritten: with n = 5 and row 2, row 3
    // goes to 2, then 4 to 3, and row 4 is emptied.
    for (int i = row; i <= n - 2; ++i)
        copyRow(grid, i + 1, i);
    emptyRow(grid, n - 1);
}

void Grid_Insert_Row(int row, TextGrid &grid, bool mark) {
    const TextGridChanges changes(grid);
    const int n = grid.gridRowCount();
    // Walks upward for the same reason: with n = 5 and row 2, row 3 goes to 4, then 2 to 3, and
    // row 2 is emptied; the old row 4 text is lost.
    for (int i = n - 2; i >= row; --i)
        copyRow(grid, i, i + 1);
    emptyRow(grid, row);
    // The column count check keeps a grid without data columns from being written.
    if (mark && grid.gridColumnCount() > 1)
        grid.setCellText(row, 1, QStringLiteral("Y"));
}

bool gridRowInUse(const TextGrid &grid, int row) {
    for (int c = 1; c < grid.gridColumnCount(); ++c) {
        // Check box columns are skipped because an otherwise empty row still holds their "Y"/"N".
        if (!grid.isCheckBoxColumn(c) && !trimControl(grid.cellText(row, c)).isEmpty())
            return true;
    }
    return false;
}

void Grid_Copy_Row(const TextGrid &grid, int row, QStringList &clipboard) {
    clipboard.clear();
    for (int c = 1; c < grid.gridColumnCount(); ++c)
        clipboard << grid.cellText(row, c);
}

PasteOutcome Grid_Paste_Row(TextGrid &grid, int row, bool copied, const QStringList &clipboard,
                            bool overwrite) {
    if (!copied)
        return PasteOutcome::NothingCopied;
    const int dataColumns = grid.gridColumnCount() - 1;
    // A clipboard filled from a grid with a different column count is refused rather than written
    // partly.
    if (clipboard.size() != dataColumns)
        return PasteOutcome::ClipboardDoesNotFit;
    if (gridRowInUse(grid, row) && !overwrite)
        return PasteOutcome::RowInUse;
    // The scope opens only here, after every refusal, so a refused paste sends no notices.
    const TextGridChanges changes(grid);
    for (int c = 1; c <= dataColumns; ++c)
        grid.setCellText(row, c, clipboard.at(c - 1));
    return PasteOutcome::Pasted;
}

QList<QStringList> ruleGridRows(RuleList list, const RuleRows &fileRows, int capacity) {
    const int dataColumns = dataColumnCount(list);
    QList<QStringList> rows;
    rows.reserve(capacity);
    for (int k = 0; k < capacity; ++k) {
        // Column 0 gets the number k. A row past the file holds only "Y" in Enable, so it is
        // shorter than a file row.
        QStringList row{QString::number(k)};
        if (k < fileRows.size()) {
            for (int c = 1; c <= dataColumns; ++c)
                row << cellOf(fileRows[k], c);
        } else {
            row << QStringLiteral("Y");
        }
        rows << row;
    }
    return rows;
}

} // namespace lf
