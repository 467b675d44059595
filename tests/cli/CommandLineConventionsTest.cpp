// Both programs follow the conventions scripts and users expect of a command
// line: diagnostics named after the program, a usage error that says what is
// wrong and where the help is, "--" for the end of the options, help that fits
// a terminal, and --version that starts with the program's name.
#include "cli/CommandTable.h"

#include "support/core/Fakes.h"
#include "support/core/ProgramRun.h"

#include <gtest/gtest.h>

namespace lf::test {
namespace {

// Path of the configurator from the build. An empty path makes the tests below skip it or leave it
// out of their lists of programs.
const QString kApp = QStringLiteral(LF_APP_PATH);

// Splits output into lines and drops the empty element left by a final newline, so "a\nb\n" gives
// {"a", "b"} and empty output gives an empty list.
QStringList linesOf(const QByteArray &text) {
    QStringList lines = QString::fromUtf8(text).split(u'\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// One expected failing run: the exact first line on standard error, the exit status, and the last
// line that points to the help.
struct Failure {
    QStringList arguments;
    int exitCode;
    QString firstLine;
    const char *tryLine; // nullptr: no usage error, so no way to the help
};

// Every line but the way to the help names the program.
void expectFailure(const QString &program, const Failure &c, const ProcessResult &result) {
    // Every diagnostic starts with the file name of the program path, e.g. ".../linkforger-cli"
    // gives "linkforger-cli: ".
    const QString prefix = QFileInfo(program).fileName() + QStringLiteral(": ");
    // On any failed expectation, the trace shows the arguments and the whole of standard error.
    SCOPED_TRACE(c.arguments.join(u' ').toStdString() + '\n' + result.err.toStdString());
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_TRUE(result.out.isEmpty());
    const QStringList lines = linesOf(result.err);
    // ASSERT rather than EXPECT, so that constFirst is never taken on an empty list.
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.constFirst(), c.firstLine);
    // When a help line is expected, it is the last line and is exempt from the prefix check; with
    // three lines, only the first two must carry the prefix.
    const qsizetype told = c.tryLine ? lines.size() - 1 : lines.size();
    if (c.tryLine) {
        EXPECT_EQ(lines.constLast(), QString::fromUtf8(c.tryLine));
    }
    for (qsizetype i = 0; i < told; ++i)
        EXPECT_TRUE(lines.at(i).startsWith(prefix)) << lines.at(i).toStdString();
}

TEST(CommandLineConventions, AUsageErrorNamesTheFaultAndTheWayToTheHelp) {
    TempHome home;
    // A fault in a command's own arguments points to that command's help; a fault found before any
    // command is chosen points to the program's help.
    const char *const compileTry = "Try 'linkforger-cli compile --help'.";
    const char *const programTry = "Try 'linkforger-cli --help'.";
    // An option before the command, such as "--json compile", is read at program level, where no
    // such option exists.
    const Failure cases[] = {
        {{"bogus"}, 2, "linkforger-cli: unknown command bogus", programTry},
        {{"--json", "compile"}, 2, "linkforger-cli: unknown option --json", programTry},
        {{"-x"}, 2, "linkforger-cli: unknown option -x", programTry},
        {{"--version", "extra"}, 2, "linkforger-cli: --version takes no arguments", programTry},
        {{"--help", "strings"}, 2, "linkforger-cli: --help takes no arguments", programTry},
        {{"compile"}, 2, "linkforger-cli: missing argument CONFIG_DIR", compileTry},
        {{"compile", "X", "extra"}, 2, "linkforger-cli: unexpected argument extra", compileTry},
        {{"compile", "X", "--bogus"}, 2, "linkforger-cli: unknown option --bogus", compileTry},
        {{"compile", "-x"}, 2, "linkforger-cli: unknown option -x", compileTry},
        {{"compile", "X", "--out"}, 2, "linkforger-cli: --out needs a value", compileTry},
        {{"compile", "X", "--out=a", "--out=b"},
         2,
         "linkforger-cli: --out given twice",
         compileTry},
        {{"strings", "-x"},
         2,
         "linkforger-cli: unknown option -x",
         "Try 'linkforger-cli strings --help'."},
        {{"strings", "--missing", "a", "--unused", "b"},
         2,
         "linkforger-cli: strings takes one of --language-file, --missing and --unused",
         "Try 'linkforger-cli strings --help'."},
        {{"inspect", "f", "--json=1"},
         2,
         "linkforger-cli: unknown option --json=1",
         "Try 'linkforger-cli inspect --help'."},
        {{"update", "X"},
         2,
         "linkforger-cli: --ip is required",
         "Try 'linkforger-cli update --help'."},
        {{"update", "X", "--ip", "127.0.0.2", "--option", "7"},
         2,
         "linkforger-cli: --option takes 0, 1 or 2",
         "Try 'linkforger-cli update --help'."},
        {{"batch", "T", "D.csv", "--out", "P", "--keep-going"},
         2,
         "linkforger-cli: --keep-going goes with --update",
         "Try 'linkforger-cli batch --help'."},
        // Arguments that are right, input that is not: no way to the help.
        {{"check", home.file("none")},
         2,
         "linkforger-cli: \"" + home.file("none") + "\" cannot be checked: no such folder",
         nullptr},
        {{"inspect", home.file("none.bin")},
         2,
         "linkforger-cli: Cannot read \"" + home.file("none.bin") + "\": No such file or directory",
         nullptr},
    };
    // Each case runs the command-line program at its build path, and the failure is checked
    // against that program's name.
    for (const Failure &c : cases)
        expectFailure(QStringLiteral(LF_CLI_PATH), c, runCli(c.arguments));
}

// Called with no arguments, the program exits 2, and standard error is exactly shortUsage(), byte
// for byte.
TEST(CommandLineConventions, NoArgumentsGiveTheShortUsage) {
    const ProcessResult result = runCli({});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_EQ(result.err, cli::shortUsage().toUtf8());
    const QStringList lines = linesOf(result.err);
    // At least two lines, so that the usage line and the help line are distinct lines.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.constFirst(), QStringLiteral("usage: linkforger-cli COMMAND [ARGUMENTS]"));
    EXPECT_EQ(lines.constLast(), QStringLiteral("Try 'linkforger-cli --help'."));
    // The short usage, not the whole help.
    EXPECT_LT(lines.size(), 6);
}

// The same failure checks for the configurator program, which has one option, --home.
TEST(CommandLineConventions, TheConfiguratorsArgumentErrorsNameTheProgram) {
    if (kApp.isEmpty())
        GTEST_SKIP() << "this build has no windows (sanitizer build)";
    const char *const tryLine = "Try 'linkforger --help'.";
    const Failure cases[] = {
        {{"--bogus"}, 2, "linkforger: unknown option --bogus", tryLine},
        {{"extra"}, 2, "linkforger: unexpected argument extra", tryLine},
        {{"--home="}, 2, "linkforger: --home needs a value", tryLine},
        {{"--home", "a", "--home", "b"}, 2, "linkforger: --home given twice", tryLine},
    };
    for (const Failure &c : cases) {
        // DISPLAY and QT_QPA_PLATFORM are passed as empty values, so argument errors are checked
        // without a display setting in the environment.
        const ProcessResult result =
            runProgram(kApp, c.arguments,
                       withEnvironment({{"DISPLAY", QString()}, {"QT_QPA_PLATFORM", QString()}}));
        expectFailure(kApp, c, result);
    }
}

// --version must exit 0 and print exactly three lines, for both programs when both were built.
TEST(CommandLineConventions, VersionStartsWithTheProgramsName) {
    QStringList programs{QStringLiteral(LF_CLI_PATH)};
    if (!kApp.isEmpty())
        programs << kApp;
    for (const QString &program : programs) {
        const ProcessResult result = runProgram(program, {QStringLiteral("--version")});
        EXPECT_EQ(result.exitCode, 0) << program.toStdString();
        const QStringList lines = linesOf(result.out);
        // ASSERT so that at(2) below is in range.
        ASSERT_EQ(lines.size(), 3) << result.out.toStdString();
        EXPECT_EQ(lines.at(0), QFileInfo(program).fileName() + QStringLiteral(" 1.000"));
        EXPECT_EQ(lines.at(1), QStringLiteral("Software code: VOR8A31"));
        // Only the start of the third line is checked, because the folder it names depends on
        // where the program runs.
        EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("Working folder: ")));
    }
}

TEST(CommandLineConventions, EveryHelpFitsInEightyColumns) {
    QList<QPair<QString, QStringList>> helps{{QStringLiteral(LF_CLI_PATH), {"--help"}}};
    // Every command in the table is covered, so a newly added command gets its help checked
    // without changing this test.
    for (const auto &command : cli::allCommands())
        helps.append({QStringLiteral(LF_CLI_PATH), {command->name(), "--help"}});
    if (!kApp.isEmpty())
        helps.append({kApp, {"--help"}});
    for (const auto &[program, arguments] : helps) {
        const ProcessResult result = runProgram(program, arguments);
        SCOPED_TRACE(QFileInfo(program).fileName().toStdString() + ' ' +
                     arguments.join(u' ').toStdString());
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_FALSE(result.out.isEmpty());
        for (const QString &line : linesOf(result.out))
            EXPECT_LE(line.size(), 80) << line.toStdString();
    }
}

TEST(CommandLineConventions, TheWordsAfterTwoDashesAreArguments) {
    TempHome home;
    // A configuration folder whose name looks like an option: check finds
    // its one fault (no ParGen.xml) rather than refusing the name.
    struct Case {
        QString name;
        QByteArray refusal; // without the end of the options
    } const cases[] = {
        {"-x", "linkforger-cli: unknown option -x"},
        // An option of check's own: the folder is then missing.
        {"--json", "linkforger-cli: missing argument CONFIG_DIR"},
    };
    for (const Case &c : cases) {
        const QString &name = c.name;
        // The folder is made inside the home, and each run starts there, so the bare name refers
        // to it.
        home.makeFolder(name);
        const ProcessResult taken =
            runCli({QStringLiteral("check"), QStringLiteral("--"), name}, inFolder(home.path()));
        // Exit 1 means check accepted the name and reported a fault of the folder; its report on
        // standard output names ParGen.xml.
        EXPECT_EQ(taken.exitCode, 1) << name.toStdString() << taken.err.toStdString();
        EXPECT_TRUE(taken.out.contains("ParGen.xml")) << taken.out.toStdString();
        // Without the end of the options it is an option.
        const ProcessResult refused =
            runCli({QStringLiteral("check"), name}, inFolder(home.path()));
        // Without "--", the same word is a usage error and exits 2.
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_TRUE(refused.err.startsWith(c.refusal)) << refused.err.toStdString();
    }
    // Options before "--" are still options, and a second "--" is an argument.
    const ProcessResult options = runCli(
        {"check", "--language-file", home.file("none.lng"), "--", "-x"}, inFolder(home.path()));
    EXPECT_EQ(options.exitCode, 2);
    EXPECT_TRUE(options.err.contains("none.lng")) << options.err.toStdString();
    // The second "--" comes after the end of the options, so it is a second positional argument,
    // one more than check takes.
    const ProcessResult twice = runCli({"check", "--", "-x", "--"}, inFolder(home.path()));
    EXPECT_EQ(twice.exitCode, 2);
    // value(0) gives an empty string when there are no lines, so an empty standard error fails the
    // comparison instead of indexing out of range.
    EXPECT_EQ(linesOf(twice.err).value(0),
              QStringLiteral("linkforger-cli: unexpected argument --"));
}

} // namespace
} // namespace lf::test
