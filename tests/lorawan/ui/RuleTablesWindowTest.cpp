/*
 * Drives the LoRaWAN rule tables window as a user would, through its grids, buttons, keys, mouse
 * and buffer map strip. Each test writes ParGen.xml and the rule file into the project, then opens
 * the window with a callback that acts on it and returns the dialog result. It then checks the
 * message boxes recorded in messages, whose answers are scripted beforehand, and the rule file
 * left on disk. The port mode read from ParGen.xml decides whether the FPort columns show and how
 * many rule rows each grid offers. Every grid edit must reach both the saved file and the map
 * drawn below the grids; the screenshot tests save images instead of asserting on them.
 */
#include "lorawan/ui/RuleTablesWindow.h"

#include "common/ToolMessages.h"
#include "lang/LanguageFile.h"
#include "lorawan/RuleCheck.h"
#include "lorawan/RuleFile.h"
#include "lorawan/RuleTables.h"
#include "lorawan/ui/BufferMapStrip.h"
#include "lorawan/ui/RuleGrid.h"
#include "support/core/ProgramRun.h"
#include "support/core/ProjectFiles.h"
#include "support/ui/WindowFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace lf {
namespace {

using test::RecordingMessageBoxes;
using Shown = RecordingMessageBoxes::Shown;

// Fixed ports: the FPort columns are hidden and each grid offers 256 rule rows.
const char *const kFixedPorts = "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size>"
                                "<LoRa_FPort>Fixed</LoRa_FPort></Par_Gen>";
// Blanks around variable still select variable ports, which show FPort and limit each grid to 223
// rule rows.
const char *const kVariablePorts = "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size>"
                                   "<LoRa_FPort> variable </LoRa_FPort></Par_Gen>";

// Three uplink rules, the third disabled, and two downlink rules, ending with the comment line the
// writer appends.
const char *const kSomeRules =
    "<LoRaWAN_Set_Access><LoRaWAN_Uplink>"
    "<row Enable=\"Y\" StartByte=\"0\" NumByte=\"10\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"N\" "
    "Time=\"\" FPort=\"1\" Mnemonic=\"Boiler temperatures\"/>"
    "<row Enable=\"Y\" StartByte=\"10\" NumByte=\"4\" OnChange=\"N\" OnCMD=\"Y\" OnTimer=\"Y\" "
    "Time=\"600\" FPort=\"2\" Mnemonic=\"Pump counters\"/>"
    "<row Enable=\"N\" StartByte=\"20\" NumByte=\"49\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"Y\" "
    "Time=\"86400\" FPort=\"3\" Mnemonic=\"Daily totals (off)\"/>"
    "</LoRaWAN_Uplink><LoRaWAN_Downlink>"
    "<row Enable=\"Y\" StartByte=\"512\" NumByte=\"2\" FPort=\"10\" Mnemonic=\"Set point\"/>"
    "<row Enable=\"Y\" StartByte=\"514\" NumByte=\"1\" FPort=\"11\" Mnemonic=\"Pump on/off\"/>"
    "</LoRaWAN_Downlink></LoRaWAN_Set_Access><!--SW_VERSION = 1.000-->\n";

class SetAccessTest : public test::ProjectWindowTest<RuleTablesWindow> {
protected:
    void writeParameters(const char *text) { writeProjectFile(QStringLiteral("ParGen.xml"), text); }
    void writeRules(const QByteArray &text) {
        writeProjectFile(QStringLiteral("LoRaWAN_SetAccess.xml"), text);
    }
    QByteArray rules() const { return projectFile(QStringLiteral("LoRaWAN_SetAccess.xml")); }
    // Every grid column of grid row r, the row number included; grid row 0 holds the column
    // titles.
    static QStringList row(const RuleGrid *grid, int r) {
        QStringList texts;
        for (int c = 0; c < grid->gridColumnCount(); ++c)
            texts << grid->cellText(r, c);
        return texts;
    }
    // The tooltip the header shows over the visible column that the user
    // counts as visibleColumn (column 0 the row numbers; hidden ones skipped).
    static QString headerTip(const RuleGrid *grid, int visibleColumn) {
        const QHeaderView *header = grid->horizontalHeader();
        int x = 0;
        // Adds up the widths of the visible sections before the wanted one, so x lands on its left
        // edge.
        for (int c = 0, visible = 0; visible < visibleColumn; ++c) {
            if (!header->isSectionHidden(c)) {
                x += header->sectionSize(c);
                ++visible;
            }
        }
        // A point two pixels inside the section, shifted by the header's scroll offset, picks the
        // logical column shown there.
        const int column = header->logicalIndexAt(x + 2 - header->offset());
        return grid->model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
    }
};

// Without ParGen.xml the window warns and treats ports as fixed: FPort is hidden and there are 257
// grid rows, the titles plus rules 0 to 255. The payload counts as 0, so the Number Byte limit is
// 0 minus 2 and a count of 1 fails on OK.
TEST_F(SetAccessTest, WithoutParameterFileWarnsHidesPortsAndOkFailsOnNumByte) {
    open([](RuleTablesWindow &w) {
        EXPECT_EQ(w.windowTitle(), "Set LoRaWAN Access");
        EXPECT_EQ(w.L_SW_Code->text(), "VOR8A31");
        // The grids' fixed client area, and the buffer map's strip below it.
        EXPECT_EQ(w.size(), QSize(900, 337 + 4 + w.bufferMap->height()));
        EXPECT_EQ(w.PC_LoRa->currentWidget(), w.TS_LoRa_Uplink);
        EXPECT_EQ(w.PC_LoRa->tabText(1), "LoRaWAN Downlink");
        EXPECT_EQ(w.Btn_PasteRow->text(), "Paste Row");
        EXPECT_EQ(w.Btn_PasteRow->toolTip(), "Paste the Copied Fields in the Selected Row");
        EXPECT_EQ(w.ACG_LoRa_Uplink->gridRowCount(), 257);
        EXPECT_EQ(w.ACG_LoRa_Downlink->gridRowCount(), 257);
        EXPECT_TRUE(w.ACG_LoRa_Uplink->isColumnHidden(8));
        EXPECT_TRUE(w.ACG_LoRa_Downlink->isColumnHidden(4));
        EXPECT_EQ(w.ACG_LoRa_Uplink->columnWidth(9), 280);
        EXPECT_EQ(w.ACG_LoRa_Downlink->columnWidth(5), 550);
        EXPECT_EQ(row(w.ACG_LoRa_Uplink, 0),
                  QStringList({"N", "Enable", "Start Byte", "Num. Byte", "On Change", "On CMD",
                               "On Timer", "Time (s)", "FPort", "Mnemonic"}));
        // The last grid row is rule 255, with Enable already Y and every other cell empty.
        EXPECT_EQ(row(w.ACG_LoRa_Uplink, 256),
                  QStringList({"255", "Y", "", "", "", "", "", "", "", ""}));
        w.ACG_LoRa_Uplink->setCellText(1, 2, "0");
        w.ACG_LoRa_Uplink->setCellText(1, 3, "1");
        return pressOk(w);
    });
    EXPECT_EQ(messages.shown,
              (QList<Shown>{{"warning", "Warning!! Max Payload Size not Set Up. Set it in "
                                        "\"Set Communication\" section"},
                            {"error", "Error row 1!! [LoraWAN Uplink] Number Byte must be "
                                      "between 0 and -2"}}));
    EXPECT_TRUE(window->isVisible() == false);
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_TRUE(rules().isEmpty()); // nothing written
}

// Variable ports: FPort shows, and each grid has 224 rows, the titles plus rules 0 to 222.
TEST_F(SetAccessTest, VariablePortsShowThePortColumnsAnd223RulesAndCheckThem) {
    writeParameters(kVariablePorts);
    writeRules(kSomeRules);
    open([](RuleTablesWindow &w) {
        EXPECT_FALSE(w.FPortFixed);
        EXPECT_EQ(w.MaxPayloadSize, 51);
        EXPECT_FALSE(w.ACG_LoRa_Uplink->isColumnHidden(8));
        EXPECT_FALSE(w.ACG_LoRa_Downlink->isColumnHidden(4));
        EXPECT_EQ(w.ACG_LoRa_Uplink->gridRowCount(), 224);
        EXPECT_EQ(w.ACG_LoRa_Downlink->cellText(223, 0), "222");
        // Each header shows its column's hint: visible column 8 is FPort here.
        EXPECT_EQ(headerTip(w.ACG_LoRa_Uplink, 8), "Port Field (1-223)");
        EXPECT_EQ(headerTip(w.ACG_LoRa_Downlink, 4), "Port Field (1-223)");
        // Setting downlink rule 1's port past 223 makes OK fail.
        w.ACG_LoRa_Downlink->setCellText(2, 4, "224");
        return pressOk(w);
    });
    EXPECT_EQ(messages.texts(),
              QStringList{"Error row 2!! [LoraWAN Downlink] FPort must be between 1 and 223"});
    // No save happened, so the file keeps its exact bytes.
    EXPECT_EQ(rules(), kSomeRules);

    // The next showing follows the parameter file of that moment.
    writeParameters(kFixedPorts);
    // Fixed ports again: the downlink port cell still holds 11 from the file, though its column is
    // hidden.
    open([](RuleTablesWindow &w) {
        EXPECT_TRUE(w.ACG_LoRa_Uplink->isColumnHidden(8));
        EXPECT_EQ(w.ACG_LoRa_Uplink->gridRowCount(), 257);
        EXPECT_EQ(row(w.ACG_LoRa_Uplink, 256),
                  QStringList({"255", "Y", "", "", "", "", "", "", "", ""}));
        EXPECT_EQ(w.ACG_LoRa_Downlink->cellText(2, 4), "11");
        return int(QDialog::Rejected);
    });
}

// Rows 1 to 3 hold the file's rules. Row 4 is filled as a disabled row of nonsense, row 5 stays
// blank, and row 6 gets values, so rule 4's blank Start Byte would cut off rule 5.
TEST_F(SetAccessTest, SaveThenShowAgainReproducesEveryCellAndKeepsHiddenPorts) {
    writeParameters(kFixedPorts);
    writeRules(kSomeRules);
    QList<QStringList> before;
    EXPECT_EQ(open([&](RuleTablesWindow &w) {
                  // With the port hidden, visible column 8 is the Mnemonic.
                  EXPECT_EQ(headerTip(w.ACG_LoRa_Uplink, 8),
                            "Insert a description of the LoRaWAN Uplink Rule");
                  EXPECT_EQ(w.ACG_LoRa_Uplink->cellText(2, 8), "2"); // kept while hidden
                  // A disabled row of nonsense is saved as it is; a rule below the
                  // first blank Start Byte would be dropped, so OK refuses, shows the
                  // blank row and names it.
                  for (int c = 1; c <= 9; ++c)
                      w.ACG_LoRa_Uplink->setCellText(4, c, c == 1 ? "N" : " x ");
                  // Grid row 6 is rule 5, just below the blank rule 4.
                  w.ACG_LoRa_Uplink->setCellText(6, 2, "99999");
                  w.ACG_LoRa_Uplink->setCellText(6, 3, "99999");
                  w.PC_LoRa->setCurrentWidget(w.TS_LoRa_Downlink);
                  // OK is refused and brings the uplink table back to the front, though the
                  // downlink tab was showing, with grid row 5 current.
                  EXPECT_EQ(pressOk(w), QDialog::Rejected);
                  EXPECT_EQ(w.activeGrid(), w.ACG_LoRa_Uplink);
                  EXPECT_EQ(w.ACG_LoRa_Uplink->currentGridRow(), 5);
                  EXPECT_EQ(messages.texts(),
                            QStringList{"LoRaWAN Uplink: rule 4 has no Start Byte, but 1 rule "
                                        "follows it, and saving ends the table at the first row "
                                        "without Start Byte. Fill in its Start Byte or delete "
                                        "the row."});
                  messages.shown.clear();
                  // Without a Start Byte, what is left below is no rule and stays unsaved.
                  w.ACG_LoRa_Uplink->setCellText(6, 2, "");
                  for (int r = 1; r < 6; ++r)
                      before << row(w.ACG_LoRa_Uplink, r);
                  return pressOk(w);
              }),
              QDialog::Accepted);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
    // The disabled row is saved untrimmed and unchecked. Row 6's count of 99999, below the blank
    // row, is not saved.
    EXPECT_TRUE(rules().contains("<row Enable=\"N\" StartByte=\" x \" NumByte=\" x \""));
    EXPECT_FALSE(rules().contains("99999"));

    // Reopening reproduces rows 1 to 5; row 6 is empty again, since its count was never saved.
    open([&](RuleTablesWindow &w) {
        for (int r = 1; r < 6; ++r)
            EXPECT_EQ(row(w.ACG_LoRa_Uplink, r), before[r - 1]) << r;
        EXPECT_EQ(row(w.ACG_LoRa_Uplink, 6),
                  QStringList({"5", "Y", "", "", "", "", "", "", "", ""}));
        // Downlink rule 1 keeps its FPort 11 through the save while the column is hidden.
        EXPECT_EQ(row(w.ACG_LoRa_Downlink, 2),
                  QStringList({"1", "Y", "514", "1", "11", "Pump on/off"}));
        return int(QDialog::Rejected);
    });
}

// 256 uplink rules under variable ports: only 223 fit, so a single warning tells of the 33 rows
// left out.
TEST_F(SetAccessTest, RowsThatDoNotFitAreAnnouncedAndCancelKeepsThem) {
    writeParameters(kVariablePorts);
    RuleTables tables;
    tables.uplink = RuleRows(256, QStringList{"Y", "0", "1", "N", "N", "N", "", "1", "r"});
    // Written with writeRuleFile, so the file is in the writer's own form.
    ASSERT_TRUE(writeRuleFile(home.file("PROJECTS/Plant/LoRaWAN_SetAccess.xml"), tables).ok());
    const QByteArray saved = rules();
    open([](RuleTablesWindow &w) {
        // Rule 222, the last that fits, is shown in grid row 223.
        EXPECT_EQ(w.ACG_LoRa_Uplink->cellText(223, 9), "r");
        w.Btn_Cancel->click();
        return w.result();
    });
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, "warning");
    EXPECT_TRUE(messages.shown[0].text.startsWith("Warning!! LoRaWAN Uplink: the file holds 256 "
                                                  "rows but the table can show only 223"))
        << messages.shown[0].text.toStdString();
    EXPECT_TRUE(messages.shown[0].text.contains("33 rows")) << messages.shown[0].text.toStdString();
    // Cancel writes nothing, so the 33 rules beyond the grid stay in the file.
    EXPECT_EQ(rules(), saved);
}

