#pragma once

// The names are the indices the window's code reads; kTexts is every entry
// it takes from the string table, with its English text. The build collects
// this file into lang/TextIds.h.
#include "lang/IndexedText.h"

namespace lf::txt {

// "Open Configuration".
namespace openConfiguration {
inline constexpr int kCaption = 200;
inline constexpr int kSubtitle = 201;
inline constexpr int kListLabel = 202;
inline constexpr int kOk = 203;
inline constexpr int kCancel = 204;
inline constexpr int kListHint = 205;
inline constexpr int kOkHint = 206;
inline constexpr int kCancelHint = 207;

// clang-format off
inline constexpr IndexedText kTexts[] = {
    {kCaption, "Open Configuration"},
    {kSubtitle, "Open an Existing Configuration"},
    {kListLabel, "List of Avaliable Configurations"},
    {kOk, "OK"},
    {kCancel, "Cancel"},
    {kListHint, "Select from this list the configuration to open"},
    {kOkHint, "Open the Selected Configuration"},
    {kCancelHint, "Cancel open of Configuration"},
};
// clang-format on
} // namespace openConfiguration

// What the string table collects from this file, named after it.
inline constexpr auto &kOpenConfigurationDialogTexts = openConfiguration::kTexts;

} // namespace lf::txt
