// The command line against a full disk, files it may not read, hostile
// inputs, and being killed in the middle of a compile.

#include "support/core/FileFaults.h"
#include "support/core/Fakes.h"
#include "support/core/ProgramRun.h"
#include "support/core/ProjectFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace lf::test {
namespace {

const QString kCli = QStringLiteral(LF_CLI_PATH);

// A configuration whose banks differ with variant in both files.
void writeProject(const QString &folder, int variant) {
    const QString name = QStringLiteral("line-%1").arg(variant);
    writeFile(QDir(folder).filePath(QStringLiteral("ParGen.xml")),
              parGenXml({{QStringLiteral("LoRa_Payload_Size"), QStringLiteral("51")},
                         {QStringLiteral("LoRa_RF_Band"), QStringLiteral("EU868")},
                         {QStringLiteral("Eth_Conn_Device_Name"), name}}));
    writeFile(QDir(folder).filePath(QStringLiteral("LoRaWAN_SetAccess.xml")),
              ruleXml({uplinkRow(QStringLiteral("Y"), QString::number(10 + variant),
                                 QStringLiteral("20"))}));
}

// A reader that blocked or read without end would keep this waiting; ten
// seconds stand for "at once".
ProcessResult runBounded(const QString &program, const QStringList &arguments) {
    return runProgram(program, arguments, withTimeout(10000));
}

TEST(CliFileFaults, AFullDiskIsReportedAndEveryOldFileStays) {
    LF_ON_SMALL_DISK(128);
    const QDir disk(smallDiskFolder());
    const QString plant = disk.filePath(QStringLiteral("Plant"));
    writeProject(plant, 1);
    ASSERT_EQ(runCli({QStringLiteral("compile"), plant}).exitCode, 0);
    const QStringList updaterFile = {QStringLiteral("updater-file"), plant,
                                     QStringLiteral("--ip"),         QStringLiteral("127.0.0.1"),
                                     QStringLiteral("--home"),       disk.path()};
    ASSERT_EQ(runCli(updaterFile).exitCode, 0);
    writeProject(plant, 2);
    fillDisk(disk.path());
    const QMap<QString, QByteArray> before = folderContents(disk.path());

    struct Case {
        QStringList arguments;
        QString file; // named in the message
    } cases[] = {
        {{QStringLiteral("compile"), plant}, QDir(plant).filePath(QStringLiteral("bin/bank1.bin"))},
        {{QStringLiteral("update"), plant, QStringLiteral("--ip"), QStringLiteral("127.0.0.1"),
          QStringLiteral("--home"), disk.path()},
         QDir(plant).filePath(QStringLiteral("bin/bank1.bin"))},
        {updaterFile, disk.filePath(QStringLiteral("Ethernet_Update.xml"))},
    };
    for (const Case &c : cases) {
        const ProcessResult result = runCli(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.arguments.first().toStdString();
        EXPECT_EQ(result.out, QByteArray()) << result.out.toStdString();
        EXPECT_EQ(QString::fromUtf8(result.err),
                  QStringLiteral("linkforger-cli: Cannot write \"%1\": %2\n")
                      .arg(c.file, reasonOf(ENOSPC)));
        EXPECT_EQ(folderContents(disk.path()), before) << c.arguments.first().toStdString();
        EXPECT_EQ(temporariesIn(QDir(plant).filePath(QStringLiteral("bin"))), QStringList());
        EXPECT_EQ(temporariesIn(disk.path()), QStringList());
    }
}

// A file that is there but may not be read is an error naming it, as a
// malformed one is; only a missing file means the defaults.
TEST(CliFileFaults, AnUnreadableConfigurationIsNeitherCheckedNorCompiled) {
    LF_AS_A_USER;
    struct Case {
        const char *name;
        const char *unreadable; // made mode 000
        const char *named;      // the file in the message
    } cases[] = {
        {"configuration folder", "Plant", "Plant/ParGen.xml"},
        {"parameter file", "Plant/ParGen.xml", "Plant/ParGen.xml"},
        {"rule file", "Plant/LoRaWAN_SetAccess.xml", "Plant/LoRaWAN_SetAccess.xml"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempHome caseHome;
        writeProject(caseHome.file(QStringLiteral("Plant")), 1);
        const QString unreadable = caseHome.file(QString::fromLatin1(c.unreadable));
        ASSERT_EQ(::chmod(QFile::encodeName(unreadable).constData(), 0), 0);
        const QString expected =
            QStringLiteral("linkforger-cli: Cannot read \"%1\": %2\n")
                .arg(caseHome.file(QString::fromLatin1(c.named)), reasonOf(EACCES));
        const QString out = caseHome.file(QStringLiteral("out"));
        for (const QStringList &arguments :
             {QStringList{QStringLiteral("check"), caseHome.file(QStringLiteral("Plant"))},
              QStringList{QStringLiteral("compile"), caseHome.file(QStringLiteral("Plant")),
                          QStringLiteral("--out"), out}}) {
            const ProcessResult result = runCli(arguments);
            EXPECT_EQ(result.exitCode, 2) << arguments.first().toStdString();
            EXPECT_EQ(QString::fromUtf8(result.err), expected) << arguments.first().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(out));
        ::chmod(QFile::encodeName(unreadable).constData(), 0755);
    }
}

TEST(CliFileFaults, WhatIsNoRegularFileOrTooLargeIsRefusedUnread) {
    TempHome home;
    writeProject(home.file(QStringLiteral("Plant")), 1);
    home.makeFolder(QStringLiteral("Fifo"));
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(home.file(QStringLiteral("Fifo/ParGen.xml"))).constData(), 0644),
        0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(home.file(QStringLiteral("fifo.lng"))).constData(), 0644),
              0);
    home.makeFolder(QStringLiteral("Zero"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"),
                            home.file(QStringLiteral("Zero/LoRaWAN_SetAccess.xml"))));
    {
        QFile huge(home.file(QStringLiteral("Huge/ParGen.xml")));
        home.makeFolder(QStringLiteral("Huge"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(16 * 1024 * 1024 + 1));
    }
    const QString notRegular = QStringLiteral("it is not a regular file");
    struct Case {
        QStringList arguments;
        QString path; // named in the message
        QString reason;
    } cases[] = {
        {{QStringLiteral("inspect"), QStringLiteral("/dev/zero")},
         QStringLiteral("/dev/zero"),
         notRegular},
        {{QStringLiteral("inspect"), home.file(QStringLiteral("fifo.lng"))},
         home.file(QStringLiteral("fifo.lng")),
         notRegular},
        {{QStringLiteral("strings"), QStringLiteral("--language-file"),
          QStringLiteral("/dev/zero")},
         QStringLiteral("/dev/zero"),
         notRegular},
        {{QStringLiteral("strings"), QStringLiteral("--language-file"),
          home.file(QStringLiteral("fifo.lng"))},
         home.file(QStringLiteral("fifo.lng")),
         notRegular},
        {{QStringLiteral("check"), home.file(QStringLiteral("Fifo"))},
         home.file(QStringLiteral("Fifo/ParGen.xml")),
         notRegular},
        {{QStringLiteral("compile"), home.file(QStringLiteral("Zero"))},
         home.file(QStringLiteral("Zero/LoRaWAN_SetAccess.xml")),
         notRegular},
        {{QStringLiteral("check"), home.file(QStringLiteral("Huge"))},
         home.file(QStringLiteral("Huge/ParGen.xml")),
         QStringLiteral("it holds 16777217 bytes, more than the 16777216 bytes that a file of its "
                        "kind may hold")},
    };
    for (const Case &c : cases) {
        const ProcessResult result = runBounded(kCli, c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(QString::fromUtf8(result.err),
                  QStringLiteral("linkforger-cli: Cannot read \"%1\": %2\n").arg(c.path, c.reason));
    }
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("Zero/bin"))));
}

