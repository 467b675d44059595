#pragma once

// The element names of ParGen.xml, for every reader and writer of the file:
// the parameter file itself, the rule window's port settings and the bank
// compiler. A name is the contract with stored projects: never change one.

#include <QLatin1String>

#include <array>

namespace lf::pargen {

using Name = QLatin1String;
using OctetNames = std::array<Name, 4>;

inline constexpr Name kRoot{"Par_Gen"};

// Ethernet connection
inline constexpr Name kDeviceName{"Eth_Conn_Device_Name"};
inline constexpr Name kDhcpCable{"Eth_Conn_DHCP_Cable"};
inline constexpr Name kDhcpWiFi{"Eth_Conn_DHCP_WiFi"};
inline constexpr Name kEnableDns{"Eth_Conn_Enable_DNS"};
inline constexpr OctetNames kPrimaryDns{Name("Eth_Conn_Primary_DNS1"), Name("Eth_Conn_Primary_DNS2"),
                                        Name("Eth_Conn_Primary_DNS3"), Name("Eth_Conn_Primary_DNS4")};
inline constexpr OctetNames kSecondaryDns{
    Name("Eth_Conn_Secondary_DNS1"), Name("Eth_Conn_Secondary_DNS2"),
    Name("Eth_Conn_Secondary_DNS3"), Name("Eth_Conn_Secondary_DNS4")};

// LoRaWAN
inline constexpr Name kRfBand{"LoRa_RF_Band"};
inline constexpr Name kNetworkType{"LoRa_Network_Type"};
inline constexpr Name kAdaptiveDataRate{"LoRa_Adaptive_DataRate"};
inline constexpr Name kDataRate{"LoRa_DataRate"};
inline constexpr Name kTransmissionType{"LoRa_Transmission_Type"};
inline constexpr Name kPayloadSize{"LoRa_Payload_Size"};
inline constexpr Name kActivationMethod{"LoRa_Activation_Method"};
inline constexpr Name kDeviceAddress{"LoRa_Device_Address"};
inline constexpr Name kJoinEui{"LoRa_JoinEUI"};
inline constexpr Name kNetworkSessionKey{"LoRa_Network_Session_Key"};
inline constexpr Name kApplicationSessionKey{"LoRa_Application_Session_Key"};
inline constexpr Name kApplicationKey{"LoRa_Application_Key"};
inline constexpr Name kFPort{"LoRa_FPort"};
inline constexpr Name kFrequencySubBand{"LoRa_Frequency_SubBand"};
inline constexpr Name kLinkCheck{"LoRa_LNCHECK"};
// Read by the bank compiler only; the parameter window never writes it.
inline constexpr Name kTransmitInterval{"LoRa_Transmit_Interval"};

// Ethernet
inline constexpr OctetNames kIp{Name("Ethernet_IP1"), Name("Ethernet_IP2"), Name("Ethernet_IP3"),
                                Name("Ethernet_IP4")};
inline constexpr OctetNames kSubnetMask{Name("Ethernet_SM1"), Name("Ethernet_SM2"),
                                        Name("Ethernet_SM3"), Name("Ethernet_SM4")};
inline constexpr OctetNames kGateway{Name("Ethernet_GAT1"), Name("Ethernet_GAT2"),
                                     Name("Ethernet_GAT3"), Name("Ethernet_GAT4")};
inline constexpr Name kGatewayEnabled{"Ethernet_EN_GAT"};

// Serial: list positions, not texts.
inline constexpr Name kSerialInterface{"SERIAL_SERIAL"};
inline constexpr Name kBaudRate{"SERIAL_BAUDRATE"};
inline constexpr Name kParity{"SERIAL_PARITY"};
inline constexpr Name kStopBits{"SERIAL_STOPBITS"};

} // namespace lf::pargen
