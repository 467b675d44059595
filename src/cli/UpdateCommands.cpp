#include "cli/UpdateCommands.h"

#include "cli/CommandLine.h"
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

std::optional<UpdateOption> updateOptionOf(const QString &text) {
    if (text.isEmpty() || text == QLatin1String("0"))
        return UpdateOption::FirmwareAndConfiguration;
    if (text == QLatin1String("1"))
        return UpdateOption::Firmware;
    if (text == QLatin1String("2"))
        return UpdateOption::Configuration;
    return std::nullopt;
}

std::optional<bool> readBackOf(const QString &text) {
    if (text.isEmpty() || text == QLatin1String("yes"))
        return true;
    if (text == QLatin1String("no"))
        return false;
    return std::nullopt;
}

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
    return UpdateFolders{context.applicationFolder, firmwareFolder(context.masterFolders())};
}

namespace {

// Reads the arguments both commands share; nothing when they cannot be used
// (the reason is on err).
struct UpdateArguments {
    UpdaterFileInputs inputs;
    QString applicationFolder;
};

std::optional<UpdateArguments> readUpdateArguments(const CliCommand &command,
                                                   const QStringList &arguments, CliStreams &io) {
    CommandLine line(command);
    const QCommandLineOption ip = line.addValueOption(QStringLiteral("ip"), QStringLiteral("TEXT"));
    const QCommandLineOption option =
        line.addValueOption(QStringLiteral("option"), QStringLiteral("0|1|2"));
    const QCommandLineOption readBack =
        line.addValueOption(QStringLiteral("read-back"), QStringLiteral("yes|no"));
    const QCommandLineOption home =
        line.addValueOption(QStringLiteral("home"), QStringLiteral("DIR"));
    if (!line.parse(arguments, 1, io))
        return std::nullopt;
    const auto refuse = [&](const char *why) {
        sayUsage(command, QString::fromLatin1(why), io);
        return std::nullopt;
    };
    if (!line.isSet(ip))
        return refuse("--ip is required");

    UpdateArguments read;
    read.inputs.address = line.value(ip);
    const std::optional<UpdateOption> updateOption = updateOptionOf(line.value(option));
    if (!updateOption)
        return refuse("--option takes 0, 1 or 2");
    read.inputs.option = *updateOption;
    const std::optional<bool> readsBack = readBackOf(line.value(readBack));
    if (!readsBack)
        return refuse("--read-back takes yes or no");
    read.inputs.readBack = *readsBack;

    const QString folder = line.positionals().first();
    if (!isConfigurationFolderOrSay(folder, io))
        return std::nullopt;
    const Result<UpdateFolders> folders = updateFoldersFor(line.value(home));
    if (!folders) {
        io.err << folders.error() << '\n';
        return std::nullopt;
    }
    read.applicationFolder = folders->applicationFolder;
    read.inputs.masterFolder = folders->masterFolder;
    read.inputs.configurationFolder = QDir::cleanPath(QDir(folder).absolutePath());
    return read;
}

} // namespace

int UpdaterFileCommand::run(const QStringList &arguments, CliStreams &io) {
    const std::optional<UpdateArguments> read = readUpdateArguments(*this, arguments, io);
    if (!read)
        return kExitUnusable;
    if (const Status saved = saveUpdaterFile(read->applicationFolder, read->inputs); !saved) {
        io.err << saved.error() << '\n';
        return kExitUnusable;
    }
    io.out << displayPath(updaterFilePath(read->applicationFolder)) << '\n';
    return kExitOk;
}

int UpdateCommand::run(const QStringList &arguments, CliStreams &io) {
    const std::optional<UpdateArguments> read = readUpdateArguments(*this, arguments, io);
    if (!read)
        return kExitUnusable;
    const UpdaterFileInputs &inputs = read->inputs;
    const QString &folder = inputs.configurationFolder;
    const auto progress = [&io](const QString &text) {
        io.err << text << '\n';
        io.err.flush();
    };

    const CompileOutcome compiled =
        compileConfiguration(parameterFileIn(folder), ruleFileIn(folder), binFolderIn(folder));
    if (compiled.kind == CompileOutcome::Kind::PayloadCheckFailed) {
        io.err << englishText(txt::main::kPayloadCheckFailed) << '\n' << compiled.error << '\n';
        return kExitFaults;
    }
    if (compiled.kind == CompileOutcome::Kind::Error) {
        io.err << compiled.error << '\n';
        return kExitUnusable;
    }

    EventLoopClock clock;
    const std::unique_ptr<Pinger> pinger = makeSystemPinger();
    ProcessStarter starter;
    StringTable strings;
    Load_Default_Texts(strings);
    const UpdateStepResult step = updateCompiledConfiguration(
        inputs, read->applicationFolder, *pinger, clock, starter, strings, progress);
    switch (step.kind) {
    case UpdateStepResult::Kind::Updated:
        progress(step.message);
        return kExitOk;
    case UpdateStepResult::Kind::DeviceFailed:
        progress(step.message);
        return kExitFaults;
    case UpdateStepResult::Kind::Unusable:
        break;
    }
    io.err << step.message << '\n';
    return kExitUnusable;
}

} // namespace lf::cli
