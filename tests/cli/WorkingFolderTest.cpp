#include "support/core/Fakes.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace lf::test {
namespace {

// A copy of both programs in a folder of their own, run as an installed copy
// is: no display, no working folder given, a home of the test's.
class InstalledCopy {
public:
    InstalledCopy() {
        root.makeFolder("usr/bin");
        for (const char *program : {LF_CLI_PATH, LF_APP_PATH}) {
            const QString copy = root.file("usr/bin/") + QFileInfo(program).fileName();
            EXPECT_TRUE(QFile::copy(program, copy)) << copy.toStdString();
        }
    }
    ProcessResult run(const QString &program, const QStringList &arguments,
                      const QHash<QString, QString> &extra = {}) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_DATA_HOME", "LINKFORGER_HOME"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), root.file("home"));
        for (auto it = extra.begin(); it != extra.end(); ++it)
            environment.insert(it.key(), it.value());
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(root.file("usr/bin/" + program), arguments);
        process.waitForFinished(30000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }
    TempHome root;
};

TEST(WorkingFolder, VersionSaysWhichFolderEachRuleGives) {
    if (QStringLiteral(LF_APP_PATH).isEmpty())
        GTEST_SKIP() << "this build has no windows (sanitizer build)";
    InstalledCopy copy;
    const QString userData = copy.root.file("home/.local/share/linkforger");
    const QString exe = copy.root.file("usr/bin");
    for (const char *program : {"linkforger-cli", "linkforger"}) {
        const ProcessResult installed = copy.run(program, {"--version"});
        EXPECT_EQ(installed.exitCode, 0) << program << installed.err.toStdString();
        EXPECT_EQ(installed.out, "VOR8A31 1.000\nWorking folder: " + userData.toUtf8() + '\n')
            << program;
        // --version tells, it makes nothing.
        EXPECT_FALSE(QFileInfo::exists(userData)) << program;

        const ProcessResult environment =
            copy.run(program, {"--version"}, {{"LINKFORGER_HOME", copy.root.file("env")}});
        EXPECT_TRUE(
            environment.out.endsWith("Working folder: " + copy.root.file("env").toUtf8() + '\n'))
            << program << environment.out.toStdString();
    }
    const ProcessResult home =
        copy.run("linkforger", {"--home", copy.root.file("mine"), "--version"});
    EXPECT_TRUE(home.out.endsWith("Working folder: " + copy.root.file("mine").toUtf8() + '\n'))
        << home.out.toStdString();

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
    const ProcessResult refused = copy.run("linkforger", {"--home=", "--version"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains("--home needs a value")) << refused.err.toStdString();
}

} // namespace
} // namespace lf::test
