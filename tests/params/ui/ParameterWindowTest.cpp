/*
 * Drives the parameter window through its whole cycle: reading ParGen.xml and DevEUI.txt on
 * opening, the rows that follow the band and activation choices, key and octet input, the checks
 * on OK, and what OK, Cancel and Esc leave on disk. Each test opens the window through the
 * fixture's open helper with a function that works the controls and returns the dialog result; the
 * same window object is reused between openings, and each opening reloads it from the files.
 * Messages go to a recording fake whose answers to questions are taken from messages.answers in
 * order, so a test sets them before the questions it expects.
 */
#include "params/ui/ParameterWindow.h"
#include "lang/LanguageFile.h"
#include "params/HexKeys.h"
#include "params/ParameterFile.h"
#include "params/ui/HexKeyEdit.h"
#include "support/core/FileFaults.h"
#include "support/core/Parameters.h"
#include "support/ui/WindowFixture.h"
#include "ui/CategoryPanelGroup.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace lf {
namespace {

// Adds reading and writing of the project's raw ParGen.xml, for tests that compare bytes.
class ParGenWindow : public test::ProjectWindowTest<ParameterWindow> {
protected:
    QByteArray parGen() const { return projectFile(QStringLiteral("ParGen.xml")); }
    void writeParGen(const QByteArray &bytes) {
        writeProjectFile(QStringLiteral("ParGen.xml"), bytes);
    }
};

// A row's position is its label's top edge; rows in these tests lie 28 pixels apart.
int labelRow(const QLabel *label) {
    return label->y();
}

TEST_F(ParGenWindow, ConfirmingANewConfigurationWritesTheDefaults) {
    EXPECT_EQ(open(pressOk), QDialog::Accepted);
    // The empty identifier and keys are told, and Yes (the fake's answer) saves.
    ASSERT_EQ(messages.shown.size(), 1) << messages.texts().join("|").toStdString();
    EXPECT_EQ(messages.shown[0].kind, "confirm");
    EXPECT_TRUE(messages.shown[0].text.startsWith("JoinEUI has 0 of its 16 hexadecimal digits"));

    test::TempHome reference;
    // The reference file comes from saveParameterFile itself in a separate home, so the comparison
    // shows that OK saves through the same writer, byte for byte.
    ASSERT_TRUE(saveParameterFile(defaultParameters(), reference.file("ParGen.xml")));
    EXPECT_EQ(parGen(), reference.read("ParGen.xml"));
    const Result<ParameterSet> reread = loadParameterFile(context.parameterFilePath());
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread.value(), defaultParameters());
    // The data-rate text is stored just as the list shows it, TAB included, and 230 is the payload
    // size the regional table gives that row.
    EXPECT_TRUE(parGen().contains("<LoRa_DataRate>6\t- LoRa: SF7/250kHz 11000 [bit/s]<"));
    EXPECT_TRUE(parGen().contains("<LoRa_Payload_Size>230<"));
}

// The keys in ParGen.xml are for the owner alone, also in a file that an
// older version wrote readable by everyone.
TEST_F(ParGenWindow, TheSavedFileIsTheOwnersAlone) {
    // With umask 022 a newly created file would get 0644; 0600 shows that the save sets the mode
    // itself.
    const test::ScopedUmask mask(022);
    ASSERT_EQ(open(pressOk), QDialog::Accepted);
    EXPECT_EQ(test::modeOf(context.parameterFilePath()), "0600");

    // A file already readable by others is narrowed to 0600 by the next save as well.
    ASSERT_EQ(::chmod(QFile::encodeName(context.parameterFilePath()).constData(), 0644), 0);
    ASSERT_EQ(open(pressOk), QDialog::Accepted);
    EXPECT_EQ(test::modeOf(context.parameterFilePath()), "0600");
}

TEST_F(ParGenWindow, EveryValueGoesFromFileToControlsAndBack) {
    const ParameterSet p = test::everyParameterChanged();
    ASSERT_TRUE(saveParameterFile(p, context.parameterFilePath()));
    // Bytes before opening; OK with nothing changed must write the same bytes back.
    const QByteArray before = parGen();

    EXPECT_EQ(open([&](ParameterWindow &w) {
                  EXPECT_EQ(w.shownParameters(), p);
                  // The payload field is derived, not read: 33 is the table's size for the
                  // SF12/500kHz row shown next.
                  EXPECT_EQ(w.E_LoRa_Payload_Size->text(), "33");
                  EXPECT_EQ(w.CB_LoRa_DataRate->currentText(),
                            "8  - LoRa: SF12/500kHz 980 [bit/s]");
                  // DHCP read as ticked disables the address fields at once.
                  EXPECT_FALSE(w.E_Ethernet_IP1->isEnabled());
                  return pressOk(w);
              }),
              QDialog::Accepted);
    EXPECT_EQ(parGen(), before);
}

