#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The DevEUI is the device's own identity, which the network server needs to
// know it by. ParGen.xml has no element for it (its elements are the device's
// contract), so it is kept in a file of its own in the configuration folder:
// one line of 16 hexadecimal digits in capitals.

namespace lf {

inline const QString kDevEuiFileName = QStringLiteral("DevEUI.txt");
inline constexpr int kDevEuiDigits = 16;

QString devEuiFileIn(const QString &configurationFolder);

// The DevEUI as the tool keeps it: blanks, ":" and "-" and a leading "0x"
// taken out as from a paste, letters in capitals. Fails (saying what it
// needs) unless exactly 16 hexadecimal digits are left.
Result<QString> checkedDevEui(const QString &text);

// The file's bytes for a checked DevEUI.
QByteArray devEuiFileContent(const QString &devEui);

// Nothing when the folder has no DevEUI file (none given yet). A file that
// cannot be read, or whose line is not a DevEUI, fails with its path.
Result<std::optional<QString>> readDevEui(const QString &configurationFolder);

// Writes the file atomically and synced (text checked by checkedDevEui
// first); an empty text removes it, so that a field cleared by the user is
// no longer exported.
Status saveDevEui(const QString &configurationFolder, const QString &text);

// What `check` says about the DevEUI of the configuration in folder: nothing
// when DevEUI.txt holds one; else that the configuration cannot be exported to
// a network server until one is given, and where to give it. A file that
// cannot be read or holds no DevEUI is named with its reason. Never a fault:
// the device receives the same either way.
std::optional<QString> devEuiWarning(const QString &configurationFolder);

} // namespace lf
