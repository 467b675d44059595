#pragma once

// The names of LoRaWAN_SetAccess.xml, for every reader and writer of the
// file: the rule tables, the payload check and the bank compiler. A name is
// the contract with stored projects: never change one.

#include <QLatin1String>

#include <array>

namespace lf::rulefile {

using Name = QLatin1String;

inline constexpr Name kRoot{"LoRaWAN_Set_Access"};
inline constexpr Name kUplinkList{"LoRaWAN_Uplink"};
inline constexpr Name kDownlinkList{"LoRaWAN_Downlink"};
inline constexpr Name kRow{"row"};

// The attributes of a row.
inline constexpr Name kEnable{"Enable"};
inline constexpr Name kStartByte{"StartByte"};
inline constexpr Name kNumByte{"NumByte"};
inline constexpr Name kOnChange{"OnChange"};
inline constexpr Name kOnCmd{"OnCMD"};
inline constexpr Name kOnTimer{"OnTimer"};
inline constexpr Name kTime{"Time"};
inline constexpr Name kFPort{"FPort"};
inline constexpr Name kMnemonic{"Mnemonic"};

// The attributes of each list in the order a row writes them, which is also
// the order of the grid's data columns.
inline constexpr std::array<Name, 9> kUplinkAttributes{
    kEnable, kStartByte, kNumByte, kOnChange, kOnCmd, kOnTimer, kTime, kFPort, kMnemonic};
inline constexpr std::array<Name, 5> kDownlinkAttributes{kEnable, kStartByte, kNumByte, kFPort,
                                                         kMnemonic};

} // namespace lf::rulefile