TEST_F(ParGenWindow, BandChangeRebuildsDataRatesAndShowsSubBandOnlyWhereItApplies) {
    open([](ParameterWindow &w) {
        w.CB_LoRa_RF_Band->setCurrentText("EU868");
        // EU868 row 5 is SF7/125kHz, whose size is 222; EU868 takes no sub-band, so that control
        // stays hidden.
        w.CB_LoRa_DataRate->setCurrentIndex(5);
        EXPECT_EQ(w.E_LoRa_Payload_Size->text(), "222");
        EXPECT_TRUE(w.CB_LoRa_FrequencySubBand->isHidden());
        const int networkRowEu = labelRow(w.L_LoRa_Network_Type);
        const int panelEu = w.CP_LoRa->panelHeight();
        // Set while hidden, so the end of the test can show the value survives being hidden again.
        w.CB_LoRa_FrequencySubBand->setCurrentIndex(4);

        // A band change rebuilds the list: US915 has 11 rows and the choice falls back to row 0,
        // whose size is 11.
        w.CB_LoRa_RF_Band->setCurrentText("US915");
        EXPECT_EQ(w.CB_LoRa_DataRate->count(), 11);
        EXPECT_EQ(w.CB_LoRa_DataRate->currentIndex(), 0);
        EXPECT_EQ(w.CB_LoRa_DataRate->currentText(), "0  -\tLoRa: SF10/125kHz 980 [bit/s]");
        EXPECT_EQ(w.E_LoRa_Payload_Size->text(), "11");
        EXPECT_FALSE(w.CB_LoRa_FrequencySubBand->isHidden());
        // The sub-band row sits under the band and pushes the rest one row down.
        EXPECT_EQ(labelRow(w.L_LoRa_FrequencySubBand), networkRowEu);
        // 28 is one row's height; the panel grows by the same amount.
        EXPECT_EQ(labelRow(w.L_LoRa_Network_Type), networkRowEu + 28);
        EXPECT_EQ(w.CP_LoRa->panelHeight(), panelEu + 28);
        // Index 4 reads "5", so the list texts count from 1 while the saved value, checked at the
        // end, stays the index.
        EXPECT_EQ(w.CB_LoRa_FrequencySubBand->currentText(), "5");

        // Row 5 on US915 is "8  - ... SF12/500kHz", size 33.
        w.CB_LoRa_DataRate->setCurrentIndex(5);
        EXPECT_EQ(w.E_LoRa_Payload_Size->text(), "33");
        // KR920 takes no sub-band: the row hides, the rows below move back up by 28, and the rate
        // falls back to row 0 with size 51.
        w.CB_LoRa_RF_Band->setCurrentText("KR920");
        EXPECT_TRUE(w.CB_LoRa_FrequencySubBand->isHidden());
        EXPECT_EQ(labelRow(w.L_LoRa_Network_Type), networkRowEu);
        EXPECT_EQ(w.CB_LoRa_DataRate->currentText(), "0 - LoRa: SF12/125kHz 250 [bit/s]");
        EXPECT_EQ(w.E_LoRa_Payload_Size->text(), "51");
        // The hidden sub-band keeps its value and is still saved.
        EXPECT_EQ(w.shownParameters().frequencySubBand, 4);
        return pressCancel(w);
    });
}

TEST_F(ParGenWindow, OtaaHidesTheSessionRowsAndMovesThePortUp) {
    open([](ParameterWindow &w) {
        const int portAbp = labelRow(w.L_LoRa_FPort);
        const int panelAbp = w.CP_LoRa->panelHeight();
        EXPECT_FALSE(w.E_LoRa_Device_Address->isHidden());
        EXPECT_TRUE(w.E_LoRa_Application_Key->isHidden());

        // Index 1 is OTAA: three ABP rows (address and both session keys) hide and the application
        // key row shows, a net loss of two rows, 2 × 28 = 56 pixels.
        w.CB_LoRa_Activation_Method->setCurrentIndex(1);
        for (QWidget *row : {static_cast<QWidget *>(w.E_LoRa_Device_Address),
                             static_cast<QWidget *>(w.L_LoRa_Device_Address),
                             static_cast<QWidget *>(w.E_LoRa_Network_Session_Key),
                             static_cast<QWidget *>(w.E_LoRa_Application_Session_Key)})
            EXPECT_TRUE(row->isHidden()) << row->objectName().toStdString();
        EXPECT_FALSE(w.E_LoRa_Application_Key->isHidden());
        // The application key takes the row right under the activation method.
        EXPECT_EQ(labelRow(w.L_LoRa_Application_Key), labelRow(w.L_LoRa_Activation_Method) + 28);
        EXPECT_EQ(labelRow(w.L_LoRa_FPort), portAbp - 56);
        EXPECT_EQ(w.CP_LoRa->panelHeight(), panelAbp - 56);
        // The port list sits 3 pixels above its label's top edge and moves with it.
        EXPECT_EQ(w.CB_LoRa_FPort->y(), labelRow(w.L_LoRa_FPort) - 3);
        return pressCancel(w);
    });
}

