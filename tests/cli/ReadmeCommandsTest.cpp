// The README's examples, run as a newcomer runs them, so that the README
// cannot drift from the tool.
#include "support/core/ExportFiles.h"
#include "support/core/Fakes.h"
#include "support/core/LocalHttpServer.h"
#include "support/core/ProgramRun.h"
#include "support/core/ProjectFiles.h"
#include "support/core/StandInPrograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <iostream>

#include <gtest/gtest.h>

namespace lf::test {
namespace {

// The command lines of the README's command-line section.
QStringList readmeCommandLines() {
    QFile readme(QStringLiteral(LF_README_PATH));
    EXPECT_TRUE(readme.open(QIODevice::ReadOnly)) << LF_README_PATH;
    const QStringList lines = QString::fromUtf8(readme.readAll()).split(u'\n');
    QStringList commands;
    bool inSection = false;
    bool inBlock = false;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("## ")))
            inSection = line == QLatin1String("## Command line");
        else if (inSection && line.startsWith(QLatin1String("```")))
            inBlock = !inBlock;
        else if (inSection && inBlock && line.startsWith(QLatin1String("linkforger-cli ")))
            commands << line.section(u'#', 0, 0).trimmed();
    }
    return commands;
}

// A line with its optional parts given, and every placeholder replaced by a
// thing of this workplace.
QStringList argumentsOf(const QString &line, const QHash<QString, QString> &things) {
    QString text = line;
    text.remove(u'[').remove(u']');
    text.replace(QRegularExpression(QStringLiteral("(\\w+)\\|[\\w|]+")), QStringLiteral("\\1"));
    QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    words.removeFirst(); // linkforger-cli
    for (int i = 0; i < words.size(); ++i) {
        // A placeholder may depend on the option before it: FILE after
        // --language-file is a language file, elsewhere a bank.
        const QString key = i > 0 ? words[i - 1] + u' ' + words[i] : words[i];
        if (things.contains(key))
            words[i] = things.value(key);
        else if (things.contains(words[i]))
            words[i] = things.value(words[i]);
    }
    return words;
}

TEST(Readme, EveryCommandLineWorksAsWritten) {
    TempHome home;
    home.write("MASTER/SimQ8N31.sim", "image");
    home.write("PROJECTS/Plant/ParGen.xml",
               parGenXml({{QStringLiteral("LoRa_Payload_Size"), QStringLiteral("51")}}));
    home.write("LANGUAGE/Mine.lng", "STR0 = Anfang\n");
#ifndef Q_OS_WIN
    writeStandInUpdater(home.path());
#endif
    // inspect reads the bank that compile, earlier in the README, writes.
    const QHash<QString, QString> things{
        {"CONFIG_DIR", home.file("PROJECTS/Plant")},
        {"--language-file FILE", home.file("LANGUAGE/Mine.lng")},
        {"--missing FILE", QStringLiteral(LF_SHIPPED_LANGUAGE_DIR "/Deutsch.lng")},
        {"--unused FILE", home.file("LANGUAGE/Mine.lng")},
        {"FILE", home.file("out/bank1.bin")},
        {"--out DIR", home.file("out")},
        {"--svg FILE", home.file("out/map.svg")},
        {"--home DIR", home.path()},
        {"TEXT", "127.0.0.1"},
        {"A.B.C.D", "127.0.0.1"},
        {"TEMPLATE_DIR", home.file("PROJECTS/Plant")},
        {"DEVICES.csv", home.file("devices.csv")},
        {"PROJECTS_DIR", home.file("fleet")},
        {"NAME", "Line-4"},
        {"--keys-out FILE", home.file("keys.csv")},
        {"export PROJECTS_DIR", home.file("registered")},
        {"--format FORMAT", "tts-json"},
        {"--only NAME", "North"},
        {"--out FILE", home.file("out/fleet.json")},
    };
    makeConfiguration(home.file("registered"), "North", exportableParameters(true),
                      "70B3D57ED0000001");
    home.write("devices.csv",
               "name,LoRa_Application_Key,device_ip\r\nNorth,generate,127.0.0.1\r\n");
    // check-update asks a service of the test's own, which knows no newer
    // version, so it never leaves the machine.
    LocalHttpServer service;
    service.answer.body = "Ver. 1.000";
    const ScopedEnvironment localService("LINKFORGER_UPDATE_URL", service.origin().toUtf8());
    const QStringList lines = readmeCommandLines();
    ASSERT_GE(lines.size(), 8);
    for (const QString &line : lines) {
        const QStringList arguments = argumentsOf(line, things);
        const ProcessResult result = runCli(arguments);
        if ((arguments.first() == QLatin1String("update") ||
             arguments.first() == QLatin1String("batch")) &&
            result.err.contains("No way to send")) {
            std::cout << "skipped, this machine sends no ICMP echo: " << line.toStdString() << '\n';
            continue;
        }
        EXPECT_EQ(result.exitCode, 0)
            << line.toStdString() << "\nran: " << arguments.join(u' ').toStdString() << '\n'
            << result.err.toStdString();
    }
}

TEST(Readme, TheConfiguratorMakesANewHomeAndEndsByItself) {
    if (QStringLiteral(LF_APP_PATH).isEmpty())
        GTEST_SKIP() << "this build has no windows (sanitizer build)";
    TempHome parent;
    const QString home = parent.file("new/home");
    const ProcessResult result =
        runProgram(QStringLiteral(LF_APP_PATH),
                   {QStringLiteral("--home"), home, QStringLiteral("--exit-when-shown"),
                    QStringLiteral("-platform"), QStringLiteral("offscreen")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    for (const char *folder : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(QFileInfo(QDir(home).filePath(QLatin1String(folder))).isDir()) << folder;
    EXPECT_FALSE(result.err.contains("Cannot create")) << result.err.toStdString();
    // It measures the start-up: closing, which writes the settings, is no part of it.
    EXPECT_FALSE(QFileInfo::exists(QDir(home).filePath(QStringLiteral("Linkforger.xml"))));
}

TEST(Readme, ATimedStartLeavesTheSettingsFileAsItWas) {
    if (QStringLiteral(LF_APP_PATH).isEmpty())
        GTEST_SKIP() << "this build has no windows (sanitizer build)";
    TempHome home;
    // Spelled otherwise than the writer would, so that any rewrite shows.
    const QByteArray settings = "<Conf_Settings>\n  <lastlang><language>English</language>"
                                "</lastlang>\n</Conf_Settings>\n";
    home.write(QStringLiteral("Linkforger.xml"), settings);
    const ProcessResult result =
        runProgram(QStringLiteral(LF_APP_PATH),
                   {QStringLiteral("--home"), home.path(), QStringLiteral("--exit-when-shown"),
                    QStringLiteral("-platform"), QStringLiteral("offscreen")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(home.read(QStringLiteral("Linkforger.xml")), settings);
}

} // namespace
} // namespace lf::test
