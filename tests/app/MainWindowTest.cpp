/*
 * Tests the main window through its widgets: start-up without a configuration, creating and
 * opening configurations, Steps 2 to 4 writing the bank files, refusals of Step 4, how dialogs
 * behave when shown again, the frame and glyphs, the language and the settings file. Each test
 * builds a MainWindow over the fixture's context and answers its modal dialogs with closures
 * queued in dialogs.actions; each closure returns the result code the window receives. Checks look
 * at the recorded message boxes, the object names of the windows shown, files under the temporary
 * home and the state of context.
 */
#include "app/MainWindow.h"
#include "app/NewConfigurationDialog.h"
#include "app/OpenConfigurationDialog.h"
#include "lorawan/ui/RuleGrid.h"
#include "lorawan/ui/RuleTablesWindow.h"
#include "params/ui/ParameterWindow.h"
#include "support/ui/WindowFixture.h"
#include "update/ui/UpdateWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <string>

namespace lf {
namespace {

using test::RecordingMessageBoxes;

// Uses the fixture's context, home, dialogs, messages and urls for every test here.
class MainWindowTest : public ::testing::Test, public test::WindowFixture {
protected:
    // Each window reads context when built, so a test that changes context.applicationFolder first
    // gets a window over that folder.
    std::unique_ptr<MainWindow> start() { return std::make_unique<MainWindow>(context); }
    // The new-configuration dialog, typing name and pressing OK (or Enter).
    void scriptNewConfiguration(const QString &name, bool pressEnter = false) {
        // Captures by value because it runs later, when the window opens the dialog; it returns
        // whatever result the dialog itself set after OK or Return.
        dialogs.actions << [name, pressEnter](QDialog &dialog) {
            auto &newProject = static_cast<NewConfigurationDialog &>(dialog);
            newProject.E_New_Proj->setText(name);
            if (pressEnter)
                QTest::keyClick(newProject.E_New_Proj, Qt::Key_Return);
            else
                newProject.Btn_OK->click();
            return dialog.result();
        };
    }
    // Unlike the new-configuration script, the result does not come from the dialog: confirm alone
    // decides Accepted or Rejected, whatever act did.
    void scriptOpenConfiguration(std::function<void(OpenConfigurationDialog &)> act,
                                 bool confirm = true) {
        dialogs.actions << [act, confirm](QDialog &dialog) {
            auto &open = static_cast<OpenConfigurationDialog &>(dialog);
            act(open);
            return confirm ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
    }
};

TEST_F(MainWindowTest, FirstStartShowsNoConfigurationAndRefusesTheSteps) {
    auto window = start();
    // The PROJECTS folder is created at start even when nothing is open.
    EXPECT_TRUE(QFileInfo(home.file("PROJECTS")).isDir());
    EXPECT_EQ(window->L_Name_Conf->text(), "None Configuration Opened ");
    EXPECT_EQ(window->L_Name_Conf_L2->text(), "Use Step1 to open or create new configuration");
    EXPECT_EQ(window->Btn_Prm_Gen->text(), "Set Communication");
    EXPECT_EQ(window->Btn_LoRaWAN_Access->text(), "Set LoRaWAN Access");
    EXPECT_EQ(window->Btn_CreateBin->text(), "Update Device UDP");
    EXPECT_EQ(window->windowTitle(), "Linkforger - Configurator VOR8A31 Serial / LoRaWAN ");
    EXPECT_EQ(window->size(), QSize(694, 396));
    // L_Step[5] is hidden while nothing is open.
    EXPECT_FALSE(window->L_Step[5]->isVisibleTo(window.get()));
    // The update timer stays off unless the settings enable it, as the options test does.
    EXPECT_FALSE(window->timerUpdate()->isActive());

    // The export for a network server, the tool's own, beside Step 4.
    auto *exportButton = window->findChild<QPushButton *>("NetworkServerExportButton");
    ASSERT_NE(exportButton, nullptr);
    EXPECT_EQ(exportButton->text(), "Export for Server...");
    EXPECT_EQ(exportButton->y(), window->Btn_CreateBin->y());

    // All four are clicked with nothing open, which gives four identical errors and no window
    // shown.
    for (QPushButton *step :
         {window->Btn_Prm_Gen, window->Btn_LoRaWAN_Access, window->Btn_CreateBin, exportButton})
        step->click();
    EXPECT_EQ(messages.shown,
              QList<RecordingMessageBoxes::Shown>(
                  4, RecordingMessageBoxes::Shown{"error", "Error! Project not Valid"}));
    EXPECT_TRUE(dialogs.shownWindows.isEmpty());
}

TEST_F(MainWindowTest, NewConfigurationOpensItAndClosingRemembersIt) {
    auto window = start();
    scriptNewConfiguration("Plant A");
    window->Btn_New->click();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(QFileInfo(home.file("PROJECTS/Plant A/bin")).isDir());
    // The rule file path follows from the active configuration folder.
    EXPECT_EQ(context.activeConfigurationFolder, home.file("PROJECTS/Plant A"));
    EXPECT_EQ(context.ruleFilePath(), home.file("PROJECTS/Plant A/LoRaWAN_SetAccess.xml"));
    EXPECT_EQ(window->L_Name_Conf->text(), "Opened Configuration of the Converter : ");
    EXPECT_EQ(window->L_Name_Conf_L2->text(), "Plant A");

    // A configuration is open: the step buttons no longer refuse.
    window->Btn_Prm_Gen->click();
    EXPECT_TRUE(messages.shown.isEmpty());

    // The open dialog lists the new configuration and preselects it.
    scriptOpenConfiguration([](OpenConfigurationDialog &open) {
        // SL holds only the one folder that exists.
        EXPECT_EQ(open.SL, QStringList({"Plant A"}));
        EXPECT_EQ(open.ListBox1->currentRow(), 0);
        EXPECT_EQ(open.Name_Conf, "Plant A");
    });
    window->Btn_Open->click();

    window->close();
    // The close stores the open configuration's name in the settings file.
    EXPECT_TRUE(home.read("Linkforger.xml").contains("<projectname>Plant A</projectname>"));
}

// The whole workflow through the windows: parameters, one uplink rule, banks.
TEST_F(MainWindowTest, StepsTwoToFourProduceTheBankFiles) {
    auto window = start();
    scriptNewConfiguration("Line 3");
    window->Btn_New->click();

    dialogs.actions << [](QDialog &dialog) {
        auto &parameters = static_cast<ParameterWindow &>(dialog);
        // Only LoRa fields are set; OK saves ParGen.xml, whose presence is checked below.
        parameters.E_LoRa_JoinEUI->setText("70B3D57ED0000001");
        parameters.E_LoRa_Device_Address->setText("26011BDA");
        parameters.E_LoRa_Network_Session_Key->setText("2B7E151628AED2A6ABF7158809CF4F3C");
        parameters.E_LoRa_Application_Session_Key->setText("2B7E151628AED2A6ABF7158809CF4F3C");
        parameters.Btn_OK->click();
        return dialog.result();
    };
    window->Btn_Prm_Gen->click();
    EXPECT_TRUE(QFileInfo(home.file("PROJECTS/Line 3/ParGen.xml")).isFile());

    dialogs.actions << [](QDialog &dialog) {
        auto &access = static_cast<RuleTablesWindow &>(dialog);
        // Row 0 holds the headers, so row 1 is the first rule; columns 2 and 3 are Start Byte and
        // Num. Byte.
        access.ACG_LoRa_Uplink->setCellText(1, 2, "10");  // Start Byte
        access.ACG_LoRa_Uplink->setCellText(1, 3, "228"); // Num. Byte: payload 230 - 2
        access.Btn_OK->click();
        return dialog.result();
    };
    window->Btn_LoRaWAN_Access->click();
    EXPECT_EQ(dialogs.shownWindows, QStringList({"FNew_Project", "FParGen", "FLoRa_Set_Access"}));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();

    // The banks are written before the update window opens.
    dialogs.actions << [&](QDialog &dialog) {
        EXPECT_NE(qobject_cast<UpdateWindow *>(&dialog), nullptr);
        EXPECT_EQ(home.read("PROJECTS/Line 3/bin/bank1.bin").size(), 2048);
        return int(QDialog::Rejected);
    };
    window->Btn_CreateBin->click();
    EXPECT_EQ(dialogs.shownWindows.last(), "FBoot");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
    const QByteArray bank1 = home.read("PROJECTS/Line 3/bin/bank1.bin");
    const QByteArray bank2 = home.read("PROJECTS/Line 3/bin/bank2.bin");
    ASSERT_EQ(bank1.size(), 2048);
    ASSERT_EQ(bank2.size(), 8192);
    // No Ethernet field is set in the Step 2 action above, so this address is what Step 2 saved
    // without edits.
    EXPECT_EQ(bank1.mid(40, 4), QByteArray("\xC0\xA8\x00\x0A", 4));   // 192.168.0.10
    // 0x0A and 0xE4 are the 10 and 228 typed into rule 0.
    EXPECT_EQ(bank2.mid(1024, 4), QByteArray("\x0A\x00\xE4\x00", 4)); // rule 0: 10, 228 bytes
}

TEST_F(MainWindowTest, StepFourRefusesWithoutWritingBanks) {
    struct Case {
        const char *name;
        // Empty parGen or rules means the file is not written at all.
        QByteArray parGen; // empty: no file
        QByteArray rules;
        const char *message; // contained in the one error shown
        // Optional text that must not appear, used to show that only the first problem is
        // reported.
        const char *notShown = nullptr;
    } cases[] = {
        {"rule larger than the payload",
         "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size></Par_Gen>",
         "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"Y\" StartByte=\"0\" NumByte=\"50\"/>"
         "</LoRaWAN_Uplink></LoRaWAN_Set_Access>",
         "Error in configuration, Num. Byte not conformed with Max Payload Size\n"
         "Uplink rule 0: Num. Byte \"50\", the limit is 49."},
        {"malformed parameter file", "<Par_Gen>\n<LoRa_Payload_Size>", "", "ParGen.xml"},
        // Step 1, then Step 4 without Step 2: the compiler would send zeros.
        {"no parameter file", "", "",
         "ParGen.xml is missing: the device would get no communication parameters. Set them in "
         "Step 2 (\"Set Communication\") and save them with OK first."},
        // The payload check comes first; without ParGen.xml its limit is -2.
        {"no parameter file and an enabled uplink rule", "",
         "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"Y\" StartByte=\"0\" NumByte=\"0\"/>"
         "</LoRaWAN_Uplink></LoRaWAN_Set_Access>",
         "Error in configuration, Num. Byte not conformed with Max Payload Size\n"
         "Uplink rule 0: Num. Byte \"0\", the limit is -2."},
        // The first fault of `check`, as Step 2 shows it on OK.
        {"parameter faults",
         "<Par_Gen><Ethernet_IP4>300</Ethernet_IP4><LoRa_LNCHECK>61</LoRa_LNCHECK></Par_Gen>", "",
         "Error LoRa!! LNCHECK must be between 5 and 60 minutes", "IP Address"},
        // Downlink rules are not in the payload check, but in Step 3's.
        {"a rule fault", "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size></Par_Gen>",
         "<LoRaWAN_Set_Access><LoRaWAN_Uplink/><LoRaWAN_Downlink><row Enable=\"Y\" "
         "StartByte=\"0\" NumByte=\"60\" FPort=\"2\"/></LoRaWAN_Downlink></LoRaWAN_Set_Access>",
         "Error row 1!! [LoraWAN Downlink] Number Byte must be between 0 and 49"},
    };
    for (const Case &c : cases) {
        test::TempHome caseHome;
        // A fresh home for each case, with the files written before start, so the window opens P
        // with exactly this case's files.
        context.applicationFolder = caseHome.path();
        caseHome.makeFolder("PROJECTS/P/bin");
        caseHome.write("Linkforger.xml",
                       "<C><lastproj><projectname>P</projectname></lastproj></C>");
        if (!c.parGen.isEmpty())
            caseHome.write("PROJECTS/P/ParGen.xml", c.parGen);
        if (!c.rules.isEmpty())
            caseHome.write("PROJECTS/P/LoRaWAN_SetAccess.xml", c.rules);
        // Cleared because messages build up across cases within one fixture.
        messages.shown.clear();
        auto window = start();
        window->Btn_CreateBin->click();
        // Exactly one error per case; the limit it names is the payload size minus 2, so 51 gives
        // 49 and a missing ParGen.xml gives -2.
        ASSERT_EQ(messages.shown.size(), 1) << c.name;
        EXPECT_EQ(messages.shown[0].kind, "error") << c.name;
        EXPECT_TRUE(messages.shown[0].text.contains(c.message))
            << c.name << ": " << messages.shown[0].text.toStdString();
        if (c.notShown) {
            EXPECT_FALSE(messages.shown[0].text.contains(c.notShown)) << c.name;
        }
        EXPECT_FALSE(QFileInfo::exists(caseHome.file("PROJECTS/P/bin/bank1.bin"))) << c.name;
        EXPECT_FALSE(QFileInfo::exists(caseHome.file("PROJECTS/P/bin/bank2.bin"))) << c.name;
        // No update window opens for any refusal.
        EXPECT_TRUE(dialogs.shownWindows.isEmpty()) << c.name; // no update window
    }
}

TEST_F(MainWindowTest, NewConfigurationErrorsKeepTheDialogOpen) {
    // The existing TEST makes "test" collide although its case differs, as the second case
    // expects.
    home.makeFolder("PROJECTS/TEST");
    auto window = start();
    struct Case {
        QString name;
        const char *message;
    } cases[] = {
        {"", "Error! Name Project is not valid"},
        {"test", "Error! Name project is not valid because directory already exists"},
        {"a/b", "Error! Name project is not valid"},
        {"..", "Error! Name project is not valid"},
        {QString(300, 'n'),
         "Error! Name project is not valid: name too long (300 bytes, the limit is 255)"},
        {" ", "Error! Name project is not valid"},
        {"TEST ", "Error! Name project is not valid"},
        {"TEST.", "Error! Name project is not valid"},
        {".batch-0123456789AB", "Error! Name project is not valid"},
    };
    // The dialog instance kept by the window is shown directly, so each case can click OK on it
    // without going through Btn_New.
    NewConfigurationDialog &dialog = window->window<NewConfigurationDialog>();
    for (const Case &c : cases) {
        messages.shown.clear();
        dialog.show();
        dialog.E_New_Proj->setText(c.name);
        // Cleared before each click, so the result checked comes from this click.
        dialog.setResult(0);
        dialog.Btn_OK->click();
        EXPECT_EQ(messages.texts(), QStringList({c.message})) << c.name.toStdString();
        // A rejected name keeps the dialog on screen.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.E_New_Proj->text(), c.name); // the typed text stays for correcting
        dialog.hide();
    }
    EXPECT_FALSE(context.isConfigurationOpen());
    // Only TEST remains; QDir::Hidden is included so that a dot-named folder, had one been
    // created, would be listed too.
    EXPECT_EQ(
        QDir(home.file("PROJECTS")).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList{"TEST"});
}

TEST_F(MainWindowTest, ARestoreBySystemKeepsWhatTheDialogsShow) {
    home.makeFolder("PROJECTS/alpha");
    home.makeFolder("PROJECTS/beta");
    auto window = start();
    // A show that the system sends (restoring a minimised window) is no new
    // opening: nothing is reloaded or cleared.
    const auto restore = [](QWidget &dialog) {
        QShowEvent show;
        // QWidget::event is protected while QObject::event is public, so the cast lets the test
        // call it.
        QSpontaneKeyEvent::setSpontaneous(&show);
        // Straight to the handler: sending would clear the flag.
        static_cast<QObject &>(dialog).event(&show);
    };
    NewConfigurationDialog &newProject = window->window<NewConfigurationDialog>();
    newProject.show();
    newProject.E_New_Proj->setText("half typed");
    restore(newProject);
    EXPECT_EQ(newProject.E_New_Proj->text(), "half typed");
    newProject.hide();
    // A hide followed by a show counts as a new opening, which clears the typed name.
    newProject.show();
    EXPECT_EQ(newProject.E_New_Proj->text(), "");
    newProject.hide();

    OpenConfigurationDialog &open = window->window<OpenConfigurationDialog>();
    open.show();
    open.ListBox1->setCurrentRow(1);
    // Created after the dialog is shown: the spontaneous show keeps the list at 2, and only a new
    // showing lists all 3.
    home.makeFolder("PROJECTS/gamma");
    restore(open);
    EXPECT_EQ(open.Name_Conf, "beta");
    EXPECT_EQ(open.ListBox1->count(), 2);
    open.hide();
    open.show();
    EXPECT_EQ(open.ListBox1->count(), 3);
    open.hide();
}

TEST_F(MainWindowTest, ASingleFixedBorderWithTheCloseBoxOnly) {
    auto window = start();
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
}

// The glyphs read by the window itself are the style's own, at every size
// the style offers (a larger screen scale picks a larger one).
TEST_F(MainWindowTest, TheGlyphsAreTheStylesOwn) {
    const auto w = start();
    const struct {
        QPushButton *button;
        QStyle::StandardPixmap glyph;
    } cases[] = {{w->Btn_Info, QStyle::SP_MessageBoxInformation},
                 {w->Btn_Opz, QStyle::SP_FileDialogDetailedView},
                 {w->Btn_Close, QStyle::SP_DialogCloseButton}};
    for (const auto &c : cases) {
        const std::string name = c.button->objectName().toStdString();
        const QIcon style = w->style()->standardIcon(c.glyph);
        const QIcon shown = c.button->icon();
        // The button offers exactly the sizes the style offers.
        EXPECT_EQ(shown.availableSizes(), style.availableSizes()) << name;
        QList<QSize> sizes = style.availableSizes();
        // Extra sizes, smaller and larger than those offered, so that picking and scaling are
        // compared as well.
        sizes << QSize(8, 8) << QSize(24, 24) << QSize(32, 32) << QSize(64, 64) << QSize(200, 200);
        for (const QSize size : sizes) {
            const std::string at = name + " at " + std::to_string(size.width());
            EXPECT_EQ(shown.actualSize(size), style.actualSize(size)) << at;
            // Each size is checked at scales 1 and 2 and in three modes.
            for (const qreal scale : {1.0, 2.0})
                for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                    const QPixmap got = shown.pixmap(size, scale, mode);
                    const QPixmap want = style.pixmap(size, scale, mode);
                    EXPECT_EQ(got.toImage(), want.toImage())
                        << at << " scale " << scale << " in mode " << mode;
                    EXPECT_EQ(got.devicePixelRatio(), want.devicePixelRatio()) << at;
                }
            // Painted onto a screen of either scale, as the button paints it.
            for (const qreal scale : {1.0, 2.0}) {
                const auto painted = [&](const QIcon &icon) {
                    // For example, size 24x24 at scale 2.0 gives a 48x48-pixel image with ratio 2,
                    // so the icon picks its pixmap for that scale.
                    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(scale);
                    image.fill(Qt::transparent);
                    QPainter painter(&image);
                    icon.paint(&painter, QRect(QPoint(0, 0), size));
                    return image;
                };
                EXPECT_EQ(painted(shown), painted(style)) << at << " painted at scale " << scale;
            }
        }
    }
}

TEST_F(MainWindowTest, DialogsOpenCentredOnEveryShowing) {
    auto window = start();
    window->move(100, 80);
    window->show();
    OpenConfigurationDialog &dialog = window->window<OpenConfigurationDialog>();
    QList<QPoint> positions;
    for (int showing = 0; showing < 2; ++showing) {
        dialog.show();
        positions << dialog.pos();
        // Within the frame's few pixels of the middle.
        EXPECT_LE((dialog.geometry().center() - window->frameGeometry().center()).manhattanLength(),
                  8)
            << showing;
        // After the user moves it, the next showing must centre it again, so both positions match.
        dialog.move(0, 0); // the user moves it away
        dialog.hide();
    }
    EXPECT_EQ(positions[1], positions[0]);
}

TEST_F(MainWindowTest, EnterPressesTheFocusedButtonAndOpensTheChosenConfiguration) {
    home.makeFolder("PROJECTS/alpha");
    home.makeFolder("PROJECTS/beta");
    auto window = start();
    window->show();
    dialogs.actions << [](QDialog &dialog) {
        auto &open = static_cast<OpenConfigurationDialog &>(dialog);
        open.ListBox1->setFocus();
        open.ListBox1->setCurrentRow(1);
        // With alpha and beta listed in that order, row 1 is beta, and Return in the list accepts
        // it.
        QTest::keyClick(open.ListBox1, Qt::Key_Return);
        return dialog.result();
    };
    EXPECT_EQ(window->focusWidget(), window->Btn_New); // where the keyboard starts
    // Tab moves the focus from Btn_New to Btn_Open; Return then presses the focused button.
    QTest::keyClick(window->Btn_New, Qt::Key_Tab);
    EXPECT_EQ(window->focusWidget(), window->Btn_Open);
    QTest::keyClick(window->Btn_Open, Qt::Key_Return);
    EXPECT_EQ(dialogs.shownWindows, QStringList{"FOpenConf"});
    EXPECT_EQ(context.settings.configurationName, "beta");
}

TEST_F(MainWindowTest, EnterInTheNameFieldActsAsOk) {
    auto window = start();
    scriptNewConfiguration("ByEnter", true);
    window->Btn_New->click();
    EXPECT_EQ(context.settings.configurationName, "ByEnter");
    EXPECT_TRUE(QFileInfo(home.file("PROJECTS/ByEnter")).isDir());
}

TEST_F(MainWindowTest, OpenDialogPreselection) {
    home.makeFolder("PROJECTS/beta");
    home.makeFolder("PROJECTS/alpha");
    home.makeFolder("PROJECTS/plant1");
    home.write("Linkforger.xml",
               "<Conf_Settings><lastproj><projectname>Plant1</projectname></lastproj>"
               "</Conf_Settings>");
    auto window = start();
    // The remembered "Plant1" opens the folder "plant1" at start.
    EXPECT_EQ(context.activeConfigurationFolder, home.file("PROJECTS/plant1"));

    // The remembered configuration, spelled otherwise on disk, is preselected.
    scriptOpenConfiguration([](OpenConfigurationDialog &open) {
        EXPECT_EQ(open.ListBox1->currentItem()->text(), "plant1");
        // Row 1 is beta although it was created first: the list is in name order, alpha, beta,
        // plant1.
        open.ListBox1->setCurrentRow(1); // the user picks "beta"
    });
    window->Btn_Open->click();
    EXPECT_EQ(context.activeConfigurationFolder, home.file("PROJECTS/beta"));
    EXPECT_EQ(window->L_Name_Conf_L2->text(), "beta");

    // Cancel changes nothing.
    scriptOpenConfiguration([](OpenConfigurationDialog &open) { open.ListBox1->setCurrentRow(0); },
                            false);
    window->Btn_Open->click();
    EXPECT_EQ(context.activeConfigurationFolder, home.file("PROJECTS/beta"));
}

TEST_F(MainWindowTest, NothingOpenPreselectsTheFirstAndAnEmptyListClosesOnOk) {
    home.makeFolder("PROJECTS/zeta");
    home.makeFolder("PROJECTS/Eta");
    auto window = start();
    scriptOpenConfiguration(
        [](OpenConfigurationDialog &open) { EXPECT_EQ(open.ListBox1->currentRow(), 0); });
    window->Btn_Open->click();
    // Eta is listed before zeta, so the first row preselected and accepted is Eta.
    EXPECT_EQ(context.activeConfigurationFolder, home.file("PROJECTS/Eta"));

    // A second window over an empty folder: no rows, current row -1, and OK opens nothing.
    test::TempHome emptyHome;
    context.applicationFolder = emptyHome.path();
    auto fresh = start();
    scriptOpenConfiguration([](OpenConfigurationDialog &open) {
        EXPECT_EQ(open.ListBox1->count(), 0);
        EXPECT_EQ(open.ListBox1->currentRow(), -1);
    });
    fresh->Btn_Open->click();
    EXPECT_FALSE(context.isConfigurationOpen());
    EXPECT_EQ(fresh->L_Name_Conf->text(), "None Configuration Opened ");
}

TEST_F(MainWindowTest, RememberedConfigurationWhoseFolderWasDeleted) {
    home.write("Linkforger.xml",
               "<Conf_Settings><lastproj><projectname>Gone</projectname></lastproj>"
               "</Conf_Settings>");
    auto window = start();
    // A remembered name whose folder is gone opens nothing at start.
    EXPECT_FALSE(context.isConfigurationOpen());
    EXPECT_EQ(window->L_Name_Conf->text(), "None Configuration Opened ");
    window->close();
    // The name is still written back on close.
    EXPECT_TRUE(home.read("Linkforger.xml").contains("<projectname>Gone</projectname>"));
}

TEST_F(MainWindowTest, StartsInTheRememberedLanguageAndChangesEveryWindow) {
    // Lines take the form STRnn = text; lastlang picks this file by its name.
    home.write("LANGUAGE/Italiano.lng",
               "STR15 = Nuova Configurazione\nSTR102 = Nome\nSTR202 = Elenco\n");
    home.write("Linkforger.xml", "<Conf_Settings><lastlang><language>Italiano</language></lastlang>"
                                 "</Conf_Settings>");
    auto window = start();
    EXPECT_EQ(window->Btn_New->text(), "Nuova Configurazione");
    EXPECT_EQ(window->window<NewConfigurationDialog>().Label1->text(), "Nome");
    EXPECT_EQ(window->window<OpenConfigurationDialog>().Label1->text(), "Elenco");

    // Each number selects one text: 202 the open dialog's label, 16 Btn_Open, 400 the parameter
    // window's title and 1200 the rule window's title, as the checks below show.
    context.strings.replace(202, "Liste");
    context.strings.replace(16, "Ouvrir");
    context.strings.replace(400, "Communication");
    context.strings.replace(1200, "Accès LoRaWAN");
    window->Change_Language();
    EXPECT_EQ(window->Btn_Open->text(), "Ouvrir");
    // A window that exists is re-texted; one created later starts in the
    // language of that moment.
    EXPECT_EQ(window->window<OpenConfigurationDialog>().Label1->text(), "Liste");
    EXPECT_EQ(window->window<ParameterWindow>().windowTitle(), "Communication");
    EXPECT_EQ(window->window<RuleTablesWindow>().windowTitle(), "Accès LoRaWAN");
}

TEST_F(MainWindowTest, WindowsAreCreatedWhenFirstOpenedInTheLanguageOfThatMoment) {
    home.makeFolder("PROJECTS/Plant");
    home.write("Linkforger.xml",
               "<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj>"
               "</Conf_Settings>");
    auto window = start();
    // The start-up builds no other window, so no rule grid and none of its cells.
    EXPECT_TRUE(window->findChildren<QDialog *>().isEmpty());
    EXPECT_TRUE(window->findChildren<QTableWidget *>().isEmpty());

    context.strings.replace(1200, "Accès LoRaWAN");
    context.strings.replace(1217, "Actif");
    window->Change_Language();
    // Changing the language does not create any window either.
    EXPECT_TRUE(window->findChildren<QDialog *>().isEmpty());

    QString caption;
    QString header;
    dialogs.actions << [&](QDialog &dialog) {
        auto &access = static_cast<RuleTablesWindow &>(dialog);
        caption = access.windowTitle();
        // Row 0 holds the headers; column 1's header takes text 1217.
        header = access.ACG_LoRa_Uplink->cellText(0, 1);
        return int(QDialog::Rejected);
    };
    window->Btn_LoRaWAN_Access->click();
    EXPECT_EQ(dialogs.shownWindows, QStringList{"FLoRa_Set_Access"});
    EXPECT_EQ(caption, "Accès LoRaWAN");
    EXPECT_EQ(header, "Actif");
    // Only the window that was opened exists, and it is the one kept.
    EXPECT_EQ(window->findChildren<QDialog *>().size(), 1);
    // window<T>() returns the same instance the click showed.
    EXPECT_EQ(&window->window<RuleTablesWindow>(), window->findChildren<QDialog *>().first());
}

TEST_F(MainWindowTest, StartupProblemsAreToldOnce) {
    // An unreadable settings file produces the start-up warning.
    home.write("Linkforger.xml", "<broken");
    auto window = start();
    window->showStartupProblems();
    // The second call shows nothing more.
    window->showStartupProblems();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, "warning");
    EXPECT_TRUE(messages.shown[0].text.contains("Linkforger.xml"));
}

TEST_F(MainWindowTest, OptionsKeepTheUpdateTimerAndTheSiteLinkOpensTheHomePage) {
    home.write("Linkforger.xml", "<C><lastinternet><enable_internet>1</enable_internet>"
                                 "<enable_update>1</enable_update></lastinternet></C>");
    auto window = start();
    // enable_update set to 1 starts the timer at 60000 ms.
    EXPECT_TRUE(window->timerUpdate()->isActive());
    EXPECT_EQ(window->timerUpdate()->interval(), 60000);
    // Clicking the label opens a URL, which the fixture's urls records instead of launching it.
    QTest::mouseClick(window->L_Torvex, Qt::LeftButton);
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened[0].path(), "/HOME/default.asp");
    EXPECT_EQ(urls.opened[0].query(), "frompg=VOR8A31");
}

