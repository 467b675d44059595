#include "lorawan/GridRows.h"

#include "common/TextUtil.h"
#include "lang/StringTable.h"
#include "lang/TextIds.h"
#include "platform/MessageBoxes.h"

namespace lf {

namespace {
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
    for (int i = row; i <= n - 2; ++i)
        copyRow(grid, i + 1, i);
    emptyRow(grid, n - 1);
}

void Grid_Insert_Row(int row, TextGrid &grid, bool mark) {
    const TextGridChanges changes(grid);
    const int n = grid.gridRowCount();
    for (int i = n - 2; i >= row; --i)
        copyRow(grid, i, i + 1);
    emptyRow(grid, row);
    if (mark && grid.gridColumnCount() > 1)
        grid.setCellText(row, 1, QStringLiteral("Y"));
}

void Grid_Copy_Row(const TextGrid &grid, int row, QStringList &clipboard) {
    clipboard.clear();
    for (int c = 1; c < grid.gridColumnCount(); ++c)
        clipboard << grid.cellText(row, c);
}

bool Grid_Paste_Row(TextGrid &grid, int row, bool copied, const QStringList &clipboard,
                    MessageBoxes &messages, const StringTable &strings) {
    if (!copied) {
        messages.error(strings[txt::grid::kNothingCopied]);
        return false;
    }
    const int dataColumns = grid.gridColumnCount() - 1;
    if (clipboard.size() != dataColumns) {
        messages.error(strings[txt::grid::kClipboardDoesNotFit]);
        return false;
    }
    bool inUse = false;
    for (int c = 1; c <= dataColumns && !inUse; ++c)
        inUse = !grid.isCheckBoxColumn(c) && !trimControl(grid.cellText(row, c)).isEmpty();
    if (inUse && !messages.confirm(strings[txt::grid::kOverwriteRow]))
        return false;
    const TextGridChanges changes(grid);
    for (int c = 1; c <= dataColumns; ++c)
        grid.setCellText(row, c, clipboard.at(c - 1));
    return true;
}

} // namespace lf
