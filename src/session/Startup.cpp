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
    const QStringList homes = parser.values(home);
    if (homes.size() > 1)
        options.problem = QStringLiteral("--home given twice");
    else if (parser.isSet(home) && (homes.isEmpty() || homes.first().isEmpty()))
        options.problem = QStringLiteral("--home needs a value");
    options.home = parser.value(home);
    options.exitWhenShown = parser.isSet(exitWhenShown);
    return options;
}

ApplicationFolder resolveApplicationFolder(const QString &home, const QString &executableFolder) {
    QString folder = home;
    if (folder.isEmpty())
        folder = qEnvironmentVariable("LINKFORGER_HOME");
    const bool chosen = !folder.isEmpty();
    if (!chosen)
        folder = executableFolder;
    return {QDir::cleanPath(QDir(folder).absolutePath()), chosen};
}

QStringList startUp(AppContext &context, const ApplicationFolder &applicationFolder) {
    QStringList problems;

    context.setApplicationFolder(applicationFolder.path);
    QStringList folderProblems;
    // A chosen folder is the user's wish: made with its parents. The
    // executable's folder is not made up.
    Status made =
        applicationFolder.chosen ? ensureFolder(context.applicationFolder, true) : Status();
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
        // Advising --home to whom gave it would send the user in a circle.
        if (!applicationFolder.chosen)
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
