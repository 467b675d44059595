/*
 * Tests the step that sends files to a device: checking the firmware image and the two
 * configuration banks with their sizes, choosing and starting the updater program, awaiting it and
 * telling its outcome. Most cases use a fake clock and a scripted starter, so a 150 s wait passes
 * at once. The tests outside Windows also start real shell programs through ProcessStarter.
 * Further tests cover the update log, one line per update, written whole or not at all on a full
 * disk. The last test covers the updater lock, which keeps a second updater from starting while
 * one still runs, within this process or from another.
 */
#include "update/DeviceUpdate.h"

#include "platform/Clock.h"
#include "platform/ProgramStarter.h"
#include "support/core/Fakes.h"
#include "support/core/FileFaults.h"
#include "support/core/ProgramRun.h"
#include "support/core/StandInPrograms.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace lf {
namespace {

using test::TempHome;

// Inputs for a home laid out as the tests write it: firmware under MASTER and the banks under
// PROJECTS/Plant/bin. Read-back keeps its default, which the log test shows as yes.
UpdaterFileInputs inputsIn(const TempHome &home, UpdateOption option) {
    UpdaterFileInputs in;
    in.address = "127.0.0.1";
    in.option = option;
    in.masterFolder = home.file("MASTER");
    in.configurationFolder = home.file("PROJECTS/Plant");
    return in;
}

// A bank size of -1 leaves that bank unwritten. The banks written are 2048 and 8192 bytes; one
// byte short of bank1 is refused with both counts in the message.
TEST(DeviceUpdate, EveryFileToSendMustBeThereWithItsSize) {
    struct Case {
        const char *what;
        UpdateOption option;
        bool firmware;
        int bank1Size;
        int bank2Size;
        const char *fault; // part of the message, or "" for none
    } cases[] = {
        {"all there", UpdateOption::FirmwareAndConfiguration, true, 2048, 8192, ""},
        {"no firmware", UpdateOption::FirmwareAndConfiguration, false, 2048, 8192,
         "SimQ8N31.sim\" is missing"},
        {"firmware alone needs no banks", UpdateOption::Firmware, true, -1, -1, ""},
        {"configuration needs no firmware", UpdateOption::Configuration, false, 2048, 8192, ""},
        {"no bank2", UpdateOption::Configuration, false, 2048, -1, "bank2.bin\" is missing"},
        {"short bank1", UpdateOption::Configuration, false, 2047, 8192,
         "bank1.bin\" holds 2047 bytes instead of 2048"},
    };
    for (const Case &c : cases) {
        TempHome home;
        if (c.firmware)
            home.write("MASTER/SimQ8N31.sim", "image");
        if (c.bank1Size >= 0)
            home.write("PROJECTS/Plant/bin/bank1.bin", QByteArray(c.bank1Size, '\1'));
        if (c.bank2Size >= 0)
            home.write("PROJECTS/Plant/bin/bank2.bin", QByteArray(c.bank2Size, '\2'));
        const Status checked = checkUpdateFiles(inputsIn(home, c.option));
        // An empty fault means the check must pass; otherwise only part of the message is matched,
        // since the full path differs with each temporary home.
        if (QString(c.fault).isEmpty()) {
            EXPECT_TRUE(checked.ok()) << c.what << ": " << checked.error().toStdString();
        } else {
            EXPECT_TRUE(checked.error().contains(QLatin1String(c.fault)))
                << c.what << ": " << checked.error().toStdString();
        }
    }
}

// "Missing" only when nothing is there: a FIFO or a folder in a file's place
// is told as what it is, and nothing is sent.
TEST(DeviceUpdate, AFileToSendThatIsNoRegularFileIsNotMissing) {
    struct Case {
        const char *what;
        const char *path; // under the home
        bool folder;      // else a FIFO
        const char *reason;
    } cases[] = {
        {"firmware FIFO", "MASTER/SimQ8N31.sim", false, "it is not a regular file"},
        {"firmware folder", "MASTER/SimQ8N31.sim", true, "it is a folder"},
        {"bank FIFO", "PROJECTS/Plant/bin/bank2.bin", false, "it is not a regular file"},
    };
    for (const Case &c : cases) {
        TempHome home;
        home.write("MASTER/SimQ8N31.sim", "image");
        home.write("PROJECTS/Plant/bin/bank1.bin", QByteArray(2048, '\1'));
        home.write("PROJECTS/Plant/bin/bank2.bin", QByteArray(8192, '\2'));
        const QString path = home.file(c.path);
        // The regular file is removed first so a folder or FIFO can take its exact path.
        ASSERT_TRUE(QFile::remove(path));
        if (c.folder)
            home.makeFolder(c.path);
        else
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        const Status checked =
            checkUpdateFiles(inputsIn(home, UpdateOption::FirmwareAndConfiguration));
        // The reason names the path in native separators and ends by saying nothing was sent.
        EXPECT_EQ(checked.error(), QString("Cannot read \"%1\": %2; nothing was sent to the device")
                                       .arg(QDir::toNativeSeparators(path), c.reason))
            << c.what;
    }
}

// runMs is how long the scripted updater runs, -1 for never ending, and code is its exit code, -1
// giving the abnormal end. The expected exitCode is -1 whenever the updater did not end normally
// or did not start.
TEST(DeviceUpdate, TheUpdaterIsStartedBesideTheToolAndAwaited) {
    struct Case {
        const char *what;
        int runMs;
        int code;
        const char *startError;
        bool updaterThere;
        UpdaterRun::Outcome outcome;
        int exitCode;
        bool succeeded;
        const char *text; // the start of the outcome as told
    } cases[] = {
        {"ends well", 2500, 0, "", true, UpdaterRun::Outcome::Ended, 0, true,
         "The updater ended with exit code 0."},
        {"ends badly", 50, 3, "", true, UpdaterRun::Outcome::Ended, 3, false,
         "The updater ended with exit code 3."},
        {"crashes", 50, -1, "", true, UpdaterRun::Outcome::Ended, -1, false,
         "The updater ended abnormally"},
        {"never ends", -1, 0, "", true, UpdaterRun::Outcome::StillRunning, -1, false,
         "The updater is still running after 150 s"},
        {"cannot start", 0, 0, "Cannot start \"x\": Permission denied", true,
         UpdaterRun::Outcome::NotStarted, -1, false,
         "The updater did not start: Cannot start \"x\": Permission denied"},
        // The system's reason gives way to where the updater comes from.
        {"is missing", 0, 0, "Cannot start \"x\": No such file", false,
         UpdaterRun::Outcome::NotStarted, -1, false, "The updater did not start: The updater \""},
    };
    for (const Case &c : cases) {
        TempHome home;
        // Only the updater's file is written into the home; runUpdater still goes through the
        // scripted starter, so that file's content is never run.
        if (c.updaterThere)
            home.write(QFileInfo(updaterProgramPath(home.path())).fileName(), "an updater");
        test::FakeClock clock;
        test::ScriptedStarter starter(clock);
        starter.runMs = c.runMs;
        starter.code = c.code;
        starter.startError = c.startError;
        QList<int> seconds;
        const qint64 start = clock.nowMs();
        // The callback receives the seconds waited so far; the checks below count its calls.
        const UpdaterRun run = runUpdater(starter, clock, updaterLaunch(home.path()), home.path(),
                                          [&seconds](int s) { seconds << s; });
        EXPECT_EQ(run.outcome, c.outcome) << c.what;
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what;
        EXPECT_EQ(run.succeeded(), c.succeeded) << c.what;
        EXPECT_TRUE(updaterOutcomeText(run).startsWith(c.text))
            << c.what << ": " << updaterOutcomeText(run).toStdString();
        // Whatever the outcome, the updater is started exactly once, with the home as its working
        // folder and no arguments.
        ASSERT_EQ(starter.started.size(), 1) << c.what;
        EXPECT_EQ(starter.started[0].first, updaterProgramPath(home.path())) << c.what;
        EXPECT_EQ(starter.started[0].second, home.path()) << c.what;
        EXPECT_EQ(starter.startedArguments[0], QStringList()) << c.what;
        // Never ending: the wait stops at exactly 150000 ms on the fake clock, after 150 reports,
        // one per second waited.
        if (c.runMs < 0) {
            EXPECT_EQ(clock.nowMs() - start, 150000) << c.what;
            EXPECT_EQ(seconds.size(), 150) << c.what;
        }
        // A 2500 ms run reports at 0, 1000 and 2000 ms; no report comes at 3000 ms because the run
        // ended at 2500.
        if (c.runMs == 2500) {
            EXPECT_EQ(seconds, (QList<int>{0, 1, 2})) << c.what;
        }
        if (!QString(c.startError).isEmpty()) {
            EXPECT_EQ(clock.waits, 0) << "nothing waits for a program that did not start";
        }
        // With the updater's file absent, the error names where the updater comes from instead of
        // the system's reason.
        if (!c.updaterThere) {
            EXPECT_EQ(run.error, updaterMissingText(home.path())) << c.what;
        }
    }
}

// A newcomer who lacks a part from the device's maker learns in one line what
// it is, where it goes, and what can be done without it.
TEST(DeviceUpdate, AMissingPartFromTheMakerIsNamedWithWhereItGoes) {
    TempHome home;
    home.write("PROJECTS/Plant/bin/bank1.bin", QByteArray(2048, '\1'));
    home.write("PROJECTS/Plant/bin/bank2.bin", QByteArray(8192, '\2'));
    // The banks are present, so the firmware image is the only fault the check can report.
    const QString firmware =
        checkUpdateFiles(inputsIn(home, UpdateOption::FirmwareAndConfiguration)).error();
    const QString updater = updaterMissingText(home.path());
    struct Case {
        const char *what;
        QString text;
        QStringList says;
    } cases[] = {
        {"firmware image",
         firmware,
         {QDir::toNativeSeparators(home.file("MASTER/SimQ8N31.sim")),
          "nothing was sent to the device", "comes with the device from its maker",
          "MASTER in the working folder or in the installed data folder",
          "option 2 (Configuration), which needs no firmware"}},
        {"updater",
         updater,
         {QDir::toNativeSeparators(updaterProgramPath(home.path())),
          "comes with the device from its maker", "started without arguments",
          "reads Ethernet_Update.xml"
#ifndef Q_OS_WIN
          ,
          "Ethernet_Update.exe", "started through wine when wine is on the PATH"
#endif
         }},
    };
    // Each message must be one line and hold every listed part; outside Windows the updater
    // message also names the Windows updater and wine.
    for (const Case &c : cases) {
        EXPECT_FALSE(c.text.contains(u'\n')) << c.what;
        for (const QString &part : c.says)
            EXPECT_TRUE(c.text.contains(part)) << c.what << ": " << c.text.toStdString();
    }
}

#ifndef Q_OS_WIN
// Which updater is started, by what is in the application folder and on the
// PATH. The PATH holds only a folder of the test's own.
TEST(DeviceUpdate, TheWindowsUpdaterRunsThroughWineOnlyWhereNoOtherIs) {
    // nativeUpdater is this system's updater program, windowsUpdater the .exe file, and wine a
    // program of that name on the PATH; throughWine is the choice expected.
    struct Case {
        const char *what;
        bool nativeUpdater;
        bool windowsUpdater;
        bool wine;
        bool throughWine;
    } cases[] = {
        {"the updater of this system", true, false, true, false},
        {"it wins over the Windows one", true, true, true, false},
        {"the Windows one through wine", false, true, true, true},
        {"no wine to run it", false, true, false, false},
        {"nothing at all", false, false, true, false},
    };
    for (const Case &c : cases) {
        TempHome home;
        home.makeFolder("path");
        if (c.wine)
            test::writeShellProgram(home.file("path/wine"), "exit 0\n");
        if (c.nativeUpdater)
            test::writeShellProgram(updaterProgramPath(home.path()), "exit 0\n");
        if (c.windowsUpdater)
            home.write("Ethernet_Update.exe", "MZ");
        // The PATH holds only the test's folder, so a wine installed elsewhere cannot change the
        // choice.
        const test::ScopedEnvironment path("PATH", home.file("path").toLocal8Bit());
        const UpdaterLaunch launch = updaterLaunch(home.path());
        // Through wine, wine is the program, the .exe path is its only argument, and the updater
        // file is written with wine paths.
        if (c.throughWine) {
            EXPECT_EQ(launch.program, home.file("path/wine")) << c.what;
            EXPECT_EQ(launch.arguments, QStringList{home.file("Ethernet_Update.exe")}) << c.what;
            EXPECT_EQ(launch.paths, UpdaterPaths::Wine) << c.what;
        } else {
            // Otherwise the native updater path is chosen even when nothing is there, as in the
            // no-wine and nothing-at-all cases.
            EXPECT_EQ(launch.program, updaterProgramPath(home.path())) << c.what;
            EXPECT_TRUE(launch.arguments.isEmpty()) << c.what;
            EXPECT_EQ(launch.paths, UpdaterPaths::Native) << c.what;
        }
    }
}

// The whole step with a stand-in wine that records how it was started: the
// updater file names the files as the Windows updater sees them.
TEST(DeviceUpdate, TheWindowsUpdaterGetsItsFileAndRunsInTheApplicationFolder) {
    TempHome home;
    home.write("MASTER/SimQ8N31.sim", "image");
    home.write("PROJECTS/Plant/bin/bank1.bin", QByteArray(2048, '\1'));
    home.write("PROJECTS/Plant/bin/bank2.bin", QByteArray(8192, '\2'));
    home.write("Ethernet_Update.exe", "MZ");
    home.makeFolder("path");
    // The script writes its working folder and its arguments, one per line, into files in that
    // folder, so reading them from the home also checks where it ran.
    test::writeShellProgram(home.file("path/wine"), "pwd > wine-folder.txt\n"
                                                    "printf '%s\\n' \"$@\" > wine-arguments.txt\n"
                                                    "exit 0\n");
    const test::ScopedEnvironment path("PATH", home.file("path").toLocal8Bit());
    EventLoopClock clock;
    ProcessStarter starter;
    const UpdateAttempt attempt = updateAnsweredDevice(
        inputsIn(home, UpdateOption::FirmwareAndConfiguration), home.path(), starter, clock);
    ASSERT_TRUE(attempt.prepared.ok()) << attempt.prepared.error().toStdString();
    EXPECT_TRUE(attempt.run.succeeded()) << updaterOutcomeText(attempt.run).toStdString();
    EXPECT_EQ(home.read("wine-arguments.txt"), home.file("Ethernet_Update.exe").toUtf8() + '\n');
    EXPECT_EQ(home.read("wine-folder.txt").trimmed(), QDir(home.path()).canonicalPath().toUtf8());
    const QByteArray file = home.read("Ethernet_Update.xml");
    for (const char *sent :
         {"MASTER/SimQ8N31.sim", "PROJECTS/Plant/bin/bank1.bin", "PROJECTS/Plant/bin/bank2.bin"}) {
        // Each sent file must be named in its drive-Z form, and no name may keep a leading slash.
        const QByteArray named =
            "<Ope_FileName>" + winePath(home.file(sent)).toUtf8() + "</Ope_FileName>";
        EXPECT_TRUE(file.contains(named)) << named.data() << "\n" << file.data();
    }
    EXPECT_FALSE(file.contains("<Ope_FileName>/")) << file.data();
    // The update also appends its log line in the configuration folder, ending with the exit code.
    EXPECT_TRUE(home.read("PROJECTS/Plant/update.log").endsWith("\texit code 0\n"));
}
#endif

// Results are eight upper-case hex digits, and the empty input gives 00000000.
TEST(DeviceUpdate, Crc32OfKnownTexts) {
    EXPECT_EQ(crc32Text(""), "00000000");
    EXPECT_EQ(crc32Text("123456789"), "CBF43926");
    EXPECT_EQ(crc32Text(QByteArray(2048, '\0')), "F1E8BA9E");
}

// bank1 holds the nine digits whose CRC is checked above, and bank2 is empty, so the whole log
// line can be written out.
TEST(DeviceUpdate, OneLogLinePerUpdateAppendedToTheConfiguration) {
    TempHome home;
    home.write("PROJECTS/Plant/bin/bank1.bin", "123456789");
    home.write("PROJECTS/Plant/bin/bank2.bin", "");
    const QDateTime when(QDate(2026, 12, 12), QTime(18, 5, 7), QTimeZone(3600));
    UpdaterRun ended;
    ended.outcome = UpdaterRun::Outcome::Ended;
    ended.exitCode = 4;
    UpdaterFileInputs both = inputsIn(home, UpdateOption::FirmwareAndConfiguration);
    both.readBack = false;
    // Fields are separated by tabs: the time with its UTC offset, the address, the option,
    // read-back, one CRC per bank, then the outcome.
    EXPECT_EQ(updateLogLine(when, both, ended),
              "2026-12-12T18:05:07+01:00\t127.0.0.1\tFirmware + Configuration\tread-back no\t"
              "bank1.bin crc32 CBF43926\tbank2.bin crc32 00000000\texit code 4");
    // A killed updater is logged by its signal number and name, not by the -1 exit code.
    UpdaterRun killed = ended;
    killed.exitCode = -1;
    killed.signal = 9;
    EXPECT_TRUE(updateLogLine(when, both, killed).endsWith("\tended by signal 9 (SIGKILL)"))
        << updateLogLine(when, both, killed).toStdString();
    // A firmware-only update lists no bank CRCs, and an updater still running is logged with the
    // 150 s limit.
    UpdaterRun never;
    never.outcome = UpdaterRun::Outcome::StillRunning;
    EXPECT_EQ(updateLogLine(when, inputsIn(home, UpdateOption::Firmware), never),
              "2026-12-12T18:05:07+01:00\t127.0.0.1\tFirmware\tread-back yes\t"
              "still running after 150 s");

    // Offsets are given as sign, hours and minutes: 0 s gives +00:00, and -9000 s, which is 150
    // minutes, gives -02:30.
    const QDateTime utc(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone(0));
    EXPECT_TRUE(updateLogLine(utc, both, ended).startsWith("2026-01-02T03:04:05+00:00\t"));
    const QDateTime west(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone(-9000));
    EXPECT_TRUE(updateLogLine(west, both, ended).startsWith("2026-01-02T03:04:05-02:30\t"));

    // Each append adds its line and one line break after the earlier lines.
    const QString folder = home.file("PROJECTS/Plant");
    ASSERT_TRUE(appendUpdateLog(folder, "first").ok());
    ASSERT_TRUE(appendUpdateLog(folder, "second").ok());
    EXPECT_EQ(home.read("PROJECTS/Plant/update.log"), "first\nsecond\n");
    // A configuration folder that does not exist is refused, and the error names update.log.
    const Status refused = appendUpdateLog(home.file("PROJECTS/Gone"), "x");
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().contains("update.log")) << refused.error().toStdString();
}

