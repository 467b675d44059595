/*
 * Derives the paths the program works with from the application folder and the open configuration.
 * The project file paths stay empty while no configuration is open. Each folder list puts the
 * user's own folder first, followed by those of the installed data folders.
 */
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
    // The folder is made absolute and cleaned, so every derived path stays valid whatever the
    // working directory. For example "app/" in /home/u becomes /home/u/app, and masterFolder
    // becomes /home/u/app/MASTER.
    applicationFolder = QDir::cleanPath(QDir(folder).absolutePath());
    const QDir dir(applicationFolder);
    masterFolder = dir.filePath(QStringLiteral("MASTER"));
    projectsFolder = dir.filePath(QStringLiteral("PROJECTS"));
    languageFolder = dir.filePath(QStringLiteral("LANGUAGE"));
}

namespace {

// The installed folders follow the user's own in the order given. A cleaned path already in the
// list is skipped, so an installed root equal to the application folder does not list its folder
// twice.
QStringList withInstalled(const QString &own, const QStringList &installed, const QString &name) {
    QStringList folders{own};
    for (const QString &root : installed) {
        const QString folder = QDir::cleanPath(QDir(root).filePath(name));
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

} // namespace

QStringList AppContext::languageFolders() const {
    return withInstalled(languageFolder, installedDataFolders, QStringLiteral("LANGUAGE"));
}

QStringList AppContext::masterFolders() const {
    return withInstalled(masterFolder, installedDataFolders, QStringLiteral("MASTER"));
}

QString AppContext::settingsFilePath() const {
    return QDir(applicationFolder).filePath(kSettingsFileName);
}

} // namespace lf
