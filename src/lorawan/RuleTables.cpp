/*
 * Looks up rule columns by list, reads cells safely, and finds where a table ends at the first
 * blank Start Byte.
 */
#include "lorawan/RuleTables.h"

#include "common/TextUtil.h"

namespace lf {

int dataColumnCount(RuleList list) {
    return list == RuleList::Uplink ? rules::kUplinkDataColumns : rules::kDownlinkDataColumns;
}

int portColumn(RuleList list) {
    return list == RuleList::Uplink ? rules::kUplinkFPort : rules::kDownlinkFPort;
}

QString cellOf(const QStringList &row, int dataColumn) {
    // QStringList::value returns an empty string out of range, so data column 0 or a short row
    // reads as blank.
    return row.value(dataColumn - 1);
}

// The first blank Start Byte ends the table, and rows after it are ignored even when filled.
int tableLength(const RuleRows &rows) {
    int length = 0;
    while (length < rows.size() &&
           !trimControl(cellOf(rows.at(length), rules::kStartByte)).isEmpty())
        ++length;
    return length;
}

int ruleRowCapacity(bool fPortFixed) {
    return fPortFixed ? rules::kFixedPortRuleRows : rules::kVariablePortRuleRows;
}

} // namespace lf
