/*
 * Builds the "FLoRa_Set_Access" dialog: two tab pages, each holding a RuleGrid for the uplink or
 * downlink rule table, over a row of six buttons. Each showing that is not spontaneous runs
 * FormShow in a fixed order. It empties and numbers the rows, reads the payload size and port mode
 * from the parameter file, resizes both grids to the capacity that mode allows, and only then
 * loads the rule file into them. MaxPayloadSize, FPortFixed, the copy flags and
 * m_ruleFileUnreadable carry what a showing found over to the button handlers. OK checks both
 * tables, asks before replacing an unreadable rule file, writes the file and only then closes.
 */
#include "lorawan/ui/TFLoRa_Set_Access.h"

#include "session/AppContext.h"
#include "common/AtomicFile.h"
#include "ui/Look.h"
#include "ui/RuleGrid.h"
#include "lorawan/GridRows.h"
#include "lorawan/RuleCheck.h"
#include "lorawan/RuleFile.h"
#include "lorawan/RuleTables.h"
#include "platform/MessageBoxes.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lf {

namespace {
constexpr int kClientWidth = 900;
constexpr int kClientHeight = 337;
// The strip kept free at the bottom of the client area for the buttons; the tab widget ends above
// it.
constexpr int kButtonPanelHeight = 40;

// Column colours (the group a column belongs to).
const QColor kEnableColour(255, 216, 176);  // light orange
const QColor kRangeColour(224, 250, 254);   // light cyan
const QColor kTriggerColour(168, 255, 168); // light green
const QColor kPortColour(252, 213, 244);    // light pink
const QColor kTextColour(Qt::white);

// Each entry is width, colour and check box, column 0 first. Column 0 holds the row numbers and
// has an invalid QColor. The uplink check-box columns are 1, 4, 5 and 6.
const QList<RuleGrid::Column> kUplinkColumns = {
    {40, QColor(), false},      {50, kEnableColour, true},   {80, kRangeColour, false},
    {80, kRangeColour, false},  {70, kTriggerColour, true},  {55, kTriggerColour, true},
    {65, kTriggerColour, true}, {80, kTriggerColour, false}, {60, kPortColour, false},
    {280, kTextColour, false}};
// Of the downlink columns, only column 1 is a check box.
const QList<RuleGrid::Column> kDownlinkColumns = {
    {40, QColor(), false},     {50, kEnableColour, true}, {80, kRangeColour, false},
    {80, kRangeColour, false}, {60, kPortColour, false},  {550, kTextColour, false}};

// String-table indexes, one header for each column of a grid with column 0 included. Each hint
// list has one entry fewer, because column c takes hint c - 1 and column 0 has none.
constexpr int kUplinkHeaders[] = {1216, 1217, 1218, 1219, 1220, 1221, 1222, 1223, 1250, 1224};
constexpr int kDownlinkHeaders[] = {1233, 1234, 1235, 1236, 1252, 1237};
constexpr int kUplinkHints[] = {1225, 1226, 1227, 1228, 1229, 1230, 1231, 1251, 1232};
constexpr int kDownlinkHints[] = {1238, 1239, 1240, 1253, 1241};

// Reads every data row from grid row 1 on, without column 0 and with hidden columns included. With
// an uplink grid of 257 grid rows, this gives 256 lists of 9 texts each.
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

TFLoRa_Set_Access::TFLoRa_Set_Access(AppContext &context, QWidget *parent)
    : QDialog(parent), m_context(context) {
    const TitlePanel title = setUpWindow(*this, "FLoRa_Set_Access", kClientWidth, true);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;

    PC_LoRa = new QTabWidget(this);
    PC_LoRa->setObjectName(QStringLiteral("PC_LoRa"));
    // The height is 337 minus the title panel's height minus 40, so the tab widget sits between
    // the title and the buttons.
    PC_LoRa->setGeometry(0, TitlePanel::kHeight, kClientWidth,
                         kClientHeight - TitlePanel::kHeight - kButtonPanelHeight);
    PC_LoRa->setFont(formFont());
    // The grid pointer is assigned through the reference. Tab texts stay empty until Set_Lang
    // fills them.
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

    // With the numbers above, buttonTop is 337 - 40 + 6 = 303. Buttons are 110 wide and step 118
    // apart, from 8 to 598, so the last one ends at 708.
    const int buttonTop = kClientHeight - kButtonPanelHeight + 6;
    int left = 8;
    for (auto [button, name] : {std::pair{&Btn_OK, "Btn_OK"},
                                {&Btn_Cancel, "Btn_Cancel"},
                                {&Btn_DelRow, "Btn_DelRow"},
                                {&Btn_InsRow, "Btn_InsRow"},
                                {&Btn_CopyRow, "Btn_CopyRow"},
                                {&Btn_PasteRow, "Btn_PasteRow"}}) {
        *button = makeButton(this, name, left, buttonTop, 110, 28);
        left += 118;
    }
    // Enter belongs to the grids (Enter jump), never to a default button.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    connect(Btn_OK, &QPushButton::clicked, this, &TFLoRa_Set_Access::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_DelRow, &QPushButton::clicked, this, &TFLoRa_Set_Access::Btn_DelRowClick);
    connect(Btn_InsRow, &QPushButton::clicked, this, &TFLoRa_Set_Access::Btn_InsRowClick);
    connect(Btn_CopyRow, &QPushButton::clicked, this, &TFLoRa_Set_Access::Btn_CopyRowClick);
    connect(Btn_PasteRow, &QPushButton::clicked, this, &TFLoRa_Set_Access::Btn_PasteRowClick);

    setFixedSize(kClientWidth, kClientHeight);
    // Both grids start with 256 rule rows; each showing adjusts them.
    for (RuleGrid *grid : {ACG_LoRa_Uplink, ACG_LoRa_Downlink})
        grid->setGridRowCount(rules::kFixedPortRuleRows + 1);
    // FormShow brings the uplink page to the front, so this choice only lasts until the first
    // showing.
    PC_LoRa->setCurrentWidget(TS_LoRa_Downlink);
    Set_Lang();
}

// The table's signals give widget rows, and these are turned into grid rows by adding 1. A double
// click on a header section is passed on as grid row 0.
void TFLoRa_Set_Access::setupGrid(RuleGrid *grid) {
    connect(grid, &QTableWidget::cellClicked, this,
            [this, grid](int row, int column) { ClickCell(grid, row + 1, column); });
    connect(grid, &QTableWidget::cellDoubleClicked, this,
            [this, grid](int row, int column) { DblClickCell(grid, row + 1, column); });
    connect(grid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this, grid](int column) { DblClickCell(grid, 0, column); });
    connect(grid->horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this,
            [this, grid](int column) { DblClickCell(grid, 0, column); });
    // The jump option is read from the settings at each key press, so changing the setting applies
    // without rebuilding the grid.
    grid->setKeyHandler(
        [this, grid](int &key) { Grid_Enter_Jump(*grid, key, m_context.settings.enableJumpFieldTables); });
}

