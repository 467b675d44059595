#pragma once

// The names are the indices the window's code reads; kTexts is every entry
// it takes from the string table, with its English text. The build collects
// this file into lang/TextIds.h.
#include "lang/IndexedText.h"

namespace lf::txt {

// "Create New Configuration".
namespace newConfiguration {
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

// clang-format off
inline constexpr IndexedText kTexts[] = {
    {kCaption, "Create New Configuration"},
    {kSubtitle, "Create New Configuration"},
    {kNameLabel, "Name of the new Configuration"},
    {kOk, "OK"},
    {kCancel, "Cancel"},
    {kNameNotValid, "Error! Name project is not valid"},
    {kAlreadyExists, "Error! Name project is not valid because directory already exists"},
    {kNameEmpty, "Error! Name Project is not valid"},
    {kNameHint, "Insert here the name of new configuration"},
    {kOkHint, "Confirm the Name of new Configuration"},
    {kCancelHint, "Cancel the New Configuration"},
};
// clang-format on
} // namespace newConfiguration

// What the string table collects from this file, named after it.
inline constexpr auto &kNewConfigurationDialogTexts = newConfiguration::kTexts;

} // namespace lf::txt
