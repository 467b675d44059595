#include "lorawan/ui/RuleTablesWindow.h"

#include "common/ToolMessages.h"
#include "lang/TextIds.h"
#include "lorawan/BufferMap.h"
#include "lorawan/GridRows.h"
#include "lorawan/RuleCheck.h"
#include "lorawan/RuleFile.h"
#include "lorawan/RuleTables.h"
#include "lorawan/ui/BufferMapStrip.h"
#include "lorawan/ui/RuleGrid.h"
#include "session/AppContext.h"
#include "ui/Look.h"
#include "ui/TypedCell.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lf {

namespace {
namespace T = txt::ruleTables;

constexpr int kClientWidth = 900;
constexpr int kClientHeight = 337;
// The buffer map adds its strip below the grids' fixed client area.
constexpr int kMapSpacing = 4;

// Column colours (the group a column belongs to).
const QColor kEnableColour(255, 216, 176);  // light orange
const QColor kRangeColour(224, 250, 254);   // light cyan
const QColor kTriggerColour(168, 255, 168); // light green
const QColor kPortColour(252, 213, 244);    // light pink
const QColor kTextColour(Qt::white);

const QList<RuleGrid::Column> kUplinkColumns = {
    {40, QColor(), false},      {50, kEnableColour, true},   {80, kRangeColour, false},
    {80, kRangeColour, false},  {70, kTriggerColour, true},  {55, kTriggerColour, true},
    {65, kTriggerColour, true}, {80, kTriggerColour, false}, {60, kPortColour, false},
    {280, kTextColour, false}};
const QList<RuleGrid::Column> kDownlinkColumns = {
    {40, QColor(), false},     {50, kEnableColour, true}, {80, kRangeColour, false},
    {80, kRangeColour, false}, {60, kPortColour, false},  {550, kTextColour, false}};

// The rows of a fill as gridRows() reads them back: without the row
// number, every data column (the missing ones empty).
RuleRows filledRows(const QList<QStringList> &fill, int dataColumns) {
    RuleRows rows;
    rows.reserve(fill.size());
    for (const QStringList &cells : fill) {
        QStringList row = cells.mid(1, dataColumns);
        while (row.size() < dataColumns)
            row << QString();
        rows << row;
    }
    return rows;
}

RuleRows gridRows(const RuleGrid &grid) {
    RuleRows rows;
    for (int r = 1; r < grid.gridRowCount(); ++r) {
        QStringList row;
        for (int c = 1; c < grid.gridColumnCount(); ++c)
            row << grid.cellText(r, c);
        rows << row;
    }
    return rows;
}
} // namespace

RuleTablesWindow::RuleTablesWindow(AppContext &context, QWidget *parent)
    : ConfiguratorDialog(context, "FLoRa_Set_Access", true, parent) {
    PC_LoRa = new QTabWidget(body());
    PC_LoRa->setObjectName(QStringLiteral("PC_LoRa"));
    PC_LoRa->setFont(formFont());
    auto *bodyLayout = new QVBoxLayout(body());
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(PC_LoRa);
    auto makeTab = [this](const char *tabName, const char *gridName, RuleGrid *&grid) {
        auto *tab = new QWidget;
        tab->setObjectName(QLatin1String(tabName));
        auto *layout = new QVBoxLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
        grid = new RuleGrid(tab);
        grid->setObjectName(QLatin1String(gridName));
        layout->addWidget(grid);
        PC_LoRa->addTab(tab, QString());
        return tab;
    };
    TS_LoRa_Uplink = makeTab("TS_LoRa_Uplink", "ACG_LoRa_Uplink", ACG_LoRa_Uplink);
    TS_LoRa_Downlink = makeTab("TS_LoRa_Downlink", "ACG_LoRa_Downlink", ACG_LoRa_Downlink);
    ACG_LoRa_Uplink->setColumns(kUplinkColumns);
    ACG_LoRa_Downlink->setColumns(kDownlinkColumns);
    for (RuleGrid *grid : {ACG_LoRa_Uplink, ACG_LoRa_Downlink})
        setupGrid(grid);
    bufferMap = new BufferMapStrip(m_context.strings, body());
    bufferMap->setObjectName(QStringLiteral("BufferMap"));
    bodyLayout->addSpacing(kMapSpacing);
    bodyLayout->addWidget(bufferMap);
    setupBufferMap();

    buttons()->keepTo(Qt::AlignLeft, 8);
    for (auto [button, name] : {std::pair{&Btn_OK, "Btn_OK"},
                                {&Btn_Cancel, "Btn_Cancel"},
                                {&Btn_DelRow, "Btn_DelRow"},
                                {&Btn_InsRow, "Btn_InsRow"},
                                {&Btn_CopyRow, "Btn_CopyRow"},
                                {&Btn_PasteRow, "Btn_PasteRow"}})
        *button = buttons()->addButton(name);
    // Enter belongs to the grids (Enter jump), never to a default button.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    connect(Btn_OK, &QPushButton::clicked, this, &RuleTablesWindow::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_DelRow, &QPushButton::clicked, this, &RuleTablesWindow::Btn_DelRowClick);
    connect(Btn_InsRow, &QPushButton::clicked, this, &RuleTablesWindow::Btn_InsRowClick);
    connect(Btn_CopyRow, &QPushButton::clicked, this, &RuleTablesWindow::Btn_CopyRowClick);
    connect(Btn_PasteRow, &QPushButton::clicked, this, &RuleTablesWindow::Btn_PasteRowClick);

    setFixedSize(kClientWidth, kClientHeight + kMapSpacing + bufferMap->height());
    // Both grids start with 256 rule rows; each showing adjusts them.
    for (RuleGrid *grid : {ACG_LoRa_Uplink, ACG_LoRa_Downlink})
        grid->setGridRowCount(rules::kFixedPortRuleRows + 1);
    PC_LoRa->setCurrentWidget(TS_LoRa_Downlink);
    Set_Lang();
}