TEST_F(ParGenWindow, DotKeyWalksTheOctetChains) {
    struct Step {
        const char *from;
        const char *focus; // where the focus is afterwards
    };
    // Each dot moves the focus to the next octet; the chains run across groups, primary DNS into
    // secondary DNS and address into mask into gateway, and the last field of a chain keeps the
    // focus.
    const Step steps[] = {
        {"E_EthConn_Pri_DNS_IP1", "E_EthConn_Pri_DNS_IP2"},
        {"E_EthConn_Pri_DNS_IP4", "E_EthConn_Sec_DNS_IP1"},
        {"E_EthConn_Sec_DNS_IP4", "E_EthConn_Sec_DNS_IP4"},
        {"E_Ethernet_IP4", "E_Ethernet_SM1"},
        {"E_Ethernet_SM4", "E_Ethernet_GAT1"},
        {"E_Ethernet_GAT3", "E_Ethernet_GAT4"},
        {"E_Ethernet_GAT4", "E_Ethernet_GAT4"},
    };
    open([&](ParameterWindow &w) {
        for (const Step &step : steps) {
            SCOPED_TRACE(step.from);
            auto *from = w.findChild<QLineEdit *>(step.from);
            if (!from) {
                ADD_FAILURE() << "no field";
                continue;
            }
            from->setFocus();
            const QString before = from->text();
            // The dot itself is never typed into the field.
            QTest::keyClick(from, '.');
            EXPECT_EQ(from->text(), before);
            EXPECT_EQ(w.focusWidget() ? w.focusWidget()->objectName() : QString(), step.focus);
        }
        // A field that cannot take the focus stops the walk: a folded panel.
        w.CP_Ethernet->setCollapsed(true);
        w.E_EthConn_Sec_DNS_IP4->setFocus();
        // The key goes straight to Pri_DNS_IP4 while the focus was set elsewhere, so the focus
        // afterwards shows only where the walk went; with just the Ethernet panel folded the DNS
        // chain still reaches Sec_DNS_IP1.
        QTest::keyClick(w.E_EthConn_Pri_DNS_IP4, '.');
        EXPECT_EQ(w.focusWidget(), w.E_EthConn_Sec_DNS_IP1);
        // Folding the panel that holds the DNS fields stops the walk, and the focus stays where it
        // was set.
        w.CP_Ethernet_Connection->setCollapsed(true);
        w.E_EthConn_Sec_DNS_IP4->setFocus();
        QTest::keyClick(w.E_EthConn_Pri_DNS_IP4, '.');
        EXPECT_EQ(w.focusWidget(), w.E_EthConn_Sec_DNS_IP4);
        w.CP_Ethernet_Connection->setCollapsed(false);
        w.CP_Ethernet->setCollapsed(false);

        // Everything else reaches the octet fields unfiltered.
        w.E_Ethernet_IP1->clear();
        // Letters, blanks and minus are kept; octets are checked for range only on OK, as the DHCP
        // test shows for an empty one.
        QTest::keyClicks(w.E_Ethernet_IP1, "1x -");
        EXPECT_EQ(w.E_Ethernet_IP1->text(), "1x -");
        return pressCancel(w);
    });
}

TEST_F(ParGenWindow, KeyFieldsTakeHexDigitsBlanksAndControlKeysInCapitals) {
    open([](ParameterWindow &w) {
        for (QLineEdit *field : std::initializer_list<QLineEdit *>{
                 w.E_LoRa_JoinEUI, w.E_LoRa_Device_Address, w.E_LoRa_Network_Session_Key,
                 w.E_LoRa_Application_Session_Key, w.E_LoRa_LNCHECK}) {
            SCOPED_TRACE(field->objectName().toStdString());
            field->clear();
            // a and f become capitals, the blank stays, and G, minus, dot and z are dropped:
            // "aG-.f 9z" gives "AF 9".
            QTest::keyClicks(field, "aG-.f 9z");
            EXPECT_EQ(field->text(), "AF 9");
            // Backspace passes as a control key and removes the 9.
            QTest::keyClick(field, Qt::Key_Backspace);
            EXPECT_EQ(field->text(), "AF ");
        }
        // The length limits of the fields.
        w.E_LoRa_Device_Address->clear();
        // Ten digits typed, but the Device Address holds 8, so the last two are dropped.
        QTest::keyClicks(w.E_LoRa_Device_Address, "0123456789");
        EXPECT_EQ(w.E_LoRa_Device_Address->text(), "01234567");
        EXPECT_EQ(w.E_LoRa_JoinEUI->maxLength(), 16);
        EXPECT_EQ(w.E_LoRa_Application_Key->maxLength(), 32);
        EXPECT_EQ(w.E_EthConn_Device_Name->maxLength(), 31);
        EXPECT_TRUE(w.E_LoRa_Payload_Size->isReadOnly());
        return pressCancel(w);
    });
}

TEST_F(ParGenWindow, CancelWritesNothingAndTheNextOpeningReloads) {
    EXPECT_EQ(open([](ParameterWindow &w) {
                  w.E_EthConn_Device_Name->setText("typed");
                  return pressCancel(w);
              }),
              QDialog::Rejected);
    // Cancel wrote no file, yet the window object keeps the typed text until the next opening
    // reloads it.
    EXPECT_FALSE(QFile::exists(context.parameterFilePath()));
    EXPECT_EQ(window->E_EthConn_Device_Name->text(), "typed");

    // A file with a single element: the next opening reads it, and Cancel must leave its bytes as
    // they were, not rewritten in full.
    writeParGen("<Par_Gen><Eth_Conn_Device_Name>stored</Eth_Conn_Device_Name></Par_Gen>");
    open([](ParameterWindow &w) {
        EXPECT_EQ(w.E_EthConn_Device_Name->text(), "stored");
        w.E_EthConn_Device_Name->setText("changed");
        return pressCancel(w);
    });
    EXPECT_EQ(parGen(), "<Par_Gen><Eth_Conn_Device_Name>stored</Eth_Conn_Device_Name></Par_Gen>");
}

