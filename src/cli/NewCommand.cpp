/*
 * Implements the `new` command, which creates an empty configuration named NAME inside
 * PROJECTS_DIR and prints the new folder's path. The string table is loaded first, then
 * PROJECTS_DIR is checked, and only then is createConfiguration called, so any refusal can be
 * worded from that table.
 */
#include "cli/NewCommand.h"
#include "cli/CommandLine.h"
#include "cli/JsonOutput.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "lang/StringTable.h"
#include "platform/FileReading.h"
#include "session/Configurations.h"

#include <QDir>
#include <QFileInfo>

namespace lf::cli {

const CommandDeclaration &NewCommand::declaration() const {
    static const CommandDeclaration declared{
        QStringLiteral("new"),
        QStringLiteral("create the empty configuration NAME in PROJECTS_DIR as the configurator "
                       "does, and print its folder"),
        {{QStringLiteral("PROJECTS_DIR"), ValueKind::Folder},
         {QStringLiteral("NAME"), ValueKind::Text}},
        {languageFileOption(), jsonOption()},
    };
    return declared;
}

int NewCommand::run(const CommandLine &line, CliStreams &io) {
    const QString projectsFolder = line.positional(0);
    const QString name = line.positional(1);
    // The member is set to null before anything can fail, so every early return still leaves
    // "folder" in the JSON document.
    if (io.json)
        io.json->set(QStringLiteral("folder"), QJsonValue());
    // Loaded before anything else because createRefusal words a refused name from this table.
    StringTable strings;
    if (!loadStringTable(strings, line.value(QStringLiteral("language-file")), io))
        return kExitUnusable;
    // The dialog works in a PROJECTS folder it made itself; here a mistyped
    // folder must not read as a refused name.
    if (!QFileInfo(projectsFolder).isDir()) {
        // A folder the system refuses is reported with its specific reason; a path that simply
        // isn't a folder gets the plainer not-a-projects-folder message.
        if (const QString refusal = pathRefusal(projectsFolder); !refusal.isEmpty())
            return unusable(io, toolMessage(ToolMessage::CliFolderUnusable,
                                            {displayPath(projectsFolder), refusal}));
        return unusable(
            io, toolMessage(ToolMessage::CliNotProjectsFolder, {displayPath(projectsFolder)}));
    }
    const CreateOutcome outcome = createConfiguration(projectsFolder, name);
    if (outcome != CreateOutcome::Created)
        return unusable(io, createRefusal(outcome, name, strings));
    // The path is printed as joined from the arguments, without making it absolute: "proj" and "a"
    // print proj/a in native separators.
    io.out << displayPath(QDir(projectsFolder).filePath(name)) << '\n';
    if (io.json)
        io.json->set(QStringLiteral("folder"), displayPath(QDir(projectsFolder).filePath(name)));
    return kExitOk;
}

} // namespace lf::cli
