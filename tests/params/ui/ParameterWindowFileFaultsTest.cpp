/*
 * Runs the parameter window against file-system faults: a disk with no room left when OK saves,
 * and a parameter file or its folder that cannot be read when the window opens. Each case drives
 * the dialog through the fixture's open helper, then checks the messages the recording fake
 * received and what is left on disk.
 */
#include "params/ParameterFile.h"
#include "params/ui/ParameterWindow.h"
#include "support/core/FileFaults.h"
#include "support/ui/WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace lf {
namespace {

using test::reasonOf;

using Shown = test::RecordingMessageBoxes::Shown;
using ParGenFileFaults = test::ProjectWindowTest<ParameterWindow>;

TEST_F(ParGenFileFaults, OkOnAFullDiskKeepsTheFileAndTheTypedValues) {
    LF_ON_SMALL_DISK(64);
    const QDir disk = moveToSmallDisk();
    // A valid file is saved before the disk fills, so the later failing save has earlier bytes to
    // keep.
    ASSERT_TRUE(saveParameterFile(defaultParameters(), context.parameterFilePath()).ok());
    test::fillDisk(disk.path());
    // Snapshot of every file's bytes on the disk, to show the failed save left no partial or extra
    // file behind.
    const QMap<QString, QByteArray> before = test::folderContents(disk.path());

    EXPECT_EQ(open([](ParameterWindow &w) {
                  w.E_EthConn_Device_Name->setText("full");
                  w.Btn_OK->click();
                  // A failed save leaves the dialog open with the typed text still in its field.
                  EXPECT_TRUE(w.isVisible());
                  EXPECT_EQ(w.E_EthConn_Device_Name->text(), "full");
                  w.Btn_Cancel->click();
                  return w.result();
              }),
              QDialog::Rejected);
    // After the question about the defaults' empty keys, answered Yes (Cancel
    // then asks about the unsaved edit).
    ASSERT_EQ(messages.shown.size(), 3);
    EXPECT_EQ(messages.shown[0].kind, "confirm");
    EXPECT_EQ(messages.shown[1],
              (Shown{"error", QString("Cannot write \"%1\": %2")
                                  .arg(context.parameterFilePath(), reasonOf(ENOSPC))}));
    EXPECT_EQ(test::folderContents(disk.path()), before);
}

// Like a malformed file: told, the defaults shown, and replaced only on OK.
TEST_F(ParGenFileFaults, AFileThatCannotBeReadIsToldNotTakenForMissing) {
    // A mode of 0 does not stop the superuser from reading, so the check needs an ordinary user.
    LF_AS_A_USER;
    ParameterSet saved = defaultParameters();
    saved.deviceName = "saved";
    // Run twice: once with the configuration folder unreadable, once with only the file.
    for (const bool folder : {true, false}) {
        ASSERT_TRUE(saveParameterFile(saved, context.parameterFilePath()).ok());
        const QByteArray unreadable = QFile::encodeName(folder ? context.activeConfigurationFolder
                                                               : context.parameterFilePath());
        ASSERT_EQ(::chmod(unreadable.constData(), 0), 0);
        messages.shown.clear();
        EXPECT_EQ(open(pressCancel), QDialog::Rejected);
        ::chmod(unreadable.constData(), folder ? 0755 : 0644);
        ASSERT_EQ(messages.shown.size(), 1) << folder;
        EXPECT_EQ(messages.shown[0].kind, "error");
        EXPECT_TRUE(messages.shown[0].text.startsWith(
            QString("Cannot read \"%1\": %2\n").arg(context.parameterFilePath(), reasonOf(EACCES))))
            << messages.shown[0].text.toStdString();
        // The window falls back to the defaults, yet Cancel leaves the saved file exactly as it
        // was.
        EXPECT_EQ(window->shownParameters(), defaultParameters());
        EXPECT_EQ(loadParameterFile(context.parameterFilePath()).value(), saved);
    }
}

} // namespace
} // namespace lf
