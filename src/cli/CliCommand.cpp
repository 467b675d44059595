/*
 * Runs one subcommand and gives every command the same ways of reporting. runCommand answers a
 * lone --help, else reads the arguments with a CommandLine built from the command's declaration
 * and passes the read line to runReportingJson. Every helper that reports a problem writes it
 * through tell, so each line on err carries the program's name. They also record it in the JSON
 * document of a --json run. unusable, usageError and reportCompileOutcome return the exit code as
 * well, so a command can return their result directly.
 */
#include "cli/CliCommand.h"
#include "cli/CommandLine.h"
#include "cli/JsonOutput.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "image/CompileConfiguration.h"
#include "lang/LanguageFile.h"
#include "lang/StringTable.h"
#include "platform/FileReading.h"

#include <QFileInfo>

namespace lf::cli {

int runCommand(CliCommand &command, const QStringList &arguments, CliStreams &io) {
    // --help counts only when it is the only argument; beside any other word it reaches the
    // parser, which refuses it as an unknown option.
    if (arguments == QStringList{QStringLiteral("--help")}) {
        io.out << command.declaration().help();
        return kExitOk;
    }
    CommandLine line(command.declaration());
    if (command.declaration().option(QStringLiteral("json")) &&
        line.asksFor(arguments, QStringLiteral("json"))) {
        // A script that asked for JSON gets its document even when the
        // command line is refused: the envelope alone, with the reason.
        QString dropped;
        // Whatever parsing writes on out goes into this discarded text, so standard output carries
        // only the JSON document.
        QTextStream text(&dropped);
        JsonReport report(command.name());
        CliStreams reporting{text, io.err, &report};
        if (!line.parse(arguments, reporting)) {
            // err is flushed first so the refusal's diagnostics come out before the document is
            // written on out.
            io.err.flush();
            io.out << QString::fromUtf8(report.toJson());
            return kExitUnusable;
        }
    } else if (!line.parse(arguments, io)) {
        return kExitUnusable;
    }
    return runReportingJson(command, line, io);
}

void tell(CliStreams &io, const QString &message) {
    // A message of two lines gives two prefixed lines; an empty message still gives one line, the
    // prefix alone.
    for (const QString &line : message.split(u'\n'))
        io.err << kProgramName << QLatin1String(": ") << line << '\n';
}

int unusable(CliStreams &io, const QString &message) {
    tell(io, message);
    recordError(io, message);
    return kExitUnusable;
}

int usageError(CliStreams &io, const QString &why, const QString &commandName) {
    tell(io, why);
    recordError(io, why);
    // An empty commandName names the program, "linkforger-cli"; "check" gives "linkforger-cli
    // check" in the help hint.
    const QString program =
        commandName.isEmpty() ? kProgramName : kProgramName + u' ' + commandName;
    io.err << toolMessage(ToolMessage::CliTryHelp, {program}) << '\n';
    return kExitUnusable;
}

int refuseWithUsage(const CommandDeclaration &command, const QString &why, CliStreams &io) {
    return usageError(io, why, command.name);
}

bool isConfigurationFolderOrSay(const QString &folder, CliStreams &io) {
    if (QFileInfo(folder).isDir())
        return true;
    // A non-empty refusal means something on the way blocks looking at the path, so the folder is
    // not claimed to be missing.
    if (const QString refusal = pathRefusal(folder); !refusal.isEmpty())
        unusable(io, toolMessage(ToolMessage::CliFolderUnusable, {displayPath(folder), refusal}));
    else
        unusable(io, toolMessage(ToolMessage::CliNotConfigurationFolder, {displayPath(folder)}));
    return false;
}

bool loadStringTable(StringTable &table, const QString &languageFile, CliStreams &io) {
    // The built-in texts are loaded first, so the file only patches them; with no file the
    // defaults are the whole table.
    Load_Default_Texts(table);
    if (languageFile.isEmpty())
        return true;
    const Status loaded = Load_Language_File(table, languageFile);
    if (!loaded) {
        unusable(io, loaded.error());
        return false;
    }
    // The command's own messages follow the file too (check's warnings).
    useToolMessagesOf(table);
    return true;
}

QString englishText(int index) {
    // A fresh table on each call, so the English text does not depend on any --language-file.
    StringTable strings;
    Load_Default_Texts(strings);
    return strings[index];
}

std::optional<int> reportCompileOutcome(const CompileOutcome &outcome, bool sayWritten,
                                        CliStreams &io) {
    switch (outcome.kind) {
    case CompileOutcome::Kind::PayloadCheckFailed: {
        // The payload check's fault is always phrased with the English texts, whatever language
        // file the command was given.
        StringTable english;
        Load_Default_Texts(english);
        const QString fault = payloadCheckFault(english, outcome.error);
        tell(io, fault);
        recordError(io, fault);
        return kExitFaults;
    }
    case CompileOutcome::Kind::CheckFailed:
        for (const QString &fault : outcome.faults) {
            tell(io, fault);
            recordError(io, fault);
        }
        return kExitFaults;
    case CompileOutcome::Kind::Error:
        return unusable(io, outcome.error);
    case CompileOutcome::Kind::Written:
        break;
    }
    // Only the Written kind gets here; every other kind has returned above.
    if (sayWritten) {
        // Both banks are named, bank 1 first, one line each.
        for (const QString &bank : {outcome.bank1Path, outcome.bank2Path})
            io.out << toolMessage(ToolMessage::CliWritten, {displayPath(bank)}) << '\n';
    }
    return std::nullopt;
}

} // namespace lf::cli
