#pragma once

// The names are the indices the window's code reads; kTexts is every entry
// it takes from the string table, with its English text. The build collects
// this file into lang/TextIds.h.
#include "lang/IndexedText.h"

namespace lf::txt {

// "Software Options" and the update check.
namespace options {
inline constexpr int kCaption = 300;
inline constexpr int kSubtitle = 301;
inline constexpr int kLanguagePage = 302;
inline constexpr int kConnectionPage = 303;
inline constexpr int kSelectedLanguage = 304; // followed by the language
inline constexpr int kPage = 305;             // "Page " n " / " pages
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
// "Do you want to change the Language from " old " to " new "?"
inline constexpr int kChangeLanguageFrom = 316;
inline constexpr int kChangeLanguageTo = 317;
inline constexpr int kChangeLanguageEnd = 318;
inline constexpr int kSettingsPage = 319;
inline constexpr int kJumpWithEnter = 320;
inline constexpr int kAutoSize = 321;

// clang-format off
inline constexpr IndexedText kTexts[] = {
    {kCaption, "Software Options"},
    {kSubtitle, "Software Options"},
    {kLanguagePage, "Language"},
    {kConnectionPage, "Connection Options"},
    {kSelectedLanguage, "Selected Language : "},
    {kPage, "Page "},
    {kPageOf, " / "},
    {kPrevious, "Previous"},
    {kNext, "Next"},
    {kEnableInternet, "Enable Internet Connection"},
    {kCheckAtStart, "Check Software Update at Start of Program"},
    {kCheckNow, "Check Available Update"},
    {kOk, "OK"},
    {kCancel, "Cancel"},
    {kNewVersion, "New Version Available. Click Here for more Details"},
    {kNoUpdate, "No Update Available"},
    {kChangeLanguageFrom, "Do you want to change the Language from "},
    {kChangeLanguageTo, " to "},
    {kChangeLanguageEnd, "?"},
    {kSettingsPage, "Software Settings"},
    {kJumpWithEnter, "Jump into next field in the tables by pressing the Enter Key"},
    {kAutoSize, "Enable Auto Size of Table Columns by Double Click"},
};
// clang-format on
} // namespace options

// What the string table collects from this file, named after it.
inline constexpr auto &kOptionsDialogTexts = options::kTexts;

} // namespace lf::txt
