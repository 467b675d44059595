/*
 * Drives the rule tables window into file-system failures and checks how it reports them. One test
 * saves onto a full disk; the other opens a project whose folder cannot be read. In both, the
 * window must report the path with the system's reason for the failure, and the files on disk must
 * stay as they were.
 */
#include "lorawan/RuleFile.h"
#include "lorawan/ui/RuleGrid.h"
#include "lorawan/ui/RuleTablesWindow.h"
#include "support/core/FileFaults.h"
#include "support/ui/WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace lf {
namespace {

using test::reasonOf;

using Shown = test::RecordingMessageBoxes::Shown;
using SetAccessFileFaults = test::ProjectWindowTest<RuleTablesWindow>;

// LoRa_FPort 2 is not variable, so ports count as fixed.
const QByteArray kParameters =
    "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>2</LoRa_FPort></Par_Gen>";
const QByteArray kRules = "<LoRaWAN_Set_Access><LoRaWAN_Uplink>"
                          "<row Enable=\"Y\" StartByte=\"0\" NumByte=\"4\" Mnemonic=\"Level\"/>"
                          "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>";

// OK on a full disk must fail with ENOSPC and keep the window open with the typed cell. Every file
// must stay byte for byte as before.
TEST_F(SetAccessFileFaults, OkOnAFullDiskKeepsTheFileAndTheTypedRows) {
    LF_ON_SMALL_DISK(64);
    const QDir disk = moveToSmallDisk();
    // Both files are written before the disk is filled, so only the save runs out of room.
    for (const auto &[path, bytes] : {std::pair{context.parameterFilePath(), kParameters},
                                      std::pair{context.ruleFilePath(), kRules}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    test::fillDisk(disk.path());
    // Snapshot of every file, compared once the window has been handled.
    const QMap<QString, QByteArray> before = test::folderContents(disk.path());

    open([](RuleTablesWindow &w) {
        w.ACG_LoRa_Uplink->setCellText(1, 3, "8");
        w.Btn_OK->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.ACG_LoRa_Uplink->cellText(1, 3), "8");
        w.Btn_Cancel->click();
        return w.result();
    });
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_EQ(
        messages.shown[0],
        (Shown{"error",
               QString("Cannot write \"%1\": %2").arg(context.ruleFilePath(), reasonOf(ENOSPC))}));
    EXPECT_EQ(test::folderContents(disk.path()), before);
}

// Like a malformed file: told, and its rows not taken for an empty table.
TEST_F(SetAccessFileFaults, AFileThatCannotBeReadIsToldNotTakenForMissing) {
    LF_AS_A_USER;
    writeProjectFile("ParGen.xml", kParameters);
    writeProjectFile("LoRaWAN_SetAccess.xml", kRules);
    const QByteArray folder = QFile::encodeName(context.activeConfigurationFolder);
    // Mode 0 on the folder makes both files unreadable, though they exist.
    ASSERT_EQ(::chmod(folder.constData(), 0), 0);
    open(pressCancel);
    ::chmod(folder.constData(), 0755);
    QStringList errors;
    // Only error boxes are collected; each unreadable file must produce exactly one.
    for (const Shown &shown : messages.shown) {
        if (shown.kind == "error")
            errors << shown.text;
    }
    const QString denied = reasonOf(EACCES);
    EXPECT_EQ(
        errors.filter(QString("Cannot read \"%1\": %2").arg(context.parameterFilePath(), denied))
            .size(),
        1)
        << errors.join('\n').toStdString();
    EXPECT_EQ(
        errors.filter(QString("Cannot read \"%1\": %2").arg(context.ruleFilePath(), denied)).size(),
        1)
        << errors.join('\n').toStdString();
    // Cancel writes nothing, so the rules stay as they were instead of being replaced by an empty
    // table.
    EXPECT_EQ(projectFile("LoRaWAN_SetAccess.xml"), kRules);
}

} // namespace
} // namespace lf
