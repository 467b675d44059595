#include "session/Startup.h"

#include "common/AtomicFile.h"
#include "common/ToolMessages.h"
#include "lang/ULanguage.h"
#include "session/AppContext.h"
#include "session/Configurations.h"
#include "session/SettingsFile.h"

#include <QCommandLineParser>
#include <QDir>

namespace lf {

StartOptions parseStartOptions(const QStringList &arguments) {
    const QCommandLineOption home(QStringLiteral("home"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption exitWhenShown(QStringLiteral("exit-when-shown"));
    QCommandLineParser parser;
    parser.addOptions({home, exitWhenShown});
    // Unknown options are no error here: they may be the windowing system's.
    parser.parse(arguments);
    StartOptions options;
    options.home = parser.value(home);
    options.exitWhenShown = parser.isSet(exitWhenShown);
    return options;
}

QString resolveApplicationFolder(const QString &home, const QString &executableFolder) {
    QString folder = home;
    if (folder.isEmpty())
        folder = qEnvironmentVariable("LINKFORGER_HOME");
    if (folder.isEmpty())
        folder = executableFolder;
    return QDir::cleanPath(QDir(folder).absolutePath());
}

QStringList startUp(AppContext &context, const QString &applicationFolder) {
    QStringList problems;

    context.setApplicationFolder(applicationFolder);
    QStringList folderProblems;
    for (const QString &folder :
         {context.masterFolder, context.projectsFolder, context.languageFolder}) {
        // One level: a missing application folder is not made up here.
        if (const Status made = ensureFolder(folder, false); !made)
            folderProblems << made.error() + u'.';
    }
    if (!folderProblems.isEmpty()) {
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
        Select_Language(context.strings, context.settings.language, context.languageFolder);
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
