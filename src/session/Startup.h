#pragma once

#include <QString>
#include <QStringList>

namespace lf {

struct AppContext;

// The configurator's own command-line options. Anything else on the command
// line is ignored, as the windowing system's options are.
struct StartOptions {
    QString home;               // --home DIR
    bool exitWhenShown = false; // --exit-when-shown: end once the main window has painted
    // Why the options cannot be used (--home empty or given twice); empty
    // when they can.
    QString problem;
};
StartOptions parseStartOptions(const QStringList &arguments);

struct ApplicationFolder {
    QString path;
    // Chosen by --home or LINKFORGER_HOME rather than the executable's folder:
    // then it is made when missing, and no start-up notice advises choosing it.
    bool chosen = false;
};

// The folder the tool works in: the --home folder, else LINKFORGER_HOME, else
// the executable's folder.
ApplicationFolder resolveApplicationFolder(const QString &home, const QString &executableFolder);

// Start-up of the process-wide values, in order: folders (a chosen
// application folder made with its parents, then MASTER, PROJECTS and LANGUAGE
// created when missing), settings file, string table for the remembered
// language, remembered configuration reopened when its folder exists.
// Returns the problems to tell the user once.
QStringList startUp(AppContext &context, const ApplicationFolder &applicationFolder);

} // namespace lf
