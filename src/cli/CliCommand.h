#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace lf {
class StringTable;
}

namespace lf::cli {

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
};

// One subcommand of linkforger-cli.
class CliCommand {
public:
    virtual ~CliCommand() = default;
    virtual QString name() const = 0;
    // "NAME ARGUMENTS" as shown in the help.
    virtual QString synopsis() const = 0;
    virtual QString summary() const = 0;
    virtual int run(const QStringList &arguments, CliStreams &io) = 0;
};

// Writes why (when given) and the command's usage line on err.
void sayUsage(const CliCommand &command, const QString &why, CliStreams &io);

// Whether folder is a folder; when not, says on err that it is not a
// configuration folder.
bool isConfigurationFolderOrSay(const QString &folder, CliStreams &io);

// The built-in texts, patched by languageFile when it is given. False (and
// the reason on err) when that file cannot be read.
bool loadStringTable(StringTable &table, const QString &languageFile, CliStreams &io);

// The built-in English text at index, for messages that the configurator
// shows from its string table.
QString englishText(int index);

} // namespace lf::cli
