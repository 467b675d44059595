#pragma once

// The names are the indices the window's code reads; kTexts is every entry
// it takes from the string table, with its English text. The build collects
// this file into lang/TextIds.h.
#include "lang/IndexedText.h"

namespace lf::txt {

// The main window and its steps.
namespace mainWindow {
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
inline constexpr int kNewVersionLink = 19;
inline constexpr int kSetCommunication = 20;
inline constexpr int kSetLoRaWANAccess = 21;
inline constexpr int kNewHint = 22;
inline constexpr int kOpenHint = 23;
inline constexpr int kSetCommunicationHint = 24;
inline constexpr int kSetLoRaWANAccessHint = 25;
inline constexpr int kUpdateDeviceHint = 26;
// The payload check of Step 4.
inline constexpr int kPayloadCheckFailed = 30;

// clang-format off
inline constexpr IndexedText kTexts[] = {
    {kBegin, "Begin"},
    {kFirstStep, "Step 1"},
    {kFirstStep + 1, "Step 2"},
    {kFirstStep + 2, "Step 3"},
    {kFirstStep + 3, "Step 4"},
    // Steps 5 to 8 belong to other models: hidden labels.
    {kFirstStep + 4, "Step 5", Seen::Hidden},
    {kFirstStep + 5, "Step 6", Seen::Hidden},
    {kFirstStep + 6, "Step 7", Seen::Hidden},
    {kFirstStep + 7, "Step 8", Seen::Hidden},
    {kNoConfiguration, "None Configuration Opened "},
    {kUseStep1, "Use Step1 to open or create new configuration"},
    {kOpenedConfiguration, "Opened Configuration of the Converter : "},
    {kInfoHint, "Information"},
    {kOptionsHint, "Options"},
    {kCloseHint, "Close Configurator"},
    {kNew, "New Configuration"},
    {kOpen, "Open Configuration"},
    {kUpdateDevice, "Update Device UDP"},
    {kProjectNotValid, "Error! Project not Valid"},
    {kNewVersionLink, "New Version Available. Click Here for more Details"},
    {kSetCommunication, "Set Communication"},
    {kSetLoRaWANAccess, "Set LoRaWAN Access"},
    {kNewHint, "Create a new configuration for the device"},
    {kOpenHint, "Open an exists configuration"},
    {kSetCommunicationHint, "Set the main parameters of Protocols"},
    {kSetLoRaWANAccessHint, "Set the Rules in Uplink and Downlink for LoRaWAN"},
    {kUpdateDeviceHint, "Update the actual Firmware and/or Configuration in the device"},
    {kPayloadCheckFailed, "Error in configuration, Num. Byte not conformed with Max Payload Size"},
};
// clang-format on
} // namespace mainWindow

// What the string table collects from this file, named after it.
inline constexpr auto &kMainWindowTexts = mainWindow::kTexts;

} // namespace lf::txt
