#pragma once

// The two rule tables of LoRaWAN_SetAccess.xml, held as the grids hold them:
// one list of texts per grid row, entry c - 1 being the text of data column c.
// Nothing is converted; flags are "Y"/"N" texts and numbers typed decimals.
// The file: RuleFile.h; the bounds from ParGen.xml: PortSettings.h; the check
// on OK: RuleCheck.h.

#include <QList>
#include <QStringList>

namespace lf {

enum class RuleList { Uplink, Downlink };
inline constexpr RuleList kRuleLists[] = {RuleList::Uplink, RuleList::Downlink};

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

// The text of a data column of a row ("" past its end).
QString cellOf(const QStringList &row, int dataColumn);

// The rows that form the table: those before the first row whose Start Byte is
// blank after trimming. Rows below it are neither checked nor saved.
int tableLength(const RuleRows &rows);

// The rule rows a grid offers for this port mode.
int ruleRowCapacity(bool fPortFixed);

} // namespace lf
