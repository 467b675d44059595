// The parameter window in the current language (Set_Lang), and its tab order.
#include "params/ui/ParameterWindow.h"

#include "common/ToolMessages.h"
#include "lang/TextIds.h"
#include "session/AppContext.h"
#include "ui/AddressInput.h"
#include "ui/CategoryPanelGroup.h"
#include "ui/Look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lf {

namespace T = txt::parameterWindow;

// Prefixes each panel caption with its place number, then links the LoRaWAN controls into one tab
// chain. Each setTabOrder(a, b) makes b follow a, so the 18 entries give 17 links. The chain runs
// from the last secondary DNS octet to the first serial list, which ties the LoRaWAN panel to the
// panels before and after it.
void ParameterWindow::Order_TAB_Panels() {
    const StringTable &t = m_context.strings;
    CP_Ethernet_Connection->setCaption(QStringLiteral("1. ") + t[T::kEthernetConnectionPanel]);
    CP_LoRa->setCaption(QStringLiteral("2. ") + t[T::kLoRaPanel]);
    CP_Serial->setCaption(QStringLiteral("3. ") + t[T::kSerialPanel]);
    CP_Ethernet->setCaption(QStringLiteral("4. ") + t[T::kEthernetPanel]);

    // Inside the LoRaWAN panel the tab follows the rows, with the sub-band
    // after the port field; the panels follow each other in their order.
    QWidget *order[] = {E_EthConn_Sec_DNS_IP4,
                        CB_LoRa_RF_Band,
                        CB_LoRa_Network_Type,
                        CB_LoRa_Adaptive_DataRate,
                        CB_LoRa_DataRate,
                        CB_LoRa_Transmission_Type,
                        E_LoRa_Payload_Size,
                        E_LoRa_JoinEUI,
                        m_devEuiEdit,
                        CB_LoRa_Activation_Method,
                        E_LoRa_Device_Address,
                        E_LoRa_Network_Session_Key,
                        E_LoRa_Application_Session_Key,
                        E_LoRa_Application_Key,
                        CB_LoRa_FPort,
                        CB_LoRa_FrequencySubBand,
                        E_LoRa_LNCHECK,
                        CB_Serial_Serial};
    // std::size gives 18 here, and stopping at i + 1 < 18 keeps order[i + 1] inside the array. The
    // DevEUI field sits between the JoinEUI and the activation list, as in the layout. The
    // sub-band list is tabbed to after the port list, although it is laid out right under the
    // band.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

// Only sets texts, tool tips and the check boxes' sizes, so running it again leaves the shown
// values alone. The panel captions are set in Order_TAB_Panels.
void ParameterWindow::Set_Lang() {
    const StringTable &t = m_context.strings;
    // A caption's hint is the next text of the table.
    const auto row = [&t](QLabel *label, QWidget *input, int caption) {
        setLabelText(label, t[caption]);
        input->setToolTip(t[caption + 1]);
    };
    const auto check = [&t](QCheckBox *box, int caption) {
        box->setText(t[caption]);
        // The box is resized to its new text, so a longer translation is not cut off; the layout
        // only moves it.
        box->adjustSize();
        box->setToolTip(t[caption + 1]);
    };
    // An address row has one caption and four octet hints, read from firstHint to firstHint + 3;
    // for example, a firstHint of 50 gives hints 50, 51, 52 and 53. A null label skips the
    // caption, for a row whose caption belongs to a check box.
    const auto address = [&t](QLabel *label, int caption, AddressInput *input, int firstHint) {
        if (label)
            setLabelText(label, t[caption]);
        input->setOctetHints({t[firstHint], t[firstHint + 1], t[firstHint + 2], t[firstHint + 3]});
    };

    // The title, subtitle and both buttons take their own indices; here a button's hint is not at
    // caption + 1.
    setWindowTitle(t[T::kCaption]);
    setLabelText(L_SW_Desc, t[T::kSubtitle]);
    Btn_OK->setText(t[T::kOk]);
    Btn_Cancel->setText(t[T::kCancel]);
    Btn_OK->setToolTip(t[T::kOkHint]);
    Btn_Cancel->setToolTip(t[T::kCancelHint]);

    row(L_EthConn_Device_Name, E_EthConn_Device_Name, T::kDeviceName);
    check(CB_EthConn_En_DHCP_Cable, T::kDhcpCable);
    check(CB_EthConn_En_DHCP_WiFi, T::kDhcpWiFi);
    check(CB_EthConn_Enable_DNS, T::kEnableDns);
    address(L_EthConn_Primary_DNS, T::kPrimaryDns, m_primaryDns, T::kPrimaryDnsFirstHint);
    address(L_EthConn_Secondary_DNS, T::kSecondaryDns, m_secondaryDns, T::kSecondaryDnsFirstHint);

    row(L_LoRa_RF_Band, CB_LoRa_RF_Band, T::kRfBand);
    row(L_LoRa_Network_Type, CB_LoRa_Network_Type, T::kNetworkType);
    row(L_LoRa_Activation_Method, CB_LoRa_Activation_Method, T::kActivationMethod);
    row(L_LoRa_Device_Address, E_LoRa_Device_Address, T::kDeviceAddress);
    row(L_LoRa_JoinEUI, E_LoRa_JoinEUI, T::kJoinEui);
    // The tool's own row: its texts are tool messages.
    setLabelText(m_devEuiLabel, toolMessage(ToolMessage::DevEuiCaption));
    m_devEuiEdit->setToolTip(toolMessage(ToolMessage::DevEuiHint));
    row(L_LoRa_Network_Session_Key, E_LoRa_Network_Session_Key, T::kNetworkSessionKey);
    row(L_LoRa_Application_Session_Key, E_LoRa_Application_Session_Key, T::kApplicationSessionKey);
    row(L_LoRa_Application_Key, E_LoRa_Application_Key, T::kApplicationKey);
    check(CB_LoRa_Adaptive_DataRate, T::kAdaptiveDataRate);
    row(L_LoRa_DataRate, CB_LoRa_DataRate, T::kDataRate);
    row(L_LoRa_Transmission_Type, CB_LoRa_Transmission_Type, T::kTransmissionType);
    row(L_LoRa_Payload_Size, E_LoRa_Payload_Size, T::kPayloadSize);
    row(L_LoRa_FPort, CB_LoRa_FPort, T::kFPort);
    row(L_LoRa_FrequencySubBand, CB_LoRa_FrequencySubBand, T::kFrequencySubBand);
    row(L_LoRa_LNCHECK, E_LoRa_LNCHECK, T::kLinkCheck);

    row(L_Serial_Serial, CB_Serial_Serial, T::kSerialInterface);
    row(L_Serial_Baudrate, CB_Serial_Baudrate, T::kBaudRate);
    row(L_Serial_Parity, Cb_Serial_Parity, T::kParity);
    row(L_Serial_StopBits, CB_Serial_StopBits, T::kStopBits);

    address(L_Ethernet_IP, T::kIp, m_ip, T::kIpFirstHint);
    address(L_Ethernet_SM, T::kSubnetMask, m_mask, T::kSubnetMaskFirstHint);
    check(CB_Ethernet_En_GAT, T::kGateway);
    // The gateway's caption is the check box text set just above, so only the octet hints are set
    // here; the 0 caption is never read because the label is null.
    address(nullptr, 0, m_gateway, T::kGatewayFirstHint);
    // The port rows get texts, though the layout keeps them hidden.
    row(L_Ethernet_TCP_Port, E_Ethernet_TCP_Port, T::kTcpPort);
    row(L_Ethernet_UDP_Port, E_Ethernet_UDP_Port, T::kUdpPort);
}

} // namespace lf
