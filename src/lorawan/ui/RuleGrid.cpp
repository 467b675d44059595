/*
 * Shows a rule table for editing in a QTableWidget whose grid row 0 is the horizontal header and
 * whose grid row r is table row r - 1; cellText, setCellText and the grid-row helpers do that
 * translation. setColumns gives widths, colours and which columns are check boxes;
 * RuleGridDelegate paints backgrounds from them, draws check boxes from their cells' yes/no text,
 * toggles them and opens no editor in column 0 or a check-box column. Tab walks the data columns
 * only and leaves the grid at the walk's ends, and keys, including the Enter that closed an
 * editor, are offered to keyPressed before default handling. Grid_AutoSize_On_DblClick and
 * Grid_Enter_Jump act only when their option argument is true.
 */
#include "lorawan/ui/RuleGrid.h"

#include "common/TextUtil.h"
#include "lorawan/RuleTables.h"
#include "ui/Look.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTabWidget>

namespace lf {

namespace {
// The fill of column 0, the row-number column, whatever m_columns holds for it.
const QColor kNumberColumnColour(240, 240, 240);
// Used for every row and, 2 pixels taller, for the header.
constexpr int kRowHeight = 22;

} // namespace

// Paints every cell in its column's colour (whether it has an item or not),
// draws check-box cells as a centred box and toggles them; text cells are
// left to the standard delegate.
class RuleGridDelegate : public QStyledItemDelegate {
public:
    // The grid is the delegate's QObject parent, so it is deleted with the grid.
    explicit RuleGridDelegate(RuleGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        // Row numbers and check boxes are never edited as text, even in a
        // cell that has no item to say so.
        if (index.column() == 0 || m_grid->isCheckBoxColumn(index.column()))
            return nullptr;
        // A null editor from the branch above means a double click or typed key opens nothing
        // there.
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        if (!m_grid->isCheckBoxColumn(index.column())) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        // The box's state comes from the cell text alone; the text is then cleared so drawControl
        // paints only the background, selection and focus.
        const bool checked = isYesFlag(cell.text);
        cell.text.clear();
        QStyle *style = m_grid->style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, m_grid);

        QStyleOptionButton box;
        box.initFrom(m_grid);
        box.rect = checkRect(option);
        // The box is always drawn enabled, whatever the item's flags.
        box.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, m_grid);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override {
        if (!m_grid->isCheckBoxColumn(index.column()))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // A release outside the cell or of another button is left unhandled; presses always
            // reach the view, so selection still works.
            if (mouse->button() != Qt::LeftButton ||
                !option.rect.contains(mouse->position().toPoint()))
                return false;
            m_grid->toggle(index.row(), index.column());
            // Returning true consumes the event, so the view does not act on it again.
            return true;
        }
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Space)
                return false;
            m_grid->toggle(index.row(), index.column());
            return true;
        default:
            return false;
        }
    }

protected:
    // Both the standard paint and the check-box paint call this override, so every column gets its
    // colour, even a cell with no item.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->backgroundBrush = m_grid->columnColour(index.column());
        if (index.column() == 0)
            option->displayAlignment = Qt::AlignCenter;
    }

private:
    // The indicator's size comes from the style with a default option and is centred on the cell.
    QRect checkRect(const QStyleOptionViewItem &option) const {
        QStyleOptionButton box;
        const QRect indicator =
            m_grid->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, m_grid);
        QRect rect(QPoint(0, 0), indicator.size());
        rect.moveCenter(option.rect.center());
        return rect;
    }

    RuleGrid *m_grid;
};