#ifndef Q_OS_WIN
// A real updater that ends by itself or is ended by a signal: the outcome and
// the log line name the exit code or the signal, never "exit code -1".
TEST(DeviceUpdate, AnUpdaterEndedByASignalIsNamedBySignal) {
    // Real shell updaters: one exits with 3, the others signal their own shell, so the outcome
    // comes from how the process actually ended.
    struct Case {
        const char *body;
        const char *told;
        const char *logged;
    } cases[] = {
        {"exit 3\n", "The updater ended with exit code 3.", "\texit code 3\n"},
        {"kill -TERM $$\n", "The updater ended by signal 15 (SIGTERM): it was killed or crashed.",
         "\tended by signal 15 (SIGTERM)\n"},
        {"kill -KILL $$\n", "The updater ended by signal 9 (SIGKILL): it was killed or crashed.",
         "\tended by signal 9 (SIGKILL)\n"},
    };
    for (const Case &c : cases) {
        TempHome home;
        home.write("PROJECTS/Plant/bin/bank1.bin", QByteArray(2048, '\1'));
        home.write("PROJECTS/Plant/bin/bank2.bin", QByteArray(8192, '\2'));
        test::writeShellProgram(updaterProgramPath(home.path()), c.body);
        EventLoopClock clock;
        ProcessStarter starter;
        const UpdateAttempt attempt = updateAnsweredDevice(
            inputsIn(home, UpdateOption::Configuration), home.path(), starter, clock);
        ASSERT_TRUE(attempt.prepared.ok()) << attempt.prepared.error().toStdString();
        EXPECT_EQ(updaterOutcomeText(attempt.run), c.told) << c.body;
        EXPECT_TRUE(home.read("PROJECTS/Plant/update.log").endsWith(c.logged))
            << c.body << home.read("PROJECTS/Plant/update.log").toStdString();
    }
}