void TFLoRa_Set_Access::Set_Lang() {
    const StringTable &t = m_context.strings;
    setWindowTitle(t[1200]);
    setLabelText(L_SW_Desc, t[1201]);
    const std::pair<QPushButton *, int> buttons[] = {{Btn_OK, 1202},      {Btn_Cancel, 1203},
                                                     {Btn_DelRow, 1204},  {Btn_InsRow, 1205},
                                                     {Btn_CopyRow, 1206}, {Btn_PasteRow, 1207}};
    for (const auto &[button, caption] : buttons) {
        button->setText(t[caption]);
        // Each button's tooltip sits six entries after its caption in the string table; for
        // example, caption 1202 gets tooltip 1208.
        button->setToolTip(t[caption + 6]);
    }
    PC_LoRa->setTabText(PC_LoRa->indexOf(TS_LoRa_Uplink), t[1214]);
    PC_LoRa->setTabText(PC_LoRa->indexOf(TS_LoRa_Downlink), t[1215]);

    // Both hint lists are rebuilt on each language change. GridHint reads them, and so do the
    // header cells below.
    Hint_UpLink.clear();
    for (int index : kUplinkHints)
        Hint_UpLink << t[index];
    Hint_DownLink.clear();
    for (int index : kDownlinkHints)
        Hint_DownLink << t[index];
    // The header cells carry the hints of their real columns.
    for (int c = 0; c < int(std::size(kUplinkHeaders)); ++c)
        ACG_LoRa_Uplink->setHeaderText(c, t[kUplinkHeaders[c]], c > 0 ? Hint_UpLink[c - 1] : "");
    for (int c = 0; c < int(std::size(kDownlinkHeaders)); ++c)
        ACG_LoRa_Downlink->setHeaderText(c, t[kDownlinkHeaders[c]],
                                         c > 0 ? Hint_DownLink[c - 1] : "");
}

