#pragma once

#include <QString>
#include <QStringList>

namespace lf {

struct AppContext;

// The configurator's own command-line options, read from the program's
// arguments as they come (before Qt takes its own out), so that a wrong
// argument is refused before anything needs a display. Qt's options of the
// windowing system (-platform NAME, -style NAME, -display D, -geometry G...,
// with one dash or two) pass; any other argument is refused.
struct StartOptions {
    QString home;               // --home DIR
    bool exitWhenShown = false; // --exit-when-shown: end once the main window has painted
    bool help = false;          // --help, -h
    bool version = false;       // --version
    // Why the options cannot be used (--home empty or given twice, an
    // unknown argument, named); empty when they can.
    QString problem;
};
StartOptions parseStartOptions(const QStringList &arguments);

// Which rule of the order gave the working folder.
enum class FolderRule {
    HomeOption,  // --home DIR
    Environment, // LINKFORGER_HOME
    Portable,    // the executable's folder, holding PROJECTS or a file "portable"
    UserData,    // the per-user data folder of the platform
};

struct ApplicationFolder {
    QString path;
    FolderRule rule = FolderRule::Portable;
    // Every folder but the executable's is made, with its parents, when
    // missing: the user asked for it, or it is the user's own data folder.
    bool madeWhenMissing() const { return rule != FolderRule::Portable; }
    // A folder that cannot be made comes with the advice of --home, unless the
    // user gave it: that would send the user in a circle.
    bool advisesHome() const {
        return rule == FolderRule::Portable || rule == FolderRule::UserData;
    }
};

// The name of the marker file that makes the executable's folder a portable copy.
inline const QString kPortableMarkerName = QStringLiteral("portable");

// The per-user data folder (QStandardPaths::AppDataLocation, for example
// ~/.local/share/linkforger); the application's name must be "linkforger".
QString userDataFolder();

// The installed, read-only data folders (for example /usr/share/linkforger)
// that exist, in the system's order, without the user's own data folder.
QStringList installedDataFolders();

// The folder the tool works in, in this order: the --home folder, else
// LINKFORGER_HOME, else the executable's folder when it holds a PROJECTS
// folder or a file "portable", else userFolder.
ApplicationFolder resolveApplicationFolder(const QString &home, const QString &executableFolder,
                                           const QString &userFolder = userDataFolder());

// What --version and the About box say of the working folder.
QString workingFolderLine(const QString &applicationFolder);

// What --version of both programs prints: "PROGRAM VERSION" first (what a
// manual page's footer and a packager read), then the software code and the
// working folder.
QString versionText(const QString &program, const QString &applicationFolder);

// Start-up of the process-wide values, in order: folders (the application
// folder made with its parents unless it is the executable's, then MASTER,
// PROJECTS and LANGUAGE created when missing), settings file, string table for
// the remembered language, remembered configuration reopened when its folder
// exists.
// Returns the problems to tell the user once.
QStringList startUp(AppContext &context, const ApplicationFolder &applicationFolder);

} // namespace lf
