/*
 * Turns the program's arguments into StartOptions, picks the working folder, and brings the
 * process-wide AppContext to its starting state. Arguments are checked in two passes over the same
 * list: QCommandLineParser collects --home and --exit-when-shown, while firstUnknownArgument walks
 * the raw words itself so that Qt's windowing options pass and anything else is refused.
 * resolveApplicationFolder picks a folder by a fixed precedence and records which rule won;
 * startUp relies on that rule to decide whether to create the folder and whether to advise --home.
 * Inside startUp each step feeds the next: folders, settings, language from the settings, then the
 * remembered configuration.
 */
#include "session/Startup.h"

#include "common/BuildInfo.h"
#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "lang/LanguageFile.h"
#include "platform/FileWriting.h"
#include "session/AppContext.h"
#include "session/Configurations.h"
#include "session/SettingsFile.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace lf {

namespace {

// Qt's own options (QGuiApplication, QApplication and the platform plugins
// of Linux), which it takes out of the arguments itself; the first ones take
// the next word as their value.
const QStringList &qtOptionsWithValue() {
    // Each of these consumes the next word as its value, so "-style fusion" passes as a pair;
    // style and stylesheet are also accepted in NAME=VALUE form further down.
    static const QStringList names{"platform",
                                   "platformpluginpath",
                                   "platformtheme",
                                   "plugin",
                                   "qwindowgeometry",
                                   "qwindowicon",
                                   "qwindowtitle",
                                   "session",
                                   "display",
                                   "geometry",
                                   "title",
                                   "icon",
                                   "name",
                                   "visual",
                                   "style",
                                   "stylesheet"};
    return names;
}

const QStringList &qtFlags() {
    // These take no value, so the word after them is checked on its own.
    static const QStringList names{"reverse", "nograb", "dograb", "widgetcount", "sync"};
    return names;
}

// The first argument that is neither the configurator's nor Qt's, with the
// reason; empty when there is none.
QString firstUnknownArgument(const QStringList &arguments) {
    // Starts at 1 because element 0 is the program itself. When a value-taking option is last, the
    // skip just runs i past the end and the loop stops.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--home")) {
            ++i; // its value, whatever it looks like (checked below)
            continue;
        }
        if (argument.startsWith(QLatin1String("--home=")) ||
            argument == QLatin1String("--exit-when-shown") || argument == QLatin1String("--help") ||
            argument == QLatin1String("-h") || argument == QLatin1String("--version"))
            continue;
        // One dash and two are treated alike: "-style" and "--style" both give the name "style". A
        // word without a dash is a positional argument, which is refused as unexpected.
        const qsizetype dashes = argument.startsWith(QLatin1String("--")) ? 2
                                 : argument.startsWith(u'-')              ? 1
                                                                          : 0;
        const QString name = argument.mid(dashes);
        if (dashes > 0 && qtOptionsWithValue().contains(name)) {
            ++i;
            continue;
        }
        if (dashes > 0 && (qtFlags().contains(name) || name.startsWith(QLatin1String("style=")) ||
                           name.startsWith(QLatin1String("stylesheet=")) ||
                           name.startsWith(QLatin1String("qmljsdebugger="))))
            continue;
        // Returns at the first offender, so only one bad argument is reported, named as given,
        // dashes included.
        return toolMessage(dashes > 0 ? ToolMessage::StartUnknownOption
                                      : ToolMessage::StartUnexpectedArgument,
                           {argument});
    }
    return {};
}

} // namespace

