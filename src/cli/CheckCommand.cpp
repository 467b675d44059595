#include "cli/CheckCommand.h"
#include "cli/CommandLine.h"
#include "cli/JsonOutput.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "image/ConfigurationCheck.h"
#include "lang/LanguageFile.h"
#include "params/DevEuiFile.h"
#include "platform/FileReading.h"
#include "session/ProjectFiles.h"

#include <QDir>
#include <QFileInfo>

namespace lf::cli {

const CommandDeclaration &CheckCommand::declaration() const {
    static const CommandDeclaration declared{
        QStringLiteral("check"),
        QStringLiteral("print every fault of the configuration in CONFIG_DIR, in the language of "
                       "FILE (English by default)"),
        {{QStringLiteral("CONFIG_DIR"), ValueKind::Folder}},
        {languageFileOption(), jsonOption()},
    };
    return declared;
}

int CheckCommand::run(const CommandLine &line, CliStreams &io) {
    const QString folder = line.positional(0);
    if (io.json)
        io.json->set(QStringLiteral("folder"), displayPath(folder));
    if (!QFileInfo(folder).isDir()) {
        // "No such folder" only when nothing is there and nothing is in the
        // way of looking (a folder on the way that may not be searched).
        if (const QString refusal = pathRefusal(folder); !refusal.isEmpty())
            return unusable(io, toolMessage(ToolMessage::CliCannotCheckBecause,
                                            {displayPath(folder), refusal}));
        return unusable(io,
                        toolMessage(QFileInfo::exists(folder) ? ToolMessage::CliCannotCheckNotFolder
                                                              : ToolMessage::CliCannotCheckNoFolder,
                                    {displayPath(folder)}));
    }

    StringTable strings;
    if (!loadStringTable(strings, line.value(QStringLiteral("language-file")), io))
        return kExitUnusable;

    // The faults of every file first: they are what refuses a save and a
    // compile.
    const ProjectDocuments documents =
        readProjectDocuments(parameterFileIn(folder), ruleFileIn(folder));
    const ConfigurationFindings found = checkConfiguration(documents, strings);
    // The report goes into one text, written at once; with --json into the
    // document alone.
    QString report;
    for (const QString &message : found.faults) {
        if (io.json)
            io.json->addError(message);
        else
            (report += message) += u'\n';
    }
    if (!found.usable) {
        io.out << report;
        io.out.flush();
        return unusable(io, found.usable.error());
    }
    // The DevEUI changes nothing the device receives; the export needs it.
    // Without a parameter file there is nothing to export yet, and no
    // warning is told (the defaults' neither).
    QStringList warnings = found.warnings;
    if (documents.parameters) {
        if (const std::optional<QString> devEui = devEuiWarning(folder))
            warnings << *devEui;
    }
    if (io.json) {
        for (const QString &message : warnings)
            io.json->addWarning(message);
    } else {
        // Each warning written straight into the report behind its prefix.
        const ToolMessageFiller warning(ToolMessage::CliWarning, 1);
        for (const QString &message : warnings) {
            warning.appendTo(report, {message});
            report += u'\n';
        }
    }
    io.out << report;
    return found.faults.isEmpty() ? kExitOk : kExitFaults;
}

} // namespace lf::cli