TEST_F(SetAccessTest, MalformedFilesAreReportedWithTheirPlaceAndNothingIsWritten) {
    // Par_Gen is never closed, so the error points at the end of input on the third line.
    writeParameters("<Par_Gen>\n<LoRa_FPort>Variable</LoRa_FPort>\n");
    writeRules("<LoRaWAN_Set_Access>\n<LoRaWAN_Uplink>\n<row Enable=\"Y\"\n");
    open([](RuleTablesWindow &w) {
        // The rule file's rows stay as an empty table.
        EXPECT_EQ(w.ACG_LoRa_Uplink->cellText(1, 2), "");
        w.Btn_Cancel->click();
        return w.result();
    });
    // One error per file, parameters first, and nothing else.
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0].kind, "error");
    EXPECT_TRUE(messages.shown[0].text.contains("ParGen.xml"));
    EXPECT_TRUE(messages.shown[0].text.contains("line 3")) << messages.shown[0].text.toStdString();
    EXPECT_EQ(messages.shown[1].kind, "error");
    EXPECT_TRUE(messages.shown[1].text.contains("LoRaWAN_SetAccess.xml"));
    EXPECT_TRUE(messages.shown[1].text.contains("line 4")) << messages.shown[1].text.toStdString();
    EXPECT_EQ(rules(), "<LoRaWAN_Set_Access>\n<LoRaWAN_Uplink>\n<row Enable=\"Y\"\n");

    // OK asks before it replaces the unreadable rule file; No keeps it.
    messages.shown.clear();
    // The single scripted answer is No to the question about replacing the file.
    messages.answers = {false};
    open([](RuleTablesWindow &w) {
        w.Btn_OK->click();
        EXPECT_TRUE(w.isVisible());
        w.Btn_Cancel->click();
        return w.result();
    });
    // The two read errors appear again, followed by the question about replacing the unreadable
    // file.
    ASSERT_EQ(messages.shown.size(), 3);
    EXPECT_EQ(messages.shown[2].kind, "confirm");
    EXPECT_TRUE(messages.shown[2].text.contains("LoRaWAN_SetAccess.xml"));
    // The replace question has No as its default.
    EXPECT_EQ(messages.askedWithNoByDefault, QStringList{messages.shown[2].text});
    EXPECT_EQ(rules(), "<LoRaWAN_Set_Access>\n<LoRaWAN_Uplink>\n<row Enable=\"Y\"\n");
}