TEST_F(ParGenWindow, OkShowsOnlyTheFirstFaultAndStaysOpen) {
    open([this](ParameterWindow &w) {
        // Four faults at once; OK reports only the first, the DNS octet 300, which lies above 255.
        w.CB_EthConn_Enable_DNS->setChecked(true);
        w.E_EthConn_Pri_DNS_IP1->setText("300");
        w.E_LoRa_LNCHECK->setText("61");
        w.CB_Serial_StopBits->setCurrentIndex(1);
        w.Cb_Serial_Parity->setCurrentIndex(1);
        w.Btn_OK->click();
        EXPECT_EQ(messages.texts(),
                  QStringList{"Error Primary DNS!! DNS 1 must be between 0 and 255"});
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(QFile::exists(context.parameterFilePath()));

        // Without DNS the octet is not checked; the link check is next.
        w.CB_EthConn_Enable_DNS->setChecked(false);
        w.Btn_OK->click();
        EXPECT_EQ(messages.texts().last(), "Error LoRa!! LNCHECK must be between 5 and 60 minutes");
        // 60 is the upper bound and is accepted; with parity back to 0 the save below goes
        // through.
        w.E_LoRa_LNCHECK->setText("60");
        w.Cb_Serial_Parity->setCurrentIndex(0);
        return pressOk(w);
    });
    // The last is the question about the defaults' empty keys, answered Yes.
    EXPECT_EQ(messages.shown.size(), 3);
    EXPECT_EQ(messages.shown.last().kind, "confirm");
    // The DNS octet 300 is saved as typed, since it is checked only while DNS is enabled.
    EXPECT_TRUE(parGen().contains("<Eth_Conn_Primary_DNS1>300<"));
    EXPECT_TRUE(parGen().contains("<SERIAL_STOPBITS>1<"));
}

TEST_F(ParGenWindow, MalformedFileIsReportedAndOnlyReplacedOnOk) {
    const QByteArray broken = "<Par_Gen>\n<LoRa_RF_Band>AU915</LoRa_RF_Band>\n<Eth";
    writeParGen(broken);
    EXPECT_EQ(open(pressCancel), QDialog::Rejected);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first().kind, "error");
    const QString message = messages.shown.first().text;
    // The path appears with the platform's separators.
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(context.parameterFilePath())))
        << message.toStdString();
    EXPECT_TRUE(message.contains("line 3")) << message.toStdString();
    EXPECT_EQ(parGen(), broken);
    // The broken file is not overwritten on opening; the window shows the defaults instead.
    EXPECT_EQ(window->shownParameters(), defaultParameters());

    // OK asks before it replaces the unreadable file (after the question
    // about the defaults' empty keys); No keeps it.
    messages.shown.clear();
    // Answers in order: Yes to the empty-keys question, No to replacing the broken file.
    messages.answers = {true, false};
    EXPECT_EQ(open([](ParameterWindow &w) {
                  w.Btn_OK->click();
                  EXPECT_TRUE(w.isVisible());
                  w.Btn_Cancel->click();
                  return w.result();
              }),
              QDialog::Rejected);
    ASSERT_EQ(messages.shown.size(), 3);
    EXPECT_EQ(messages.shown[2].kind, "confirm");
    EXPECT_TRUE(messages.shown[2].text.contains("ParGen.xml"));
    EXPECT_EQ(parGen(), broken);

    messages.answers = {true};
    // This time the replacement is accepted, and the file afterwards holds the defaults that were
    // shown.
    EXPECT_EQ(open(pressOk), QDialog::Accepted);
    const Result<ParameterSet> reread = loadParameterFile(context.parameterFilePath());
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread.value(), defaultParameters());
}