// A full disk: the line is written whole or not at all. A first line leaves
// no empty log behind; a later one leaves the earlier lines as they were.
TEST(DeviceUpdate, AnUpdateLogLineIsWrittenWholeOrNotAtAll) {
    // Needs a small disk; fillDisk below uses up its space so the append fails with ENOSPC.
    LF_ON_SMALL_DISK(64);
    const QDir disk(test::smallDiskFolder());
    // An earlier log of 4095 bytes plus its line break, 4096 in all, which must survive the failed
    // append.
    const QByteArray earlier = QByteArray(4095, 'e') + '\n';
    ASSERT_TRUE(disk.mkpath("Newer"));
    test::writeFile(disk.filePath("Older/update.log"), earlier);
    test::fillDisk(disk.path());
    // First a folder with no log yet, then one that already holds the earlier log.
    for (const bool logBefore : {false, true}) {
        const QString folder = disk.filePath(logBefore ? "Older" : "Newer");
        // A 5000-character line cannot fit on the full disk.
        const Status logged = appendUpdateLog(folder, QString(5000, u'x'));
        EXPECT_EQ(logged.error(),
                  QString("Cannot write \"%1\": %2")
                      .arg(QDir(folder).filePath("update.log"), test::reasonOf(ENOSPC)))
            << logBefore;
        QMap<QString, QByteArray> expected;
        if (logBefore)
            expected.insert("update.log", earlier);
        // The folder holds exactly the earlier log or nothing, and no temporary file remains.
        EXPECT_EQ(test::folderContents(folder), expected) << logBefore;
        EXPECT_TRUE(test::temporariesIn(folder).isEmpty()) << logBefore;
    }
}