TEST_F(MainWindowTest, ASettingsFileThatCannotBeWrittenIsReportedOnClosing) {
    auto window = start();
    // A folder at the settings path makes the save on close fail.
    home.makeFolder("Linkforger.xml"); // a folder where the file should go
    window->close();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, "error");
    EXPECT_TRUE(messages.shown[0].text.contains("Linkforger.xml"));
}

TEST_F(MainWindowTest, Screenshots) {
    home.makeFolder("PROJECTS/Plant North");
    home.makeFolder("PROJECTS/Plant South");
    home.makeFolder("PROJECTS/Test bench");
    auto window = start();
    window->show();
    test::saveScreenshot(*window, "main_window_no_configuration");

    scriptOpenConfiguration([](OpenConfigurationDialog &open) {
        open.ListBox1->setCurrentRow(1);
        test::saveScreenshot(open, "open_configuration");
    });
    window->Btn_Open->click();
    test::saveScreenshot(*window, "main_window_configuration_open");

    dialogs.actions << [](QDialog &dialog) {
        static_cast<NewConfigurationDialog &>(dialog).E_New_Proj->setText("Plant East");
        test::saveScreenshot(dialog, "new_configuration");
        return int(QDialog::Rejected);
    };
    window->Btn_New->click();

    // Everything must fit inside the windows.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isVisibleTo(window.get()) && w->parentWidget() == window.get()) {
            EXPECT_TRUE(window->rect().contains(w->geometry())) << w->objectName().toStdString();
        }
    }
}

} // namespace
} // namespace lf
