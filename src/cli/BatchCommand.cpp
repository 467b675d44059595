/*
 * Runs the batch command. Everything that can refuse the whole batch is checked before any
 * configuration is written: options, template, CSV, plan, language file, output folder and pending
 * keys file. Then the rows are created, the keys file is published and, with --update, each
 * created device is updated. Standard output gets one summary line per row plus the keys line;
 * standard error gets progress and any faults too many for a row's line; the JSON document mirrors
 * the rows. The exit code is unusable when the batch is refused or its keys are not kept, faults
 * when any row failed, and ok otherwise.
 */
#include "cli/BatchCommand.h"

#include "batch/BatchKeys.h"
#include "batch/BatchPlan.h"
#include "batch/BatchRun.h"
#include "cli/CommandLine.h"
#include "cli/JsonOutput.h"
#include "cli/UpdateCommands.h"
#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "lang/StringTable.h"
#include "platform/Clock.h"
#include "platform/DocumentFiles.h"
#include "platform/FileWriting.h"
#include "platform/Pinger.h"
#include "platform/ProgramStarter.h"

#include <QDir>
#include <QFileInfo>

namespace lf::cli {

namespace {

// Messages may span several lines, but each row's summary and each standard error line must stay a
// single line.
QString oneLine(QString text) {
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// At most this many faults on a row's line; standard error lists them all.
constexpr int kFaultsOnALine = 3;

// Joins the first three faults with "; ". With five faults, the remaining 2 are summed up by count
// through the CliBatchMoreFaults message.
QString faultList(const QStringList &faults) {
    QString list = oneLine(faults.mid(0, kFaultsOnALine).join(QLatin1String("; ")));
    if (faults.size() > kFaultsOnALine)
        list = toolMessage(ToolMessage::CliBatchMoreFaults,
                           {list, argument(faults.size() - kFaultsOnALine)});
    return list;
}

// The stage decides first, so a row that was not created never reaches its update. For a created
// row, the update outcome picks the text, and NotAsked falls through to the plain created message.
// Refused and NotWritten share one text, and Faults tells one fault apart from several.
QString outcomeText(const BatchRowOutcome &outcome) {
    using Stage = BatchRowOutcome::Stage;
    using Update = BatchRowOutcome::Update;
    switch (outcome.stage) {
    case Stage::Refused:
    case Stage::NotWritten:
        return toolMessage(ToolMessage::CliBatchNotCreated, {faultList(outcome.faults)});
    case Stage::Faults:
        return outcome.faults.size() == 1
                   ? toolMessage(ToolMessage::CliBatchOneFault, {faultList(outcome.faults)})
                   : toolMessage(ToolMessage::CliBatchFaults,
                                 {argument(outcome.faults.size()), faultList(outcome.faults)});
    case Stage::Created:
        break;
    }
    switch (outcome.update) {
    case Update::NotAsked:
        break;
    case Update::NoAddress:
        return toolMessage(ToolMessage::CliBatchNoAddress);
    case Update::Stopped:
        return toolMessage(ToolMessage::CliBatchStopped, {argument(outcome.stoppedBy)});
    case Update::UpdaterBusy:
    case Update::Failed:
        return toolMessage(ToolMessage::CliBatchNotUpdated, {oneLine(outcome.updateMessage)});
    case Update::Updated:
        return toolMessage(ToolMessage::CliBatchUpdated);
    case Update::UpdatedNotRecorded:
        return toolMessage(ToolMessage::CliBatchUpdatedNotRecorded,
                           {oneLine(outcome.updateMessage)});
    }
    return toolMessage(ToolMessage::CliBatchCreated);
}

QString summaryLine(const BatchRowOutcome &outcome) {
    return toolMessage(ToolMessage::CliBatchRow,
                       {argument(outcome.row), outcome.name, outcomeText(outcome)});
}

QString rowLine(int row, const QString &text) {
    return toolMessage(ToolMessage::CliBatchRowLine, {argument(row), text});
}

// These give the stable names of the JSON document's stage and update members. The enumerator that
// leaves the switch gets the last return: Created here and NotAsked below.
QString stageName(BatchRowOutcome::Stage stage) {
    using Stage = BatchRowOutcome::Stage;
    switch (stage) {
    case Stage::Refused:
        return QStringLiteral("refused");
    case Stage::Faults:
        return QStringLiteral("faults");
    case Stage::NotWritten:
        return QStringLiteral("not_written");
    case Stage::Created:
        break;
    }
    return QStringLiteral("created");
}

QString updateName(BatchRowOutcome::Update update) {
    using Update = BatchRowOutcome::Update;
    switch (update) {
    case Update::NoAddress:
        return QStringLiteral("no_address");
    case Update::Stopped:
        return QStringLiteral("stopped");
    case Update::UpdaterBusy:
        return QStringLiteral("updater_busy");
    case Update::Failed:
        return QStringLiteral("failed");
    case Update::Updated:
        return QStringLiteral("updated");
    case Update::UpdatedNotRecorded:
        return QStringLiteral("updated_not_recorded");
    case Update::NotAsked:
        break;
    }
    return QStringLiteral("not_asked");
}

// A row of the document: what the summary line says, as data.
QJsonObject rowJson(const BatchRowOutcome &outcome) {
    QJsonArray faults;
    for (const QString &fault : outcome.faults)
        faults << fault;
    // ok is the negation of failed(), so a created row whose update failed, found the updater busy
    // or was not recorded is not ok. message is the same text as the summary line's.
    return QJsonObject{
        {QLatin1String("row"), outcome.row},
        {QLatin1String("name"), outcome.name},
        {QLatin1String("ok"), !outcome.failed()},
        {QLatin1String("stage"), stageName(outcome.stage)},
        {QLatin1String("folder"), pathOrNull(displayPath(outcome.folder))},
        {QLatin1String("faults"), faults},
        {QLatin1String("update"), updateName(outcome.update)},
        {QLatin1String("update_message"),
         outcome.updateMessage.isEmpty() ? QJsonValue() : QJsonValue(outcome.updateMessage)},
        {QLatin1String("message"), outcomeText(outcome)},
    };
}

// The folders that making path would create, innermost first.
QStringList missingFolders(const QString &path) {
    // Walks up from the absolute, cleaned path until it meets a folder that exists, a symlink
    // (even one whose target is missing), or the root, whose parent is itself. For /p/a/b with
    // only /p present, it gives /p/a/b and then /p/a, the order in which rmdir can take them away.
    QStringList missing;
    QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink()) {
        missing << folder;
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    return missing;
}

} // namespace

// Built once and returned by reference. The shared "update" name ties the dependent options to the
// flag through onlyWith, and --out must be given.
const CommandDeclaration &BatchCommand::declaration() const {
    static const QString update = QStringLiteral("update");
    static const CommandDeclaration declared{
        QStringLiteral("batch"),
        QStringLiteral("create, check and compile one configuration per CSV row from the "
                       "template's project files, and with --update update each device; one "
                       "line per row"),
        {{QStringLiteral("TEMPLATE_DIR"), ValueKind::Folder},
         {QStringLiteral("DEVICES.csv"), ValueKind::File}},
        {valueOption(QStringLiteral("out"), QStringLiteral("PROJECTS_DIR"), ValueKind::Folder,
                     QStringLiteral("the folder the configurations are created in"))
             .mustBeGiven(),
         valueOption(QStringLiteral("keys-out"), QStringLiteral("FILE"), ValueKind::File,
                     QStringLiteral("the CSV file, new, that keeps the created rows with their "
                                    "generated keys")),
         flagOption(update, QStringLiteral("update each device after the configurations are "
                                           "created")),
         flagOption(QStringLiteral("keep-going"),
                    QStringLiteral("go on with the next device when an update fails"))
             .onlyWith(update),
         updateOptionOption().onlyWith(update), readBackOption().onlyWith(update),
         homeOption().onlyWith(update), languageFileOption(), jsonOption()},
    };
    return declared;
}

int BatchCommand::run(const CommandLine &line, CliStreams &io) {
    const QString templateFolder = line.positional(0);
    const QString csvPath = line.positional(1);
    const QString projectsFolder = line.value(QStringLiteral("out"));
    const QString keysFile = line.value(QStringLiteral("keys-out"));
    // The members are set to their empty values up front, so a batch refused later still yields a
    // document with every member.
    if (io.json) {
        io.json->set(QStringLiteral("template"), displayPath(templateFolder));
        io.json->set(QStringLiteral("csv"), displayPath(csvPath));
        io.json->set(QStringLiteral("out"), displayPath(projectsFolder));
        io.json->set(QStringLiteral("keys_file"), QJsonValue());
        io.json->set(QStringLiteral("rows"), QJsonArray());
    }
    const bool updating = line.isSet(QStringLiteral("update"));
    BatchUpdateSettings settings;
    settings.keepGoing = line.isSet(QStringLiteral("keep-going"));
    // The parser has refused any other value.
    settings.option = updateOptionOf(line.value(QStringLiteral("option"))).value();
    settings.readBack = readBackOf(line.value(QStringLiteral("read-back"))).value();
    if (updating) {
        // The same folders as `update` (the installed firmware counts too),
        // found before any configuration is written.
        const Result<UpdateFolders> folders = updateFoldersFor(line.value(QStringLiteral("home")));
        if (!folders)
            return unusable(io, folders.error());
        settings.applicationFolder = folders->applicationFolder;
        settings.masterFolder = folders->masterFolder;
    }

    // Keys on standard output would run into the rows' lines there.
    if (keysFile == QLatin1String("-"))
        return unusable(
            io, toolMessage(ToolMessage::CliKeysNotToStandardOutput, {QStringLiteral("keys-out")}));
    if (!isConfigurationFolderOrSay(templateFolder, io))
        return kExitUnusable;

    // Everything that can refuse the whole batch is checked before any
    // configuration or key is written (only the working folder of --update
    // may have been made, as update makes it).
    const Result<CsvTable> table = loadCsv(csvPath);
    if (!table)
        return unusable(io, table.error());
    const Result<BatchPlan> plan = planBatch(table.value(), csvPath);
    if (!plan)
        return unusable(io, plan.error());
    if (updating && !plan->hasDeviceIpColumn)
        return unusable(io, toolMessage(ToolMessage::CliBatchNeedsIpColumn,
                                        {batch::kDeviceIpColumn, displayPath(csvPath)}));
    // Without --keys-out, the keys the plan generates for rows would be kept nowhere, so such a
    // batch is refused before anything is written.
    if (plan->generatedKeys > 0 && keysFile.isEmpty())
        return unusable(io, toolMessage(ToolMessage::CliBatchKeysNotKept,
                                        {displayPath(csvPath), argument(plan->generatedKeys)}));
    StringTable strings;
    if (!loadStringTable(strings, line.value(QStringLiteral("language-file")), io))
        return kExitUnusable;
    const Result<BatchTemplate> templateFiles = loadBatchTemplate(templateFolder);
    if (!templateFiles)
        return unusable(io, templateFiles.error());
    // Taken before ensureFolder makes the folders, so the ones this run creates can be removed
    // again if the pending keys file cannot be started.
    const QStringList madeFolders = missingFolders(projectsFolder);
    if (const Status made = ensureFolder(projectsFolder, true); !made)
        return unusable(io, made.error());
    // The keys go into a pending file beside the keys file before any row is
    // written: a keys file that exists is refused, and one that cannot be
    // written stops the batch with nothing left behind, not even the folders
    // just made. The configurations hold their keys while the rows are made;
    // the file that is published lists exactly the rows that were created.
    QString pendingKeys;
    if (!keysFile.isEmpty()) {
        const Result<QString> pending = startKeysFile(keysFile, plan.value());
        if (!pending) {
            // Removed innermost first. rmdir only removes an empty folder, so a folder that gained
            // content meanwhile stays.
            for (const QString &folder : madeFolders)
                QDir().rmdir(folder);
            return unusable(io, pending.error());
        }
        pendingKeys = pending.value();
    }

    QList<BatchRowOutcome> outcomes =
        createBatchConfigurations(plan.value(), templateFiles.value(), projectsFolder, strings);
    // Published before any device can receive the keys.
    Result<KeysFileOutcome> keysKept = KeysFileOutcome::NothingCreated;
    // Without --keys-out, keysKept stays a success (NothingCreated), so the update below still
    // runs.
    if (!pendingKeys.isEmpty())
        keysKept = finishKeysFile(keysFile, pendingKeys, plan.value(), outcomes);
    // No device is updated when the keys file failed, so no device holds keys that were not
    // recorded.
    if (updating && keysKept) {
        EventLoopClock clock;
        const std::unique_ptr<Pinger> pinger = makeSystemPinger();
        ProcessStarter starter;
        updateBatchDevices(outcomes, plan.value(), settings, *pinger, clock, starter, strings,
                           [&io](int row, const QString &text) {
                               tell(io, rowLine(row, text));
                               io.err.flush();
                           });
    }

    // Rows whose summary line truncates their faults get every fault on standard error, one line
    // each, before the summaries.
    for (const BatchRowOutcome &outcome : outcomes) {
        if (outcome.faults.size() > kFaultsOnALine) {
            for (const QString &fault : outcome.faults)
                tell(io, rowLine(outcome.row, oneLine(fault)));
        }
    }
    // Flushed so these fault lines are written out before the summary lines start.
    io.err.flush();
    int failed = 0;
    QJsonArray rows;
    // One summary line per row goes to standard output, in row order. In JSON mode, every failed
    // row is also recorded as an error against the CSV file.
    for (const BatchRowOutcome &outcome : outcomes) {
        io.out << summaryLine(outcome) << '\n';
        failed += outcome.failed() ? 1 : 0;
        if (io.json) {
            rows << rowJson(outcome);
            if (outcome.failed())
                recordError(io, summaryLine(outcome), displayPath(csvPath));
        }
    }
    if (io.json)
        io.json->set(QStringLiteral("rows"), rows);
    // Rows may have been created, yet a keys file that could not be finished makes the whole run
    // unusable. Standard output is flushed first so the error follows the row lines, and with
    // --update a further message says no device was updated.
    if (!keysKept) {
        io.out.flush();
        tell(io, keysKept.error());
        recordError(io, keysKept.error(), displayPath(keysFile));
        if (updating) {
            tell(io, toolMessage(ToolMessage::CliBatchNotUpdatedKeys));
            recordError(io, toolMessage(ToolMessage::CliBatchNotUpdatedKeys));
        }
        io.err.flush();
        return kExitUnusable;
    }
    if (!keysFile.isEmpty()) {
        // Published means the file now lists the created rows. Otherwise no keys file was made,
        // and keys_file stays null in the document.
        io.out << (keysKept.value() == KeysFileOutcome::Published
                       ? toolMessage(ToolMessage::CliBatchKeysWritten, {displayPath(keysFile)})
                       : toolMessage(ToolMessage::CliBatchNoKeysFile))
               << '\n';
        if (io.json && keysKept.value() == KeysFileOutcome::Published)
            io.json->set(QStringLiteral("keys_file"), displayPath(keysFile));
    }
    // Row failures, including failed updates, give the faults code even though the run itself
    // completed.
    return failed > 0 ? kExitFaults : kExitOk;
}

} // namespace lf::cli
