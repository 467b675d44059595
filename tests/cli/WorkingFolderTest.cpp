/*
 * Copies the command-line program and the configurator into a temporary usr/bin and runs each as
 * an installed copy, with a home inside the same temporary root and no display. The tests read the
 * --version output to see which working folder each rule picks: the user data folder under home by
 * default, LINKFORGER_HOME when it is set, --home for the configurator, and usr/bin itself once a
 * file named portable sits beside the programs. They also check that --help, --version and refused
 * arguments are answered without a display and create no folder.
 */
#include "support/core/Fakes.h"
#include "support/core/ProgramRun.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace lf::test {
namespace {

// A copy of both programs in a folder of their own, run as an installed copy
// is: no display, no working folder given, a home of the test's.
class InstalledCopy {
public:
    // EXPECT rather than ASSERT, since gtest allows no fatal assertion in a constructor; a failed
    // copy is recorded and the test goes on.
    InstalledCopy() {
        root.makeFolder("usr/bin");
        for (const char *program : {LF_CLI_PATH, LF_APP_PATH}) {
            // The copy keeps the program's own file name, so run() can start it by that name under
            // usr/bin.
            const QString copy = root.file("usr/bin/") + QFileInfo(program).fileName();
            EXPECT_TRUE(QFile::copy(program, copy)) << copy.toStdString();
        }
    }
    ProcessResult run(const QString &program, const QStringList &arguments,
                      const QHash<QString, QString> &extra = {}) const {
        // The base environment puts home at root/home; QHash::insert replaces the value of any key
        // that extra also holds, so extra entries win.
        QHash<QString, QString> environment = installedCopyEnvironment(root.file("home"));
        environment.insert(extra);
        RunOptions options = withEnvironment(environment);
        options.timeoutMs = 30000;
        return runProgram(root.file("usr/bin/" + program), arguments, options);
    }
    TempHome root;
};

TEST(WorkingFolder, VersionSaysWhichFolderEachRuleGives) {
    // An empty LF_APP_PATH means the configurator was not built, so there is nothing to run.
    if (QStringLiteral(LF_APP_PATH).isEmpty())
        GTEST_SKIP() << "this build has no windows (sanitizer build)";
    InstalledCopy copy;
    // The default folder, which --version must report but leave uncreated.
    const QString userData = copy.root.file("home/.local/share/linkforger");
    const QString exe = copy.root.file("usr/bin");
    for (const char *program : {"linkforger-cli", "linkforger"}) {
        const ProcessResult installed = copy.run(program, {"--version"});
        EXPECT_EQ(installed.exitCode, 0) << program << installed.err.toStdString();
        EXPECT_EQ(installed.out,
                  QByteArray(program) +
                      " 1.000\nSoftware code: VOR8A31\nWorking folder: " + userData.toUtf8() + '\n')
            << program;
        // --version tells, it makes nothing.
        EXPECT_FALSE(QFileInfo::exists(userData)) << program;

        // LINKFORGER_HOME overrides the default for both programs.
        const ProcessResult environment =
            copy.run(program, {"--version"}, {{"LINKFORGER_HOME", copy.root.file("env")}});
        EXPECT_TRUE(
            environment.out.endsWith("Working folder: " + copy.root.file("env").toUtf8() + '\n'))
            << program << environment.out.toStdString();
    }
    // Only the configurator is given --home here, and it wins over the default.
    const ProcessResult home =
        copy.run("linkforger", {"--home", copy.root.file("mine"), "--version"});
    EXPECT_TRUE(home.out.endsWith("Working folder: " + copy.root.file("mine").toUtf8() + '\n'))
        << home.out.toStdString();

    // An empty file named portable moves the working folder of both programs to usr/bin. It is
    // written after every other check, since from then on every run reports usr/bin.
    copy.root.write("usr/bin/portable", "");
    for (const char *program : {"linkforger-cli", "linkforger"}) {
        const ProcessResult portable = copy.run(program, {"--version"});
        EXPECT_TRUE(portable.out.endsWith("Working folder: " + exe.toUtf8() + '\n'))
            << program << portable.out.toStdString();
    }
}

TEST(WorkingFolder, TheConfiguratorAnswersHelpAndVersionWithoutADisplay) {
    if (QStringLiteral(LF_APP_PATH).isEmpty())
        GTEST_SKIP() << "this build has no windows (sanitizer build)";
    InstalledCopy copy;
    const ProcessResult help = copy.run("linkforger", {"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains("usage: linkforger [--home DIR]")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("LINKFORGER_HOME")) << help.out.toStdString();
    // --home= with an empty value is refused with exit code 2, even though --version follows it.
    const ProcessResult refused = copy.run("linkforger", {"--home=", "--version"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains("--home needs a value")) << refused.err.toStdString();
}

// A wrong argument is refused as the command line refuses one, before the
// configurator looks for a display (there is none here: the platform plugin
// would abort the run if it were asked).
TEST(WorkingFolder, TheConfiguratorRefusesUnknownArgumentsWithoutADisplay) {
    if (QStringLiteral(LF_APP_PATH).isEmpty())
        GTEST_SKIP() << "this build has no windows (sanitizer build)";
    InstalledCopy copy;
    // Every refusal ends with this same hint line.
    const QByteArray usage = "Try 'linkforger --help'.\n";
    const struct {
        QStringList arguments;
        QByteArray err;
    } cases[] = {
        {{"--bogus"}, "linkforger: unknown option --bogus\n" + usage},
        {{"--home", copy.root.file("mine"), "Plant"},
         "linkforger: unexpected argument Plant\n" + usage},
        {{"--version", "--bogus"}, "linkforger: unknown option --bogus\n" + usage},
    };
    // Each refusal exits with 2, writes nothing to standard output and gives exactly the expected
    // two lines on standard error.
    for (const auto &c : cases) {
        const ProcessResult result = copy.run("linkforger", c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.out, QByteArray()) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.err, c.err) << c.arguments.join(' ').toStdString();
    }
    // Neither the folder --home named nor the default folder may be made by a refused run.
    EXPECT_FALSE(QFileInfo::exists(copy.root.file("mine")));
    EXPECT_FALSE(QFileInfo::exists(copy.root.file("home/.local/share/linkforger")));
}

} // namespace
} // namespace lf::test
