/*
 * Dispatches the first word of the command line. The help, the version, the completion data and
 * the manual page's sections are answered here. Any other word is looked up among the commands
 * that allCommands builds, and the remaining words go to runCommand. The help is put together from
 * each command's declaration, so synopses and summaries appear in the order allCommands lists
 * them. A word that is neither a command nor one of these program words ends in a usage error that
 * names it as an unknown option or an unknown command.
 */
#include "cli/CommandTable.h"

#include "cli/BatchCommand.h"
#include "cli/CheckCommand.h"
#include "cli/CheckUpdateCommand.h"
#include "cli/CompileCommand.h"
#include "cli/ExportCommand.h"
#include "cli/InspectCommand.h"
#include "cli/ManPage.h"
#include "cli/MapCommand.h"
#include "cli/NewCommand.h"
#include "cli/StringsCommand.h"
#include "cli/UpdateCommands.h"
#include "common/BuildInfo.h"
#include "common/ToolMessages.h"
#include "session/Startup.h"

#include <QCoreApplication>

namespace lf::cli {

// Builds a new set of command objects on each call, owned by the caller, so programHelp and
// runCommandLine each build their own. The push order is the order of the help, of the completion
// data and of the declarations given to the man page.
std::vector<std::unique_ptr<CliCommand>> allCommands() {
    std::vector<std::unique_ptr<CliCommand>> commands;
    commands.push_back(std::make_unique<StringsCommand>());
    commands.push_back(std::make_unique<NewCommand>());
    commands.push_back(std::make_unique<CompileCommand>());
    commands.push_back(std::make_unique<InspectCommand>());
    commands.push_back(std::make_unique<CheckCommand>());
    commands.push_back(std::make_unique<UpdaterFileCommand>());
    commands.push_back(std::make_unique<UpdateCommand>());
    commands.push_back(std::make_unique<CheckUpdateCommand>());
    commands.push_back(std::make_unique<MapCommand>());
    commands.push_back(std::make_unique<BatchCommand>());
    commands.push_back(std::make_unique<ExportCommand>());
    return commands;
}

namespace {

// A message of the help, each of its lines wider than the help wrapped.
QString withinHelpWidth(const QString &message) {
    // Works line by line so the message's own line breaks stay. A line of at most kHelpWidth
    // characters is left as it is; a wider one goes through wrapped with an indent of 0.
    QStringList lines = message.split(u'\n');
    for (QString &line : lines) {
        if (line.size() > kHelpWidth)
            line = wrapped(line, 0);
    }
    return lines.join(u'\n');
}

// Used when a program word such as --help is followed by more words; word is that first word, and
// the usage error names it.
int refuseArguments(const QString &word, CliStreams &io) {
    return usageError(io, toolMessage(ToolMessage::CliTakesNoArguments, {word}));
}

} // namespace

// The title and the exit-code list go through withinHelpWidth. Each command's entry is its
// synopsis wrapped after a two-space indent, then its summary wrapped at an indent of 6.
QString programHelp() {
    QString text = withinHelpWidth(toolMessage(ToolMessage::CliHelpTitle,
                                               {kSoftwareDescription, kSoftwareCode})) +
                   QStringLiteral("\n\n") + toolMessage(ToolMessage::CliHelpUsage) +
                   QStringLiteral("\n\n") + toolMessage(ToolMessage::CliHelpCommands) + u'\n';
    for (const auto &command : allCommands()) {
        const CommandDeclaration &declared = command->declaration();
        text += declared.wrappedSynopsis(QStringLiteral("  ")) + u'\n' +
                wrapped(declared.summary, 6) + u'\n';
    }
    return text + u'\n' + withinHelpWidth(toolMessage(ToolMessage::CliHelpExitCodes)) + u'\n';
}

QString shortUsage() {
    return toolMessage(ToolMessage::CliHelpUsage) + u'\n' +
           toolMessage(ToolMessage::CliTryHelp, {kProgramName}) + u'\n';
}

int runCommandLine(QStringList arguments, CliStreams &io) {
    // No arguments at all: the short usage goes to the error stream and the exit is kExitUnusable,
    // not the full help.
    if (arguments.isEmpty()) {
        io.err << shortUsage();
        return kExitUnusable;
    }
    const QString first = arguments.takeFirst();
    const bool help = first == QLatin1String("--help") || first == QLatin1String("-h") ||
                      first == QLatin1String("help");
    const bool version = first == QLatin1String("--version");
    const bool completion = first == QLatin1String("--completion-data");
    const bool manPage = first == QLatin1String("--man-page");
    // Each of these words must stand alone, so "help --json" or "--version x" is refused before
    // anything is printed rather than having the extra words ignored.
    if ((help || version || completion || manPage) && !arguments.isEmpty())
        return refuseArguments(first, io);
    if (help) {
        io.out << programHelp();
        return kExitOk;
    }
    if (version) {
        io.out << versionText(
            kProgramName,
            resolveApplicationFolder(QString(), QCoreApplication::applicationDirPath()).path);
        return kExitOk;
    }
    // The commands are built only after help and version are answered, since neither needs them
    // here; programHelp builds its own.
    const auto commands = allCommands();
    if (completion) {
        for (const auto &command : commands)
            io.out << command->declaration().completionData();
        return kExitOk;
    }
    if (manPage) {
        QList<CommandDeclaration> declarations;
        for (const auto &command : commands)
            declarations << command->declaration();
        io.out << manPageSections(declarations);
        return kExitOk;
    }
    // Command names are compared exactly, so only the full name, case included, selects a command.
    for (const auto &command : commands) {
        if (command->name() == first)
            return runCommand(*command, arguments, io);
    }
    // An option before any command: "--json", "-x".
    const ToolMessage unknown =
        first.startsWith(u'-') && first.size() > 1 && first != QLatin1String("--")
            ? ToolMessage::CliUnknownOption
            : ToolMessage::CliUnknownCommand;
    // A word longer than one character that starts with '-' and is not "--" counts as an option,
    // so "--json" or "-x" gives CliUnknownOption. "-" alone, "--" and any other word give
    // CliUnknownCommand.
    return usageError(io, toolMessage(unknown, {first}));
}

} // namespace lf::cli