void RuleTablesWindow::setupGrid(RuleGrid *grid) {
    connect(grid, &QTableWidget::cellClicked, this,
            [this, grid](int row, int column) { ClickCell(grid, row + 1, column); });
    connect(grid, &QTableWidget::cellDoubleClicked, this,
            [this, grid](int row, int column) { DblClickCell(grid, row + 1, column); });
    connect(grid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this, grid](int column) { DblClickCell(grid, 0, column); });
    connect(grid->horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this,
            [this, grid](int column) { DblClickCell(grid, 0, column); });
    connect(grid, &RuleGrid::keyPressed, this, [this, grid](QKeyEvent *event) {
        if (Grid_Enter_Jump(*grid, event->key(), m_context.settings.enableJumpFieldTables))
            event->accept();
    });
}

void RuleTablesWindow::setupBufferMap() {
    // The map shows a cell as it is being typed, before the edit ends.
    auto *typed = new TypedCell(this);
    bufferMap->setSource([this, typed] {
        RuleTables tables = gridTables();
        if (typed->view() && typed->cell().isValid()) {
            RuleRows &rows = tables.rows(typed->view() == ACG_LoRa_Uplink ? RuleList::Uplink
                                                                          : RuleList::Downlink);
            const int row = typed->cell().row();
            const int dataColumn = typed->cell().column();
            if (row < rows.size() && dataColumn >= 1 && dataColumn <= rows[row].size())
                rows[row][dataColumn - 1] = typed->text();
        }
        return buildBufferMap(tables, FPortFixed);
    });
    connect(typed, &TypedCell::changed, bufferMap, &BufferMapStrip::invalidate);
    // Every change of a cell, however made (typing, a check box, the row
    // buttons, loading), reaches the model.
    for (RuleGrid *grid : {ACG_LoRa_Uplink, ACG_LoRa_Downlink}) {
        typed->watch(grid);
        QAbstractItemModel *model = grid->model();
        auto stale = [this] { bufferMap->invalidate(); };
        connect(model, &QAbstractItemModel::dataChanged, bufferMap, stale);
        connect(model, &QAbstractItemModel::rowsInserted, bufferMap, stale);
        connect(model, &QAbstractItemModel::rowsRemoved, bufferMap, stale);
        connect(model, &QAbstractItemModel::modelReset, bufferMap, stale);
        connect(model, &QAbstractItemModel::layoutChanged, bufferMap, stale);
        connect(grid, &QTableWidget::currentCellChanged, this, [this] { followCurrentRow(); });
    }
    connect(PC_LoRa, &QTabWidget::currentChanged, this, [this] { followCurrentRow(); });
    connect(bufferMap, &BufferMapStrip::ruleClicked, this,
            [this](RuleList list, int n) { showTable(list)->selectGridRow(n + 1); });
}

void RuleTablesWindow::followCurrentRow() {
    RuleGrid *grid = activeGrid();
    const RuleList list = grid == ACG_LoRa_Uplink ? RuleList::Uplink : RuleList::Downlink;
    const int row = grid->currentGridRow();
    bufferMap->setCurrentRule(row >= 1 ? std::optional(std::pair{list, row - 1}) : std::nullopt);
}

