#include "cli/CheckCommand.h"
#include "cli/CommandLine.h"
#include "cli/RuleTableChecker.h"

#include "common/AtomicFile.h"
#include "lang/LanguageFile.h"
#include "params/HexKeys.h"
#include "params/ParameterFile.h"
#include "params/ParameterValidation.h"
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

int CheckCommand::run(const QStringList &arguments, CliStreams &io) {
    CommandLine line(*this);
    const QCommandLineOption languageFile =
        line.addValueOption(QStringLiteral("language-file"), QStringLiteral("FILE"));
    if (!line.parse(arguments, 1, io))
        return kExitUnusable;

    const QString folder = line.positionals().first();
    if (!QFileInfo(folder).isDir()) {
        io.err << "\"" << displayPath(folder) << "\" cannot be checked: "
               << (QFileInfo::exists(folder) ? "it is not a folder" : "no such folder") << '\n';
        return kExitUnusable;
    }

    StringTable strings;
    if (!loadStringTable(strings, line.value(languageFile), io))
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
            io.err << found.error() << '\n';
            return kExitUnusable;
        }
        for (const QString &message : found->faults)
            io.out << message << '\n';
        faults = faults || !found->faults.isEmpty();
        warnings << found->warnings;
    }
    for (const QString &message : std::as_const(warnings))
        io.out << "warning: " << message << '\n';
    return faults ? kExitFaults : kExitOk;
}

} // namespace lf::cli
