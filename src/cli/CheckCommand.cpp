#include "cli/CheckCommand.h"
#include "cli/CommandLine.h"
#include "cli/RuleTableChecker.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "lang/LanguageFile.h"
#include "params/HexKeys.h"
#include "params/ParameterFile.h"
#include "params/ParameterValidation.h"
#include "platform/DocumentFiles.h"
#include "session/ProjectFiles.h"

#include <QDir>
#include <QFileInfo>

namespace lf::cli {

Result<CheckFindings> ParameterFileChecker::check(const ProjectDocuments &files,
                                                  const StringTable &strings) const {
    if (!files.parametersRead)
        return Result<CheckFindings>::failure(files.parametersRead.error());
    const ParameterSet parameters =
        files.parameters ? readParameters(files.parameters->root()) : defaultParameters();
    CheckFindings findings;
    for (const ParameterFault &fault : checkParameters(parameters, strings))
        findings.faults << fault.message;
    for (const HexKeyShortfall &shortfall : hexKeyShortfalls(parameters))
        findings.warnings << hexKeyShortfallText(shortfall, strings);
    return findings;
}

CheckCommand::CheckCommand() {
    // The order of the checkers is the order of the report.
    m_checkers.push_back(std::make_unique<ParameterFileChecker>());
    m_checkers.push_back(std::make_unique<RuleTableChecker>());
}

const CommandDeclaration &CheckCommand::declaration() const {
    static const CommandDeclaration declared{
        QStringLiteral("check"),
        QStringLiteral("print every fault of the configuration in CONFIG_DIR, in the language of "
                       "FILE (English by default)"),
        {{QStringLiteral("CONFIG_DIR"), ValueKind::Folder}},
        {languageFileOption()},
    };
    return declared;
}

int CheckCommand::run(const CommandLine &line, CliStreams &io) {
    const QString folder = line.positional(0);
    if (!QFileInfo(folder).isDir()) {
        return unusable(io,
                        toolMessage(QFileInfo::exists(folder) ? ToolMessage::CliCannotCheckNotFolder
                                                              : ToolMessage::CliCannotCheckNoFolder,
                                    {displayPath(folder)}));
    }

    StringTable strings;
    if (!loadStringTable(strings, line.value(QStringLiteral("language-file")), io))
        return kExitUnusable;

    // The faults of every file first: they are what refuses a save.
    bool faults = false;
    QStringList warnings;
    const ProjectDocuments files =
        readProjectDocuments(parameterFileIn(folder), ruleFileIn(folder));
    for (const auto &checker : m_checkers) {
        const Result<CheckFindings> found = checker->check(files, strings);
        if (!found) {
            io.out.flush();
            return unusable(io, found.error());
        }
        for (const QString &message : found->faults)
            io.out << message << '\n';
        faults = faults || !found->faults.isEmpty();
        warnings << found->warnings;
    }
    for (const QString &message : std::as_const(warnings))
        io.out << toolMessage(ToolMessage::CliWarning, {message}) << '\n';
    return faults ? kExitFaults : kExitOk;
}

} // namespace lf::cli
