#include "update/ui/UpdateWindow.h"

#include "platform/Clock.h"
#include "platform/ProgramStarter.h"
#include "support/core/StandInPrograms.h"
#include "support/ui/WindowFixture.h"
#include "update/DeviceUpdate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace lf {
namespace {

using Shown = test::RecordingMessageBoxes::Shown;
using Try = test::ScriptedPinger::Try;

// Every test starts with the firmware image and both bank files in place, so an update has
// everything it sends unless a case removes one.
class BootWindow : public test::ProjectWindowTest<UpdateWindow> {
protected:
    BootWindow() {
        home.write("MASTER/SimQ8N31.sim", "firmware image");
        writeProjectFile("bin/bank1.bin", QByteArray(2048, '\1'));
        writeProjectFile("bin/bank2.bin", QByteArray(8192, '\2'));
    }
    // Returns the four address texts in field order, so they compare directly against a case's
    // expected list.
    QStringList fields(const UpdateWindow &w) const {
        return {w.E_IP1->text(), w.E_IP2->text(), w.E_IP3->text(), w.E_IP4->text()};
    }
    // Expects parts to have at least four entries; each goes into the field with the same index.
    static void type(UpdateWindow &w, const QStringList &parts) {
        QLineEdit *edits[] = {w.E_IP1, w.E_IP2, w.E_IP3, w.E_IP4};
        for (int i = 0; i < 4; ++i)
            edits[i]->setText(parts[i]);
    }
    // The tests read the status line right after this click, so the click returns only once the
    // update has finished or been refused. The dialog result is returned so open()'s lambda can
    // pass it on.
    static int pressUpdate(UpdateWindow &w) {
        w.Btn_Update->click();
        return w.result();
    }
    // Scripts two replies so the device counts as answering. Tests call it again before each
    // open() that should reach the device.
    void deviceAnswers() { pinger.tries = {{64, 20}, {64, 20}}; }
};

// Only a stored address of exactly four parts, each 0 to 255, fills the fields. Spaces are trimmed
// and leading zeros stay as typed, so " 010 . 1.2.3 " shows "010", "1", "2", "3". Anything else
// leaves every field at "0".
TEST_F(BootWindow, ShowingFillsTheLastAddressAndChoices) {
    struct Case {
        const char *last;
        QStringList shown;
    } cases[] = {
        {"10.0.0.7", {"10", "0", "0", "7"}}, {" 010 . 1.2.3 ", {"010", "1", "2", "3"}},
        {"1.2.3", {"0", "0", "0", "0"}},     // three parts: the fields keep their texts
        {"1.2.3.256", {"0", "0", "0", "0"}}, // a part above 255 too
        {"", {"0", "0", "0", "0"}},
    };
    for (const Case &c : cases) {
        // A fresh window for each case, so no case sees the fields that the previous case filled.
        window = std::make_unique<UpdateWindow>(context);
        context.settings.lastDeviceIp = c.last;
        // Option index 2 is expected to show as "Configuration", the last of three entries.
        context.lastUpdateOption = 2;
        context.lastReadBack = false;
        open([&](UpdateWindow &w) {
            EXPECT_EQ(fields(w), c.shown) << c.last;
            EXPECT_EQ(w.CB_Update_Options->currentText(), "Configuration");
            EXPECT_EQ(w.CB_Update_Options->count(), 3);
            EXPECT_FALSE(w.CB_Update_Option_Read_Back->isChecked());
            EXPECT_EQ(w.focusWidget(), w.E_IP1);
            return 0;
        });
    }
}

// In the first three fields a dot moves focus on without being typed. In the last field it is
// swallowed and focus stays.
TEST_F(BootWindow, TheDotKeyMovesOnAndIsNeverTyped) {
    open([](UpdateWindow &w) {
        w.E_IP2->setFocus();
        w.E_IP2->setText("16");
        QTest::keyClick(w.E_IP2, '.');
        EXPECT_EQ(w.E_IP2->text(), "16");
        EXPECT_EQ(w.focusWidget(), w.E_IP3);
        w.E_IP4->setFocus();
        w.E_IP4->setText("9");
        QTest::keyClick(w.E_IP4, '.');
        EXPECT_EQ(w.E_IP4->text(), "9");
        EXPECT_EQ(w.focusWidget(), w.E_IP4);
        return 0;
    });
}

// Traces a full run: an echo to the typed address, then Ethernet_Update.xml with that address, one
// operation and read-back 0. Then the updater from the home folder starts, and update.log gets a
// tab-separated line in which option index 1 is written as "Firmware".
TEST_F(BootWindow, AnAnsweringDeviceGetsTheUpdaterFileTheUpdaterAndALogLine) {
    deviceAnswers();
    programs.runMs = 1500;
    open([this](UpdateWindow &w) {
        type(w, {"127", "0", "0", "5"});
        w.CB_Update_Options->setCurrentIndex(1);
        w.CB_Update_Option_Read_Back->setChecked(false);
        pressUpdate(w);
        EXPECT_EQ(w.L_Status->text(), "The updater ended with exit code 0.");
        EXPECT_TRUE(w.isVisible()); // it stays open for another update
        return 0;
    });
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(pinger.sent.first().first, "127.0.0.5");
    ASSERT_EQ(programs.started.size(), 1);
    EXPECT_EQ(programs.started[0].first, updaterProgramPath(home.path()));
    const QByteArray file = home.read("Ethernet_Update.xml");
    EXPECT_TRUE(file.contains("<IP_Address_Dev>127.0.0.5</IP_Address_Dev>"));
    EXPECT_EQ(file.count("<Operation>"), 1);
    EXPECT_TRUE(file.contains("<Ope_Read_Back>0</Ope_Read_Back>"));
    const QByteArray log = projectFile("update.log");
    EXPECT_TRUE(log.contains("\t127.0.0.5\tFirmware\tread-back no\texit code 0\n")) << log.data();
    // Remembered for the next showing, for this run only.
    EXPECT_EQ(context.settings.lastDeviceIp, "127.0.0.5");
    EXPECT_EQ(context.lastUpdateOption, 1);
    EXPECT_FALSE(context.lastReadBack);
}

// An updater that failed is told in a warning box, beside the status line,
// with the log that recorded it; one that succeeded only in the status line.
TEST_F(BootWindow, AFailedUpdaterIsAWarningWithTheLogPath) {
    // runMs -1 is an updater that never ends, which gives the 150 s outcome. code -1 with signal 0
    // is a crash, and code -1 with signal 15 is a kill by SIGTERM.
    struct Case {
        const char *what;
        int runMs;
        int code;
        int signal;
        const char *outcome; // "" for success: no message box
    } cases[] = {
        {"exit code 3", 200, 3, 0, "The updater ended with exit code 3."},
        {"crash", 200, -1, 0, "The updater ended abnormally (it crashed or was killed)."},
        {"killed", 200, -1, 15,
         "The updater ended by signal 15 (SIGTERM): it was killed or crashed."},
        {"no end within 150 s", -1, 0, 0,
         "The updater is still running after 150 s; the configurator no longer waits for it."},
        {"success", 200, 0, 0, ""},
    };
    // Native separators, because the warning shows the log path in that form.
    const QString log = QDir::toNativeSeparators(home.file("PROJECTS/Plant/update.log"));
    for (const Case &c : cases) {
        // Recorded messages pile up across opens, so each case clears them before it counts its
        // own.
        messages.shown.clear();
        deviceAnswers();
        programs.runMs = c.runMs;
        programs.code = c.code;
        programs.signal = c.signal;
        QString status;
        open([&status](UpdateWindow &w) {
            type(w, {"127", "0", "0", "5"});
            pressUpdate(w);
            status = w.L_Status->text();
            return 0;
        });
        // Success shows only in the status line, never in a box.
        if (QString(c.outcome).isEmpty()) {
            EXPECT_EQ(status, "The updater ended with exit code 0.") << c.what;
            EXPECT_TRUE(messages.shown.isEmpty()) << c.what;
            continue;
        }
        EXPECT_EQ(status, c.outcome) << c.what;
        EXPECT_EQ(messages.shown,
                  (QList<Shown>{{"warning", QString(c.outcome) + "\nThe update is recorded in \"" +
                                                log + "\"."}}))
            << c.what;
    }
}

// The bank case comes last because the file it removes stays removed for any later case. In every
// case no updater starts and no Ethernet_Update.xml appears.
TEST_F(BootWindow, FailuresStoreNothingAndStartNothing) {
    struct Case {
        const char *what;
        QList<Try> tries;
        const char *removedFile;
        Shown message;
    } cases[] = {
        {"silent device", {}, nullptr, {"warning", "Device Not Found!"}},
        {"address that cannot be used",
         {{std::nullopt, 0, "host not found"}},
         nullptr,
         {"error", "Error!!! Check the Ip Address\nhost not found"}},
        {"missing bank", {{64, 5}, {64, 5}}, "PROJECTS/Plant/bin/bank2.bin", {"error", ""}},
    };
    for (const Case &c : cases) {
        messages.shown.clear();
        pinger.tries = c.tries;
        programs.started.clear();
        if (c.removedFile)
            QFile::remove(home.file(c.removedFile));
        context.settings.lastDeviceIp = "127.0.0.1";
        open([](UpdateWindow &w) {
            type(w, {"127", "0", "0", "9"});
            return pressUpdate(w);
        });
        ASSERT_EQ(messages.shown.size(), 1) << c.what;
        EXPECT_EQ(messages.shown[0].kind, c.message.kind) << c.what;
        if (c.removedFile) {
            EXPECT_TRUE(messages.shown[0].text.contains("bank2.bin\" is missing")) << c.what;
            EXPECT_EQ(context.settings.lastDeviceIp, "127.0.0.9") << "the device answered";
        } else {
            EXPECT_EQ(messages.shown[0].text, c.message.text) << c.what;
            EXPECT_EQ(context.settings.lastDeviceIp, "127.0.0.1") << c.what;
        }
        EXPECT_TRUE(programs.started.isEmpty()) << c.what;
        EXPECT_FALSE(QFile::exists(home.file("Ethernet_Update.xml"))) << c.what;
    }
}

// A letter or a missing number in a field is refused at once, before any
// ping: no echo sent, no time waited (the window never stalls on a name
// server), the reason under the design's message, nothing remembered.
TEST_F(BootWindow, ATypoInTheAddressIsRefusedBeforeAnyPing) {
    // Each reason is a fragment that must appear in the error after the fixed lead-in, which names
    // the whole joined address.
    const struct Case {
        QStringList fields;
        const char *reason;
    } cases[] = {
        {{"abc", "0", "0", "2"},
         "\"abc.0.0.2\" is not a dotted IPv4 address: part 1, \"abc\", is "
         "not a whole number from 0 to 255"},
        {{"l92", "168", "1", "1"}, "part 1, \"l92\", is not"},
        {{"127", "", "0", "1"}, "part 2, \"\", is not"},
        {{"127", "0", "0", "300"}, "part 4, \"300\", is not"},
        {{"127", "0", "0.1", "2"}, "is not a dotted IPv4 address: the device's address is four"},
    };
    // The device would answer, so only the address check can keep an echo from being sent.
    deviceAnswers(); // the scripted device would answer any echo
    for (const Case &c : cases) {
        messages.shown.clear();
        context.settings.lastDeviceIp = "127.0.0.1";
        // An unchanged wait count afterwards proves the refusal spent no time on the clock.
        const int waitsBefore = clock.waits;
        open([&](UpdateWindow &w) {
            type(w, c.fields);
            pressUpdate(w);
            EXPECT_FALSE(w.isBusy());
            EXPECT_TRUE(w.Btn_Update->isEnabled());
            EXPECT_EQ(w.L_Status->text(), "");
            EXPECT_EQ(w.ping_res, PingState::NoReply);
            return 0;
        });
        const QString address = c.fields.join('.');
        ASSERT_EQ(messages.shown.size(), 1) << address.toStdString();
        EXPECT_EQ(messages.shown[0].kind, "error");
        EXPECT_TRUE(messages.shown[0].text.startsWith("Error!!! Check the Ip Address\n\"" +
                                                      address + "\" is not a dotted IPv4"))
            << messages.shown[0].text.toStdString();
        EXPECT_TRUE(messages.shown[0].text.contains(c.reason))
            << messages.shown[0].text.toStdString();
        EXPECT_TRUE(pinger.sent.isEmpty()) << address.toStdString();
        EXPECT_EQ(clock.waits, waitsBefore) << address.toStdString();
        EXPECT_EQ(context.settings.lastDeviceIp, "127.0.0.1");
        EXPECT_TRUE(programs.started.isEmpty());
        EXPECT_FALSE(QFile::exists(home.file("Ethernet_Update.xml")));
    }
}

// The real clock and a real stand-in updater: the window keeps its event loop
// running while it waits, refuses a second update and cannot be closed.
TEST_F(BootWindow, TheEventLoopRunsWhileTheUpdaterRuns) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the stand-in updater is a POSIX shell script";
#else
    test::writeStandInUpdater(home.path(),
                              {.exitCode = 3, .runsForMs = 500, .recordsFolderIn = "ran.txt"});
    // Real time and real processes, while the scripted pinger still answers at once.
    EventLoopClock realClock;
    ProcessStarter realStarter;
    context.services.clock = &realClock;
    context.services.programs = &realStarter;
    pinger.tries = {{64, 0}, {64, 0}}; // the scripted device answers at once on any clock
    int ticks = 0;
    bool buttonWasDisabled = false;
    bool closeRefused = false;
    open([&](UpdateWindow &w) {
        type(w, {"127", "0", "0", "1"});
        // A 50 ms timer keeps firing while the update runs. Three or more ticks show that the
        // event loop kept turning during the roughly 500 ms wait.
        QTimer timer;
        timer.setInterval(50);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            if (w.isBusy()) {
                // Overwritten on every busy tick, so the value from the last busy tick is the one
                // that counts.
                buttonWasDisabled = !w.Btn_Update->isEnabled();
                w.Btn_Update->click(); // refused while busy
                // Both reject() and close() are tried; the window must still be visible after
                // them.
                w.reject();
                w.close();
                closeRefused = w.isVisible();
            }
        });
        timer.start();
        pressUpdate(w);
        EXPECT_EQ(w.L_Status->text(), "The updater ended with exit code 3.");
        return 0;
    });
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, "warning");
    EXPECT_TRUE(messages.shown[0].text.startsWith("The updater ended with exit code 3.\n"));
    EXPECT_GE(ticks, 3);
    EXPECT_TRUE(buttonWasDisabled);
    EXPECT_TRUE(closeRefused);
    EXPECT_EQ(home.read("ran.txt").trimmed(), QDir(home.path()).canonicalPath());
    EXPECT_TRUE(projectFile("update.log").endsWith("exit code 3\n"));
