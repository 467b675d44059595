#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace lf {

struct AppContext;
class StringTable;

// Configurations are the folders directly under PROJECTS. Their names compare
// ignoring ASCII letter case on every system, so a project folder behaves the
// same when copied between machines.

// A name that is exactly one folder name: not empty, no "/" or "\", not "."
// or "..". Anything else could reach outside PROJECTS.
bool isSingleFolderName(const QString &name);

// The on-disk spelling of the configuration folder whose name equals name when
// case is ignored; empty when there is none.
QString findConfigurationFolder(const QString &projectsFolder, const QString &name);

// The rule for the name of a new configuration, wherever one is typed (Step 1,
// `new`, a row of `batch`): one folder name that is not hidden (no leading
// dot, which also keeps names off the tool's own work folders), has no blank
// at either end and no dot at its end (Windows drops those, so "TEST " and
// "TEST." would be "TEST", and a blank name shows as an empty line), and holds
// no control character. Folders already there open whatever their name.
bool isNewConfigurationName(const QString &name);

enum class CreateOutcome { Created, EmptyName, AlreadyExists, NotCreatable, NameTooLong };

// The string-table message for a refused creation (a name too long is "not
// valid").
int messageIndex(CreateOutcome outcome);

// What a refused creation of name tells the user: the string table's message,
// for a name too long with its length and the limit.
QString createRefusal(CreateOutcome outcome, const QString &name, const StringTable &strings);

// The checks of a name typed for a new configuration, without creating it:
// Created when the name may be used, NotCreatable when it breaks the rule of
// isNewConfigurationName.
CreateOutcome checkNewConfigurationName(const QString &projectsFolder, const QString &name);

// The folders of a projects folder (hidden ones too) as listed once, by their
// names with ASCII case ignored: for checking many new names at once, as
// checkNewConfigurationName checks one.
class FolderNames {
public:
    static FolderNames listed(const QString &projectsFolder);
    bool contains(const QString &name) const;

private:
    QSet<QString> m_folded;
};

// checkNewConfigurationName against a listing made before.
CreateOutcome checkNewConfigurationName(const FolderNames &taken, const QString &name);

// Creates PROJECTS/name and its bin subfolder.
CreateOutcome createConfiguration(const QString &projectsFolder, const QString &name);

// The configuration folders, hidden ones left out, sorted ignoring case.
QStringList listConfigurations(const QString &projectsFolder);

// Index of the first entry equal to name ignoring ASCII case, or -1.
int indexIgnoringAsciiCase(const QStringList &entries, const QString &name);

// Makes name the open configuration (its folder as spelled on disk when it
// exists) and recomputes the project file paths; an empty name closes it.
void openConfiguration(AppContext &context, const QString &name);

// The name of the open configuration's folder; empty when none is open.
QString activeConfigurationName(const AppContext &context);

} // namespace lf
