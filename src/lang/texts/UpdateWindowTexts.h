#pragma once

// The names are the indices the window's code reads; kTexts is every entry
// it takes from the string table, with its English text. The build collects
// this file into lang/TextIds.h.
#include "lang/IndexedText.h"

namespace lf::txt {

// "Update Device by Ethernet (UDP)".
namespace updateWindow {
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

// clang-format off
inline constexpr IndexedText kTexts[] = {
    {kCaption, "Update Device by Ethernet (UDP)"},
    {kSubtitle, "Update Device Using the Ethernet Port"},
    {kIpAddress, "Insert the IP Address of Device"},
    {kUpdateOption, "Select Update Options"},
    {kFirstOption, "Firmware + Configuration"},
    {kFirstOption + 1, "Firmware"},
    {kFirstOption + 2, "Configuration"},
    {kReadBack, "Read Back"},
    {kCancel, "Cancel"},
    {kUpdate, "Execute Update Firmware"},
    {kFirstOctetHint, "Insert first byte of IP Address"},
    {kFirstOctetHint + 1, "Insert second byte of IP Address"},
    {kFirstOctetHint + 2, "Insert third byte of IP Address"},
    {kFirstOctetHint + 3, "Insert fourth byte of IP Address"},
    {kOptionsHint, "Select the operation to do in update"},
    {kReadBackHint, "Enable or disable the possibility to read back the Firmware/Configuration"},
    {kCancelHint, "Exit without to do the Update"},
    {kUpdateHint, "Start the update of Device"},
    {kDeviceNotFound, "Device Not Found!"},
    {kCheckTheAddress, "Error!!! Check the Ip Address"},
};
// clang-format on
} // namespace updateWindow

// What the string table collects from this file, named after it.
inline constexpr auto &kUpdateWindowTexts = updateWindow::kTexts;

} // namespace lf::txt
