#pragma once

#include <QString>
#include <QStringList>

namespace lf {

struct AppContext;

// The folder the tool works in: --home DIR, else LINKFORGER_HOME, else the
// executable's folder. Removes --home and its value from arguments.
QString resolveApplicationFolder(QStringList &arguments, const QString &executableFolder);

// Start-up of the process-wide values, in order: folders (MASTER, PROJECTS and
// LANGUAGE created when missing), settings file, string table for the
// remembered language, remembered configuration reopened when its folder
// exists, project file paths. Returns the problems to tell the user once.
QStringList startUp(AppContext &context, const QString &applicationFolder);

} // namespace lf
