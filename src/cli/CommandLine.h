#pragma once

#include "cli/CommandDeclaration.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

namespace lf::cli {

struct CliStreams;

// The arguments of one subcommand, read by a parser built from the
// subcommand's declaration. Options are written "--name VALUE", "--name=VALUE" or, for
// a flag, "--name"; every other argument is positional, and so is every word
// after "--", which ends the options (for a file named "-x" or "--json").
//
// Strict on purpose, so that a typing slip never does something else than
// asked: an option given twice is refused as given twice, an empty value
// ("--out=") as a missing one, an unknown option by name, a word with a
// single dash ("-x") as an unknown option (the tool has no short options;
// "-" alone is an argument), a missing or extra argument by name.
class CommandLine {
public:
    explicit CommandLine(const CommandDeclaration &declaration);

    // Reads arguments (without the program and command names). False, with
    // the reason on err (for a wrong argument a usage error: the way to the
    // command's help follows), in this order: an option lacks its value or has an empty one; an
    // argument is an unknown option or one given twice; the positional arguments are not as many as
    // declared; a required option is missing; an option is given without the one it goes with; more
    // than one alternative is given; a choice has a value it does not offer.
    bool parse(const QStringList &arguments, CliStreams &io);

    QStringList positionals() const;
    QString positional(int index) const { return positionals().at(index); }
    // Empty when the option is not given. The name must be declared.
    QString value(const QString &optionName) const;
    bool isSet(const QString &optionName) const;
    // Every value of a repeatable option, in the order given.
    QStringList values(const QString &optionName) const;

private:
    const QCommandLineOption &parserOption(const QString &optionName) const;
    qsizetype endOfOptions(const QStringList &arguments) const;
    // The first option word that cannot be taken, with the reason; empty
    // when every one can.
    QString firstRefusedOption(const QStringList &options) const;
    QString positionalsMiscounted() const;
    // The first declared rule that the options given break; empty when none.
    QString firstBrokenRule() const;
    QString firstNameTooLong() const;

    const CommandDeclaration &m_declaration;
    QCommandLineParser m_parser;
    QList<QCommandLineOption> m_options; // in the order of the declaration
};

} // namespace lf::cli
