#pragma once

#include "lorawan/RuleFile.h"
#include "lorawan/RuleTables.h"
#include "ui/ConfiguratorDialog.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace lf {

class BufferMapStrip;
class RuleGrid;

// "Set LoRaWAN Access": edits the uplink and downlink rule tables and
// saves them to LoRaWAN_SetAccess.xml. Each showing reloads both project
// files; OK checks and saves, Cancel writes nothing.
class RuleTablesWindow : public ConfiguratorDialog {
    Q_OBJECT
public:
    explicit RuleTablesWindow(AppContext &context, QWidget *parent = nullptr);

    void Set_Lang() override;
    void FormShow() override;

    void Btn_OKClick();
    void Btn_DelRowClick();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();
    // True when both tables pass; otherwise shows the first fault.
    bool Controllo_dati();
    // A click on column 0 selects the row.
    void ClickCell(RuleGrid *grid, int row, int column);
    void DblClickCell(RuleGrid *grid, int row, int column);

    // The grid on the active tab.
    RuleGrid *activeGrid() const;

    QTabWidget *PC_LoRa = nullptr;
    QWidget *TS_LoRa_Uplink = nullptr;
    QWidget *TS_LoRa_Downlink = nullptr;
    RuleGrid *ACG_LoRa_Uplink = nullptr;
    RuleGrid *ACG_LoRa_Downlink = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_DelRow = nullptr;
    QPushButton *Btn_InsRow = nullptr;
    QPushButton *Btn_CopyRow = nullptr;
    QPushButton *Btn_PasteRow = nullptr;
    // Under the tables: where the enabled rules sit in the data buffer.
    BufferMapStrip *bufferMap = nullptr;

    int MaxPayloadSize = 0;
    bool FPortFixed = true;
    bool Do_Copy_Uplink = false;
    bool Do_Copy_Downlink = false;

protected:
    bool hasUnsavedEdits() const override;

private:
    // Brings the tab of a list to the front; its grid has the focus.
    RuleGrid *showTable(RuleList list);
    void setupGrid(RuleGrid *grid);
    void setupBufferMap();
    // The map outlines the rule of the current row of the active table.
    void followCurrentRow();
    // True while the grids replace a rule file that could not be read.
    bool m_ruleFileUnreadable = false;
    RuleTables gridTables() const;
    // The rows as the window opened with them, as gridTables() reads them.
    RuleTables m_opened;
    // Reads the rule file at each opening; parses it only when it changed.
    RuleFileReader m_ruleFile;
};

} // namespace lf