// A spontaneous show event comes from the window system, for example when a window is restored.
// Only a show event raised by the program reloads the files.
void TFLoRa_Set_Access::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Restoring a minimised window is no new showing.
    if (!event->spontaneous())
        FormShow();
}

// The rows are emptied before the resize, so the rows kept from a previous showing lose their old
// rule. Rows added by the resize are filled in step 4, and the rule file is read last, so that its
// rows land in the final row count.
void TFLoRa_Set_Access::FormShow() {
    // 1. Every row empty with Enable "Y", numbered from 0.
    for (RuleGrid *grid : {ACG_LoRa_Uplink, ACG_LoRa_Downlink}) {
        for (int r = 1; r < grid->gridRowCount(); ++r) {
            // Numbering starts at 0: grid row 1 shows "0".
            grid->setCellText(r, 0, QString::number(r - 1));
            grid->setCellText(r, rules::kEnable, QStringLiteral("Y"));
            // Starting at column 2 blanks every column after Enable, hidden columns included.
            for (int c = 2; c < grid->gridColumnCount(); ++c)
                grid->setCellText(r, c, QString());
        }
    }
    // 2. and 3. The payload size and port mode of the parameter file.
    PC_LoRa->setCurrentWidget(TS_LoRa_Uplink);
    // These defaults stay when the parameter file cannot be read.
    FPortFixed = true;
    MaxPayloadSize = 0;
    const Result<PortSettings> ports = readPortSettings(m_context.parameterFilePath());
    if (ports) {
        MaxPayloadSize = ports->maxPayloadSize;
        FPortFixed = ports->fPortFixed;
    }

    // 4. Port columns and rule rows.
    ACG_LoRa_Uplink->setColumnHidden(rules::kUplinkFPort, FPortFixed);
    ACG_LoRa_Downlink->setColumnHidden(rules::kDownlinkFPort, FPortFixed);
    for (RuleGrid *grid : {ACG_LoRa_Uplink, ACG_LoRa_Downlink}) {
        const int before = grid->gridRowCount();
        // The extra 1 is the header row. Only the rows added here, from the old count on, need a
        // number and "Y". When the grid shrinks, the loop does not run.
        grid->setGridRowCount(ruleRowCapacity(FPortFixed) + 1);
        for (int r = before; r < grid->gridRowCount(); ++r) {
            grid->setCellText(r, 0, QString::number(r - 1));
            grid->setCellText(r, rules::kEnable, QStringLiteral("Y"));
        }
        // The cursor starts on the Enable cell of the first rule row.
        grid->setCurrentGridCell(1, rules::kEnable);
        grid->scrollToTop();
    }

    // 5. A malformed parameter file is reported as such; otherwise a missing
    // payload size is warned about.
    if (!ports)
        m_context.services.messages->error(ports.error());
    else if (MaxPayloadSize == 0)
        m_context.services.messages->warning(m_context.strings[1242]);

    // 6. and 7. The rule file.
    loadRuleFile();

    // 8.
    Do_Copy_Uplink = false;
    Do_Copy_Downlink = false;
    ACG_LoRa_Uplink->setFocus();
}

// If the read fails, the grids keep the empty rows set by FormShow, and m_ruleFileUnreadable makes
// OK ask before replacing the file.
void TFLoRa_Set_Access::loadRuleFile() {
    const Result<RuleTables> tables = readRuleFile(m_context.ruleFilePath());
    m_ruleFileUnreadable = !tables.ok();
    if (!tables) {
        m_context.services.messages->error(tables.error());
        return;
    }
    QStringList lost;
    for (const RuleList list : {RuleList::Uplink, RuleList::Downlink}) {
        RuleGrid *grid = list == RuleList::Uplink ? ACG_LoRa_Uplink : ACG_LoRa_Downlink;
        const RuleRows &rows = tables->rows(list);
        // The capacity counts data rows only. QStringList::value returns an empty string past the
        // end of a row, so a file row of 3 texts fills uplink columns 1 to 3 and empties columns 4
        // to 9.
        const int capacity = grid->gridRowCount() - 1;
        for (int k = 0; k < rows.size() && k < capacity; ++k)
            for (int c = 1; c < grid->gridColumnCount(); ++c)
                grid->setCellText(k + 1, c, rows[k].value(c - 1));
        // Rows that do not fit would be dropped silently by the next OK.
        if (rowsBeyondGrid(rows, capacity) > 0)
            lost << rowsBeyondGridMessage(list, int(rows.size()), capacity, m_context.strings);
    }
    // Both lists share one warning, one line each.
    if (!lost.isEmpty())
        m_context.services.messages->warning(QStringLiteral("Warning!! ") +
                                             lost.join(QStringLiteral("\n")));
}

