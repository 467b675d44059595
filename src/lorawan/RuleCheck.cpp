/*
 * Checks the rule tables the way the rule window does on OK. It reports rows beyond the grid,
 * faulty cells in enabled rows, and rules below a blank Start Byte. The folder overload reads both
 * files and hands them to the in-memory overload. That overload cuts each list to the grid
 * capacity first, so the later checks see only the rows the window would show. Messages come in a
 * fixed order: overflow, then cell faults, then gaps.
 */
#include "lorawan/RuleCheck.h"

#include "common/TextUtil.h"
#include "common/ToolMessages.h"
#include "lang/StringTable.h"
#include "lang/TextIds.h"
#include "lorawan/RuleFile.h"
#include "session/ProjectFiles.h"

namespace lf {

namespace {

namespace T = txt::ruleTables;

// Text that decimalOr cannot read becomes -1, which lies below every lower bound checked here, so
// a blank cell counts as a fault.
int numberOrMinusOne(const QString &text) {
    return decimalOr(text, -1);
}

// The message is built as the row prefix text, the grid row number, then the specific fault text.
QString faultMessage(const StringTable &strings, int gridRow, int messageIndex) {
    return strings[T::kFaultRow] + QString::number(gridRow) + strings[messageIndex];
}

} // namespace

QString ruleListName(RuleList list, const StringTable &strings) {
    return strings[list == RuleList::Uplink ? T::kUplinkTab : T::kDownlinkTab];
}

QList<RuleGap> ruleGaps(const RuleTables &tables) {
    QList<RuleGap> gaps;
    for (const RuleList list : kRuleLists) {
        const RuleRows &rows = tables.rows(list);
        // The index of the first blank row is also the table length. When no row is blank it
        // equals rows.size() and the loop below does not run.
        const int blank = tableLength(rows);
        int following = 0;
        for (int k = blank + 1; k < rows.size(); ++k)
            following += trimControl(cellOf(rows.at(k), rules::kStartByte)).isEmpty() ? 0 : 1;
        if (following > 0)
            gaps << RuleGap{list, blank + 1, following};
    }
    return gaps;
}

QString ruleGapMessage(const RuleGap &gap, const StringTable &strings) {
    return toolMessage(
        ToolMessage::RulesBelowGap,
        {ruleListName(gap.list, strings), argument(gap.gridRow - 1), argument(gap.following)});
}

int rowsBeyondGrid(const RuleRows &fileRows, int capacity) {
    // For example, 300 file rows with a capacity of 256 give 44. Fewer rows than the capacity give
    // 0, never a negative count.
    return qMax(0, int(fileRows.size()) - capacity);
}

QString rowsBeyondGridMessage(RuleList list, int fileRows, int capacity,
                              const StringTable &strings) {
    return toolMessage(ToolMessage::RowsBeyondGrid,
                       {ruleListName(list, strings), argument(fileRows), argument(capacity),
                        argument(fileRows - capacity), argument(capacity), argument(fileRows - 1)});
}

QList<RuleFault> checkRuleTables(const RuleTables &tables, const PortSettings &ports,
                                 const StringTable &strings) {
    QList<RuleFault> faults;
    // Two payload bytes are kept back: a payload size of 51 allows at most 49. The default size of
    // 0 gives -2, so every Number of Bytes value then fails.
    const int maxNumByte = ports.maxPayloadSize - 2;
    const QString bound = QString::number(maxNumByte);
    // Port cells are checked only in variable-port mode, where each rule carries its own port.
    const bool portsShown = !ports.fPortFixed;

    for (const RuleList list : kRuleLists) {
        const bool uplink = list == RuleList::Uplink;
        const RuleRows &rows = tables.rows(list);
        const int length = tableLength(rows);
        for (int k = 0; k < length; ++k) {
            const QStringList &row = rows.at(k);
            // Disabled rows are not checked at all, even when their cells are invalid.
            if (!isYesFlag(cellOf(row, rules::kEnable)))
                continue;
            // The lambda captures gridRow and list, so each fault records the row and table it
            // came from.
            const int gridRow = k + 1;
            auto fault = [&](int column, int messageIndex, const QString &suffix = QString()) {
                faults << RuleFault{list, gridRow,
                                    faultMessage(strings, gridRow, messageIndex) + suffix, column};
            };
            const int startByte = numberOrMinusOne(cellOf(row, rules::kStartByte));
            if (startByte < 0 || startByte > rules::kMaxStartByte)
                fault(rules::kStartByte, uplink ? T::kUplinkStartByte : T::kDownlinkStartByte);
            const int numByte = numberOrMinusOne(cellOf(row, rules::kNumByte));
            if (numByte < 0 || numByte > maxNumByte)
                fault(rules::kNumByte, uplink ? T::kUplinkNumByte : T::kDownlinkNumByte, bound);
            // Time is checked only when the uplink rule fires on the timer.
            if (uplink && isYesFlag(cellOf(row, rules::kUplinkOnTimer))) {
                const int time = numberOrMinusOne(cellOf(row, rules::kUplinkTime));
                if (time < rules::kMinTime || time > rules::kMaxTime)
                    fault(rules::kUplinkTime, T::kUplinkTime);
            }
            if (portsShown) {
                const int port = numberOrMinusOne(cellOf(row, portColumn(list)));
                if (port < rules::kMinPort || port > rules::kMaxPort)
                    fault(portColumn(list), uplink ? T::kUplinkFPort : T::kDownlinkFPort);
            }
        }
    }
    return faults;
}

Result<QStringList> checkConfigurationRules(const QString &configurationFolder,
                                            const StringTable &strings) {
    const Result<PortSettings> ports = readPortSettings(parameterFileIn(configurationFolder));
    if (!ports)
        return Result<QStringList>::failure(ports.error());
    Result<RuleTables> tables = readRuleFile(ruleFileIn(configurationFolder));
    if (!tables)
        return Result<QStringList>::failure(tables.error());
    // The tables are moved in, because the overload below truncates its own copy.
    return checkConfigurationRules(ports.value(), std::move(tables.value()), strings);
}

QStringList checkConfigurationRules(const PortSettings &ports, RuleTables tables,
                                    const StringTable &strings) {
    QStringList messages;
    // The window shows only the rows that fit its grid, so only those are
    // checked; the rest would be lost, which is a fault of its own.
    const int capacity = ruleRowCapacity(ports.fPortFixed);
    for (const RuleList list : kRuleLists) {
        RuleRows &rows = tables.rows(list);
        if (rowsBeyondGrid(rows, capacity) > 0) {
            messages << rowsBeyondGridMessage(list, int(rows.size()), capacity, strings);
            // Cutting the list here makes the cell and gap checks skip the dropped rows, matching
            // what the window shows.
            rows = rows.mid(0, capacity);
        }
    }
    for (const RuleFault &fault : checkRuleTables(tables, ports, strings))
        messages << fault.message;
    for (const RuleGap &gap : ruleGaps(tables))
        messages << ruleGapMessage(gap, strings);
    return messages;
}

} // namespace lf
