#pragma once

#include "lang/StringTable.h"
#include "platform/Services.h"
#include "session/SettingsFile.h"
#include "session/Startup.h"
#include "session/VersionCheck.h"

#include <QString>
#include <QStringList>

namespace lf {

// The process-wide values that every window reads and writes. One instance
// lives from start to end of the process; windows get it in their constructor.
struct AppContext {
    // Folders: the application folder and the three beside it.
    QString applicationFolder;
    // The rule of the order that gave it: whether it is made when missing
    // and whether a folder that cannot be made comes with advice.
    FolderRule applicationFolderRule = FolderRule::Portable;
    QString masterFolder;
    QString projectsFolder;
    QString languageFolder;
    // The installed data folders (read-only, for example /usr/share/linkforger):
    // their LANGUAGE and MASTER come after the user's own, whose files of the
    // same name win. Empty unless the program sets them.
    QStringList installedDataFolders;

    // A configuration is open exactly when activeConfigurationFolder is not
    // empty. The configuration name (settings.configurationName) may stay set
    // without an open folder (a remembered name whose folder is gone); it is
    // still written back then.
    QString activeConfigurationFolder;

    // The values kept in the settings file: configuration name, last device
    // address, language and the four options.
    Settings settings;

    // Kept only for the run.
    int lastUpdateOption = 0;
    bool lastReadBack = true;
    // How long each version check of the windows waits for the service
    // (tests shorten it).
    int versionCheckLimitMs = kVersionCheckLimitMs;

    StringTable strings;
    QStringList rowClipboard;
    Services services;

    bool isConfigurationOpen() const { return !activeConfigurationFolder.isEmpty(); }

    // The project files of the open configuration; empty while none is open.
    QString parameterFilePath() const;
    QString ruleFilePath() const;

    // Sets the folders from the application folder.
    void setApplicationFolder(const QString &folder);
    // The user's LANGUAGE, then that of each installed data folder.
    QStringList languageFolders() const;
    // The user's MASTER, then that of each installed data folder.
    QStringList masterFolders() const;
    QString settingsFilePath() const;
};

} // namespace lf
