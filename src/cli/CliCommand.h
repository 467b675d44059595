#pragma once

#include "cli/CommandDeclaration.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace lf {
class StringTable;
struct CompileOutcome;
} // namespace lf

namespace lf::cli {

class CommandLine;
class JsonReport;

// Exit codes shared by every subcommand.
enum ExitCode : int {
    kExitOk = 0,
    // The input was read and has faults (a check or a mismatch).
    kExitFaults = 1,
    // The input cannot be used: a missing or unreadable file, malformed XML,
    // bad arguments.
    kExitUnusable = 2,
};

struct CliStreams {
    QTextStream &out;
    QTextStream &err;
    // The document of a run with --json (cli/JsonOutput), which takes the
    // run's errors; null without --json.
    JsonReport *json = nullptr;
};

// One subcommand of linkforger-cli: its declaration (name, summary,
// arguments, options), from which its parser, usage, help and completion are
// made, and what it does with arguments the declaration accepts.
class CliCommand {
public:
    virtual ~CliCommand() = default;
    virtual const CommandDeclaration &declaration() const = 0;
    // Called only with a line that the declaration's parser has read.
    virtual int run(const CommandLine &line, CliStreams &io) = 0;

    QString name() const { return declaration().name; }
};

// `linkforger-cli NAME ARGUMENTS`: the command's help for "--help" alone,
// else the arguments read by its declaration and the command run.
int runCommand(CliCommand &command, const QStringList &arguments, CliStreams &io);

// The name that begins every diagnostic on standard error.
inline const QString kProgramName = QStringLiteral("linkforger-cli");

// Writes message on err as a diagnostic: each of its lines after
// "linkforger-cli: ". The one way a command tells something on err, so that
// a script can tell the tool's lines from those of other programs; the
// message texts themselves (translated) carry no prefix.
void tell(CliStreams &io, const QString &message);

// Tells message (and records it in the JSON document) and gives the exit
// code of input that cannot be used.
int unusable(CliStreams &io, const QString &message);

// A usage error: why (naming the word or option at fault) told, then the way
// to the help, "Try 'linkforger-cli COMMAND --help'." (the program's help
// when commandName is empty); gives the exit code of arguments that cannot
// be used.
int usageError(CliStreams &io, const QString &why, const QString &commandName = QString());

// usageError for one command.
int refuseWithUsage(const CommandDeclaration &command, const QString &why, CliStreams &io);

// Whether folder is a folder; when not, says on err that it is not a
// configuration folder.
bool isConfigurationFolderOrSay(const QString &folder, CliStreams &io);

// The built-in texts, patched by languageFile when it is given. False (and
// the reason on err) when that file cannot be read.
bool loadStringTable(StringTable &table, const QString &languageFile, CliStreams &io);

// The built-in English text at index, for messages that the configurator
// shows from its string table.
QString englishText(int index);

// A compile's outcome as every command that compiles tells it: the banks
// written (on out, when sayWritten), or on err the payload check's fault or
// every fault `check` reports (exit 1), or the reason nothing usable was
// written (exit 2). Nothing for banks
// written: the command goes on.
std::optional<int> reportCompileOutcome(const CompileOutcome &outcome, bool sayWritten,
                                        CliStreams &io);

} // namespace lf::cli
