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

ConfigurationFiles::ConfigurationFiles(QString configurationFolder)
    : m_folder(std::move(configurationFolder)) {}

const ConfigurationFiles::Loaded &ConfigurationFiles::parameters() const {
    if (!m_parameters)
        m_parameters.emplace(loadXmlDocumentIfPresent(parameterFileIn(m_folder)));
    return *m_parameters;
}

const ConfigurationFiles::Loaded &ConfigurationFiles::rules() const {
    if (!m_rules)
        m_rules.emplace(loadXmlDocumentIfPresent(ruleFileIn(m_folder)));
    return *m_rules;
}

Result<CheckFindings> ParameterFileChecker::check(const ConfigurationFiles &files,
                                                  const StringTable &strings) const {
    const ConfigurationFiles::Loaded &document = files.parameters();
    if (!document)
        return Result<CheckFindings>::failure(document.error());
    const ParameterSet parameters =
        document.value() ? readParameters(document.value()->root()) : defaultParameters();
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
    const ConfigurationFiles files(folder);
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
