#include "session/Startup.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "lang/LanguageFile.h"
#include "session/AppContext.h"
#include "session/Configurations.h"
#include "session/SettingsFile.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace lf {

StartOptions parseStartOptions(const QStringList &arguments) {
    const QCommandLineOption home(QStringLiteral("home"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption exitWhenShown(QStringLiteral("exit-when-shown"));
    QCommandLineParser parser;
    parser.addOptions({home, exitWhenShown});
    // Unknown options are no error here: they may be the windowing system's.
    parser.parse(arguments);
    StartOptions options;
    const QStringList homes = parser.values(home);
    if (homes.size() > 1)
        options.problem = toolMessage(ToolMessage::StartHomeTwice);
    else if (parser.isSet(home) && (homes.isEmpty() || homes.first().isEmpty()))
        options.problem = toolMessage(ToolMessage::StartHomeEmpty);
    options.home = parser.value(home);
    options.exitWhenShown = parser.isSet(exitWhenShown);
    return options;
}

QString userDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QStringList installedDataFolders() {
    const QString own = QDir::cleanPath(userDataFolder());
    QStringList folders;
    for (const QString &folder :
         QStandardPaths::standardLocations(QStandardPaths::AppDataLocation)) {
        const QString clean = QDir::cleanPath(folder);
        if (clean != own && !folders.contains(clean) && QFileInfo(clean).isDir())
            folders << clean;
    }
    return folders;
}

ApplicationFolder resolveApplicationFolder(const QString &home, const QString &executableFolder,
                                           const QString &userFolder) {
    const auto absolute = [](const QString &folder) {
        return QDir::cleanPath(QDir(folder).absolutePath());
    };
    if (!home.isEmpty())
        return {absolute(home), FolderRule::HomeOption};
    if (const QString environment = qEnvironmentVariable("LINKFORGER_HOME"); !environment.isEmpty())
        return {absolute(environment), FolderRule::Environment};
    // A copy unpacked where the user may write keeps everything beside the
    // executable, as does the build tree (the build writes its marker).
    const QDir executable(executableFolder);
    if (QFileInfo(executable.filePath(QStringLiteral("PROJECTS"))).isDir() ||
        QFileInfo(executable.filePath(kPortableMarkerName)).isFile())
        return {absolute(executableFolder), FolderRule::Portable};
    return {absolute(userFolder), FolderRule::UserData};
}

QString workingFolderLine(const QString &applicationFolder) {
    return toolMessage(ToolMessage::WorkingFolder, {QDir::toNativeSeparators(applicationFolder)});
}

QStringList startUp(AppContext &context, const ApplicationFolder &applicationFolder) {
    QStringList problems;

    context.setApplicationFolder(applicationFolder.path);
    QStringList folderProblems;
    // The executable's folder is not made up; any other is made with its parents.
    Status made = applicationFolder.madeWhenMissing()
                      ? ensureFolder(context.applicationFolder, true)
                      : Status();
    if (!made) {
        folderProblems << made.error() + u'.';
    } else {
        for (const QString &folder :
             {context.masterFolder, context.projectsFolder, context.languageFolder}) {
            if (made = ensureFolder(folder, false); !made)
                folderProblems << made.error() + u'.';
        }
    }
    if (!folderProblems.isEmpty()) {
        if (applicationFolder.advisesHome())
            folderProblems << toolMessage(ToolMessage::FolderAdvice);
        problems << folderProblems.join(u'\n');
    }

    context.settings.configurationName.clear();
    context.lastReadBack = true;

    const SettingsReading reading = readSettingsFile(context.settingsFilePath());
    context.settings = reading.settings;
    if (!reading.problem.isEmpty()) {
        problems << toolMessage(ToolMessage::SettingsUnreadable, {reading.problem});
    }

    const Status language =
        Select_Language(context.strings, context.settings.language, context.languageFolders());
    if (!language) {
        problems << toolMessage(ToolMessage::LanguageUnreadable, {language.error()});
    }

    // A remembered name whose folder is gone opens nothing but stays set, so it
    // is written back unchanged.
    const QString onDisk =
        findConfigurationFolder(context.projectsFolder, context.settings.configurationName);
    if (!onDisk.isEmpty())
        openConfiguration(context, onDisk);
    else
        context.activeConfigurationFolder.clear();

    context.rowClipboard.clear();
    return problems;
}

} // namespace lf
