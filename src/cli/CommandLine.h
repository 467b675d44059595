#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

namespace lf::cli {

class CliCommand;
struct CliStreams;

// The arguments of one subcommand, read by a parser that knows the options of
// that subcommand. Options are written "--name VALUE", "--name=VALUE" or, for
// a flag, "--name"; every other argument is positional.
//
// Strict on purpose, so that a typing slip never does something else than
// asked: an option given twice is refused as given twice, an empty value
// ("--out=") as a missing one, an unknown option by name. A word with a single
// dash ("-x") is a positional argument (see marked() in the source).
class CommandLine {
public:
    explicit CommandLine(const CliCommand &command);

    QCommandLineOption addValueOption(const QString &name, const QString &valueName);
    QCommandLineOption addFlag(const QString &name);

    // Reads arguments (without the program and command names). False, with
    // the reason and, for a wrong argument, the command's usage on err, when
    // an option lacks its value or has an empty one, an argument is an
    // unknown option or one given twice, or there are not exactly
    // positionalCount positional arguments.
    bool parse(const QStringList &arguments, int positionalCount, CliStreams &io);

    QStringList positionals() const;
    // Empty when the option is not given.
    QString value(const QCommandLineOption &option) const;
    bool isSet(const QCommandLineOption &option) const;

private:
    const QCommandLineOption *find(const QString &name) const;
    // The first option word that cannot be taken, with the reason; empty
    // when every one can.
    QString firstRefusedOption(const QStringList &arguments) const;

    const CliCommand &m_command;
    QCommandLineParser m_parser;
    QList<QCommandLineOption> m_options;
};

} // namespace lf::cli
