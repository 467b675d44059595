#pragma once

// The byte layout of the two banks the device receives. Every offset and size
// lives here, so the compiler and the decoder cannot disagree. Multi-byte
// numbers are unsigned little-endian; four-byte address groups hold the octets
// in reading order, the first octet at the lowest offset.

#include "common/BuildInfo.h"

#include <cstdint>

namespace lf::bank {

// ---------------------------------------------------------------------------
// Bank 1: the parameter bank, placed at device address 0x07000.
// ---------------------------------------------------------------------------
namespace param {

inline constexpr int kSize = 2048;

//                                        offset           size   content
inline constexpr int kFixed0 = 0;          // 4  fixed 250000
inline constexpr int kFixed4 = 4;          // 4  fixed 250000
inline constexpr int kZero8 = 8;           // 4  zero
inline constexpr int kFixed12 = 12;        // 4  fixed 9600
inline constexpr int kEthernetIp = 40;     // 4 x 1  IP address
inline constexpr int kSubnetMask = 44;     // 4 x 1  subnet mask
inline constexpr int kGateway = 48;        // 4 x 1  default gateway
inline constexpr int kFixed52 = 52;        // 2  fixed 10000
inline constexpr int kFixed54 = 54;        // 2  fixed 10001
inline constexpr int kFixed56 = 56;        // 2  fixed 10001
inline constexpr int kSerialFlag = 97;     // 1  1 when the interface is RS232
inline constexpr int kBaudRate = 400;      // 4  serial baud rate
inline constexpr int kFixed420 = 420;      // 4  fixed 19200 (with a parameter file)
inline constexpr int kParity = 424;        // 1  parity code
inline constexpr int kFixed429 = 429;      // 1  fixed 0 (with a parameter file)
inline constexpr int kStopBits = 430;      // 1  stop-bit code (index 1 stored as 2)
inline constexpr int kFixed435 = 435;      // 1  fixed 1 (with a parameter file)
inline constexpr int kDataBits = 436;      // 8 x 1  the value 8 each; 436 is the data-bit count
inline constexpr int kDhcpFlags = 1256;    // 2  bit 0 cable, bit 1 WiFi
inline constexpr int kDeviceName = 1300;   // 32 device name, zero-terminated
inline constexpr int kSecondaryDns = 1340; // 4 x 1
inline constexpr int kPrimaryDns = 1420;   // 4 x 1
inline constexpr int kLoadAddress = 1628;  // 4  bank-2 load address
inline constexpr int kVersionText = 1644;  // 8  "1.000" and three zero bytes
inline constexpr int kChecksum = 2044;     // 4  byte sum of 0 .. 2043

inline constexpr int kAddressSize = 4;
inline constexpr int kDataBitsCount = 8;
inline constexpr int kDeviceNameSize = 32;
inline constexpr int kDeviceNameMaxChars = kDeviceNameSize - 1; // the last byte stays zero
inline constexpr int kVersionTextSize = 8;

inline constexpr std::uint32_t kFixed0Value = 250000;
inline constexpr std::uint32_t kFixed4Value = 250000;
inline constexpr std::uint32_t kFixed12Value = 9600;
inline constexpr std::uint16_t kFixed52Value = 10000;
inline constexpr std::uint16_t kFixed54Value = 10001;
inline constexpr std::uint16_t kFixed56Value = 10001;
inline constexpr std::uint32_t kFixed420Value = 19200;
inline constexpr std::uint8_t kFixed429Value = 0;
inline constexpr std::uint8_t kFixed435Value = 1;
inline constexpr std::uint8_t kDataBitsValue = 8;
// The version text itself is the build's (kVersionTextBytes).
static_assert(sizeof kVersionTextBytes - 1 <= kVersionTextSize);

// IP address, mask and gateway before any parameter file is read.
inline constexpr std::uint8_t kDefaultIp[4] = {192, 168, 2, 205};
inline constexpr std::uint8_t kDefaultMask[4] = {255, 255, 255, 0};
inline constexpr std::uint8_t kDisabledGateway[4] = {255, 255, 255, 255};

// Fallbacks for octets missing from the parameter file.
inline constexpr int kIpFallback[4] = {192, 168, 0, 10};
inline constexpr int kMaskFallback[4] = {255, 255, 255, 0};
inline constexpr int kGatewayFallback[4] = {192, 168, 0, 1};
inline constexpr int kPrimaryDnsFallback[4] = {8, 8, 8, 8};
inline constexpr int kSecondaryDnsFallback[4] = {8, 8, 4, 4};

// Baud rate by the index of the parameter window's list; other indices 9600.
inline constexpr std::uint32_t kBaudTable[8] = {1200,  2400,  4800,  9600,
                                                19200, 38400, 57600, 115200};
inline constexpr std::uint32_t kBaudOutsideTable = 9600;
inline constexpr int kBaudIndexFallback = 7;

inline constexpr std::uint16_t kDhcpCableBit = 1u << 0;
inline constexpr std::uint16_t kDhcpWiFiBit = 1u << 1;

} // namespace param

// ---------------------------------------------------------------------------
// Bank 2: the access-table bank, placed at the load address.
// ---------------------------------------------------------------------------
namespace access {

inline constexpr std::uint32_t kLoadAddress = 0x80000;

inline constexpr int kSize = 8192;
inline constexpr int kSettings = 0;         // 88 settings block
inline constexpr int kSettingsSize = 88;    //    then zero up to the uplink table
inline constexpr int kUplinkTable = 1024;   // 256 x 12
inline constexpr int kDownlinkTable = 4096; // 256 x 12
inline constexpr int kTrailingZero = 7168;  // 1024 zero
inline constexpr int kTableRecords = 256;
inline constexpr int kRecordSize = 12;

// Settings block, offsets from its start.
namespace settings {
inline constexpr int kRfBand = 0;                 // 1
inline constexpr int kNetworkType = 1;            // 1  0 private, 1 public
inline constexpr int kActivationMethod = 2;       // 1  0 ABP, 1 OTAA
inline constexpr int kDataRate = 3;               // 1
inline constexpr int kDeviceAddress = 4;          // 4  in the order of the hex text
inline constexpr int kJoinEui = 8;                // 8
inline constexpr int kNetworkSessionKey = 16;     // 16
inline constexpr int kApplicationSessionKey = 32; // 16
inline constexpr int kApplicationKey = 48;        // 16
inline constexpr int kAdaptiveDataRate = 64;      // 1
inline constexpr int kTransmissionType = 65;      // 1  0 unconfirmed, 1 confirmed
inline constexpr int kPayloadSize = 66;           // 1
inline constexpr int kPortMode = 67;              // 1  0 fixed, 1 variable
inline constexpr int kTransmitInterval = 68;      // 4
inline constexpr int kUplinkTableAddress = 72;    // 4
inline constexpr int kDownlinkTableAddress = 76;  // 4
inline constexpr int kUplinkCount = 80;           // 2
inline constexpr int kDownlinkCount = 82;         // 2
inline constexpr int kFrequencySubBand = 84;      // 1
inline constexpr int kLinkCheckPeriod = 85;       // 1  minutes
inline constexpr int kReserved = 86;              // 2  zero

inline constexpr int kDeviceAddressSize = 4;
inline constexpr int kJoinEuiSize = 8;
inline constexpr int kKeySize = 16;

// Defaults before the parameter file is read.
inline constexpr std::uint8_t kDefaultDataRate = 6;
inline constexpr std::uint8_t kDefaultPayloadSize = 1;
inline constexpr std::uint32_t kDefaultTransmitInterval = 1;
inline constexpr std::uint8_t kDefaultLinkCheckPeriod = 5;
} // namespace settings

// Rule record, offsets from its start.
namespace record {
inline constexpr int kStartByte = 0; // 2
inline constexpr int kNumByte = 2;   // 2
inline constexpr int kTriggers = 4;  // 1  uplink only
inline constexpr int kPort = 5;      // 1  FPort
inline constexpr int kReserved = 6;  // 2  zero
inline constexpr int kTime = 8;      // 4  seconds, uplink only

inline constexpr std::uint8_t kOnChangeBit = 1u << 0;
inline constexpr std::uint8_t kOnCmdBit = 1u << 1;
inline constexpr std::uint8_t kOnTimerBit = 1u << 2;

inline constexpr std::uint8_t kFixedPort = 2;
inline constexpr std::uint32_t kTimeFallback = 30;
} // namespace record

} // namespace access

// The two bank files inside a configuration's bin folder (binFolderIn).
inline constexpr char kParameterBankFileName[] = "bank1.bin";
inline constexpr char kAccessBankFileName[] = "bank2.bin";

} // namespace lf::bank