// Delete asks first, with No as the default. Yes removes grid row 1, and the rows below move up
// and are renumbered, so row 1 then shows N 0 with the former second rule. Insert adds an empty
// row with Enable Y at the current row.
TEST_F(SetAccessTest, RowButtonsWorkOnTheActiveGridAndPasteStaysInItsGrid) {
    writeParameters(kFixedPorts);
    writeRules(kSomeRules);
    open([this](RuleTablesWindow &w) {
        RuleGrid *up = w.ACG_LoRa_Uplink;
        const QStringList second = row(up, 2);
        up->setCurrentGridCell(1, 2);
        messages.answers = {false};
        w.Btn_DelRow->click(); // No: unchanged
        EXPECT_EQ(row(up, 2), second);
        w.Btn_DelRow->click(); // Yes
        // Column 0 is the row number, so rows are compared from column 1 on.
        EXPECT_EQ(row(up, 1).mid(1), second.mid(1));
        EXPECT_EQ(row(up, 1).first(), "0");

        w.Btn_InsRow->click();
        EXPECT_EQ(row(up, 1), QStringList({"0", "Y", "", "", "", "", "", "", "", ""}));
        EXPECT_EQ(row(up, 2).mid(1), second.mid(1));

        up->setCurrentGridCell(2, 3);
        w.Btn_CopyRow->click();
        // Copy records which grid the row came from.
        EXPECT_TRUE(w.Do_Copy_Uplink);
        EXPECT_FALSE(w.Do_Copy_Downlink);
        up->setCurrentGridCell(1, 3);
        w.Btn_PasteRow->click(); // row 1 holds only check boxes: no question
        EXPECT_EQ(row(up, 1).mid(1), second.mid(1));

        w.PC_LoRa->setCurrentWidget(w.TS_LoRa_Downlink);
        const QStringList downFirst = row(w.ACG_LoRa_Downlink, 1);
        w.ACG_LoRa_Downlink->setCurrentGridCell(1, 2);
        // The clipboard came from the uplink grid, so pasting into the downlink grid is refused
        // with an error and the row is unchanged.
        w.Btn_PasteRow->click();
        EXPECT_EQ(row(w.ACG_LoRa_Downlink, 1), downFirst);
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(messages.shown,
              (QList<Shown>{{"confirm", "Are you sure to delete the Row number 1"},
                            {"confirm", "Are you sure to delete the Row number 1"},
                            {"error", "Error!!! Copy a valid row before Paste it"}}));
    // A reflex Enter keeps the row.
    EXPECT_EQ(messages.askedWithNoByDefault,
              QStringList(2, "Are you sure to delete the Row number 1"));
}

// Pasting over a row that holds a rule asks first, with No as the default. The first answer, No,
// keeps the row; the second, Yes, overwrites it.
TEST_F(SetAccessTest, PasteAsksBeforeOverwritingARowInUseAndRefusesAForeignClipboard) {
    writeParameters(kFixedPorts);
    writeRules(kSomeRules);
    open([this](RuleTablesWindow &w) {
        RuleGrid *up = w.ACG_LoRa_Uplink;
        const QStringList first = row(up, 1);
        const QStringList second = row(up, 2);
        up->setCurrentGridCell(1, 2);
        w.Btn_CopyRow->click();
        up->setCurrentGridCell(2, 2);
        messages.answers = {false, true};
        w.Btn_PasteRow->click(); // No: the row stays
        EXPECT_EQ(row(up, 2), second);
        w.Btn_PasteRow->click(); // Yes
        EXPECT_EQ(row(up, 2).mid(1), first.mid(1));

        // A clipboard of another shape is refused, whatever the row holds.
        context.rowClipboard = {"Y", "0", "1"};
        up->setCurrentGridCell(5, 2);
        w.Btn_PasteRow->click();
        // Grid row 5 is rule 4, which is empty and stays so.
        EXPECT_EQ(row(up, 5), QStringList({"4", "Y", "", "", "", "", "", "", "", ""}));
        return int(QDialog::Rejected);
    });
    const Shown overwrite{"confirm", "Row Already used. Do you want to overwrite the values?"};
    EXPECT_EQ(messages.shown,
              (QList<Shown>{overwrite,
                            overwrite,
                            {"error", "Error in the Copy values!!! Copy a valid row before "
                                      "Paste it"}}));
    EXPECT_EQ(messages.askedWithNoByDefault, QStringList(2, overwrite.text));
}

TEST_F(SetAccessTest, ClicksKeysAndDoubleClicksOnTheGrid) {
    writeParameters(kFixedPorts);
    writeRules(kSomeRules);
    open([this](RuleTablesWindow &w) {
        RuleGrid *up = w.ACG_LoRa_Uplink;
        // A click on the N cell selects that row.
        QTest::mouseClick(up->viewport(), Qt::LeftButton, {},
                          up->visualRect(up->model()->index(2, 0)).center());
        // Model rows are grid rows minus 1, so model row 2 is grid row 3.
        EXPECT_EQ(up->currentGridRow(), 3);
        const QList<QTableWidgetSelectionRange> ranges = up->selectedRanges();
        EXPECT_EQ(ranges.size(), 1);
        for (const QTableWidgetSelectionRange &range : ranges) {
            EXPECT_EQ(range.topRow(), 2);
            EXPECT_EQ(range.bottomRow(), 2);
            EXPECT_EQ(range.columnCount(), up->columnCount());
        }

        // A click on a check box toggles its "Y"/"N" text.
        QTest::mouseClick(up->viewport(), Qt::LeftButton, {},
                          up->visualRect(up->model()->index(0, 4)).center());
        // Model row 0 is grid row 1, whose On Change was Y in the file.
        EXPECT_EQ(up->cellText(1, 4), "N");

        // Enter jumps only with the option on, skipping the hidden port column
        // and wrapping from the last row to row 1.
        up->setCurrentGridCell(256, 7);
        QTest::keyClick(up, Qt::Key_Return);
        EXPECT_EQ(up->currentColumn(), 7);
        context.settings.enableJumpFieldTables = true;
        QTest::keyClick(up, Qt::Key_Return);
        EXPECT_EQ(up->currentColumn(), 9);
        QTest::keyClick(up, Qt::Key_Return);
        // From the last visible column of the last row, Enter wraps to row 1, column 1, Enable.
        EXPECT_EQ(up->currentGridRow(), 1);
        EXPECT_EQ(up->currentColumn(), 1);
        // Enter that ends an in-place edit jumps too, exactly one cell, also
        // once the editor's own queued closing has run.
        up->setCurrentGridCell(1, 2);
        // The key opens an editor, so Return has to go to the editor widget that now holds the
        // focus.
        QTest::keyClick(up, Qt::Key_7);
        QTest::keyClick(up->focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(up->cellText(1, 2), "7");
        // One column further, not two, even after the queued close has run.
        EXPECT_EQ(up->currentColumn(), 3);
        up->setCurrentGridCell(1, 9);
        QTest::keyClick(up, Qt::Key_P);
        // Key_P without Shift types p, so the cell reads pump.
        QTest::keyClicks(up->focusWidget(), "ump");
        QTest::keyClick(up->focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(up->cellText(1, 9), "pump");
        // Column 9 is the last visible one, so the jump moves to the next row's first data column.
        EXPECT_EQ(up->currentGridRow(), 2);
        EXPECT_EQ(up->currentColumn(), 1);

        // A double click on a header fits the column only with the option on.
        up->setCellText(5, 9, QString(120, 'W'));
        // Grid row 0 is the title row. With auto size off, neither the header's signal nor the
        // double click changes the width.
        w.DblClickCell(up, 0, 9);
        Q_EMIT up->horizontalHeader()->sectionHandleDoubleClicked(9);
        EXPECT_EQ(up->columnWidth(9), 280);
        context.settings.doubleClickAutoSize = true;
        // A double click on a data row never fits the column.
        w.DblClickCell(up, 5, 9);
        EXPECT_EQ(up->columnWidth(9), 280);
        w.DblClickCell(up, 0, 9);
        // On the title row the column widens to at least the width of the 120 W characters.
        EXPECT_GT(up->columnWidth(9), up->fontMetrics().horizontalAdvance(QString(120, 'W')) - 1);
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
}

// Items exist only where a cell has text; a fill or a row move emits dataChanged once per action;
// and cells without an item behave like the rest.
TEST_F(SetAccessTest, OnlyCellsWithTextHaveItemsAndAFillOrARowMoveIsOneNotice) {
    writeParameters(kFixedPorts);
    writeRules(kSomeRules);
    int notices = 0;
    // Counts dataChanged on the grid's model; the connections are kept so they can be cut at the
    // end.
    const auto countNotices = [&](RuleGrid *grid) {
        return QObject::connect(grid->model(), &QAbstractItemModel::dataChanged,
                                [&notices] { ++notices; });
    };
    // Grid row r maps to item row r minus 1, so below the titles an item must exist exactly where
    // the cell text is non-empty.
    const auto itemsMatchTexts = [](const RuleGrid *grid) {
        for (int r = 1; r < grid->gridRowCount(); ++r)
            for (int c = 0; c < grid->gridColumnCount(); ++c)
                if ((grid->item(r - 1, c) != nullptr) != !grid->cellText(r, c).isEmpty())
                    return false;
        return true;
    };
    // The first opening only creates the window, so the counters can be connected before the next
    // opening fills the grids.
    open([](RuleTablesWindow &) { return int(QDialog::Rejected); });
    const QMetaObject::Connection up = countNotices(window->ACG_LoRa_Uplink);
    const QMetaObject::Connection down = countNotices(window->ACG_LoRa_Downlink);
    open([&](RuleTablesWindow &w) {
        // Each grid is filled with one notice.
        EXPECT_EQ(notices, 2);
        RuleGrid *grid = w.ACG_LoRa_Uplink;
        EXPECT_TRUE(itemsMatchTexts(grid));
        EXPECT_TRUE(itemsMatchTexts(w.ACG_LoRa_Downlink));
        EXPECT_EQ(row(grid, 4), QStringList({"3", "Y", "", "", "", "", "", "", "", ""}));

        notices = 0;
        grid->setCurrentGridCell(1, 2);
        w.Btn_InsRow->click();
        EXPECT_EQ(notices, 1);
        // Yes to the delete question.
        messages.answers = {true};
        w.Btn_DelRow->click();
        EXPECT_EQ(notices, 2);
        EXPECT_TRUE(itemsMatchTexts(grid));

        // Cells without an item behave as before: a text cell takes what is
        // typed, an empty check box ticks, row numbers and check boxes take
        // no typing.
        grid->setFocus();
        grid->setCurrentGridCell(5, 7);
        QTest::keyClick(grid, Qt::Key_4);
        QTest::keyClick(grid->focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->cellText(5, 7), "4");
        // The cell that was typed into now has an item, editable like any other text cell.
        EXPECT_EQ(grid->item(4, 7)->flags(),
                  Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        // Model row 4, column 4 is grid row 5's On Change, which is empty until the click ticks
        // it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(4, 4)).center());
        EXPECT_EQ(grid->cellText(5, 4), "Y");
        // Column 0 shows row numbers and column 5 is On CMD, a check box, so neither opens an
        // editor for a typed 8.
        for (int column : {0, 5}) {
            grid->setFocus();
            grid->setCurrentGridCell(6, column);
            QTest::keyClick(grid, Qt::Key_8);
            EXPECT_EQ(grid->focusWidget(), grid) << column; // no editor took the key
            EXPECT_EQ(grid->cellText(6, column), column == 0 ? "5" : "") << column;
        }
        return int(QDialog::Rejected);
    });
    // The counters capture notices by reference, so they are disconnected before it goes out of
    // scope.
    QObject::disconnect(up);
    QObject::disconnect(down);
}

// Without a rule file the tables open empty. The close box asks only while the grids differ from
// what was loaded, and the scripted No keeps the window open.
TEST_F(SetAccessTest, TheCloseBoxAsksBeforeDroppingEditedRules) {
    writeParameters(kFixedPorts);
    messages.answers = {false};
    open([&](RuleTablesWindow &w) {
        w.ACG_LoRa_Downlink->setCellText(1, 2, "12");
        w.close();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(messages.shown.size(), 1);
        w.ACG_LoRa_Downlink->setCellText(1, 2, ""); // undone: nothing to lose
        w.close();
        EXPECT_FALSE(w.isVisible());
        return w.result();
    });
    // Only the first close asked.
    EXPECT_EQ(messages.shown.size(), 1);
}

// Downlink row 2's count of 50 exceeds the limit of 49 that payload 51 gives. OK brings the
// downlink table to the front with that cell current, though the uplink tab was showing.
TEST_F(SetAccessTest, AFaultShowsItsTableAndCell) {
    writeParameters(kFixedPorts);
    messages.answers = {true};
    open([&](RuleTablesWindow &w) {
        w.ACG_LoRa_Downlink->setCellText(1, rules::kStartByte, "0");
        w.ACG_LoRa_Downlink->setCellText(1, rules::kNumByte, "1");
        w.ACG_LoRa_Downlink->setCellText(2, rules::kStartByte, "0");
        w.ACG_LoRa_Downlink->setCellText(2, rules::kNumByte, "50"); // limit 49
        w.PC_LoRa->setCurrentWidget(w.TS_LoRa_Uplink);
        w.Btn_OK->click();
        EXPECT_EQ(w.activeGrid(), w.ACG_LoRa_Downlink);
        EXPECT_EQ(w.ACG_LoRa_Downlink->currentGridRow(), 2);
        EXPECT_EQ(w.ACG_LoRa_Downlink->currentColumn(), rules::kNumByte);
        return int(QDialog::Rejected);
    });
}

TEST_F(SetAccessTest, TheKeyboardLeavesTheGridsAndReachesEverything) {
    writeParameters(kFixedPorts);
    open([](RuleTablesWindow &w) {
        RuleGrid *up = w.ACG_LoRa_Uplink;
        up->setFocus();
        // Tab at the last visible cell leaves the grid for the buttons.
        up->setCurrentGridCell(up->gridRowCount() - 1, rules::kUplinkMnemonic);
        QTest::keyClick(up, Qt::Key_Tab);
        EXPECT_NE(w.focusWidget(), up);
        // Shift+Tab from the first cell leaves it too, instead of wrapping.
        up->setFocus();
        up->setCurrentGridCell(1, rules::kEnable);
        QTest::keyClick(up, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_NE(w.focusWidget(), up);
        // Inside, Tab goes from cell to cell.
        up->setFocus();
        up->setCurrentGridCell(1, rules::kEnable);
        QTest::keyClick(up, Qt::Key_Tab);
        EXPECT_EQ(w.focusWidget(), up);
        EXPECT_EQ(up->currentColumn(), rules::kStartByte);
        // Ctrl+Tab and Ctrl+Shift+Tab leave the grid from any cell, as in a
        // multi-line editor, and keep the table.
        QTest::keyClick(up, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_NE(w.focusWidget(), up);
        EXPECT_EQ(w.PC_LoRa->currentWidget(), w.TS_LoRa_Uplink);
        up->setFocus();
        QTest::keyClick(up, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_NE(w.focusWidget(), up);
        EXPECT_EQ(w.PC_LoRa->currentWidget(), w.TS_LoRa_Uplink);
        // Ctrl+PageDown and Ctrl+PageUp switch the tables.
        up->setFocus();
        QTest::keyClick(up, Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(w.PC_LoRa->currentWidget(), w.TS_LoRa_Downlink);
        QTest::keyClick(w.ACG_LoRa_Downlink, Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(w.PC_LoRa->currentWidget(), w.TS_LoRa_Uplink);
        // Enter on a focused button presses it.
        w.Btn_Cancel->setFocus();
        QTest::keyClick(w.Btn_Cancel, Qt::Key_Return);
        EXPECT_FALSE(w.isVisible());
        return w.result();
    });
}

// Tab walks the table as far as it is used, not through 256 rows; the row
// numbers never take the cursor.
TEST_F(SetAccessTest, TabWalksTheUsedRowsAndTheRowNumbersTakeNoCursor) {
    writeParameters(kFixedPorts);
    writeRules(kSomeRules); // uplink rules 0 to 2: grid rows 1 to 3
    open([](RuleTablesWindow &w) {
        RuleGrid *up = w.ACG_LoRa_Uplink;
        const int mnemonic = rules::kUplinkMnemonic; // the last visible column
        // The three uplink rules fill grid rows 1 to 3, so the walk ends at row 3.
        EXPECT_EQ(up->lastUsedGridRow(), 3);
        struct Case {
            const char *what;
            int row, column;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int toRow, toColumn; // 0, 0: the focus has left the grid
        };
        // Row 7 lies below the used rows: Tab still walks within it and leaves at its end. Home
        // keeps the row and Ctrl+Home goes to row 1; both land on Enable, never on the row number.
        const Case cases[] = {
            {"Tab wraps past the row numbers", 2, mnemonic, Qt::Key_Tab, {}, 3, rules::kEnable},
            {"Tab leaves after the last used row", 3, mnemonic, Qt::Key_Tab, {}, 0, 0},
            {"below the table Tab ends with the row", 7, mnemonic, Qt::Key_Tab, {}, 0, 0},
            {"below the table Tab walks the row",
             7,
             rules::kEnable,
             Qt::Key_Tab,
             {},
             7,
             rules::kStartByte},
            {"Shift+Tab wraps past the row numbers", 2, rules::kEnable, Qt::Key_Backtab,
             Qt::ShiftModifier, 1, mnemonic},
            {"Shift+Tab leaves before the first cell", 1, rules::kEnable, Qt::Key_Backtab,
             Qt::ShiftModifier, 0, 0},
            {"Ctrl+Home", 3, rules::kNumByte, Qt::Key_Home, Qt::ControlModifier, 1, rules::kEnable},
            {"Home", 3, rules::kNumByte, Qt::Key_Home, {}, 3, rules::kEnable},
            {"Left at the first data column",
             2,
             rules::kEnable,
             Qt::Key_Left,
             {},
             2,
             rules::kEnable},
        };
        for (const Case &c : cases) {
            up->setFocus();
            up->setCurrentGridCell(c.row, c.column);
            QTest::keyClick(up, c.key, c.modifiers);
            // A target of 0, 0 means only that the focus has left the grid.
            if (c.toRow == 0) {
                EXPECT_NE(w.focusWidget(), up) << c.what;
                continue;
            }
            EXPECT_EQ(w.focusWidget(), up) << c.what;
            EXPECT_EQ(up->currentGridRow(), c.toRow) << c.what;
            EXPECT_EQ(up->currentColumn(), c.toColumn) << c.what;
        }

        // Entering by Tab starts at the first cell; by Shift+Tab at the last
        // cell of the used rows. (Focus events need the window active.)
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        // The current cell before entering is row 5, column 3, so a jump to the first or last cell
        // can be seen.
        up->setCurrentGridCell(5, 3);
        w.Btn_OK->setFocus();
        up->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(up->currentGridRow(), 1);
        EXPECT_EQ(up->currentColumn(), rules::kEnable);
        w.Btn_OK->setFocus();
        up->setFocus(Qt::BacktabFocusReason);
        EXPECT_EQ(up->currentGridRow(), 3);
        EXPECT_EQ(up->currentColumn(), mnemonic);

        // Tab in the editor of the last cell keeps the text and leaves.
        up->setCurrentGridCell(3, mnemonic);
        // Opens the editor directly; it is the QLineEdit inside the grid's viewport.
        up->edit(up->currentIndex());
        QLineEdit *editor = up->viewport()->findChild<QLineEdit *>();
        // Without an editor the steps below cannot run, so the callback records a failure and
        // returns.
        if (!editor) {
            ADD_FAILURE() << "no editor";
            return int(QDialog::Rejected);
        }
        editor->selectAll();
        QTest::keyClicks(editor, "Totals");
        QTest::keyClick(editor, Qt::Key_Tab);
        EXPECT_EQ(up->cellText(3, mnemonic), "Totals");
        EXPECT_NE(w.focusWidget(), up);
        EXPECT_NE(w.focusWidget(), editor);
        return int(QDialog::Rejected);
    });
}

// 256 rules fill the table: Insert Row would push the last one off, and OK
// would then save without it.
TEST_F(SetAccessTest, InsertRowIsRefusedWhenTheLastRowHoldsARule) {
    writeParameters(kFixedPorts);
    QList<test::Row> up;
    QList<test::Row> down;
    // Fixed ports offer kFixedPortRuleRows rule rows, and every one is filled.
    for (int n = 0; n < rules::kFixedPortRuleRows; ++n) {
        // This test::uplinkRow builds attribute name and value pairs for ruleXml, with enable,
        // start and count first.
        up << test::uplinkRow("Y", QString::number(n), "1");
        down << test::downlinkRow("Y", QString::number(n), "1");
    }
    down.last() = {{"Mnemonic", "only a name"}}; // in use too, though no rule yet
    writeRules(test::ruleXml(up, down));
    open([this](RuleTablesWindow &w) {
        for (RuleGrid *grid : {w.ACG_LoRa_Uplink, w.ACG_LoRa_Downlink}) {
            // Each grid's parent is its tab page, so this brings that table to the front for the
            // buttons.
            w.PC_LoRa->setCurrentWidget(grid->parentWidget());
            const int last = grid->gridRowCount() - 1;
            const QStringList lastRow = row(grid, last);
            const QStringList firstRow = row(grid, 1);
            // Insert at row 1 is refused, so both the last row and the first stay as they were.
            grid->setCurrentGridCell(1, rules::kStartByte);
            w.Btn_InsRow->click();
            EXPECT_EQ(row(grid, last), lastRow);
            EXPECT_EQ(row(grid, 1), firstRow);
        }
        const QString refused = "%1: the last row (N 255) is in use, and Insert Row would push "
                                "its rule off the table. Delete a row first.";
        EXPECT_EQ(messages.shown, (QList<Shown>{{"warning", refused.arg("LoRaWAN Uplink")},
                                                {"warning", refused.arg("LoRaWAN Downlink")}}));
        // Once the last row is empty, Insert Row works again.
        RuleGrid *down = w.ACG_LoRa_Downlink;
        // With its mnemonic cleared, the last downlink row is empty, so an insert may push it off.
        down->setCellText(down->gridRowCount() - 1, rules::kDownlinkMnemonic, "");
        messages.shown.clear();
        w.Btn_InsRow->click();
        EXPECT_TRUE(messages.shown.isEmpty());
        EXPECT_EQ(down->cellText(1, rules::kStartByte), "");
        EXPECT_EQ(down->cellText(2, rules::kStartByte), "0");
        // The new row needs a Start Byte, or it would end the table and drop every rule after it
        // on save.
        down->setCellText(1, rules::kStartByte, "300");
        down->setCellText(1, rules::kNumByte, "1");
        return pressOk(w);
    });
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.shown.isEmpty());
    const Result<RuleTables> saved = readRuleFile(context.ruleFilePath());
    ASSERT_TRUE(saved.ok());
    // The uplink table is untouched: 256 rules, the last with Start Byte 255. The downlink table
    // holds the new rule and rules 0 to 254; the emptied last row was pushed off.
    EXPECT_EQ(saved->uplink.size(), rules::kFixedPortRuleRows);
    EXPECT_EQ(cellOf(saved->uplink.last(), rules::kStartByte), "255");
    EXPECT_EQ(saved->downlink.size(), rules::kFixedPortRuleRows);
}

// The point in the middle of the bar of a rule.
QPoint barCentre(const BufferMapStrip &strip, RuleList list, int n) {
    // Flooring keeps x inside a bar of fractional width. A missing bar fails the test and returns
    // the origin.
    for (const MapBar &bar : strip.drawing().bars()) {
        if (bar.rule->list == list && bar.rule->n == n)
            return QPoint(int(std::floor(bar.rect.x + bar.rect.width / 2)),
                          int(bar.rect.y + bar.rect.height / 2));
    }
    ADD_FAILURE() << "no bar for rule " << n;
    return QPoint();
}

// Disabled rules draw no bar, and the map follows every change in the grids, even typing that is
// not yet committed.
TEST_F(SetAccessTest, TheBufferMapFollowsEveryEditAndAClickOnABarSelectsItsRow) {
    writeParameters(kFixedPorts);
    writeRules(kSomeRules);
    open([](RuleTablesWindow &w) {
        BufferMapStrip &strip = *w.bufferMap;
        // The disabled uplink rule 2 has no bar.
        EXPECT_EQ(strip.map().rules.size(), 4);
        EXPECT_FALSE(strip.map().hasWarnings());
        // The last rule, downlink at 514 with one byte, ends the drawing at byte 515.
        EXPECT_EQ(strip.drawing().endByte(), 515);

        // The bar follows every key typed into a cell, and goes back when the
        // edit is dropped with Esc.
        RuleGrid &up = *w.ACG_LoRa_Uplink;
        up.setCurrentGridCell(2, 2);
        up.edit(up.currentIndex());
        auto *editor = up.viewport()->findChild<QLineEdit *>();
        if (!editor) {
            ADD_FAILURE() << "no editor";
            return int(QDialog::Rejected);
        }
        editor->selectAll();
        // Each keystroke reaches the map before the edit is committed: first 10, then 100.
        QTest::keyClicks(editor, "10");
        EXPECT_EQ(strip.map().rules[1].firstByte, 10);
        QTest::keyClicks(editor, "0");
        EXPECT_EQ(strip.map().rules[1].firstByte, 100);
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Esc drops the typing: the cell keeps 10, and the map returns to it.
        EXPECT_EQ(up.cellText(2, 2), "10");
        EXPECT_EQ(strip.map().rules[1].firstByte, 10);

        // A Start Byte set moves the bar at once and the overlap shows in the
        // warning colour; OK is not refused for it.
        w.ACG_LoRa_Uplink->setCellText(2, 2, "5");
        // Rule 1 now covers the four bytes 5 to 8, inside rule 0's bytes 0 to 9, which makes one
        // overlap.
        EXPECT_EQ(strip.map().overlaps.size(), 1);
        const MapMark &mark = strip.drawing().overlapMarks().first();
        EXPECT_EQ(mark.firstByte, 5);
        EXPECT_EQ(mark.lastByte, 8);
        // Moving to another row keeps the current-rule outline off the overlap, so the pixel shows
        // the mark's own colour.
        w.ACG_LoRa_Uplink->setCurrentGridCell(3, 2); // no outline over the overlap
        const QImage painted = strip.grab().toImage();
        // A point one pixel right of and two below the mark's corner lies inside it.
        const QPoint inMark(int(mark.rect.x) + 1, int(mark.rect.y) + 2);
        EXPECT_EQ(painted.pixelColor(inMark), QColor::fromRgb(mapcolours::kWarning));
        // The tooltip's first line is skipped; the rest lists each lane at that byte, then the
        // overlap warning.
        EXPECT_EQ(strip.toolTipAt(inMark).split(u'\n').mid(1),
                  QStringList({"LoRaWAN Uplink rule 0: bytes 0 to 9 Boiler temperatures",
                               "LoRaWAN Uplink rule 1: bytes 5 to 8 Pump counters",
                               "LoRaWAN Downlink: no rule",
                               "Warning!! LoRaWAN Uplink: bytes 5 to 8 are covered by more than "
                               "one rule: N 0, 1"}));

        // A check box, a row deleted and a row inserted reach the map too.
        w.ACG_LoRa_Uplink->setCellText(1, 1, "N");
        // Disabling rule 0 leaves uplink rule 1 and the two downlink rules, with no overlap.
        EXPECT_EQ(strip.map().rules.size(), 3);
        EXPECT_FALSE(strip.map().hasWarnings());
        w.PC_LoRa->setCurrentWidget(w.TS_LoRa_Downlink);
        w.ACG_LoRa_Downlink->setCurrentGridCell(1, 2);
        w.Btn_InsRowClick(); // an empty row: the table now ends at row 1
        // The empty row 1 ends the downlink table, so only uplink rule 1 remains.
        EXPECT_EQ(strip.map().rules.size(), 1);
        w.Btn_DelRow->click();
        // Deleting the empty row brings both downlink rules back.
        EXPECT_EQ(strip.map().rules.size(), 3);

        // A click on the bar of uplink rule 1 brings the uplink table to the
        // front with that row selected; the bar is outlined as the current.
        QTest::mouseClick(&strip, Qt::LeftButton, {}, barCentre(strip, RuleList::Uplink, 1));
        EXPECT_EQ(w.activeGrid(), w.ACG_LoRa_Uplink);
        EXPECT_EQ(w.ACG_LoRa_Uplink->currentGridRow(), 2);
        // The whole model row 1 is selected, across every column.
        const QModelIndexList selected = w.ACG_LoRa_Uplink->selectionModel()->selectedIndexes();
        EXPECT_EQ(selected.size(), w.ACG_LoRa_Uplink->columnCount());
        EXPECT_TRUE(std::all_of(selected.begin(), selected.end(),
                                [](const QModelIndex &i) { return i.row() == 1; }));
        QTest::mouseClick(&strip, Qt::LeftButton, {}, barCentre(strip, RuleList::Downlink, 1));
        EXPECT_EQ(w.activeGrid(), w.ACG_LoRa_Downlink);
        EXPECT_EQ(w.ACG_LoRa_Downlink->currentGridRow(), 2);
        // Between the lanes and outside the bytes a click selects nothing.
        QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(5, 10));
        EXPECT_EQ(w.activeGrid(), w.ACG_LoRa_Downlink);
        EXPECT_EQ(w.ACG_LoRa_Downlink->currentGridRow(), 2);
        return pressOk(w);
    });
    EXPECT_EQ(window->result(), QDialog::Accepted);
    // Only the delete question was shown; the overlap did not make OK refuse.
    EXPECT_EQ(messages.texts(), QStringList{"Are you sure to delete the Row number 1"});
}

// A plant's table: a dozen rules, one overlap (uplink rules 4 and 5).
QByteArray plantRules() {
    // Arguments are start, count, on change, on cmd, on timer, time and mnemonic; the mnemonic
    // replaces the value of the row's last pair, its Mnemonic attribute.
    auto up = [](const char *start, const char *count, const char *change, const char *cmd,
                 const char *timer, const char *time, const char *mnemonic) {
        test::Row row = test::uplinkRow("Y", start, count, change, cmd, timer, time);
        row.last().second = mnemonic;
        return row;
    };
    auto down = [](const char *start, const char *count, const char *mnemonic) {
        test::Row row = test::downlinkRow("Y", start, count);
        row.last().second = mnemonic;
        return row;
    };
    // Uplink rules 4 (bytes 60 to 71) and 5 (bytes 66 to 71) overlap on bytes 66 to 71; downlink
    // rule 3 starts at 200, below the other downlink rules.
    return test::ruleXml({up("0", "16", "Y", "N", "N", "", "Boiler temperatures"),
                          up("16", "8", "N", "N", "Y", "300", "Pump counters"),
                          up("24", "4", "N", "Y", "N", "", "Alarm word"),
                          up("28", "32", "N", "N", "Y", "900", "Energy meter"),
                          up("60", "12", "Y", "N", "N", "", "Valve positions"),
                          up("66", "6", "Y", "N", "N", "", "Valve 3 detail"),
                          up("100", "40", "N", "N", "Y", "3600", "Daily totals"),
                          up("140", "2", "N", "Y", "N", "", "Status")},
                         {down("512", "2", "Set point"), down("514", "1", "Pump on/off"),
                          down("516", "8", "Schedule"), down("200", "20", "Display text")});
}

// The strip as a strip made afresh draws its map, with the same current
// rule: what a strip that kept a stale drawing would not show.
QImage freshStrip(const BufferMapStrip &strip, const StringTable &strings) {
    BufferMapStrip fresh(strings, strip.parentWidget()); // its palette too
    // A copy of the map, so the fresh strip draws exactly what the shown strip holds now.
    const BufferMap map = strip.map();
    fresh.setSource([map] { return map; });
    fresh.setCurrentRule(strip.currentRule());
    // Same size and same current rule, so any difference in pixels can only come from a stale
    // drawing.
    fresh.resize(strip.size());
    return fresh.grab().toImage();
}

// Each edit must change the strip's pixels and leave them equal to those of a freshly made strip.
TEST_F(SetAccessTest, TheStripIsDrawnAgainAfterEveryKindOfEditAndReopening) {
    writeParameters(kFixedPorts);
    writeRules(plantRules());
    open([this](RuleTablesWindow &w) {
        BufferMapStrip &strip = *w.bufferMap;
        RuleGrid &up = *w.ACG_LoRa_Uplink;
        RuleGrid &down = *w.ACG_LoRa_Downlink;
        // Shared by the typing step and the Esc step that follows it.
        QLineEdit *editor = nullptr;
        const struct {
            const char *edit;
            std::function<void()> make;
        } edits[] = {
            {"a Start Byte set", [&] { up.setCellText(2, rules::kStartByte, "300"); }},
            {"a key typed into a cell",
             [&] {
                 up.setCurrentGridCell(3, rules::kNumByte);
                 up.edit(up.currentIndex());
                 editor = up.viewport()->findChild<QLineEdit *>();
                 // ASSERT inside the lambda ends only the lambda, so the Esc step checks the
                 // editor again.
                 ASSERT_NE(editor, nullptr);
                 editor->selectAll();
                 QTest::keyClicks(editor, "90");
             }},
            {"the typing dropped with Esc",
             [&] {
                 ASSERT_NE(editor, nullptr);
                 QTest::keyClick(editor, Qt::Key_Escape);
                 // Runs the pending deletions now, so the next grab sees the grid without the
                 // closed editor.
                 QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             }},
            {"a check box cleared with the space bar",
             [&] {
                 up.setCurrentGridCell(1, rules::kEnable);
                 QTest::keyClick(&up, Qt::Key_Space);
                 EXPECT_EQ(up.cellText(1, rules::kEnable), "N");
             }},
            {"a row inserted",
             [&] {
                 up.setCurrentGridCell(1, rules::kStartByte);
                 w.Btn_InsRowClick();
             }},
            {"a row deleted",
             [&] {
                 up.setCurrentGridCell(1, rules::kStartByte);
                 w.Btn_DelRowClick();
             }},
            {"a row copied and pasted below the table",
             [&] {
                 // Row 7 holds uplink rule 6, and row 9 lies just below the eight rules, so the
                 // paste adds a rule there.
                 up.setCurrentGridCell(7, rules::kStartByte);
                 w.Btn_CopyRowClick();
                 up.setCurrentGridCell(9, rules::kStartByte);
                 w.Btn_PasteRowClick();
             }},
            {"a downlink rule past the buffer's end",
             [&] { down.setCellText(1, rules::kStartByte, "1530"); }},
            {"another current row", [&] { up.setCurrentGridCell(4, rules::kStartByte); }},
        };
        for (const auto &edit : edits) {
            SCOPED_TRACE(edit.edit);
            const QImage before = strip.grab().toImage();
            edit.make();
            const QImage after = strip.grab().toImage();
            EXPECT_NE(after, before) << "the edit changes nothing that is drawn";
            EXPECT_EQ(after, freshStrip(strip, context.strings));
        }
        // A language names the lanes anew.
        std::vector<QString> texts(std::size_t(ToolMessage::MapUplink) + 1);
        texts[std::size_t(ToolMessage::MapUplink)] = QStringLiteral("Hinauf");
        setToolMessageTexts(texts);
        const QImage english = strip.grab().toImage();
        // Set_Lang rereads the texts, and the strip must redraw with them.
        w.Set_Lang();
        const QImage german = strip.grab().toImage();
        EXPECT_EQ(german, freshStrip(strip, context.strings));
        setToolMessageTexts({});
        EXPECT_NE(german, english);
        return int(QDialog::Rejected);
    });

    // The file changed between two openings, once with the same rules in
    // other bytes, once with others: each opening shows what the file holds.
    const QByteArray files[] = {QByteArray(plantRules()).replace("/>", " />"),
                                test::ruleXml({test::uplinkRow("Y", "700", "90")}, {})};
    ASSERT_NE(files[0], plantRules());
    QImage opened[std::size(files)];
    for (std::size_t i = 0; i < std::size(files); ++i) {
        writeRules(files[i]);
        open([&](RuleTablesWindow &w) {
            // Every row in both files is an enabled rule, so the map holds one rule per row
            // element.
            EXPECT_EQ(w.bufferMap->map().rules.size(), files[i].count("<row"));
            opened[i] = w.bufferMap->grab().toImage();
            EXPECT_EQ(opened[i], freshStrip(*w.bufferMap, context.strings));
            return int(QDialog::Rejected);
        });
    }
    EXPECT_NE(opened[0], opened[1]);
}

// Three pictures of the window and one of the command line's SVG; the only checks are that the map
// holds what is expected.
TEST_F(SetAccessTest, BufferMapScreenshots) {
    writeParameters(kFixedPorts);
    writeRules(plantRules());
    open([](RuleTablesWindow &w) {
        // Eight uplink and four downlink rules, with one overlap.
        EXPECT_EQ(w.bufferMap->map().rules.size(), 12);
        EXPECT_EQ(w.bufferMap->map().overlaps.size(), 1);
        // Grid row 7 makes uplink rule 6 the current rule, drawn outlined.
        w.ACG_LoRa_Uplink->setCurrentGridCell(7, 2);
        test::saveScreenshot(w, QStringLiteral("lorawan_buffer_map"));
        return int(QDialog::Rejected);
    });

    // Every rule of both tables, and a single one: rule 0 is the current
    // row's, outlined.
    QList<test::Row> up;
    QList<test::Row> down;
    for (int n = 0; n < rules::kFixedPortRuleRows; ++n) {
        // Uplink rule n covers bytes 6n to 6n+5, and downlink rule n covers bytes 6n+3 to 6n+5, so
        // the rules numbered 255 end at byte 1535.
        up << test::uplinkRow("Y", QString::number(n * 6), "6");
        down << test::downlinkRow("Y", QString::number(n * 6 + 3), "3");
    }
    const struct {
        const char *name;
        QByteArray rules;
    } shots[] = {{"lorawan_buffer_map_full", test::ruleXml(up, down)},
                 {"lorawan_buffer_map_one_rule", test::ruleXml({up.first()}, {})}};
    for (const auto &shot : shots) {
        writeRules(shot.rules);
        open([&shot](RuleTablesWindow &w) {
            w.ACG_LoRa_Uplink->setCurrentGridCell(1, 2);
            test::saveScreenshot(w, QLatin1String(shot.name));
            return int(QDialog::Rejected);
        });
    }

    // The SVG of the command line, drawn as a viewer would draw it.
    const QString svgPath = QDir(QStringLiteral(LF_SCREENSHOT_DIR)).filePath("buffer_map.svg");
    QDir().mkpath(QStringLiteral(LF_SCREENSHOT_DIR));
    // The command-line tool's map command writes the SVG for the project folder.
    const test::ProcessResult result =
        test::runCli({"map", home.file("PROJECTS/Plant"), "--svg", svgPath});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QSvgRenderer renderer(svgPath);
    ASSERT_TRUE(renderer.isValid());
    // Twice the SVG's default size, on white, so areas the SVG leaves blank come out white in the
    // PNG.
    QImage image(renderer.defaultSize() * 2, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    EXPECT_TRUE(image.save(QDir(QStringLiteral(LF_SCREENSHOT_DIR)).filePath("buffer_map_svg.png")));
}

TEST_F(SetAccessTest, Screenshots) {
    writeRules(kSomeRules);
    // In each mode the window is shot on both tabs, with grid row 2 current in the uplink grid.
    for (const char *mode : {"fixed", "variable"}) {
        writeParameters(QByteArray(mode) == "fixed" ? kFixedPorts : kVariablePorts);
        open([mode](RuleTablesWindow &w) {
            w.ACG_LoRa_Uplink->setCurrentGridCell(2, 2);
            test::saveScreenshot(w, QStringLiteral("lorawan_uplink_%1").arg(mode));
            w.PC_LoRa->setCurrentWidget(w.TS_LoRa_Downlink);
            test::saveScreenshot(w, QStringLiteral("lorawan_downlink_%1").arg(mode));
            return int(QDialog::Rejected);
        });
    }
}

} // namespace
} // namespace lf
