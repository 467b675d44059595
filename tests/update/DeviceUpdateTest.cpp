#include "update/DeviceUpdate.h"

#include "support/core/Fakes.h"

#include <QDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace lf {
namespace {

using test::TempHome;

UpdaterFileInputs inputsIn(const TempHome &home, UpdateOption option) {
    UpdaterFileInputs in;
    in.address = "127.0.0.1";
    in.option = option;
    in.masterFolder = home.file("MASTER");
    in.configurationFolder = home.file("PROJECTS/Plant");
    return in;
}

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
        if (QString(c.fault).isEmpty()) {
            EXPECT_TRUE(checked.ok()) << c.what << ": " << checked.error().toStdString();
        } else {
            EXPECT_TRUE(checked.error().contains(QLatin1String(c.fault)))
                << c.what << ": " << checked.error().toStdString();
        }
    }
}

TEST(DeviceUpdate, TheUpdaterIsStartedBesideTheToolAndAwaited) {
    struct Case {
        const char *what;
        int runMs;
        int code;
        const char *startError;
        UpdaterRun::Outcome outcome;
        int exitCode;
        bool succeeded;
    } cases[] = {
        {"ends well", 2500, 0, "", UpdaterRun::Outcome::Ended, 0, true},
        {"ends badly", 50, 3, "", UpdaterRun::Outcome::Ended, 3, false},
        {"never ends", -1, 0, "", UpdaterRun::Outcome::StillRunning, -1, false},
        {"cannot start", 0, 0, "Cannot start \"x\": No such file", UpdaterRun::Outcome::NotStarted,
         -1, false},
    };
    for (const Case &c : cases) {
        test::FakeClock clock;
        test::ScriptedStarter starter(clock);
        starter.runMs = c.runMs;
        starter.code = c.code;
        starter.startError = c.startError;
        QList<int> seconds;
        const qint64 start = clock.nowMs();
        const UpdaterRun run =
            runUpdater(starter, clock, "/opt/lf", [&seconds](int s) { seconds << s; });
        EXPECT_EQ(run.outcome, c.outcome) << c.what;
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what;
        EXPECT_EQ(run.succeeded(), c.succeeded) << c.what;
        ASSERT_EQ(starter.started.size(), 1) << c.what;
        EXPECT_EQ(starter.started[0].first, updaterProgramPath("/opt/lf")) << c.what;
        EXPECT_EQ(starter.started[0].second, "/opt/lf") << c.what;
        if (c.runMs < 0) {
            EXPECT_EQ(clock.nowMs() - start, 150000) << c.what;
            EXPECT_EQ(seconds.size(), 150) << c.what;
        }
        if (c.runMs == 2500) {
            EXPECT_EQ(seconds, (QList<int>{0, 1, 2})) << c.what;
        }
        if (!QString(c.startError).isEmpty()) {
            EXPECT_EQ(clock.waits, 0) << "nothing waits for a program that did not start";
            EXPECT_EQ(updaterOutcomeText(run),
                      "The updater did not start: Cannot start \"x\": No such file");
        }
    }
}

TEST(DeviceUpdate, Crc32OfKnownTexts) {
    EXPECT_EQ(crc32Text(""), "00000000");
    EXPECT_EQ(crc32Text("123456789"), "CBF43926");
    EXPECT_EQ(crc32Text(QByteArray(2048, '\0')), "F1E8BA9E");
}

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
    EXPECT_EQ(updateLogLine(when, both, ended),
              "2026-12-12T18:05:07+01:00\t127.0.0.1\tFirmware + Configuration\tread-back no\t"
              "bank1.bin crc32 CBF43926\tbank2.bin crc32 00000000\texit code 4");
    UpdaterRun never;
    never.outcome = UpdaterRun::Outcome::StillRunning;
    EXPECT_EQ(updateLogLine(when, inputsIn(home, UpdateOption::Firmware), never),
              "2026-12-12T18:05:07+01:00\t127.0.0.1\tFirmware\tread-back yes\t"
              "still running after 150 s");

    const QDateTime utc(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone(0));
    EXPECT_TRUE(updateLogLine(utc, both, ended).startsWith("2026-01-02T03:04:05+00:00\t"));
    const QDateTime west(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone(-9000));
    EXPECT_TRUE(updateLogLine(west, both, ended).startsWith("2026-01-02T03:04:05-02:30\t"));

    const QString folder = home.file("PROJECTS/Plant");
    ASSERT_TRUE(appendUpdateLog(folder, "first").ok());
    ASSERT_TRUE(appendUpdateLog(folder, "second").ok());
    EXPECT_EQ(home.read("PROJECTS/Plant/update.log"), "first\nsecond\n");
    const Status refused = appendUpdateLog(home.file("PROJECTS/Gone"), "x");
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().contains("update.log")) << refused.error().toStdString();
}

} // namespace
} // namespace lf
