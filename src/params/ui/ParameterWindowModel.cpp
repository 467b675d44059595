// The parameter window's values in and out of its controls.
#include "params/ui/ParameterWindow.h"

#include "ui/AddressInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace lf {

// Writes every value of p into its control while m_loading is set, then lays out the panels and
// fills the payload field once at the end, after the flag is cleared. List indices are applied as
// stored, not looked up by text.
void ParameterWindow::showParameters(const ParameterSet &p) {
    m_loading = true;
    E_EthConn_Device_Name->setText(p.deviceName);
    CB_EthConn_En_DHCP_Cable->setChecked(p.dhcpCable);
    // The Wi-Fi DHCP box is unchecked whatever p holds.
    CB_EthConn_En_DHCP_WiFi->setChecked(false);
    CB_EthConn_Enable_DNS->setChecked(p.enableDns);
    m_primaryDns->setTexts(p.primaryDns);
    m_secondaryDns->setTexts(p.secondaryDns);

    // The band goes first and the data-rate list is refilled for it. That refill selects the
    // list's first item, so the stored data-rate index can only be set after it, or it would be
    // overwritten.
    CB_LoRa_RF_Band->setCurrentIndex(p.rfBand);
    Change_LoRa_DataRate();
    CB_LoRa_DataRate->setCurrentIndex(p.dataRate);
    CB_LoRa_Network_Type->setCurrentIndex(p.networkType);
    CB_LoRa_Adaptive_DataRate->setChecked(p.adaptiveDataRate);
    CB_LoRa_Transmission_Type->setCurrentIndex(p.transmissionType);
    E_LoRa_Payload_Size->setText(p.payloadSize);
    CB_LoRa_Activation_Method->setCurrentIndex(p.activationMethod);
    E_LoRa_Device_Address->setText(p.deviceAddress);
    E_LoRa_JoinEUI->setText(p.joinEui);
    E_LoRa_Network_Session_Key->setText(p.networkSessionKey);
    E_LoRa_Application_Session_Key->setText(p.applicationSessionKey);
    E_LoRa_Application_Key->setText(p.applicationKey);
    CB_LoRa_FPort->setCurrentIndex(p.fPort);
    CB_LoRa_FrequencySubBand->setCurrentIndex(p.frequencySubBand);
    E_LoRa_LNCHECK->setText(p.linkCheck);

    CB_Serial_Serial->setCurrentIndex(p.serialInterface);
    CB_Serial_Baudrate->setCurrentIndex(p.baudRate);
    Cb_Serial_Parity->setCurrentIndex(p.parity);
    CB_Serial_StopBits->setCurrentIndex(p.stopBits);

    m_ip->setTexts(p.ipAddress);
    m_mask->setTexts(p.subnetMask);
    m_gateway->setTexts(p.gateway);
    CB_Ethernet_En_GAT->setChecked(p.gatewayEnabled);
    m_loading = false;

    // The layout depends on the band and the activation method just set, so it runs only after
    // every value is in place.
    Move_GroupBoxs();
    Set_Max_Payload_Size();
}

// Builds a fresh set from the controls alone, so it carries the user's edits. List choices come
// back as indices, and an empty list gives -1; the payload size is read back as the field's text.
ParameterSet ParameterWindow::shownParameters() const {
    ParameterSet p;
    p.deviceName = E_EthConn_Device_Name->text();
    p.dhcpCable = CB_EthConn_En_DHCP_Cable->isChecked();
    // The Wi-Fi box is read back as shown, although showParameters unchecks it.
    p.dhcpWiFi = CB_EthConn_En_DHCP_WiFi->isChecked();
    p.enableDns = CB_EthConn_Enable_DNS->isChecked();
    p.primaryDns = m_primaryDns->texts();
    p.secondaryDns = m_secondaryDns->texts();

    p.rfBand = CB_LoRa_RF_Band->currentIndex();
    p.dataRate = CB_LoRa_DataRate->currentIndex();
    p.networkType = CB_LoRa_Network_Type->currentIndex();
    p.adaptiveDataRate = CB_LoRa_Adaptive_DataRate->isChecked();
    p.transmissionType = CB_LoRa_Transmission_Type->currentIndex();
    p.payloadSize = E_LoRa_Payload_Size->text();
    p.activationMethod = CB_LoRa_Activation_Method->currentIndex();
    p.deviceAddress = E_LoRa_Device_Address->text();
    p.joinEui = E_LoRa_JoinEUI->text();
    p.networkSessionKey = E_LoRa_Network_Session_Key->text();
    p.applicationSessionKey = E_LoRa_Application_Session_Key->text();
    p.applicationKey = E_LoRa_Application_Key->text();
    p.fPort = CB_LoRa_FPort->currentIndex();
    p.frequencySubBand = CB_LoRa_FrequencySubBand->currentIndex();
    p.linkCheck = E_LoRa_LNCHECK->text();

    p.serialInterface = CB_Serial_Serial->currentIndex();
    p.baudRate = CB_Serial_Baudrate->currentIndex();
    p.parity = Cb_Serial_Parity->currentIndex();
    p.stopBits = CB_Serial_StopBits->currentIndex();

    p.ipAddress = m_ip->texts();
    p.subnetMask = m_mask->texts();
    p.gateway = m_gateway->texts();
    p.gatewayEnabled = CB_Ethernet_En_GAT->isChecked();
    return p;
}

} // namespace lf
