#pragma once

#include "params/ParameterSet.h"
#include "params/ParameterValidation.h"
#include "params/ui/HexKeyEdit.h"
#include "ui/ConfiguratorDialog.h"

#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace lf {

class AddressInput;
class CategoryPanel;
class CategoryPanelGroup;

// "Set Communication": edits the communication parameters of the open
// configuration and writes them to ParGen.xml on OK. Created once; every
// showing reloads the file (or the defaults). Opened modally through
// context.services.dialogs; the caller needs no result.
//
// The code is spread by concern: construction and the OK flow here,
// ParameterWindowLanguage.cpp (captions, hints, tab order), ParameterWindowModel.cpp (values
// in and out of the controls), ParameterWindowLayout.cpp (the panels' rows) and
// ParameterWindowKeys.cpp (key filter and wheel).
class ParameterWindow : public ConfiguratorDialog {
    Q_OBJECT
public:
    explicit ParameterWindow(AppContext &context, QWidget *parent = nullptr);

    // Copies every caption and hint from the string table; the panel captions
    // and the list items keep their texts.
    void Set_Lang() override;

    // Loads the parameter file into the controls (the window's show handler).
    void FormShow() override;
    // Validates, saves and closes; on a fault the window stays open.
    void Btn_OKClick();
    // The first validation fault, if any, in an error box; true when none.
    bool Controllo_Dati();
    // Asks before saving identifiers or keys that the device would receive
    // padded or zeroed; true when there are none or the user accepts them.
    bool hexKeysAccepted();

    // Fills the data-rate list for the band shown and selects its first item.
    void Change_LoRa_DataRate();
    void Set_Max_Payload_Size();
    // Lays out the four panels for the values shown.
    void Move_GroupBoxs();
    // Wheel turned at globalPosition: scrolls the panel group when the
    // pointer is over it and says whether the turn was used.
    bool FormMouseWheel(const QPoint &globalPosition, int delta);

    // The model behind the controls.
    void showParameters(const ParameterSet &parameters);
    ParameterSet shownParameters() const;

    // Buttons
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;

    // The panel group and the four panels of this model
    CategoryPanelGroup *CPG = nullptr;
    CategoryPanel *CP_Ethernet_Connection = nullptr;
    CategoryPanel *CP_LoRa = nullptr;
    CategoryPanel *CP_Serial = nullptr;
    CategoryPanel *CP_Ethernet = nullptr;

    // The Ethernet connection panel
    QLabel *L_EthConn_Device_Name = nullptr;
    QLineEdit *E_EthConn_Device_Name = nullptr;
    QCheckBox *CB_EthConn_En_DHCP_Cable = nullptr;
    QCheckBox *CB_EthConn_En_DHCP_WiFi = nullptr;
    QCheckBox *CB_EthConn_Enable_DNS = nullptr;
    QLabel *L_EthConn_Primary_DNS = nullptr;
    QLineEdit *E_EthConn_Pri_DNS_IP1 = nullptr;
    QLineEdit *E_EthConn_Pri_DNS_IP2 = nullptr;
    QLineEdit *E_EthConn_Pri_DNS_IP3 = nullptr;
    QLineEdit *E_EthConn_Pri_DNS_IP4 = nullptr;
    QLabel *L_EthConn_Secondary_DNS = nullptr;
    QLineEdit *E_EthConn_Sec_DNS_IP1 = nullptr;
    QLineEdit *E_EthConn_Sec_DNS_IP2 = nullptr;
    QLineEdit *E_EthConn_Sec_DNS_IP3 = nullptr;
    QLineEdit *E_EthConn_Sec_DNS_IP4 = nullptr;

    // The LoRaWAN panel
    QLabel *L_LoRa_RF_Band = nullptr;
    QComboBox *CB_LoRa_RF_Band = nullptr;
    QLabel *L_LoRa_FrequencySubBand = nullptr;
    QComboBox *CB_LoRa_FrequencySubBand = nullptr;
    QLabel *L_LoRa_Network_Type = nullptr;
    QComboBox *CB_LoRa_Network_Type = nullptr;
    QCheckBox *CB_LoRa_Adaptive_DataRate = nullptr;
    QLabel *L_LoRa_DataRate = nullptr;
    QComboBox *CB_LoRa_DataRate = nullptr;
    QLabel *L_LoRa_Transmission_Type = nullptr;
    QComboBox *CB_LoRa_Transmission_Type = nullptr;
    QLabel *L_LoRa_Payload_Size = nullptr;
    QLineEdit *E_LoRa_Payload_Size = nullptr;
    QLabel *L_LoRa_JoinEUI = nullptr;
    HexKeyEdit *E_LoRa_JoinEUI = nullptr;
    QLabel *L_LoRa_Activation_Method = nullptr;
    QComboBox *CB_LoRa_Activation_Method = nullptr;
    QLabel *L_LoRa_Device_Address = nullptr;
    HexKeyEdit *E_LoRa_Device_Address = nullptr;
    QLabel *L_LoRa_Network_Session_Key = nullptr;
    HexKeyEdit *E_LoRa_Network_Session_Key = nullptr;
    QLabel *L_LoRa_Application_Session_Key = nullptr;
    HexKeyEdit *E_LoRa_Application_Session_Key = nullptr;
    QLabel *L_LoRa_Application_Key = nullptr;
    HexKeyEdit *E_LoRa_Application_Key = nullptr;
    QLabel *L_LoRa_FPort = nullptr;
    QComboBox *CB_LoRa_FPort = nullptr;
    QLabel *L_LoRa_LNCHECK = nullptr;
    QLineEdit *E_LoRa_LNCHECK = nullptr;