void RuleTablesWindow::Set_Lang() {
    const StringTable &t = m_context.strings;
    setWindowTitle(t[T::kCaption]);
    setLabelText(L_SW_Desc, t[T::kSubtitle]);
    QPushButton *const captioned[] = {Btn_OK,     Btn_Cancel,  Btn_DelRow,
                                      Btn_InsRow, Btn_CopyRow, Btn_PasteRow};
    for (int i = 0; i < int(std::size(captioned)); ++i) {
        captioned[i]->setText(t[T::kFirstButton + i]);
        captioned[i]->setToolTip(t[T::kFirstButton + i + T::kButtonHintOffset]);
    }
    PC_LoRa->setTabText(PC_LoRa->indexOf(TS_LoRa_Uplink), t[T::kUplinkTab]);
    PC_LoRa->setTabText(PC_LoRa->indexOf(TS_LoRa_Downlink), t[T::kDownlinkTab]);

    // The header cells carry the hints of their columns.
    for (int c = 0; c < int(std::size(T::kUplinkHeaders)); ++c)
        ACG_LoRa_Uplink->setHeaderText(c, t[T::kUplinkHeaders[c]],
                                       c > 0 ? t[T::kUplinkHints[c - 1]] : QString());
    for (int c = 0; c < int(std::size(T::kDownlinkHeaders)); ++c)
        ACG_LoRa_Downlink->setHeaderText(c, t[T::kDownlinkHeaders[c]],
                                         c > 0 ? t[T::kDownlinkHints[c - 1]] : QString());
    bufferMap->redrawTexts(); // it names the lists as the tabs do
}

void RuleTablesWindow::FormShow() {
    PC_LoRa->setCurrentWidget(TS_LoRa_Uplink);
    // The payload size and port mode of the parameter file; a file that
    // cannot be read leaves the ports fixed and the payload size unset.
    FPortFixed = true;
    MaxPayloadSize = 0;
    const Result<PortSettings> ports = readPortSettings(m_context.parameterFilePath());
    if (ports) {
        MaxPayloadSize = ports->maxPayloadSize;
        FPortFixed = ports->fPortFixed;
    }
    ACG_LoRa_Uplink->setColumnHidden(rules::kUplinkFPort, FPortFixed);
    ACG_LoRa_Downlink->setColumnHidden(rules::kDownlinkFPort, FPortFixed);

    // The rule file is read before the grids are filled, so that each cell
    // is written once; the rows filled are the rows opened and the map's.
    const Result<RuleTables> tables = m_ruleFile.read(m_context.ruleFilePath());
    m_ruleFileUnreadable = !tables.ok();
    const int capacity = ruleRowCapacity(FPortFixed);
    QStringList lost;
    for (const RuleList list : kRuleLists) {
        RuleGrid *grid = list == RuleList::Uplink ? ACG_LoRa_Uplink : ACG_LoRa_Downlink;
        const RuleRows fileRows = tables ? tables->rows(list) : RuleRows();
        const QList<QStringList> fill = ruleGridRows(list, fileRows, capacity);
        grid->fillRows(fill);
        m_opened.rows(list) = filledRows(fill, grid->gridColumnCount() - 1);
        grid->setCurrentGridCell(1, rules::kEnable);
        grid->scrollToTop();
        // Rows that do not fit would be dropped silently by the next OK.
        if (rowsBeyondGrid(fileRows, capacity) > 0)
            lost << rowsBeyondGridMessage(list, int(fileRows.size()), capacity, m_context.strings);
    }

    // A malformed parameter file is reported as such; otherwise a missing
    // payload size is warned about.
    if (!ports)
        showError(ports.error());
    else if (MaxPayloadSize == 0)
        showWarning(m_context.strings[T::kPayloadSizeNotSet]);

    // Then the rule file's fault, or the rows it holds beyond the grid.
    if (!tables)
        showError(tables.error());
    else if (!lost.isEmpty())
        showWarning(toolMessage(ToolMessage::RowsBeyondWarning, {lost.join(u'\n')}));
    // The map of the rows filled, built once: the strip keeps its image when
    // it draws as at the last opening.
    bufferMap->setMap(buildBufferMap(m_opened, FPortFixed));

    // A row copied at an earlier showing is not pasted into this one.
    Do_Copy_Uplink = false;
    Do_Copy_Downlink = false;
    ACG_LoRa_Uplink->setFocus();
}

RuleTables RuleTablesWindow::gridTables() const {
    RuleTables tables;
    tables.uplink = gridRows(*ACG_LoRa_Uplink);
    tables.downlink = gridRows(*ACG_LoRa_Downlink);
    return tables;
}

