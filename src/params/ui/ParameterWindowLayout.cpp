// The rows of the parameter window's four panels: which rows show, where, and
// how high each panel is.
#include "params/ui/ParameterWindow.h"

#include "params/RegionalRules.h"
#include "ui/AddressInput.h"
#include "ui/CategoryPanelGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace lf {

namespace {

constexpr int kLabelLeft = 14;
constexpr int kInputLeft = 191;
constexpr int kInputWidth = 238;
constexpr int kRowStep = 28;
// A label stands this much lower than the input of its row.
constexpr int kLabelDrop = 3;
constexpr int kFirstInputTop = 8;
constexpr int kEditHeight = 21;
constexpr int kListHeight = 22;
// Below each panel's reference control.
constexpr int kPanelBottomMargin = 12;

int inputTop(int row) {
    return kFirstInputTop + row * kRowStep;
}

// Places one row: the label at the cursor, the input 3 pixels higher.
void placeRow(QLabel *label, QWidget *input, int labelTop) {
    label->move(kLabelLeft, labelTop);
    const int height = qobject_cast<QComboBox *>(input) ? kListHeight : kEditHeight;
    input->setGeometry(kInputLeft, labelTop - kLabelDrop, kInputWidth, height);
}

// An address row: a label (or a check box) before the four octets.
void placeAddress(QWidget *label, AddressInput *address, int top) {
    label->move(kLabelLeft, top + kLabelDrop - (qobject_cast<QCheckBox *>(label) ? 1 : 0));
    address->move(kInputLeft, top);
}

void showRow(QLabel *label, QWidget *input, bool shown) {
    label->setVisible(shown);
    input->setVisible(shown);
}

int bottomOf(const QWidget *widget) {
    return widget->y() + widget->height();
}

} // namespace

void ParameterWindow::Move_GroupBoxs() {
    layOutEthernetConnection();
    layOutLoRa();
    layOutSerial();
    layOutEthernet();
    CPG->relayout();
}

void ParameterWindow::layOutEthernetConnection() {
    placeRow(L_EthConn_Device_Name, E_EthConn_Device_Name, inputTop(0) + kLabelDrop);
    CB_EthConn_En_DHCP_Cable->move(kLabelLeft, inputTop(1) + kLabelDrop - 1);
    CB_EthConn_En_DHCP_WiFi->move(kLabelLeft, inputTop(2) + kLabelDrop - 1);
    CB_EthConn_Enable_DNS->move(kLabelLeft, inputTop(3) + kLabelDrop - 1);
    // The device has no Wi-Fi.
    CB_EthConn_En_DHCP_WiFi->setEnabled(false);
    placeAddress(L_EthConn_Primary_DNS, m_primaryDns, inputTop(4));
    placeAddress(L_EthConn_Secondary_DNS, m_secondaryDns, inputTop(5));
    CP_Ethernet_Connection->setPanelHeight(bottomOf(m_secondaryDns) + CPG->headerHeight() +
                                           kPanelBottomMargin);
}

void ParameterWindow::layOutLoRa() {
    // A row cursor: each row shown takes the label top at the cursor.
    placeRow(L_LoRa_RF_Band, CB_LoRa_RF_Band, kFirstInputTop + kLabelDrop);
    int cursor = CB_LoRa_RF_Band->y() + kRowStep;
    const auto next = [&cursor](QLabel *label, QWidget *input) {
        placeRow(label, input, cursor);
        showRow(label, input, true);
        cursor += kRowStep;
    };
    const bool subBand = usesFrequencySubBand(CB_LoRa_RF_Band->currentIndex());
    if (subBand)
        next(L_LoRa_FrequencySubBand, CB_LoRa_FrequencySubBand);
    else
        showRow(L_LoRa_FrequencySubBand, CB_LoRa_FrequencySubBand, false);
    next(L_LoRa_Network_Type, CB_LoRa_Network_Type);
    CB_LoRa_Adaptive_DataRate->move(kLabelLeft, cursor);
    cursor += kRowStep;
    next(L_LoRa_DataRate, CB_LoRa_DataRate);
    next(L_LoRa_Transmission_Type, CB_LoRa_Transmission_Type);
    next(L_LoRa_Payload_Size, E_LoRa_Payload_Size);
    next(L_LoRa_JoinEUI, E_LoRa_JoinEUI);
    next(m_devEuiLabel, m_devEuiEdit);
    next(L_LoRa_Activation_Method, CB_LoRa_Activation_Method);
    if (CB_LoRa_Activation_Method->currentIndex() == 0) {
        next(L_LoRa_Device_Address, E_LoRa_Device_Address);
        next(L_LoRa_Network_Session_Key, E_LoRa_Network_Session_Key);
        next(L_LoRa_Application_Session_Key, E_LoRa_Application_Session_Key);
        showRow(L_LoRa_Application_Key, E_LoRa_Application_Key, false);
    } else {
        showRow(L_LoRa_Device_Address, E_LoRa_Device_Address, false);
        showRow(L_LoRa_Network_Session_Key, E_LoRa_Network_Session_Key, false);
        showRow(L_LoRa_Application_Session_Key, E_LoRa_Application_Session_Key, false);
        next(L_LoRa_Application_Key, E_LoRa_Application_Key);
    }
    next(L_LoRa_FPort, CB_LoRa_FPort);
    next(L_LoRa_LNCHECK, E_LoRa_LNCHECK);
    CP_LoRa->setPanelHeight(bottomOf(L_LoRa_LNCHECK) + CPG->headerHeight() + kPanelBottomMargin);
}

void ParameterWindow::layOutSerial() {
    QLabel *labels[] = {L_Serial_Serial, L_Serial_Baudrate, L_Serial_Parity, L_Serial_StopBits};
    QComboBox *lists[] = {CB_Serial_Serial, CB_Serial_Baudrate, Cb_Serial_Parity,
                          CB_Serial_StopBits};
    for (int row = 0; row < 4; ++row)
        placeRow(labels[row], lists[row], inputTop(row) + kLabelDrop);
    CP_Serial->setPanelHeight(bottomOf(CB_Serial_StopBits) + CPG->headerHeight() +
                              kPanelBottomMargin);
}

void ParameterWindow::layOutEthernet() {
    placeAddress(L_Ethernet_IP, m_ip, inputTop(0));
    placeAddress(L_Ethernet_SM, m_mask, inputTop(1));
    placeAddress(CB_Ethernet_En_GAT, m_gateway, inputTop(2));
    showRow(L_Ethernet_TCP_Port, E_Ethernet_TCP_Port, false);
    showRow(L_Ethernet_UDP_Port, E_Ethernet_UDP_Port, false);

    // With DHCP the device takes its address from the server; the fields keep
    // their values and are still checked and saved.
    const bool manual = !CB_EthConn_En_DHCP_Cable->isChecked();
    for (AddressInput *address : {m_ip, m_mask, m_gateway})
        address->setFieldsEnabled(manual);
    CB_Ethernet_En_GAT->setEnabled(manual);
    CP_Ethernet->setPanelHeight(bottomOf(m_gateway) + CPG->headerHeight() + kPanelBottomMargin);
}

} // namespace lf
