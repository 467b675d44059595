#pragma once

// The names are the indices the window's code reads; kTexts is every entry
// it takes from the string table, with its English text. The build collects
// this file into lang/TextIds.h.
#include "lang/IndexedText.h"

namespace lf::txt {

// The row operations of the rule grids.
namespace grid {
inline constexpr int kOverwriteRow = 1100;
inline constexpr int kClipboardDoesNotFit = 1101;
inline constexpr int kNothingCopied = 1102;
} // namespace grid

// "Set LoRaWAN Access": captions, column headers, hints and the messages of
// its check.
namespace ruleTables {
inline constexpr int kCaption = 1200;
inline constexpr int kSubtitle = 1201;
// OK, Cancel, Delete, Insert, Copy, Paste; each hint six indices further on.
inline constexpr int kFirstButton = 1202;
inline constexpr int kButtonHintOffset = 6;
inline constexpr int kUplinkTab = 1214;
inline constexpr int kDownlinkTab = 1215;
// Headers in grid-column order; hints in data-column order.
inline constexpr int kUplinkHeaders[] = {1216, 1217, 1218, 1219, 1220,
                                         1221, 1222, 1223, 1250, 1224};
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

// clang-format off
inline constexpr IndexedText kTexts[] = {
    // The row operations of the grids.
    {grid::kOverwriteRow, "Row Already used. Do you want to overwrite the values?"},
    {grid::kClipboardDoesNotFit, "Error in the Copy values!!! Copy a valid row before Paste it"},
    {grid::kNothingCopied, "Error!!! Copy a valid row before Paste it"},
    {kCaption, "Set LoRaWAN Access"},
    {kSubtitle, "Set LoRaWAN Access"},
    {kFirstButton, "OK"},
    {kFirstButton + 1, "Cancel"},
    {kFirstButton + 2, "Delete Row"},
    {kFirstButton + 3, "Insert Row"},
    {kFirstButton + 4, "Copy Row"},
    {kFirstButton + 5, "Paste Row"},
    {kFirstButton + kButtonHintOffset, "Confirm and save the LoRaWAN Access List"},
    {kFirstButton + kButtonHintOffset + 1, "Exit without save the LoRaWAN Access List"},
    {kFirstButton + kButtonHintOffset + 2, "Delete the Selected Row in the table"},
    {kFirstButton + kButtonHintOffset + 3, "Insert a Row in the Table"},
    {kFirstButton + kButtonHintOffset + 4, "Copy all Fields of the Selected Row"},
    {kFirstButton + kButtonHintOffset + 5, "Paste the Copied Fields in the Selected Row"},
    {kUplinkTab, "LoRaWAN Uplink"},
    {kDownlinkTab, "LoRaWAN Downlink"},
    // Column headers and hints, in index order (the name arrays above give the column order).
    {1216, "N"},
    {1217, "Enable"},
    {1218, "Start Byte"},
    {1219, "Num. Byte"},
    {1220, "On Change"},
    {1221, "On CMD"},
    {1222, "On Timer"},
    {1223, "Time (s)"},
    {1224, "Mnemonic"},
    {1225, "Enable/Disable the LoRaWAN Uplink Rule"},
    {1226, "Insert the Start Byte of LoRaWAN Uplink Rule"},
    {1227, "Insert the Number of Byte of LoRaWAN Uplink Rule"},
    {1228, "Enable/Disable the Possibility to Send the LoRaWAN Uplink when Data Change"},
    {1229, "Enable/Disable the Possibility to Send the LoRaWAN Uplink when Arrive a Commnad"},
    {1230, "Enable/Disable the Possibility to Send the LoRaWAN Uplink on timer"},
    {1231, "Insert the Time in seconds between the sending of LoRaWAN Uplink, the time Must between 30 and 86400 seconds"},
    {1232, "Insert a description of the LoRaWAN Uplink Rule"},
    {1233, "N"},
    {1234, "Enable"},
    {1235, "Start Byte"},
    {1236, "Num. Byte"},
    {1237, "Mnemonic"},
    {1238, "Enable/Disable the LoRaWAN Downlink Rule"},
    {1239, "Insert the Start Byte of LoRaWAN Downlink Rule"},
    {1240, "Insert the Number of Byte of LoRaWAN Downlink Rule"},
    {1241, "Insert a description of the LoRaWAN Downlink Rule"},
    {kPayloadSizeNotSet, "Warning!! Max Payload Size not Set Up. Set it in \"Set Communication\" section"},
    {kFaultRow, "Error row "},
    {kUplinkStartByte, "!! [LoraWAN Uplink] Start Byte must be between 0 and 1536"},
    {kUplinkNumByte, "!! [LoraWAN Uplink] Number Byte must be between 0 and "},
    {kUplinkTime, "!! [LoraWAN Uplink] Time (s) must be between 30 and 86400"},
    {kDownlinkStartByte, "!! [LoraWAN Downlink] Start Byte must be between 0 and 1536"},
    {kDownlinkNumByte, "!! [LoraWAN Downlink] Number Byte must be between 0 and "},
    {kDeleteRowQuestion, "Are you sure to delete the Row number "},
    {1250, "FPort"},
    {1251, "Port Field (1-223)"},
    {1252, "FPort"},
    {1253, "Port Field (1-223)"},
    {kUplinkFPort, "!! [LoraWAN Uplink] FPort must be between 1 and 223"},
    {kDownlinkFPort, "!! [LoraWAN Downlink] FPort must be between 1 and 223"},
};
// clang-format on
} // namespace ruleTables

// What the string table collects from this file, named after it.
inline constexpr auto &kRuleTablesWindowTexts = ruleTables::kTexts;

} // namespace lf::txt
