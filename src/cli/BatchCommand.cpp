#include "cli/BatchCommand.h"

#include "batch/BatchPlan.h"
#include "batch/BatchRun.h"
#include "cli/CommandLine.h"
#include "cli/UpdateCommands.h"
#include "common/Paths.h"
#include "lang/StringTable.h"
#include "platform/Clock.h"
#include "platform/DocumentFiles.h"
#include "platform/FileWriting.h"
#include "platform/Pinger.h"
#include "platform/ProgramStarter.h"

namespace lf::cli {

namespace {

QString oneLine(QString text) {
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// At most this many faults on a row's line; standard error lists them all.
constexpr int kFaultsOnALine = 3;

QString faultList(const QStringList &faults) {
    QString list = oneLine(faults.mid(0, kFaultsOnALine).join(QLatin1String("; ")));
    if (faults.size() > kFaultsOnALine)
        list += QStringLiteral(" and %1 more").arg(faults.size() - kFaultsOnALine);
    return list;
}

QString summaryLine(const BatchRowOutcome &outcome) {
    using Stage = BatchRowOutcome::Stage;
    using Update = BatchRowOutcome::Update;
    QString line = QStringLiteral("row %1 \"%2\": ").arg(outcome.row).arg(outcome.name);
    switch (outcome.stage) {
    case Stage::Refused:
    case Stage::NotWritten:
        return line + QStringLiteral("not created: ") + faultList(outcome.faults);
    case Stage::Faults:
        return line +
               QStringLiteral("not created, %1 fault%2: ")
                   .arg(outcome.faults.size())
                   .arg(outcome.faults.size() == 1 ? "" : "s") +
               faultList(outcome.faults);
    case Stage::Created:
        break;
    }
    line += QStringLiteral("created, compiled");
    switch (outcome.update) {
    case Update::NotAsked:
        break;
    case Update::NoAddress:
        line += QStringLiteral(", not updated: no device_ip");
        break;
    case Update::Stopped:
        line += QStringLiteral(", not updated: the update of row %1 failed (--keep-going goes on)")
                    .arg(outcome.stoppedBy);
        break;
    case Update::Failed:
        line += QStringLiteral(", not updated: ") + oneLine(outcome.updateMessage);
        break;
    case Update::Updated:
        line += QStringLiteral(", updated");
        break;
    }
    return line;
}

} // namespace

int BatchCommand::run(const QStringList &arguments, CliStreams &io) {
    CommandLine line(*this);
    const QCommandLineOption out =
        line.addValueOption(QStringLiteral("out"), QStringLiteral("PROJECTS_DIR"));
    const QCommandLineOption keysOut =
        line.addValueOption(QStringLiteral("keys-out"), QStringLiteral("FILE"));
    const QCommandLineOption update = line.addFlag(QStringLiteral("update"));
    const QCommandLineOption keepGoing = line.addFlag(QStringLiteral("keep-going"));
    const QCommandLineOption option =
        line.addValueOption(QStringLiteral("option"), QStringLiteral("0|1|2"));
    const QCommandLineOption readBack =
        line.addValueOption(QStringLiteral("read-back"), QStringLiteral("yes|no"));
    const QCommandLineOption home =
        line.addValueOption(QStringLiteral("home"), QStringLiteral("DIR"));
    const QCommandLineOption languageFile =
        line.addValueOption(QStringLiteral("language-file"), QStringLiteral("FILE"));
    if (!line.parse(arguments, 2, io))
        return kExitUnusable;
    const auto refuse = [&](const QString &why) {
        sayUsage(*this, why, io);
        return kExitUnusable;
    };
    if (!line.isSet(out))
        return refuse(QStringLiteral("--out is required"));
    const bool updating = line.isSet(update);
    if (!updating) {
        for (const QCommandLineOption &only : {keepGoing, option, readBack, home}) {
            if (line.isSet(only))
                return refuse(QStringLiteral("--%1 goes with --update").arg(only.names().first()));
        }
    }
    BatchUpdateSettings settings;
    settings.keepGoing = line.isSet(keepGoing);
    const std::optional<UpdateOption> updateOption = updateOptionOf(line.value(option));
    if (!updateOption)
        return refuse(QStringLiteral("--option takes 0, 1 or 2"));
    settings.option = *updateOption;
    const std::optional<bool> readsBack = readBackOf(line.value(readBack));
    if (!readsBack)
        return refuse(QStringLiteral("--read-back takes yes or no"));
    settings.readBack = *readsBack;
    if (updating) {
        // The same folders as `update` (the installed firmware counts too),
        // found before any configuration is written.
        const Result<UpdateFolders> folders = updateFoldersFor(line.value(home));
        if (!folders) {
            io.err << folders.error() << '\n';
            return kExitUnusable;
        }
        settings.applicationFolder = folders->applicationFolder;
        settings.masterFolder = folders->masterFolder;
    }

    const QString templateFolder = line.positionals().at(0);
    const QString csvPath = line.positionals().at(1);
    const QString projectsFolder = line.value(out);
    if (!isConfigurationFolderOrSay(templateFolder, io))
        return kExitUnusable;

    // Everything that can refuse the whole batch is checked before any
    // configuration or key is written (only the working folder of --update
    // may have been made, as update makes it).
    const Result<CsvTable> table = loadCsv(csvPath);
    if (!table) {
        io.err << table.error() << '\n';
        return kExitUnusable;
    }
    const Result<BatchPlan> plan = planBatch(table.value(), csvPath);
    if (!plan) {
        io.err << plan.error() << '\n';
        return kExitUnusable;
    }
    if (updating && !plan->hasDeviceIpColumn) {
        io.err << "--update needs a column " << batch::kDeviceIpColumn << " in \""
               << displayPath(csvPath) << "\"\n";
        return kExitUnusable;
    }
    if (plan->generatedKeys > 0 && !line.isSet(keysOut)) {
        io.err << "\"" << displayPath(csvPath) << "\" asks for " << plan->generatedKeys
               << " generated keys; give --keys-out FILE so that they are kept\n";
        return kExitUnusable;
    }
    StringTable strings;
    if (!loadStringTable(strings, line.value(languageFile), io))
        return kExitUnusable;
    const Result<BatchTemplate> templateFiles = loadBatchTemplate(templateFolder);
    if (!templateFiles) {
        io.err << templateFiles.error() << '\n';
        return kExitUnusable;
    }
    if (const Status made = ensureFolder(projectsFolder, true); !made) {
        io.err << made.error() << '\n';
        return kExitUnusable;
    }
    // The keys are kept before any device can receive them.
    if (line.isSet(keysOut)) {
        if (const Status saved = writeFileAtomically(line.value(keysOut), csvText(plan->table));
            !saved) {
            io.err << saved.error() << '\n';
            return kExitUnusable;
        }
    }

    QList<BatchRowOutcome> outcomes =
        createBatchConfigurations(plan.value(), templateFiles.value(), projectsFolder, strings);
    if (updating) {
        EventLoopClock clock;
        const std::unique_ptr<Pinger> pinger = makeSystemPinger();
        ProcessStarter starter;
        updateBatchDevices(outcomes, plan.value(), settings, *pinger, clock, starter, strings,
                           [&io](int row, const QString &text) {
                               io.err << "row " << row << ": " << text << '\n';
                               io.err.flush();
                           });
    }

    for (const BatchRowOutcome &outcome : outcomes) {
        if (outcome.faults.size() > kFaultsOnALine) {
            for (const QString &fault : outcome.faults)
                io.err << "row " << outcome.row << ": " << oneLine(fault) << '\n';
        }
    }
    io.err.flush();
    int failed = 0;
    for (const BatchRowOutcome &outcome : outcomes) {
        io.out << summaryLine(outcome) << '\n';
        failed += outcome.failed() ? 1 : 0;
    }
    if (line.isSet(keysOut))
        io.out << "keys written to \"" << displayPath(line.value(keysOut)) << "\"\n";
    return failed > 0 ? kExitFaults : kExitOk;
}

} // namespace lf::cli
