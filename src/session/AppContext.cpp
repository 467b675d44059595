#include "session/AppContext.h"

#include "session/SettingsFile.h"

#include <QDir>

namespace lf {

void AppContext::setFiles() {
    const QDir folder(activeConfigurationFolder);
    parameterFilePath = activeConfigurationFolder.isEmpty()
                            ? QString()
                            : folder.filePath(QStringLiteral("ParGen.xml"));
    ruleFilePath = activeConfigurationFolder.isEmpty()
                       ? QString()
                       : folder.filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
}

void AppContext::setApplicationFolder(const QString &folder) {
    applicationFolder = QDir::cleanPath(QDir(folder).absolutePath());
    const QDir dir(applicationFolder);
    masterFolder = dir.filePath(QStringLiteral("MASTER"));
    projectsFolder = dir.filePath(QStringLiteral("PROJECTS"));
    languageFolder = dir.filePath(QStringLiteral("LANGUAGE"));
}

QString AppContext::settingsFilePath() const {
    return QDir(applicationFolder).filePath(kSettingsFileName);
}

void AppContext::applySettings(const Settings &s) {
    configurationName = s.projectName;
    lastDeviceIp = s.ipAddress;
    language = s.language;
    enableInternet = s.enableInternet;
    enableUpdate = s.enableUpdate;
    enableJumpFieldTables = s.enableJumpFieldTables;
    doubleClickAutoSize = s.doubleClickAutoSize;
}

Settings AppContext::settings() const {
    Settings s;
    s.projectName = configurationName;
    s.ipAddress = lastDeviceIp;
    s.language = language;
    s.enableInternet = enableInternet;
    s.enableUpdate = enableUpdate;
    s.enableJumpFieldTables = enableJumpFieldTables;
    s.doubleClickAutoSize = doubleClickAutoSize;
    return s;
}

} // namespace lf
