// Every command is declared once: its help, its parser and the program's
// help all come from the declaration, so they list the same options.
#include "cli/CommandLine.h"
#include "cli/CommandTable.h"

#include "support/core/ProgramRun.h"

#include <QSet>

#include <gtest/gtest.h>

namespace lf::test {
namespace {

// The parser's verdict and what it wrote to its error stream; ok stays false until parse() sets
// it.
struct Parsed {
    bool ok = false;
    QString err;
};

// Runs the command-line parser in this process, without starting the program, with both streams
// writing into strings, so a declaration built inside a test can be parsed directly.
Parsed parse(const cli::CommandDeclaration &declaration, const QStringList &arguments) {
    cli::CommandLine line(declaration);
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    cli::CliStreams io{outStream, errStream};
    Parsed parsed;
    parsed.ok = line.parse(arguments, io);
    // QTextStream buffers its writes, so the error text reaches err only after this flush.
    errStream.flush();
    parsed.err = err;
    return parsed;
}

// The options that `linkforger-cli NAME --help` lists.
QStringList listedOptions(const QByteArray &help) {
    QStringList names;
    for (const QString &line : QString::fromUtf8(help).split(u'\n')) {
        // Help lists options on lines that start with two blanks and "--"; the name is what
        // follows the dashes up to the first blank, so "  --out FILE  text" gives "out".
        if (line.startsWith(QLatin1String("  --")))
            names << line.mid(4).section(u' ', 0, 0);
    }
    return names;
}

// Arguments that the declaration's rules take, with option given as well.
QStringList argumentsWith(const cli::CommandDeclaration &declaration,
                          const cli::OptionDeclaration &option) {
    // One placeholder per declared argument comes first, then every required option and the option
    // this one goes with, then the option itself. For a command with one argument and a required
    // value option --ip, the flag --json gives "arg0 --ip value --json".
    QStringList arguments;
    for (int i = 0; i < declaration.arguments.size(); ++i)
        arguments << QStringLiteral("arg%1").arg(i);
    const auto add = [&](const cli::OptionDeclaration &given) {
        arguments << QStringLiteral("--") + given.name;
        // Flags take no value; a choice option gets its last choice, and any other option gets the
        // word "value".
        if (!given.isFlag())
            arguments << (given.choices().isEmpty() ? QStringLiteral("value")
                                                    : given.choices().constLast());
    };
    for (const cli::OptionDeclaration &other : declaration.options) {
        // The option itself is skipped here and added last, so it is never given twice and its
        // value, if it has one, is the final argument.
        if (other.name != option.name && (other.required || other.name == option.goesWith))
            add(other);
    }
    add(option);
    return arguments;
}

TEST(CommandDeclarations, EachCommandsHelpListsExactlyTheOptionsItsParserTakes) {
    const auto commands = cli::allCommands();
    // Every option of every command, plus "bogus", which no command declares, so each command is
    // also tried with an option that exists nowhere.
    QSet<QString> everyOption{QStringLiteral("bogus")};
    for (const auto &command : commands) {
        for (const cli::OptionDeclaration &option : command->declaration().options)
            everyOption << option.name;
    }
    // The program's help is run once and searched for each command's synopsis.
    const ProcessResult programHelp = runCli({QStringLiteral("--help")});
    for (const auto &command : commands) {
        const cli::CommandDeclaration &declared = command->declaration();
        SCOPED_TRACE(declared.name.toStdString());
        const ProcessResult help = runCli({declared.name, QStringLiteral("--help")});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.err, QByteArray());
        const QByteArray usage =
            declared.wrappedSynopsis(QStringLiteral("usage: linkforger-cli ")).toUtf8() + '\n';
        EXPECT_TRUE(help.out.startsWith(usage)) << help.out.toStdString();
        // Wrapped at blanks only: the same words as the synopsis.
        EXPECT_EQ(QString::fromUtf8(usage).simplified(),
                  QStringLiteral("usage: linkforger-cli ") + declared.synopsis());
        EXPECT_TRUE(QString::fromUtf8(help.out).simplified().contains(declared.summary));
        // The program's help shows the same synopsis.
        EXPECT_TRUE(programHelp.out.contains(
            '\n' + declared.wrappedSynopsis(QStringLiteral("  ")).toUtf8() + '\n'));

        const QStringList listed = listedOptions(help.out);
        // Together with the lookup of each listed name below, the equal counts tie the help's list
        // to the declared options.
        EXPECT_EQ(listed.size(), declared.options.size()) << help.out.toStdString();
        for (const QString &name : listed) {
            const cli::OptionDeclaration *option = declared.option(name);
            ASSERT_NE(option, nullptr) << name.toStdString();
            const QStringList arguments = argumentsWith(declared, *option);
            // Each listed option, given with what it needs, must be taken.
            const Parsed taken = parse(declared, arguments);
            EXPECT_TRUE(taken.ok) << arguments.join(u' ').toStdString() << '\n'
                                  << taken.err.toStdString();
            // A choice takes only its words.
            if (!option->choices().isEmpty()) {
                QStringList wrong = arguments;
                // argumentsWith puts the option last, so the last argument is the choice's value;
                // it is replaced by "maybe", which must be refused.
                wrong.last() = QStringLiteral("maybe");
                const Parsed refused = parse(declared, wrong);
                EXPECT_FALSE(refused.ok) << name.toStdString();
                EXPECT_TRUE(
                    refused.err.startsWith(QStringLiteral("linkforger-cli: --%1 takes ").arg(name)))
                    << refused.err.toStdString();
            }
        }
        // Every option the help does not list, another command's or none, is refused,
        // by the program too, before the command does anything.
        for (const QString &name : everyOption) {
            if (listed.contains(name))
                continue;
            // Only the name is set; argumentsWith fills in the command's own arguments and
            // required options, so the unknown option is the line's only fault.
            cli::OptionDeclaration flag;
            flag.name = name;
            const QStringList arguments = argumentsWith(declared, flag);
            const Parsed refused = parse(declared, arguments);
            EXPECT_FALSE(refused.ok) << name.toStdString();
            EXPECT_TRUE(
                refused.err.startsWith(QStringLiteral("linkforger-cli: unknown option --") + name))
                << refused.err.toStdString();
            // The real program is run with the same line and must stop with exit 2, printing
            // nothing on standard output.
            const ProcessResult run = runCli(QStringList{declared.name} + arguments);
            EXPECT_EQ(run.exitCode, 2) << name.toStdString();
            EXPECT_EQ(run.out, QByteArray()) << name.toStdString();
            EXPECT_TRUE(run.err.startsWith("linkforger-cli: unknown option --" + name.toUtf8()))
                << run.err.toStdString();
        }
    }
}

TEST(CommandDeclarations, TheSynopsisShowsEachRuleOfTheDeclaration) {
    using namespace cli;
    const auto text = [](const QString &name) {
        // Every value option in these cases takes a FILE, so the synopsis shows "--name FILE".
        return valueOption(name, QStringLiteral("FILE"), ValueKind::File, QString());
    };
    const struct {
        CommandDeclaration declared;
        const char *synopsis;
    } cases[] = {
        {{QStringLiteral("none"), QString(), {}, {}}, "none"},
        {{QStringLiteral("two"),
          QString(),
          {{QStringLiteral("DIR"), ValueKind::Folder}, {QStringLiteral("F.csv"), ValueKind::File}},
          {text(QStringLiteral("out")).mustBeGiven(), flagOption(QStringLiteral("json"), {})}},
         "two DIR F.csv --out FILE [--json]"},
        {{QStringLiteral("alternatives"),
          QString(),
          {},
          {flagOption(QStringLiteral("x"), {}), text(QStringLiteral("a")).asAlternative(),
           text(QStringLiteral("b")).asAlternative()}},
         "alternatives [--x] [--a FILE | --b FILE]"},
        {{QStringLiteral("followers"),
          QString(),
          {},
          {flagOption(QStringLiteral("go"), {}),
           choiceOption(QStringLiteral("level"), QStringLiteral("0|1"), {})
               .onlyWith(QStringLiteral("go")),
           text(QStringLiteral("log")).onlyWith(QStringLiteral("go")),
           flagOption(QStringLiteral("quiet"), {})}},
         "followers [--go [--level 0|1] [--log FILE]] [--quiet]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.declared.synopsis(), QString::fromUtf8(c.synopsis));
}

TEST(CommandDeclarations, TheParserKeepsTheRulesInTheirOrder) {
    using namespace cli;
    // One folder argument, a required --ip, two options that go only with --update, one choice
    // among 0, 1 and 2, and three alternatives, so every rule can be broken against one
    // declaration.
    const CommandDeclaration declared{
        QStringLiteral("demo"),
        QString(),
        {{QStringLiteral("DIR"), ValueKind::Folder}},
        {valueOption(QStringLiteral("ip"), QStringLiteral("A.B.C.D"), ValueKind::Text, {})
             .mustBeGiven(),
         flagOption(QStringLiteral("update"), {}),
         flagOption(QStringLiteral("keep-going"), {}).onlyWith(QStringLiteral("update")),
         choiceOption(QStringLiteral("option"), QStringLiteral("0|1|2"), {})
             .onlyWith(QStringLiteral("update")),
         valueOption(QStringLiteral("a"), QStringLiteral("FILE"), ValueKind::File, {})
             .asAlternative(),
         valueOption(QStringLiteral("b"), QStringLiteral("FILE"), ValueKind::File, {})
             .asAlternative(),
         valueOption(QStringLiteral("c"), QStringLiteral("FILE"), ValueKind::File, {})
             .asAlternative()}};
    // Every refusal ends with this hint to the command's help.
    const QString usage = QStringLiteral("\nTry 'linkforger-cli demo --help'.\n");
    // Most refused cases break several rules at once, and the message expected is for the first
    // rule broken in this order: argument count, required options, goes-with, alternatives, then
    // choice values. "01" is refused like "7", so choices are matched as words, not as numbers.
    const struct {
        QStringList arguments;
        QString err; // empty: taken
    } cases[] = {
        {{"d", "--ip", "x"}, ""},
        {{"d", "--ip", "x", "--update", "--keep-going", "--option", "2", "--b", "f"}, ""},
        // The count of arguments comes before the rules.
        {{"--keep-going"}, "linkforger-cli: missing argument DIR" + usage},
        {{"d"}, "linkforger-cli: --ip is required" + usage},
        {{"d", "--keep-going", "--option", "7"}, "linkforger-cli: --ip is required" + usage},
        {{"d", "--ip", "x", "--option", "7", "--keep-going"},
         "linkforger-cli: --keep-going goes with --update" + usage},
        {{"d", "--ip", "x", "--a", "f", "--c", "g", "--update", "--option", "7"},
         "linkforger-cli: demo takes one of --a, --b and --c" + usage},
        {{"d", "--ip", "x", "--update", "--option", "7"},
         "linkforger-cli: --option takes 0, 1 or 2" + usage},
        {{"d", "--ip", "x", "--update", "--option", "01"},
         "linkforger-cli: --option takes 0, 1 or 2" + usage},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Parsed parsed = parse(declared, c.arguments);
        // A line is taken exactly when no message is expected, and the error text must match
        // whole, hint included.
        EXPECT_EQ(parsed.ok, c.err.isEmpty());
        EXPECT_EQ(parsed.err, c.err);
    }
}

} // namespace
} // namespace lf::test