// Waits, the event loop running, until nothing holds the updater's lock; the
// lock is then held by the caller. Fails the test after limitMs.
UpdaterLock lockOnceFree(const QString &applicationFolder, int limitMs) {
    const QDeadlineTimer deadline(limitMs);
    for (;;) {
        UpdaterLock locked = lockUpdater(applicationFolder);
        // Return once the lock is held, once it is refused for a reason other than being busy, or
        // once the time is up; the caller's assertion then tells which.
        if (locked.held() || !locked.busy || deadline.hasExpired())
            return locked;
        // Pending events run between tries, and the 20 ms sleep spaces the attempts; with a 20000
        // ms limit that is at most about a thousand tries.
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

// An updater that outlives the limit (the test's clock passes the 150 s at
// once) keeps its lock until it ends: no second update writes the updater
// file or starts an updater meanwhile, in this process or in another one of
// the tool, and once it has ended an update works again.
TEST(DeviceUpdate, NoSecondUpdaterWhileOneStillRuns) {
    TempHome home;
    home.write("MASTER/SimQ8N31.sim", "image");
    home.write("PROJECTS/Plant/bin/bank1.bin", QByteArray(2048, '\1'));
    home.write("PROJECTS/Plant/bin/bank2.bin", QByteArray(8192, '\2'));
    home.write("PROJECTS/Plant/ParGen.xml", "<ParGen/>");
    test::writeShellProgram(updaterProgramPath(home.path()), "echo started >> runs.txt\n"
                                                             "sleep 2\n"
                                                             "echo ended >> runs.txt\n");
    UpdaterFileInputs first = inputsIn(home, UpdateOption::FirmwareAndConfiguration);
    first.address = "127.0.0.1";
    // The fake clock lets the 150 s limit pass at once, so the attempt returns StillRunning while
    // the shell updater still sleeps for 2 s.
    test::FakeClock pastTheLimit;
    ProcessStarter starter;
    const UpdateAttempt running = updateAnsweredDevice(first, home.path(), starter, pastTheLimit);
    ASSERT_TRUE(running.prepared.ok()) << running.prepared.error().toStdString();
    ASSERT_EQ(running.run.outcome, UpdaterRun::Outcome::StillRunning);
    // Kept to show later that the refused updates left the file as it was.
    const QByteArray fileOfTheRunning = home.read("Ethernet_Update.xml");

    UpdaterFileInputs second = first;
    second.address = "127.0.0.2";
    ProcessStarter another;
    // Same process, other address: refused as busy before the updater file is written.
    const UpdateAttempt refused = updateAnsweredDevice(second, home.path(), another, pastTheLimit);
    EXPECT_TRUE(refused.updaterBusy);
    EXPECT_EQ(refused.prepared.error(),
              "The updater of a previous update is still running: no other updater is started, "
              "and Ethernet_Update.xml is not written, until it ends.");
    // Another process of the tool, as a batch or a second window would be.
    const test::ProcessResult cli = test::runCli(
        {"updater-file", home.file("PROJECTS/Plant"), "--ip", "127.0.0.3", "--home", home.path()});
    // The separate tool process exits with 2 and gives the same reason.
    EXPECT_EQ(cli.exitCode, 2) << cli.err.toStdString();
    EXPECT_TRUE(cli.err.contains("The updater of a previous update is still running"))
        << cli.err.toStdString();
    // Neither refusal rewrote the updater file.
    EXPECT_EQ(home.read("Ethernet_Update.xml"), fileOfTheRunning);

    // Free exactly when the updater has ended.
    UpdaterLock free = lockOnceFree(home.path(), 20000);
    ASSERT_TRUE(free.held()) << "the updater's lock was not freed: " << free.refusal.toStdString();
    // The lock came free only after the updater had written its last line.
    EXPECT_EQ(home.read("runs.txt"), "started\nended\n");
    free.lock.release();

    EventLoopClock clock;
    ProcessStarter afterwards;
    // The replaced updater appends a third line, so runs.txt shows this run came after the first
    // had ended.
    test::writeShellProgram(updaterProgramPath(home.path()), "echo again >> runs.txt\n");
    const UpdateAttempt again = updateAnsweredDevice(second, home.path(), afterwards, clock);
    ASSERT_TRUE(again.prepared.ok()) << again.prepared.error().toStdString();
    EXPECT_TRUE(again.run.succeeded()) << updaterOutcomeText(again.run).toStdString();
    EXPECT_EQ(home.read("runs.txt"), "started\nended\nagain\n");
    // This time the file was rewritten with the second address.
    EXPECT_TRUE(home.read("Ethernet_Update.xml").contains("127.0.0.2"));
}
#endif

} // namespace
} // namespace lf
