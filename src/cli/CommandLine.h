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
// The reading keeps the habits the tool has always had, each in one place: a
// word with a single dash ("-x") is a positional argument (see marked() in the
// source); an option with a value given twice is reported as an unknown
// option, while a flag may be repeated (firstUnknownOption()); an empty value
// ("--out=") reads as the option not given (value()).
class CommandLine {
public:
    explicit CommandLine(const CliCommand &command);

    QCommandLineOption addValueOption(const QString &name, const QString &valueName);
    QCommandLineOption addFlag(const QString &name);

    // Reads arguments (without the program and command names). False, with
    // the reason and, for a wrong argument, the command's usage on err, when
    // an option lacks its value, an argument is an unknown option, or there
    // are not exactly positionalCount positional arguments.
    bool parse(const QStringList &arguments, int positionalCount, CliStreams &io);

    QStringList positionals() const;
    // Empty when the option is not given, or given an empty value.
    QString value(const QCommandLineOption &option) const;
    bool isSet(const QCommandLineOption &option) const;

private:
    const QCommandLineOption *find(const QString &name) const;
    QString firstUnknownOption(const QStringList &arguments) const;

    const CliCommand &m_command;
    QCommandLineParser m_parser;
    QList<QCommandLineOption> m_options;
};

} // namespace lf::cli
