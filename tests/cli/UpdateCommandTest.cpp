#include "support/core/Fakes.h"
#include "support/core/FileFaults.h"
#include "support/core/ProgramRun.h"
#include "support/core/ProjectFiles.h"
#include "support/core/StandInPrograms.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <iostream>

namespace lf::test {
namespace {

// An application folder with the firmware image, a configuration "Plant" and,
// when asked, a stand-in updater that records that it ran.
struct Workplace {
    TempHome home;
    // Every test starts from these two files; ParGen.xml holds only the payload size, 51, which is
    // enough to compile the banks.
    Workplace() {
        home.write("MASTER/SimQ8N31.sim", "image");
        home.write("PROJECTS/Plant/ParGen.xml",
                   parGenXml({{QStringLiteral("LoRa_Payload_Size"), QStringLiteral("51")}}));
    }
    QString config() const { return home.file("PROJECTS/Plant"); }
    void installUpdater(int exitCode) const {
        writeStandInUpdater(home.path(), {.exitCode = exitCode, .recordsFolderIn = "ran.txt"});
    }
    // The configuration and --home come first, so each case lists only its own options; options,
    // such as a changed PATH, go through to runCli.
    ProcessResult run(const QString &command, const QStringList &more,
                      const RunOptions &options = {}) const {
        return runCli(QStringList{command, config(), QStringLiteral("--home"), home.path()} + more,
                      options);
    }
    // Only the maker's Windows updater, and a stand-in wine on a PATH that
    // finds it first, which records its arguments and the folder it runs in.
    RunOptions installWindowsUpdaterAndWine() const {
        // Only a file with the Windows updater's name is written and no native updater, so update
        // has to go through wine.
        home.write("Ethernet_Update.exe", "MZ");
        home.makeFolder("path");
        writeShellProgram(home.file("path/wine"), "pwd > wine-folder.txt\n"
                                                  "printf '%s\\n' \"$@\" > wine-arguments.txt\n"
                                                  "exit 0\n");
        return withEnvironment(
            {{"PATH", home.file("path") + ':' + QString::fromLocal8Bit(qgetenv("PATH"))}});
    }
};

TEST(CliUpdaterFile, WritesTheWindowsFileIntoTheApplicationFolder) {
    Workplace place;
    // A relative configuration folder is written absolute and cleaned.
    const ProcessResult result =
        runCli({"updater-file", "PROJECTS/./Plant", "--ip", "010.0.0.1", "--option", "2",
                "--read-back", "no", "--home", place.home.path()},
               inFolder(place.home.path()));
    // updater-file needs no ping and starts nothing, so it runs on every platform.
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The command prints the path of the file it wrote, in native separators.
    EXPECT_EQ(QString::fromUtf8(result.out).trimmed(),
              QDir::toNativeSeparators(place.home.file("Ethernet_Update.xml")));
    const QByteArray file = place.home.read("Ethernet_Update.xml");
    // The address is written as given, leading zero included.
    EXPECT_TRUE(file.contains("<IP_Address_Dev>010.0.0.1</IP_Address_Dev>"));
    // With --option 2 the file holds two operations.
    EXPECT_EQ(file.count("<Operation>"), 2);
    // --read-back no is written as 0.
    EXPECT_TRUE(file.contains("<Ope_Read_Back>0</Ope_Read_Back>"));
    EXPECT_TRUE(file.contains(
        QDir::toNativeSeparators(place.home.file("PROJECTS/Plant/bin/bank1.bin")).toUtf8()));
}

#ifndef Q_OS_WIN
// The file is written for the updater that `update` would start: the Windows
// one under wine sees the files on drive Z:.
TEST(CliUpdaterFile, NamesTheFilesAsTheUpdaterThatWouldRunSeesThem) {
    Workplace place;
    const ProcessResult native = place.run("updater-file", {"--ip", "127.0.0.1"});
    ASSERT_EQ(native.exitCode, 0) << native.err.toStdString();
    const QByteArray bank1 = place.home.file("PROJECTS/Plant/bin/bank1.bin").toUtf8();
    // The native updater is given the POSIX path, between the tag's brackets.
    EXPECT_TRUE(place.home.read("Ethernet_Update.xml").contains(">" + bank1 + "<"));

    const RunOptions wine = place.installWindowsUpdaterAndWine();
    const ProcessResult throughWine = place.run("updater-file", {"--ip", "127.0.0.1"}, wine);
    ASSERT_EQ(throughWine.exitCode, 0) << throughWine.err.toStdString();
    const QByteArray file = place.home.read("Ethernet_Update.xml");
    // Under wine the same path gets a Z: prefix and backslashes: for example,
    // /tmp/h/PROJECTS/Plant/bin/bank1.bin becomes Z:\tmp\h\PROJECTS\Plant\bin\bank1.bin.
    EXPECT_TRUE(file.contains(">Z:" + QByteArray(bank1).replace('/', '\\') + "<")) << file.data();
    // No file name in the file starts with a slash, so none is left in POSIX form.
    EXPECT_FALSE(file.contains(">/")) << file.data();
    EXPECT_FALSE(QFileInfo::exists(place.home.file("wine-arguments.txt"))) << "nothing is started";
}
#endif

TEST(CliUpdaterFile, ArgumentsThatCannotBeUsed) {
    Workplace place;
    struct Case {
        QStringList arguments;
        const char *message;
    } cases[] = {
        {{}, "--ip is required"},
        {{"--ip", "127.0.0.1", "--option", "3"}, "--option takes 0, 1 or 2"},
        {{"--ip", "127.0.0.1", "--read-back", "maybe"}, "--read-back takes yes or no"},
        {{"--ip"}, "--ip needs a value"},
    };
    // Every refusal exits 2 and leaves no updater file behind.
    for (const Case &c : cases) {
        const ProcessResult result = place.run("updater-file", c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(place.home.file("Ethernet_Update.xml")));
    }
    // A folder that does not exist is refused with exit 2 before any file is written.
    const ProcessResult missing = runCli({"updater-file", place.home.file("nothing"), "--ip",
                                          "127.0.0.1", "--home", place.home.path()});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains("is not a configuration folder"));
}

#ifndef Q_OS_WIN
TEST(CliUpdate, TheWholeStepAgainstTheLoopback) {
    Workplace place;
    place.installUpdater(0);
    const ProcessResult result = place.run("update", {"--ip", "127.0.0.1"});
    // A machine that cannot send an ICMP echo gets one of these two messages; the test then skips,
    // since nothing can be checked.
    if (result.err.contains("No ping can be sent") || result.err.contains("no way to send"))
        GTEST_SKIP() << "this machine sends no ICMP echo: " << result.err.toStdString();
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The bank was compiled into the configuration's bin folder before the updater ran; its size
    // is 2048 bytes.
    EXPECT_EQ(place.home.read("PROJECTS/Plant/bin/bank1.bin").size(), 2048);
    // The updater runs in the application folder. The canonical path is compared because the
    // recorded working folder may have symbolic links resolved that home.path() keeps.
    EXPECT_EQ(place.home.read("ran.txt").trimmed(), QDir(place.home.path()).canonicalPath());
    EXPECT_TRUE(place.home.read("Ethernet_Update.xml").contains("127.0.0.1"));
    const QByteArray log = place.home.read("PROJECTS/Plant/update.log");
    // Each log line holds tab-separated fields: the address, what was sent, and the read-back
    // setting. Without --option this is firmware and configuration, with read-back yes.
    EXPECT_TRUE(log.contains("\t127.0.0.1\tFirmware + Configuration\tread-back yes\t"));
    EXPECT_TRUE(log.endsWith("\texit code 0\n")) << log.toStdString();
    EXPECT_TRUE(result.err.contains("Pinging 127.0.0.1")) << result.err.toStdString();
}

TEST(CliUpdate, FailuresStartNothing) {
    struct Case {
        const char *what;
        QString ip;
        bool updater;
        int updaterExit;
        int exitCode;
        const char *message;
    } cases[] = {
        {"unusable address", "not an address", true, 0, 1, "Error!!! Check the Ip Address"},
        {"missing updater", "127.0.0.1", false, 0, 2,
         "Ethernet_Update\" is missing: it comes with the device from its maker"},
        {"updater fails", "127.0.0.1", true, 5, 1, "exit code 5"},
    };
    // Each case gets a fresh Workplace, so ran.txt from one case cannot show up in another.
    for (const Case &c : cases) {
        Workplace place;
        if (c.updater)
            place.installUpdater(c.updaterExit);
        const ProcessResult result = place.run("update", {"--ip", c.ip});
        // An unusable address is refused before any ping, so only the message of a machine that
        // cannot send is checked here.
        if (result.err.contains("no way to send"))
            GTEST_SKIP() << "this machine sends no ICMP echo: " << result.err.toStdString();
        EXPECT_EQ(result.exitCode, c.exitCode) << c.what << ": " << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << c.what << ": " << result.err.toStdString();
        // When the updater fails, it did run, so ran.txt is expected only in that case; the other
        // refusals must not start it.
        if (c.exitCode != 0 && QString(c.what) != "updater fails") {
            EXPECT_FALSE(QFileInfo::exists(place.home.file("ran.txt"))) << c.what;
        }
    }
}

// Refused before any ping, whatever this machine can send: no "Pinging" line,
// no updater, no updater file, and no name ever handed to a resolver.
TEST(CliUpdate, ATextThatIsNoDottedAddressIsRefusedBeforeThePing) {
    const struct Case {
        const char *ip;
        const char *reason;
    } cases[] = {
        {"abc.0.0.2", "\"abc.0.0.2\" is not a dotted IPv4 address: part 1, \"abc\", is not a whole "
                      "number from 0 to 255"},
        {"l92.168.1.1", "part 1, \"l92\", is not"},
        {"127.0..1", "part 3, \"\", is not"},
        {"127.0.0.999", "part 4, \"999\", is not"},
        {"localhost", "(host names are not looked up)"},
        {" ", "No device address was given"},
    };
    for (const Case &c : cases) {
        Workplace place;
        place.installUpdater(0);
        const ProcessResult result = place.run("update", {"--ip", c.ip});
        const QString err = QString::fromUtf8(result.err);
        EXPECT_EQ(result.exitCode, 1) << c.ip << ": " << err.toStdString();
        // The tool's generic line comes first. For a text that was given, a second line names it;
        // the blank address is reported by its reason alone.
        const QString told =
            QString("Error!!! Check the Ip Address\n") +
            (c.ip[0] != ' ' ? QString("linkforger-cli: \"%1\" is not").arg(c.ip) : QString());
        EXPECT_TRUE(err.contains(told)) << c.ip << ": " << err.toStdString();
        EXPECT_TRUE(err.contains(c.reason)) << c.ip << ": " << err.toStdString();
        // No "Pinging" line shows that the address was refused before any ping was tried.
        EXPECT_FALSE(err.contains("Pinging")) << c.ip;
        EXPECT_FALSE(QFileInfo::exists(place.home.file("ran.txt"))) << c.ip;
        EXPECT_FALSE(QFileInfo::exists(place.home.file("Ethernet_Update.xml"))) << c.ip;
    }
}

// The device was updated but update.log could not be written: exit 2, and
// the message says both. A log that cannot be written at all (a folder in its
// place), and a full disk as the system reports it to the append to an
// existing log (strace makes the writes on the log fail with ENOSPC): the
// earlier lines stay as they were. (A first line on a full disk leaves no
// log at all: DeviceUpdate.AnUpdateLogLineIsWrittenWholeOrNotAtAll.)
TEST(CliUpdate, AnUpdateThatIsNotRecordedIsNoPlainSuccess) {
    // strace is optional: without it the full-disk case is passed over and the other case still
    // runs.
    const QString strace = QStandardPaths::findExecutable("strace");
    struct Case {
        const char *what;
        bool logBefore;
        bool folderInItsPlace;
        const char *injected; // strace's fault, or "" for none
        const char *reason;
    } cases[] = {
        {"a folder named update.log", false, true, "", "update.log\": "},
        {"a full disk, a log before", true, false, "write", "No space left on device"},
    };
    for (const Case &c : cases) {
        Workplace place;
        place.installUpdater(0);
        const QString log = place.home.file("PROJECTS/Plant/update.log");
        if (c.logBefore)
            place.home.write("PROJECTS/Plant/update.log", "an earlier update\n");
        // A folder at the log's path makes opening the log for writing fail.
        if (c.folderInItsPlace)
            place.home.makeFolder("PROJECTS/Plant/update.log");
        ProcessResult result;
        if (QString(c.injected).isEmpty()) {
            result = place.run("update", {"--ip", "127.0.0.1"});
        } else {
            if (strace.isEmpty()) {
                // A printed marker is used instead of GTEST_SKIP, which would end the whole test
                // and drop the cases after this one.
                std::cout << "[  SKIPPED ] " << c.what << ": strace is not installed\n";
                continue;
            }
            // -P: only the calls on the log's path (and on its descriptor).
            result = runProgram(strace,
                                straceSanitizerOptions() +
                                    QStringList{"-f", "-qq", "-o", "/dev/null", "-P", log, "-e",
                                                QString("trace=") + c.injected, "-e",
                                                QString("inject=") + c.injected + ":error=ENOSPC",
                                                QString(LF_CLI_PATH), "update", place.config(),
                                                "--home", place.home.path(), "--ip", "127.0.0.1"});
        }
        if (result.err.contains("No ping can be sent") || result.err.contains("no way to send"))
            GTEST_SKIP() << "this machine sends no ICMP echo: " << result.err.toStdString();
        const QString err = QString::fromUtf8(result.err);
        // The updater succeeded, yet the run exits 2, because the update was not recorded.
        EXPECT_EQ(result.exitCode, 2) << c.what << ": " << err.toStdString();
        EXPECT_TRUE(err.contains("The updater ended with exit code 0. The device was updated, but "
                                 "the update was not recorded in the update log: Cannot write \"" +
                                 QDir::toNativeSeparators(log)))
            << c.what << ": " << err.toStdString();
        EXPECT_TRUE(err.contains(c.reason)) << c.what << ": " << err.toStdString();
        // A non-empty ran.txt shows that the updater ran before the log failed.
        EXPECT_TRUE(place.home.read("ran.txt").size() > 0) << c.what << ": the updater ran";
        // The failed append left the earlier line as it was, with nothing added.
        if (c.logBefore) {
            EXPECT_EQ(place.home.read("PROJECTS/Plant/update.log"), "an earlier update\n")
                << c.what;
        }
        // No temporary file is left in the configuration folder by the failed log write.
        EXPECT_TRUE(temporariesIn(place.config()).isEmpty()) << c.what;
    }
}

// `update` (and so `batch --update`, which shares its step) starts the maker's
// Windows updater through wine where it is the only one.
TEST(CliUpdate, TheWindowsUpdaterRunsThroughWine) {
    Workplace place;
    const RunOptions wine = place.installWindowsUpdaterAndWine();
    const ProcessResult result = place.run("update", {"--ip", "127.0.0.1", "--option", "2"}, wine);
    if (result.err.contains("No ping can be sent") || result.err.contains("no way to send"))
        GTEST_SKIP() << "this machine sends no ICMP echo: " << result.err.toStdString();
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // wine is given the updater's absolute path as its only argument.
    EXPECT_EQ(place.home.read("wine-arguments.txt"),
              place.home.file("Ethernet_Update.exe").toUtf8() + '\n');
    // Under wine, too, the updater runs in the application folder.
    EXPECT_EQ(place.home.read("wine-folder.txt").trimmed(),
              QDir(place.home.path()).canonicalPath().toUtf8());
    const QByteArray file = place.home.read("Ethernet_Update.xml");
    // Both file names in the updater file are in the Z: form that wine's updater sees.
    EXPECT_EQ(file.count("<Ope_FileName>Z:\\"), 2) << file.data();
    // The log records wine's exit code 0 like a native updater's.
    EXPECT_TRUE(place.home.read("PROJECTS/Plant/update.log").endsWith("\texit code 0\n"));
}
#endif

} // namespace
} // namespace lf::test
