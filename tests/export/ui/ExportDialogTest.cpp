/*
 * Drives ExportDialog through a fixture that builds a project folder in a temporary home, captures
 * the message boxes in messages.shown and answers dialogs from the queue in dialogs.actions. Each
 * test calls open with a lambda that sets fields on the dialog and returns a result code. Before
 * pressing export, the lambda queues a save-dialog answer with chooseFile. After open returns, the
 * assertions check the written file, its permissions, DevEUI.txt and the captured messages.
 * Messages are cleared before each open, so counts refer only to that run.
 */
#include "export/ui/ExportDialog.h"

#include "params/ui/HexKeyEdit.h"
#include "support/core/ExportFiles.h"
#include "support/core/FileFaults.h"
#include "support/ui/WindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace lf {
namespace {

using test::kAppKey;
using test::kJoinEui;

// Every test starts from a projects folder inside the temporary home that holds a saved exportable
// parameter file, so the dialog has a configuration to export.
class ExportWindow : public test::ProjectWindowTest<ExportDialog> {
protected:
    ExportWindow() {
        // Set before the save so that context.parameterFilePath() points inside this folder; the
        // tests later read DevEUI.txt under PROJECTS/Plant.
        context.projectsFolder = home.file("PROJECTS");
        EXPECT_TRUE(
            saveParameterFile(test::exportableParameters(true), context.parameterFilePath()).ok());
    }
    QString target(const QString &name) const { return home.file(name); }
    // The save dialog's answer: the file, or nothing for Cancel.
    void chooseFile(const QString &path) {
        // Appended to the queue, so it answers the next dialog the window opens. A failed cast or
        // an empty path returns Rejected without touching the chooser.
        dialogs.actions << [path](QDialog &dialog) {
            auto *chooser = qobject_cast<QFileDialog *>(&dialog);
            EXPECT_NE(chooser, nullptr) << "a save dialog";
            if (!chooser || path.isEmpty())
                return int(QDialog::Rejected);
            EXPECT_EQ(chooser->acceptMode(), QFileDialog::AcceptSave);
            chooser->selectFile(path);
            return int(QDialog::Accepted);
        };
    }
    // Returns result() after the click, which the first test expects to be Accepted after a
    // successful export.
    static int pressExport(ExportDialog &w) {
        w.m_export->click();
        return w.result();
    }
};

// Each format from the window: the file as the server reads it, the keys in
// their fields, kept for the owner alone; the result told.
TEST_F(ExportWindow, EachFormatWritesTheImportFileChosen) {
    // With a DevEUI already saved, the field shows it read-only and the export needs no input for
    // it.
    ASSERT_TRUE(saveDevEui(context.activeConfigurationFolder, "70B3D57ED0000001").ok());
    const struct {
        ExportFormat format;
        const char *file;
    } cases[] = {{ExportFormat::TtsCsv, "plant.csv"},
                 {ExportFormat::TtsJson, "plant.json"},
                 {ExportFormat::ChirpStackJson, "chirpstack.json"}};
    // Each case reopens the dialog and clears the captured messages, so the single information
    // message checked below belongs to that format.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        messages.shown.clear();
        const int result = open([this, &c](ExportDialog &w) {
            chooseFile(target(c.file));
            EXPECT_TRUE(w.m_devEui->isReadOnly()) << "changed in the parameter window";
            EXPECT_EQ(w.m_devEui->text(), "70B3D57ED0000001");
            // The enum value is used as the combo index, so the combo's item order must match
            // ExportFormat.
            w.m_format->setCurrentIndex(int(c.format));
            const bool chirpStack = c.format == ExportFormat::ChirpStackJson;
            // Application ID is enabled only for ChirpStack. Both ids are filled in every case, so
            // the TTS exports must succeed with them set.
            EXPECT_EQ(w.m_applicationId->isEnabled(), chirpStack);
            w.m_applicationId->setText("0f6a37b8-77a3-4a5c-8c35-6f7c1e0d2b11");
            w.m_deviceProfile->setText("a1b2c3d4-0000-4000-8000-123456789abc");
            return pressExport(w);
        });
        EXPECT_EQ(result, QDialog::Accepted);
        const QByteArray written = home.read(c.file);
        // 0600 gives read and write to the owner only; the file holds the application key.
        EXPECT_EQ(test::modeOf(target(c.file)), "0600");
        if (c.format == ExportFormat::TtsCsv) {
            const auto rows = test::readTtsCsv(written);
            ASSERT_EQ(rows.size(), 1);
            EXPECT_EQ(rows[0].value("dev_eui"), "70B3D57ED0000001");
            EXPECT_EQ(rows[0].value("join_eui"), kJoinEui);
            EXPECT_EQ(rows[0].value("id"), "plant");
        } else {
            // The JSON formats may write hex in either case, so both spellings pass.
            EXPECT_TRUE(written.contains("70B3D57ED0000001") ||
                        written.contains("70b3d57ed0000001"));
            EXPECT_TRUE(written.contains(kAppKey.toUtf8()) ||
                        written.contains(kAppKey.toLower().toUtf8()));
        }
        ASSERT_EQ(messages.shown.size(), 1) << messages.texts().join('|').toStdString();
        EXPECT_EQ(messages.shown[0].kind, "information");
        EXPECT_TRUE(messages.shown[0].text.endsWith(" written: one device"))
            << messages.shown[0].text.toStdString();
    }
}

