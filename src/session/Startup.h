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
};
StartOptions parseStartOptions(const QStringList &arguments);

// The folder the tool works in: the --home folder, else LINKFORGER_HOME, else
// the executable's folder.
QString resolveApplicationFolder(const QString &home, const QString &executableFolder);

// Start-up of the process-wide values, in order: folders (MASTER, PROJECTS and
// LANGUAGE created when missing), settings file, string table for the
// remembered language, remembered configuration reopened when its folder
// exists, project file paths. Returns the problems to tell the user once.
QStringList startUp(AppContext &context, const QString &applicationFolder);

} // namespace lf
