#include "session/AppContext.h"

#include "session/ProjectFiles.h"

#include <QDir>

namespace lf {

QString AppContext::parameterFilePath() const {
    return isConfigurationOpen() ? parameterFileIn(activeConfigurationFolder) : QString();
}

QString AppContext::ruleFilePath() const {
    return isConfigurationOpen() ? ruleFileIn(activeConfigurationFolder) : QString();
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

} // namespace lf
