#pragma once

// The string-table indices that the code reads, named and grouped by the
// window that shows them. The numbers are the contract with translators'
// language files: never renumber one. The English texts: BuiltinTexts.cpp.

namespace lf::txt {

// The main window and its steps.
namespace main {
inline constexpr int kBegin = 0;
inline constexpr int kFirstStep = 1; // "Step 1" .. "Step 8" follow one another
inline constexpr int kNoConfiguration = 9;
inline constexpr int kUseStep1 = 10;
inline constexpr int kOpenedConfiguration = 11;
inline constexpr int kInfoHint = 12;
inline constexpr int kOptionsHint = 13;
inline constexpr int kCloseHint = 14;
inline constexpr int kNew = 15;
inline constexpr int kOpen = 16;
inline constexpr int kUpdateDevice = 17;
inline constexpr int kProjectNotValid = 18;
inline constexpr int kSetCommunication = 20;
inline constexpr int kSetLoRaWANAccess = 21;
inline constexpr int kNewHint = 22;
inline constexpr int kOpenHint = 23;
inline constexpr int kSetCommunicationHint = 24;
inline constexpr int kSetLoRaWANAccessHint = 25;
inline constexpr int kUpdateDeviceHint = 26;
// The payload check of Step 4.
inline constexpr int kPayloadCheckFailed = 30;
} // namespace main

// "Create New Configuration".
namespace newProject {
inline constexpr int kCaption = 100;
inline constexpr int kSubtitle = 101;
inline constexpr int kNameLabel = 102;
inline constexpr int kOk = 103;
inline constexpr int kCancel = 104;
inline constexpr int kNameNotValid = 105;
inline constexpr int kAlreadyExists = 106;
inline constexpr int kNameEmpty = 107;
inline constexpr int kNameHint = 108;
inline constexpr int kOkHint = 109;
inline constexpr int kCancelHint = 110;
} // namespace newProject

// "Open Configuration".
namespace openConf {
inline constexpr int kCaption = 200;
inline constexpr int kSubtitle = 201;
inline constexpr int kListLabel = 202;
inline constexpr int kOk = 203;
inline constexpr int kCancel = 204;
inline constexpr int kListHint = 205;
inline constexpr int kOkHint = 206;
inline constexpr int kCancelHint = 207;
} // namespace openConf

// "Software Options": its pages, the connection options with the version
// check, and the table settings.
namespace options {
inline constexpr int kCaption = 300;
inline constexpr int kSubtitle = 301;
inline constexpr int kLanguagePage = 302;
inline constexpr int kConnectionPage = 303;
inline constexpr int kSelectedLanguage = 304;
inline constexpr int kPage = 305; // "Page " + number + kPageOf + count
inline constexpr int kPageOf = 306;
inline constexpr int kPrevious = 307;
inline constexpr int kNext = 308;
inline constexpr int kEnableInternet = 309;
inline constexpr int kCheckAtStart = 310;
inline constexpr int kCheckNow = 311;
inline constexpr int kOk = 312;
inline constexpr int kCancel = 313;
inline constexpr int kNewVersion = 314;
inline constexpr int kNoUpdate = 315;
// kChangeLanguage + old + kChangeLanguageTo + new + kChangeLanguageEnd
inline constexpr int kChangeLanguage = 316;
inline constexpr int kChangeLanguageTo = 317;
inline constexpr int kChangeLanguageEnd = 318;
inline constexpr int kSoftwareSettingsPage = 319;
inline constexpr int kEnterJumps = 320;
inline constexpr int kAutoSizeColumns = 321;
} // namespace options

// "Set Communication": captions, hints and the messages of its check. A
// caption's hint, where it has one, is the next index unless said otherwise.
namespace parGen {
inline constexpr int kCaption = 400;
inline constexpr int kSubtitle = 401;
inline constexpr int kOk = 402;
inline constexpr int kCancel = 403;
inline constexpr int kOkHint = 404;
inline constexpr int kCancelHint = 405;

inline constexpr int kEthernetConnectionPanel = 2906;
inline constexpr int kLoRaPanel = 406;
inline constexpr int kSerialPanel = 741;
inline constexpr int kEthernetPanel = 436;

inline constexpr int kDeviceName = 2907;
inline constexpr int kDhcpCable = 2909;
inline constexpr int kDhcpWiFi = 2911;
inline constexpr int kEnableDns = 2913;
inline constexpr int kPrimaryDns = 2915;
inline constexpr int kPrimaryDnsFirstHint = 2916; // four octet hints
inline constexpr int kSecondaryDns = 2920;
inline constexpr int kSecondaryDnsFirstHint = 2921;

inline constexpr int kRfBand = 407;
inline constexpr int kNetworkType = 409;
inline constexpr int kActivationMethod = 411;
inline constexpr int kDeviceAddress = 413;
inline constexpr int kJoinEui = 415;
inline constexpr int kNetworkSessionKey = 417;
inline constexpr int kApplicationSessionKey = 419;
inline constexpr int kApplicationKey = 421;
inline constexpr int kAdaptiveDataRate = 483;
inline constexpr int kDataRate = 485;
inline constexpr int kTransmissionType = 487;
inline constexpr int kPayloadSize = 489;
inline constexpr int kFPort = 491;
inline constexpr int kFrequencySubBand = 2904;
inline constexpr int kLinkCheck = 2933;

inline constexpr int kSerialInterface = 742;
inline constexpr int kBaudRate = 744;
inline constexpr int kParity = 746;
inline constexpr int kStopBits = 748;

inline constexpr int kIp = 437;
inline constexpr int kIpFirstHint = 438;
inline constexpr int kSubnetMask = 442;
inline constexpr int kSubnetMaskFirstHint = 443;
inline constexpr int kGateway = 447;
inline constexpr int kGatewayFirstHint = 449;
// Ports of other models of the family; their rows stay hidden here.
inline constexpr int kTcpPort = 459;
inline constexpr int kUdpPort = 461;

// The check on OK; an octet's message follows the first one of its group.
inline constexpr int kPrimaryDnsFirstFault = 2925;
inline constexpr int kSecondaryDnsFirstFault = 2929;
inline constexpr int kRfBandEmpty = 493;
inline constexpr int kNetworkTypeEmpty = 494;
inline constexpr int kDataRateEmpty = 495;
inline constexpr int kTransmissionTypeEmpty = 496;
inline constexpr int kPayloadSizeRange = 497; // "%d" is the band's maximum
inline constexpr int kActivationMethodEmpty = 499;
inline constexpr int kLinkCheckRange = 2935;
inline constexpr int kIpFirstFault = 465;
inline constexpr int kSubnetMaskFirstFault = 469;
inline constexpr int kGatewayFirstFault = 473;
inline constexpr int kStopBitsWithParity = 750;
} // namespace parGen

// "Set LoRaWAN Access": captions, column headers, hints and the messages of
// its check.
namespace setAccess {
inline constexpr int kCaption = 1200;
inline constexpr int kSubtitle = 1201;
// OK, Cancel, Delete, Insert, Copy, Paste; each hint six indices further on.
inline constexpr int kFirstButton = 1202;
inline constexpr int kButtonHintOffset = 6;
inline constexpr int kUplinkTab = 1214;
inline constexpr int kDownlinkTab = 1215;
// Headers in grid-column order; hints in data-column order.
inline constexpr int kUplinkHeaders[] = {1216, 1217, 1218, 1219, 1220, 1221, 1222, 1223, 1250, 1224};
inline constexpr int kDownlinkHeaders[] = {1233, 1234, 1235, 1236, 1252, 1237};
inline constexpr int kUplinkHints[] = {1225, 1226, 1227, 1228, 1229, 1230, 1231, 1251, 1232};
inline constexpr int kDownlinkHints[] = {1238, 1239, 1240, 1253, 1241};

inline constexpr int kPayloadSizeNotSet = 1242;
inline constexpr int kDeleteRowQuestion = 1249; // followed by the row number

// A fault: kFaultRow + row number + the fault's text.
inline constexpr int kFaultRow = 1243;
inline constexpr int kUplinkStartByte = 1244;
inline constexpr int kUplinkNumByte = 1245; // followed by the bound
inline constexpr int kUplinkTime = 1246;
inline constexpr int kDownlinkStartByte = 1247;
inline constexpr int kDownlinkNumByte = 1248; // followed by the bound
inline constexpr int kUplinkFPort = 1254;
inline constexpr int kDownlinkFPort = 1255;
} // namespace setAccess

// "Update Device by Ethernet (UDP)".
namespace boot {
inline constexpr int kCaption = 1002;
inline constexpr int kSubtitle = 1003;
inline constexpr int kIpAddress = 1006;
inline constexpr int kUpdateOption = 1014;
inline constexpr int kFirstOption = 1015; // the three items follow one another
inline constexpr int kReadBack = 1018;
inline constexpr int kCancel = 1019;
inline constexpr int kUpdate = 1020;
inline constexpr int kFirstOctetHint = 1021; // four hints
inline constexpr int kOptionsHint = 1032;
inline constexpr int kReadBackHint = 1033;
inline constexpr int kCancelHint = 1034;
inline constexpr int kUpdateHint = 1035;
inline constexpr int kDeviceNotFound = 1036;
inline constexpr int kCheckTheAddress = 1037;
} // namespace boot

// The row operations of the rule grids.
namespace grid {
inline constexpr int kOverwriteRow = 1100;
inline constexpr int kClipboardDoesNotFit = 1101;
inline constexpr int kNothingCopied = 1102;
} // namespace grid

} // namespace lf::txt