TEST_F(ParGenWindow, TextsLongerThanTheirFieldsAreToldBeforeOkShortensThem) {
    // 40 characters against the device name's limit of 31, and 20 JoinEUI digits for 16 places;
    // the 4-digit address is short rather than long and must not be listed.
    const QString name(40, 'n');
    const QByteArray file = "<Par_Gen><Eth_Conn_Device_Name>" + name.toUtf8() +
                            "</Eth_Conn_Device_Name><LoRa_JoinEUI>00112233445566778899"
                            "</LoRa_JoinEUI><LoRa_Device_Address>1A2B</LoRa_Device_Address>"
                            "</Par_Gen>";
    writeParGen(file);
    EXPECT_EQ(open(pressCancel), QDialog::Rejected);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, "warning");
    const QString text = messages.shown[0].text;
    EXPECT_TRUE(text.contains("Eth_Conn_Device_Name: 40 characters, the field holds 31"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("LoRa_JoinEUI: 20 characters, the field holds 16"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("LoRa_Device_Address")) << text.toStdString();
    // Cancel leaves the long texts in the file; only a save with OK would write the shortened
    // ones.
    EXPECT_EQ(parGen(), file);
}

TEST_F(ParGenWindow, DhcpDisablesTheAddressFieldsButKeepsThemChecked) {
    open([this](ParameterWindow &w) {
        // DHCP for cable disables the fixed address, mask and gateway fields, the gateway box and
        // the WiFi DHCP box, but not the DNS fields.
        w.CB_EthConn_En_DHCP_Cable->setChecked(true);
        for (QWidget *field :
             {static_cast<QWidget *>(w.E_Ethernet_IP1), static_cast<QWidget *>(w.E_Ethernet_SM4),
              static_cast<QWidget *>(w.E_Ethernet_GAT2),
              static_cast<QWidget *>(w.CB_Ethernet_En_GAT)})
            EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
        EXPECT_TRUE(w.E_EthConn_Pri_DNS_IP1->isEnabled());
        EXPECT_FALSE(w.CB_EthConn_En_DHCP_WiFi->isEnabled());
        // An empty octet in a disabled field still fails the check on OK.
        w.E_Ethernet_IP2->setText("");
        w.Btn_OK->click();
        EXPECT_EQ(messages.texts(),
                  QStringList{"Error Ethernet!! IP Address 2 must be between 0 and 255"});
        w.CB_EthConn_En_DHCP_Cable->setChecked(false);
        EXPECT_TRUE(w.E_Ethernet_IP1->isEnabled());
        EXPECT_TRUE(w.CB_Ethernet_En_GAT->isEnabled());
        return pressCancel(w);
    });
}

TEST_F(ParGenWindow, PanelsCaptionsHintsAndSize) {
    const auto panels = window->CPG->panels();
    // Four panels, stacked in order with each one starting where the one above ends.
    ASSERT_EQ(panels.size(), 4u);
    const char *names[] = {"CP_Ethernet_Connection", "CP_LoRa", "CP_Serial", "CP_Ethernet"};
    const char *captions[] = {"1. Ethernet Connection", "2. LoRaWAN", "3. Serial", "4. Ethernet"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(panels[i]->objectName(), names[i]);
        EXPECT_EQ(panels[i]->caption(), captions[i]);
        EXPECT_FALSE(panels[i]->isCollapsed());
        if (i > 0) {
            EXPECT_EQ(panels[i]->y(), panels[i - 1]->y() + panels[i - 1]->height());
        }
    }
    EXPECT_EQ(window->windowTitle(), "Set Communication");
    EXPECT_EQ(window->L_SW_Code->text(), "VOR8A31");
    EXPECT_EQ(window->L_SW_Desc->text(), "Set Communication Setting");
    EXPECT_EQ(window->L_LoRa_LNCHECK->text(), "LNCHECK every xx min");
    EXPECT_EQ(window->E_LoRa_Application_Key->toolTip(),
              "Insert the Application Key of LoRaWAN (16 Byte in Hexadecimal). Insert the same "
              "AppKEY of LoRaWAN Gateway [AppKey]");
    EXPECT_EQ(window->E_Ethernet_GAT4->toolTip(), "Insert Fourth byte of Default Gateway");
    EXPECT_EQ(window->CB_EthConn_En_DHCP_Cable->text(),
              "Obtain an IP Address Automatically (DHCP for Cable Connection)");
    EXPECT_EQ(window->Btn_Cancel->toolTip(), "Exit and Discard the current configuration");
    EXPECT_TRUE(window->E_Ethernet_TCP_Port->isHidden());
    EXPECT_EQ(window->CB_LoRa_DataRate->maxVisibleItems(), 9);

    // A click on a header folds the panel to its header and back.
    window->show();
    // A click on the header folds the panel; the one below then starts just a header's height
    // lower.
    QTest::mouseClick(panels[1]->header(), Qt::LeftButton);
    EXPECT_TRUE(panels[1]->isCollapsed());
    EXPECT_EQ(panels[2]->y(), panels[1]->y() + CategoryPanelGroup::kHeaderHeight);
    EXPECT_FALSE(window->CB_LoRa_RF_Band->isVisible());
    QTest::mouseClick(panels[1]->header(), Qt::LeftButton);
    EXPECT_FALSE(panels[1]->isCollapsed());
    EXPECT_EQ(panels[2]->y(), panels[1]->y() + panels[1]->panelHeight());
    EXPECT_TRUE(window->CB_LoRa_RF_Band->isVisible());

    // Tab order inside the LoRaWAN panel: the rows, with the sub-band after
    // the port field; then the serial panel.
    QStringList order;
    // Walks the focus chain from the band list and keeps only widgets reachable by Tab, until 17
    // names are collected.
    for (QWidget *w = window->CB_LoRa_RF_Band; order.size() < 17; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            order << w->objectName();
    }
    EXPECT_EQ(
        order,
        QStringList({"CB_LoRa_RF_Band", "CB_LoRa_Network_Type", "CB_LoRa_Adaptive_DataRate",
                     "CB_LoRa_DataRate", "CB_LoRa_Transmission_Type", "E_LoRa_Payload_Size",
                     "E_LoRa_JoinEUI", "DevEuiEdit", "CB_LoRa_Activation_Method",
                     "E_LoRa_Device_Address", "E_LoRa_Network_Session_Key",
                     "E_LoRa_Application_Session_Key", "E_LoRa_Application_Key", "CB_LoRa_FPort",
                     "CB_LoRa_FrequencySubBand", "E_LoRa_LNCHECK", "CB_Serial_Serial"}));

    // A new language reaches captions and hints, not the panel headers or items.
    context.strings.replace(2933, "LNCHECK alle xx Min");
    context.strings.replace(2906, "Ethernet-Verbindung");
    // Set_Lang rereads the replaced strings: the LNCHECK caption changes, the panel header does
    // not.
    window->Set_Lang();
    EXPECT_EQ(window->L_LoRa_LNCHECK->text(), "LNCHECK alle xx Min");
    EXPECT_EQ(panels[0]->caption(), "1. Ethernet Connection");

    // Width is held at 460 while the height follows; the Cancel button sits 6 pixels into a
    // 40-pixel strip at the bottom (820 − 40 + 6 = 786) and, 110 wide, ends 8 pixels from the
    // right edge, its left edge at 460 − 8 − 110 = 342.
    window->resize(600, 820);
    QApplication::processEvents();
    EXPECT_EQ(window->width(), 460);
    EXPECT_EQ(window->height(), 820);
    EXPECT_EQ(window->Btn_Cancel->mapTo(window.get(), QPoint(0, 0)).y(), 820 - 40 + 6);
    EXPECT_EQ(window->Btn_Cancel->mapTo(window.get(), QPoint(0, 0)).x() + 110, 460 - 8);
}

TEST_F(ParGenWindow, WheelOverThePanelGroupScrollsIt) {
    open([](ParameterWindow &w) {
        QScrollBar *bar = w.CPG->verticalScrollBar();
        // The group must be taller than its view, or there is nothing to scroll.
        EXPECT_GT(bar->maximum(), 0);
        bar->setValue(0);
        const QPoint inside = w.CPG->viewport()->mapToGlobal(QPoint(100, 100));
        // -120 is one notch down: FormMouseWheel scrolls the group and reports that it took the
        // event; +120 brings it back to 0.
        EXPECT_TRUE(w.FormMouseWheel(inside, -120));
        const int down = bar->value();
        EXPECT_GT(down, 0);
        EXPECT_TRUE(w.FormMouseWheel(inside, 120));
        EXPECT_EQ(bar->value(), 0);
        // Over a label outside the group nothing scrolls and false is returned.
        EXPECT_FALSE(w.FormMouseWheel(w.L_SW_Code->mapToGlobal(QPoint(2, 2)), -120));
        EXPECT_EQ(bar->value(), 0);

        // Turned over a list inside the group: the group scrolls, the list
        // keeps its item.
        QComboBox *list = w.CB_LoRa_RF_Band;
        const int item = list->currentIndex();
        const QPointF local(5, 5);
        // A real wheel event sent to the list: the group scrolls by the same notch as above and
        // the list keeps its item.
        QWheelEvent wheel(local, list->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &wheel);
        EXPECT_EQ(list->currentIndex(), item);
        EXPECT_EQ(bar->value(), down);
        return pressCancel(w);
    });
}

TEST_F(ParGenWindow, LeavingWithUnsavedEditsAsksFirst) {
    const QString question = "The changes made in this window are not saved. Discard them?";
    // Unchanged: Cancel closes at once.
    EXPECT_EQ(open(pressCancel), QDialog::Rejected);
    EXPECT_TRUE(messages.shown.isEmpty());
    // Answers in order: No to the Cancel button's question, Yes to the one Esc raises.
    messages.answers = {false, true};
    open([&](ParameterWindow &w) {
        w.E_EthConn_Device_Name->setText("edited");
        // No: back to the window, the edit kept.
        w.Btn_Cancel->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.E_EthConn_Device_Name->text(), "edited");
        // Esc asks too; Yes discards.
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        return w.result();
    });
    EXPECT_EQ(messages.texts(), (QStringList{question, question}));
    // A reflex Enter keeps the edits.
    EXPECT_EQ(messages.askedWithNoByDefault, messages.texts());
    EXPECT_TRUE(parGen().isEmpty()); // nothing written
}

