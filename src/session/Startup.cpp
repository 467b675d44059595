#include "session/Startup.h"

#include "session/AppContext.h"
#include "session/Configurations.h"
#include "session/SettingsFile.h"
#include "common/AtomicFile.h"
#include "lang/ULanguage.h"

#include <QDir>

namespace lf {

QString resolveApplicationFolder(QStringList &arguments, const QString &executableFolder) {
    QString folder;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--home") && i + 1 < arguments.size()) {
            folder = arguments.at(i + 1);
            arguments.remove(i, 2);
            break;
        }
        if (argument.startsWith(QLatin1String("--home="))) {
            folder = argument.mid(7);
            arguments.remove(i);
            break;
        }
    }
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
        folderProblems << QStringLiteral(
            "Start the configurator with --home DIR, or set LINKFORGER_HOME, to work in a folder "
            "where it may write.");
        problems << folderProblems.join(u'\n');
    }

    context.configurationName.clear();
    context.lastReadBack = true;

    const SettingsReading reading = readSettingsFile(context.settingsFilePath());
    context.applySettings(reading.settings);
    if (!reading.problem.isEmpty()) {
        problems << QStringLiteral("The settings could not be read, so the defaults are used; the "
                                   "file is written anew "
                                   "when the configurator closes.\n%1")
                        .arg(reading.problem);
    }

    const Status language =
        Select_Language(context.strings, context.language, context.languageFolder);
    if (!language) {
        problems << QStringLiteral(
                        "The language file could not be read, so the English texts are used.\n%1")
                        .arg(language.error());
    }

    // A remembered name whose folder is gone opens nothing but stays set, so it
    // is written back unchanged.
    const QString onDisk =
        findConfigurationFolder(context.projectsFolder, context.configurationName);
    if (!onDisk.isEmpty())
        openConfiguration(context, onDisk);
    else
        context.activeConfigurationFolder.clear();

    context.setFiles();
    context.rowClipboard.clear();
    return problems;
}

} // namespace lf
