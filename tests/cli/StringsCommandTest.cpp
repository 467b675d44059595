#include "support/core/Fakes.h"

#include <QFile>

#include <gtest/gtest.h>

namespace lf {
namespace {

using test::runProgram;

const QString kCli = QStringLiteral(LF_CLI_PATH);

TEST(CliStrings, PrintsEveryEntryAsATemplateLine) {
    const test::ProcessResult result = runProgram(kCli, {"strings"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_FALSE(result.out.contains('\r'));
    const QList<QByteArray> lines = result.out.split('\n');
    ASSERT_EQ(lines.size(), 6401); // 6400 lines, each ended by LF
    EXPECT_TRUE(lines.last().isEmpty());
    for (int i = 0; i < 6400; ++i) {
        const QByteArray prefix = "STR" + QByteArray::number(i) + " = \xC2\xB6";
        ASSERT_TRUE(lines[i].startsWith(prefix) && lines[i].endsWith("\xC2\xB6"))
            << lines[i].toStdString();
    }
    EXPECT_EQ(lines[9], QByteArray("STR9 = \xC2\xB6None Configuration Opened \xC2\xB6"));
    EXPECT_EQ(lines[100], QByteArray("STR100 = \xC2\xB6"
                                     "Create New Configuration\xC2\xB6"));
    EXPECT_EQ(lines[6399], QByteArray("STR6399 = \xC2\xB6 \xC2\xB6"));
}

TEST(CliStrings, TemplateFedBackReproducesTheTable) {
    test::TempHome home;
    // A translator's file in Windows-1252 with CR LF line ends and blanks to keep.
    home.write("Mine.lng",
               "; my language\r\nSTR0 = Inizio\r\nSTR9 = \xB6Nessuna \xB6\r\nSTR2592 = \xB6\xB6\r\n"
               "STR30 = Citt\xE0 /#/ note\r\n");
    const test::ProcessResult patched =
        runProgram(kCli, {"strings", "--language-file", home.file("Mine.lng")});
    ASSERT_EQ(patched.exitCode, 0) << patched.err.toStdString();
    EXPECT_TRUE(patched.out.contains("\nSTR9 = \xC2\xB6Nessuna \xC2\xB6\n"));
    EXPECT_TRUE(patched.out.contains("\nSTR30 = \xC2\xB6"
                                     "Citt\xC3\xA0\xC2\xB6\n"));
    EXPECT_TRUE(patched.out.contains("\nSTR2592 = \xC2\xB6\xC2\xB6\n"));

    home.write("Template.lng", patched.out);
    const test::ProcessResult again =
        runProgram(kCli, {"strings", "--language-file", home.file("Template.lng")});
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out, patched.out);

    const test::ProcessResult builtIn = runProgram(kCli, {"strings"});
    home.write("English.lng", builtIn.out);
    EXPECT_EQ(runProgram(kCli, {"strings", "--language-file", home.file("English.lng")}).out,
              builtIn.out);
}

TEST(Cli, ArgumentsAndUnreadableInput) {
    struct Case {
        QStringList arguments;
        int exitCode;
        const char *inOut; // expected in standard output
        const char *inErr; // expected in standard error
    } cases[] = {
        {{"--version"}, 0, "VOR8A31 1.000", ""},
        {{"--help"}, 0, "strings [--language-file FILE]", ""},
        {{}, 2, "", "usage"},
        {{"frobnicate"}, 2, "", "unknown command frobnicate"},
        {{"strings", "--language-file", "/nonexistent/x.lng"}, 2, "", "/nonexistent/x.lng"},
        {{"strings", "--language-file"}, 2, "", "needs a value"},
        {{"strings", "extra"}, 2, "", "usage"},
        {{"strings", "--bogus"}, 2, "", "unknown option --bogus"},
    };
    for (const Case &c : cases) {
        const test::ProcessResult result = runProgram(kCli, c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.exitCode, c.exitCode) << what;
        EXPECT_TRUE(result.out.contains(c.inOut))
            << what << ": " << result.out.left(200).toStdString();
        EXPECT_TRUE(result.err.contains(c.inErr)) << what << ": " << result.err.toStdString();
        if (c.exitCode == 2 && !c.arguments.isEmpty() && c.arguments[0] == "strings") {
            EXPECT_TRUE(result.out.isEmpty()) << what;
        }
    }
}

} // namespace
} // namespace lf