TEST_F(ParGenWindow, AFaultShowsWhereItIs) {
    open([](ParameterWindow &w) {
        // Each case spoils one field after all panels are folded; OK must put the focus on that
        // field and open its panel.
        const struct {
            std::function<void()> spoil;
            QLineEdit *field;
        } cases[] = {
            {[&w] { w.E_LoRa_LNCHECK->setText("99"); }, w.E_LoRa_LNCHECK},
            {[&w] {
                 // 5 is the lowest accepted LNCHECK, so the Ethernet octet becomes the first fault
                 // in this case.
                 w.E_LoRa_LNCHECK->setText("5");
                 w.E_Ethernet_IP3->setText("300");
             },
             w.E_Ethernet_IP3},
        };
        for (const auto &c : cases) {
            for (CategoryPanel *panel : w.CPG->panels())
                panel->setCollapsed(true);
            c.spoil();
            w.Btn_OK->click();
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.focusWidget(), c.field) << c.field->objectName().toStdString();
            EXPECT_TRUE(c.field->isVisible()) << "its panel is open";
        }
        return int(QDialog::Rejected);
    });
}

TEST_F(ParGenWindow, PastedKeysAreTakenAsTheDeviceNeedsThemOrRefusedWhole) {
    open([this](ParameterWindow &w) {
        HexKeyEdit *key = w.E_LoRa_Network_Session_Key;
        key->setFocus();
        // 16 bytes joined by colons: 32 digits plus 15 colons make 47 characters, pasted as 32
        // capital digits.
        QApplication::clipboard()->setText("2b:7e:15:16:28:ae:d2:a6:ab:f7:15:88:09:cf:4f:3c");
        EXPECT_EQ(QApplication::clipboard()->text().size(), 47);
        QTest::keySequence(key, QKeySequence::Paste);
        EXPECT_EQ(key->text(), "2B7E151628AED2A6ABF7158809CF4F3C");

        // Refused whole: not hexadecimal, or more digits than the room left.
        QApplication::clipboard()->setText("NwkSKey: 2b7e");
        // Refused as a whole: the label and blank make the text not hexadecimal, and the key keeps
        // its earlier value.
        QTest::keySequence(key, QKeySequence::Paste);
        w.E_LoRa_Device_Address->setText("26");
        w.E_LoRa_Device_Address->setCursorPosition(2);
        // The address holds 26 with the cursor at its end, so 6 of its 8 places are left;
        // "0x011BDA01" brings 8 digits and is refused, "0x011BDA" brings 6 and fills the field.
        EXPECT_FALSE(w.E_LoRa_Device_Address->pasteText("0x011BDA01"));
        EXPECT_EQ(key->text(), "2B7E151628AED2A6ABF7158809CF4F3C");
        EXPECT_EQ(w.E_LoRa_Device_Address->text(), "26");
        EXPECT_TRUE(w.E_LoRa_Device_Address->pasteText("0x011BDA"));
        EXPECT_EQ(w.E_LoRa_Device_Address->text(), "26011BDA");
        EXPECT_EQ(messages.texts(),
                  (QStringList{"The text pasted into Network Session Key is not hexadecimal: only "
                               "the digits 0-9 and A-F may stand in it (blanks, \":\", \"-\" "
                               "and a leading \"0x\" are removed).",
                               "The text pasted into Device Address has 8 hexadecimal digits, "
                               "but only 6 fit."}));

        // The context menu of a key offers a random key of its full length;
        // the identifiers have no such action.
        const auto randomKeyAction = [](QLineEdit *field) -> QAction * {
            // A keyboard context-menu event opens the field's menu as a popup; the action is found
            // by its object name and the menu closed again.
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2),
                                    field->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(field, &event);
            QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return nullptr;
            QAction *action = menu->findChild<QAction *>("generate-random-key");
            menu->close();
            return action;
        };
        EXPECT_EQ(randomKeyAction(w.E_LoRa_JoinEUI), nullptr);
        QAction *random = randomKeyAction(w.E_LoRa_Application_Session_Key);
        if (!random) {
            ADD_FAILURE() << "no random-key action";
            return int(QDialog::Rejected);
        }
        EXPECT_EQ(random->text(), "Generate a Random Key");
        random->trigger();
        const QString generated = w.E_LoRa_Application_Session_Key->text();
        EXPECT_EQ(generated.size(), 32);
        // The paste normalisation leaves the generated key unchanged, so it is already 32 capital
        // hex digits.
        EXPECT_EQ(normalisedHexPaste(generated), generated);
        return int(QDialog::Rejected);
    });
}

