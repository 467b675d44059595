/*
 * Turns a read CSV table into a BatchPlan. The header is checked first: each column must be unique
 * and be name, device_ip, dev_eui or an allowed element, and not a computed one. Then each record
 * is split into a BatchRow, with key cells reading "generate" replaced by keyMaker's output. The
 * replacement is written into the plan's copy of the table, so the table and the rows carry the
 * same generated keys.
 */
#include "batch/BatchPlan.h"

#include "common/Paths.h"
#include "common/TextUtil.h"
#include "common/ToolMessages.h"
#include "params/ParameterFile.h"
#include "params/ParameterFileNames.h"

#include <QSet>

namespace lf {

namespace {

// Elements the parameter window never lets anyone type: the payload is the
// band's maximum, and the device has no Wi-Fi. A value given for them would
// be overwritten or contradict the device.
const QStringList &computedElements() {
    static const QStringList names{pargen::kPayloadSize, pargen::kDhcpWiFi};
    return names;
}

} // namespace

const QStringList &batchElementColumns() {
    static const QStringList names = [] {
        QStringList all;
        for (const auto &element : parameterElements(defaultParameters()))
            all << element.first;
        // The transmit interval is accepted as a column in addition to the elements the default
        // parameters list.
        all << pargen::kTransmitInterval;
        return all;
    }();
    return names;
}

const QList<QPair<QString, int>> &generatedKeyElements() {
    static const QList<QPair<QString, int>> keys{{pargen::kNetworkSessionKey, 32},
                                                 {pargen::kApplicationSessionKey, 32},
                                                 {pargen::kApplicationKey, 32}};
    return keys;
}

Result<BatchPlan> planBatch(const CsvTable &table, const QString &csvPath,
                            const std::function<QString(int digits)> &keyMaker) {
    // Every failure message names the CSV path first, then any extra arguments.
    const auto fail = [&csvPath](ToolMessage id, const QStringList &more = {}) {
        return Result<BatchPlan>::failure(
            toolMessage(id, QStringList{displayPath(csvPath)} + more));
    };
    if (table.records.isEmpty())
        return fail(ToolMessage::CsvNoHeader);
    const QStringList header = table.records.first();

    int nameColumn = -1;
    int deviceIpColumn = -1;
    int devEuiColumn = -1;
    // Per column: 0 for a non-key column, otherwise the number of hex digits to generate.
    QList<int> keyDigits(header.size(), 0);
    QSet<QString> seen;
    for (int c = 0; c < header.size(); ++c) {
        const QString &column = header.at(c);
        // Checked before classification, so a second "name" column fails as a duplicate rather
        // than being taken as the name column.
        if (seen.contains(column))
            return fail(ToolMessage::BatchColumnTwice, {column});
        seen.insert(column);
        if (column == batch::kNameColumn) {
            nameColumn = c;
        } else if (column == batch::kDeviceIpColumn) {
            deviceIpColumn = c;
        } else if (column == batch::kDevEuiColumn) {
            devEuiColumn = c;
        } else if (computedElements().contains(column)) {
            return fail(ToolMessage::BatchColumnComputed, {column});
        } else if (!batchElementColumns().contains(column)) {
            return fail(ToolMessage::BatchUnknownColumn, {column});
        }
        for (const auto &[element, digits] : generatedKeyElements()) {
            if (column == element)
                keyDigits[c] = digits;
        }
    }
    if (nameColumn < 0)
        return fail(ToolMessage::BatchNoNameColumn, {batch::kNameColumn});

    BatchPlan plan;
    plan.table = table;
    plan.hasDeviceIpColumn = deviceIpColumn >= 0;
    // Record 0 is the header. number = r + 1 follows spreadsheet numbering, so records[1] is row
    // 2.
    for (int r = 1; r < plan.table.records.size(); ++r) {
        QStringList &cells = plan.table.records[r];
        const int number = r + 1;
        // A width mismatch abandons the whole plan, including keys already generated for earlier
        // rows.
        if (cells.size() != header.size()) {
            return fail(ToolMessage::CsvRecordWidth,
                        {argument(number), argument(cells.size()), argument(header.size())});
        }
        BatchRow row;
        row.number = number;
        for (int c = 0; c < header.size(); ++c) {
            // Matching ignores ASCII case: "GENERATE" in an application key column becomes
            // keyMaker(32). Cells in other columns stay as typed.
            if (keyDigits[c] > 0 && equalsIgnoringAsciiCase(cells[c], batch::kGenerate)) {
                cells[c] = keyMaker(keyDigits[c]);
                ++plan.generatedKeys;
            }
            // deviceIp and devEui are set only when their column exists, so the optionals stay
            // empty otherwise.
            if (c == nameColumn)
                row.name = cells[c];
            else if (c == deviceIpColumn)
                row.deviceIp = cells[c];
            else if (c == devEuiColumn)
                row.devEui = cells[c];
            else
                row.elements.append({header.at(c), cells[c]});
        }
        plan.rows << row;
    }
    return plan;
}

} // namespace lf
