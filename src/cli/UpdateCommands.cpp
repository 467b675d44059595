/*
 * Implements the `updater-file` and `update` commands, which share one declaration and one
 * argument reader. readUpdateArguments turns --ip, --option, --read-back and --home into the
 * updater's inputs and resolves the application and firmware folders. `updater-file` then writes
 * the updater file while holding the updater lock. `update` compiles the configuration, pings the
 * device and runs the updater, then maps the step's outcome to an exit code.
 */
#include "cli/UpdateCommands.h"

#include "cli/CommandLine.h"
#include "cli/JsonOutput.h"
#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "image/CompileConfiguration.h"
#include "lang/LanguageFile.h"
#include "lang/TextIds.h"
#include "platform/Clock.h"
#include "platform/Pinger.h"
#include "platform/ProgramStarter.h"
#include "session/AppContext.h"
#include "session/ProjectFiles.h"
#include "session/Startup.h"
#include "update/DevicePing.h"
#include "update/DeviceUpdate.h"
#include "update/UpdateStep.h"

#include <QCoreApplication>
#include <QDir>

#include <optional>

namespace lf::cli {

// An empty value or "0" means firmware and configuration, "1" firmware only and "2" configuration
// only; any other text, such as "3", gives nothing.
std::optional<UpdateOption> updateOptionOf(const QString &text) {
    if (text.isEmpty() || text == QLatin1String("0"))
        return UpdateOption::FirmwareAndConfiguration;
    if (text == QLatin1String("1"))
        return UpdateOption::Firmware;
    if (text == QLatin1String("2"))
        return UpdateOption::Configuration;
    return std::nullopt;
}

// Read-back is on by default. The match is case-sensitive, so "Yes" gives nothing rather than
// true.
std::optional<bool> readBackOf(const QString &text) {
    if (text.isEmpty() || text == QLatin1String("yes"))
        return true;
    if (text == QLatin1String("no"))
        return false;
    return std::nullopt;
}

// The working folder comes from home and the executable's folder. It is created, parents included,
// only when madeWhenMissing says so, because the updater file is written there; a failed creation
// ends the call with that error.
Result<UpdateFolders> updateFoldersFor(const QString &home) {
    const ApplicationFolder working =
        resolveApplicationFolder(home, QCoreApplication::applicationDirPath());
    if (working.madeWhenMissing()) {
        if (const Status made = ensureFolder(working.path, true); !made)
            return Result<UpdateFolders>::failure(made.error());
    }
    AppContext context;
    context.setApplicationFolder(working.path);
    context.installedDataFolders = installedDataFolders();
    // The firmware folder is taken from an AppContext set up the way the configurator sets one up,
    // so both programs resolve it identically.
    return UpdateFolders{context.applicationFolder, firmwareFolder(context.masterFolders())};
}

namespace {

// The arguments and options both commands share.
CommandDeclaration updateDeclaration(const QString &name, const QString &summary) {
    // --ip must be given, so readUpdateArguments always has an address to copy.
    return CommandDeclaration{
        name,
        summary,
        {{QStringLiteral("CONFIG_DIR"), ValueKind::Folder}},
        {valueOption(QStringLiteral("ip"), QStringLiteral("A.B.C.D"), ValueKind::Text,
                     QStringLiteral("the device's IPv4 address"))
             .mustBeGiven(),
         updateOptionOption(), readBackOption(), homeOption(), jsonOption()},
    };
}

// Reads what both commands share; nothing when it cannot be used (the reason
// is on err).
struct UpdateArguments {
    UpdaterFileInputs inputs;
    QString applicationFolder;
};

// Folder and address go into the JSON document before the folder check, so a refused folder still
// reports them. Whenever this returns nothing, the reason has already been reported, which is why
// callers only return kExitUnusable.
std::optional<UpdateArguments> readUpdateArguments(const CommandLine &line, CliStreams &io) {
    UpdateArguments read;
    read.inputs.address = line.value(QStringLiteral("ip"));
    // The parser has refused any other value.
    read.inputs.option = updateOptionOf(line.value(QStringLiteral("option"))).value();
    read.inputs.readBack = readBackOf(line.value(QStringLiteral("read-back"))).value();

    const QString folder = line.positional(0);
    if (io.json) {
        io.json->set(QStringLiteral("folder"), displayPath(folder));
        io.json->set(QStringLiteral("address"), read.inputs.address);
    }
    if (!isConfigurationFolderOrSay(folder, io))
        return std::nullopt;
    const Result<UpdateFolders> folders = updateFoldersFor(line.value(QStringLiteral("home")));
    if (!folders) {
        unusable(io, folders.error());
        return std::nullopt;
    }
    read.applicationFolder = folders->applicationFolder;
    read.inputs.masterFolder = folders->masterFolder;
    // The configuration folder is stored absolute and cleaned: "cfg/" run from /work becomes
    // /work/cfg.
    read.inputs.configurationFolder = QDir::cleanPath(QDir(folder).absolutePath());
    return read;
}

} // namespace

const CommandDeclaration &UpdaterFileCommand::declaration() const {
    static const CommandDeclaration declared = updateDeclaration(
        QStringLiteral("updater-file"),
        QStringLiteral("write Ethernet_Update.xml into the application folder for the "
                       "configuration in CONFIG_DIR and print its path"));
    return declared;
}

const CommandDeclaration &UpdateCommand::declaration() const {
    static const CommandDeclaration declared = updateDeclaration(
        QStringLiteral("update"),
        QStringLiteral("compile CONFIG_DIR, ping the device and run the updater; 0 when the "
                       "updater ended with exit code 0, 1 when the device or the updater failed"));
    return declared;
}

int UpdaterFileCommand::run(const CommandLine &line, CliStreams &io) {
    // Null first, so any refusal leaves "updater_file" present as null.
    if (io.json)
        io.json->set(QStringLiteral("updater_file"), QJsonValue());
    const std::optional<UpdateArguments> read = readUpdateArguments(line, io);
    if (!read)
        return kExitUnusable;
    // Not under an updater that still runs and may still read the file.
    const UpdaterLock locked = lockUpdater(read->applicationFolder);
    if (!locked.held())
        return unusable(io, locked.refusal);
    // Written for the updater that `update` would start, wine's paths included.
    if (const Status saved = saveUpdaterFile(read->applicationFolder, read->inputs,
                                             updaterLaunch(read->applicationFolder).paths);
        !saved)
        return unusable(io, saved.error());
    // The path is printed only after the save has succeeded.
    io.out << displayPath(updaterFilePath(read->applicationFolder)) << '\n';
    if (io.json)
        io.json->set(QStringLiteral("updater_file"),
                     displayPath(updaterFilePath(read->applicationFolder)));
    return kExitOk;
}

int UpdateCommand::run(const CommandLine &line, CliStreams &io) {
    // "updated" is true only for an update that the log records too.
    if (io.json)
        io.json->set(QStringLiteral("updated"), false);
    const std::optional<UpdateArguments> read = readUpdateArguments(line, io);
    if (!read)
        return kExitUnusable;
    const UpdaterFileInputs &inputs = read->inputs;
    const QString &folder = inputs.configurationFolder;
    // err is flushed after each message so progress shows while the updater runs rather than when
    // the command ends.
    const auto progress = [&io](const QString &text) {
        tell(io, text);
        io.err.flush();
    };

    StringTable strings;
    // No --language-file option is declared for these commands, so messages use the built-in
    // texts.
    Load_Default_Texts(strings);
    // Checked as `check` checks it: a configuration with faults reaches no
    // device.
    const CompileOutcome compiled = compileConfiguration(
        parameterFileIn(folder), ruleFileIn(folder), binFolderIn(folder), strings);
    // When the compile has faults or fails, this yields the exit code to return, and no device is
    // contacted.
    if (const std::optional<int> failed = reportCompileOutcome(compiled, false, io))
        return *failed;

    EventLoopClock clock;
    const std::unique_ptr<Pinger> pinger = makeSystemPinger();
    ProcessStarter starter;
    // The real pinger, event-loop clock and process starter are passed in here.
    const UpdateStepResult step = updateCompiledConfiguration(
        inputs, read->applicationFolder, *pinger, clock, starter, strings, progress);
    // Only Updated exits 0 with "updated" set to true; DeviceFailed records the message and exits
    // with kExitFaults.
    switch (step.kind) {
    case UpdateStepResult::Kind::Updated:
        progress(step.message);
        if (io.json)
            io.json->set(QStringLiteral("updated"), true);
        return kExitOk;
    case UpdateStepResult::Kind::DeviceFailed:
        progress(step.message);
        recordError(io, step.message);
        return kExitFaults;
    case UpdateStepResult::Kind::UpdatedNotRecorded:
        // Not a plain success: whoever relies on the log learns that it lacks
        // this update.
    case UpdateStepResult::Kind::Unusable:
    case UpdateStepResult::Kind::UpdaterBusy:
        break;
    }
    // Reached by UpdatedNotRecorded, Unusable and UpdaterBusy, all of which report step.message as
    // unusable.
    return unusable(io, step.message);
}

} // namespace lf::cli