TEST_F(ParGenWindow, OkAsksBeforeSavingKeysTheDeviceWouldReceivePadded) {
    // Answers in order: No to the first padding question, Yes to the second.
    messages.answers = {false, true};
    open([this](ParameterWindow &w) {
        w.E_LoRa_JoinEUI->setText("70B3D57ED0000001");
        // Only the address is short: 7 of its 8 digits.
        w.E_LoRa_Device_Address->setText("26011BD");
        w.E_LoRa_Network_Session_Key->setText("2B7E151628AED2A6ABF7158809CF4F3C");
        w.E_LoRa_Application_Session_Key->setText("2B7E151628AED2A6ABF7158809CF4F3C");
        for (CategoryPanel *panel : w.CPG->panels())
            panel->setCollapsed(true);
        // No: nothing saved, the field shown with the focus.
        w.Btn_OK->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(parGen().isEmpty());
        EXPECT_EQ(w.focusWidget(), w.E_LoRa_Device_Address);
        EXPECT_TRUE(w.E_LoRa_Device_Address->isVisible());
        // Yes saves what is shown.
        return pressOk(w);
    });
    EXPECT_EQ(messages.texts(),
              QStringList(2, "Device Address has 7 of its 8 hexadecimal digits: the device "
                             "receives it with zeros in front.\n\nSave anyway?"));
    // A reflex Enter does not save the padded key.
    EXPECT_EQ(messages.askedWithNoByDefault, messages.texts());
    // Saved as typed, 7 digits; the zeros in front are not written to the file.
    EXPECT_TRUE(parGen().contains("<LoRa_Device_Address>26011BD<"));
}

