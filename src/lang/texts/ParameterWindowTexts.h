/*
 * Names the string-table indices that the Set Communication window reads and declares each of them
 * in kTexts with its English text. The indices lie in three blocks: 400 to 499, 741 to 750 and
 * 2904 to 2935. A name gives one entry of a block, and its neighbours are reached by adding to it:
 * a caption's hint at +1, and an octet's hint or fault at +0 to +3. Each name here has its entry
 * in kTexts. The four TCP and UDP entries are the only ones declared Hidden.
 */
#pragma once

// The names are the indices the window's code reads; kTexts is every entry
// it takes from the string table, with its English text. The build collects
// this file into lang/TextIds.h.
#include "lang/IndexedText.h"

namespace lf::txt {

// "Set Communication": captions, hints and the messages of its check. A
// caption's hint, where it has one, is the next index unless said otherwise.
namespace parameterWindow {
// The dialog's own texts fill 400 to 405 in a row: caption, subtitle, OK, Cancel, then the OK hint
// at 404 and the Cancel hint at 405.
inline constexpr int kCaption = 400;
inline constexpr int kSubtitle = 401;
inline constexpr int kOk = 402;
inline constexpr int kCancel = 403;
inline constexpr int kOkHint = 404;
inline constexpr int kCancelHint = 405;

// Panel titles have no hint of their own: the index after each is the first field's caption, as
// 2906 is followed by the device name at 2907.
inline constexpr int kEthernetConnectionPanel = 2906;
// 406 is followed at once by the RF band caption at 407.
inline constexpr int kLoRaPanel = 406;
// 741 is followed by the serial interface caption at 742, whose English text is also "Serial".
inline constexpr int kSerialPanel = 741;
// 436 comes right before the IP caption at 437.
inline constexpr int kEthernetPanel = 436;

// Each of these four captions has its hint at +1: the device name uses 2907 and 2908, and DHCP for
// cable uses 2909 and 2910.
inline constexpr int kDeviceName = 2907;
inline constexpr int kDhcpCable = 2909;
inline constexpr int kDhcpWiFi = 2911;
inline constexpr int kEnableDns = 2913;
// 2915 has no hint of its own at +1, because 2916 is already the first octet hint of the primary
// DNS.
inline constexpr int kPrimaryDns = 2915;
// The hint for octet n is kPrimaryDnsFirstHint + n - 1, so the fourth is 2919, right before
// kSecondaryDns at 2920.
inline constexpr int kPrimaryDnsFirstHint = 2916; // four octet hints
inline constexpr int kSecondaryDns = 2920;
// The secondary DNS hints fill 2921 to 2924, and the DNS fault messages start right after them at
// 2925.
inline constexpr int kSecondaryDnsFirstHint = 2921;

// Captions from 407 to 421 step by two, each with its hint at +1: from the RF band at 407/408 up
// to the application key at 421/422.
inline constexpr int kRfBand = 407;
inline constexpr int kNetworkType = 409;
inline constexpr int kActivationMethod = 411;
inline constexpr int kDeviceAddress = 413;
inline constexpr int kJoinEui = 415;
inline constexpr int kNetworkSessionKey = 417;
inline constexpr int kApplicationSessionKey = 419;
inline constexpr int kApplicationKey = 421;
// The LoRaWAN panel continues at 483 with the same caption and hint pairs. It ends with the FPort
// pair at 491/492, just before the first empty-field message at 493.
inline constexpr int kAdaptiveDataRate = 483;
inline constexpr int kDataRate = 485;
inline constexpr int kTransmissionType = 487;
inline constexpr int kPayloadSize = 489;
inline constexpr int kFPort = 491;
// 2904 and its hint at 2905 sit just below the Ethernet connection panel at 2906.
inline constexpr int kFrequencySubBand = 2904;
// The caption at 2933, its hint at 2934 and its range message at 2935 follow the secondary DNS
// faults, which end at 2932.
inline constexpr int kLinkCheck = 2933;

// The serial captions 742, 744, 746 and 748 each carry their hint at +1. The stop-bits hint at 749
// is followed by its fault at 750.
inline constexpr int kSerialInterface = 742;
inline constexpr int kBaudRate = 744;
inline constexpr int kParity = 746;
inline constexpr int kStopBits = 748;

// Here kIp + 1 (438) is already the first octet hint instead of a caption hint, and the four octet
// hints fill 438 to 441.
inline constexpr int kIp = 437;
inline constexpr int kIpFirstHint = 438;
// Same layout as the IP address: caption at 442, octet hints at 443 to 446.
inline constexpr int kSubnetMask = 442;
inline constexpr int kSubnetMaskFirstHint = 443;
// The gateway caption keeps its own enable/disable hint at 448, so its octet hints start one index
// later and fill 449 to 452.
inline constexpr int kGateway = 447;
inline constexpr int kGatewayFirstHint = 449;
// Ports of other models of the family; their rows stay hidden here.
inline constexpr int kTcpPort = 459;
// The TCP entries (459, 460) and UDP entries (461, 462) are declared Hidden with a single space as
// their text, so they are in hiddenTextIndices and never in shownTextIndices.
inline constexpr int kUdpPort = 461;

// The check on OK; an octet's message follows the first one of its group.
inline constexpr int kPrimaryDnsFirstFault = 2925;
// Octet n of the primary DNS reports 2925 + n - 1, and octet n of the secondary DNS reports 2929 +
// n - 1, so a bad second secondary octet gives 2930.
inline constexpr int kSecondaryDnsFirstFault = 2929;
// There is one message for each LoRaWAN choice that must not be left empty: 493 to 496, then the
// activation method at 499.
inline constexpr int kRfBandEmpty = 493;
inline constexpr int kNetworkTypeEmpty = 494;
inline constexpr int kDataRateEmpty = 495;
inline constexpr int kTransmissionTypeEmpty = 496;
inline constexpr int kPayloadSizeRange = 497; // "%d" is the band's maximum
inline constexpr int kActivationMethodEmpty = 499;
// 2935 sits right after the link-check hint at 2934, and its English text states the range of 5 to
// 60 minutes.
inline constexpr int kLinkCheckRange = 2935;
// IP octet n reports 465 + n - 1, so a bad third octet gives 467. The subnet mask and gateway
// groups follow at 469 and 473, four entries each.
inline constexpr int kIpFirstFault = 465;
inline constexpr int kSubnetMaskFirstFault = 469;
inline constexpr int kGatewayFirstFault = 473;
// 750 comes right after the stop-bits hint at 749.
inline constexpr int kStopBitsWithParity = 750;

// clang-format off
inline constexpr IndexedText kTexts[] = {
    {kCaption, "Set Communication"},
    {kSubtitle, "Set Communication Setting"},
    {kOk, "OK"},
    {kCancel, "Cancel"},
    {kOkHint, "Confirm and Save the current configuration"},
    {kCancelHint, "Exit and Discard the current configuration"},
    // The LoRaWAN panel.
    {kLoRaPanel, "LoRaWAN"},
    {kRfBand, "RF Band"},
    {kRfBand + 1, "Select the RF Band of LoRaWAN"},
    {kNetworkType, "Network Type"},
    {kNetworkType + 1, "Select the Network Type of LoRaWAN"},
    {kActivationMethod, "Activation Method"},
    {kActivationMethod + 1, "Select the Activation Method of LoRaWAN"},
    {kDeviceAddress, "Device Address"},
    {kDeviceAddress + 1, "Insert the Device Address of LoRaWAN (4 Byte in Hexadecimal) [DevAddr]"},
    {kJoinEui, "JoinEUI"},
    {kJoinEui + 1, "Insert the JoinEUI (8 Byte in Hexadecimal) ex Application Identifier [AppEUI]"},
    {kNetworkSessionKey, "Network Session Key"},
    {kNetworkSessionKey + 1, "Insert the Network Session Key of LoRaWAN (16 Byte in Hexadecimal) [NwkSKey]"},
    {kApplicationSessionKey, "Application Session Key"},
    {kApplicationSessionKey + 1, "Insert the Application Session Key of LoRaWAN (16 Byte in Hexadecimal) [AppSKey]"},
    {kApplicationKey, "Application Key"},
    {kApplicationKey + 1, "Insert the Application Key of LoRaWAN (16 Byte in Hexadecimal). Insert the same AppKEY of LoRaWAN Gateway [AppKey]"},
    // The Ethernet panel.
    {kEthernetPanel, "Ethernet"},
    {kIp, "IP Address"},
    {kIpFirstHint, "Insert First byte of IP Address"},
    {kIpFirstHint + 1, "Insert Second byte of IP Address"},
    {kIpFirstHint + 2, "Insert Third byte of IP Address"},
    {kIpFirstHint + 3, "Insert Fourth byte of IP Address"},
    {kSubnetMask, "SubNet Mask"},
    {kSubnetMaskFirstHint, "Insert First byte of SubNet Mask"},
    {kSubnetMaskFirstHint + 1, "Insert Second byte of SubNet Mask"},
    {kSubnetMaskFirstHint + 2, "Insert Third byte of SubNet Mask"},
    {kSubnetMaskFirstHint + 3, "Insert Fourth byte of SubNet Mask"},
    {kGateway, "Gateway"},
    {kGateway + 1, "Enable/disable the Default Gateway"},
    {kGatewayFirstHint, "Insert First byte of Default Gateway"},
    {kGatewayFirstHint + 1, "Insert Second byte of Default Gateway"},
    {kGatewayFirstHint + 2, "Insert Third byte of Default Gateway"},
    {kGatewayFirstHint + 3, "Insert Fourth byte of Default Gateway"},
    // Ports of other models: hidden rows, no text of their own here.
    {kTcpPort, " ", Seen::Hidden},
    {kTcpPort + 1, " ", Seen::Hidden},
    {kUdpPort, " ", Seen::Hidden},
    {kUdpPort + 1, " ", Seen::Hidden},
    {kIpFirstFault, "Error Ethernet!! IP Address 1 must be between 0 and 255"},
    {kIpFirstFault + 1, "Error Ethernet!! IP Address 2 must be between 0 and 255"},
    {kIpFirstFault + 2, "Error Ethernet!! IP Address 3 must be between 0 and 255"},
    {kIpFirstFault + 3, "Error Ethernet!! IP Address 4 must be between 0 and 255"},
    {kSubnetMaskFirstFault, "Error Ethernet!! SubNet Mask 1 must be between 0 and 255"},
    {kSubnetMaskFirstFault + 1, "Error Ethernet!! SubNet Mask 2 must be between 0 and 255"},
    {kSubnetMaskFirstFault + 2, "Error Ethernet!! SubNet Mask 3 must be between 0 and 255"},
    {kSubnetMaskFirstFault + 3, "Error Ethernet!! SubNet Mask 4 must be between 0 and 255"},
    {kGatewayFirstFault, "Error Ethernet!! GATEWAY IP 1 must be between 0 and 255"},
    {kGatewayFirstFault + 1, "Error Ethernet!! GATEWAY IP 2 must be between 0 and 255"},
    {kGatewayFirstFault + 2, "Error Ethernet!! GATEWAY IP 3 must be between 0 and 255"},
    {kGatewayFirstFault + 3, "Error Ethernet!! GATEWAY IP 4 must be between 0 and 255"},
    // The LoRaWAN panel, continued.
    {kAdaptiveDataRate, "Adaptive DataRate"},
    {kAdaptiveDataRate + 1, "Enable/Disable the Adaptive Datarate"},
    {kDataRate, "DataRate"},
    {kDataRate + 1, "Select the DataRate"},
    {kTransmissionType, "Transmission Type"},
    {kTransmissionType + 1, "Select the Transmission Type, Confirmed or Unconfirmed"},
    {kPayloadSize, "Max Payload Size"},
    {kPayloadSize + 1, "Dimension of Payload Size"},
    {kFPort, "Port Field"},
    {kFPort + 1, "FPort"},
    {kRfBandEmpty, "Error LoRa!! RF Band cannot be empty"},
    {kNetworkTypeEmpty, "Error LoRa!! Network Type cannot be empty"},
    {kDataRateEmpty, "Error LoRa!! DataRate cannot be empty"},
    {kTransmissionTypeEmpty, "Error LoRa!! Transmission Type cannot be empty"},
    {kPayloadSizeRange, "Error LoRa!! Payload Size must be between 1 and %d"},
    {kActivationMethodEmpty, "Error LoRa!! Activation Method cannot be empty"},
    // The serial panel.
    {kSerialPanel, "Serial"},
    {kSerialInterface, "Serial"},
    {kSerialInterface + 1, "Select the Serial to use (RS232 or RS485)"},
    {kBaudRate, "Baudrate"},
    {kBaudRate + 1, "Select Baudrate to use in serial"},
    {kParity, "Parity"},
    {kParity + 1, "Select Parity to use in serial"},
    {kStopBits, "Stop Bits"},
    {kStopBits + 1, "Select Stop Bits to use in serial, the two stop bits can used only with None Parity"},
    {kStopBitsWithParity, "Error Serial!! Two Stop Bits can be selected only with None Parity"},
    // The Ethernet connection panel and the sub-band of the LoRaWAN panel.
    {kFrequencySubBand, "Frequency Sub-Band"},
    {kFrequencySubBand + 1, "Select the Sub-Band Frequency"},
    {kEthernetConnectionPanel, "Ethernet Connection"},
    {kDeviceName, "Device Name (Hostname)"},
    {kDeviceName + 1, "Insert the Device Name (hostname)"},
    {kDhcpCable, "Obtain an IP Address Automatically (DHCP for Cable Connection)"},
    {kDhcpCable + 1, "Obtain an IP Address Automatically from server DHCP for the connection via Cable"},
    {kDhcpWiFi, "Obtain an IP Address Automatically (DHCP for Wi-Fi Connection)"},
    {kDhcpWiFi + 1, "Obtain an IP Address Automatically from server DHCP for the connection via Wi-Fi"},
    {kEnableDns, "Enable DNS"},
    {kEnableDns + 1, "Enable/Disable the DNS"},
    {kPrimaryDns, "Primary DNS"},
    {kPrimaryDnsFirstHint, "Insert First byte of Primary DNS"},
    {kPrimaryDnsFirstHint + 1, "Insert Second byte of Primary DNS"},
    {kPrimaryDnsFirstHint + 2, "Insert Third byte of Primary DNS"},
    {kPrimaryDnsFirstHint + 3, "Insert Fourth byte of Primary DNS"},
    {kSecondaryDns, "Secondary DNS"},
    {kSecondaryDnsFirstHint, "Insert First byte of Secondary DNS"},
    {kSecondaryDnsFirstHint + 1, "Insert Second byte of Secondary DNS"},
    {kSecondaryDnsFirstHint + 2, "Insert Third byte of Secondary DNS"},
    {kSecondaryDnsFirstHint + 3, "Insert Fourth byte of Secondary DNS"},
    {kPrimaryDnsFirstFault, "Error Primary DNS!! DNS 1 must be between 0 and 255"},
    {kPrimaryDnsFirstFault + 1, "Error Primary DNS!! DNS 2 must be between 0 and 255"},
    {kPrimaryDnsFirstFault + 2, "Error Primary DNS!! DNS 3 must be between 0 and 255"},
    {kPrimaryDnsFirstFault + 3, "Error Primary DNS!! DNS 4 must be between 0 and 255"},
    {kSecondaryDnsFirstFault, "Error Secondary DNS!! DNS 1 must be between 0 and 255"},
    {kSecondaryDnsFirstFault + 1, "Error Secondary DNS!! DNS 2 must be between 0 and 255"},
    {kSecondaryDnsFirstFault + 2, "Error Secondary DNS!! DNS 3 must be between 0 and 255"},
    {kSecondaryDnsFirstFault + 3, "Error Secondary DNS!! DNS 4 must be between 0 and 255"},
    {kLinkCheck, "LNCHECK every xx min"},
    {kLinkCheck + 1, "Insert the LNCHECK expressed in minutes (from 5 to 60 minutes)"},
    {kLinkCheckRange, "Error LoRa!! LNCHECK must be between 5 and 60 minutes"},
};
// clang-format on
} // namespace parameterWindow

// What the string table collects from this file, named after it.
inline constexpr auto &kParameterWindowTexts = parameterWindow::kTexts;

} // namespace lf::txt
