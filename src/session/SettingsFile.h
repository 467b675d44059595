#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>

namespace lf {

// The tool's own settings, remembered between runs in Linkforger.xml.
struct Settings {
    QString configurationName;
    QString lastDeviceIp = QStringLiteral("192.168.2.205");
    QString language = QStringLiteral("English");
    bool enableInternet = false;
    bool enableUpdate = false;
    bool enableJumpFieldTables = false;
    bool doubleClickAutoSize = false;

    bool operator==(const Settings &) const = default;
};

struct SettingsReading {
    Settings settings;
    // Why an existing file could not be read (then every value is a default).
    QString problem;
};

inline const QString kSettingsFileName = QStringLiteral("Linkforger.xml");

// Each value is read on its own and falls back to its default; a missing file
// gives all defaults without a problem.
SettingsReading readSettingsFile(const QString &path);
// The same for the bytes of a settings file that exists; pathForMessages
// names it in the problem.
SettingsReading parseSettingsFile(const QByteArray &bytes, const QString &pathForMessages);

// Writes the whole document anew; elements of an older file are not kept.
Status writeSettingsFile(const QString &path, const Settings &settings);

} // namespace lf
