#include "support/core/FileFaults.h"
#include "support/ui/WindowFixture.h"
#include "update/ui/UpdateWindow.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace lf {
namespace {

using test::reasonOf;

using Shown = test::RecordingMessageBoxes::Shown;

const QByteArray kEarlierLines = QByteArray(4095, 'e') + '\n';

// An updater that fills the disk while it runs, as another program might.
class DiskFillingStarter : public test::ScriptedStarter {
public:
    using ScriptedStarter::ScriptedStarter;
    Status start(const QString &program, const QStringList &arguments, const QString &workingFolder,
                 const FileLock *kept) override {
        test::fillDisk(test::smallDiskFolder());
        return ScriptedStarter::start(program, arguments, workingFolder, kept);
    }
};

class BootFileFaults : public test::ProjectWindowTest<UpdateWindow> {
protected:
    // The application folder and the configuration on the small disk, with
    // what an update sends.
    void moveToSmallDiskReadyToUpdate() {
        const QDir disk = moveToSmallDisk();
        write(disk.filePath("MASTER/SimQ8N31.sim"), "firmware image");
        write(disk.filePath("PROJECTS/Plant/bin/bank1.bin"), QByteArray(2048, '\1'));
        write(disk.filePath("PROJECTS/Plant/bin/bank2.bin"), QByteArray(8192, '\2'));
        write(disk.filePath("Ethernet_Update.xml"), "<old/>");
        // As an earlier update leaves it (the lock file is never removed).
        write(disk.filePath("Ethernet_Update.lock"), "");
        // A whole page, so that the next line needs a new one.
        write(disk.filePath("PROJECTS/Plant/update.log"), kEarlierLines);
        pinger.tries = {{64, 20}, {64, 20}};
    }
    static void write(const QString &path, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static int update(UpdateWindow &w) {
        for (QLineEdit *edit : {w.E_IP1, w.E_IP2, w.E_IP3, w.E_IP4})
            edit->setText(edit == w.E_IP1 ? "127" : "1");
        w.Btn_Update->click();
        return 0;
    }
};

TEST_F(BootFileFaults, AFullDiskStopsBeforeTheUpdaterStarts) {
    LF_ON_SMALL_DISK(64);
    moveToSmallDiskReadyToUpdate();
    test::fillDisk(test::smallDiskFolder());
    const QMap<QString, QByteArray> before = test::folderContents(test::smallDiskFolder());
    open(update);
    EXPECT_EQ(
        messages.shown,
        QList<Shown>(
            {{"error", QString("Cannot write \"%1\": %2")
                           .arg(QDir(context.applicationFolder).filePath("Ethernet_Update.xml"),
                                reasonOf(ENOSPC))}}));
    EXPECT_TRUE(programs.started.isEmpty());
    EXPECT_EQ(test::folderContents(test::smallDiskFolder()), before);
}

TEST_F(BootFileFaults, AnUpdateLogThatCannotGrowIsToldAndKeepsItsLines) {
    LF_ON_SMALL_DISK(64);
    moveToSmallDiskReadyToUpdate();
    DiskFillingStarter filling(clock);
    context.services.programs = &filling;
    open(update);
    ASSERT_EQ(filling.started.size(), 1);
    const QString log = QDir(context.activeConfigurationFolder).filePath("update.log");
    // The updater ended well: the warning says both that the device was
    // updated and that the update went unrecorded.
    EXPECT_EQ(messages.shown,
              QList<Shown>({{"warning", QString("The updater ended with exit code 0. The device "
                                                "was updated, but the update was not recorded in "
                                                "the update log: Cannot write \"%1\": %2")
                                            .arg(log, reasonOf(ENOSPC))}}));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kEarlierLines);
}

} // namespace
} // namespace lf