#endif
}

// The real starter is used, but no updater program was written to home. Starting fails, the error
// matches updaterMissingText, and the log ends with "did not start".
TEST_F(BootWindow, AnUpdaterThatCannotStartIsNamed) {
    ProcessStarter realStarter;
    context.services.programs = &realStarter;
    deviceAnswers();
    open([](UpdateWindow &w) {
        type(w, {"127", "0", "0", "1"});
        return pressUpdate(w);
    });
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, "error");
    EXPECT_TRUE(
        messages.shown[0].text.contains(QDir::toNativeSeparators(updaterProgramPath(home.path()))))
        << messages.shown[0].text.toStdString();
    EXPECT_EQ(messages.shown[0].text, updaterMissingText(home.path()));
    EXPECT_TRUE(projectFile("update.log").endsWith("did not start\n"));
}

// An updater of an earlier update (of this window, another window or a batch)
// holds the lock: the window says so and neither writes the file the
// updater may still read nor starts another; the update works once it ends.
TEST_F(BootWindow, NoSecondUpdaterWhileOneStillRuns) {
    // An earlier update's lock is held with its file in place. The window must leave that file as
    // it is and must not create update.log.
    home.write("Ethernet_Update.xml", "<earlier/>");
    UpdaterLock earlier = lockUpdater(home.path());
    ASSERT_TRUE(earlier.held()) << earlier.refusal.toStdString();
    deviceAnswers();
    open([](UpdateWindow &w) {
        type(w, {"127", "0", "0", "1"});
        return pressUpdate(w);
    });
    EXPECT_EQ(messages.shown,
              (QList<Shown>{{"error", "The updater of a previous update is still running: no "
                                      "other updater is started, and Ethernet_Update.xml is not "
                                      "written, until it ends."}}));
    EXPECT_TRUE(programs.started.isEmpty());
    EXPECT_EQ(home.read("Ethernet_Update.xml"), "<earlier/>");
    EXPECT_FALSE(QFileInfo::exists(home.file("PROJECTS/Plant/update.log")));

    // Once the lock is released, the same steps succeed. keptLocks shows that the starter was
    // handed the lock for the new updater to hold.
    earlier.lock.release();
    messages.shown.clear();
    deviceAnswers();
    open([](UpdateWindow &w) {
        type(w, {"127", "0", "0", "1"});
        return pressUpdate(w);
    });
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
    ASSERT_EQ(programs.started.size(), 1);
    EXPECT_EQ(programs.keptLocks, QList<bool>{true}) << "the updater holds the lock";
    EXPECT_TRUE(home.read("Ethernet_Update.xml").contains("127.0.0.1"));
}

// The last shot waits for "(1 s)" in the status line; the 1300 ms run leaves time for it to
// appear.
TEST_F(BootWindow, Screenshots) {
    context.settings.lastDeviceIp = "";
    open([](UpdateWindow &w) {
        test::saveScreenshot(w, "update_first_show");
        type(w, {"127", "0", "0", "42"});
        test::saveScreenshot(w, "update_address_filled");
        return 0;
    });
#ifndef Q_OS_WIN
    // While a stand-in updater runs, on the real clock.
    test::writeStandInUpdater(home.path(), {.runsForMs = 1300, .recordsFolderIn = {}});
    EventLoopClock realClock;
    ProcessStarter realStarter;
    context.services.clock = &realClock;
    context.services.programs = &realStarter;
    pinger.tries = {{64, 0}, {64, 0}};
    // Set only once, so a single screenshot is saved even though the timer keeps firing.
    bool shot = false;
    open([&](UpdateWindow &w) {
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!shot && w.L_Status->text().contains("(1 s)")) {
                test::saveScreenshot(w, "update_updater_running");
                shot = true;
            }
        });
        timer.start(50);
        return pressUpdate(w);
    });
    EXPECT_TRUE(shot);
#endif
}

} // namespace
} // namespace lf