StartOptions parseStartOptions(const QStringList &arguments) {
    const QCommandLineOption home(QStringLiteral("home"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption exitWhenShown(QStringLiteral("exit-when-shown"));
    QCommandLineParser parser;
    parser.addOptions({home, exitWhenShown});
    // The parser's verdict on other words is not used: Qt's options are
    // known above.
    parser.parse(arguments);
    StartOptions options;
    // An unknown argument beats every other problem and returns at once, leaving help, version and
    // home at their defaults.
    if (const QString unknown = firstUnknownArgument(arguments); !unknown.isEmpty()) {
        options.problem = unknown;
        return options;
    }
    options.help =
        arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"));
    options.version = arguments.contains(QLatin1String("--version"));
    // "--home a --home b" gives two values and the twice problem; "--home=" gives one empty value
    // and the empty problem.
    const QStringList homes = parser.values(home);
    if (homes.size() > 1)
        options.problem = toolMessage(ToolMessage::StartHomeTwice);
    else if (parser.isSet(home) && (homes.isEmpty() || homes.first().isEmpty()))
        options.problem = toolMessage(ToolMessage::StartHomeEmpty);
    // Filled even when a problem was set above; with two --home values value() gives the last one.
    options.home = parser.value(home);
    options.exitWhenShown = parser.isSet(exitWhenShown);
    return options;
}

QString userDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QStringList installedDataFolders() {
    // Paths are compared cleaned, so a trailing slash or a "." part hides neither a duplicate nor
    // the user's own folder; folders that don't exist are dropped and the system's order is kept.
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
    // Every branch makes its folder absolute against the current directory: a relative "--home
    // data" started in /tmp gives /tmp/data.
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
    // Either sign suffices: an existing PROJECTS folder, or a plain file with the marker's name; a
    // folder with that name does not count.
    if (QFileInfo(executable.filePath(QStringLiteral("PROJECTS"))).isDir() ||
        QFileInfo(executable.filePath(kPortableMarkerName)).isFile())
        return {absolute(executableFolder), FolderRule::Portable};
    return {absolute(userFolder), FolderRule::UserData};
}

QString workingFolderLine(const QString &applicationFolder) {
    return toolMessage(ToolMessage::WorkingFolder, {QDir::toNativeSeparators(applicationFolder)});
}

QString versionText(const QString &program, const QString &applicationFolder) {
    // Three lines, each ending in a newline; the first is the program name and version separated
    // by one space.
    return program + u' ' + kVersionText + u'\n' +
           toolMessage(ToolMessage::SoftwareCodeLine, {kSoftwareCode}) + u'\n' +
           workingFolderLine(applicationFolder) + u'\n';
}

QStringList startUp(AppContext &context, const ApplicationFolder &applicationFolder) {
    QStringList problems;

    // Set before any of the context's folders or the settings path is read below.
    context.setApplicationFolder(applicationFolder.path);
    QStringList folderProblems;
    // The executable's folder is not made up; any other is made with its parents.
    Status made = applicationFolder.madeWhenMissing()
                      ? ensureFolder(context.applicationFolder, true)
                      : Status();
    // When the application folder itself cannot be made its subfolders are not tried, so the user
    // sees one reason rather than four.
    if (!made) {
        folderProblems << made.error() + u'.';
    } else {
        for (const QString &folder :
             {context.masterFolder, context.projectsFolder, context.languageFolder}) {
            // Subfolders are made without parents; each failure is collected and the loop goes on
            // to the next one.
            if (made = ensureFolder(folder, false); !made)
                folderProblems << made.error() + u'.';
        }
    }
    // All folder problems become a single entry joined by newlines, with the --home advice last
    // only for the Portable and UserData rules.
    if (!folderProblems.isEmpty()) {
        if (applicationFolder.advisesHome())
            folderProblems << toolMessage(ToolMessage::FolderAdvice);
        problems << folderProblems.join(u'\n');
    }

    context.settings.configurationName.clear();
    context.lastReadBack = true;

    const SettingsReading reading = readSettingsFile(context.settingsFilePath());
    // Every setting is replaced, by the file's value or its default, even when the file could not
    // be read.
    context.settings = reading.settings;
    // The wording depends on whether the file's place could take a new file: checkSaveTarget
    // chooses between the two messages.
    if (!reading.problem.isEmpty()) {
        // A device or a FIFO in its place is never replaced: no promise
        // of a new file then.
        const bool kept = checkSaveTarget(context.settingsFilePath()).ok();
        problems << toolMessage(kept ? ToolMessage::SettingsUnreadable
                                     : ToolMessage::SettingsNotKept,
                                {reading.problem});
    }

    // Uses the language just read from the settings, so it must follow the read; a failure is
    // reported and start-up goes on.
    const Status language =
        Select_Language(context.strings, context.settings.language, context.languageFolders());
    if (!language) {
        problems << toolMessage(ToolMessage::LanguageUnreadable, {language.error()});
    }

    // A remembered name whose folder is gone opens nothing but stays set, so it
    // is written back unchanged.
    const QString onDisk =
        findConfigurationFolder(context.projectsFolder, context.settings.configurationName);
    // An empty result, for an empty name or a folder not found, leaves no active configuration.
    if (!onDisk.isEmpty())
        openConfiguration(context, onDisk);
    else
        context.activeConfigurationFolder.clear();

    // The caller receives the problems in the order folders, settings, language.
    context.rowClipboard.clear();
    return problems;
}

} // namespace lf