    // The serial panel
    QLabel *L_Serial_Serial = nullptr;
    QComboBox *CB_Serial_Serial = nullptr;
    QLabel *L_Serial_Baudrate = nullptr;
    QComboBox *CB_Serial_Baudrate = nullptr;
    QLabel *L_Serial_Parity = nullptr;
    QComboBox *Cb_Serial_Parity = nullptr;
    QLabel *L_Serial_StopBits = nullptr;
    QComboBox *CB_Serial_StopBits = nullptr;

    // The Ethernet panel
    QLabel *L_Ethernet_IP = nullptr;
    QLineEdit *E_Ethernet_IP1 = nullptr;
    QLineEdit *E_Ethernet_IP2 = nullptr;
    QLineEdit *E_Ethernet_IP3 = nullptr;
    QLineEdit *E_Ethernet_IP4 = nullptr;
    QLabel *L_Ethernet_SM = nullptr;
    QLineEdit *E_Ethernet_SM1 = nullptr;
    QLineEdit *E_Ethernet_SM2 = nullptr;
    QLineEdit *E_Ethernet_SM3 = nullptr;
    QLineEdit *E_Ethernet_SM4 = nullptr;
    QCheckBox *CB_Ethernet_En_GAT = nullptr;
    QLineEdit *E_Ethernet_GAT1 = nullptr;
    QLineEdit *E_Ethernet_GAT2 = nullptr;
    QLineEdit *E_Ethernet_GAT3 = nullptr;
    QLineEdit *E_Ethernet_GAT4 = nullptr;
    // Ports of other models of the family: always hidden here.
    QLabel *L_Ethernet_TCP_Port = nullptr;
    QLineEdit *E_Ethernet_TCP_Port = nullptr;
    QLabel *L_Ethernet_UDP_Port = nullptr;
    QLineEdit *E_Ethernet_UDP_Port = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool hasUnsavedEdits() const override;

private:
    void FormCreate();
    void createControls();
    void connectControls();
    void Order_TAB_Panels();
    // Warns when the file holds texts longer than their fields can show: OK
    // would save them shortened.
    void warnAboutLongTexts(const ParameterSet &loaded);
    // Opens the panel of the field a fault is about, scrolls to it and gives
    // it the focus.
    void showWhere(const ParameterFault &fault);
    // Opens the field's panel, scrolls to it and gives it the focus.
    void showField(QWidget *field);
    // The DevEUI field: loaded from DevEUI.txt on opening; its faults before
    // OK saves; saved beside ParGen.xml when it was changed.
    void loadDevEui(bool tellFaults);
    bool devEuiAccepted();
    Status saveDevEuiIfChanged() const;
    // The hexadecimal identifier and key fields with their captions' indices.
    std::vector<std::pair<HexKeyEdit *, int>> hexKeyFields() const;
    // The hexadecimal filter of the key fields: true swallows the typed text.
    bool OnKeyPress(const QString &typed) const;

    void layOutEthernetConnection();
    void layOutLoRa();
    void layOutSerial();
    void layOutEthernet();

    // The dotted addresses; the dot key runs from the primary to the
    // secondary DNS, and from the address to the mask and the gateway.
    AddressInput *m_primaryDns = nullptr;
    AddressInput *m_secondaryDns = nullptr;
    AddressInput *m_ip = nullptr;
    AddressInput *m_mask = nullptr;
    AddressInput *m_gateway = nullptr;
    QList<QLineEdit *> m_hexFields;
    // The device's DevEUI, which ParGen.xml has no element for: the tool's
    // own row below the JoinEUI, kept in DevEUI.txt.
    QLabel *m_devEuiLabel = nullptr;
    HexKeyEdit *m_devEuiEdit = nullptr;
    // The DevEUI field's text as the window opened with it: saved only when
    // changed, so that a DevEUI.txt it could not read stays as it is.
    QString m_devEuiOpened;
    // True while the shown values replace a ParGen.xml that could not be read.
    bool m_fileUnreadable = false;
    // The values as the window opened with them.
    ParameterSet m_opened;
    bool m_loading = false;
};

} // namespace lf
