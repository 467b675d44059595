#pragma once

#include "lang/StringTable.h"
#include "platform/Services.h"

#include <QString>
#include <QStringList>

namespace lf {

struct Settings;

// The process-wide values that every window reads and writes. One instance
// lives from start to end of the process; windows get it in their constructor.
struct AppContext {
    // Folders: the application folder and the three beside it.
    QString applicationFolder;
    QString masterFolder;
    QString projectsFolder;
    QString languageFolder;

    // A configuration is open exactly when activeConfigurationFolder is not
    // empty; the name may stay set without an open folder (remembered name
    // whose folder is gone), and it is still written back then.
    QString configurationName;
    QString activeConfigurationFolder;
    QString parameterFilePath;
    QString ruleFilePath;

    // Kept in the settings file.
    QString lastDeviceIp = QStringLiteral("192.168.2.205");
    QString language = QStringLiteral("English");
    bool enableInternet = false;
    bool enableUpdate = false;
    bool enableJumpFieldTables = false;
    bool doubleClickAutoSize = false;

    // Kept only for the run.
    int lastUpdateOption = 0;
    bool lastReadBack = true;

    StringTable strings;
    QStringList rowClipboard;
    Services services;

    bool isConfigurationOpen() const { return !activeConfigurationFolder.isEmpty(); }

    // Recomputes the project file paths from the active configuration folder.
    void setFiles();
    // Sets the folders from the application folder.
    void setApplicationFolder(const QString &folder);
    QString settingsFilePath() const;

    void applySettings(const Settings &settings);
    Settings settings() const;
};

} // namespace lf
