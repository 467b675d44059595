/*
 * Writes the keys file of a batch run in two steps. Before the run, startKeysFile fails unless
 * checkNothingAt passes for the target, then writes the whole plan table to an owner-only pending
 * file. After the run, finishKeysFile deletes that file when no row was created. Otherwise it
 * writes the header and the created rows to a second pending file, removes the first one and
 * publishes the second under the target name.
 */
#include "batch/BatchKeys.h"

#include "common/CsvFile.h"
#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "platform/PendingFile.h"

#include <QFile>

#include <algorithm>

namespace lf {

Result<QString> startKeysFile(const QString &keysFile, const BatchPlan &plan) {
    if (const Status free = checkNothingAt(keysFile); !free)
        return Result<QString>::failure(free.error());
    return writePendingFile(keysFile, csvText(plan.table, CsvReader::Spreadsheet),
                            FileAccess::OwnerOnly);
}

CsvTable createdRowsTable(const BatchPlan &plan, const QList<BatchRowOutcome> &outcomes) {
    CsvTable kept;
    kept.byteOrderMark = plan.table.byteOrderMark;
    if (plan.table.records.isEmpty())
        return kept;
    // The header record comes first. For example, outcome row 3 marked Created copies the record
    // at index 2, while rows below 2 (the header) and rows past the record count are ignored.
    kept.records << plan.table.records.first();
    for (const BatchRowOutcome &outcome : outcomes) {
        // A row's number is its record's index plus one.
        if (outcome.stage == BatchRowOutcome::Stage::Created && outcome.row >= 2 &&
            outcome.row <= plan.table.records.size())
            kept.records << plan.table.records.at(outcome.row - 1);
    }
    return kept;
}

Result<KeysFileOutcome> finishKeysFile(const QString &keysFile, const QString &pending,
                                       const BatchPlan &plan,
                                       const QList<BatchRowOutcome> &outcomes) {
    const bool anyCreated =
        std::any_of(outcomes.cbegin(), outcomes.cend(), [](const BatchRowOutcome &outcome) {
            return outcome.stage == BatchRowOutcome::Stage::Created;
        });
    if (!anyCreated) {
        // Nothing was created, so the pending copy of the whole table is dropped and no keys file
        // appears.
        QFile::remove(pending);
        return KeysFileOutcome::NothingCreated;
    }
    // The created rows into a pending file of their own; the whole table
    // stays until they are safe.
    const Result<QString> finished = writePendingFile(
        keysFile, csvText(createdRowsTable(plan, outcomes), CsvReader::Spreadsheet),
        FileAccess::OwnerOnly);
    // On failure the first pending file is left in place and the message names its path, so the
    // keys are still on disk.
    if (!finished) {
        return Result<KeysFileOutcome>::failure(
            toolMessage(ToolMessage::CliBatchKeysPending,
                        {displayPath(keysFile), finished.error(), displayPath(pending)}));
    }
    // The full table is removed only once the created rows are on disk. If publishing then fails,
    // the message names the second pending file, which still holds those rows.
    QFile::remove(pending);
    if (const Status published = publishPendingFile(finished.value(), keysFile); !published) {
        return Result<KeysFileOutcome>::failure(
            toolMessage(ToolMessage::CliBatchKeysNotPublished,
                        {displayPath(keysFile), published.error(), displayPath(finished.value())}));
    }
    return KeysFileOutcome::Published;
}

} // namespace lf
