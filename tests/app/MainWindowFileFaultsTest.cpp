/*
 * Tests how the main window reacts when its files cannot be written or read: a full disk during
 * Step 4 or while closing, a settings file that is a FIFO, socket or device node, and
 * configuration files made unreadable. Each fixture test sets up an application folder with
 * prepareHome and builds the window with start. It then compares the recorded message boxes, the
 * names of the windows shown and the folder's contents before and after the action. The last two
 * tests run copies of this same test program as child processes. These copies take the
 * closeWhenTold path because LF_CLOSE_HOME is set for them, and the parent kills them at random
 * moments or at each rename, then checks that the settings file is still either the old one or the
 * new one, whole.
 */
#include "app/MainWindow.h"
#include "session/SettingsFile.h"
#include "support/core/FileFaults.h"
#include "support/core/ProjectFiles.h"
#include "support/ui/WindowFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include <sys/stat.h>

namespace lf {
namespace {

using test::readFile;
using test::reasonOf;
using test::writeFile;

using Shown = test::RecordingMessageBoxes::Shown;

// The window fixture supplies context, dialogs (queued actions and shownWindows) and messages
// (recorded boxes), which every test here resets or checks.
class MainWindowFileFaults : public ::testing::Test, public test::WindowFixture {
protected:
    // An application folder whose remembered configuration P opens at start.
    void prepareHome(const QString &folder) {
        // Set first, because project() and start() both build their paths from this folder.
        context.applicationFolder = folder;
        writeFile(QDir(folder).filePath("Linkforger.xml"),
                  "<C><lastproj><projectname>P</projectname></lastproj>"
                  "<lastipadd><ipaddress>127.0.0.1</ipaddress></lastipadd></C>");
        // mkpath creates PROJECTS, P and bin in one call, so the banks of Step 4 have a folder to
        // go into.
        QDir().mkpath(QDir(folder).filePath("PROJECTS/P/bin"));
    }
    // For example, project("bin/bank1.bin") gives <folder>/PROJECTS/P/bin/bank1.bin; an empty name
    // gives the configuration folder itself, which the first unreadable case relies on.
    QString project(const QString &name) const {
        return QDir(context.applicationFolder).filePath("PROJECTS/P/" + name);
    }
    // Each call builds a new window on the same context, so anything set in context beforehand is
    // seen at construction.
    std::unique_ptr<MainWindow> start() { return std::make_unique<MainWindow>(context); }
    // Step 4, the update window cancelled if it opens.
    void stepFour(MainWindow &window) {
        // Queued before the click so the update window, if shown, is answered Rejected; cleared
        // afterwards so an action left unused by a refused Step 4 cannot answer a later dialog.
        dialogs.actions << [](QDialog &) { return int(QDialog::Rejected); };
        window.Btn_CreateBin->click();
        dialogs.actions.clear();
    }
};

TEST_F(MainWindowFileFaults, StepFourOnAFullDiskKeepsTheOldBanksAndOpensNoUpdate) {
    // Skips unless the small-disk setup is available; the argument sizes that disk.
    LF_ON_SMALL_DISK(128);
    prepareHome(test::smallDiskFolder());
    writeFile(project("ParGen.xml"), test::parGenXml({}));
    auto window = start();
    stepFour(*window);
    // The first run on a disk with room must open the update window and leave an 8192-byte
    // bank2.bin, which is the state the failing run has to keep.
    ASSERT_EQ(dialogs.shownWindows, QStringList{"FBoot"});
    ASSERT_EQ(readFile(project("bin/bank2.bin")).size(), 8192);
    // A changed parameter makes the second run's banks differ from those on disk, so any bank it
    // did write would show in the comparison with before.
    writeFile(project("ParGen.xml"), test::parGenXml({{"Eth_Conn_Device_Name", "changed"}}));
    test::fillDisk(context.applicationFolder);
    // Taken after the disk is filled, so the filler's own files belong to the snapshot.
    const QMap<QString, QByteArray> before = test::folderContents(context.applicationFolder);

    stepFour(*window);
    EXPECT_EQ(messages.shown,
              QList<Shown>({{"error", QString("Cannot write \"%1\": %2")
                                          .arg(project("bin/bank1.bin"), reasonOf(ENOSPC))}}));
    // Still only the first run's FBoot: the failing run opens no update window.
    EXPECT_EQ(dialogs.shownWindows, QStringList{"FBoot"});
    EXPECT_EQ(test::folderContents(context.applicationFolder), before);
    // The failed write leaves no temporary file behind in bin.
    EXPECT_EQ(test::temporariesIn(project("bin")), QStringList());
}

TEST_F(MainWindowFileFaults, ClosingOnAFullDiskKeepsTheSettingsFileAndSaysWhy) {
    LF_ON_SMALL_DISK(64);
    prepareHome(test::smallDiskFolder());
    auto window = start();
    // Changed after start, so the close has a value to save that differs from the file on disk.
    context.settings.lastDeviceIp = "127.0.0.2";
    test::fillDisk(context.applicationFolder);
    const QMap<QString, QByteArray> before = test::folderContents(context.applicationFolder);
    window->close();
    EXPECT_EQ(messages.shown,
              QList<Shown>({{"error", QString("Cannot write \"%1\": %2")
                                          .arg(context.settingsFilePath(), reasonOf(ENOSPC))}}));
    // The folder is byte-for-byte unchanged, so the old settings file survives the failed save.
    EXPECT_EQ(test::folderContents(context.applicationFolder), before);
}

// A settings file that is a node (a FIFO, a socket, a device) is told at
// start and left as it is when the configurator closes: the close says why
// the settings were not written.
TEST_F(MainWindowFileFaults, ASettingsFileThatIsNoRegularFileIsNeverReplaced) {
    // Counts the node kinds this process could not create; the other kinds still run, and the
    // whole test is reported skipped at the end if any were missed.
    int skipped = 0;
    for (const test::NodeCase &node : test::nodeCases()) {
        SCOPED_TRACE(node.name);
        // A fresh home for each kind, since the node takes the settings file's place.
        test::TempHome caseHome;
        prepareHome(caseHome.path());
        const QString settings = caseHome.file("Linkforger.xml");
        // The regular file written by prepareHome is removed so that makeNode can put the node
        // under the same name; makeNode returns an empty string on success and a reason otherwise.
        ASSERT_TRUE(QFile::remove(settings));
        if (const QString cannot = test::makeNode(node.kind, settings); !cannot.isEmpty()) {
            ++skipped;
            continue;
        }
        messages.shown.clear();
        auto window = start();
        window->showStartupProblems();
        // The close message is compared with nodeNamed's form of the path, not with settings
        // itself.
        const QString named = test::nodeNamed(node.kind, settings);
        ASSERT_EQ(messages.shown.size(), 1);
        // At start, one warning says both that the file is no regular file and that the settings
        // will not be kept on close.
        EXPECT_TRUE(messages.shown[0].text.contains(
            QString("Cannot read \"%1\": it is not a regular file").arg(settings)))
            << messages.shown[0].text.toStdString();
        EXPECT_TRUE(
            messages.shown[0].text.contains("they are not kept when the configurator closes"))
            << messages.shown[0].text.toStdString();
        messages.shown.clear();
        window->close();
        EXPECT_EQ(
            messages.shown,
            QList<Shown>(
                {{"error", QString("Cannot write \"%1\": it is not a regular file").arg(named)}}));
        // The close neither replaced nor removed the node.
        EXPECT_TRUE(test::isStillNode(node.kind, settings));
    }
    if (skipped > 0)
        GTEST_SKIP() << skipped << " cases need device nodes, which only root can make";
}

TEST_F(MainWindowFileFaults, StepFourRefusesAConfigurationThatCannotBeRead) {
    LF_AS_A_USER;
    struct Case {
        // With an empty name, project() gives the configuration folder, so the first case makes
        // the whole folder unreadable, and the message names ParGen.xml.
        const char *unreadable; // made mode 000
        const char *named;      // the file in the message
    } cases[] = {{"", "ParGen.xml"},
                 {"ParGen.xml", "ParGen.xml"},
                 {"LoRaWAN_SetAccess.xml", "LoRaWAN_SetAccess.xml"}};
    for (const Case &c : cases) {
        test::TempHome caseHome;
        prepareHome(caseHome.path());
        // Both files exist and are readable before the chmod, so mode 000 is the only obstacle
        // Step 4 meets.
        writeFile(project("ParGen.xml"), test::parGenXml({{"LoRa_Payload_Size", "51"}}));
        writeFile(project("LoRaWAN_SetAccess.xml"), test::ruleXml(QList<test::Row>()));
        messages.shown.clear();
        dialogs.shownWindows.clear();
        auto window = start();
        const QByteArray unreadable = QFile::encodeName(project(c.unreadable));
        // Taken away only after start, so the window still opens configuration P; Step 4 then
        // meets the unreadable path.
        ASSERT_EQ(::chmod(unreadable.constData(), 0), 0);
        stepFour(*window);
        ::chmod(unreadable.constData(), 0755);
        EXPECT_EQ(messages.shown,
                  QList<Shown>({{"error", QString("Cannot read \"%1\": %2")
                                              .arg(project(c.named), reasonOf(EACCES))}}))
            << c.unreadable;
        // A refused read opens no update window and writes no bank.
        EXPECT_TRUE(dialogs.shownWindows.isEmpty()) << c.unreadable;
        EXPECT_FALSE(QFileInfo::exists(project("bin/bank1.bin"))) << c.unreadable;
    }
}

// ---- The settings file of a configurator killed while it closes ----

constexpr char kCloseHome[] = "LF_CLOSE_HOME";
// Both variables are set only in the child copies that the parent starts.
constexpr char kCloseAddress[] = "LF_CLOSE_ADDRESS";

// The configurator's part, in a copy of this program: start in the home, take
// the address, say "ready", and close when told to.
void closeWhenTold() {
    // The child has its own fixture, so its recorded messages are separate from the parent's, and
    // its folder is set before the window is built.
    test::WindowFixture fixture;
    fixture.context.applicationFolder = qEnvironmentVariable(kCloseHome);
    MainWindow window(fixture.context);
    window.show();
    // Set after construction, so the close saves this new address.
    fixture.context.settings.lastDeviceIp = qEnvironmentVariable(kCloseAddress);
    // The parent reads up to this line; endl flushes it so it reaches the pipe at once.
    std::cout << "ready" << std::endl;
    std::string go;
    // Blocks until the parent writes a line.
    std::getline(std::cin, go);
    window.close();
    std::cout << "closed" << std::endl;
    // Any message here would mean the close reported a problem; a failed expectation gives a
    // nonzero exit code, which the first full close checks.
    EXPECT_TRUE(fixture.messages.shown.isEmpty());
}

TEST(ConfiguratorKilledWhileClosing, LeavesTheOldOrTheNewSettingsFileWhole) {
    // Set only in a child copy, which acts as the configurator and then returns.
    if (qEnvironmentVariableIsSet(kCloseHome)) {
        closeWhenTold();
        return;
    }
    test::TempHome home;
    // Passed to the copies as TMPDIR.
    home.makeFolder("tmp");
    const QString settings = home.file("Linkforger.xml");
    const auto addressOf = [](int n) { return QString("127.0.0.%1").arg(100 + n); };
    // Starts a copy and tells it to close; returns false when "ready" does not arrive within 30 s
    // of silence, or when the newline is not written within 5 s.
    const auto run = [&](QProcess &copy, int n) {
        QProcessEnvironment environment = test::slowWritesEnvironment(500);
        environment.insert(kCloseHome, home.path());
        environment.insert(kCloseAddress, addressOf(n));
        // What a killed copy leaves in its temporary folder goes with home.
        environment.insert("TMPDIR", home.file("tmp"));
        copy.setProcessEnvironment(environment);
        // The filter runs only this test in the copy, which the set variable sends to
        // closeWhenTold.
        copy.start(QCoreApplication::applicationFilePath(),
                   {"--gtest_filter=ConfiguratorKilledWhileClosing.LeavesTheOld*"});
        // Past the test framework's own lines.
        while (!copy.canReadLine() || !copy.readLine().startsWith("ready")) {
            // Waits only when no whole line is buffered; 30 s without output makes run return
            // false.
            if (!copy.canReadLine() && !copy.waitForReadyRead(30000))
                return false;
        }
        // The newline ends the getline in closeWhenTold.
        copy.write("\n");
        return copy.waitForBytesWritten(5000);
    };
    // One close to its end: the file's form, and how long the slowed save of
    // a close takes.
    int closeMs = 0;
    {
        QProcess copy;
        ASSERT_TRUE(run(copy, 0));
        QElapsedTimer clock;
        clock.start();
        while (!copy.canReadLine() || !copy.readLine().startsWith("closed"))
            ASSERT_TRUE(copy.canReadLine() || copy.waitForReadyRead(30000));
        // The time from telling the copy to close until its "closed" line, used below as the range
        // for random kills.
        closeMs = int(clock.elapsed());
        ASSERT_TRUE(copy.waitForFinished(30000));
        // Exit code 0 also confirms that the copy's own check of no messages held.
        ASSERT_EQ(copy.exitCode(), 0) << copy.readAll().toStdString();
    }
    const QByteArray form = readFile(settings);
    ASSERT_TRUE(form.contains(addressOf(0).toUtf8())) << form.toStdString();
    // fileFor(n) is the full form with this run's address swapped in, exactly what a completed
    // save of run n writes.
    const auto fileFor = [&](int n) {
        return QByteArray(form).replace(addressOf(0).toUtf8(), addressOf(n).toUtf8());
    };

    int kills = 0;
    int oldLeft = 0;
    int landedInASave = 0; // a temporary left behind
    constexpr int kTries = 12;
    for (int n = 1; n <= kTries; ++n) {
        // Read again each round, because an earlier run that completed may have replaced it.
        const QByteArray old = readFile(settings);
        QProcess copy;
        ASSERT_TRUE(run(copy, n));
        // Waits between 0 and closeMs ms inclusive (bounded's upper limit is exclusive); a copy
        // that finishes sooner is not killed.
        if (!copy.waitForFinished(QRandomGenerator::global()->bounded(closeMs + 1))) {
            copy.kill();
            copy.waitForFinished();
            ++kills;
        }
        const QByteArray now = readFile(settings);
        // Whole old or whole new, never a mix of the two.
        EXPECT_TRUE(now == old || now == fileFor(n)) << n << ": " << now.toStdString();
        if (now == old)
            ++oldLeft;
        // A kill during the save leaves a temporary file; this only feeds the report.
        if (!test::temporariesIn(home.path()).isEmpty())
            ++landedInASave;
    }
    // A close to its end afterwards: the new file, and no temporary left.
    {
        QProcess copy;
        ASSERT_TRUE(run(copy, kTries + 1));
        ASSERT_TRUE(copy.waitForFinished(30000));
    }
    EXPECT_EQ(readFile(settings), fileFor(kTries + 1));
    // After the full close, no temporary is left in home, including any left by earlier killed
    // copies.
    EXPECT_EQ(test::temporariesIn(home.path()), QStringList());
    std::printf("[   INFO   ] %d closes, %d killed (%d in the save), %d left the old file; "
                "slowed save %d ms\n",
                kTries, kills, landedInASave, oldLeft, closeMs);
}

// The same close killed at each rename of the copy (start-up included): the
// settings file is the old one or the new one, whole.
TEST(ConfiguratorKilledWhileClosing, AtEachRenameLeavesTheOldOrTheNewSettingsFileWhole) {
    if (qEnvironmentVariableIsSet(kCloseHome)) {
        closeWhenTold();
        return;
    }
    // Skipped with the helper's reason when kill-at-rename cannot be arranged here.
    if (const QString why = test::killAtRenameUnavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    test::TempHome home;
    home.makeFolder("tmp");
    const QString settings = home.file("Linkforger.xml");
    // n = 0 runs the copy plainly; n > 0 wraps the command with killedAtRename so it is killed at
    // its nth rename. A copy that does not exit normally reports -1.
    const auto close = [&](int n, const QString &address) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kCloseHome, home.path());
        environment.insert(kCloseAddress, address);
        environment.insert("TMPDIR", home.file("tmp"));
        const QStringList filter{"--gtest_filter=ConfiguratorKilledWhileClosing.AtEach*"};
        const QStringList command =
            n > 0 ? test::killedAtRename(n, QCoreApplication::applicationFilePath(), filter)
                  : QStringList{QCoreApplication::applicationFilePath()} + filter;
        QProcess copy;
        copy.setProcessEnvironment(environment);
        copy.start(command.first(), command.mid(1));
        // Told to close once it is ready; a copy killed before has ended.
        while (copy.canReadLine() || copy.waitForReadyRead(30000)) {
            if (copy.canReadLine() && copy.readLine().startsWith("ready")) {
                copy.write("\n");
                break;
            }
        }
        // The outcome is not checked, because a copy killed earlier has already finished.
        copy.waitForFinished(30000);
        test::ProcessResult result;
        result.exitCode = copy.exitStatus() == QProcess::NormalExit ? copy.exitCode() : -1;
        result.out = copy.readAll();
        return result;
    };
    // A plain close writes the old file with 127.0.0.100.
    ASSERT_EQ(close(0, "127.0.0.100").exitCode, 0);
    const QByteArray old = readFile(settings);
    ASSERT_TRUE(old.contains("127.0.0.100")) << old.toStdString();
    const QByteArray whole = QByteArray(old).replace("127.0.0.100", "127.0.0.101");

    // The first function runs the close killed at rename n, and the second checks the file after
    // it; the count returned is reported and must be above zero.
    const int kills = test::killAtEveryRename([&](int n) { return close(n, "127.0.0.101"); },
                                              [&](int n) {
                                                  const QByteArray now = readFile(settings);
                                                  EXPECT_TRUE(now == old || now == whole)
                                                      << "killed at rename " << n << ": "
                                                      << now.toStdString();
                                                  // Each kill starts from the old file.
                                                  writeFile(settings, old);
                                              });
    // Since each check put the old file back, this holds only if the helper's last close finished
    // its save.
    EXPECT_EQ(readFile(settings), whole);
    std::printf("[   INFO   ] killed at each of the %d renames of a start and close\n", kills);
    EXPECT_GT(kills, 0);
}

} // namespace
} // namespace lf
