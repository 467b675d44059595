// Output that cannot be written is a failure, never exit 0, and the command
// line takes nothing it does not understand.
#include "support/core/Fakes.h"
#include "support/core/ProgramRun.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace lf::test {
namespace {

const QString kCli = QStringLiteral(LF_CLI_PATH);

TEST(CliOutput, AnOutputThatCannotBeWrittenFailsWithTheReason) {
    if (!QFileInfo::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this system";
    TempHome home;
    // A configuration with faults, so that check has lines to print.
    QFile faults(testDataPath("pargen_faults.xml"));
    ASSERT_TRUE(faults.open(QIODevice::ReadOnly));
    home.write("Plant/ParGen.xml", faults.readAll());
    const QStringList commands[] = {{"strings"},
                                    {"--version"},
                                    {"--help"},
                                    {"compile", "--help"},
                                    {"check", home.file("Plant")}};
    for (const QStringList &arguments : commands) {
        RunOptions full;
        full.standardOutputFile = QStringLiteral("/dev/full");
        const ProcessResult result = runCli(arguments, full);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains("Cannot write the output: "))
            << arguments.join(' ').toStdString();
    }
}

TEST(CliOutput, AClosedPipeIsAFailureAndNoSignal) {
    if (!QFileInfo::exists("/bin/sh"))
        GTEST_SKIP() << "no POSIX shell";
    // The reader goes away after one line; the rest of the table cannot be written.
    QProcess process;
    QProcess reader;
    process.setStandardOutputProcess(&reader);
    reader.start("/bin/sh", {"-c", "head -n 1 >/dev/null"});
    process.start(kCli, {"strings"});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(process.readAllStandardError().contains("Cannot write the output: "));
}

TEST(CliOutput, ArgumentsAreStrict) {
    const struct {
        QStringList arguments;
        const char *message;
    } cases[] = {
        {{"--version", "extra"}, "--version takes no arguments"},
        {{"--help", "strings"}, "--help takes no arguments"},
        {{"compile", "x", "--out="}, "--out needs a value"},
        {{"strings", "--language-file="}, "--language-file needs a value"},
        {{"compile", "x", "--out", "a", "--out", "b"}, "--out given twice"},
        {{"inspect", "f", "--json", "--json"}, "--json given twice"},
    };
    for (const auto &c : cases) {
        const ProcessResult result = runCli(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        // Asked for JSON, the refusal is the document; else nothing.
        if (c.arguments.contains("--json"))
            EXPECT_TRUE(result.out.contains(c.message)) << result.out.toStdString();
        else
            EXPECT_TRUE(result.out.isEmpty()) << c.message;
    }
}

} // namespace
} // namespace lf::test