bool RuleTablesWindow::Controllo_dati() {
    const RuleTables tables = gridTables();
    const QList<RuleFault> faults =
        checkRuleTables(tables, PortSettings{MaxPayloadSize, FPortFixed}, m_context.strings);
    if (!faults.isEmpty()) {
        // The fault shows where it is: its table, its cell.
        const RuleFault &fault = faults.first();
        showTable(fault.list)->setCurrentGridCell(fault.gridRow, fault.column);
        showError(fault.message);
        return false;
    }
    // Nothing may be dropped without a word: rules below a row without Start
    // Byte would not be saved.
    const QList<RuleGap> gaps = ruleGaps(tables);
    if (gaps.isEmpty())
        return true;
    const RuleGap &gap = gaps.first();
    showTable(gap.list)->selectGridRow(gap.gridRow);
    showError(ruleGapMessage(gap, m_context.strings));
    return false;
}

RuleGrid *RuleTablesWindow::showTable(RuleList list) {
    RuleGrid *grid = list == RuleList::Uplink ? ACG_LoRa_Uplink : ACG_LoRa_Downlink;
    PC_LoRa->setCurrentWidget(list == RuleList::Uplink ? TS_LoRa_Uplink : TS_LoRa_Downlink);
    grid->setFocus();
    return grid;
}

void RuleTablesWindow::Btn_OKClick() {
    if (!Controllo_dati())
        return;
    const QString path = m_context.ruleFilePath();
    saveAndAccept(path, m_ruleFileUnreadable,
                  [this, &path] { return writeRuleFile(path, gridTables()); });
}

bool RuleTablesWindow::hasUnsavedEdits() const {
    const RuleTables now = gridTables();
    return now.uplink != m_opened.uplink || now.downlink != m_opened.downlink;
}

RuleGrid *RuleTablesWindow::activeGrid() const {
    return PC_LoRa->currentWidget() == TS_LoRa_Downlink ? ACG_LoRa_Downlink : ACG_LoRa_Uplink;
}

void RuleTablesWindow::Btn_DelRowClick() {
    RuleGrid *grid = activeGrid();
    const int row = grid->currentGridRow();
    if (row < 1)
        return;
    if (!ask(m_context.strings[T::kDeleteRowQuestion] + QString::number(row), DefaultAnswer::No))
        return;
    Grid_Delete_Row(row, *grid);
}

void RuleTablesWindow::Btn_InsRowClick() {
    RuleGrid *grid = activeGrid();
    const int row = grid->currentGridRow();
    if (row < 1)
        return;
    // The insert drops the last row; a rule there would be lost unseen.
    const int last = grid->gridRowCount() - 1;
    if (gridRowInUse(*grid, last)) {
        const RuleList list = grid == ACG_LoRa_Uplink ? RuleList::Uplink : RuleList::Downlink;
        showWarning(toolMessage(ToolMessage::InsertRowLastRowInUse,
                                {ruleListName(list, m_context.strings), argument(last - 1)}));
        return;
    }
    Grid_Insert_Row(row, *grid, true);
}

void RuleTablesWindow::Btn_CopyRowClick() {
    RuleGrid *grid = activeGrid();
    const int row = grid->currentGridRow();
    if (row < 1)
        return;
    Grid_Copy_Row(*grid, row, m_context.rowClipboard);
    Do_Copy_Uplink = grid == ACG_LoRa_Uplink;
    Do_Copy_Downlink = grid == ACG_LoRa_Downlink;
}

void RuleTablesWindow::Btn_PasteRowClick() {
    RuleGrid *grid = activeGrid();
    const int row = grid->currentGridRow();
    if (row < 1)
        return;
    const bool copied = grid == ACG_LoRa_Uplink ? Do_Copy_Uplink : Do_Copy_Downlink;
    const QStringList &clipboard = m_context.rowClipboard;
    namespace G = txt::grid;
    switch (Grid_Paste_Row(*grid, row, copied, clipboard)) {
    case PasteOutcome::Pasted:
        break;
    case PasteOutcome::NothingCopied:
        showError(m_context.strings[G::kNothingCopied]);
        break;
    case PasteOutcome::ClipboardDoesNotFit:
        showError(m_context.strings[G::kClipboardDoesNotFit]);
        break;
    case PasteOutcome::RowInUse:
        if (ask(m_context.strings[G::kOverwriteRow], DefaultAnswer::No))
            Grid_Paste_Row(*grid, row, copied, clipboard, true);
        break;
    }
}

void RuleTablesWindow::ClickCell(RuleGrid *grid, int row, int column) {
    if (column == 0)
        grid->selectGridRow(row);
}

void RuleTablesWindow::DblClickCell(RuleGrid *grid, int row, int column) {
    Grid_AutoSize_On_DblClick(*grid, row, column, m_context.settings.doubleClickAutoSize);
}

} // namespace lf