// Without a DevEUI the window asks for it, keeps it in DevEUI.txt, and the
// export goes on; a wrong one, missing ids, a refused configuration or a
// cancelled save write nothing and keep the window open.
TEST_F(ExportWindow, RefusalsAreToldAndNothingIsWritten) {
    const QString devEuiFile = context.activeConfigurationFolder + "/DevEUI.txt";
    messages.shown.clear();
    // With no DevEUI saved, the field starts editable and empty.
    open([this](ExportDialog &w) {
        EXPECT_FALSE(w.m_devEui->isReadOnly());
        EXPECT_EQ(w.m_devEui->text(), "");
        // A DevEUI of 14 digits.
        w.m_devEui->setText("70B3D57ED00000");
        w.m_export->click();
        // A refused export leaves the dialog visible; the error texts are checked after open
        // returns.
        EXPECT_TRUE(w.isVisible());
        // ChirpStack without its ids.
        w.m_devEui->setText("");
        w.m_format->setCurrentIndex(int(ExportFormat::ChirpStackJson));
        w.m_export->click();
        EXPECT_TRUE(w.isVisible());
        // The save dialog cancelled: the DevEUI is kept, no file written.
        w.m_format->setCurrentIndex(int(ExportFormat::TtsJson));
        w.m_devEui->setText("70B3D57ED0000002");
        // An empty path makes the queued answer cancel the save dialog.
        chooseFile(QString());
        w.m_export->click();
        EXPECT_TRUE(w.isVisible());
        // The valid DevEUI was kept before the save dialog opened, so the field turns read-only
        // even though the export was cancelled.
        EXPECT_TRUE(w.m_devEui->isReadOnly());
        return int(QDialog::Rejected);
    });
    const QStringList texts = messages.texts();
    // ASSERT_GE rather than EQ leaves any messages after the first two unchecked.
    ASSERT_GE(texts.size(), 2) << texts.join('|').toStdString();
    EXPECT_EQ(texts[0], "The DevEUI must be 16 hexadecimal digits, not \"70B3D57ED00000\".");
    // The window names the field by its caption, not the command line's option.
    EXPECT_EQ(texts[1], "chirpstack-json needs Application ID.");
    // The DevEUI is stored with a trailing newline.
    EXPECT_EQ(home.read("PROJECTS/Plant/DevEUI.txt"), "70B3D57ED0000002\n");
    EXPECT_EQ(QDir(home.path()).entryList({"*.json", "*.csv"}, QDir::Files), QStringList());

    // A configuration the check refuses: its name and reason, no save dialog.
    ParameterSet faulty = test::exportableParameters(true);
    // A four-digit application key fails the configuration check before any save dialog, so no
    // answer is queued for this run.
    faulty.applicationKey = "0011";
    ASSERT_TRUE(saveParameterFile(faulty, context.parameterFilePath()).ok());
    messages.shown.clear();
    open([](ExportDialog &w) {
        w.m_format->setCurrentIndex(int(ExportFormat::TtsCsv));
        w.m_export->click();
        EXPECT_TRUE(w.isVisible());
        return int(QDialog::Rejected);
    });
    ASSERT_EQ(messages.shown.size(), 1) << messages.texts().join('|').toStdString();
    EXPECT_EQ(messages.shown[0].kind, "error");
    // The error starts with the configuration folder's name, Plant, followed by the reason.
    EXPECT_TRUE(messages.shown[0].text.startsWith("cannot export Plant: "))
        << messages.shown[0].text.toStdString();
    EXPECT_EQ(QDir(home.path()).entryList({"*.json", "*.csv"}, QDir::Files), QStringList());
}

TEST_F(ExportWindow, Screenshots) {
    open([](ExportDialog &w) {
        // Pending events are handled so the dialog is laid out and painted before the screenshot
        // is taken.
        QApplication::processEvents();
        test::saveScreenshot(w, "export_no_deveui");
        return int(QDialog::Rejected);
    });
    // The second screenshot shows a saved DevEUI and the ChirpStack format with its id fields
    // enabled.
    ASSERT_TRUE(saveDevEui(context.activeConfigurationFolder, "70B3D57ED0000001").ok());
    open([](ExportDialog &w) {
        w.m_format->setCurrentIndex(int(ExportFormat::ChirpStackJson));
        QApplication::processEvents();
        test::saveScreenshot(w, "export_chirpstack");
        return int(QDialog::Rejected);
    });
}

} // namespace
} // namespace lf