// The DevEUI is the tool's own row below the JoinEUI, kept in DevEUI.txt:
// loaded on opening, typed and pasted as the other identifiers are, refused
// on OK unless it is 16 digits, removed when cleared.
TEST_F(ParGenWindow, TheDevEuiRowKeepsItsOwnFile) {
    // The file ends in a newline, which the field does not show.
    writeProjectFile("DevEUI.txt", "70B3D57ED0001234\n");
    open([](ParameterWindow &w) {
        auto *label = w.findChild<QLabel *>("DevEuiLabel");
        auto *field = w.findChild<HexKeyEdit *>("DevEuiEdit");
        if (!label || !field) {
            ADD_FAILURE() << "no DevEUI row";
            return int(QDialog::Rejected);
        }
        EXPECT_EQ(field->text(), "70B3D57ED0001234");
        EXPECT_EQ(label->text(), "DevEUI");
        EXPECT_TRUE(field->toolTip().contains("DevEUI.txt"));
        // The DevEUI row sits one row under the JoinEUI and pushes the activation row one row
        // down.
        EXPECT_EQ(labelRow(label), labelRow(w.L_LoRa_JoinEUI) + 28);
        EXPECT_EQ(labelRow(w.L_LoRa_Activation_Method), labelRow(label) + 28);
        EXPECT_EQ(field->geometry().x(), w.E_LoRa_JoinEUI->geometry().x());
        EXPECT_EQ(field->width(), w.E_LoRa_JoinEUI->width());
        EXPECT_EQ(field->font(), w.E_LoRa_JoinEUI->font());
        EXPECT_EQ(field->maxLength(), 16);
        // Tab runs from the JoinEUI to the DevEUI, then to the activation.
        w.E_LoRa_JoinEUI->setFocus();
        QTest::keyClick(w.E_LoRa_JoinEUI, Qt::Key_Tab);
        EXPECT_EQ(w.focusWidget(), field);
        // Typed: hex digits only, in capitals; a paste as a label shows it.
        field->clear();
        // Minus, x and the colon are dropped and letters made capital, as in the other
        // identifiers.
        QTest::keyClicks(field, "70b3-x:d5");
        EXPECT_EQ(field->text(), "70B3D5");
        field->clear();
        // The paste drops the dashes: 8 pairs and 7 dashes give 16 digits.
        EXPECT_TRUE(field->pasteText("70-b3-d5-7e-d0-00-12-35"));
        EXPECT_EQ(field->text(), "70B3D57ED0001235");
        return pressCancel(w);
    });
    // Cancel kept the file; the discard question was answered Yes.
    EXPECT_EQ(projectFile("DevEUI.txt"), "70B3D57ED0001234\n");

    messages.shown.clear();
    open([this](ParameterWindow &w) {
        auto *field = w.findChild<HexKeyEdit *>("DevEuiEdit");
        // 14 digits: OK refuses it with an error, opens its panel and gives it the focus.
        field->setText("70B3D57ED00012");
        for (CategoryPanel *panel : w.CPG->panels())
            panel->setCollapsed(true);
        w.Btn_OK->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.focusWidget(), field);
        EXPECT_TRUE(field->isVisible()) << "its panel is open";
        EXPECT_TRUE(parGen().isEmpty()) << "nothing saved";
        field->setText("70B3D57ED0005678");
        return pressOk(w);
    });
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_EQ(messages.shown[0].kind, "error");
    EXPECT_EQ(messages.shown[0].text,
              "The DevEUI must be 16 hexadecimal digits, not \"70B3D57ED00012\".");
    EXPECT_FALSE(parGen().isEmpty());
    EXPECT_FALSE(parGen().contains("DevEUI")) << "never an element of ParGen.xml";
    // Saved with a trailing newline, as it was read.
    EXPECT_EQ(projectFile("DevEUI.txt"), "70B3D57ED0005678\n");

    // Cleared: the file goes, and the configuration has no DevEUI any more.
    open([](ParameterWindow &w) {
        // An empty field removes DevEUI.txt on OK.
        w.findChild<HexKeyEdit *>("DevEuiEdit")->clear();
        return pressOk(w);
    });
    EXPECT_FALSE(QFile::exists(context.activeConfigurationFolder + "/DevEUI.txt"));
}

TEST_F(ParGenWindow, AnUnusableDevEuiFileIsToldAndKeptUntilADevEuiIsTyped) {
    // Not 16 hex digits: the opening warns and shows an empty field.
    writeProjectFile("DevEUI.txt", "not a DevEUI\n");
    EXPECT_EQ(open([](ParameterWindow &w) {
                  EXPECT_EQ(w.findChild<HexKeyEdit *>("DevEuiEdit")->text(), "");
                  return pressOk(w);
              }),
              QDialog::Accepted);
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_EQ(messages.shown[0].kind, "warning");
    EXPECT_TRUE(messages.shown[0].text.startsWith(
        "Cannot read \"" + QDir::toNativeSeparators(context.activeConfigurationFolder) +
        QDir::separator() + "DevEUI.txt\""))
        << messages.shown[0].text.toStdString();
    // OK with the field left empty keeps the unusable file rather than removing it.
    EXPECT_EQ(projectFile("DevEUI.txt"), "not a DevEUI\n");
    open([](ParameterWindow &w) {
        w.findChild<HexKeyEdit *>("DevEuiEdit")->setText("0004A30B001C0530");
        return pressOk(w);
    });
    // A typed DevEUI replaces the unusable file.
    EXPECT_EQ(projectFile("DevEUI.txt"), "0004A30B001C0530\n");
}

TEST_F(ParGenWindow, Screenshots) {
    struct Shot {
        const char *name;
        const char *band;
        int activation;
    };
    // Each band shown with ABP (0) and with OTAA (1).
    const Shot shots[] = {{"pargen_abp_au915", "AU915", 0},
                          {"pargen_otaa_au915", "AU915", 1},
                          {"pargen_abp_eu868", "EU868", 0},
                          {"pargen_otaa_eu868", "EU868", 1}};
    for (const Shot &shot : shots) {
        open([&](ParameterWindow &w) {
            w.CB_LoRa_RF_Band->setCurrentText(shot.band);
            w.CB_LoRa_Activation_Method->setCurrentIndex(shot.activation);
            // Tall enough to show every panel at once.
            w.resize(460, 1030);
            QApplication::processEvents();
            test::saveScreenshot(w, shot.name);
            // Back to 700 tall before closing, since the same window is opened again for the next
            // shot.
            w.resize(460, 700);
            return pressCancel(w);
        });
    }
    open([](ParameterWindow &w) {
        QApplication::processEvents();
        test::saveScreenshot(w, "pargen_default");
        return pressCancel(w);
    });
}

} // namespace
} // namespace lf