// Killed at random moments while its writes are slowed, a compile leaves each
// bank whole, old or new, and the pair as a reader sees it old or new; the
// next run that ends replaces both and leaves no temporary behind.
TEST(CliFileFaults, AKilledCompileLeavesEachBankWholeAndTheNextRunCleansUp) {
    TempHome home;
    const QString plant = home.file(QStringLiteral("Plant"));
    const QString bin = QDir(plant).filePath(QStringLiteral("bin"));
    const QString bank1 = QDir(bin).filePath(QStringLiteral("bank1.bin"));
    const QString bank2 = QDir(bin).filePath(QStringLiteral("bank2.bin"));
    // The banks of each variant, from runs that were not killed.
    QByteArray expected1[2];
    QByteArray expected2[2];
    for (int variant : {0, 1}) {
        writeProject(plant, variant);
        ASSERT_EQ(runCli({QStringLiteral("compile"), plant}).exitCode, 0);
        expected1[variant] = readFile(bank1);
        expected2[variant] = readFile(bank2);
        ASSERT_NE(expected1[0], expected1[1]);
    }
    ASSERT_NE(expected2[0], expected2[1]);

    const QProcessEnvironment slow = slowWritesEnvironment(500);
    const auto startCompile = [&](QProcess &process) {
        process.setProcessEnvironment(slow);
        process.start(kCli, {QStringLiteral("compile"), plant});
        return process.waitForStarted();
    };
    // How long a slowed compile takes from start to end.
    QElapsedTimer clock;
    clock.start();
    {
        QProcess whole;
        ASSERT_TRUE(startCompile(whole));
        ASSERT_TRUE(whole.waitForFinished(30000));
        ASSERT_EQ(whole.exitCode(), 0) << whole.readAllStandardError().toStdString();
    }
    const int wholeMs = int(clock.elapsed());

    int kills = 0;
    int landedInASave = 0; // temporaries or a half-replaced pair left behind
    int runsCompleted = 0;
    for (int attempt = 0; attempt < 40; ++attempt) {
        const int variant = attempt % 2;
        writeProject(plant, variant);
        // The pair as a reader sees it: one that the kill before left half
        // replaced is finished by the reader.
        ASSERT_EQ(runCli({QStringLiteral("inspect"), bank1}).exitCode, 0);
        const QByteArray old1 = readFile(bank1);
        const QByteArray old2 = readFile(bank2);
        QProcess process;
        ASSERT_TRUE(startCompile(process));
        const int delay = QRandomGenerator::global()->bounded(wholeMs + 1);
        if (!process.waitForFinished(delay)) {
            process.kill();
            process.waitForFinished();
            ++kills;
        } else {
            ++runsCompleted;
        }
        const QByteArray now1 = readFile(bank1);
        const QByteArray now2 = readFile(bank2);
        EXPECT_TRUE(now1 == old1 || now1 == expected1[variant]) << "attempt " << attempt;
        EXPECT_TRUE(now2 == old2 || now2 == expected2[variant]) << "attempt " << attempt;
        if (!temporariesIn(bin).isEmpty() ||
            (now1 == expected1[variant]) != (now2 == expected2[variant]))
            ++landedInASave;
        // Read as a pair, it is the old one or the new one.
        ASSERT_EQ(runCli({QStringLiteral("inspect"), bank2}).exitCode, 0);
        const bool oldPair = readFile(bank1) == old1 && readFile(bank2) == old2;
        const bool newPair =
            readFile(bank1) == expected1[variant] && readFile(bank2) == expected2[variant];
        EXPECT_TRUE(oldPair || newPair) << "attempt " << attempt;
        if (process.exitStatus() == QProcess::NormalExit) {
            EXPECT_EQ(process.exitCode(), 0);
            EXPECT_EQ(now1, expected1[variant]) << "attempt " << attempt;
            EXPECT_EQ(now2, expected2[variant]) << "attempt " << attempt;
        }
    }
    // A run to its end after the kills: both new, nothing else in bin.
    ASSERT_EQ(runCli({QStringLiteral("compile"), plant}).exitCode, 0);
    EXPECT_EQ(readFile(bank1), expected1[1]);
    EXPECT_EQ(readFile(bank2), expected2[1]);
    EXPECT_EQ(QDir(bin).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({QStringLiteral("bank1.bin"), QStringLiteral("bank2.bin")}));
    // The test means something only when kills landed in saves.
    EXPECT_GT(landedInASave, 0);
    std::printf(
        "[   INFO   ] %d kills, %d of them in a save, %d runs to the end; slowed run %d ms\n",
        kills, landedInASave, runsCompleted, wholeMs);
}

} // namespace
} // namespace lf::test
