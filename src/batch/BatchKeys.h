#pragma once

// The keys file of a batch (--keys-out): the table with its generated keys,
// written for a spreadsheet. It must always match the configurations on
// disk, so it is never replaced, is kept in a pending file while the rows are
// made (the configurations hold their keys meanwhile), and is published once
// they are done with exactly the rows that were created.

#include "batch/BatchPlan.h"
#include "batch/BatchRun.h"
#include "common/Result.h"

#include <QList>
#include <QString>

namespace lf {

// Writes the whole planned table into a pending file beside keysFile and
// returns its path, before any row is made. Refused when anything is at
// keysFile already, or when it cannot be written (the failure names the file
// and the reason); then nothing is left.
Result<QString> startKeysFile(const QString &keysFile, const BatchPlan &plan);

// The table that the keys file lists: the header and the created rows.
CsvTable createdRowsTable(const BatchPlan &plan, const QList<BatchRowOutcome> &outcomes);

enum class KeysFileOutcome {
    Published,
    // No row was created: no keys file, and the pending file is gone.
    NothingCreated,
};

// Publishes the created rows of outcomes at keysFile and removes pending. On
// failure (the keys file appeared meanwhile, the disk is full...) nothing is
// at keysFile that was not there, and the message says which pending file
// holds the keys of the created rows; it stays.
Result<KeysFileOutcome> finishKeysFile(const QString &keysFile, const QString &pending,
                                       const BatchPlan &plan,
                                       const QList<BatchRowOutcome> &outcomes);

} // namespace lf