RuleGrid::RuleGrid(QWidget *parent) : QTableWidget(parent) {
    setFont(formFont());
    setItemDelegate(new RuleGridDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setMinimumSectionSize(8);
    horizontalHeader()->setFixedHeight(kRowHeight + 2);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // AnyKeyPressed lets typing on a cell start editing it at once.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    // A cell typed into without an item gets one of these.
    auto *prototype = new QTableWidgetItem;
    prototype->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    setItemPrototype(prototype);
    // The table view fits a column on a double click on its header edge by
    // itself; fitting is the owner's choice (an option), so it goes there.
    disconnect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
}

// Existing header items are kept so their texts survive; each new column gets an empty header
// item, which setHeaderText relies on.
void RuleGrid::setColumns(const QList<Column> &columns) {
    m_columns = columns;
    setColumnCount(int(columns.size()));
    for (int c = 0; c < columns.size(); ++c) {
        setColumnWidth(c, columns[c].width);
        if (!horizontalHeaderItem(c))
            setHorizontalHeaderItem(c, new QTableWidgetItem);
    }
}

QTableWidgetItem *RuleGrid::makeItem(int column) const {
    auto *item = new QTableWidgetItem;
    // Column 0 and check-box columns get no ItemIsEditable flag; a column index past m_columns
    // reads a default Column from QList::value.
    const bool editable = column > 0 && !m_columns.value(column).checkBox;
    item->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                            : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QColor RuleGrid::columnColour(int column) const {
    // A column past m_columns gets a default Column's colour, through QList::value.
    return column == 0 ? kNumberColumnColour : m_columns.value(column).colour;
}

void RuleGrid::setGridRowCount(int rows) {
    // The count includes the header row, so grid rows 1 and 0 both give no table rows; negative
    // counts are clamped to 0.
    setRowCount(qMax(0, rows - 1));
}

void RuleGrid::fillRows(const QList<QStringList> &rows) {
    // Data row r goes to grid row r + 1; a row with fewer values than columns clears the rest, and
    // extra values are ignored.
    setGridRowCount(int(rows.size()) + 1);
    beginChanges();
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            setCellText(r + 1, c, rows[r].value(c));
    endChanges();
}

void RuleGrid::beginChanges() {
    // Calls nest: only the outermost one blocks the model's signals, keeping the earlier blocked
    // state to restore.
    if (m_changeDepth++ == 0)
        m_signalsWereBlocked = model()->blockSignals(true);
}

void RuleGrid::endChanges() {
    // Each beginChanges() needs one endChanges(); inner ones only count down.
    if (--m_changeDepth > 0)
        return;
    model()->blockSignals(m_signalsWereBlocked);
    // One notice for all: the view repaints once, editors take the new texts.
    if (!m_signalsWereBlocked && rowCount() > 0 && columnCount() > 0)
        Q_EMIT model()->dataChanged(model()->index(0, 0),
                                    model()->index(rowCount() - 1, columnCount() - 1));
}

void RuleGrid::setHeaderText(int column, const QString &text, const QString &hint) {
    // The column must have a header item, which setColumns creates.
    QTableWidgetItem *header = horizontalHeaderItem(column);
    header->setText(text);
    header->setToolTip(hint);
}

QString RuleGrid::cellText(int row, int column) const {
    if (row == 0) {
        const QTableWidgetItem *header = horizontalHeaderItem(column);
        return header ? header->text() : QString();
    }
    // A cell without an item reads as empty text.
    const QTableWidgetItem *cell = item(row - 1, column);
    return cell ? cell->text() : QString();
}

void RuleGrid::setCellText(int row, int column, const QString &text) {
    if (row == 0) {
        setHeaderText(column, text);
        return;
    }
    QTableWidgetItem *cell = item(row - 1, column);
    if (text.isEmpty()) {
        // An empty cell needs no item.
        if (cell)
            delete takeItem(row - 1, column);
        return;
    }
    if (!cell) {
        cell = makeItem(column);
        cell->setText(text);
        setItem(row - 1, column, cell);
        return;
    }
    cell->setText(text);
}

bool RuleGrid::isCheckBoxColumn(int column) const {
    // Column 0 and indices past m_columns are never check boxes.
    return column > 0 && column < m_columns.size() && m_columns[column].checkBox;
}

void RuleGrid::toggle(int tableRow, int column) {
    // tableRow is a table row, so grid row is tableRow + 1: toggling table row 2 writes grid row 3
    // and the signal carries 3. Any text other than a yes flag becomes Y.
    const bool checked = isYesFlag(cellText(tableRow + 1, column));
    setCellText(tableRow + 1, column, checked ? QStringLiteral("N") : QStringLiteral("Y"));
    Q_EMIT checkBoxToggled(tableRow + 1, column);
}

void RuleGrid::setCurrentGridCell(int row, int column) {
    // The header row 0 and rows past the grid are ignored.
    if (row >= 1 && row < gridRowCount())
        setCurrentCell(row - 1, column);
}

void RuleGrid::selectGridRow(int row) {
    if (row < 1 || row >= gridRowCount())
        return;
    // Keeps the current column unless it is column 0 or none (currentColumn() is then -1), else
    // uses the second visible column.
    const int column = currentColumn() > 0 ? currentColumn() : realColumn(1);
    // NoUpdate moves the cursor without touching the selection, which the next step sets to the
    // whole row.
    setCurrentCell(row - 1, column, QItemSelectionModel::NoUpdate);
    const QModelIndex first = model()->index(row - 1, 0);
    selectionModel()->select(QItemSelection(first, model()->index(row - 1, columnCount() - 1)),
                             QItemSelectionModel::ClearAndSelect);
}

// visibleColumn counts from 0 over columns not hidden: with column 1 hidden, realColumn(1) is 2.
// Returns -1 when there are fewer visible columns.
int RuleGrid::realColumn(int visibleColumn) const {
    int visible = -1;
    for (int c = 0; c < columnCount(); ++c) {
        if (!isColumnHidden(c) && ++visible == visibleColumn)
            return c;
    }
    return -1;
}

int RuleGrid::visibleColumnCount() const {
    int visible = 0;
    for (int c = 0; c < columnCount(); ++c)
        visible += isColumnHidden(c) ? 0 : 1;
    return visible;
}

int RuleGrid::lastUsedGridRow() const {
    int row = 1;
    // The scan stops at the first grid row whose start byte is empty after trimControl: with rows
    // 1 to 3 filled and 4 empty it returns 3, and 0 when row 1 is empty.
    while (row < gridRowCount() && !trimControl(cellText(row, rules::kStartByte)).isEmpty())
        ++row;
    return row - 1;
}

int RuleGrid::lastDataColumn() const {
    int column = columnCount() - 1;
    // The rightmost column not hidden, never below 0.
    while (column > 0 && isColumnHidden(column))
        --column;
    return column;
}

bool RuleGrid::atEndOfTabWalk(bool next) const {
    const QModelIndex current = currentIndex();
    // Without a current cell, the walk counts as ended, so Tab leaves the grid.
    if (!current.isValid())
        return true;
    // row is a grid row, matching lastUsedGridRow().
    const int row = current.row() + 1;
    if (!next)
        return row <= 1 && current.column() <= firstDataColumn();
    // Below the table, Tab still walks the row the cursor is in, so that a
    // new rule can be typed there cell by cell.
    return row >= lastUsedGridRow() && current.column() >= lastDataColumn();
}

void RuleGrid::leave(bool next) {
    // QWidget's version skips the table's own cell-to-cell Tab handling and moves focus to the
    // next or previous widget.
    QWidget::focusNextPrevChild(next);
}

bool RuleGrid::focusNextPrevChild(bool next) {
    // With Tab navigation off, or at the walk's end, focus leaves the grid instead of moving cell
    // to cell.
    if (!tabKeyNavigation() || atEndOfTabWalk(next))
        return QWidget::focusNextPrevChild(next);
    return QTableWidget::focusNextPrevChild(next);
}

void RuleGrid::focusInEvent(QFocusEvent *event) {
    QTableWidget::focusInEvent(event);
    if (rowCount() == 0 || firstDataColumn() < 0)
        return;
    // Tab enters at the first data cell of the first row; Shift+Tab at the last data column of the
    // last used row, row 1 when none is used.
    if (event->reason() == Qt::TabFocusReason)
        setCurrentCell(0, firstDataColumn());
    else if (event->reason() == Qt::BacktabFocusReason)
        setCurrentCell(qMax(lastUsedGridRow(), 1) - 1, lastDataColumn());
}

QModelIndex RuleGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    const int first = firstDataColumn();
    // Without a first data column, the cursor moves as in any table.
    if (first < 0)
        return QTableWidget::moveCursor(action, modifiers);
    if (current.isValid()) {
        // Tab and Shift+Tab wrap from row to row over the data columns only.
        if (action == MoveNext && current.column() >= lastDataColumn() &&
            current.row() + 1 < rowCount())
            return model()->index(current.row() + 1, first);
        // Shift+Tab in the first data column of the first row stays there.
        if (action == MovePrevious && current.column() <= first)
            return current.row() > 0 ? model()->index(current.row() - 1, lastDataColumn())
                                     : current;
    }
    const QModelIndex moved = QTableWidget::moveCursor(action, modifiers);
    // A default move that lands left of the data columns, e.g. on column 0, is pushed to the first
    // data column of that row.
    if (moved.isValid() && moved.column() < first)
        return model()->index(moved.row(), first);
    return moved;
}

void RuleGrid::keyPressEvent(QKeyEvent *event) {
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
            // Ctrl+Tab leaves forward; Ctrl+Shift+Tab, or Ctrl+Backtab, leaves backward.
            leave(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
            for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
                if (auto *tabs = qobject_cast<QTabWidget *>(up)) {
                    // A step of count - 1 goes back one, modulo the count: with 3 tabs at index 0,
                    // Ctrl+PageUp goes to (0 + 2) % 3 = 2. Only the nearest QTabWidget among the
                    // ancestors is used; without one, the key goes on below.
                    const int step = event->key() == Qt::Key_PageDown ? 1 : tabs->count() - 1;
                    tabs->setCurrentIndex((tabs->currentIndex() + step) % tabs->count());
                    event->accept();
                    return;
                }
            }
        }
    }
    // The editor lets its Enter travel on to the grid while it closes itself
    // later; closeEditor offers that Enter as keyPressed, so it is not
    // handled twice.
    if (state() == EditingState &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        return;
    }
    // The key is offered ignored; a receiver accepts it to claim it, and otherwise the earlier
    // acceptance is restored and the table handles the key.
    const bool accepted = event->isAccepted();
    event->ignore();
    Q_EMIT keyPressed(event);
    if (event->isAccepted())
        return;
    event->setAccepted(accepted);
    QTableWidget::keyPressEvent(event);
}

void RuleGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
    // Tab in the editor of the walk's last cell (Shift+Tab in its first)
    // commits the cell and leaves the grid, as Tab does outside an editor.
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    // Only Tab-like hints at the walk's end leave; closing with NoHint commits without moving the
    // cursor to another cell.
    if ((next || hint == QAbstractItemDelegate::EditPreviousItem) && atEndOfTabWalk(next)) {
        QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
        leave(next);
        return;
    }
    // Enter in an in-place editor commits the cell (SubmitModelCache); that
    // Enter is then offered once as keyPressed, as if the grid had received it.
    const bool byEnter = hint == QAbstractItemDelegate::SubmitModelCache;
    // NoHint keeps the table from acting on the Enter itself; the emitted event lets the owner
    // decide the move.
    QTableWidget::closeEditor(editor, byEnter ? QAbstractItemDelegate::NoHint : hint);
    if (byEnter) {
        // The synthetic Return starts ignored so a receiver can accept it, as in keyPressEvent.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        enter.ignore();
        Q_EMIT keyPressed(&enter);
    }
}

void Grid_AutoSize_On_DblClick(RuleGrid &grid, int row, int column, bool autoSizeOption) {
    // Only a double click on the header row of an existing column resizes, and only when the
    // option is on.
    if (!autoSizeOption || row != 0 || column < 0 || column >= grid.gridColumnCount())
        return;
    // Widest text of the column, header included; the style's own cell margin
    // is added so that the widest text shows whole.
    const QFontMetrics cellMetrics(grid.font());
    const QFontMetrics headerMetrics(grid.horizontalHeader()->font());
    // The header text is measured with the header's font and cells with the grid's own, since the
    // two can differ.
    int widest = headerMetrics.horizontalAdvance(grid.cellText(0, column));
    for (int r = 1; r < grid.gridRowCount(); ++r)
        widest = qMax(widest, cellMetrics.horizontalAdvance(grid.cellText(r, column)));
    const int margin =
        2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    grid.setColumnWidth(column, widest + margin);
}

bool Grid_Enter_Jump(RuleGrid &grid, int key, bool jumpOption) {
    // Any Enter returns true when the option is on, even where it does not move the cursor (row 0
    // or column 0), so the key counts as handled.
    if (!jumpOption || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return false;
    const int row = grid.currentGridRow();
    const int column = grid.currentColumn();
    if (column > 0 && row > 0) {
        // The next visible column to the right, if there is one.
        int next = column + 1;
        while (next < grid.gridColumnCount() && grid.isColumnHidden(next))
            ++next;
        if (next < grid.gridColumnCount()) {
            grid.setCurrentGridCell(row, next);
        } else {
            // Past the last visible column it goes to the next row, or back to row 1 after the
            // last, at the second visible column.
            const int nextRow = row + 1 < grid.gridRowCount() ? row + 1 : 1;
            grid.setCurrentGridCell(nextRow, grid.realColumn(1));
        }
    }
    return true;
}

} // namespace lf