RuleTables TFLoRa_Set_Access::gridTables() const {
    RuleTables tables;
    tables.uplink = gridRows(*ACG_LoRa_Uplink);
    tables.downlink = gridRows(*ACG_LoRa_Downlink);
    return tables;
}

// All faults are collected, but only the first one is shown.
bool TFLoRa_Set_Access::Controllo_dati() {
    const QList<RuleFault> faults = checkRuleTables(
        gridTables(), PortSettings{MaxPayloadSize, FPortFixed}, m_context.strings);
    if (faults.isEmpty())
        return true;
    m_context.services.messages->error(faults.first().message);
    return false;
}

void TFLoRa_Set_Access::Btn_OKClick() {
    if (!Controllo_dati())
        return;
    // The confirmation is asked only after the tables pass the check, so a failed check never asks
    // it.
    if (m_ruleFileUnreadable && !m_context.services.messages->confirm(
                                    replaceUnreadableFileQuestion(m_context.ruleFilePath())))
        return;
    const Status saved = writeRuleFile(m_context.ruleFilePath(), gridTables());
    if (!saved) {
        // The window stays open with its edits; the old file is whole.
        m_context.services.messages->error(saved.error());
        return;
    }
    // The dialog closes only after the write has succeeded.
    accept();
}

// Any page other than the downlink page counts as uplink.
RuleGrid *TFLoRa_Set_Access::activeGrid() const {
    return PC_LoRa->currentWidget() == TS_LoRa_Downlink ? ACG_LoRa_Downlink : ACG_LoRa_Uplink;
}

void TFLoRa_Set_Access::Btn_DelRowClick() {
    RuleGrid *grid = activeGrid();
    const int row = grid->currentGridRow();
    // currentGridRow is 0 when there is no current cell, so each row button does nothing then.
    if (row < 1)
        return;
    // The question ends with the grid row number.
    if (!m_context.services.messages->confirm(m_context.strings[1249] + QString::number(row)))
        return;
    Grid_Delete_Row(row, *grid);
}

void TFLoRa_Set_Access::Btn_InsRowClick() {
    RuleGrid *grid = activeGrid();
    const int row = grid->currentGridRow();
    if (row >= 1)
        Grid_Insert_Row(row, *grid, true);
}

void TFLoRa_Set_Access::Btn_CopyRowClick() {
    RuleGrid *grid = activeGrid();
    const int row = grid->currentGridRow();
    if (row < 1)
        return;
    // The clipboard lives in the shared context. The flags record which table copied into it, so a
    // paste into the other table passes false.
    Grid_Copy_Row(*grid, row, m_context.rowClipboard);
    Do_Copy_Uplink = grid == ACG_LoRa_Uplink;
    Do_Copy_Downlink = grid == ACG_LoRa_Downlink;
}

void TFLoRa_Set_Access::Btn_PasteRowClick() {
    RuleGrid *grid = activeGrid();
    const int row = grid->currentGridRow();
    if (row < 1)
        return;
    const bool copied = grid == ACG_LoRa_Uplink ? Do_Copy_Uplink : Do_Copy_Downlink;
    Grid_Paste_Row(*grid, row, copied, m_context.rowClipboard, *m_context.services.messages,
                   m_context.strings);
}

void TFLoRa_Set_Access::ClickCell(RuleGrid *grid, int row, int column) {
    if (column == 0)
        grid->selectGridRow(row);
}

void TFLoRa_Set_Access::DblClickCell(RuleGrid *grid, int row, int column) {
    Grid_AutoSize_On_DblClick(*grid, row, column, m_context.settings.doubleClickAutoSize);
}

// Gives a hint only for the header row of the active grid and for column 1 on. The visible column
// is mapped to its real column, whose hint sits at real column - 1. QStringList::value returns an
// empty string for an index out of range.
QString TFLoRa_Set_Access::GridHint(RuleGrid *grid, int row, int column) const {
    if (grid != activeGrid() || row != 0 || column <= 0)
        return QString();
    const QStringList &hints = grid == ACG_LoRa_Uplink ? Hint_UpLink : Hint_DownLink;
    return hints.value(grid->realColumn(column) - 1);
}

} // namespace lf
