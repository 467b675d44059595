#pragma once

// The check of the rule tables on OK, shared by the rule window and
// `linkforger-cli check`.

#include "common/Result.h"
#include "lorawan/PortSettings.h"
#include "lorawan/RuleTables.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lf {

class StringTable;

// One fault of the table check; gridRow counts from 1 (rule N + 1).
struct RuleFault {
    RuleList list;
    int gridRow;
    QString message;
    int column = 0; // the data column of the faulty cell
};

// Checks the enabled rows of each table, uplink first, top row first, tests
// in fixed order, and returns every fault in that order (the window shows the
// first). Rows are the grid rows from row 1 on.
QList<RuleFault> checkRuleTables(const RuleTables &tables, const PortSettings &ports,
                                 const StringTable &strings);

// A row without Start Byte with rules below it: the table ends at that row,
// so saving would drop every rule that follows.
struct RuleGap {
    RuleList list;
    int gridRow;   // the blank row, counted from 1 (rule N + 1)
    int following; // rules below it, rows with a Start Byte
};

// The list's name as its tab shows it, in the language of strings.
QString ruleListName(RuleList list, const StringTable &strings);

// The first gap of each list, uplink first.
QList<RuleGap> ruleGaps(const RuleTables &tables);
QString ruleGapMessage(const RuleGap &gap, const StringTable &strings);

// How many rows of the file do not fit into a grid offering capacity rule rows.
int rowsBeyondGrid(const RuleRows &fileRows, int capacity);

// Says that rows of a list do not fit into the grid and that saving drops them.
QString rowsBeyondGridMessage(RuleList list, int fileRows, int capacity,
                              const StringTable &strings);

// The check of a configuration folder as the rule window would run it on OK:
// port settings from ParGen.xml, the rows from LoRaWAN_SetAccess.xml that fit
// the grid, a fault for rows that do not fit and one for rules below a blank
// Start Byte. Fails when a file is not well-formed XML.
Result<QStringList> checkConfigurationRules(const QString &configurationFolder,
                                            const StringTable &strings);
// The same for files already read.
QStringList checkConfigurationRules(const PortSettings &ports, RuleTables tables,
                                    const StringTable &strings);

} // namespace lf
