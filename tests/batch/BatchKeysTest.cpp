/*
 * Tests the two steps of writing a keys file. startKeysFile refuses a target that already exists;
 * otherwise it writes the whole planned table to a pending file beside the target. finishKeysFile
 * then takes each row's outcome and does one of three things: it publishes only the created rows
 * under the target name, it leaves nothing when no row was created, or it keeps the pending file
 * when the target appeared in the meantime. The helpers build a fixed three-row plan and give each
 * row a chosen stage. They also list the output folder, so each case can check exactly which files
 * are left and with which mode.
 */
#include "batch/BatchKeys.h"

#include "common/CsvFile.h"
#include "support/core/Fakes.h"
#include "support/core/FileFaults.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace lf::test {
namespace {

using Stage = BatchRowOutcome::Stage;

// The second row's name starts with "=", so the spreadsheet form of the text is seen to prefix it
// with an apostrophe ("'=B"). A failed plan is only reported here and value() is still returned,
// so every test assumes this table plans.
BatchPlan threeRows() {
    CsvTable table;
    table.records = {{"name", "LoRa_Application_Key"},
                     {"A", "000000000000000000000000000000AA"},
                     {"=B", "000000000000000000000000000000BB"},
                     {"C", "000000000000000000000000000000CC"}};
    const Result<BatchPlan> plan = planBatch(table, "devices.csv");
    EXPECT_TRUE(plan.ok()) << plan.error().toStdString();
    return plan.value();
}

// Stage i goes to row i + 2. Row 1 is the header, so with three stages the outcomes are numbered
// 2, 3 and 4, the same numbering the batch gives its data rows.
QList<BatchRowOutcome> outcomes(const QList<Stage> &stages) {
    QList<BatchRowOutcome> all;
    for (int i = 0; i < stages.size(); ++i) {
        BatchRowOutcome outcome;
        outcome.row = i + 2;
        outcome.stage = stages.at(i);
        all << outcome;
    }
    return all;
}

// What lies beside the keys file: its name and the pending files.
QStringList entries(const TempHome &home) {
    // Hidden is included so that dot-named pending files would be listed too. Sorting by name lets
    // the result be compared with a fixed QStringList.
    return QDir(home.file("out"))
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The keys file lists exactly the rows that were created, written for a
// spreadsheet; nothing is published when no row was.
TEST(BatchKeys, TheKeysFileListsExactlyTheCreatedRows) {
    // A case pairs each row's stage with the exact bytes expected in keys.csv. Case two keeps only
    // row 3, the "=B" row, under the header.
    struct Case {
        QList<Stage> stages;
        QByteArray published; // empty: no keys file
    } const cases[] = {
        {{Stage::Created, Stage::Created, Stage::Created},
         "name,LoRa_Application_Key\r\nA,000000000000000000000000000000AA\r\n"
         "'=B,000000000000000000000000000000BB\r\nC,000000000000000000000000000000CC\r\n"},
        {{Stage::Refused, Stage::Created, Stage::Faults},
         "name,LoRa_Application_Key\r\n'=B,000000000000000000000000000000BB\r\n"},
        {{Stage::Refused, Stage::NotWritten, Stage::Faults}, {}},
    };
    // Each case gets its own home, so a pending or published file left by one case cannot change
    // what the next one sees.
    for (const Case &c : cases) {
        TempHome home;
        home.makeFolder("out");
        const QString keys = home.file("out/keys.csv");
        const BatchPlan plan = threeRows();
        const Result<QString> pending = startKeysFile(keys, plan);
        ASSERT_TRUE(pending.ok()) << pending.error().toStdString();
        EXPECT_TRUE(pending->startsWith(keys + ".pending-")) << pending->toStdString();
        // The pending file is already owner-only while it holds every key of the table.
        EXPECT_EQ(modeOf(pending.value()), "0600");
        // The whole table is kept while the rows are made.
        EXPECT_EQ(home.read("out/" + QFileInfo(pending.value()).fileName()),
                  csvText(plan.table, CsvReader::Spreadsheet));

        // The same plan and pending path are handed back to finishKeysFile; the outcomes alone
        // decide which records survive.
        const Result<KeysFileOutcome> finished =
            finishKeysFile(keys, pending.value(), plan, outcomes(c.stages));
        ASSERT_TRUE(finished.ok()) << finished.error().toStdString();
        if (c.published.isEmpty()) {
            EXPECT_EQ(finished.value(), KeysFileOutcome::NothingCreated);
            // An empty listing shows that the pending file was removed as well, not just that no
            // keys.csv was made.
            EXPECT_TRUE(entries(home).isEmpty()) << entries(home).join(' ').toStdString();
        } else {
            EXPECT_EQ(finished.value(), KeysFileOutcome::Published);
            // Only keys.csv is left, so the pending file was consumed when it was published.
            EXPECT_EQ(entries(home), QStringList{"keys.csv"});
            EXPECT_EQ(home.read("out/keys.csv"), c.published);
            EXPECT_EQ(modeOf(keys), "0600");
        }
    }
}

// A keys file is never replaced: one that is there is refused before
// anything is written, and one that appears while the rows are made stays as
// it is, the keys of the created rows kept in a pending file that the
// message names.
TEST(BatchKeys, AnExistingKeysFileIsNeverReplaced) {
    // The plan is only read, so both blocks share it.
    const BatchPlan plan = threeRows();
    {
        TempHome home;
        // The target exists before start, which is the case refused up front.
        home.write("out/keys.csv", "the first run's keys");
        const Result<QString> refused = startKeysFile(home.file("out/keys.csv"), plan);
        ASSERT_FALSE(refused.ok());
        EXPECT_TRUE(refused.error().contains("already exists and is never replaced"))
            << refused.error().toStdString();
        // Apart from the refusal, no pending file was created.
        EXPECT_EQ(entries(home), QStringList{"keys.csv"});
        EXPECT_EQ(home.read("out/keys.csv"), "the first run's keys");
    }
    {
        TempHome home;
        home.makeFolder("out");
        const QString keys = home.file("out/keys.csv");
        const Result<QString> pending = startKeysFile(keys, plan);
        ASSERT_TRUE(pending.ok()) << pending.error().toStdString();
        // This write makes the target appear between the two steps.
        home.write("out/keys.csv", "written meanwhile");
        const Result<KeysFileOutcome> finished =
            finishKeysFile(keys, pending.value(), plan,
                           outcomes({Stage::Created, Stage::Refused, Stage::Created}));
        ASSERT_FALSE(finished.ok());
        EXPECT_EQ(home.read("out/keys.csv"), "written meanwhile");
        EXPECT_TRUE(finished.error().contains("was not written")) << finished.error().toStdString();
        const QStringList beside = entries(home);
        // Sorted by name, "keys.csv" comes before "keys.csv.pending-…". So at(1) is the kept
        // pending file.
        ASSERT_EQ(beside.size(), 2) << beside.join(' ').toStdString();
        EXPECT_EQ(beside.at(0), "keys.csv");
        const QString kept = home.file("out/" + beside.at(1));
        // The message names the path in native separators, so the expected path is converted in
        // the same way.
        EXPECT_TRUE(finished.error().contains(QDir::toNativeSeparators(kept)))
            << finished.error().toStdString();
        EXPECT_EQ(modeOf(kept), "0600");
        const Result<CsvTable> keptTable = parseCsv(home.read("out/" + beside.at(1)), kept);
        ASSERT_TRUE(keptTable.ok());
        // The kept file holds the header and the created rows 2 and 4, which are records 0, 1 and
        // 3; refused row 3 is dropped.
        EXPECT_EQ(keptTable->records,
                  (QList<QStringList>{plan.table.records.at(0), plan.table.records.at(1),
                                      plan.table.records.at(3)}));
    }
}

} // namespace
} // namespace lf::test
