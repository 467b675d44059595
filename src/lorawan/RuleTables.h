#pragma once

#include "common/Result.h"

#include <QDomNode>
#include <QList>
#include <QString>
#include <QStringList>

namespace lf {

class StringTable;

// The two rule tables of LoRaWAN_SetAccess.xml, held as the grids hold them:
// one list of texts per grid row, entry c - 1 being the text of data column c.
// Nothing is converted; flags are "Y"/"N" texts and numbers typed decimals.
enum class RuleList { Uplink, Downlink };

namespace rules {
// Data columns (grid columns; column 0 holds the row number).
inline constexpr int kEnable = 1;
inline constexpr int kStartByte = 2;
inline constexpr int kNumByte = 3;
inline constexpr int kUplinkOnChange = 4;
inline constexpr int kUplinkOnCmd = 5;
inline constexpr int kUplinkOnTimer = 6;
inline constexpr int kUplinkTime = 7;
inline constexpr int kUplinkFPort = 8;
inline constexpr int kUplinkMnemonic = 9;
inline constexpr int kDownlinkFPort = 4;
inline constexpr int kDownlinkMnemonic = 5;

inline constexpr int kUplinkDataColumns = 9;
inline constexpr int kDownlinkDataColumns = 5;

// Rule rows a grid offers: every port fixed in the parameter file, or one
// port per rule (fewer rules then fit the device's table).
inline constexpr int kFixedPortRuleRows = 256;
inline constexpr int kVariablePortRuleRows = 223;

inline constexpr int kMaxStartByte = 1536;
inline constexpr int kMinTime = 30;
inline constexpr int kMaxTime = 86400;
inline constexpr int kMinPort = 1;
inline constexpr int kMaxPort = 223;
} // namespace rules

using RuleRows = QList<QStringList>;

struct RuleTables {
    RuleRows uplink;
    RuleRows downlink;

    RuleRows &rows(RuleList list) { return list == RuleList::Uplink ? uplink : downlink; }
    const RuleRows &rows(RuleList list) const {
        return list == RuleList::Uplink ? uplink : downlink;
    }
};

int dataColumnCount(RuleList list);
int portColumn(RuleList list);
// The list element of the file, and the row attributes in data-column order.
QString listElementName(RuleList list);
QStringList attributeNames(RuleList list);
// The text a cell receives when its attribute is missing: "Y" for Enable, "N"
// for the three triggers, empty otherwise.
QString attributeDefault(RuleList list, int dataColumn);

// The rows that form the table: those before the first row whose Start Byte is
// blank after trimming. Rows below it are neither checked nor saved.
int tableLength(const RuleRows &rows);

// LoRa_Payload_Size and LoRa_FPort of ParGen.xml, as they bound the rules.
struct PortSettings {
    // 0 when not set (no file, no element, not a whole number).
    int maxPayloadSize = 0;
    // False only for LoRa_FPort "VARIABLE" (trimmed, any letter case).
    bool fPortFixed = true;
};

// The LoRa_FPort text that gives every rule its own port: "VARIABLE",
// trimmed, in any letter case. Every other text means one fixed port.
bool isVariablePortText(const QString &text);

// The two values from the first node of a loaded ParGen.xml, each read on its
// own; a null root gives the defaults.
PortSettings portSettingsOf(const QDomNode &parameterRoot);

// A missing parameter file gives the defaults; a file that is not well-formed
// XML fails with its path, the parser's reason and line.
Result<PortSettings> readPortSettings(const QString &parameterFilePath);

// The rule rows a grid offers for this port mode.
int ruleRowCapacity(bool fPortFixed);

// Reads LoRaWAN_SetAccess.xml: every element of a list element is one row,
// each attribute is read on its own with its default when missing. A missing
// file or list element gives an empty list; a file that is not well-formed XML
// fails with its path, the parser's reason and line.
Result<RuleTables> readRuleFile(const QString &path);

// Writes the tables whole (root, the two lists, then the comment
// "SW_VERSION = 1.000"), each list up to its table end, every attribute
// always and exactly as the cell text.
Status writeRuleFile(const QString &path, const RuleTables &tables);

// How many rows of the file do not fit into a grid offering capacity rule rows.
int rowsBeyondGrid(const RuleRows &fileRows, int capacity);

// Says that rows of a list do not fit into the grid and that saving drops them.
QString rowsBeyondGridMessage(RuleList list, int fileRows, int capacity,
                              const StringTable &strings);

// One fault of the table check; gridRow counts from 1 (rule N + 1).
struct RuleFault {
    RuleList list;
    int gridRow;
    QString message;
};

// Controllo_dati: checks the enabled rows of each table, uplink first, top row
// first, tests in fixed order, and returns every fault in that order (the
// window shows the first). Rows are the grid rows from row 1 on.
QList<RuleFault> Controllo_dati(const RuleTables &tables, const PortSettings &ports,
                                const StringTable &strings);

// The check of a configuration folder as the rule window would run it on OK:
// port settings from ParGen.xml, the rows from LoRaWAN_SetAccess.xml that fit
// the grid, and a fault for rows that do not fit. Fails when a file is not
// well-formed XML.
Result<QStringList> checkRuleTables(const QString &configurationFolder, const StringTable &strings);

} // namespace lf
